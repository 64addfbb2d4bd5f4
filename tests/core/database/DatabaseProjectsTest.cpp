#include "StoreTestSupport.h"

#include "LogCapture.h"
#include "TestSupport.h"
#include "core/database/DatabaseProjects.h"

#include <gtest/gtest.h>

using TestSupport::utcTime;

namespace {

class DatabaseProjectsTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        projects = manager->projects();
        ASSERT_NE(projects, nullptr);
    }

    ProjectRecord add(const QString& title, int position, bool archived = false,
                      const QString& color = QStringLiteral("#336699"))
    {
        const std::optional<ProjectRecord> project =
            projects->addNewProject(ProjectRecord(-1, title, color, archived, position));
        EXPECT_TRUE(project.has_value());
        return project.value_or(ProjectRecord());
    }

    static QStringList titles(const QList<ProjectRecord>& list)
    {
        QStringList result;
        for (const ProjectRecord& project : list)
            result.append(project.title());
        return result;
    }

    DatabaseProjects* projects = nullptr;
};

TEST_F(DatabaseProjectsTest, ActiveProjectsComeInPositionOrderAndArchivedOnlyInTheirOwnList)
{
    add(QStringLiteral("third"), 3);
    add(QStringLiteral("first"), 1);
    add(QStringLiteral("old"), 0, true);
    add(QStringLiteral("second"), 2);

    EXPECT_EQ(titles(projects->findActiveProjects(true)),
              (QStringList{QStringLiteral("first"), QStringLiteral("second"), QStringLiteral("third")}));
    EXPECT_EQ(titles(projects->findActiveProjects(false)), QStringList{QStringLiteral("old")});
}

TEST_F(DatabaseProjectsTest, AddedProjectCarriesItsNewIdAndFields)
{
    const ProjectRecord project = add(QStringLiteral("Client work"), 4, false, QStringLiteral("#1A2B3C"));
    DatabaseCursor row = user().query(QStringLiteral("SELECT MAX(_id) FROM Projects;"));
    ASSERT_TRUE(row.next());
    EXPECT_EQ(project.databaseId(), row.intValue(0));
    EXPECT_EQ(project.title(), QStringLiteral("Client work"));
    EXPECT_EQ(project.hexColor(), QStringLiteral("#1A2B3C"));
    EXPECT_FALSE(project.isArchived());
    EXPECT_EQ(project.position(), 4);
}

TEST_F(DatabaseProjectsTest, ColourStaysTextInTheIntegerColumn)
{
    const ProjectRecord project = add(QStringLiteral("Colour"), 0, false, QStringLiteral("#00FF7F"));
    DatabaseCursor row =
        user().query(QStringLiteral("SELECT typeof(hex_color) AS kind, hex_color FROM Projects WHERE _id=:id;"),
                     {project.databaseId()});
    ASSERT_TRUE(row.next());
    EXPECT_EQ(row.textValue(QStringLiteral("kind")), QStringLiteral("text"));
    EXPECT_EQ(row.textValue(QStringLiteral("hex_color")), QStringLiteral("#00FF7F"));

    const std::optional<ProjectRecord> changed = projects->setProjectToHexColor(project, QStringLiteral("#000000"));
    ASSERT_TRUE(changed.has_value());
    EXPECT_EQ(changed->hexColor(), QStringLiteral("#000000"));
    EXPECT_EQ(projects->findActiveProjects(true).value(0).hexColor(), QStringLiteral("#000000"));
}

TEST_F(DatabaseProjectsTest, SettersWriteOneFieldAndReadTheRowBack)
{
    const ProjectRecord project = add(QStringLiteral("Before"), 1);

    const std::optional<ProjectRecord> renamed = projects->setProjectToTitle(project, QStringLiteral("After"));
    ASSERT_TRUE(renamed.has_value());
    EXPECT_EQ(renamed->title(), QStringLiteral("After"));
    EXPECT_EQ(project.title(), QStringLiteral("Before"));

    const std::optional<ProjectRecord> archived = projects->setProjectToIsArchived(project, true);
    ASSERT_TRUE(archived.has_value());
    EXPECT_TRUE(archived->isArchived());
    EXPECT_EQ(archived->title(), QStringLiteral("After"));

    const std::optional<ProjectRecord> moved = projects->setProjectToPosition(project, 9);
    ASSERT_TRUE(moved.has_value());
    EXPECT_EQ(moved->position(), 9);
    EXPECT_EQ(titles(projects->findActiveProjects(false)), QStringList{QStringLiteral("After")});
}

