#pragma once

#include "core/Localizer.h"
#include "shell/base/PlaceholderPane.h"
#include "shell/base/ScreenServices.h"
#include "timesheet/TimesheetTab.h"

#include <QDateTime>
#include <QLocale>

// A tab of the timesheet section whose screen is not in the program yet: its title, the notice, and
// the day the section displays. Like the finished tab it keeps its view model (with the shared day
// model), takes the section's refresh and refreshes when it appears.
template <typename ViewModel> class TimesheetTabPlaceholder : public PlaceholderPaneOf<ViewModel> {
public:
    TimesheetTabPlaceholder(const QString& titleKey, const QString& identifier, QWidget* parent)
        : PlaceholderPaneOf<ViewModel>(titleKey, identifier, QSize(1000, 600), parent)
    {
    }

    // The refresh every tab runs: the displayed day (or today) is loaded and named.
    void refresh()
    {
        ++m_refreshCount;
        ViewModel* viewModel = this->viewModel();
        if (!viewModel || !viewModel->shared())
            return;
        const TimeRange day = viewModel->shared()->loadDay(viewModel->shared()->currentTimeRange());
        this->setDetail(QLocale().toString(QDateTime::fromSecsSinceEpoch(day.start).date(), QLocale::LongFormat));
    }
    int refreshCount() const { return m_refreshCount; }

protected:
    void showEvent(QShowEvent* event) override
    {
        PlaceholderPaneOf<ViewModel>::showEvent(event);
        refresh();
    }

private:
    int m_refreshCount = 0;
};
