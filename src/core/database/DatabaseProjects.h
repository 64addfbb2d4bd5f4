#pragma once

#include "core/records/ProjectRecord.h"
#include "core/totals/ProjectTotals.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class DatabaseConnection;
class DatabaseCursor;

// The projects the user files time under (table Projects), and the time recorded for a project in
// the monthly history tables. The colour is kept as "#RRGGBB" text although its column is declared
// INTEGER; SQLite's type affinity leaves such text as written.
class DatabaseProjects {
public:
    explicit DatabaseProjects(DatabaseConnection& userDatabase);

    // The projects that are not archived (active true) or the archived ones, ascending by position.
    QList<ProjectRecord> findActiveProjects(bool active);
    static ProjectRecord projectRecordFromResult(const DatabaseCursor& cursor);

    // The stored project with its new id, or none.
    std::optional<ProjectRecord> addNewProject(const ProjectRecord& project);
    // Fails while history rows, invoices or rates still name the project. Removing an id that is not
    // stored succeeds.
    bool removeProject(const ProjectRecord& project);

    // Each setter writes one column and gives the project read back from the table, or none; the record
    // given is never changed.
    std::optional<ProjectRecord> setProjectToTitle(const ProjectRecord& project, const std::optional<QString>& title);
    std::optional<ProjectRecord> setProjectToHexColor(const ProjectRecord& project,
                                                      const std::optional<QString>& hexColor);
    std::optional<ProjectRecord> setProjectToIsArchived(const ProjectRecord& project, bool isArchived);
    std::optional<ProjectRecord> setProjectToPosition(const ProjectRecord& project, int position);

    // Seconds recorded for the project over the month tables named. Names that are not month tables
    // are refused with a log line and add nothing.
    qint64 findDurationForProjectId(int projectId, const QStringList& historyTables);
    // The project's seconds per activity in frames of frameLength seconds aligned to the Unix epoch (a
    // span counts wholly in the frame of its start), one entry per frame, ascending by frame start.
    QList<ProjectTotals> findGroupedDurationsForProjectId(int projectId, qint64 frameLength,
                                                          const QStringList& historyTables);

private:
    std::optional<ProjectRecord> updateColumn(const ProjectRecord& project, const QString& sql, const QVariant& value,
                                              const QString& column);

    DatabaseConnection& m_database;
};
