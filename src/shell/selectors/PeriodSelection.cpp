#include "shell/selectors/PeriodSelection.h"

#include "core/Clock.h"
#include "core/Localizer.h"
#include "core/TimeTools.h"
#include "shell/selectors/HoursRangeSelection.h"

#include <QLocale>
#include <QTimeZone>

namespace {

QString localDateText(qint64 timestamp, const QString& pattern)
{
    const QDateTime moment = QDateTime::fromSecsSinceEpoch(timestamp, QTimeZone::systemTimeZone());
    return QLocale().toString(moment, pattern);
}

// A range moved by its own length. A range of whole days moves by its number of days, so it still
// begins at a day start where a day is 23 or 25 hours long. Any other range moves by its length in
// seconds, counting its last second; a range of a day that ends at the first second after it, by
// exactly one day.
TimeRange steppedRange(const TimeRange& range, qint64 dayStartShift, bool forward)
{
    if (const std::optional<TimeRange> days = TimeTools::adjacentWholeDays(range, dayStartShift, forward))
        return *days;
    const qint64 span = range.end - range.start;
    const qint64 length = (span == TimeTools::secondsPerDay ? span : span + 1) * (forward ? 1 : -1);
    TimeRange moved = range;
    moved.start = range.start + length;
    moved.end = range.end + length;
    return moved;
}

} // namespace

QList<qint64> PeriodSelection::popupTags()
{
    return {DisplayPeriod::today,       DisplayPeriod::thisWeek,   DisplayPeriod::lastWeek,  DisplayPeriod::thisMonth,
            DisplayPeriod::lastMonth,   DisplayPeriod::thisYear,   DisplayPeriod::last7Days, DisplayPeriod::last30Days,
            DisplayPeriod::last365Days, DisplayPeriod::customRange};
}

QString PeriodSelection::popupTitle(qint64 tag)
{
    static const QMap<qint64, QString> keys{
        {DisplayPeriod::today, QStringLiteral("period.range.today")},
        {DisplayPeriod::thisWeek, QStringLiteral("period.range.this-week")},
        {DisplayPeriod::lastWeek, QStringLiteral("period.range.last-week")},
        {DisplayPeriod::thisMonth, QStringLiteral("period.range.this-month")},
        {DisplayPeriod::lastMonth, QStringLiteral("period.range.last-month")},
        {DisplayPeriod::thisYear, QStringLiteral("period.range.this-year")},
        {DisplayPeriod::last7Days, QStringLiteral("period.range.last-7-days")},
        {DisplayPeriod::last30Days, QStringLiteral("period.range.last-30-days")},
        {DisplayPeriod::last365Days, QStringLiteral("period.range.last-365-days")},
        {DisplayPeriod::customRange, QStringLiteral("period.range.custom.general")}};
    return Localizer::text(keys.value(tag));
}

qint64 PeriodSelection::popupTagForPeriod(qint64 period)
{
    return period == DisplayPeriod::customDay ? DisplayPeriod::customRange : period;
}

bool PeriodSelection::isTagOffered(qint64 tag, bool daysOnlyMode)
{
    return !daysOnlyMode || tag == DisplayPeriod::today || tag == DisplayPeriod::customRange;
}

QString PeriodSelection::customItemTitle(const TimeRange& range)
{
    const QString pattern = QStringLiteral("yyyy-MM-dd");
    if (range.period == DisplayPeriod::customDay)
        return localDateText(range.start, pattern);
    if (range.period == DisplayPeriod::customRange) {
        // The range's last day: the one before the day its first second after falls on, so a range
        // of user days that end after midnight still names the day the user picked last.
        const QTimeZone zone = QTimeZone::systemTimeZone();
        const QDate last = QDateTime::fromSecsSinceEpoch(range.end + 1, zone).date().addDays(-1);
        return QStringLiteral("%1 \u2013 %2")
            .arg(localDateText(range.start, pattern), QLocale().toString(last, pattern));
    }
    return Localizer::text(QStringLiteral("period.range.custom.general"));
}

QString PeriodSelection::customMenuTitle(bool daysOnlyMode)
{
    return Localizer::text(daysOnlyMode ? QStringLiteral("period.range.custom.day")
                                        : QStringLiteral("period.range.custom.general"));
}

bool PeriodSelection::hoursNarrowed(const TimeRange& range)
{
    return range.hourIntervalStart > 0 || range.hourIntervalEnd < 86399;
}

QString PeriodSelection::tooltip(const TimeRange& range)
{
    const QString pattern = QStringLiteral("ddd, d MMM yyyy");
    QString text = localDateText(range.start, pattern);
    if (range.period != DisplayPeriod::today && range.period != DisplayPeriod::customDay)
        text = QStringLiteral("%1 \u2013 %2").arg(text, localDateText(range.end, pattern));
    if (hoursNarrowed(range)) {
        text = QStringLiteral("%1 (%2)").arg(
            text, HoursRangeSelection::intervalText(range.hourIntervalStart, range.hourIntervalEnd, true));
    }
    return text;
}

