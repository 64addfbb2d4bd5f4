#pragma once

#include "core/TimeRange.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

class Clock;

// What the period control decides, without its widgets: the ranges of the previous and next
// buttons, the range of a popup entry and of a calendar pick, which entries are offered, the
// custom entry's title and the tool tip. dayStartShift is the user's day-start time in seconds.
class PeriodSelection {
public:
    // The popup's entries, top to bottom, as period codes (the custom entry stands for codes 10 and 11).
    static QList<qint64> popupTags();
    static QString popupTitle(qint64 tag);
    // The entry that shows a period: the custom entry for a chosen day.
    static qint64 popupTagForPeriod(qint64 period);
    // In days-only mode only today and the custom entry are offered.
    static bool isTagOffered(qint64 tag, bool daysOnlyMode);

    // The custom entry's title: the chosen day's date for a chosen day, the first and the last day
    // for a chosen range, else the general text.
    static QString customItemTitle(const TimeRange& range);
    // Its title while the popup is open: what it offers to choose.
    static QString customMenuTitle(bool daysOnlyMode);

    static bool hoursNarrowed(const TimeRange& range);
    // The dates the range covers (its first date alone for a day), with the hours when narrowed.
    static QString tooltip(const TimeRange& range);

    // The range of a popup entry: whole days, no narrowing of the hours.
    static TimeRange rangeForTag(qint64 tag, qint64 dayStartShift, const Clock& clock);
    // The range one step back: a month for month ranges, else the range's own length.
    static TimeRange previousRange(const TimeRange& range, qint64 dayStartShift, const Clock& clock);
    // The range one step forward, or none when it would start in the future.
    static std::optional<TimeRange> nextRange(const TimeRange& range, qint64 dayStartShift, const Clock& clock);

    // The longest span a calendar pick may cover: 365 days less one second.
    static constexpr qint64 longestPickedSpan = 31535999;
    // The range of the days first .. last picked in the calendar: from the day-start time of the
    // first day to one second before the day-start time after the last, at most 365 days.
    static TimeRange calendarPick(const QDate& first, const QDate& last, qint64 dayStartShift);

private:
    // A chosen range of one day's length is a chosen day.
    static qint64 dayOrRange(qint64 period, qint64 start, qint64 end);
    static qint64 keptHourIntervalEnd(const TimeRange& range);
};
