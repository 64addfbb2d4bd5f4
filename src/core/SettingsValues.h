#pragma once

#include <QRect>
#include <QString>
#include <QVariant>

#include <optional>

class QSettings;

// Reading one stored setting. A value that cannot be read as its type, or that lies outside the range
// the program works with, gives the default and one log line naming the key, the value and the default;
// an absent key gives the default silently.
namespace SettingsValues {

// true/false (any letter case) or 1/0; none for anything else.
std::optional<bool> toBool(const QVariant& value);
// A whole number written in decimal; none for anything else.
std::optional<qint64> toInteger(const QVariant& value);

bool readBool(const QSettings& settings, const QString& key, bool fallback);
qint64 readInteger(const QSettings& settings, const QString& key, qint64 fallback, qint64 lowest, qint64 highest);
// An absolute folder or file path; empty when absent, and (logged) when the stored path is relative.
QString readAbsolutePath(const QSettings& settings, const QString& key);
// A rectangle on the desktop (as QSettings writes one) with a size of at least one pixel; none when
// absent, and (logged) when the stored value is no such rectangle.
std::optional<QRect> readRect(const QSettings& settings, const QString& key);

} // namespace SettingsValues
