#include "core/TimeTools.h"

#include "core/Clock.h"
#include "core/Log.h"
#include "core/WeekdayTools.h"

#include <QStringList>

#include <array>
#include <chrono>
#include <mutex>

namespace {

constexpr qint64 secondsPerHour = 3600;
constexpr qint64 lastSecondOfDay = TimeTools::secondsPerDay - 1;

QDateTime localDateTime(qint64 timestamp)
{
    return QDateTime::fromSecsSinceEpoch(timestamp, Qt::LocalTime);
}

qint64 localMidnight(const QDate& day)
{
    return day.startOfDay(Qt::LocalTime).toSecsSinceEpoch();
}

// A range of whole days from a first calendar day at the shift.
TimeRange rangeOfDays(const QDate& firstDay, qint64 days, qint64 shift, qint64 period)
{
    const qint64 start = localMidnight(firstDay) + shift;
    return TimeRange{start, start + days * TimeTools::secondsPerDay - 1, period, 0, lastSecondOfDay};
}

QDate firstOfMonth(const QDate& day)
{
    return QDate(day.year(), day.month(), 1);
}

// Unit letters of durations (day, hour, minute, second) by interface language.
std::array<QString, 4> durationUnits(const QLocale& locale)
{
    switch (locale.language()) {
    case QLocale::French:
        return {QStringLiteral("j"), QStringLiteral("h"), QStringLiteral("m"), QStringLiteral("s")};
    case QLocale::German:
        // The hour and the second share the letter: that is how German users have always seen it.
        return {QStringLiteral("T"), QStringLiteral("S"), QStringLiteral("M"), QStringLiteral("S")};
    case QLocale::Japanese:
        return {QStringLiteral("日"), QStringLiteral("時間"), QStringLiteral("分"), QStringLiteral("秒")};
    case QLocale::Korean:
        return {QStringLiteral("하루"), QStringLiteral("시간"), QStringLiteral("분"), QStringLiteral("초")};
    case QLocale::Russian:
        return {QStringLiteral("д"), QStringLiteral("ч"), QStringLiteral("м"), QStringLiteral("с")};
    case QLocale::Ukrainian:
        return {QStringLiteral("д"), QStringLiteral("г"), QStringLiteral("х"), QStringLiteral("с")};
    case QLocale::Chinese:
        if (locale.script() == QLocale::TraditionalChineseScript)
            return {QStringLiteral("天"), QStringLiteral("小時"), QStringLiteral("分鐘"), QStringLiteral("秒")};
        return {QStringLiteral("天"), QStringLiteral("小时"), QStringLiteral("分钟"), QStringLiteral("秒")};
    default:
        return {QStringLiteral("d"), QStringLiteral("h"), QStringLiteral("m"), QStringLiteral("s")};
    }
}

} // namespace

QDate TimeTools::yearMonthDayFromDate(const QDateTime& date, const QTimeZone& zone)
{
    return date.toTimeZone(zone).date();
}

qint64 TimeTools::midnightTimestampFromComponents(const QDate& components, const QTimeZone& zone)
{
    return components.startOfDay(zone).toSecsSinceEpoch();
}

TimeTools::UserDay TimeTools::userDayHolding(qint64 timestamp, qint64 shift)
{
    QDate day = localDateTime(timestamp).date();
    // The calendar day before, not the moment 86400 s earlier: after a 23-hour day that moment
    // still lies two days back.
    if (timestamp - localMidnight(day) < shift)
        day = day.addDays(-1);
    const qint64 start = localMidnight(day) + shift;
    return UserDay{start, localMidnight(day.addDays(1)) + shift - start};
}

qint64 TimeTools::userDayStartTimeStamp(qint64 timestamp, qint64 shift)
{
    return userDayHolding(timestamp, shift).start;
}

qint64 TimeTools::userDayStartTimeStamp(const QDateTime& date, qint64 shift)
{
    return userDayStartTimeStamp(date.toSecsSinceEpoch(), shift);
}

QTimeZone TimeTools::systemZone()
{
    struct Kept {
        std::mutex mutex;
        bool known = false;
        bool tzSet = false;
        QByteArray tz;
        std::chrono::steady_clock::time_point lookedUp;
        QTimeZone zone;
    };
    static Kept kept;
    constexpr auto lookAgainAfter = std::chrono::minutes(1);

    const bool tzSet = qEnvironmentVariableIsSet("TZ");
    const QByteArray tz = qgetenv("TZ");
    // A TZ that names a file (":/etc/localtime") changes with that file, like an unset one.
    const bool namesAZone = tzSet && !tz.isEmpty() && !tz.startsWith(':') && !tz.startsWith('/');
    const auto now = std::chrono::steady_clock::now();
    std::lock_guard lock(kept.mutex);
    if (!kept.known || tzSet != kept.tzSet || tz != kept.tz || (!namesAZone && now - kept.lookedUp >= lookAgainAfter)) {
        kept.zone = QTimeZone::systemTimeZone();
        kept.known = true;
        kept.tzSet = tzSet;
        kept.tz = tz;
        kept.lookedUp = now;
    }
    return kept.zone;
}