TEST_F(DatabaseProjectsTest, MissingTitleOrColourChangesNothing)
{
    const ProjectRecord project = add(QStringLiteral("Kept"), 0, false, QStringLiteral("#ABCDEF"));
    LogCapture log;
    EXPECT_FALSE(projects->setProjectToTitle(project, std::nullopt).has_value());
    EXPECT_TRUE(log.lines().isEmpty());

    EXPECT_FALSE(projects->setProjectToHexColor(project, std::nullopt).has_value());
    ASSERT_EQ(log.lines().size(), 1);
    EXPECT_TRUE(log.lines().at(0).startsWith(QStringLiteral("~x~> Can't update project's hex_color: NOT NULL")));

    EXPECT_EQ(projects->findActiveProjects(true), QList<ProjectRecord>{project});
}

TEST_F(DatabaseProjectsTest, SetterOnARemovedProjectLogsTheReadBack)
{
    const ProjectRecord project = add(QStringLiteral("Gone"), 0);
    ASSERT_TRUE(projects->removeProject(project));
    LogCapture log;
    EXPECT_FALSE(projects->setProjectToPosition(project, 2).has_value());
    EXPECT_EQ(log.lines(), QStringList{QStringLiteral("~x~> Can't get changed project (position) from the table!")});
}

TEST_F(DatabaseProjectsTest, ProjectNamedByHistoryCannotBeRemoved)
{
    const ProjectRecord project = add(QStringLiteral("Busy"), 0);
    addSpan(addActivity(QStringLiteral("editor"), 101), utcTime(2026, 3, 2, 10), 60, project.databaseId());
    LogCapture log;
    EXPECT_FALSE(projects->removeProject(project));
    ASSERT_EQ(log.lines().size(), 1);
    EXPECT_TRUE(log.lines().at(0).startsWith(
        QStringLiteral("~x~> Can't remove project %1: FOREIGN KEY").arg(project.databaseId())));
    EXPECT_EQ(projects->findActiveProjects(true).size(), 1);

    // An id that is not stored: nothing to delete, and that is success.
    EXPECT_TRUE(
        projects->removeProject(ProjectRecord(424242, QStringLiteral("x"), QStringLiteral("#000000"), false, 0)));
}

TEST_F(DatabaseProjectsTest, DurationsAddUpOverMonthTables)
{
    const ProjectRecord project = add(QStringLiteral("Sum"), 0);
    const ProjectRecord other = add(QStringLiteral("Other"), 1);
    const int activity = addActivity(QStringLiteral("editor"), 101);
    const QString january = addSpan(activity, utcTime(2026, 1, 20, 9), 600, project.databaseId());
    addSpan(activity, utcTime(2026, 1, 21, 9), 60, other.databaseId());
    addSpan(activity, utcTime(2026, 1, 22, 9), 30, std::nullopt);
    const QString february = addSpan(activity, utcTime(2026, 2, 3, 9), 120, project.databaseId());

    EXPECT_EQ(projects->findDurationForProjectId(project.databaseId(), {january, february}), 720);
    EXPECT_EQ(projects->findDurationForProjectId(other.databaseId(), {january, february}), 60);
    EXPECT_EQ(projects->findDurationForProjectId(add(QStringLiteral("Idle"), 2).databaseId(), {january, february}), 0);
    EXPECT_TRUE(
        projects->findGroupedDurationsForProjectId(project.databaseId() + 100, 86400, {january, february}).isEmpty());
}

TEST_F(DatabaseProjectsTest, TableNamesThatAreNotMonthTablesAreRefused)
{
    const ProjectRecord project = add(QStringLiteral("Safe"), 0);
    const QString march =
        addSpan(addActivity(QStringLiteral("editor"), 101), utcTime(2026, 3, 5), 90, project.databaseId());
    LogCapture log;
    const QString injected = QStringLiteral("Projects; DROP TABLE Projects; --");
    EXPECT_EQ(projects->findDurationForProjectId(project.databaseId(), {injected, march}), 90);
    EXPECT_EQ(projects->findGroupedDurationsForProjectId(project.databaseId(), 86400, {injected, march}).size(), 1);
    EXPECT_EQ(log.lines().size(), 2);
    EXPECT_TRUE(user().tableExists(QStringLiteral("Projects")));
}

