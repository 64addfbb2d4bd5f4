#pragma once

#include "core/TimeRange.h"
#include "shell/base/DelayedPopoverController.h"

class HoursRangeSelectorController;

// The popover of the period selector that narrows the hours counted within each day of its range,
// over the whole day in ten-minute steps. It sets its slider from the range each time it opens and
// writes the chosen hours back each time it goes, before its owner reads the range.
class HoursRangePopoverController : public DelayedPopoverController {
    Q_OBJECT
public:
    static constexpr qint64 step = 600;

    explicit HoursRangePopoverController(QWidget* parent = nullptr);

    TimeRange timeRange() const { return m_timeRange; }
    void setTimeRange(const TimeRange& range) { m_timeRange = range; }
    HoursRangeSelectorController* hoursRangeSelectorController() const { return m_selector; }

    void viewWillAppear() override;
    void viewWillDisappear() override;

    // "start – end" of the range's hours, seconds left out.
    static QString tooltipForHoursRange(const TimeRange& range);

private:
    HoursRangeSelectorController* m_selector;
    TimeRange m_timeRange;
};
