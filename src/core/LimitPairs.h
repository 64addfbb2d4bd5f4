#pragma once

#include <QtGlobal>

// A pair of limits that ranks a figure low, medium or high (a percentage or a number of seconds), with
// the bounds the program works with. These bounds are the only ones: the store refuses a stored pair
// outside them when it starts, and the App pane refuses an entry that would leave its pair outside
// them, so nothing the pane stores is refused at the next start.
struct LimitPair {
    // The store's property names, which are also the settings keys.
    const char* lowKey;
    const char* mediumKey;
    // The pair before the user changes it, and after a refused entry.
    int defaultLow;
    int defaultMedium;
    // The largest low limit and the largest medium limit.
    int highestLow;
    int highestMedium;

    // 0 <= low <= highestLow and low < medium <= highestMedium.
    constexpr bool accepts(qint64 low, qint64 medium) const
    {
        return low >= 0 && low <= highestLow && low < medium && medium <= highestMedium;
    }
};

namespace LimitPairs {

inline constexpr int oneDay = 86400;
// A low time limit may be no later than 23:00, so the medium one has an hour to lie in.
inline constexpr int latestLowTime = 82800;

inline constexpr LimitPair percent{"percentLowLimit", "percentMediumLimit", 30, 60, 95, 100};
inline constexpr LimitPair dayTime{"timeLowLimit", "timeMediumLimit", 7200, 14400, latestLowTime, oneDay};
inline constexpr LimitPair sixtyMinPercent{"sixtyMinPercentLowLimit", "sixtyMinPercentMediumLimit", 30, 60, 95, 100};
// Figures of the last 60 minutes never exceed an hour.
inline constexpr LimitPair sixtyMinTime{"sixtyMinTimeLowLimit", "sixtyMinTimeMediumLimit", 1200, 2400, 3600, 3600};
inline constexpr LimitPair focusTime{"timeLowLimitFocus", "timeMediumLimitFocus", 1800, 3600, latestLowTime, oneDay};

} // namespace LimitPairs
