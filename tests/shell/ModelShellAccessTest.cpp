// The shell reads the real Model through its adapter.
#include "../tracking/ModelTestSupport.h"

#include "core/State.h"
#include "shell/ModelShellAccess.h"

#include <gtest/gtest.h>

namespace {

class ModelShellAccessTest : public ::testing::Test, public ModelFixture {};

TEST_F(ModelShellAccessTest, PassesTheShellsQuestionsToTheModel)
{
    Model& started = start();
    ModelShellAccess access(started);
    WindowModelAccess& window = access;
    EXPECT_EQ(window.state(), started.state());
    EXPECT_EQ(window.findAllCategories().keys(), started.findAllCategories().keys());
    started.updateHistoryTotalsFor(TimeRange::withBounds(startTime - 3600, startTime), 3600);
    EXPECT_EQ(window.lastTotalsUpdate(), startTime);
    // Nothing from the future, and the backup is made.
    EXPECT_TRUE(window.removeHistoryFromFuture());

    TodayFigures& figures = access;
    EXPECT_EQ(figures.state(), started.state());
    EXPECT_EQ(figures.todayDynamicTotals(), started.todayDynamicTotals());
    started.state()->setMenuBarTextMode(8);
    EXPECT_EQ(figures.productivityRank(), started.productivityRank());
    EXPECT_EQ(figures.productivityRank(), 2);
}

TEST_F(ModelShellAccessTest, AModelThatCouldNotStartGivesNoState)
{
    ModelServices made = services();
    made.programFolder = QStringLiteral("/proc/zentalo-cannot-be-here");
    Model& started = start(std::move(made));
    ModelShellAccess access(started);
    EXPECT_EQ(access.state(), nullptr);
    EXPECT_FALSE(access.todayDynamicTotals());
    EXPECT_TRUE(access.findAllCategories().isEmpty());
    EXPECT_FALSE(access.removeHistoryFromFuture());
}

} // namespace
