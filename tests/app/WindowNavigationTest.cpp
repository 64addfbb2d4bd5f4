/*
 * Checks the pure mapping functions that drive window screen switching. Toolbar identifiers must
 * map to screens and back again. Menu tags pick a screen either directly or relative to the
 * current one. A frame computed for a new screen keeps its top edge and grows or shrinks below it.
 */
#include "app/window/WindowNavigation.h"

#include <gtest/gtest.h>

namespace {

TEST(WindowNavigation, ToolbarIdentifiersPickTheirScreens)
{
    // Each pair is checked in both directions, so the two lookups must stay exact inverses for all
    // five screens.
    const std::pair<QString, WindowScreen> table[] = {
        {QStringLiteral("dashboard.btn"), WindowScreen::dashboard},
        {QStringLiteral("history.btn"), WindowScreen::detailedHistory},
        {QStringLiteral("timesheet.btn"), WindowScreen::timesheet},
        {QStringLiteral("advanced.btn"), WindowScreen::advanced},
        {QStringLiteral("settings.btn"), WindowScreen::settings},
    };
    for (const auto& [identifier, screen] : table) {
        EXPECT_EQ(WindowNavigation::screenForToolbarIdentifier(identifier), screen);
        EXPECT_EQ(WindowNavigation::toolbarIdentifier(screen), identifier);
    }
    // An identifier that is not in the table, and the null string, both give no screen rather than
    // a default.
    EXPECT_EQ(WindowNavigation::screenForToolbarIdentifier(QStringLiteral("journal.btn")), std::nullopt);
    EXPECT_EQ(WindowNavigation::screenForToolbarIdentifier(QString()), std::nullopt);
}

// One menu action: the tag, the screen shown when it fires, and the screen expected afterwards, or
// none.
struct MenuCase {
    int tag;
    WindowScreen current;
    std::optional<WindowScreen> target;
};

TEST(WindowNavigation, MenuTagsChooseScreensNextAndPrevious)
{
    using enum WindowScreen;
    // Tags 1 to 5 name fixed screens. Tag 22 steps forward in the order dashboard, history,
    // timesheet, advanced, settings, and wraps from settings to dashboard. Tag 33 steps back and
    // wraps from dashboard to settings. Tags 0, 6, 21 and -1 give no screen.
    const MenuCase table[] = {
        {1, settings, dashboard},         {2, dashboard, detailedHistory}, {3, dashboard, timesheet},
        {4, dashboard, advanced},         {5, dashboard, settings},        {22, dashboard, detailedHistory},
        {22, detailedHistory, timesheet}, {22, timesheet, advanced},       {22, advanced, settings},
        {22, settings, dashboard},        {33, dashboard, settings},       {33, detailedHistory, dashboard},
        {33, timesheet, detailedHistory}, {33, advanced, timesheet},       {33, settings, advanced},
        {0, dashboard, std::nullopt},     {6, dashboard, std::nullopt},    {21, dashboard, std::nullopt},
        {-1, dashboard, std::nullopt},
    };
    for (const MenuCase& each : table)
        EXPECT_EQ(WindowNavigation::screenForMenuTag(each.tag, each.current), each.target)
            << "tag " << each.tag << " from " << int(each.current);
}

TEST(WindowNavigation, NewFrameKeepsTheTopEdgeAndAddsTheToolbar)
{
    const QRect current(100, 80, 900, 670);
    // The content is 760×500 and the toolbar is 50, so the frame becomes 760×550 with its top-left
    // corner kept at (100, 80).
    const QRect shorter = WindowNavigation::frameForScreen(current, QSize(760, 500), 50);
    EXPECT_EQ(shorter, QRect(100, 80, 760, 550));
    EXPECT_EQ(shorter.top(), current.top());
    // The old bottom is 80 + 670 - 1 = 749 and the new one is 80 + 550 - 1 = 629, so the frame
    // shrinks by 120 from below.
    EXPECT_EQ(current.bottom() - shorter.bottom(), 120);
    // Content of 900×620 plus the 50 toolbar gives 670, which brings the original frame back
    // exactly.
    EXPECT_EQ(WindowNavigation::frameForScreen(shorter, QSize(900, 620), 50), current);
}

} // namespace
