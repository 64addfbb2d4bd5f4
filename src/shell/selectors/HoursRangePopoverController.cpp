#include "shell/selectors/HoursRangePopoverController.h"

#include "core/TimeTools.h"
#include "shell/selectors/HoursRangeSelectorController.h"

#include <QVBoxLayout>

HoursRangePopoverController::HoursRangePopoverController(QWidget* parent)
    : DelayedPopoverController(parent), m_selector(new HoursRangeSelectorController(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 10, 20, 10);
    layout->addWidget(m_selector);
}

void HoursRangePopoverController::viewWillAppear()
{
    DelayedPopoverController::viewWillAppear();
    m_selector->setupWithDuration(TimeTools::secondsPerDay, 0, step, true, m_timeRange.hourIntervalStart,
                                  m_timeRange.hourIntervalEnd);
}

void HoursRangePopoverController::viewWillDisappear()
{
    m_timeRange = HoursRangeSelection::rangeWithHours(m_timeRange, m_selector->leftTime(), m_selector->rightTime());
    DelayedPopoverController::viewWillDisappear();
}

QString HoursRangePopoverController::tooltipForHoursRange(const TimeRange& range)
{
    return HoursRangeSelection::intervalText(range.hourIntervalStart, range.hourIntervalEnd, true);
}
