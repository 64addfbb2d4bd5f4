#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Writes an export file all at once: the bytes go to a temporary file beside it, which replaces the
// file only once everything is written. A failure (no such folder, no room, no permission) leaves
// whatever was there before, never a truncated export.
class ExportFile {
public:
    // None when the file is in place; otherwise why not.
    static std::optional<QString> writeAtomically(const QString& path, const QByteArray& bytes);
};
