#include "HistoryTestSupport.h"

#include "TestSupport.h"
#include "core/database/DatabaseManualTime.h"

using TestSupport::utcTime;

namespace {

class DatabaseManualTimeTest : public HistoryDatabaseTest {
protected:
    void SetUp() override
    {
        HistoryDatabaseTest::SetUp();
        fixture.clock().setNow(utcTime(2026, 3, 10, 18));
        manualTime = std::make_unique<DatabaseManualTime>(user(), tables(), *history, fixture.clock());
        wrapper = addApp(QString::fromLatin1(DatabaseManualTime::manualActivityWrapperBundle),
                         QStringLiteral("Manual activities"));
        meeting = addActivity(wrapper, QStringLiteral("Meeting"), TitleSource::manualActivity);
        tracked = addActivity(addApp(QStringLiteral("org.example.editor"), QStringLiteral("Editor")),
                              QStringLiteral("notes.txt"));
    }

    bool record(qint64 start, qint64 duration, int project = -1)
    {
        return manualTime->recordManualTime(span(*meeting, start, duration, project));
    }

    QList<StoredSpan> meetingRows(std::optional<qint64> project = std::nullopt,
                                  const QList<std::pair<qint64, qint64>>& pieces = {})
    {
        QList<StoredSpan> rows;
        for (const auto& [start, duration] : pieces)
            rows.append(StoredSpan{meeting->databaseId(), start, duration, project});
        return rows;
    }

    std::unique_ptr<DatabaseManualTime> manualTime;
    AppRecord wrapper;
    std::optional<ActivityRecord> meeting;
    std::optional<ActivityRecord> tracked;
};

TEST_F(DatabaseManualTimeTest, AnEntryIsStoredInMinutePieces)
{
    const qint64 ten = utcTime(2026, 3, 10, 10);
    struct Case {
        const char* what;
        qint64 start;
        qint64 duration;
        QList<std::pair<qint64, qint64>> pieces;
    };
    const QList<Case> cases = {
        {"starts inside a minute", ten + 30, 150, {{ten + 30, 30}, {ten + 60, 60}, {ten + 120, 60}}},
        {"starts on a minute", ten + 600, 120, {{ten + 600, 60}, {ten + 660, 60}}},
        {"inside one minute", ten + 1210, 30, {{ten + 1210, 30}}},
        {"ends inside a minute", ten + 1800, 75, {{ten + 1800, 60}, {ten + 1860, 15}}},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.what);
        const qint64 end = entry.start + entry.duration;
        EXPECT_TRUE(record(entry.start, entry.duration));
        QList<StoredSpan> stored;
        for (const StoredSpan& row : allRows()) {
            if (row.start >= entry.start && row.start < end)
                stored.append(row);
        }
        EXPECT_EQ(stored, meetingRows(std::nullopt, entry.pieces));
    }
}

TEST_F(DatabaseManualTimeTest, TheEntrysProjectGoesWithEveryPiece)
{
    const int project = addProject(QStringLiteral("Client"));
    const qint64 start = utcTime(2026, 3, 10, 10, 0, 30);
    EXPECT_TRUE(record(start, 90, project));
    EXPECT_EQ(allRows(), meetingRows(project, {{start, 30}, {start + 30, 60}}));
}

TEST_F(DatabaseManualTimeTest, OnlyManualActivitiesOfTheWrapperAreAccepted)
{
    const qint64 start = utcTime(2026, 3, 10, 10);
    const ActivityRecord manualElsewhere =
        addActivity(addApp(QStringLiteral("org.example.other"), QStringLiteral("Other")), QStringLiteral("Call"),
                    TitleSource::manualActivity);
    const ActivityRecord windowOfWrapper = addActivity(wrapper, QStringLiteral("Window"), TitleSource::windowTitle);
    EXPECT_FALSE(manualTime->recordManualTime(span(manualElsewhere, start, 60)));
    EXPECT_FALSE(manualTime->recordManualTime(span(windowOfWrapper, start, 60)));
    EXPECT_TRUE(allRows().isEmpty());
}

TEST_F(DatabaseManualTimeTest, AnEntryWithoutLengthIsRefused)
{
    const qint64 start = utcTime(2026, 3, 10, 10);
    EXPECT_FALSE(record(start, 0));
    EXPECT_FALSE(manualTime->recordManualTime(SingleHistoryRecord(*meeting)));
    EXPECT_TRUE(allRows().isEmpty());
    EXPECT_TRUE(tables().allTableNames().isEmpty());
}

TEST_F(DatabaseManualTimeTest, AnEntryEndingAfterNowIsRefused)
{
    const qint64 now = fixture.clock().now();
    EXPECT_FALSE(record(now - 60, 61));
    EXPECT_FALSE(record(now + 60, 60));
    EXPECT_TRUE(allRows().isEmpty());
    EXPECT_TRUE(record(now - 60, 60));
    EXPECT_EQ(allRows(), meetingRows(std::nullopt, {{now - 60, 60}}));
}

TEST_F(DatabaseManualTimeTest, AnEntryOverlappingStoredHistoryIsRefused)
{
    const qint64 ten = utcTime(2026, 3, 10, 10);
    // Tracked: 10:00:00-10:01:00 and 10:10:00-10:11:00.
    store({span(*tracked, ten, 60), span(*tracked, ten + 600, 60)});
    struct Case {
        const char* what;
        qint64 start;
        qint64 duration;
        bool accepted;
    };
    const QList<Case> cases = {
        {"a span starts inside", ten + 590, 20, false},
        {"a span runs into it from before", ten + 30, 60, false},
        {"covers a span wholly", ten - 60, 180, false},
        {"lies inside a span", ten + 610, 10, false},
        {"starts where a span ends", ten + 60, 60, true},
        {"ends where a span starts", ten + 540, 60, true},
        {"overlaps the manual entry just stored", ten + 100, 30, false},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.what);
        const qsizetype before = allRows().size();
        EXPECT_EQ(record(entry.start, entry.duration), entry.accepted);
        EXPECT_EQ(allRows().size() > before, entry.accepted);
    }
}

TEST_F(DatabaseManualTimeTest, ManualTimeMayLieLongBeforeTheLatestTrackedSpan)
{
    store({span(*tracked, utcTime(2026, 3, 10, 17), 60)});
    const qint64 morning = utcTime(2026, 3, 10, 8);
    EXPECT_TRUE(record(morning, 60));
    EXPECT_EQ(allRows().first(), (StoredSpan{meeting->databaseId(), morning, 60, std::nullopt}));
}

// The entry has no second in the new month: it stays whole in its own, with no row of no length at
// the new month's first second.
TEST_F(DatabaseManualTimeTest, AnEntryEndingAtAMonthsFirstSecondStaysInItsMonth)
{
    fixture.clock().setNow(utcTime(2026, 4, 1, 12));
    const qint64 start = utcTime(2026, 3, 31, 23, 59);
    EXPECT_TRUE(record(start, 60));
    EXPECT_EQ(rowsOf(QStringLiteral("z_HistoryLog_2026_3")), meetingRows(std::nullopt, {{start, 60}}));
    EXPECT_EQ(allRows().size(), 1);
}

} // namespace
