#include "core/database/DatabasePaths.h"

#include "core/InstalledData.h"
#include "core/database/FilePermissions.h"

#include <QDir>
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
    return InstalledData::candidates(QString::fromLatin1(configDatabaseFileName), programDirectory);
}

std::optional<QString> findConfigDatabase(const QString& programDirectory)
{
    return InstalledData::find(QString::fromLatin1(configDatabaseFileName), programDirectory);
}

} // namespace DatabasePaths
