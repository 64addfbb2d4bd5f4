#include "core/database/DatabaseProjects.h"

#include "core/Log.h"
#include "core/database/DatabaseConnection.h"
#include "core/database/DatabaseHistoryTables.h"
#include "core/database/DatabaseRowEdits.h"
#include "core/database/DatabaseTools.h"

#include <QMap>

namespace {

// Month table names are spliced into statements: only real month table names pass, and quoted.
std::optional<QString> quotedHistoryTable(const QString& table)
{
    if (DatabaseHistoryTables::isValidTableName(table))
        return DatabaseTools::quoteIdentifier(table);
    Log::error(QStringLiteral("Refused to read project time from a table that is not a month table: %1").arg(table));
    return std::nullopt;
}

} // namespace

DatabaseProjects::DatabaseProjects(DatabaseConnection& userDatabase) : m_database(userDatabase) {}

QList<ProjectRecord> DatabaseProjects::findActiveProjects(bool active)
{
    QList<ProjectRecord> projects;
    DatabaseCursor cursor = m_database.query(
        QStringLiteral("SELECT * FROM Projects WHERE is_archived=:is_archived ORDER BY position ASC, _id ASC;"),
        {!active});
    while (cursor.next())
        projects.append(projectRecordFromResult(cursor));
    return projects;
}

ProjectRecord DatabaseProjects::projectRecordFromResult(const DatabaseCursor& cursor)
{
    return ProjectRecord(cursor.intValue(QStringLiteral("_id")),
                         cursor.textValue(QStringLiteral("title")).value_or(QString()),
                         cursor.textValue(QStringLiteral("hex_color")).value_or(QString()),
                         cursor.boolValue(QStringLiteral("is_archived")), cursor.intValue(QStringLiteral("position")));
}

std::optional<ProjectRecord> DatabaseProjects::addNewProject(const ProjectRecord& project)
{
    const std::optional<DatabaseCursor> row = DatabaseRowEdits::insertAndReadBack(
        m_database, QStringLiteral("Projects"),
        QStringLiteral("INSERT INTO Projects(title, hex_color, is_archived, position)VALUES(:title, :hex_color, "
                       ":is_archived, :position);"),
        {project.title(), project.hexColor(), project.isArchived(), project.position()},
        QStringLiteral("Can't insert new project: %1"));
    if (!row)
        return std::nullopt;
    return projectRecordFromResult(*row);
}

bool DatabaseProjects::removeProject(const ProjectRecord& project)
{
    if (m_database.execute(QStringLiteral("DELETE FROM Projects WHERE _id=:id"), {project.databaseId()}))
        return true;
    Log::error(
        QStringLiteral("Can't remove project %1: %2").arg(project.databaseId()).arg(m_database.lastErrorMessage()));
    return false;
}

std::optional<ProjectRecord> DatabaseProjects::setProjectToTitle(const ProjectRecord& project,
                                                                 const std::optional<QString>& title)
{
    if (!title)
        return std::nullopt;
    return updateColumn(project, QStringLiteral("UPDATE Projects SET title=:title WHERE _id=:id;"), *title,
                        QStringLiteral("title"));
}

std::optional<ProjectRecord> DatabaseProjects::setProjectToHexColor(const ProjectRecord& project,
                                                                    const std::optional<QString>& hexColor)
{
    // A missing colour is written as NULL and refused by the column, with its log line.
    return updateColumn(project, QStringLiteral("UPDATE Projects SET hex_color=:hex_color WHERE _id=:id;"),
                        DatabaseConnection::nullable(hexColor), QStringLiteral("hex_color"));
}

std::optional<ProjectRecord> DatabaseProjects::setProjectToIsArchived(const ProjectRecord& project, bool isArchived)
{
    return updateColumn(project, QStringLiteral("UPDATE Projects SET is_archived=:is_archived WHERE _id=:id;"),
                        isArchived, QStringLiteral("is_archived"));
}

std::optional<ProjectRecord> DatabaseProjects::setProjectToPosition(const ProjectRecord& project, int position)
{
    return updateColumn(project, QStringLiteral("UPDATE Projects SET position=:position WHERE _id=:id;"), position,
                        QStringLiteral("position"));
}

std::optional<ProjectRecord> DatabaseProjects::updateColumn(const ProjectRecord& project, const QString& sql,
                                                            const QVariant& value, const QString& column)
{
    const std::optional<DatabaseCursor> row = DatabaseRowEdits::updateAndReadBack(
        m_database, QStringLiteral("Projects"), project.databaseId(), sql, {value},
        QStringLiteral("Can't update project's %1: ").arg(column) + QStringLiteral("%1"),
        QStringLiteral("Can't get changed project (%1) from the table!").arg(column));
    if (!row)
        return std::nullopt;
    return projectRecordFromResult(*row);
}

qint64 DatabaseProjects::findDurationForProjectId(int projectId, const QStringList& historyTables)
{
    qint64 total = 0;
    for (const QString& table : historyTables) {
        const std::optional<QString> quoted = quotedHistoryTable(table);
        if (!quoted)
            continue;
        DatabaseCursor cursor = m_database.query(
            QStringLiteral("SELECT SUM(duration) FROM %1 WHERE project_id=:project_id;").arg(*quoted), {projectId});
        if (cursor.next())
            total += cursor.int64Value(0);
    }
    return total;
}

QList<ProjectTotals> DatabaseProjects::findGroupedDurationsForProjectId(int projectId, qint64 frameLength,
                                                                        const QStringList& historyTables)
{
    if (frameLength <= 0) {
        Log::error(QStringLiteral("Can't group project time into frames of %1 seconds").arg(frameLength));
        return {};
    }
    // Keyed by frame, so a frame whose spans lie in two month tables is one entry, and the frames come
    // out ascending whatever order the tables or rows arrive in.
    QMap<qint64, ProjectTotals> frames;
    for (const QString& table : historyTables) {
        const std::optional<QString> quoted = quotedHistoryTable(table);
        if (!quoted)
            continue;
        DatabaseCursor cursor = m_database.query(
            QStringLiteral("SELECT activity_id, start_time / :frame_length as range_key, SUM(duration) as "
                           "total_duration FROM %1 WHERE project_id=:project_id GROUP BY range_key, activity_id "
                           "ORDER BY range_key ASC, activity_id ASC;")
                .arg(*quoted),
            {frameLength, projectId});
        while (cursor.next()) {
            const qint64 rangeKey = cursor.int64Value(QStringLiteral("range_key"));
            auto frame = frames.find(rangeKey);
            if (frame == frames.end())
                frame = frames.insert(rangeKey, ProjectTotals(rangeKey * frameLength, frameLength));
            frame->addActivityTotalsFromRecord(ProjectTotalTimeRecord(
                cursor.intValue(QStringLiteral("activity_id")), cursor.int64Value(QStringLiteral("total_duration"))));
        }
    }
    return frames.values();
}
