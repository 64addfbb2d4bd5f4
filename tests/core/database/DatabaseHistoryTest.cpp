#include "HistoryTestSupport.h"

#include "RefusedRead.h"

#include "TestNames.h"
#include "TestSupport.h"
#include "core/Notifications.h"
#include "core/database/DatabaseTools.h"

#include <QSignalSpy>

using TestSupport::utcTime;

namespace {

class DatabaseHistoryTest : public HistoryDatabaseTest {
protected:
    void SetUp() override
    {
        HistoryDatabaseTest::SetUp();
        app = addApp(QStringLiteral("org.example.editor"), QStringLiteral("Editor"));
        activity = addActivity(app, QStringLiteral("notes.txt"));
    }

    void TearDown() override
    {
        if (manager && user().handle())
            sqlite3_trace_v2(user().handle(), 0, nullptr, nullptr);
    }

    // Records the text of every statement the connection runs from now on.
    void traceStatements()
    {
        sqlite3_trace_v2(
            user().handle(), SQLITE_TRACE_STMT,
            [](unsigned, void* context, void* statement, void*) {
                static_cast<QStringList*>(context)->append(
                    QString::fromUtf8(sqlite3_sql(static_cast<sqlite3_stmt*>(statement))));
                return 0;
            },
            &statements);
    }

