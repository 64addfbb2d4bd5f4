#pragma once

#include "DatabaseTestSupport.h"

#include "core/NotificationCenter.h"
#include "core/Title.h"
#include "core/database/DatabaseHistory.h"
#include "core/database/DatabaseHistoryTables.h"
#include "core/records/ActivityRecord.h"
#include "core/records/AppRecord.h"
#include "core/records/SingleHistoryRecord.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

// One stored span as the month tables hold it.
struct StoredSpan {
    qint64 activityId = 0;
    qint64 start = 0;
    qint64 duration = 0;
    std::optional<qint64> project;

    friend bool operator==(const StoredSpan&, const StoredSpan&) = default;
    friend std::ostream& operator<<(std::ostream& out, const StoredSpan& span)
    {
        out << "{activity " << span.activityId << ", start " << span.start << ", duration " << span.duration
            << ", project ";
        if (span.project)
            out << *span.project;
        else
            out << "NULL";
        return out << "}";
    }
};

// A real user database with applications, activities and projects to hang history on, and a history
// store that posts to a centre of its own.
class HistoryDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        manager = fixture.openManager();
        ASSERT_TRUE(manager->isReady());
        history = std::make_unique<DatabaseHistory>(user(), tables(), *manager->apps(), *manager->activities(),
                                                    *manager->categories(), fixture.clock(), center);
    }

    DatabaseConnection& user() { return manager->userDatabase(); }
    DatabaseHistoryTables& tables() { return *manager->historyTables(); }

    int anyCategoryId()
    {
        DatabaseCursor cursor = user().query(QStringLiteral("SELECT min(_id) FROM Categories;"));
        return cursor.next() ? cursor.intValue(0) : -1;
    }

    AppRecord addApp(const QString& bundle, const QString& name)
    {
        const std::optional<qint64> id = user().insert(
            QStringLiteral("INSERT INTO Apps(bundle, localized_name, category_id, track_windows, "
                           "show_windows_as_activities, is_ignored, latest_use) VALUES(:b, :n, :c, 1, 0, 0, 0);"),
            {bundle, name, anyCategoryId()});
        EXPECT_TRUE(id.has_value()) << user().lastErrorMessage().toStdString();
        return AppRecord(int(id.value_or(-1)), bundle, name, anyCategoryId(), true, false, false);
    }

    ActivityRecord addActivity(const AppRecord& app, const QString& title, int source = TitleSource::windowTitle)
    {
        const std::optional<qint64> id = user().insert(
            QStringLiteral("INSERT INTO Activities(title, source, app_id, category_id, auto_category, is_ignored, "
                           "latest_use) VALUES(:t, :s, :a, :c, 1, 0, 0);"),
            {title, source, app.databaseId(), anyCategoryId()});
        EXPECT_TRUE(id.has_value()) << user().lastErrorMessage().toStdString();
        return ActivityRecord(int(id.value_or(-1)), *Title::titleWithText(title, source), app, anyCategoryId(), false);
    }

    int addProject(const QString& title, const QString& color = QStringLiteral("#336699"), bool archived = false)
    {
        const std::optional<qint64> id = user().insert(
            QStringLiteral("INSERT INTO Projects(title, hex_color, is_archived, position) VALUES(:t, :c, :a, 0);"),
            {title, color, archived});
        EXPECT_TRUE(id.has_value()) << user().lastErrorMessage().toStdString();
        return int(id.value_or(-1));
    }

    static SingleHistoryRecord span(const ActivityRecord& activity, qint64 start, qint64 duration, int project = -1)
    {
        SingleHistoryRecord record(activity);
        SingleTimeRecord time(start);
        time.addDuration(duration);
        record.setTime(time);
        record.setProjectDatabaseId(project);
        return record;
    }

    QList<StoredSpan> rowsOf(const QString& table)
    {
        QList<StoredSpan> rows;
        DatabaseCursor cursor = user().query(
            QStringLiteral("SELECT activity_id, start_time, duration, project_id FROM %1 ORDER BY start_time, _id;")
                .arg(table));
        while (cursor.next())
            rows.append(StoredSpan{cursor.int64Value(0), cursor.int64Value(1), cursor.int64Value(2),
                                   cursor.isNull(3) ? std::nullopt : std::optional<qint64>(cursor.int64Value(3))});
        return rows;
    }

    // Every stored span of every month table, by start.
    QList<StoredSpan> allRows()
    {
        QList<StoredSpan> rows;
        for (const QString& table : tables().allTableNames())
            rows += rowsOf(table);
        std::stable_sort(rows.begin(), rows.end(),
                         [](const StoredSpan& a, const StoredSpan& b) { return a.start < b.start; });
        return rows;
    }

    qint64 latestUse(const QString& table, int id)
    {
        DatabaseCursor cursor =
            user().query(QStringLiteral("SELECT latest_use FROM %1 WHERE _id=:id;").arg(table), {id});
        return cursor.next() ? cursor.int64Value(0) : -1;
    }

    // Writes the spans as a manual batch, which no clock guard stops.
    void store(const QList<SingleHistoryRecord>& spans) { ASSERT_TRUE(history->recordActivityHistory(spans, true)); }

    DatabaseFixture fixture;
    NotificationCenter center;
    std::unique_ptr<DatabaseManager> manager;
    std::unique_ptr<DatabaseHistory> history;
};
