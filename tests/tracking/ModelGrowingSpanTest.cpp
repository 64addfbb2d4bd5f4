// The span the tracker writes as it grows, while the user edits history: whatever the user removes,
// reassigns, cleans up or books meanwhile, the growing span only ever grows its own row, and the
// seconds tracked after an edit are stored once.
#include "ModelBuilder.h"
#include "ModelFixture.h"
#include "StoredHistory.h"
#include "TestNames.h"

#include "core/database/DatabaseHistory.h"
#include "tracking/Cache.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <tuple>

namespace {

// A stored row of history, its start counted from the fixture's start; project -1 for none.
struct Row {
    qint64 id = 0;
    int activityId = 0;
    qint64 start = 0;
    qint64 duration = 0;
    int projectId = -1;

    friend bool operator==(const Row&, const Row&) = default;
    friend bool operator<(const Row& a, const Row& b)
    {
        return std::tie(a.start, a.activityId, a.id) < std::tie(b.start, b.activityId, b.id);
    }
};

void PrintTo(const Row& row, std::ostream* out)
{
    *out << "{id " << row.id << ", activity " << row.activityId << ", " << row.start << " + " << row.duration
         << " s, project " << row.projectId << "}";
}

// A span of the editor's row as expected: start (from the fixture's start), length, whether it is on
// the project the edit names.
struct EditorSpan {
    qint64 start = 0;
    qint64 duration = 0;
    bool onProject = false;
};

class ModelGrowingSpanTest;

struct EditCase {
    const char* name;
    // The user's edit, half a minute into the editor's span.
    std::function<void(ModelGrowingSpanTest&)> edit;
    // The editor's rows after one more pass.
    QList<EditorSpan> editorSpans;
};

void PrintTo(const EditCase& sample, std::ostream* out)
{
    *out << sample.name;
}

class ModelGrowingSpanTest : public ::testing::TestWithParam<EditCase>, public ModelFixture {
public:
    void SetUp() override
    {
        startKeepingCache();
        ASSERT_TRUE(cache && cache->writesEveryCredit());
        ModelBuilder build(*model);
        project = build.project(QStringLiteral("Client"));
        meeting = build.manualActivity(QStringLiteral("Meeting"));
        // History of more than a year ago, for the cleanup to remove.
        old = build.activity(QStringLiteral("org.example.reader"), QStringLiteral("old.pdf"));
        ASSERT_TRUE(project && meeting && old);
        ASSERT_TRUE(build.historySpan(*old, startTime - 400 * 86400, 120));
    }

    // Every stored row of history, by start.
    QList<Row> storedRows()
    {
        DatabaseConnection connection(userDatabasePath(), DatabaseConnection::OpenMode::ReadOnly);
        EXPECT_TRUE(connection.open());
        QList<Row> rows;
        StoredHistory::queryEveryMonth(
            connection,
            QStringLiteral("SELECT _id, activity_id, start_time, duration, COALESCE(project_id, -1) FROM \"%1\";"), {},
            [&rows](const DatabaseCursor& row) {
                rows.append({row.int64Value(0), int(row.int64Value(1)), row.int64Value(2) - startTime,
                             row.int64Value(3), int(row.int64Value(4))});
            });
        std::sort(rows.begin(), rows.end());
        return rows;
    }
    bool isTracked(const Row& row) const
    {
        return row.activityId != meeting->databaseId() && row.activityId != old->databaseId();
    }
    QList<Row> trackedRows()
    {
        QList<Row> rows = storedRows();
        rows.removeIf([this](const Row& row) { return !isTracked(row); });
        return rows;
    }
    QList<Row> otherRows()
    {
        QList<Row> rows = storedRows();
        rows.removeIf([this](const Row& row) { return isTracked(row); });
        return rows;
    }

    // The last hour up to now, as the timesheet hands it over.
    QList<HistoryDayRange> lastHour() const { return {HistoryDayRange{clock.now() - 3600, 3600}}; }

