#pragma once

#include <memory>

class State;
class TotalsSnapshot;

// What the tray item and the window icon read about today: the totals, how well the day goes and
// the settings with the live tracking state. The model implements it; tests give a fake.
class TodayFigures {
public:
    virtual ~TodayFigures() = default;

    // Today's totals; none until they were first built.
    virtual std::shared_ptr<const TotalsSnapshot> todayDynamicTotals() const = 0;
    // 0 (low), 1 (medium) or 2 (high): today ranked by the figure the tray item shows.
    virtual int productivityRank() const = 0;
    // The settings and the live tracking state, or none when the model could not set itself up.
    virtual State* state() const = 0;
};
