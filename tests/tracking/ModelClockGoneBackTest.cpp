// The computer's clock goes back behind the stored history: the tracker leaves that history as it is,
// drops the seconds that would lie before it, and tells the user once for each time the clock goes back.
#include "ModelFixture.h"
#include "StoredHistory.h"
#include "TestNames.h"
#include "TestSupport.h"

#include "core/State.h"
#include "core/totals/TotalsSnapshot.h"
#include "tracking/Cache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace {

class ModelClockGoneBackTest : public ::testing::Test, public ModelFixture {
protected:
    void SetUp() override
    {
        start();
        observeWarnings();
    }

    void observeWarnings()
    {
        center.observe(Notifications::timeJumpNotification, &observer, [this](const Notification& notification) {
            warnings.append(notification.userInfo.value(Notifications::timestampKey).toLongLong());
        });
    }

    // Every stored row of history, as "id activity start duration".
    QStringList storedRows()
    {
        DatabaseConnection connection(userDatabasePath(), DatabaseConnection::OpenMode::ReadOnly);
        EXPECT_TRUE(connection.open());
        QStringList rows;
        StoredHistory::queryEveryMonth(
            connection, QStringLiteral("SELECT _id, activity_id, start_time, duration FROM \"%1\" ORDER BY _id;"), {},
            [&rows](const DatabaseCursor& row) {
                rows.append(QStringLiteral("%1 %2 %3 %4")
                                .arg(row.int64Value(0))
                                .arg(row.int64Value(1))
                                .arg(row.int64Value(2))
                                .arg(row.int64Value(3)));
            });
        return rows;
    }
    // Every stored span as [start, end) after the fixture's start, by start.
    QList<std::pair<qint64, qint64>> storedSpans()
    {
        DatabaseConnection connection(userDatabasePath(), DatabaseConnection::OpenMode::ReadOnly);
        EXPECT_TRUE(connection.open());
        QList<std::pair<qint64, qint64>> spans;
        StoredHistory::queryEveryMonth(connection, QStringLiteral("SELECT start_time, duration FROM \"%1\";"), {},
                                       [&spans](const DatabaseCursor& row) {
                                           const qint64 start = row.int64Value(0) - startTime;
                                           spans.append({start, start + row.int64Value(1)});
                                       });
        std::sort(spans.begin(), spans.end());
        return spans;
    }
    qint64 latestStart()
    {
        DatabaseConnection connection(userDatabasePath(), DatabaseConnection::OpenMode::ReadOnly);
        EXPECT_TRUE(connection.open());
        qint64 latest = 0;
        StoredHistory::queryEveryMonth(
            connection, QStringLiteral("SELECT max(start_time) FROM \"%1\";"), {},
            [&latest](const DatabaseCursor& row) { latest = std::max(latest, row.int64Value(0)); });
        return latest;
    }

    QObject observer;
    // The latest stored start each warning named.
    QList<qint64> warnings;
};

TEST_F(ModelClockGoneBackTest, EachJumpIsToldOnceAndTheStoredHistoryStaysAsItIs)
{
    // Nobody types here, and a clock set back is no input: the user counts as at work for the idle
    // limit alone, set above the quarter of an hour played here.
    model->state()->setMinutesUntilIdle(60);
    trackEditor(120);
    const qint64 latest = latestStart();
    ASSERT_GT(latest, startTime);
    const QStringList stored = storedRows();

    // An hour back, then minutes of passes that each would write.
    clock.setNow(clock.now() - 3600);
    trackEditor(60);
    EXPECT_EQ(warnings, QList<qint64>{latest});
    trackEditor(600);
    EXPECT_EQ(warnings, QList<qint64>{latest});
    EXPECT_EQ(storedRows(), stored);

    // Back again while still behind: a new jump.
    clock.setNow(clock.now() - 300);
    trackEditor(30);
    EXPECT_EQ(warnings, (QList<qint64>{latest, latest}));
    EXPECT_EQ(storedRows(), stored);

    // Put right, the clock is tracked again after the stored history; going back later is a new jump.
    clock.setNow(latest + 60);
    trackEditor(30);
    const qint64 later = latestStart();
    ASSERT_GT(later, latest);
    clock.setNow(later - 3600);
    trackEditor(30);
    EXPECT_EQ(warnings, (QList<qint64>{latest, latest, later}));
}