    std::optional<ProjectRecord> project;
    std::optional<ActivityRecord> meeting;
    std::optional<ActivityRecord> old;
};

TEST_P(ModelGrowingSpanTest, TheGrowingSpanOnlyEverGrowsItsOwnRow)
{
    const EditCase& sample = GetParam();
    trackEditor(30);
    const QList<Row> tracked = trackedRows();
    ASSERT_EQ(tracked.size(), 1);
    ASSERT_EQ(tracked.first().start, 0);
    ASSERT_EQ(tracked.first().duration, 30);
    const int editor = tracked.first().activityId;

    sample.edit(*this);
    ASSERT_FALSE(HasFatalFailure());
    // An hour of a meeting this morning, 09:00 to 10:00.
    ASSERT_TRUE(ModelBuilder(*model).manualTime(QStringLiteral("Meeting"), startTime - 7200, 3600));
    const QList<Row> before = otherRows();
    qint64 meetingSeconds = 0;
    for (const Row& row : before)
        meetingSeconds += row.activityId == meeting->databaseId() ? row.duration : 0;
    ASSERT_EQ(meetingSeconds, 3600);

    // One more pass.
    trackEditor(3);
    ASSERT_FALSE(cache->hasUnwrittenHistory());

    // Nothing but the editor's own rows changed: the meeting still holds its hour.
    EXPECT_EQ(otherRows(), before);
    QList<Row> expected;
    for (const EditorSpan& span : sample.editorSpans) {
        expected.append({0, editor, span.start, span.duration, span.onProject ? project->databaseId() : -1});
    }
    QList<Row> editorRows = trackedRows();
    for (Row& row : editorRows)
        row.id = 0;
    EXPECT_EQ(editorRows, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Edits, ModelGrowingSpanTest,
    ::testing::Values(
        // The timesheet's removal frees the row's id, which the meeting's first minute takes.
        EditCase{"LastHourRemoved",
                 [](ModelGrowingSpanTest& test) { ASSERT_TRUE(test.model->removeHistoryDayRanges(test.lastHour())); },
                 {{30, 3, false}}},
        // The timesheet files the last hour under a project: that stays so, and the seconds since
        // follow the tracker.
        EditCase{"LastHourAssignedToAProject",
                 [](ModelGrowingSpanTest& test) {
                     ASSERT_TRUE(test.model->assignHistoryDayRanges(test.lastHour(), test.project->databaseId()));
                 },
                 {{0, 30, true}, {30, 3, false}}},
        // The project manager moves the editor's time of the last hour to a project.
        EditCase{"EditorMovedToAProject",
                 [](ModelGrowingSpanTest& test) {
                     const QList<Row> tracked = test.trackedRows();
                     ASSERT_FALSE(tracked.isEmpty());
                     const qint64 now = test.clock.now();
                     ASSERT_TRUE(test.model->assignRecords({tracked.first().activityId},
                                                           TimeRange::withBounds(now - 3600, now), -1,
                                                           test.project->databaseId()));
                 },
                 {{0, 30, true}, {30, 3, false}}},
        // The history cleanup drops the tables of more than a year ago and reopens the database.
        EditCase{"OldHistoryCleanedUp",
                 [](ModelGrowingSpanTest& test) {
                     Model& model = *test.model;
                     ASSERT_TRUE(model.createCleanupBackup());
                     const QStringList tables = model.findOldTables();
                     ASSERT_FALSE(tables.isEmpty());
                     ASSERT_TRUE(model.dropOldTables(tables));
                     const qint64 oldest = model.firstHistoryRecordStartTime();
                     ASSERT_TRUE(model.cleanupActivitiesByIds(model.findActivityIdsOlderThan(oldest).values()));
                     ASSERT_TRUE(model.cleanupAppsByIds(model.findAppIdsOlderThan(oldest).values()));
                 },
                 {{0, 33, false}}}),
    TestNames::ByName());

} // namespace
