#pragma once

#include "core/TimeRange.h"
#include "shell/base/CommonViewModel.h"

#include <memory>

class State;
class TotalsSnapshot;

// The base of the view models of the screens that show one chosen period: the dashboard and the
// share window. The period is the one the report screens share (the report range of the saved UI
// state) and its totals are the ones the Model holds, so a period chosen in one screen is what the
// others show at their next refresh.
class ReportPeriodViewModel : public CommonViewModel {
    Q_OBJECT
public:
    // What a refresh did.
    enum class Refresh { recomputed, redrawn };

    using CommonViewModel::CommonViewModel;

    // The shared report range; all zero without a settings store.
    TimeRange currentTimeRange() const;
    // Seconds after midnight at which the user's day starts; 0 without a settings store.
    qint64 dayStartTime() const;

    // The range a screen shows for the one asked: itself when valid, else the current today.
    TimeRange rangeToShow(const TimeRange& range) const;
    // Shows the range (or today in place of an invalid one): makes it the shared range and computes
    // its totals again.
    void showPeriod(const TimeRange& range);
    // The refresh rule of the report screens: a range of a day or less, totals a day old, or totals
    // the Model holds for another range are computed again (an invalid range becomes today);
    // otherwise the texts are only rebuilt from the totals the Model holds.
    Refresh refresh();

    // Makes the range the shared one, computes its totals in frames that suit its length, then
    // rebuilds the texts.
    virtual void updateTotalsData(const TimeRange& range);
    // Rebuilds the texts from the Model's totals; the base has none.
    virtual void reloadData() {}

protected:
    // The Model's totals of the shared range; none before the first computation.
    std::shared_ptr<const TotalsSnapshot> totals() const;
    State* state() const;
};
