#pragma once

#include "core/TimeRange.h"
#include "shell/base/DelayedPopoverController.h"

#include <QDate>

#include <optional>

class Clock;
class QCalendarWidget;
class QLabel;

// The calendar popover of the period control: it opens on today, offers no future day, and turns
// each pick into a range of whole user days, one day in single-day mode, else the days between two
// clicks (a first click picks one day, a second one the days up to it). It closes as soon as the
// pick is complete: at the click in single-day mode, at the second click otherwise.
class PeriodPopoverController : public DelayedPopoverController {
    Q_OBJECT
public:
    explicit PeriodPopoverController(const Clock& clock, QWidget* parent = nullptr);

    TimeRange timeRange() const { return m_timeRange; }
    void setTimeRange(const TimeRange& range) { m_timeRange = range; }
    qint64 dayStartShift() const { return m_dayStartShift; }
    void setDayStartShift(qint64 shift) { m_dayStartShift = shift; }
    bool singleDayMode() const { return m_singleDayMode; }
    void setSingleDayMode(bool singleDayMode) { m_singleDayMode = singleDayMode; }

    QCalendarWidget* datePicker() const { return m_datePicker; }
    QLabel* hint() const { return m_hint; }

    void viewWillAppear() override;
    // The user clicked a day in the calendar.
    void onDateSelectionChanged(const QDate& date);

private:
    void markPickedDays(const QDate& first, const QDate& last);

    const Clock& m_clock;
    QCalendarWidget* m_datePicker;
    QLabel* m_hint;
    TimeRange m_timeRange;
    qint64 m_dayStartShift = 0;
    bool m_singleDayMode = false;
    std::optional<QDate> m_rangeAnchor;
    QDate m_markedFirst;
    QDate m_markedLast;
};
