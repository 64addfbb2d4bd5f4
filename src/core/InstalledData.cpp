#include "core/InstalledData.h"

#include <QDir>
#include <QFileInfo>

namespace InstalledData {

QStringList candidates(const QString& fileName, const QString& programDirectory)
{
    const QDir directory(programDirectory);
    return {QDir::cleanPath(directory.filePath(fileName)),
            QDir::cleanPath(directory.filePath(QStringLiteral("../share/zentalo/") + fileName))};
}

std::optional<QString> find(const QString& fileName, const QString& programDirectory)
{
    for (const QString& candidate : candidates(fileName, programDirectory)) {
        if (QFileInfo(candidate).isFile())
            return candidate;
    }
    return std::nullopt;
}

QString folder(const QString& folderName, const QString& programDirectory)
{
    const QStringList places = candidates(folderName, programDirectory);
    for (const QString& candidate : places) {
        if (QFileInfo(candidate).isDir())
            return candidate;
    }
    return places.last();
}

} // namespace InstalledData
