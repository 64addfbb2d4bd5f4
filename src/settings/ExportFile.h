#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

class QIODevice;

// Writes an export file all at once: the bytes go to a temporary file beside it, which replaces the
// file only once everything is written. A failure (no such folder, no room, no permission) leaves
// whatever was there before, never a truncated export.
class ExportFile {
public:
    // Puts the content into the device; answers how many bytes it wrote, none when a write failed.
    using ContentWriter = std::function<std::optional<qint64>(QIODevice& device)>;

    // None when the file is in place; otherwise why not.
    static std::optional<QString> writeAtomically(const QString& path, const QByteArray& bytes);
    // The same for content written bit by bit as it is made.
    static std::optional<QString> writeAtomically(const QString& path, const ContentWriter& write);

    // None when files can be made in the folder; otherwise why not: it does not exist, it is no folder, or
    // the user may not write into it (or its disk is mounted read-only).
    static std::optional<QString> folderRefusal(const QString& folder);
};
