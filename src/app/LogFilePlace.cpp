#include "app/LogFilePlace.h"

namespace {

const QString prefix = QStringLiteral("Zentalo_");
const QString suffix = QStringLiteral(".log");

} // namespace

QString LogFilePlace::fileName() const
{
    const QString dayText = day.toString(Qt::ISODate);
    return part == 0 ? prefix + dayText + suffix : prefix + dayText + QLatin1Char('.') + QString::number(part) + suffix;
}

std::optional<LogFilePlace> LogFilePlace::fromFileName(const QString& name)
{
    if (!name.startsWith(prefix) || !name.endsWith(suffix))
        return std::nullopt;
    const QStringView middle = QStringView(name).mid(prefix.size(), name.size() - prefix.size() - suffix.size());
    const qsizetype dot = middle.indexOf(QLatin1Char('.'));
    const QDate day = QDate::fromString(middle.left(dot < 0 ? middle.size() : dot), Qt::ISODate);
    bool isNumber = true;
    // toInt refuses a number past int's range, so a part is never taken as a wrapped one.
    const int part = dot < 0 ? 0 : middle.mid(dot + 1).toInt(&isNumber);
    // Only a name the log writes reads back as itself.
    const LogFilePlace place{day, part};
    if (!day.isValid() || !isNumber || part < 0 || part > lastPart || place.fileName() != name)
        return std::nullopt;
    return place;
}