// The clock set back into a time nobody was tracked (the program was not running), ahead of a span
// stored since: none of the seconds tracked again before that span's start is stored, also not the
// span of a pass that ends right where it begins. Stored there, such seconds would lie before what a
// scheduled export file already holds, and so be in no file.
TEST_F(ModelClockGoneBackTest, NothingIsStoredIntoTheTimeBeforeTheLatestStoredStart)
{
    trackEditor(120);
    stop();
    clock.advance(180);
    start();
    trackEditor(60);
    const qint64 latest = latestStart();
    ASSERT_EQ(latest, startTime + 300);
    const QList<std::pair<qint64, qint64>> stored = storedSpans();
    ASSERT_EQ(stored, (QList<std::pair<qint64, qint64>>{{0, 60}, {60, 120}, {300, 360}}));

    // Passes ending 6 and 3 s before that start and right at it, then after it.
    clock.setNow(latest - 9);
    trackEditor(9);
    EXPECT_EQ(storedSpans(), stored);
    trackEditor(90);
    ASSERT_TRUE(model->saveCache());
    const QList<std::pair<qint64, qint64>> spans = storedSpans();
    ASSERT_FALSE(spans.isEmpty());
    for (const auto& [spanStart, spanEnd] : spans)
        EXPECT_TRUE(spanEnd <= 120 || spanStart >= 300) << spanStart << " to " << spanEnd << " lies in the gap";
    EXPECT_EQ(spans.back().second, clock.now() - startTime);
    EXPECT_TRUE(warnings.isEmpty());
}

// The clock set back a little, as time services do now and then: the seconds tracked again lie in
// time already stored. Whether the history is written at every pass (a local disk) or once a minute.
struct WriteMode {
    const char* name;
    bool everyCredit;
};

void PrintTo(const WriteMode& mode, std::ostream* out)
{
    *out << mode.name;
}

class ModelClockSetBackTest : public ModelClockGoneBackTest, public ::testing::WithParamInterface<WriteMode> {
protected:
    void SetUp() override
    {
        startKeepingCache();
        ASSERT_TRUE(cache);
        cache->setWriteEveryCredit(GetParam().everyCredit);
        observeWarnings();
    }
};

TEST_P(ModelClockSetBackTest, EverySecondIsStoredOnceAndASpanStillGrowsInItsRow)
{
    trackEditor(120);
    clock.setNow(clock.now() - 30);
    trackEditor(120);
    clock.setNow(clock.now() - 5);
    trackEditor(60);
    ASSERT_TRUE(model->saveCache());
    ASSERT_EQ(clock.now(), startTime + 265);

    // Seconds 0 to 265 were tracked, 90 to 120 and 205 to 210 twice: each is stored once, in one row
    // for each minute, the row of the minute the clock went back to starting where the stored time
    // ended.
    const QList<std::pair<qint64, qint64>> spans = storedSpans();
    EXPECT_EQ(spans,
              (QList<std::pair<qint64, qint64>>{{0, 60}, {60, 120}, {120, 180}, {180, 210}, {210, 240}, {240, 265}}));
    for (qsizetype index = 1; index < spans.size(); ++index)
        EXPECT_GE(spans.at(index).first, spans.at(index - 1).second) << "overlapping spans at " << index;
    model->refreshTodayDynamicTotals();
    ASSERT_TRUE(model->todayDynamicTotals());
    EXPECT_EQ(model->todayDynamicTotals()->allDurationsSum(), 265);
    // A few seconds back is no jump to tell the user about.
    EXPECT_TRUE(warnings.isEmpty());
}

