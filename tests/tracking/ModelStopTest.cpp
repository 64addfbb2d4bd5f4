// The last crediting when the program stops: the seconds since the last tracking pass are booked up to
// the moment of stopping, by the pass's rules, and written; nothing is tracked afterwards.
#include "LogCapture.h"
#include "ModelFixture.h"
#include "TestNames.h"

#include "core/State.h"
#include "tracking/Cache.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

class ModelStopFixture : public ModelFixture {
protected:
    // Seconds stored in the fixture's month, and where the last stored span ends; 0 when none (the
    // month's table is made with its first span).
    qint64 storedSeconds() { return fromMonth(QStringLiteral("COALESCE(SUM(duration), 0)")); }
    qint64 storedEnd() { return fromMonth(QStringLiteral("COALESCE(MAX(start_time + duration), 0)")); }
    qint64 fromMonth(const QString& figure)
    {
        if (countRows(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = 'z_HistoryLog_2026_3';")) != 1)
            return 0;
        return countRows(QStringLiteral("SELECT %1 FROM z_HistoryLog_2026_3;").arg(figure));
    }

    // A pass with the editor in front makes it the current record, starting now.
    void editorInFront() { desktop.activate(QStringLiteral("Editor"), 4001, QStringLiteral("notes.txt")); }
};

struct StopCase {
    const char* name;
    // What happens between the last pass and the stop.
    std::function<void(ModelFixture&)> meanwhile;
    qint64 millisecondsUntilStop;
    qint64 bookedSeconds;
};

class ModelStopCrediting : public ::testing::TestWithParam<StopCase>, public ModelStopFixture {};

TEST_P(ModelStopCrediting, BooksTheSecondsSinceTheLastPassByThePassRules)
{
    const StopCase& stopCase = GetParam();
    Model& model = start();
    ASSERT_TRUE(model.isTracking());
    editorInFront();
    ASSERT_TRUE(model.state()->currentRecord());
    const qint64 passAt = clock.now();
    if (stopCase.meanwhile)
        stopCase.meanwhile(*this);
    clock.advanceMs(stopCase.millisecondsUntilStop);

    EXPECT_TRUE(model.stopTracking());
    EXPECT_EQ(storedSeconds(), stopCase.bookedSeconds);
    if (stopCase.bookedSeconds > 0) {
        EXPECT_EQ(storedEnd(), passAt + stopCase.bookedSeconds);
    }
    EXPECT_FALSE(model.state()->currentRecord());
}

INSTANTIATE_TEST_SUITE_P(
    Rules, ModelStopCrediting,
    ::testing::Values(
        // Up to the whole second of the stop; history is kept in whole seconds.
        StopCase{"Working", nullptr, 7600, 7}, StopCase{"JustUnderTheLongestGap", nullptr, 29900, 29},
        StopCase{"GapOfThirtySeconds", nullptr, 30000, 0},
        StopCase{"Idle", [](ModelFixture& fixture) { fixture.desktop.input->setAlwaysIdle(true); }, 7600, 0},
        StopCase{"Paused", [](ModelFixture& fixture) { fixture.model->state()->enterPrivateModeFor(5); }, 7600, 0},
        StopCase{"PauseOverAlready", [](ModelFixture& fixture) { fixture.model->state()->enterPrivateModeFor(0); },
                 7600, 7}),
    TestNames::ByName());

class ModelStopTest : public ::testing::Test, public ModelStopFixture {};

TEST_F(ModelStopTest, AGapOfThirtySecondsIsLoggedAndNotBooked)
{
    Model& model = start();
    editorInFront();
    clock.advance(30);
    LogCapture log;
    EXPECT_TRUE(model.stopTracking());
    EXPECT_TRUE(log.lines().contains(QStringLiteral("~x~> Too much time since the last record: 30.000000")))
        << log.lines().join(QLatin1Char('\n')).toStdString();
}

TEST_F(ModelStopTest, AfterTheStopNoPassRunsAndASecondStopBooksNothingMore)
{
    Model& model = start();
    editorInFront();
    clock.advance(5);
    EXPECT_TRUE(model.stopTracking());
    ASSERT_EQ(storedSeconds(), 5);

    // Another application in front and more time: no pass, no record, nothing booked twice.
    clock.advance(4);
    desktop.activate(QStringLiteral("Terminal"), 4002, QStringLiteral("shell"));
    EXPECT_FALSE(model.state()->currentRecord());
    clock.advance(4);
    EXPECT_TRUE(model.stopTracking());
    EXPECT_EQ(storedSeconds(), 5);
}

// The history buffer written once a minute (a database on a network file system): the stop writes
// the seconds it booked with the rest of the buffer.
TEST_F(ModelStopTest, WithoutAWriteAtEveryPassTheStopWritesTheBuffer)
{
    ModelServices made = services();
    made.exportEngineFactory = [this](DatabaseManager&, ModelTrackedHistory& trackedHistory, QSettings&) {
        trackedHistory.cache().setWriteEveryCredit(false);
        return std::make_unique<RecordingExportEngine>(exportCalls);
    };
    Model& model = start(std::move(made));
    editorInFront();
    clock.advance(6);
    desktop.activate(QStringLiteral("Terminal"), 4002, QStringLiteral("shell"));
    ASSERT_EQ(storedSeconds(), 0);
    clock.advanceMs(2500);
    EXPECT_TRUE(model.stopTracking());
    EXPECT_EQ(storedSeconds(), 8);
    EXPECT_EQ(storedEnd(), startTime + 8);
}

} // namespace