TEST_F(DatabaseProjectsTest, FramesAreUtcDaysWhateverTheLocalZone)
{
    TestSupport::ScopedTimeZone zone("Asia/Kolkata");
    const ProjectRecord project = add(QStringLiteral("Days"), 0);
    const int activity = addActivity(QStringLiteral("editor"), 101);
    const QString table = addSpan(activity, utcTime(2026, 3, 10, 23, 59), 60, project.databaseId());
    addSpan(activity, utcTime(2026, 3, 11, 0, 1), 120, project.databaseId());

    const QList<ProjectTotals> frames =
        projects->findGroupedDurationsForProjectId(project.databaseId(), 86400, {table});
    ASSERT_EQ(frames.size(), 2);
    EXPECT_EQ(frames.at(0).startTime(), utcTime(2026, 3, 10));
    EXPECT_EQ(frames.at(0).duration(), 60);
    EXPECT_EQ(frames.at(1).startTime(), utcTime(2026, 3, 11));
    EXPECT_EQ(frames.at(1).duration(), 120);
}

TEST_F(DatabaseProjectsTest, FramesComeInOrderAcrossTwoMonthTables)
{
    const ProjectRecord project = add(QStringLiteral("Weeks"), 0);
    const int editor = addActivity(QStringLiteral("editor"), 101);
    const int browser = addActivity(QStringLiteral("browser"), 101);
    const qint64 week = 7 * 86400;
    // Rows written newest first, so the order of the result cannot come from the order of the rows.
    const QString march = addSpan(editor, utcTime(2026, 3, 20), 40, project.databaseId());
    addSpan(browser, utcTime(2026, 3, 1, 12), 20, project.databaseId());
    const QString february = addSpan(editor, utcTime(2026, 2, 27), 10, project.databaseId());
    addSpan(browser, utcTime(2026, 2, 2), 5, project.databaseId());

    // 26 Feb 2026 to 4 Mar 2026 is one frame of weeks counted from the epoch; its spans lie in both tables.
    for (const QStringList& tables : {QStringList{february, march}, QStringList{march, february}}) {
        const QList<ProjectTotals> frames =
            projects->findGroupedDurationsForProjectId(project.databaseId(), week, tables);
        ASSERT_EQ(frames.size(), 3);
        EXPECT_LT(frames.at(0).startTime(), frames.at(1).startTime());
        EXPECT_LT(frames.at(1).startTime(), frames.at(2).startTime());
        EXPECT_EQ(frames.at(0).duration(), 5);
        EXPECT_EQ(frames.at(1).startTime(), utcTime(2026, 2, 27) / week * week);
        EXPECT_EQ(frames.at(1).activityTotals().value(editor).duration(), 10);
        EXPECT_EQ(frames.at(1).activityTotals().value(browser).duration(), 20);
        EXPECT_EQ(frames.at(2).duration(), 40);
    }
}

TEST_F(DatabaseProjectsTest, TheFrameAtTheEpochIsKeptAndAFrameLengthOfZeroIsRefused)
{
    const ProjectRecord project = add(QStringLiteral("Epoch"), 0);
    const int activity = addActivity(QStringLiteral("editor"), 101);
    const QString table = addSpan(activity, 100, 30, project.databaseId());
    addSpan(activity, 200, 15, project.databaseId());

    const QList<ProjectTotals> frames =
        projects->findGroupedDurationsForProjectId(project.databaseId(), 86400, {table});
    ASSERT_EQ(frames.size(), 1);
    EXPECT_EQ(frames.at(0).startTime(), 0);
    EXPECT_EQ(frames.at(0).duration(), 45);

    LogCapture log;
    EXPECT_TRUE(projects->findGroupedDurationsForProjectId(project.databaseId(), 0, {table}).isEmpty());
    EXPECT_EQ(log.lines().size(), 1);
}

} // namespace
