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

// Seconds the local clock is ahead of UTC at the moment.
qint64 localOffsetAt(qint64 timestamp)
{
    return localDateTime(timestamp).offsetFromUtc();
}

// The first moment at which the local clock shows the reading or a later one, searched between a
// moment that shows an earlier reading and one that shows a later one.
qint64 firstMomentShowingAfter(qint64 reading, qint64 earlier, qint64 later)
{
    while (later - earlier > 1) {
        const qint64 middle = earlier + (later - earlier) / 2;
        if (middle + localOffsetAt(middle) < reading)
            earlier = middle;
        else
            later = middle;
    }
    return later;
}

// The range of a number of whole user days from a first calendar day.
TimeRange rangeOfDays(const QDate& firstDay, qint64 days, qint64 shift, qint64 period)
{
    const qint64 start = TimeTools::userDayStart(firstDay, shift);
    return TimeRange{start, TimeTools::userDayStart(firstDay.addDays(days), shift) - 1, period, 0, lastSecondOfDay};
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

qint64 TimeTools::userDayStart(const QDate& day, qint64 shift)
{
    // The clock reading wanted, counted like Unix seconds of a zone without offset. A moment t shows
    // it when t plus the offset in force at t equals it. Such moments lie within 14 hours of the
    // reading, so the offsets in force a day before and a day after it are the only candidates: no zone
    // changes its clocks twice within two days.
    const qint64 reading = QDate(1970, 1, 1).daysTo(day) * secondsPerDay + shift;
    const qint64 offsetBefore = localOffsetAt(reading - secondsPerDay);
    const qint64 offsetAfter = localOffsetAt(reading + secondsPerDay);
    const qint64 withOffsetBefore = reading - offsetBefore;
    const qint64 withOffsetAfter = reading - offsetAfter;
    const bool shownBefore = localOffsetAt(withOffsetBefore) == offsetBefore;
    const bool shownAfter = localOffsetAt(withOffsetAfter) == offsetAfter;
    if (shownBefore && shownAfter)
        return qMax(withOffsetBefore, withOffsetAfter);
    if (shownBefore)
        return withOffsetBefore;
    if (shownAfter)
        return withOffsetAfter;
    // The clocks skip the reading: the day begins where they land.
    return firstMomentShowingAfter(reading, qMin(withOffsetBefore, withOffsetAfter),
                                   qMax(withOffsetBefore, withOffsetAfter));
}

TimeTools::UserDay TimeTools::userDayHolding(qint64 timestamp, qint64 shift)
{
    const QDate calendarDay = localDateTime(timestamp).date();
    const qint64 calendarDayStart = userDayStart(calendarDay, shift);
    if (timestamp >= calendarDayStart)
        return UserDay{calendarDayStart, userDayStart(calendarDay.addDays(1), shift) - calendarDayStart, calendarDay};
    // Before the day start the user's day is still the one of the calendar day before.
    const QDate dayBefore = calendarDay.addDays(-1);
    const qint64 start = userDayStart(dayBefore, shift);
    return UserDay{start, calendarDayStart - start, dayBefore};
}

qint64 TimeTools::userDayStartTimeStamp(qint64 timestamp, qint64 shift)
{
    const QDate calendarDay = localDateTime(timestamp).date();
    const qint64 calendarDayStart = userDayStart(calendarDay, shift);
    return timestamp >= calendarDayStart ? calendarDayStart : userDayStart(calendarDay.addDays(-1), shift);
}

qint64 TimeTools::userDayStartTimeStamp(const QDateTime& date, qint64 shift)
{
    return userDayStartTimeStamp(date.toSecsSinceEpoch(), shift);
}

qint64 TimeTools::userDayLengthFrom(qint64 dayStart, qint64 shift)
{
    const UserDay day = userDayHolding(dayStart, shift);
    return day.start == dayStart ? day.length : secondsPerDay;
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
        const qint64 days = period == DisplayPeriod::today        ? 1
                            : period == DisplayPeriod::last7Days  ? 7
                            : period == DisplayPeriod::last30Days ? 30
                                                                  : 365;
        const QDate userToday = userDayHolding(now, dayStartShift).date;
        return rangeOfDays(userToday.addDays(1 - days), days, dayStartShift, period);
    }
    default:
        Log::error(QStringLiteral("Wrong display period: %1").arg(period));
        return TimeRange{0, 0, 0, 0, lastSecondOfDay};
    }
}

TimeRange TimeTools::rangeFromAdjacentMonthFor(const TimeRange& range, qint64 dayStartShift, bool isNextMonth)
{
    const QDate day = localDateTime(range.start).date().addMonths(isNextMonth ? 1 : -1);
    const TimeRange month = rangeOfDays(day, day.daysInMonth(), dayStartShift, DisplayPeriod::customRange);
    return TimeRange::withBounds(month.start, month.end);
}

std::optional<TimeRange> TimeTools::adjacentWholeDays(const TimeRange& range, qint64 dayStartShift, bool isNext)
{
    const UserDay first = userDayHolding(range.start, dayStartShift);
    if (first.start != range.start)
        return std::nullopt;
    const UserDay afterEnd = userDayHolding(range.end + 1, dayStartShift);
    const UserDay atEnd = userDayHolding(range.end, dayStartShift);
    const bool endsAtLastSecond = afterEnd.start == range.end + 1;
    if (!endsAtLastSecond && atEnd.start != range.end)
        return std::nullopt;
    const QDate dayAfter = endsAtLastSecond ? afterEnd.date : atEnd.date;
    const qint64 days = first.date.daysTo(dayAfter);
    if (days < 1)
        return std::nullopt;
    const qint64 step = isNext ? days : -days;
    TimeRange moved = range;
    moved.start = userDayStart(first.date.addDays(step), dayStartShift);
    moved.end = userDayStart(dayAfter.addDays(step), dayStartShift) - (endsAtLastSecond ? 1 : 0);
    return moved;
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
    if (span <= longestDay)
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
    // One user day, of 23, 24 or 25 hours.
    if (end - start < longestDay)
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
