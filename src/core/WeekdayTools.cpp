#include "core/WeekdayTools.h"

#include <QLocale>

bool WeekdayTools::sundayIsFirstWeekday()
{
    return QLocale().firstDayOfWeek() == Qt::Sunday;
}

int WeekdayTools::worldDayNumber(int weekday)
{
    if (sundayIsFirstWeekday())
        return weekday;
    return weekday == 1 ? 7 : weekday - 1;
}

int WeekdayTools::weekdayAtPlace(int place)
{
    const int first = sundayIsFirstWeekday() ? 1 : 2;
    return (first - 1 + place) % daysInWeek + 1;
}

int WeekdayTools::weekdayOf(const QDate& date)
{
    // Qt counts Monday 1 ... Sunday 7.
    return date.dayOfWeek() % daysInWeek + 1;
}

QDate WeekdayTools::weekStartDayFor(const QDate& date)
{
    return date.addDays(1 - worldDayNumber(weekdayOf(date)));
}

QDateTime WeekdayTools::weekStartDayFor(const QDateTime& date)
{
    return date.addDays(1 - worldDayNumber(weekdayOf(date.date())));
}

QStringList WeekdayTools::dayNames()
{
    QStringList names{QStringLiteral("monday"),   QStringLiteral("tuesday"), QStringLiteral("wednesday"),
                      QStringLiteral("thursday"), QStringLiteral("friday"),  QStringLiteral("saturday")};
    if (sundayIsFirstWeekday())
        names.prepend(QStringLiteral("sunday"));
    else
        names.append(QStringLiteral("sunday"));
    return names;
}

QString WeekdayTools::dayNameForIndex(int index, bool shortName)
{
    const QStringList names = dayNames();
    if (index < 0 || index >= names.size()) {
        Log::error(QStringLiteral("Wrong day index: %1").arg(index));
        return {};
    }
    QString key = QStringLiteral("common.days.%1").arg(names[index]);
    if (shortName)
        key += QStringLiteral(".short");
    return Localizer::text(key);
}

bool WeekdayTools::dayIsOn(const QVariantMap& states, int weekday)
{
    const QVariant value = states.value(QString::number(weekday));
    return value.isValid() && value.toDouble() != 0.0;
}

std::optional<QString> WeekdayTools::maskFromDayStates(const QVariantMap& states)
{
    if (states.size() != daysInWeek) {
        Log::error(QStringLiteral("Wrong days array length!"));
        return std::nullopt;
    }
    QString mask;
    for (int i = 0; i < daysInWeek; ++i)
        mask += dayIsOn(states, weekdayAtPlace(i)) ? QLatin1Char('1') : QLatin1Char('0');
    return mask;
}

std::optional<QVariantMap> WeekdayTools::dayStatesFromMask(const QString& mask)
{
    if (mask.size() != daysInWeek) {
        Log::error(QStringLiteral("Wrong days mask length!"));
        return std::nullopt;
    }
    QVariantMap states;
    for (int i = 0; i < daysInWeek; ++i) {
        const QChar c = mask[i];
        const int value = (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ? c.unicode() - '0' : 0;
        states.insert(QString::number(weekdayAtPlace(i)), value);
    }
    return states;
}
