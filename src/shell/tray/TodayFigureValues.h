#pragma once

#include <QtGlobal>

class TotalsSnapshot;

// The figures of today's totals the tray item can show and rank, read once from the totals so the
// decisions about texts and colours work on plain numbers.
struct TodayFigureValues {
    qint64 productivityPercent = 0;
    qint64 productiveDurationsSum = 0;
    qint64 neutralDurationsSum = 0;
    qint64 distractiveDurationsSum = 0;
    qint64 allDurationsSum = 0;
    qint64 sixtyMinProductivityPercent = 0;
    qint64 sixtyMinProductiveDurationsSum = 0;
    qint64 sixtyMinNeutralDurationsSum = 0;
    qint64 sixtyMinDistractiveDurationsSum = 0;
    qint64 lastFocusDuration = 0;

    // All zero without totals.
    static TodayFigureValues fromTotals(const TotalsSnapshot* totals);
};
