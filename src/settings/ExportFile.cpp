#include "settings/ExportFile.h"

#include <QSaveFile>

std::optional<QString> ExportFile::writeAtomically(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    const auto cancel = [&file](const QString& error) {
        file.cancelWriting();
        return error;
    };
    if (file.write(bytes) != bytes.size() || !file.flush())
        return cancel(file.errorString());
    // A full disk or a file size limit can stop a write part way without an error being reported:
    // only a file that holds every byte may replace the previous one.
    if (file.size() != bytes.size())
        return cancel(QStringLiteral("Only %1 of %2 bytes could be written.").arg(file.size()).arg(bytes.size()));
    if (!file.commit())
        return file.errorString();
    return std::nullopt;
}
