// The shell reads the real Model through its bridge.
#include "../tracking/ModelTestSupport.h"

#include "core/State.h"
#include "shell/app/ModelBridge.h"

#include <gtest/gtest.h>

namespace {

class ModelBridgeTest : public ::testing::Test, public ModelFixture {};

TEST_F(ModelBridgeTest, PassesTheShellsQuestionsToTheModel)
{
    Model& started = start();
    ModelBridge access(started);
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

TEST_F(ModelBridgeTest, AModelThatCouldNotStartGivesNoState)
{
    ModelServices made = services();
    made.programFolder = QStringLiteral("/proc/zentalo-cannot-be-here");
    Model& started = start(std::move(made));
    ModelBridge access(started);
    EXPECT_EQ(access.state(), nullptr);
    EXPECT_FALSE(access.todayDynamicTotals());
    EXPECT_TRUE(access.findAllCategories().isEmpty());
    EXPECT_FALSE(access.removeHistoryFromFuture());
}

} // namespace