TimeRange PeriodSelection::rangeForTag(qint64 tag, qint64 dayStartShift, const Clock& clock)
{
    return TimeTools::rangeFromDisplayPeriod(tag, dayStartShift, clock);
}

qint64 PeriodSelection::dayOrRange(qint64 period, qint64 start, qint64 end)
{
    const qint64 span = end - start;
    if (period == DisplayPeriod::customRange && (span == 86400 || span == 86399))
        return DisplayPeriod::customDay;
    return period;
}

qint64 PeriodSelection::keptHourIntervalEnd(const TimeRange& range)
{
    const bool endAfterStart =
        range.hourIntervalStart < range.hourIntervalEnd && range.hourIntervalEnd < TimeTools::secondsPerDay;
    return endAfterStart ? range.hourIntervalEnd : 86399;
}

TimeRange PeriodSelection::previousRange(const TimeRange& range, qint64 dayStartShift, const Clock& clock)
{
    TimeRange result = range;
    const bool monthStep = range.period == DisplayPeriod::thisMonth || range.period == DisplayPeriod::lastMonth ||
                           (range.period == DisplayPeriod::customRange && TimeTools::rangeIsMonth(range));
    if (monthStep) {
        const TimeRange month = TimeTools::rangeFromAdjacentMonthFor(range, dayStartShift, false);
        result.start = month.start;
        result.end = month.end;
    } else {
        const TimeRange moved = steppedRange(range, dayStartShift, false);
        result.start = moved.start;
        result.end = moved.end;
    }
    switch (range.period) {
    case DisplayPeriod::today:
    case DisplayPeriod::customDay:
        result.period = DisplayPeriod::customDay;
        break;
    case DisplayPeriod::thisWeek:
        result.period = DisplayPeriod::lastWeek;
        break;
    case DisplayPeriod::thisMonth:
        result.period = DisplayPeriod::lastMonth;
        break;
    default:
        result.period = dayOrRange(TimeTools::periodFromRangeStarting(result.start, result.end, dayStartShift, clock),
                                   result.start, result.end);
    }
    result.hourIntervalEnd = keptHourIntervalEnd(range);
    return result;
}

std::optional<TimeRange> PeriodSelection::nextRange(const TimeRange& range, qint64 dayStartShift, const Clock& clock)
{
    TimeRange result = range;
    const bool monthStep = range.period == DisplayPeriod::lastMonth ||
                           (range.period == DisplayPeriod::customRange && TimeTools::rangeIsMonth(range));
    bool landedOnLastMonth = false;
    if (monthStep) {
        const TimeRange month = TimeTools::rangeFromAdjacentMonthFor(range, dayStartShift, true);
        result.start = month.start;
        result.end = month.end;
        const TimeRange lastMonth = TimeTools::rangeFromDisplayPeriod(DisplayPeriod::lastMonth, dayStartShift, clock);
        landedOnLastMonth =
            range.period != DisplayPeriod::lastMonth && result.start == lastMonth.start && result.end == lastMonth.end;
    } else {
        const TimeRange moved = steppedRange(range, dayStartShift, true);
        result.start = moved.start;
        result.end = moved.end;
    }
    // Never into the future.
    if (result.start > clock.now())
        return std::nullopt;
    if (range.period == DisplayPeriod::lastWeek)
        result.period = DisplayPeriod::thisWeek;
    else if (range.period == DisplayPeriod::lastMonth)
        result.period = DisplayPeriod::thisMonth;
    else if (landedOnLastMonth)
        result.period = DisplayPeriod::lastMonth;
    else
        result.period = dayOrRange(TimeTools::periodFromRangeStarting(result.start, result.end, dayStartShift, clock),
                                   result.start, result.end);
    result.hourIntervalEnd = keptHourIntervalEnd(range);
    return result;
}

TimeRange PeriodSelection::calendarPick(const QDate& first, const QDate& last, qint64 dayStartShift)
{
    const QDate from = qMin(first, last);
    const QDate to = qMax(first, last);
    // Whole user days, as every period is made of them.
    const qint64 start = TimeTools::userDayStart(from, dayStartShift);
    qint64 span = TimeTools::userDayStart(to.addDays(1), dayStartShift) - 1 - start;
    if (span > 31536000)
        span = longestPickedSpan;
    const qint64 period = from == to ? DisplayPeriod::customDay : DisplayPeriod::customRange;
    return TimeRange{start, start + span, period, 0, 86399};
}
