/*
 * Tests the pure parts of the status item's look, each with chosen numbers. They cover which day
 * figure each text mode picks and how it is written, the font size, the figure colour, when
 * tracking counts as off, duration precision, and the tool tip lines. StatusItemLook::decide is
 * then checked as the function that combines these pieces from a StatusItemInputs. Only the last
 * test reads figures through the TrayModel fixture, via TodayFigureValues::fromTotals.
 */
#include "TrayTestSupport.h"

#include "core/Localizer.h"
#include "core/TimeTools.h"
#include "shell/kit/ThemeManager.h"
#include "shell/tray/StatusItemLook.h"
#include "shell/tray/TodayFigureValues.h"
#include "shell/tray/TrackingStatus.h"

#include <gtest/gtest.h>

namespace {

// QColor::name gives a lowercase "#rrggbb", so upper-casing lets the expected values be written in
// capitals.
QString upperHex(const QColor& color)
{
    return color.name().toUpper();
}

// Every figure different, so each mode's pick shows.
TodayFigureValues distinctValues()
{
    // The sums add up the way real totals do: 11000 + 400 + 2000 = 13400.
    TodayFigureValues values;
    values.productivityPercent = 73;
    values.productiveDurationsSum = 11000;
    values.neutralDurationsSum = 400;
    values.distractiveDurationsSum = 2000;
    values.allDurationsSum = 13400;
    values.sixtyMinProductivityPercent = 41;
    values.sixtyMinProductiveDurationsSum = 1500;
    values.sixtyMinNeutralDurationsSum = 30;
    values.sixtyMinDistractiveDurationsSum = 600;
    values.lastFocusDuration = 2500;
    return values;
}

// One text mode, whether it is shown as a percent, the value it picks from distinctValues, and the
// text that value produces.
struct ModeCase {
    uint mode;
    bool usesPercents;
    qint64 value;
    const char* figure;
};

class TextModes : public ::testing::TestWithParam<ModeCase> {};

TEST_P(TextModes, EachModeShowsItsFigure)
{
    const ModeCase& c = GetParam();
    // Picks the value first, then formats it, so a failure shows which of the two steps went
    // wrong.
    const qint64 value = StatusItemLook::valueForMenuBarTextMode(c.mode, distinctValues());
    EXPECT_EQ(value, c.value) << "mode " << c.mode;
    EXPECT_EQ(StatusItemLook::figureText(c.mode, c.usesPercents, value), QString::fromUtf8(c.figure));
}

// Durations drop the leftover seconds instead of rounding: 11000 s is 3 h 3 min 20 s and shows
// "03:03", and 2500 s is 41.7 min and shows "00:41". Mode 10 adds productive and neutral (11000 +
// 400 = 11400), and mode 11 does the same for the last sixty minutes (1500 + 30 = 1530).
INSTANTIATE_TEST_SUITE_P(
    StatusItemLook, TextModes,
    ::testing::Values(
        // Mode 1 shows the pictogram only.
        ModeCase{1, true, 0, ""}, ModeCase{2, true, 73, "73%"}, ModeCase{3, false, 11000, "03:03"},
        ModeCase{4, true, 41, "41%"}, ModeCase{5, false, 1500, "00:25"}, ModeCase{6, false, 2500, "00:41"},
        ModeCase{7, false, 13400, "03:43"}, ModeCase{8, false, 2000, "00:33"}, ModeCase{9, false, 600, "00:10"},
        ModeCase{10, false, 11400, "03:10"}, ModeCase{11, false, 1530, "00:25"},
        // Modes outside 1..11 give 0, shown as a duration.
        ModeCase{0, false, 0, "00:00"}, ModeCase{12, false, 0, "00:00"}, ModeCase{4294967295u, false, 0, "00:00"}),
    [](const ::testing::TestParamInfo<ModeCase>& info) { return "Mode" + std::to_string(info.param.mode); });

// A default TodayFigureValues is all zeros, and zeros still format as "0%" and "00:00".
TEST(StatusItemLook, ZeroFiguresShowAsZero)
{
    const TodayFigureValues none;
    EXPECT_EQ(StatusItemLook::figureText(2, true, StatusItemLook::valueForMenuBarTextMode(2, none)), "0%");
    EXPECT_EQ(StatusItemLook::figureText(7, false, StatusItemLook::valueForMenuBarTextMode(7, none)), "00:00");
}

// 100 h and 59 s: the hours keep counting past 24, and the 59 seconds are dropped rather than
// rounded up to the next minute.
TEST(StatusItemLook, ClockTextDoesNotWrapAtADay)
{
    EXPECT_EQ(StatusItemLook::figureText(7, false, 100 * 3600 + 59), "100:00");
}

// Only a percent of 100 or more drops to size 11. Durations stay at 12 even at 360000 s, which is
// 100 hours.
TEST(StatusItemLook, ThreeDigitPercentIsSetOneSizeSmaller)
{
    struct Case {
        bool usesPercents;
        qint64 value;
        int size;
    };
    for (const Case& c : {Case{true, 0, 12}, Case{true, 99, 12}, Case{true, 100, 11}, Case{true, 250, 11},
                          Case{false, 100, 12}, Case{false, 360000, 12}})
        EXPECT_EQ(StatusItemLook::fontPixelSizeFor(c.usesPercents, c.value), c.size)
            << c.usesPercents << " " << c.value;
    EXPECT_EQ(StatusItemLook::figureText(2, true, 100), "100%");
    EXPECT_EQ(StatusItemLook::figureText(2, true, 99), "99%");
}

// The colour of the day on each panel, with the dynamic colour on and within the observed hours.
TEST(StatusItemLook, RankColoursOnDarkAndLightPanels)
{
    const ThemeManager& theme = ThemeManager::sharedInstance();
    struct Case {
        int rank;
        bool dark;
        QString color;
    };
    // The arguments are rank, dark, open, dynamic and observed. Ranks above 2 and negative ranks
    // both get rank 2's colour, and dark panels take the theme's category colours.
    for (const Case& c : {Case{0, false, "#8B0113"}, Case{1, false, "#005581"}, Case{2, false, "#1D7C00"},
                          Case{7, false, "#1D7C00"}, Case{-1, false, "#1D7C00"},
                          Case{0, true, upperHex(theme.distractive())}, Case{1, true, upperHex(theme.neutral())},
                          Case{2, true, upperHex(theme.productive())}, Case{7, true, upperHex(theme.productive())}})
        EXPECT_EQ(upperHex(StatusItemLook::figureColorFor(c.rank, c.dark, false, true, true)), c.color)
            << "rank " << c.rank << " dark " << c.dark;
}

// rank x dark x open x dynamic x observed: the open menu always gives white; without the dynamic colour
// or outside the observed hours the panel's plain colour; otherwise the rank's (checked above).
TEST(StatusItemLook, OpenMenuAndPlainColoursOverEveryCombination)
{
    // Runs all 24 combinations of rank, panel, dynamic colour and observed hours.
    for (int rank : {0, 1, 2})
        for (bool dark : {false, true})
            for (bool dynamic : {false, true})
                for (bool observed : {false, true}) {
                    SCOPED_TRACE(testing::Message() << "rank " << rank << " dark " << dark << " dynamic " << dynamic
                                                    << " observed " << observed);
                    EXPECT_EQ(upperHex(StatusItemLook::figureColorFor(rank, dark, true, dynamic, observed)), "#FFFFFF");
                    const QColor closed = StatusItemLook::figureColorFor(rank, dark, false, dynamic, observed);
                    if (!dynamic || !observed)
                        EXPECT_EQ(upperHex(closed), dark ? "#FFFFFF" : "#000000");
                    else
                        EXPECT_NE(upperHex(closed), dark ? "#FFFFFF" : "#000000");
                }
}

// The arguments are paused, observed, idle and timing, in that order.
TEST(StatusItemLook, TrackingIsOffDuringPauseOutsideObservedHoursAndIdleWhileTiming)
{
    struct Case {
        bool paused, observed, idle, timing, off;
    };
    for (const Case& c : {Case{false, true, false, false, false}, Case{false, true, false, true, false},
                          Case{true, true, false, true, true}, Case{false, false, false, true, true},
                          Case{false, true, true, true, true},
                          // Idle with nothing being timed still shows tracking.
                          Case{false, true, true, false, false}})
        EXPECT_EQ(TrackingStatus::isTrackingOff(c.paused, c.observed, c.idle, c.timing), c.off)
            << c.paused << c.observed << c.idle << c.timing;
}

// Below 3600 seconds the precision is 4, and from one hour on it is 5.
TEST(StatusItemLook, PrecisionDropsSecondsFromAnHourOn)
{
    EXPECT_EQ(StatusItemLook::precisionForDuration(0), 4);
    EXPECT_EQ(StatusItemLook::precisionForDuration(3599), 4);
    EXPECT_EQ(StatusItemLook::precisionForDuration(3600), 5);
}

// The expected precisions match precisionForDuration for each value: 11000 and 13400 are at least
// an hour and get 5, while 1500 and 2500 get 4.
TEST(StatusItemLook, ToolTipHasFourLinesInOrder)
{
    const QString tip = StatusItemLook::createTooltipText(distinctValues());
    const QStringList lines = tip.split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 4);
    EXPECT_FALSE(tip.endsWith(QLatin1Char('\n')));
    EXPECT_EQ(lines.at(0), Localizer::text("menubar.tooltip.today-productivity")
                               .arg(TimeTools::localizedDurationStringFor(11000, 5))
                               .arg(73));
    EXPECT_EQ(lines.at(1), Localizer::text("menubar.tooltip.60min-productivity")
                               .arg(TimeTools::localizedDurationStringFor(1500, 4))
                               .arg(41));
    EXPECT_EQ(lines.at(2),
              Localizer::text("menubar.tooltip.focus-duration").arg(TimeTools::localizedDurationStringFor(2500, 4)));
    EXPECT_EQ(
        lines.at(3),
        Localizer::text("menubar.tooltip.today-total-duration").arg(TimeTools::localizedDurationStringFor(13400, 5)));
    EXPECT_TRUE(lines.at(0).contains(QStringLiteral("73%"))) << lines.at(0).toStdString();
    // Every %1 placeholder in the localized templates has been filled in.
    EXPECT_FALSE(tip.contains(QStringLiteral("%1")));
}

