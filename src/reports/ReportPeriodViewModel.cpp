/*
 * Ties a report screen's period to the range in the saved UI state and to the Model's history
 * totals. refresh either recomputes totals, through showPeriod and updateTotalsData, or only
 * rebuilds texts through reloadData. updateTotalsData stores the range before asking the Model for
 * totals, so every screen reads the same period.
 */
#include "reports/ReportPeriodViewModel.h"

#include "core/SavedUIState.h"
#include "core/State.h"
#include "core/TimeTools.h"
#include "tracking/Model.h"

TimeRange ReportPeriodViewModel::currentTimeRange() const
{
    const State* settings = state();
    // Without a state there is no saved range, so an all-zero range is returned.
    return settings ? settings->uiState().timeRange() : TimeRange{0, 0, 0, 0, 0};
}

qint64 ReportPeriodViewModel::dayStartTime() const
{
    const State* settings = state();
    return settings ? settings->dayStartTime() : 0;
}

TimeRange ReportPeriodViewModel::rangeToShow(const TimeRange& range) const
{
    if (TimeTools::isValidTimeRange(range, clock()))
        return range;
    // An invalid range falls back to today, counted from the user's day start.
    return TimeTools::rangeFromDisplayPeriod(DisplayPeriod::today, dayStartTime(), clock());
}

void ReportPeriodViewModel::showPeriod(const TimeRange& range)
{
    updateTotalsData(rangeToShow(range));
}

ReportPeriodViewModel::Refresh ReportPeriodViewModel::refresh()
{
    const TimeRange range = currentTimeRange();
    // Compared with the range the Model's totals were computed for, so totals of another range are
    // never shown as this one's.
    if (shouldUpdateTotalsFor(range, model().currentTotalsRange())) {
        showPeriod(range);
        return Refresh::recomputed;
    }
    // The Model's totals already belong to this range, so only the texts are rebuilt.
    reloadData();
    return Refresh::redrawn;
}

void ReportPeriodViewModel::updateTotalsData(const TimeRange& range)
{
    if (State* settings = state())
        settings->uiState().setTimeRange(range);
    // TimeTools picks the time frame from the range's length.
    model().updateHistoryTotalsFor(range, TimeTools::timeFrameForRange(range));
    reloadData();
}

std::shared_ptr<const TotalsSnapshot> ReportPeriodViewModel::totals() const
{
    return model().historyTotals();
}

State* ReportPeriodViewModel::state() const
{
    return model().state();
}