qint64 TimeTools::secondsFromDayStart(const QDateTime& date, const QTimeZone& zone)
{
    const QDateTime inZone = date.toTimeZone(zone);
    const qint64 seconds = inZone.toSecsSinceEpoch() - inZone.date().startOfDay(zone).toSecsSinceEpoch();
    return qMin(seconds, lastSecondOfDay);
}

QTime TimeTools::dateFromSecondsFromDayStart(qint64 seconds)
{
    const qint64 wrapped = ((seconds % secondsPerDay) + secondsPerDay) % secondsPerDay;
    return QTime::fromMSecsSinceStartOfDay(int(wrapped * 1000));
}

TimeRange TimeTools::rangeFromDisplayPeriod(qint64 period, qint64 dayStartShift, const Clock& clock)
{
    const qint64 now = clock.now();
    const QDate today = localDateTime(now).date();
    switch (period) {
    case DisplayPeriod::thisWeek:
        return rangeOfDays(WeekdayTools::weekStartDayFor(today), 7, dayStartShift, period);
    case DisplayPeriod::lastWeek:
        return rangeOfDays(WeekdayTools::weekStartDayFor(today.addDays(-7)), 7, dayStartShift, period);
    case DisplayPeriod::thisMonth:
        return rangeOfDays(firstOfMonth(today), today.daysInMonth(), dayStartShift, period);
    case DisplayPeriod::lastMonth: {
        const QDate first = firstOfMonth(today.addMonths(-1));
        return rangeOfDays(first, first.daysInMonth(), dayStartShift, period);
    }
    case DisplayPeriod::thisYear:
        return rangeOfDays(QDate(today.year(), 1, 1), today.daysInYear(), dayStartShift, period);
    case DisplayPeriod::today:
    case DisplayPeriod::last7Days:
    case DisplayPeriod::last30Days:
    case DisplayPeriod::last365Days: {
        const qint64 dayStart = userDayStartTimeStamp(now, dayStartShift);
        const qint64 daysBefore = period == DisplayPeriod::today        ? 0
                                  : period == DisplayPeriod::last7Days  ? 6
                                  : period == DisplayPeriod::last30Days ? 29
                                                                        : 364;
        return TimeRange{dayStart - daysBefore * secondsPerDay, dayStart + lastSecondOfDay, period, 0, lastSecondOfDay};
    }
    default:
        Log::error(QStringLiteral("Wrong display period: %1").arg(period));
        return TimeRange{0, 0, 0, 0, lastSecondOfDay};
    }
}

TimeRange TimeTools::rangeFromAdjacentMonthFor(const TimeRange& range, qint64 dayStartShift, bool isNextMonth)
{
    const QDate day = localDateTime(range.start).date().addMonths(isNextMonth ? 1 : -1);
    const qint64 start = localMidnight(day) + dayStartShift;
    return TimeRange::withBounds(start, start + day.daysInMonth() * secondsPerDay - 1);
}

bool TimeTools::rangeIsMonth(const TimeRange& range)
{
    const QDateTime first = localDateTime(range.start);
    const QDateTime last = localDateTime(range.end);
    if (first.date().year() == last.date().year() && first.date().month() == last.date().month())
        return first.date().day() == 1 && last.date().day() == last.date().daysInMonth();
    // Month ranges that carry a day-start shift end early on the first day of the next month.
    const qint64 monthEnd = first.addMonths(1).toSecsSinceEpoch() - 1;
    return qAbs(range.end - monthEnd) < 3 * secondsPerHour;
}

bool TimeTools::isValidTimeRange(const TimeRange& range, const Clock& clock)
{
    if (range.start == 0)
        return false;
    return !(range.period == DisplayPeriod::today && clock.now() > range.end);
}

bool TimeTools::timeRangeIsEqualTo(const TimeRange& a, const TimeRange& b)
{
    return a.start == b.start && a.end == b.end && a.hourIntervalStart == b.hourIntervalStart &&
           a.hourIntervalEnd == b.hourIntervalEnd;
}