    AppRecord app;
    std::optional<ActivityRecord> activity;
    QStringList statements;
};

TEST_F(DatabaseHistoryTest, AnEmptyBatchGivesNoAndOpensNoTransaction)
{
    traceStatements();
    EXPECT_FALSE(history->recordActivityHistory({}, false));
    EXPECT_FALSE(history->recordActivityHistory({}, true));
    EXPECT_TRUE(statements.isEmpty()) << statements.join(QLatin1Char('\n')).toStdString();
}

TEST_F(DatabaseHistoryTest, InvalidSpansAreDroppedAndTheBatchStillCommits)
{
    const qint64 start = utcTime(2026, 3, 10, 9);
    // Without an application an activity that has no row cannot be found or added.
    const ActivityRecord unstored(-1, *Title::titleWithText(QStringLiteral("draft"), TitleSource::windowTitle),
                                  std::nullopt, 1, false);
    SingleHistoryRecord withoutTime(*activity);

    struct Case {
        const char* what;
        SingleHistoryRecord record;
    };
    const QList<Case> cases = {
        {"no time", withoutTime},
        {"activity not stored", span(unstored, start, 60)},
        {"start 0", span(*activity, 0, 60)},
        {"length 0", span(*activity, start, 0)},
        {"a whole day", span(*activity, start, 86400)},
    };
    for (const Case& invalid : cases) {
        SCOPED_TRACE(invalid.what);
        EXPECT_FALSE(DatabaseHistory::verifyHistoryRecord(invalid.record));
        EXPECT_TRUE(history->recordActivityHistory({invalid.record}, false));
        EXPECT_TRUE(allRows().isEmpty());
        EXPECT_EQ(latestUse(QStringLiteral("Activities"), activity->databaseId()), 0);
        EXPECT_EQ(latestUse(QStringLiteral("Apps"), app.databaseId()), 0);
    }
    // No table is made for a span that is not written.
    EXPECT_TRUE(tables().allTableNames().isEmpty());
    EXPECT_TRUE(DatabaseHistory::verifyHistoryRecord(span(*activity, start, 86399)));
}

TEST_F(DatabaseHistoryTest, ABatchIsWrittenAndMarksItsActivitiesAndAppsAsUsed)
{
    const qint64 start = utcTime(2026, 3, 10, 9);
    EXPECT_EQ(history->lastRecordEndTime().value, std::nullopt);
    EXPECT_EQ(history->firstRecordStartTime(), 0);

    ASSERT_TRUE(history->recordActivityHistory(
        {span(*activity, start, 60), span(*activity, start + 60, 45), span(*activity, start + 105, 15)}, false));

    const QList<StoredSpan> expected = {{activity->databaseId(), start, 60, std::nullopt},
                                        {activity->databaseId(), start + 60, 45, std::nullopt},
                                        {activity->databaseId(), start + 105, 15, std::nullopt}};
    EXPECT_EQ(rowsOf(QStringLiteral("z_HistoryLog_2026_3")), expected);
    EXPECT_EQ(history->lastRecordEndTime().value, start + 105);
    EXPECT_EQ(history->firstRecordStartTime(), start);
    EXPECT_EQ(latestUse(QStringLiteral("Activities"), activity->databaseId()), fixture.clock().now());
    EXPECT_EQ(latestUse(QStringLiteral("Apps"), app.databaseId()), fixture.clock().now());
}

TEST_F(DatabaseHistoryTest, NoProjectIsStoredAsNullAndAProjectAsItsId)
{
    const int project = addProject(QStringLiteral("Website"));
    const qint64 start = utcTime(2026, 3, 10, 9);
    ASSERT_TRUE(history->recordActivityHistory(
        {span(*activity, start, 60, -1), span(*activity, start + 60, 60, project)}, false));
    const QList<StoredSpan> expected = {{activity->databaseId(), start, 60, std::nullopt},
                                        {activity->databaseId(), start + 60, 60, project}};
    EXPECT_EQ(rowsOf(QStringLiteral("z_HistoryLog_2026_3")), expected);
}

TEST_F(DatabaseHistoryTest, TheClockGuardDropsTrackedSpansEndingBeforeTheLatestStart)
{
    const qint64 latest = utcTime(2026, 3, 10, 12);
    store({span(*activity, latest, 30)});
    QSignalSpy posted(&center, &NotificationCenter::posted);
    std::optional<Notification> observed;
    QObject observer;
    center.observe(Notifications::timeJumpNotification, &observer,
                   [&observed](const Notification& notification) { observed = notification; });

    // Ends 721 s before the latest start: dropped, and the clock is reported as gone back.
    EXPECT_TRUE(history->recordActivityHistory({span(*activity, latest - 781, 60)}, false));
    ASSERT_EQ(posted.count(), 1);
    ASSERT_TRUE(observed.has_value());
    EXPECT_EQ(observed->name, Notifications::timeJumpNotification);
    EXPECT_EQ(observed->object, nullptr);
    EXPECT_EQ(observed->userInfo.value(Notifications::timestampKey).toLongLong(), latest);

    // Ends exactly 720 s before it: dropped without a report.
    EXPECT_TRUE(history->recordActivityHistory({span(*activity, latest - 780, 60)}, false));
    EXPECT_EQ(posted.count(), 1);
    EXPECT_EQ(allRows().size(), 1);

    // Ends right at the latest start: dropped too, without a report; one second later, written from
    // the latest span's end on.
    EXPECT_TRUE(history->recordActivityHistory({span(*activity, latest - 60, 60)}, false));
    EXPECT_EQ(posted.count(), 1);
    EXPECT_EQ(allRows().size(), 1);
    EXPECT_TRUE(history->recordActivityHistory({span(*activity, latest - 59, 60)}, false));
    EXPECT_EQ(allRows().size(), 1);
    EXPECT_TRUE(history->recordActivityHistory({span(*activity, latest - 29, 60)}, false));
    EXPECT_EQ(allRows(), (QList<StoredSpan>{{activity->databaseId(), latest, 30, std::nullopt},
                                            {activity->databaseId(), latest + 30, 1, std::nullopt}}));

    // Manual batches lie anywhere in the past.
    EXPECT_TRUE(
        history->recordActivityHistory({span(*activity, latest - 781, 60), span(*activity, latest - 3600, 60)}, true));
    EXPECT_EQ(allRows().size(), 4);
    EXPECT_EQ(posted.count(), 1);
}

TEST_F(DatabaseHistoryTest, TheGuardSeesTheSpansWrittenEarlierInTheSameBatch)
{
    const qint64 start = utcTime(2026, 3, 10, 12);
    EXPECT_TRUE(history->recordActivityHistory({span(*activity, start, 60), span(*activity, start - 900, 60)}, false));
    EXPECT_EQ(allRows(), (QList<StoredSpan>{{activity->databaseId(), start, 60, std::nullopt}}));
}

// The guard cannot read the stored spans (a file locked or damaged under the program): a span tracked
// after the clock went back would be written over time already stored, or before the latest stored
// start, into a scheduled export file's period. The batch is refused whole and kept by the caller; tried
// again once the spans can be read, the guard drops what lies before the latest start and writes only
// what lies after the stored time.
struct RefusedGuardCase {
    const char* name;
    RefusedRead::Target refused;
    // The tracked span, 10 s from noon + start; noon + 60 s is stored.
    qint64 start;
    // What of it is written once the spans can be read, none when nothing.
    std::optional<std::pair<qint64, qint64>> written;
    friend void PrintTo(const RefusedGuardCase& guard, std::ostream* out) { *out << guard.name; }
};

class DatabaseHistoryRefusedGuardTest : public DatabaseHistoryTest,
                                        public ::testing::WithParamInterface<RefusedGuardCase> {};

TEST_P(DatabaseHistoryRefusedGuardTest, ATrackedBatchIsKeptWhenTheStoredSpansCannotBeRead)
{
    const RefusedGuardCase& sample = GetParam();
    const qint64 noon = utcTime(2026, 3, 10, 12);
    const int id = activity->databaseId();
    ASSERT_TRUE(history->recordActivityHistory({span(*activity, noon, 60)}, false));
    const QList<SingleHistoryRecord> batch = {span(*activity, noon + sample.start, 10)};
    QList<StoredSpan> expected = {{id, noon, 60, std::nullopt}};
    std::optional<WrittenHistoryRow> last;
    {
        RefusedRead refusal(user().handle(), sample.refused);
        EXPECT_FALSE(history->recordTrackedHistory(batch, std::nullopt, last));
        ASSERT_TRUE(refusal.refused());
    }
    EXPECT_EQ(allRows(), expected);
    ASSERT_TRUE(history->recordTrackedHistory(batch, std::nullopt, last));
    if (sample.written)
        expected.append({id, noon + sample.written->first, sample.written->second, std::nullopt});
    EXPECT_EQ(allRows(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Reads, DatabaseHistoryRefusedGuardTest,
    ::testing::Values(
        // Set back a quarter of an hour behind the latest start.
        RefusedGuardCase{"TheCatalogue", {QStringLiteral("HistoryTablesIndex")}, -1000, std::nullopt},
        RefusedGuardCase{
            "TheLatestStart", {QStringLiteral("z_HistoryLog"), QStringLiteral("start_time")}, -1000, std::nullopt},
        // Set back two seconds, into the stored span, and tracked on past it.
        RefusedGuardCase{"TheLatestEnd",
                         {QStringLiteral("z_HistoryLog"), QStringLiteral("duration")},
                         58,
                         std::pair<qint64, qint64>{60, 8}}),
    TestNames::ByName());

// The clock set back a few seconds (a time service does that now and then): the tracker tracks again
// seconds that are stored already. Stored: 12:00:00 + 30 s and 12:00:30 + 30 s.
struct StoredTimeCase {
    const char* name;
    // The tracked span, from 12:00:00.
    qint64 start;
    qint64 duration;
    // What of it is written, none when nothing.
    std::optional<std::pair<qint64, qint64>> written;
};

void PrintTo(const StoredTimeCase& sample, std::ostream* out)
{
    *out << sample.name;
}

class StoredTimeGuardTest : public DatabaseHistoryTest, public ::testing::WithParamInterface<StoredTimeCase> {};

TEST_P(StoredTimeGuardTest, ATrackedSpanIsNeverWrittenOverStoredTime)
{
    const StoredTimeCase& sample = GetParam();
    const qint64 noon = utcTime(2026, 3, 10, 12);
    const int id = activity->databaseId();
    ASSERT_TRUE(history->recordActivityHistory({span(*activity, noon, 30), span(*activity, noon + 30, 30)}, false));
    QSignalSpy posted(&center, &NotificationCenter::posted);

    std::optional<WrittenHistoryRow> last;
    ASSERT_TRUE(
        history->recordTrackedHistory({span(*activity, noon + sample.start, sample.duration)}, std::nullopt, last));
    QList<StoredSpan> expected = {{id, noon, 30, std::nullopt}, {id, noon + 30, 30, std::nullopt}};
    if (sample.written)
        expected.append({id, noon + sample.written->first, sample.written->second, std::nullopt});
    EXPECT_EQ(allRows(), expected);
    EXPECT_EQ(posted.count(), 0);
    EXPECT_EQ(last.has_value(), sample.written.has_value());
    if (!last)
        return;

    // The span grows in its row, which keeps its later start.
    std::optional<WrittenHistoryRow> grown;
    ASSERT_TRUE(
        history->recordTrackedHistory({span(*activity, noon + sample.start, sample.duration + 5)}, last, grown));
    expected.last().duration += 5;
    EXPECT_EQ(allRows(), expected);
    ASSERT_TRUE(grown);
    EXPECT_EQ(grown->end(), noon + sample.start + sample.duration + 5);
}

INSTANTIATE_TEST_SUITE_P(ClockSetBack, StoredTimeGuardTest,
                         ::testing::Values(
                             // Within the latest stored span: all of it is stored already.
                             StoredTimeCase{"InsideTheLatestSpan", 35, 20, std::nullopt},
                             StoredTimeCase{"EndingWhereTheLatestSpanEnds", 40, 20, std::nullopt},
                             // Through the end of the stored time: only what lies after it.
                             StoredTimeCase{"RunningOnPastTheLatestSpan", 50, 28, std::pair<qint64, qint64>{60, 18}},
                             StoredTimeCase{"StartingInTheSpanBeforeIt", 20, 48, std::pair<qint64, qint64>{60, 8}},
                             // After the stored time, all of it.
                             StoredTimeCase{"StartingWhereTheStoredTimeEnds", 60, 10,
                                            std::pair<qint64, qint64>{60, 10}},
                             // Ending at the latest stored start, which a clock gone back may write: not over the span
                             // before it.
                             StoredTimeCase{"EndingAtTheLatestStart", 20, 10, std::nullopt}),
                         TestNames::ByName());

TEST_F(DatabaseHistoryTest, ASpanCrossingMidnightIntoANewMonthIsSplitIntoBothTables)
{
    struct Case {
        const char* what;
        qint64 start;
        qint64 duration;
        QString oldTable;
        QString newTable;
        qint64 firstLength;
    };
    const QList<Case> cases = {
        {"ends a second into the month", utcTime(2026, 1, 31, 23, 59, 1), 60, QStringLiteral("z_HistoryLog_2026_1"),
         QStringLiteral("z_HistoryLog_2026_2"), 59},
        {"crosses the year end", utcTime(2026, 12, 31, 23, 59, 30), 60, QStringLiteral("z_HistoryLog_2026_12"),
         QStringLiteral("z_HistoryLog_2027_1"), 30},
    };
    for (const Case& crossing : cases) {
        SCOPED_TRACE(crossing.what);
        ASSERT_TRUE(history->recordActivityHistory({span(*activity, crossing.start, crossing.duration)}, false));
        const qint64 midnight = crossing.start + crossing.firstLength;
        EXPECT_EQ(rowsOf(crossing.oldTable),
                  (QList<StoredSpan>{{activity->databaseId(), crossing.start, crossing.firstLength, std::nullopt}}));
        EXPECT_EQ(rowsOf(crossing.newTable),
                  (QList<StoredSpan>{
                      {activity->databaseId(), midnight, crossing.duration - crossing.firstLength, std::nullopt}}));
    }
}

// A span that ends right at a month's first second has no second in that month: it stays whole in
// the month it lies in, and no row of no length stands at the new month's first second.
TEST_F(DatabaseHistoryTest, ASpanEndingAtAMonthsFirstSecondStaysWhole)
{
    struct Case {
        qint64 seconds;
        int month;
    };
    for (const Case ending : {Case{1, 5}, Case{60, 6}}) {
        SCOPED_TRACE(ending.seconds);
        const qint64 monthStart = utcTime(2026, ending.month, 1);
        ASSERT_TRUE(
            history->recordActivityHistory({span(*activity, monthStart - ending.seconds, ending.seconds)}, false));
        const QString table = QStringLiteral("z_HistoryLog_2026_%1").arg(ending.month - 1);
        EXPECT_EQ(rowsOf(table), (QList<StoredSpan>{{activity->databaseId(), monthStart - ending.seconds,
                                                     ending.seconds, std::nullopt}}));
        EXPECT_EQ(tables().allTableNames().last(), table);
    }
}

TEST_F(DatabaseHistoryTest, AfterASplitTheBatchGoesOnInTheNewMonthsTable)
{
    const qint64 start = utcTime(2026, 5, 31, 23, 59, 30);
    ASSERT_TRUE(history->recordActivityHistory({span(*activity, start, 60), span(*activity, start + 60, 60)}, false));
    EXPECT_EQ(rowsOf(QStringLiteral("z_HistoryLog_2026_6")),
              (QList<StoredSpan>{{activity->databaseId(), start + 30, 30, std::nullopt},
                                 {activity->databaseId(), start + 60, 60, std::nullopt}}));
}

// Whatever table the batch began with: the span kept from the last write (it grows in its row) may lie
// in the month before, the spans after it in the next month or, booked by hand, in any month.
TEST_F(DatabaseHistoryTest, EverySpanIsStoredInTheTableOfTheMonthItStartsIn)
{
    const int id = activity->databaseId();
    const qint64 lastMinute = utcTime(2027, 1, 31, 23, 59);
    const qint64 february = lastMinute + 60;
    std::optional<WrittenHistoryRow> kept;
    ASSERT_TRUE(history->recordTrackedHistory({span(*activity, lastMinute, 30)}, std::nullopt, kept));
    ASSERT_TRUE(kept);
    std::optional<WrittenHistoryRow> grown;
    ASSERT_TRUE(
        history->recordTrackedHistory({span(*activity, lastMinute, 60), span(*activity, february, 20)}, kept, grown));
    ASSERT_TRUE(grown);
    std::optional<WrittenHistoryRow> later;
    ASSERT_TRUE(history->recordTrackedHistory(
        {span(*activity, february, 60), span(*activity, utcTime(2027, 2, 3, 9), 45)}, grown, later));
    EXPECT_EQ(rowsOf(QStringLiteral("z_HistoryLog_2027_1")), (QList<StoredSpan>{{id, lastMinute, 60, std::nullopt}}));
    EXPECT_EQ(rowsOf(QStringLiteral("z_HistoryLog_2027_2")),
              (QList<StoredSpan>{{id, february, 60, std::nullopt}, {id, utcTime(2027, 2, 3, 9), 45, std::nullopt}}));

    // Booked by hand in any order: March, then January, then a span crossing into April.
    store({span(*activity, utcTime(2027, 3, 5, 10), 60), span(*activity, utcTime(2027, 1, 5, 10), 60),
           span(*activity, utcTime(2027, 3, 31, 23, 59, 30), 60)});
    EXPECT_EQ(rowsOf(QStringLiteral("z_HistoryLog_2027_1")),
              (QList<StoredSpan>{{id, utcTime(2027, 1, 5, 10), 60, std::nullopt}, {id, lastMinute, 60, std::nullopt}}));
    EXPECT_EQ(rowsOf(QStringLiteral("z_HistoryLog_2027_3")),
              (QList<StoredSpan>{{id, utcTime(2027, 3, 5, 10), 60, std::nullopt},
                                 {id, utcTime(2027, 3, 31, 23, 59, 30), 30, std::nullopt}}));
    EXPECT_EQ(rowsOf(QStringLiteral("z_HistoryLog_2027_4")),
              (QList<StoredSpan>{{id, utcTime(2027, 4, 1), 30, std::nullopt}}));
    // Each table lists from the earliest time written into it.
    const QList<std::pair<QString, qint64>> starts = {{QStringLiteral("z_HistoryLog_2027_1"), utcTime(2027, 1, 5, 10)},
                                                      {QStringLiteral("z_HistoryLog_2027_2"), february},
                                                      {QStringLiteral("z_HistoryLog_2027_3"), utcTime(2027, 3, 5, 10)},
                                                      {QStringLiteral("z_HistoryLog_2027_4"), utcTime(2027, 4, 1)}};
    for (const auto& [table, start] : starts) {
        DatabaseCursor row =
            user().query(QStringLiteral("SELECT start_date FROM HistoryTablesIndex WHERE table_name=:name;"), {table});
        ASSERT_TRUE(row.next()) << table.toStdString();
        EXPECT_EQ(row.int64Value(0), start) << table.toStdString();
    }
}

// A full disk as a batch needs a new month's table (the table's creation fails, and its own rollback
// runs): the whole batch is refused and kept by the caller, and written whole once there is room.
TEST_F(DatabaseHistoryTest, AFullDiskAtANewMonthsTableRefusesTheWholeBatch)
{
    const qint64 lastMinute = utcTime(2027, 1, 31, 23, 59);
    store({span(*activity, lastMinute - 60, 60)});
    DatabaseCursor pages = user().query(QStringLiteral("PRAGMA page_count;"));
    ASSERT_TRUE(pages.next());
    const qint64 pageCount = pages.int64Value(0);
    ASSERT_TRUE(user().execute(QStringLiteral("PRAGMA max_page_count = %1;").arg(pageCount)));
    const QList<SingleHistoryRecord> batch = {span(*activity, lastMinute, 30), span(*activity, lastMinute + 60, 60),
                                              span(*activity, lastMinute + 120, 60)};

    EXPECT_FALSE(history->recordActivityHistory(batch, false));
    EXPECT_FALSE(user().isInTransaction());
    EXPECT_TRUE(DatabaseConnection::isStorageFailure(user().lastErrorCode())) << user().lastErrorCode();
    EXPECT_EQ(allRows().size(), 1);
    EXPECT_EQ(tables().allTableNames(), QStringList{QStringLiteral("z_HistoryLog_2027_1")});

    ASSERT_TRUE(user().execute(QStringLiteral("PRAGMA max_page_count = %1;").arg(pageCount * 4)));
    EXPECT_TRUE(history->recordActivityHistory(batch, false));
    const int id = activity->databaseId();
    EXPECT_EQ(rowsOf(QStringLiteral("z_HistoryLog_2027_1")),
              (QList<StoredSpan>{{id, lastMinute - 60, 60, std::nullopt}, {id, lastMinute, 30, std::nullopt}}));
    EXPECT_EQ(rowsOf(QStringLiteral("z_HistoryLog_2027_2")),
              (QList<StoredSpan>{{id, lastMinute + 60, 60, std::nullopt}, {id, lastMinute + 120, 60, std::nullopt}}));
}

TEST_F(DatabaseHistoryTest, AFailedCommitStoresNothingAndTheSameBatchCanBeRetried)
{
    const qint64 start = utcTime(2026, 3, 10, 9);
    ASSERT_TRUE(tables().historyTableFor(start).has_value());
    // A deferred foreign-key violation is only found by COMMIT.
    ASSERT_TRUE(user().executeScript(
        QStringLiteral("CREATE TABLE CommitBlocker(ref INTEGER REFERENCES Categories(_id) DEFERRABLE INITIALLY "
                       "DEFERRED);"
                       "CREATE TRIGGER block_commit AFTER INSERT ON z_HistoryLog_2026_3 BEGIN "
                       "INSERT INTO CommitBlocker(ref) VALUES(-99); END;")));
    const QList<SingleHistoryRecord> batch = {span(*activity, start, 60), span(*activity, start + 60, 60)};

    EXPECT_FALSE(history->recordActivityHistory(batch, false));
    EXPECT_FALSE(user().isInTransaction());
    EXPECT_TRUE(allRows().isEmpty());
    EXPECT_EQ(DatabaseTools::countRowsInTable(QStringLiteral("CommitBlocker"), user()), 0);
    EXPECT_EQ(latestUse(QStringLiteral("Activities"), activity->databaseId()), 0);

    ASSERT_TRUE(user().executeScript(QStringLiteral("DROP TRIGGER block_commit;")));
    EXPECT_TRUE(history->recordActivityHistory(batch, false));
    EXPECT_EQ(allRows().size(), 2);
}

TEST_F(DatabaseHistoryTest, ABatchThatCannotBeginWritesNothing)
{
    const qint64 start = utcTime(2026, 3, 10, 9);
    ASSERT_TRUE(user().beginExclusiveTransaction());
    EXPECT_FALSE(history->recordActivityHistory({span(*activity, start, 60)}, false));
    EXPECT_TRUE(tables().allTableNames().isEmpty());
    ASSERT_TRUE(user().rollback());
}

TEST_F(DatabaseHistoryTest, AFailedInsertIsLoggedAndTheRestOfTheBatchIsKept)
{
    const qint64 start = utcTime(2026, 3, 10, 9);
    // A project that does not exist is refused by its foreign key.
    ASSERT_TRUE(
        history->recordActivityHistory({span(*activity, start, 60, 424242), span(*activity, start + 60, 60)}, false));
    EXPECT_EQ(allRows(), (QList<StoredSpan>{{activity->databaseId(), start + 60, 60, std::nullopt}}));
}

// The tracker writes a span as it grows, in the row it wrote first; meanwhile the user edits that
// row. Stored: the span 09:00:00 + 30 s; then two passes of 3 s more.
enum class RowEdit { none, removedAndIdReused, filedUnderAProject };

struct GrowingRowCase {
    const char* name;
    RowEdit edit;
    // The span's rows after the passes, from 09:00:00: start, length, whether on the project.
    QList<std::tuple<qint64, qint64, bool>> rows;
};

void PrintTo(const GrowingRowCase& sample, std::ostream* out)
{
    *out << sample.name;
}

class GrowingRowTest : public DatabaseHistoryTest, public ::testing::WithParamInterface<GrowingRowCase> {};

TEST_P(GrowingRowTest, TheSpanGrowsOnlyItsOwnRowAndStoresItsNewSecondsOnce)
{
    const qint64 start = utcTime(2026, 3, 10, 9);
    const ActivityRecord meeting = addActivity(app, QStringLiteral("Meeting"), TitleSource::manualActivity);
    const int project = addProject(QStringLiteral("Client"));
    std::optional<WrittenHistoryRow> written;
    ASSERT_TRUE(history->recordTrackedHistory({span(*activity, start, 30)}, std::nullopt, written));
    ASSERT_TRUE(written);
    QList<StoredSpan> expected;
    switch (GetParam().edit) {
    case RowEdit::none:
        break;
    case RowEdit::removedAndIdReused: {
        ASSERT_TRUE(history->removeHistoryDayRanges({{start, 3600}}));
        // Manual time of the morning, added next, takes the freed id.
        store({span(meeting, start - 7200, 60)});
        DatabaseCursor reused = user().query(
            QStringLiteral("SELECT activity_id FROM %1 WHERE _id=:id;").arg(written->table), {written->rowId});
        ASSERT_TRUE(reused.next());
        ASSERT_EQ(reused.int64Value(0), meeting.databaseId());
        expected.append({meeting.databaseId(), start - 7200, 60, std::nullopt});
        break;
    }
    case RowEdit::filedUnderAProject:
        ASSERT_TRUE(history->assignHistoryDayRanges({{start, 3600}}, project));
        break;
    }

    std::optional<WrittenHistoryRow> grown;
    ASSERT_TRUE(history->recordTrackedHistory({span(*activity, start, 33)}, written, grown));
    ASSERT_TRUE(grown);
    std::optional<WrittenHistoryRow> grownAgain;
    ASSERT_TRUE(history->recordTrackedHistory({span(*activity, start, 36)}, grown, grownAgain));
    ASSERT_TRUE(grownAgain);
    EXPECT_EQ(grownAgain->end(), start + 36);
    for (const auto& [from, length, onProject] : GetParam().rows)
        expected.append(
            {activity->databaseId(), start + from, length, onProject ? std::optional<qint64>(project) : std::nullopt});
    EXPECT_EQ(allRows(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    UserEdits, GrowingRowTest,
    ::testing::Values(GrowingRowCase{"LeftAsItIs", RowEdit::none, {{0, 36, false}}},
                      // The removed time stays removed; the seconds since get a row of their own.
                      GrowingRowCase{"RemovedAndItsIdGivenToManualTime", RowEdit::removedAndIdReused, {{30, 6, false}}},
                      // The row keeps the time the user filed; the seconds since follow the tracker.
                      GrowingRowCase{
                          "FiledUnderAProject", RowEdit::filedUnderAProject, {{0, 30, true}, {30, 6, false}}}),
    TestNames::ByName());

// The clock ran four hours ahead on the last evening of March (UTC): spans went into April's table,
// which removing the history that lies in the future leaves empty.
TEST_F(DatabaseHistoryTest, TheLatestStartComesFromTheNewestTableThatHoldsSpans)
{
    const qint64 evening = utcTime(2026, 3, 31, 21, 59);
    ASSERT_TRUE(history->recordActivityHistory({span(*activity, evening, 60)}, false));
    ASSERT_TRUE(history->recordActivityHistory({span(*activity, evening + 4 * 3600, 60)}, false));
    ASSERT_EQ(history->lastRecordEndTime().value, evening + 4 * 3600);
    fixture.clock().setNow(evening + 120);
    history->removeHistoryFromFuture();
    ASSERT_TRUE(rowsOf(QStringLiteral("z_HistoryLog_2026_4")).isEmpty());
    EXPECT_EQ(history->lastRecordEndTime().value, evening);
    EXPECT_EQ(history->latestStartBefore(evening + 4 * 3600 + 1).value, evening);

    // The clock set back an hour: told, and nothing written in the past.
    QSignalSpy posted(&center, &NotificationCenter::posted);
    EXPECT_TRUE(history->recordActivityHistory({span(*activity, evening - 3600, 3)}, false));
    EXPECT_EQ(posted.count(), 1);
    EXPECT_EQ(allRows(), (QList<StoredSpan>{{activity->databaseId(), evening, 60, std::nullopt}}));
}

// Each tracked span starts after every stored start, across a month's first second too: the scheduled
// export tells the spans it has not taken yet by that.
TEST_F(DatabaseHistoryTest, ASpanTrackedFromAMonthsFirstSecondStartsAfterTheOneEndingThere)
{
    const qint64 april = utcTime(2026, 4, 1);
    ASSERT_TRUE(history->recordActivityHistory({span(*activity, april - 30, 30)}, false));
    EXPECT_EQ(history->lastRecordEndTime().value, april - 30);
    ASSERT_TRUE(history->recordActivityHistory({span(*activity, april - 5, 25)}, false));
    EXPECT_EQ(history->lastRecordEndTime().value, april);
    EXPECT_EQ(allRows(), (QList<StoredSpan>{{activity->databaseId(), april - 30, 30, std::nullopt},
                                            {activity->databaseId(), april, 20, std::nullopt}}));
    fixture.clock().setNow(april + 25);
    history->removeHistoryFromFuture();
    EXPECT_EQ(history->lastRecordEndTime().value, april);
}

// The scheduled export asks which spans lie between two moments: the latest before a time (any
// span), and the earliest tracked one between two (manual time left out), across month tables.
TEST_F(DatabaseHistoryTest, TheLatestStartBeforeATimeAndTheFirstTrackedStartBetweenTwo)
{
    const qint64 april = utcTime(2026, 4, 1);
    const ActivityRecord manual = addActivity(app, QStringLiteral("Meeting"), TitleSource::manualActivity);
    EXPECT_EQ(history->latestStartBefore(april).value, std::nullopt);
    ASSERT_TRUE(history->recordActivityHistory({span(*activity, april - 600, 60)}, false));
    ASSERT_TRUE(history->recordActivityHistory({span(manual, april - 300, 60)}, true));
    ASSERT_TRUE(history->recordActivityHistory({span(*activity, april + 120, 60)}, false));

    EXPECT_EQ(history->latestStartBefore(april - 600).value, std::nullopt);
    EXPECT_EQ(history->latestStartBefore(april - 599).value, april - 600);
    EXPECT_EQ(history->latestStartBefore(april + 120).value, april - 300);
    EXPECT_EQ(history->latestStartBefore(april + 121).value, april + 120);
    EXPECT_TRUE(history->latestStartBefore(april + 121).read);

    EXPECT_EQ(history->firstTrackedStartBetween(0, april + 3600).value, april - 600);
    // Both bounds are left out; the manual span between them does not count.
    EXPECT_EQ(history->firstTrackedStartBetween(april - 600, april + 120).value, std::nullopt);
    EXPECT_EQ(history->firstTrackedStartBetween(april - 600, april + 121).value, april + 120);
    EXPECT_EQ(history->firstTrackedStartBetween(april + 119, april + 121).value, april + 120);
    EXPECT_EQ(history->firstTrackedStartBetween(april + 120, april + 121).value, std::nullopt);
    EXPECT_TRUE(history->firstTrackedStartBetween(april + 120, april + 121).read);
}

// A lookup whose reading fails says so: "no such span" would send the scheduled export back to the
// oldest span stored.
struct RefusedLookupCase {
    const char* name;
    RefusedRead::Target refused;
    bool latestStart;

    friend void PrintTo(const RefusedLookupCase& lookup, std::ostream* out) { *out << lookup.name; }
};

class DatabaseHistoryRefusedLookupTest : public DatabaseHistoryTest,
                                         public ::testing::WithParamInterface<RefusedLookupCase> {};

TEST_P(DatabaseHistoryRefusedLookupTest, AFailedReadIsToldApartFromNoSpan)
{
    const qint64 april = utcTime(2026, 4, 1);
    ASSERT_TRUE(history->recordActivityHistory({span(*activity, april - 600, 60)}, false));
    ASSERT_TRUE(history->recordActivityHistory({span(*activity, april + 120, 60)}, false));
    const auto lookUp = [&] {
        return GetParam().latestStart ? history->latestStartBefore(april + 121)
                                      : history->firstTrackedStartBetween(0, april + 121);
    };
    {
        RefusedRead refusal(user().handle(), GetParam().refused);
        const HistoryLookup failed = lookUp();
        ASSERT_TRUE(refusal.refused());
        EXPECT_FALSE(failed.read);
    }
    const HistoryLookup answered = lookUp();
    EXPECT_TRUE(answered.read);
    EXPECT_EQ(answered.value, GetParam().latestStart ? april + 120 : april - 600);
}

INSTANTIATE_TEST_SUITE_P(
    Reads, DatabaseHistoryRefusedLookupTest,
    ::testing::Values(RefusedLookupCase{"LatestStartCatalogue", {QStringLiteral("HistoryTablesIndex")}, true},
                      RefusedLookupCase{"LatestStartMonthTable", {QStringLiteral("z_HistoryLog")}, true},
                      RefusedLookupCase{"FirstTrackedStartCatalogue", {QStringLiteral("HistoryTablesIndex")}, false},
                      RefusedLookupCase{"FirstTrackedStartActivities",
                                        {QStringLiteral("Activities"), QStringLiteral("source")},
                                        false}),
    TestNames::ByName());

} // namespace
