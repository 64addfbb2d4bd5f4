#include "shell/tray/TodayFigureValues.h"

#include "core/totals/TotalsSnapshot.h"

TodayFigureValues TodayFigureValues::fromTotals(const TotalsSnapshot* totals)
{
    TodayFigureValues values;
    if (!totals)
        return values;
    values.productivityPercent = totals->productivityPercent();
    values.productiveDurationsSum = totals->productiveDurationsSum();
    values.neutralDurationsSum = totals->neutralDurationsSum();
    values.distractiveDurationsSum = totals->distractiveDurationsSum();
    values.allDurationsSum = totals->allDurationsSum();
    values.sixtyMinProductivityPercent = totals->sixtyMinProductivityPercent();
    values.sixtyMinProductiveDurationsSum = totals->sixtyMinProductiveDurationsSum();
    values.sixtyMinNeutralDurationsSum = totals->sixtyMinNeutralDurationsSum();
    values.sixtyMinDistractiveDurationsSum = totals->sixtyMinDistractiveDurationsSum();
    values.lastFocusDuration = totals->lastFocusDuration();
    return values;
}