// The clock ran ahead for a minute and is put right; the history from the future is removed, also the
// seconds of it the tracker holds and has not written yet: none of them is stored later, ahead of
// everything tracked from then on, and the time tracked after the removal is stored.
TEST_P(ModelClockSetBackTest, RemovingTheFutureTakesItsUnwrittenSecondsAndTrackingGoesOn)
{
    trackEditor(60);
    ASSERT_TRUE(model->saveCache());
    clock.setNow(startTime + 4 * 3600);
    trackEditor(60);
    clock.setNow(startTime + 70);
    ASSERT_TRUE(model->removeHistoryFromFuture());
    trackEditor(120);
    ASSERT_TRUE(model->saveCache());
    EXPECT_EQ(storedSpans(), (QList<std::pair<qint64, qint64>>{{0, 60}, {70, 120}, {120, 180}, {180, 190}}));
}

INSTANTIATE_TEST_SUITE_P(Writes, ModelClockSetBackTest,
                         ::testing::Values(WriteMode{"AtEveryPass", true}, WriteMode{"OnceAMinute", false}),
                         TestNames::ByName());

// The clock runs four hours ahead in the evening (UTC), is put right, and the history that then lies
// in the future is removed; later the clock goes back an hour. Ahead across a month's start the
// tracker stored the future spans in the next month's table, which the removal leaves empty.
struct ClockAheadCase {
    const char* name;
    const char* zone;
    // When the clock runs ahead, UTC.
    qint64 evening;
};

void PrintTo(const ClockAheadCase& sample, std::ostream* out)
{
    *out << sample.name;
}

class ModelClockAheadTest : public ModelClockGoneBackTest, public ::testing::WithParamInterface<ClockAheadCase> {
protected:
    void SetUp() override
    {
        zone.emplace(GetParam().zone);
        clock.setNow(GetParam().evening - 120);
        start();
        observeWarnings();
    }
    // The clock set to the time while the user goes on typing.
    void setClock(qint64 time)
    {
        clock.setNow(time);
        desktop.input->releaseKey();
    }

    std::optional<TestSupport::ScopedTimeZone> zone;
};

TEST_P(ModelClockAheadTest, AfterTheFutureWasRemovedTheNextStepBackIsToldAndNothingIsWrittenInThePast)
{
    const qint64 evening = GetParam().evening;
    trackEditor(120);
    setClock(evening + 4 * 3600);
    trackEditor(120);
    const qint64 aheadLatest = latestStart();
    ASSERT_GT(aheadLatest, evening + 4 * 3600);

    // Put right two minutes on: told once; the user removes the history from the future.
    setClock(evening + 120);
    trackEditor(30);
    ASSERT_EQ(warnings, QList<qint64>{aheadLatest});
    ASSERT_TRUE(model->removeHistoryFromFuture());
    trackEditor(60);
    const qint64 latest = latestStart();
    ASSERT_GT(latest, evening + 120);
    ASSERT_LT(latest, clock.now());
    const QStringList stored = storedRows();

    // An hour back: told again, and nothing is written into the earlier hours.
    setClock(clock.now() - 3600);
    trackEditor(300);
    EXPECT_EQ(warnings, (QList<qint64>{aheadLatest, latest}));
    EXPECT_EQ(storedRows(), stored);
}

INSTANTIATE_TEST_SUITE_P(Evenings, ModelClockAheadTest,
                         ::testing::Values(ClockAheadCase{"MonthEndUtc", "UTC", TestSupport::utcTime(2026, 3, 31, 22)},
                                           ClockAheadCase{"MonthEndBerlin", "Europe/Berlin",
                                                          TestSupport::utcTime(2026, 3, 31, 22)},
                                           ClockAheadCase{"MidMonthUtc", "UTC", TestSupport::utcTime(2026, 3, 20, 22)}),
                         TestNames::ByName());

} // namespace