// The colour comes out as the rank-0 colour, so the default inputs must leave the dynamic colour
// on and the hours observed. Private mode alone turns tracking off.
TEST(StatusItemLook, DecisionPutsThePiecesTogether)
{
    StatusItemInputs inputs;
    inputs.menuBarTextMode = 2;
    inputs.menuBarTextModeUsesPercents = true;
    inputs.values.productivityPercent = 100;
    inputs.productivityRank = 0;
    inputs.inPrivateMode = true;
    StatusItemLook look = StatusItemLook::decide(inputs);
    EXPECT_TRUE(look.trackingOff);
    EXPECT_EQ(look.figure, "100%");
    EXPECT_EQ(look.fontPixelSize, 11);
    EXPECT_EQ(upperHex(look.figureColor), "#8B0113");
    EXPECT_FALSE(look.highlighted);
    // decide puts the application's name on its own first line above the four tool tip lines,
    // which gives four newlines in all.
    EXPECT_TRUE(look.toolTip.startsWith(QStringLiteral("Zentalo\n")));
    EXPECT_EQ(look.toolTip.count(QLatin1Char('\n')), 4);

    inputs.menuIsOpen = true;
    look = StatusItemLook::decide(inputs);
    EXPECT_TRUE(look.highlighted);
    EXPECT_EQ(upperHex(look.figureColor), "#FFFFFF");

    // Mode 1 keeps its tool tip.
    inputs.menuBarTextMode = 1;
    look = StatusItemLook::decide(inputs);
    EXPECT_TRUE(look.figure.isEmpty());
    EXPECT_TRUE(look.toolTip.startsWith(QStringLiteral("Zentalo\n")));
    EXPECT_EQ(look.toolTip.count(QLatin1Char('\n')), 4);
}

// The totals 3000 + 600 + 1400 make 5000 seconds, and 3000 of 5000 is 60%. Mode 10 adds productive
// and neutral: 3000 + 600 = 3600.
TEST(TodayFigureValues, ReadFromTodaysTotals)
{
    TrayModel figures;
    figures.setTotals(3000, 600, 1400);
    const TodayFigureValues values = TodayFigureValues::fromTotals(figures.started().todayDynamicTotals().get());
    EXPECT_EQ(values.productiveDurationsSum, 3000);
    EXPECT_EQ(values.neutralDurationsSum, 600);
    EXPECT_EQ(values.distractiveDurationsSum, 1400);
    EXPECT_EQ(values.allDurationsSum, 5000);
    EXPECT_EQ(values.productivityPercent, 60);
    EXPECT_EQ(StatusItemLook::valueForMenuBarTextMode(10, values), 3600);

    // A null totals pointer gives all-zero figures rather than failing.
    const TodayFigureValues none = TodayFigureValues::fromTotals(nullptr);
    EXPECT_EQ(none.allDurationsSum, 0);
    EXPECT_EQ(none.lastFocusDuration, 0);
}

} // namespace
