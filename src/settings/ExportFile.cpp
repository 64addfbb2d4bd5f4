#include "settings/ExportFile.h"

#include <QFileInfo>
#include <QSaveFile>

std::optional<QString> ExportFile::writeAtomically(const QString& path, const QByteArray& bytes)
{
    return writeAtomically(path, [&bytes](QIODevice& device) -> std::optional<qint64> {
        if (device.write(bytes) != bytes.size())
            return std::nullopt;
        return bytes.size();
    });
}

std::optional<QString> ExportFile::writeAtomically(const QString& path, const ContentWriter& write)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    const auto cancel = [&file](const QString& error) {
        file.cancelWriting();
        return error;
    };
    const std::optional<qint64> written = write(file);
    if (!written || !file.flush())
        return cancel(file.errorString());
    // A full disk or a file size limit can stop a write part way without an error being reported:
    // only a file that holds every byte may replace the previous one.
    if (file.size() != *written)
        return cancel(QStringLiteral("Only %1 of %2 bytes could be written.").arg(file.size()).arg(*written));
    if (!file.commit())
        return file.errorString();
    return std::nullopt;
}

std::optional<QString> ExportFile::folderRefusal(const QString& folder)
{
    const QFileInfo info(folder);
    if (!info.exists())
        return QStringLiteral("The folder does not exist. Choose a folder that does.");
    if (!info.isDir())
        return QStringLiteral("This is not a folder. Choose a folder.");
    // A file is made in a folder the user may write into and enter.
    if (!info.isWritable() || !info.isExecutable())
        return QStringLiteral("Zentalo may not make files in this folder. Choose another folder.");
    return std::nullopt;
}
