/*
 * Holds the fixed table of tray text modes, one entry per code, in the order the list shows them.
 * all exposes the table as a span, and forCode finds an entry by a linear scan.
 */
#include "settings/MenuBarTextModes.h"

#include <array>

namespace {

// Array order is list order, not code order: codes 1 to 11 each appear once, with "disabled" (1)
// last and separators after codes 8, 9 and 7.
constexpr std::array<MenuBarTextMode, 11> modes{{
    {2, "today-productivity-percents", &LimitPairs::percent, "settings.colors-hint.percents", false},
    {3, "today-productivity-duration", &LimitPairs::dayTime, "settings.colors-hint.productive-time", false},
    {10, "today-non-distracting-duration", &LimitPairs::dayTime, "settings.colors-non-distracting-time", false},
    {8, "today-distracting-duration", &LimitPairs::dayTime, "settings.colors-distracting-time", true},
    {4, "60min-productivity-percents", &LimitPairs::sixtyMinPercent, "settings.colors-hint.percents", false},
    {5, "60min-productivity-duration", &LimitPairs::sixtyMinTime, "settings.colors-hint.productive-time", false},
    {11, "60min-non-distracting-duration", &LimitPairs::sixtyMinTime, "settings.colors-non-distracting-time", false},
    {9, "60min-distracting-duration", &LimitPairs::sixtyMinTime, "settings.colors-distracting-time", true},
    {6, "focus-duration", &LimitPairs::focusTime, "settings.colors-hint.focus-time", false},
    {7, "today-total-duration", &LimitPairs::dayTime, "settings.colors-hint.total-time", true},
    {1, "disabled", &LimitPairs::percent, "settings.colors-hint.disabled", false},
}};

} // namespace

std::span<const MenuBarTextMode> MenuBarTextMode::all()
{
    return modes;
}

std::optional<MenuBarTextMode> MenuBarTextMode::forCode(unsigned code)
{
    // A linear scan is enough for eleven entries; the match is returned by value.
    for (const MenuBarTextMode& mode : modes) {
        if (mode.code == code)
            return mode;
    }
    return std::nullopt;
}
