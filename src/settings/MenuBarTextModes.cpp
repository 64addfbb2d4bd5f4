#include "settings/MenuBarTextModes.h"

#include <array>

namespace {

constexpr int percentLow = 30;
constexpr int percentMedium = 60;

constexpr std::array<MenuBarTextMode, 11> modes{{
    {2, "today-productivity-percents", "percentLowLimit", "percentMediumLimit", "settings.colors-hint.percents",
     percentLow, percentMedium, false},
    {3, "today-productivity-duration", "timeLowLimit", "timeMediumLimit", "settings.colors-hint.productive-time", 7200,
     14400, false},
    {10, "today-non-distracting-duration", "timeLowLimit", "timeMediumLimit", "settings.colors-non-distracting-time",
     7200, 14400, false},
    {8, "today-distracting-duration", "timeLowLimit", "timeMediumLimit", "settings.colors-distracting-time", 7200,
     14400, true},
    {4, "60min-productivity-percents", "sixtyMinPercentLowLimit", "sixtyMinPercentMediumLimit",
     "settings.colors-hint.percents", percentLow, percentMedium, false},
    {5, "60min-productivity-duration", "sixtyMinTimeLowLimit", "sixtyMinTimeMediumLimit",
     "settings.colors-hint.productive-time", 1200, 2400, false},
    {11, "60min-non-distracting-duration", "sixtyMinTimeLowLimit", "sixtyMinTimeMediumLimit",
     "settings.colors-non-distracting-time", 1200, 2400, false},
    {9, "60min-distracting-duration", "sixtyMinTimeLowLimit", "sixtyMinTimeMediumLimit",
     "settings.colors-distracting-time", 1200, 2400, true},
    {6, "focus-duration", "timeLowLimitFocus", "timeMediumLimitFocus", "settings.colors-hint.focus-time", 1800, 3600,
     false},
    {7, "today-total-duration", "timeLowLimit", "timeMediumLimit", "settings.colors-hint.total-time", 7200, 14400,
     true},
    {1, "disabled", "percentLowLimit", "percentMediumLimit", "settings.colors-hint.disabled", percentLow, percentMedium,
     false},
}};

} // namespace

std::span<const MenuBarTextMode> MenuBarTextMode::all()
{
    return modes;
}

std::optional<MenuBarTextMode> MenuBarTextMode::forCode(unsigned code)
{
    for (const MenuBarTextMode& mode : modes) {
        if (mode.code == code)
            return mode;
    }
    return std::nullopt;
}