qint64 TimeTools::timeFrameForRange(const TimeRange& range)
{
    const qint64 span = range.end - range.start;
    if (span <= secondsPerDay)
        return secondsPerHour;
    if (span <= 32 * secondsPerDay)
        return secondsPerDay;
    if (span <= 365 * secondsPerDay)
        return 31 * secondsPerDay;
    return 365 * secondsPerDay;
}

qint64 TimeTools::periodFromRangeStarting(qint64 start, qint64 end, qint64 dayStartShift, const Clock& clock)
{
    const auto hasBounds = [&](const TimeRange& range) { return range.start == start && range.end == end; };
    if (end - start < secondsPerDay)
        return hasBounds(rangeFromDisplayPeriod(DisplayPeriod::today, dayStartShift, clock)) ? DisplayPeriod::today
                                                                                             : DisplayPeriod::customDay;
    for (qint64 period = DisplayPeriod::thisWeek; period <= DisplayPeriod::last365Days; ++period) {
        if (hasBounds(rangeFromDisplayPeriod(period, dayStartShift, clock)))
            return period;
    }
    return DisplayPeriod::customRange;
}

QString TimeTools::localizedDurationStringFor(qint64 seconds, int precision)
{
    if (seconds == 0)
        return QStringLiteral("\u2013");
    const auto [day, hour, minute, second] = durationUnits(QLocale());
    QStringList parts;
    const auto add = [&parts](qint64 value, const QString& unit) { parts << QString::number(value) + unit; };

    if (precision == 5) {
        if (seconds < 60) {
            add(seconds, second);
        } else {
            if (seconds >= secondsPerHour)
                add(seconds / secondsPerHour, hour);
            if (seconds % secondsPerHour >= 60)
                add(seconds % secondsPerHour / 60, minute);
        }
        return parts.join(QLatin1Char(' '));
    }

    const qint64 rest = seconds % secondsPerDay;
    const bool underAnHour = seconds < secondsPerDay && rest < secondsPerHour;
    if (seconds >= secondsPerDay)
        add(seconds / secondsPerDay, day);
    if (precision >= 2 && !underAnHour)
        add(rest / secondsPerHour, hour);
    const qint64 minutes = rest / 60 % 60;
    if (precision >= 3 && !(underAnHour && minutes == 0))
        add(minutes, minute);
    if (precision == 4)
        add(rest % 60, second);
    return parts.join(QLatin1Char(' '));
}

QString TimeTools::durationClockStringHMS(qint64 seconds)
{
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / secondsPerHour, 2, 10, QLatin1Char('0'))
        .arg(seconds % secondsPerHour / 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QString TimeTools::durationClockStringHM(qint64 seconds)
{
    return QStringLiteral("%1:%2")
        .arg(seconds / secondsPerHour, 2, 10, QLatin1Char('0'))
        .arg(seconds % secondsPerHour / 60, 2, 10, QLatin1Char('0'));
}

QString TimeTools::timeStringFromSeconds(qint64 seconds, bool trimSeconds, bool trimAmPm)
{
    return timeString(dateFromSecondsFromDayStart(seconds), trimSeconds, trimAmPm);
}

QString TimeTools::timeString(const QTime& time, bool trimSeconds, bool trimAmPm)
{
    const QLocale locale;
    if (is24hLocale(locale))
        return locale.toString(time, trimSeconds ? QStringLiteral("HH:mm") : QStringLiteral("HH:mm:ss"));
    const QString clockPattern = trimSeconds ? QStringLiteral("h:mm") : QStringLiteral("h:mm:ss");
    if (!trimAmPm)
        return locale.toString(time, clockPattern + QStringLiteral(" AP"));
    // Without an AM/PM marker Qt prints "h" as 0..23; a 12-hour clock still reads 1..12.
    const int hour12 = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
    return locale.toString(QTime(hour12, time.minute(), time.second()), clockPattern);
}

bool TimeTools::is24hLocale()
{
    return is24hLocale(QLocale());
}

bool TimeTools::is24hLocale(const QLocale& locale)
{
    const QString afternoon = locale.toString(QTime(13, 0), QLocale::ShortFormat);
    return isTimeTextIn24hClock(afternoon, locale.amText(), locale.pmText());
}

bool TimeTools::isTimeTextIn24hClock(const QString& timeText, const QString& amText, const QString& pmText)
{
    const auto shows = [&timeText](const QString& symbol) { return !symbol.isEmpty() && timeText.contains(symbol); };
    return !shows(amText) && !shows(pmText);
}
