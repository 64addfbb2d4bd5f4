#include "tracking/ProductivityRank.h"

#include "core/Log.h"
#include "core/State.h"
#include "core/totals/TotalsSnapshot.h"

#include <functional>

ProductivityRank::Limits ProductivityRank::limitsFrom(const State& state)
{
    Limits limits;
    limits.percentLow = state.percentLowLimit();
    limits.percentMedium = state.percentMediumLimit();
    limits.timeLow = state.timeLowLimit();
    limits.timeMedium = state.timeMediumLimit();
    limits.sixtyMinPercentLow = state.sixtyMinPercentLowLimit();
    limits.sixtyMinPercentMedium = state.sixtyMinPercentMediumLimit();
    limits.sixtyMinTimeLow = state.sixtyMinTimeLowLimit();
    limits.sixtyMinTimeMedium = state.sixtyMinTimeMediumLimit();
    limits.focusLow = state.timeLowLimitFocus();
    limits.focusMedium = state.timeMediumLimitFocus();
    return limits;
}

int ProductivityRank::rank(qint64 value, qint64 lowLimit, qint64 mediumLimit)
{
    if (value < lowLimit)
        return low;
    return value < mediumLimit ? medium : high;
}

int ProductivityRank::invertedRank(qint64 value, qint64 lowLimit, qint64 mediumLimit)
{
    if (value < lowLimit)
        return high;
    return value < mediumLimit ? medium : low;
}

int ProductivityRank::rankFor(uint menuBarTextMode, const Limits& limits, const TotalsSnapshot* totals)
{
    // Figures are read only when the mode needs them: some are computed on first use.
    const auto figure = [totals](const std::function<qint64(const TotalsSnapshot&)>& read) {
        return totals ? read(*totals) : 0;
    };
    switch (menuBarTextMode) {
    case 1:
    case 2:
        return rank(figure(&TotalsSnapshot::productivityPercent), limits.percentLow, limits.percentMedium);
    case 3:
        return rank(figure(&TotalsSnapshot::productiveDurationsSum), limits.timeLow, limits.timeMedium);
    case 4:
        return rank(figure(&TotalsSnapshot::sixtyMinProductivityPercent), limits.sixtyMinPercentLow,
                    limits.sixtyMinPercentMedium);
    case 5:
        return rank(figure(&TotalsSnapshot::sixtyMinProductiveDurationsSum), limits.sixtyMinTimeLow,
                    limits.sixtyMinTimeMedium);
    case 6:
        return rank(figure(&TotalsSnapshot::lastFocusDuration), limits.focusLow, limits.focusMedium);
    case 7:
        return rank(figure(&TotalsSnapshot::allDurationsSum), limits.timeLow, limits.timeMedium);
    case 8:
        return invertedRank(figure(&TotalsSnapshot::distractiveDurationsSum), limits.timeLow, limits.timeMedium);
    case 9:
        return invertedRank(figure(&TotalsSnapshot::sixtyMinDistractiveDurationsSum), limits.sixtyMinTimeLow,
                            limits.sixtyMinTimeMedium);
    case 10:
        return rank(
            figure([](const TotalsSnapshot& t) { return t.productiveDurationsSum() + t.neutralDurationsSum(); }),
            limits.timeLow, limits.timeMedium);
    case 11:
        return rank(figure([](const TotalsSnapshot& t) {
                        return t.sixtyMinProductiveDurationsSum() + t.sixtyMinNeutralDurationsSum();
                    }),
                    limits.sixtyMinTimeLow, limits.sixtyMinTimeMedium);
    default:
        Log::error(QStringLiteral("Incorrect menu bar text mode in Model!"));
        return high;
    }
}
