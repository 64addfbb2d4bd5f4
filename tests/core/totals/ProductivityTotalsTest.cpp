#include "TotalsFixture.h"

#include "core/totals/ProductivityTotals.h"

#include <gtest/gtest.h>

using namespace TotalsFixture;

TEST(ProductivityTotals, NewFrame)
{
    const ProductivityTotals frame(3600, 3600);
    EXPECT_EQ(frame.endTime(), 7200);
    EXPECT_EQ(frame.frameLength(), 3600);
    EXPECT_EQ(frame.sum(), 0);
    EXPECT_EQ(frame.productivePercent(), 0.0f);
    EXPECT_EQ(frame.allProjectsPercent(), 0.0f);
    EXPECT_FALSE(frame.sealed());
    EXPECT_TRUE(frame.history().isEmpty());
}

TEST(ProductivityTotals, PercentagesAndProjects)
{
    ProductivityTotals frame(0, 3600);
    frame.setProductive(300);
    frame.setNeutral(100);
    frame.setDistractive(100);
    frame.addDuration(50, 4);
    frame.addDuration(75, 4);
    frame.addDuration(125, 9);
    frame.addDuration(1000, -1);
    EXPECT_EQ(frame.sum(), 500);
    EXPECT_FLOAT_EQ(frame.productivePercent(), 0.6f);
    EXPECT_FLOAT_EQ(frame.neutralPercent(), 0.2f);
    EXPECT_FLOAT_EQ(frame.distractivePercent(), 0.2f);
    EXPECT_EQ(frame.sumForProjectId(4), 125);
    EXPECT_EQ(frame.sumForProjectId(-1), 0);
    EXPECT_EQ(frame.sumForProjectId(5), 0);
    EXPECT_EQ(frame.allProjectsSum(), 250);
    EXPECT_FLOAT_EQ(frame.allProjectsPercent(), 0.5f);
    EXPECT_FALSE(frame.projectSums().contains(-1));
}

TEST(ProductivityTotals, NegativeSumGivesZeroPercent)
{
    ProductivityTotals frame(0, 60);
    frame.setProductive(-10);
    EXPECT_EQ(frame.productivePercent(), 0.0f);
}

TEST(ProductivityTotals, FocusBreakNeedsAGapBelowThirtySeconds)
{
    struct Case {
        qint64 gap;
        qint64 breaks;
    };
    for (const Case c : {Case{29, 1}, Case{30, 0}, Case{0, 1}, Case{-10, 1}}) {
        ProductivityTotals frame(0, 3600);
        frame.addHistory(span(0, 100, neutralCategory), categories());
        frame.addHistory(span(100 + c.gap, 50, distractingCategory), categories());
        // Distracting right after distracting is no new break.
        frame.addHistory(span(150 + c.gap, 50, distractingCategory), categories());
        EXPECT_EQ(frame.focusCount(), c.breaks) << "gap " << c.gap;
        EXPECT_EQ(frame.history().size(), 3);
    }
}

TEST(ProductivityTotals, CategoryMissingFromTheMapCountsAsNeutral)
{
    ProductivityTotals frame(0, 3600);
    frame.addHistory(span(0, 100, 77), categories());
    frame.addHistory(span(110, 50, distractingCategory), categories());
    EXPECT_EQ(frame.focusCount(), 1);
}

TEST(ProductivityTotals, SealFreezesSumsAndSpansButNotProjects)
{
    ProductivityTotals frame(0, 3600);
    frame.setProductive(100);
    frame.setNeutral(50);
    frame.addHistory(span(0, 10, productiveCategory), categories());
    frame.addHistory(span(10, 10, distractingCategory), categories());
    frame.addHistory(span(20, 10, neutralCategory), categories());
    frame.addHistory(span(30, 10, distractingCategory), categories());
    ASSERT_EQ(frame.focusCount(), 2);
    frame.seal();
    EXPECT_EQ(frame.averageFocus(), 75);

    frame.setProductive(1);
    frame.setNeutral(1);
    frame.setDistractive(1);
    frame.addHistory(span(40, 10, neutralCategory), categories());
    frame.addDuration(30, 2);
    EXPECT_EQ(frame.productive(), 100);
    EXPECT_EQ(frame.neutral(), 50);
    EXPECT_EQ(frame.distractive(), 0);
    EXPECT_EQ(frame.history().size(), 4);
    EXPECT_EQ(frame.sumForProjectId(2), 30);
}

TEST(ProductivityTotals, AverageFocusIsExactIntegerDivision)
{
    ProductivityTotals noBreak(0, 3600);
    noBreak.setProductive(100);
    noBreak.setNeutral(50);
    noBreak.seal();
    EXPECT_EQ(noBreak.averageFocus(), 150);

    // Beyond single precision: 16777217 / 1 would come out as 16777216 in float.
    ProductivityTotals large(0, 31'536'000);
    large.setProductive(16'777'217);
    large.addHistory(span(0, 10, productiveCategory), categories());
    large.addHistory(span(10, 10, distractingCategory), categories());
    large.seal();
    EXPECT_EQ(large.averageFocus(), 16'777'217);

    ProductivityTotals thirds(0, 3600);
    thirds.setProductive(100);
    for (int i = 0; i < 3; ++i) {
        thirds.addHistory(span(i * 20, 10, neutralCategory), categories());
        thirds.addHistory(span(i * 20 + 10, 10, distractingCategory), categories());
    }
    thirds.seal();
    EXPECT_EQ(thirds.averageFocus(), 33);
}
