#include "core/records/AlertRecord.h"
#include "core/records/NoteRecord.h"
#include "core/records/ProjectRecord.h"
#include "core/records/ReminderRecord.h"
#include "core/records/SingleHistoryRecord.h"

#include <gtest/gtest.h>

TEST(SingleTimeRecord, OnlyPositiveDurationsAreAdded)
{
    SingleTimeRecord time(1000);
    EXPECT_EQ(time.duration(), 0);
    EXPECT_EQ(time.productivity(), 0);
    time.addDuration(-5);
    time.addDuration(0);
    EXPECT_EQ(time.duration(), 0);
    time.addDuration(30);
    EXPECT_EQ(time.end(), 1030);
    EXPECT_EQ(time.description(), QStringLiteral("<SingleTimeRecord> start: 1000; duration: 30; end: 1030;"));
}

TEST(SingleHistoryRecord, ProjectZeroIsNoProjectAndTimeGrowsInPlace)
{
    const AppRecord app(1, QStringLiteral("org.example.app"), QStringLiteral("App"), 2, true, false, false);
    SingleHistoryRecord span(ActivityRecord(1, *Title::titleWithText(QStringLiteral("App"), 101), app, 2, false));
    EXPECT_EQ(span.projectDatabaseId(), -1);
    EXPECT_EQ(span.time(), std::nullopt);
    EXPECT_EQ(span.mutableTime(), nullptr);

    span.setProjectDatabaseId(7);
    EXPECT_EQ(span.projectDatabaseId(), 7);
    span.setProjectDatabaseId(0);
    EXPECT_EQ(span.projectDatabaseId(), -1);

    span.setTime(SingleTimeRecord(500));
    span.mutableTime()->addDuration(20);
    EXPECT_EQ(span.time()->end(), 520);
}

TEST(AlertRecord, KindsAndEvents)
{
    AlertRecord productive =
        AlertRecord::productivityAlert(-1, 14400, AlertRecord::periodToday, 1, QStringLiteral("1111100"));
    EXPECT_FALSE(productive.isSpecificCategory());
    EXPECT_EQ(productive.productivity(), 1);
    EXPECT_EQ(productive.categoryId(), 0);
    EXPECT_FALSE(productive.hasEvents());

    AlertRecord category =
        AlertRecord::categoryAlert(4, 600, AlertRecord::periodLastSixtyMinutes, 12, QStringLiteral("0111110"));
    EXPECT_TRUE(category.isSpecificCategory());
    EXPECT_EQ(category.productivity(), 0);
    EXPECT_EQ(category.categoryId(), 12);
    EXPECT_EQ(category.periodType(), 1u);

    category.setupWebhook(AlertWebhook(1, QString(), 0, {}), std::nullopt);
    EXPECT_FALSE(category.hasEvents());
    category.setupWebhook(std::nullopt, AlertScript(2, AlertScript::typeScriptSource, QStringLiteral("echo hi")));
    EXPECT_TRUE(category.hasEvents());
    category.setupWebhook(AlertWebhook(1, QStringLiteral("http://127.0.0.1/hook"), 2, {{"a", "1"}}), std::nullopt);
    EXPECT_TRUE(category.hasEvents());
    EXPECT_EQ(category.script(), std::nullopt);
}

TEST(AlertWebhook, MethodZeroIsGet)
{
    EXPECT_EQ(AlertWebhook(1, QStringLiteral("http://x"), 0, {}).method(), AlertWebhook::methodGet);
    EXPECT_EQ(AlertWebhook(1, QStringLiteral("http://x"), 2, {}).method(), AlertWebhook::methodPost);
}

TEST(NoteRecord, MissingTextIsEmptyText)
{
    const NoteRecord note(3, 1'700'000'000, QString());
    EXPECT_FALSE(note.text().isNull());
    EXPECT_TRUE(note.text().isEmpty());
}

TEST(ProjectRecord, CreateWithRecordKeepsAllButThePosition)
{
    const ProjectRecord project(5, QStringLiteral("Website"), QStringLiteral("#12AB34"), true, 2);
    const ProjectRecord moved = ProjectRecord::createWithRecord(project, 8);
    EXPECT_EQ(moved, ProjectRecord(5, QStringLiteral("Website"), QStringLiteral("#12AB34"), true, 8));
    EXPECT_EQ(moved.color(), (RgbaColor{0x12 / 255.0, 0xAB / 255.0, 0x34 / 255.0, 1}));
    EXPECT_EQ(ProjectRecord(1, QStringLiteral("x"), QStringLiteral("#12ab34"), false, 0).color(), moved.color());
}
