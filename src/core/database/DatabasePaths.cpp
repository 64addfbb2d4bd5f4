#include "core/database/DatabasePaths.h"

#include "core/database/FilePermissions.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace DatabasePaths {

QString programFolder()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        .filePath(QStringLiteral("Zentalo"));
}

bool createProgramFolder(const QString& folder)
{
    return FilePermissions::createOwnerOnlyFolder(folder);
}

QString userDatabasePath(const QString& folder)
{
    return QDir(folder).filePath(QString::fromLatin1(userDatabaseFileName));
}

QStringList configDatabaseCandidates(const QString& programDirectory)
{
    const QDir directory(programDirectory);
    const QString fileName = QString::fromLatin1(configDatabaseFileName);
    return {QDir::cleanPath(directory.filePath(fileName)),
            QDir::cleanPath(directory.filePath(QStringLiteral("../share/zentalo/") + fileName))};
}

std::optional<QString> findConfigDatabase(const QString& programDirectory)
{
    for (const QString& candidate : configDatabaseCandidates(programDirectory)) {
        if (QFileInfo(candidate).isFile())
            return candidate;
    }
    return std::nullopt;
}

} // namespace DatabasePaths
