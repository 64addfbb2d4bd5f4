#pragma once

#include "shell/base/CommonViewModel.h"
#include "shell/selectors/PeriodSelectorController.h"
#include "timesheet/TimesheetTab.h"
#include "tracking/Model.h"

#include <QHBoxLayout>
#include <QPointer>

// The period selector every timesheet tab shows first in its top bar: single days only, no hours
// range; a picked day goes to the tab's updateDisplayedDuration while the tab exists.
template <typename Tab>
PeriodSelectorController* addDayPeriodSelector(Tab& tab, const CommonViewModel& viewModel, QWidget& topBar)
{
    auto* selector = new PeriodSelectorController(viewModel.clock(), viewModel.model().state(), &topBar);
    selector->setDaysOnlyMode(true);
    selector->setNoHoursRange(true);
    if (auto* layout = qobject_cast<QHBoxLayout*>(topBar.layout()))
        layout->insertWidget(0, selector);
    const QPointer<Tab> self(&tab);
    selector->setOnTimeRangeSelected([self](const TimeRange& range) {
        if (self)
            self->updateDisplayedDuration(range);
    });
    return selector;
}

// The step every timesheet tab takes to show a day: the section's shared model loads the range's
// day (today for a range that is not a valid day) and the tab's selector, if it has one yet, shows
// the day loaded. False, with nothing done, for a tab without a view model or outside a section;
// the tab then leaves its rows as they are.
inline bool loadAndShowDay(const TimesheetTab* tab, PeriodSelectorController* selector, const TimeRange& range)
{
    if (!tab || !tab->shared())
        return false;
    const TimeRange day = tab->shared()->loadDay(range);
    if (selector)
        selector->setTimeRange(day);
    return true;
}
