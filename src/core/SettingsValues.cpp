#include "core/SettingsValues.h"

#include "core/Log.h"

#include <QDir>
#include <QSettings>

namespace {

// Far beyond any desktop, and small enough that no sum of two such figures overflows.
constexpr int largestDesktopCoordinate = 1 << 20;

// A rectangle's width or height as the file gives it. Qt keeps a rectangle by its corners, the far one the
// near one plus the size: with a figure at an end of the integer range that sum wraps around and the
// difference of the corners overflows an int, but taken modulo 2^32 it is the stored figure again.
int storedExtent(int first, int last)
{
    return int(quint32(last) - quint32(first) + 1u);
}

void reportUnusable(const QString& key, const QVariant& value, const QString& fallback)
{
    Log::warn(QStringLiteral("Setting %1 holds \"%2\", which is not a usable value; using %3")
                  .arg(key, value.toString().left(80), fallback));
}

} // namespace

namespace SettingsValues {

std::optional<bool> toBool(const QVariant& value)
{
    if (value.metaType().id() == QMetaType::Bool)
        return value.toBool();
    const QString text = value.toString().trimmed().toLower();
    if (text == QStringLiteral("true") || text == QStringLiteral("1"))
        return true;
    if (text == QStringLiteral("false") || text == QStringLiteral("0"))
        return false;
    return std::nullopt;
}

std::optional<qint64> toInteger(const QVariant& value)
{
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
        return value.toLongLong();
    default:
        break;
    }
    bool ok = false;
    const qint64 number = value.toString().trimmed().toLongLong(&ok, 10);
    return ok ? std::optional<qint64>(number) : std::nullopt;
}

bool readBool(const QSettings& settings, const QString& key, bool fallback)
{
    if (!settings.contains(key))
        return fallback;
    const QVariant stored = settings.value(key);
    if (const std::optional<bool> value = toBool(stored))
        return *value;
    reportUnusable(key, stored, fallback ? QStringLiteral("true") : QStringLiteral("false"));
    return fallback;
}

qint64 readInteger(const QSettings& settings, const QString& key, qint64 fallback, qint64 lowest, qint64 highest)
{
    if (!settings.contains(key))
        return fallback;
    const QVariant stored = settings.value(key);
    const std::optional<qint64> value = toInteger(stored);
    if (value && *value >= lowest && *value <= highest)
        return *value;
    reportUnusable(key, stored, QString::number(fallback));
    return fallback;
}

QString readAbsolutePath(const QSettings& settings, const QString& key)
{
    if (!settings.contains(key))
        return {};
    const QVariant stored = settings.value(key);
    const QString path = stored.toString();
    if (path.isEmpty() || QDir::isAbsolutePath(path))
        return path;
    reportUnusable(key, stored, QStringLiteral("no path"));
    return {};
}

std::optional<QRect> readRect(const QSettings& settings, const QString& key)
{
    if (!settings.contains(key))
        return std::nullopt;
    const QVariant stored = settings.value(key);
    if (stored.metaType().id() == QMetaType::QRect) {
        const QRect rect = stored.toRect();
        const int width = storedExtent(rect.left(), rect.right());
        const int height = storedExtent(rect.top(), rect.bottom());
        const auto inRange = [](int value) {
            return value >= -largestDesktopCoordinate && value <= largestDesktopCoordinate;
        };
        if (width > 0 && height > 0 && inRange(rect.x()) && inRange(rect.y()) && inRange(width) && inRange(height))
            return rect;
        reportUnusable(key, QStringLiteral("%1,%2 %3x%4").arg(rect.x()).arg(rect.y()).arg(width).arg(height),
                       QStringLiteral("no rectangle"));
        return std::nullopt;
    }
    reportUnusable(key, stored, QStringLiteral("no rectangle"));
    return std::nullopt;
}

} // namespace SettingsValues
