#pragma once

#include <QtGlobal>

class State;
class TotalsSnapshot;

// How well today goes, by the figure the menu-bar item shows: 0 low, 1 medium, 2 high. The item and
// the window icon take their colour from it.
class ProductivityRank {
public:
    static constexpr int low = 0;
    static constexpr int medium = 1;
    static constexpr int high = 2;

    // The low and medium limits of each kind of figure (percent or seconds).
    struct Limits {
        qint64 percentLow = 30;
        qint64 percentMedium = 60;
        qint64 timeLow = 7200;
        qint64 timeMedium = 14400;
        qint64 sixtyMinPercentLow = 30;
        qint64 sixtyMinPercentMedium = 60;
        qint64 sixtyMinTimeLow = 1200;
        qint64 sixtyMinTimeMedium = 2400;
        qint64 focusLow = 1800;
        qint64 focusMedium = 3600;
    };

    static Limits limitsFrom(const State& state);

    // The rank of today's totals (none counts as all zero) in the menu-bar text mode. Distracting time
    // (modes 8 and 9) ranks the other way round: little of it is good. An unknown mode is logged and
    // ranks high.
    static int rankFor(uint menuBarTextMode, const Limits& limits, const TotalsSnapshot* totals);

    // value < low gives low, value < medium gives medium, else high.
    static int rank(qint64 value, qint64 lowLimit, qint64 mediumLimit);
    static int invertedRank(qint64 value, qint64 lowLimit, qint64 mediumLimit);
};
