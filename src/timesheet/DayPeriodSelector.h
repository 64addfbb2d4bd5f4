#pragma once

#include "shell/base/CommonViewModel.h"
#include "shell/selectors/PeriodSelectorController.h"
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
