// The Model's record edits, queries and maintenance steps, passed on to the table stores.
#include "tracking/Model.h"

#include "core/Log.h"
#include "core/State.h"
#include "core/database/DatabaseActivities.h"
#include "core/database/DatabaseAlerts.h"
#include "core/database/DatabaseApps.h"
#include "core/database/DatabaseCategories.h"
#include "core/database/DatabaseConnection.h"
#include "core/database/DatabaseHistoryTables.h"
#include "core/database/DatabaseInvoices.h"
#include "core/database/DatabaseManager.h"
#include "core/database/DatabaseManualTime.h"
#include "core/database/DatabaseNotes.h"
#include "core/database/DatabaseProjects.h"
#include "core/database/DatabaseRules.h"
#include "core/database/DatabaseTransaction.h"
#include "tracking/Cache.h"

#include <algorithm>

namespace {

bool isUserMadeActivity(const ActivityRecord& activity)
{
    const int source = activity.title().source();
    return source == TitleSource::container || source == TitleSource::manualActivity;
}

// Calls a store setter for each field that differs and remembers the answer of the last one called:
// the stored record, or none when that setter failed.
template <typename Record> class FieldWriter {
public:
    template <typename Value, typename Setter>
    void writeIfChanged(const Value& oldValue, const Value& newValue, Setter setter)
    {
        if (oldValue == newValue)
            return;
        m_lastAnswer = setter();
        m_allStored = m_allStored && m_lastAnswer.has_value();
    }
    const std::optional<Record>& lastAnswer() const { return m_lastAnswer; }
    // No setter failed.
    bool allStored() const { return m_allStored; }

private:
    std::optional<Record> m_lastAnswer;
    bool m_allStored = true;
};

// Writes the changed fields of an edit as one: all of them, or (a setter failed) none. True when
// every field was stored.
template <typename Record, typename Write> bool writeAllOrNothing(DatabaseConnection& database, Write write)
{
    Savepoint savepoint(database);
    if (!savepoint.isActive())
        return false;
    FieldWriter<Record> writer;
    write(writer);
    if (!writer.allStored()) {
        Log::error(QStringLiteral("An edit could not be stored whole; nothing of it is kept"));
        return false;
    }
    return savepoint.release();
}

} // namespace

DatabaseManager* Model::readyDatabase() const
{
    // While the user database awaits the user's choice nothing reads or writes it.
    return m_dbManager && m_dbManager->isReady() && !m_storageIssue ? m_dbManager.get() : nullptr;
}

template <typename Result, typename Call> Result Model::askStores(Call call)
{
    DatabaseManager* db = readyDatabase();
    return db ? call(*db) : Result();
}

void Model::dropCache()
{
    if (m_cache)
        m_cache->dropCache();
}

QStringList Model::allHistoryTables()
{
    DatabaseManager* db = readyDatabase();
    return db ? db->historyTables()->tableNamesForTimeRange(TimeRange::allTime()) : QStringList();
}

// Edits.

void Model::overwriteActivityRecord(const std::optional<ActivityRecord>& oldRecord,
                                    const std::optional<ActivityRecord>& newRecord)
{
    DatabaseManager* db = readyDatabase();
    if (!db)
        return;
    DatabaseActivities& activities = *db->activities();
    // Containers and manual activities change what buffered history means: write it first.
    if (oldRecord && isUserMadeActivity(*oldRecord)) {
        saveCache();
        dropCache();
    }
    if (!oldRecord) {
        if (newRecord && newRecord->title().source() == TitleSource::container)
            activities.addContainerActivity(newRecord);
        else if (newRecord && newRecord->title().source() == TitleSource::manualActivity)
            activities.addManualActivity(newRecord);
    } else if (!newRecord) {
        if (oldRecord->title().source() == TitleSource::container) {
            if (!removeContainer(*oldRecord))
                return;
        } else {
            activities.removeActivity(oldRecord);
        }
    } else {
        FieldWriter<ActivityRecord> writer;
        writer.writeIfChanged(oldRecord->isIgnored(), newRecord->isIgnored(),
                              [&] { return activities.setActivityToBeIgnored(oldRecord, newRecord->isIgnored()); });
        writer.writeIfChanged(oldRecord->categoryId(), newRecord->categoryId(),
                              [&] { return activities.setActivityToCategory(oldRecord, newRecord->categoryId()); });
        if (isUserMadeActivity(*newRecord)) {
            writer.writeIfChanged(oldRecord->title().text(), newRecord->title().text(), [&] {
                return activities.setActivityToTitleText(oldRecord, newRecord->title().text());
            });
        }
    }
    dropCache();
    refreshTodayDynamicTotals();
}

bool Model::removeContainer(const ActivityRecord& container)
{
    DatabaseManager& db = *readyDatabase();
    // The container and the rules that file time into it go together or not at all.
    Savepoint savepoint(db.userDatabase());
    if (!savepoint.isActive())
        return false;
    if (!db.rules()->removeRulesForTargetType(RuleTargetType::container, container.databaseId())) {
        Log::error(QStringLiteral("Container %1 is kept: its rules cannot be removed").arg(container.databaseId()));
        return false;
    }
    if (!db.activities()->removeActivity(container)) {
        Log::error(QStringLiteral("Container %1 cannot be removed; its rules are kept").arg(container.databaseId()));
        return false;
    }
    return savepoint.release();
}

void Model::overwriteAppRecord(const std::optional<AppRecord>& oldRecord, const std::optional<AppRecord>& newRecord)
{
    DatabaseManager* db = readyDatabase();
    if (!db)
        return;
    DatabaseApps& apps = *db->apps();
    // Applications are added by tracking only.
    if (oldRecord && !newRecord) {
        apps.removeApp(*oldRecord);
    } else if (oldRecord && newRecord) {
        FieldWriter<AppRecord> writer;
        writer.writeIfChanged(oldRecord->isIgnored(), newRecord->isIgnored(),
                              [&] { return apps.setAppToBeIgnored(oldRecord, newRecord->isIgnored()); });
        writer.writeIfChanged(oldRecord->categoryId(), newRecord->categoryId(),
                              [&] { return apps.setAppToCategory(oldRecord, newRecord->categoryId()); });
        writer.writeIfChanged(oldRecord->trackWindows(), newRecord->trackWindows(),
                              [&] { return apps.setAppToTrackWindows(oldRecord, newRecord->trackWindows()); });
        writer.writeIfChanged(oldRecord->showWindowsAsActivities(), newRecord->showWindowsAsActivities(), [&] {
            return apps.setAppToShowWindowsAsActivities(oldRecord, newRecord->showWindowsAsActivities());
        });
    }
    dropCache();
    refreshTodayDynamicTotals();
}

void Model::overwriteCategoryRecord(const std::optional<CategoryRecord>& oldRecord,
                                    const std::optional<CategoryRecord>& newRecord)
{
    DatabaseManager* db = readyDatabase();
    if (!db)
        return;
    DatabaseCategories& categories = *db->categories();
    if (!oldRecord) {
        if (newRecord) {
            categories.addUserGeneratedCategory(newRecord->displayName().value_or(QString()), newRecord->productivity(),
                                                newRecord->canBeIdle());
        }
    } else if (!newRecord) {
        if (!oldRecord->isDefault())
            categories.removeUserGeneratedCategory(oldRecord->name());
    } else {
        FieldWriter<CategoryRecord> writer;
        // Built-in categories keep their names.
        if (!oldRecord->isDefault()) {
            writer.writeIfChanged(oldRecord->displayName(), newRecord->displayName(), [&] {
                return categories.setUserGeneratedCategory(*oldRecord, newRecord->displayName().value_or(QString()));
            });
        }
        writer.writeIfChanged(oldRecord->productivity(), newRecord->productivity(), [&] {
            return categories.setCategoryToProductivity(*oldRecord, newRecord->productivity());
        });
        writer.writeIfChanged(oldRecord->canBeIdle(), newRecord->canBeIdle(),
                              [&] { return categories.setCategoryToCanBeIdle(*oldRecord, newRecord->canBeIdle()); });
        writer.writeIfChanged(oldRecord->isHidden(), newRecord->isHidden(),
                              [&] { return categories.setCategoryToHidden(*oldRecord, newRecord->isHidden()); });
    }
    dropCache();
    refreshTodayDynamicTotals();
}

void Model::overwriteProjectRecord(const std::optional<ProjectRecord>& oldRecord,
                                   const std::optional<ProjectRecord>& newRecord)
{
    DatabaseManager* db = readyDatabase();
    if (!db)
        return;
    DatabaseProjects& projects = *db->projects();
    if (!oldRecord) {
        if (newRecord)
            projects.addNewProject(*newRecord);
    } else if (!newRecord) {
        if (!removeProject(*oldRecord))
            return;
    } else {
        FieldWriter<ProjectRecord> writer;
        writer.writeIfChanged(oldRecord->title(), newRecord->title(),
                              [&] { return projects.setProjectToTitle(*oldRecord, newRecord->title()); });
        writer.writeIfChanged(oldRecord->hexColor(), newRecord->hexColor(),
                              [&] { return projects.setProjectToHexColor(*oldRecord, newRecord->hexColor()); });
        writer.writeIfChanged(oldRecord->isArchived(), newRecord->isArchived(),
                              [&] { return projects.setProjectToIsArchived(*oldRecord, newRecord->isArchived()); });
        writer.writeIfChanged(oldRecord->position(), newRecord->position(),
                              [&] { return projects.setProjectToPosition(*oldRecord, newRecord->position()); });
    }
    dropCache();
}

bool Model::removeProject(const ProjectRecord& project)
{
    DatabaseManager& db = *readyDatabase();
    const int projectId = project.databaseId();
    // A half-removed project would leave rules pointing nowhere or invoices for time no longer
    // filed under it: every step succeeds or none is kept.
    Savepoint savepoint(db.userDatabase());
    if (!savepoint.isActive())
        return false;
    const bool removed = db.rules()->removeRulesForTargetType(RuleTargetType::project, projectId) &&
                         db.invoices()->removeInvoicesForProject(projectId) &&
                         db.history()->unassignAllTimeFromProject(projectId) && db.projects()->removeProject(project);
    if (!removed) {
        Log::error(QStringLiteral("Project %1 is kept with its rules, invoices and time").arg(projectId));
        return false;
    }
    return savepoint.release();
}

bool Model::overwriteRuleRecord(const std::optional<RuleRecord>& oldRecord, const std::optional<RuleRecord>& newRecord)
{
    DatabaseManager* db = readyDatabase();
    if (!db)
        return false;
    DatabaseRules& rules = *db->rules();
    bool written = true;
    if (!oldRecord) {
        written = !newRecord || rules.addNewRule(*newRecord).has_value();
    } else if (!newRecord) {
        written = rules.removeRule(*oldRecord);
    } else {
        // A rule changed in part would file time where the user never asked.
        written = writeAllOrNothing<RuleRecord>(db->userDatabase(), [&](FieldWriter<RuleRecord>& writer) {
            writer.writeIfChanged(oldRecord->sourceType(), newRecord->sourceType(),
                                  [&] { return rules.setRuleToSourceType(*oldRecord, newRecord->sourceType()); });
            writer.writeIfChanged(oldRecord->matchType(), newRecord->matchType(),
                                  [&] { return rules.setRuleToMatchType(*oldRecord, newRecord->matchType()); });
            writer.writeIfChanged(oldRecord->matchString(), newRecord->matchString(),
                                  [&] { return rules.setRuleToMatchString(*oldRecord, newRecord->matchString()); });
            writer.writeIfChanged(std::pair(oldRecord->targetType(), oldRecord->targetDatabaseId()),
                                  std::pair(newRecord->targetType(), newRecord->targetDatabaseId()), [&] {
                                      return rules.setRuleToTargetType(*oldRecord, newRecord->targetType(),
                                                                       newRecord->targetDatabaseId());
                                  });
            writer.writeIfChanged(oldRecord->position(), newRecord->position(),
                                  [&] { return rules.setRuleToPosition(*oldRecord, newRecord->position()); });
        });
    }
    dropCache();
    return written;
}

bool Model::overwriteAlertRecord(const std::optional<AlertRecord>& oldRecord,
                                 const std::optional<AlertRecord>& newRecord)
{
    DatabaseManager* db = readyDatabase();
    if (!db)
        return false;
    DatabaseAlerts& alerts = *db->alerts();
    bool written = true;
    if (!oldRecord) {
        written = !newRecord || alerts.addNewAlert(*newRecord).has_value();
    } else if (!newRecord) {
        written = alerts.removeAlert(*oldRecord);
        if (written && m_alertManager)
            m_alertManager->resetAlert(oldRecord->databaseId());
    } else {
        std::optional<AlertRecord> lastAnswer;
        written = writeAllOrNothing<AlertRecord>(db->userDatabase(), [&](FieldWriter<AlertRecord>& writer) {
            writer.writeIfChanged(oldRecord->thresholdSec(), newRecord->thresholdSec(),
                                  [&] { return alerts.setAlertToThreshold(*oldRecord, newRecord->thresholdSec()); });
            writer.writeIfChanged(oldRecord->periodType(), newRecord->periodType(),
                                  [&] { return alerts.setAlertToPeriodType(*oldRecord, newRecord->periodType()); });
            // The subject: one category, or a productivity; writing one clears the other.
            if (newRecord->isSpecificCategory()) {
                writer.writeIfChanged(std::pair(oldRecord->isSpecificCategory(), oldRecord->categoryId()),
                                      std::pair(true, newRecord->categoryId()),
                                      [&] { return alerts.setAlertToCategory(*oldRecord, newRecord->categoryId()); });
            } else {
                writer.writeIfChanged(std::pair(oldRecord->isSpecificCategory(), oldRecord->productivity()),
                                      std::pair(false, newRecord->productivity()), [&] {
                                          return alerts.setAlertToProductivity(*oldRecord, newRecord->productivity());
                                      });
            }
            writer.writeIfChanged(oldRecord->daysMask(), newRecord->daysMask(),
                                  [&] { return alerts.setAlertToDays(*oldRecord, newRecord->daysMask()); });
            lastAnswer = writer.lastAnswer();
        });
        // Only a change stored whole resets the alert; a failed or empty edit leaves it as it was.
        if (written && lastAnswer && m_alertManager)
            m_alertManager->resetAlert(lastAnswer->databaseId());
    }
    if (m_alertManager)
        m_alertManager->refresh();
    return written;
}

bool Model::overwriteReminderRecord(const std::optional<ReminderRecord>& oldRecord,
                                    const std::optional<ReminderRecord>& newRecord)
{
    DatabaseManager* db = readyDatabase();
    if (!db)
        return false;
    DatabaseAlerts& alerts = *db->alerts();
    bool written = true;
    if (!oldRecord) {
        if (newRecord) {
            const std::optional<ReminderRecord> stored = alerts.addNewReminder(*newRecord);
            written = stored.has_value();
            if (stored && m_alertManager)
                m_alertManager->resetReminderTime(stored->databaseId());
        }
    } else if (!newRecord) {
        written = alerts.removeReminder(*oldRecord);
        if (written && m_alertManager)
            m_alertManager->resetReminderTime(oldRecord->databaseId());
    } else {
        std::optional<ReminderRecord> lastAnswer;
        written = writeAllOrNothing<ReminderRecord>(db->userDatabase(), [&](FieldWriter<ReminderRecord>& writer) {
            writer.writeIfChanged(oldRecord->intervalSec(), newRecord->intervalSec(),
                                  [&] { return alerts.setReminderToInterval(*oldRecord, newRecord->intervalSec()); });
            writer.writeIfChanged(oldRecord->name(), newRecord->name(),
                                  [&] { return alerts.setReminderToName(*oldRecord, newRecord->name()); });
            writer.writeIfChanged(oldRecord->daysMask(), newRecord->daysMask(),
                                  [&] { return alerts.setReminderToDays(*oldRecord, newRecord->daysMask()); });
            lastAnswer = writer.lastAnswer();
        });
        if (written && lastAnswer && m_alertManager)
            m_alertManager->resetReminderTime(lastAnswer->databaseId());
    }
    if (m_alertManager)
        m_alertManager->refresh();
    return written;
}

void Model::overwriteNoteRecord(const std::optional<NoteRecord>& oldRecord, const std::optional<NoteRecord>& newRecord)
{
    DatabaseManager* db = readyDatabase();
    if (!db)
        return;
    DatabaseNotes& notes = *db->notes();
    if (!oldRecord) {
        if (newRecord)
            notes.addNewNote(*newRecord);
    } else if (!newRecord) {
        notes.removeNote(*oldRecord);
    } else {
        FieldWriter<NoteRecord> writer;
        writer.writeIfChanged(oldRecord->text(), newRecord->text(),
                              [&] { return notes.setNote(*oldRecord, newRecord->text()); });
    }
}

bool Model::overwriteInvoiceRecord(const std::optional<InvoiceRecord>& oldRecord,
                                   const std::optional<InvoiceRecord>& newRecord)
{
    DatabaseManager* db = readyDatabase();
    if (!db || (!oldRecord && !newRecord))
        return false;
    DatabaseInvoices& invoices = *db->invoices();
    // A template turned into an issued invoice is a new invoice; the template stays.
    if (!oldRecord || (newRecord && oldRecord->isTemplate() && !newRecord->isTemplate()))
        return invoices.addNewInvoice(*newRecord);
    if (!newRecord)
        return invoices.removeInvoice(*oldRecord);
    return invoices.modifyInvoice(*oldRecord, *newRecord);
}

void Model::updateEventsForAlert(const AlertRecord& alert, const std::optional<AlertWebhook>& webhook,
                                 const std::optional<AlertScript>& script)
{
    DatabaseManager* db = readyDatabase();
    if (!db)
        return;
    DatabaseAlerts& alerts = *db->alerts();
    AlertRecord updated = alert;
    if (webhook)
        alerts.setWebhook(*webhook, updated);
    else
        alerts.removeWebhookForAlert(alert.databaseId());
    if (script)
        alerts.setScript(*script, updated);
    else
        alerts.removeScriptForAlert(alert.databaseId());
}

bool Model::setInvoiceWithId(qint32 invoiceId, bool paidState)
{
    return askStores<bool>([&](DatabaseManager& db) { return db.invoices()->setInvoiceWithId(invoiceId, paidState); });
}

// Manual time.

ManualTimeBooking Model::bookManualTime(const SingleHistoryRecord& record)
{
    DatabaseManager* db = readyDatabase();
    if (!db)
        return ManualTimeBooking::storeFailed;
    // A minute still in the buffer is invisible to the overlap check; written, it refuses the booking.
    // While the buffer cannot be written the booking could double it, so it waits.
    if (m_cache && !m_cache->dumpToDatabase()) {
        Log::error(QStringLiteral("Manual time is not booked: the tracked history could not be written first"));
        return ManualTimeBooking::storeFailed;
    }
    const ManualTimeBooking booking = db->manualTime()->bookManualTime(record);
    if (booking == ManualTimeBooking::booked)
        refreshTodayDynamicTotals();
    return booking;
}

bool Model::removeManualTime(int activityId, const TimeRange& range)
{
    DatabaseManager* db = readyDatabase();
    if (!db)
        return false;
    const std::optional<ActivityRecord> activity =
        db->activities()->activityForId(activityId, db->apps()->findOrAddManualActivityWrapper());
    if (!activity || activity->title().source() != TitleSource::manualActivity)
        return false;
    if (!db->history()->removeTimeForActivityId(activityId, range))
        return false;
    refreshTodayDynamicTotals();
    return true;
}

bool Model::setManualActivityPositions(const QList<ActivityRecord>& manualActivities)
{
    DatabaseManager* db = readyDatabase();
    return db && db->activities()->setManualActivityPositions(manualActivities);
}

// Queries.

QHash<int, int> Model::findCategoriesForActivityIds(const QList<int>& activityIds)
{
    return askStores<QHash<int, int>>(
        [&](DatabaseManager& db) { return db.activities()->findCategoriesForActivityIds(activityIds); });
}

QList<ActivityRecord> Model::findIgnoredActivitiesAndApps()
{
    return askStores<QList<ActivityRecord>>([](DatabaseManager& db) {
        QList<ActivityRecord> ignored;
        for (const AppRecord& app : db.apps()->findIgnored()) {
            const std::optional<Title> title = Title::titleWithText(app.localizedName(), TitleSource::applicationName);
            if (!title) {
                Log::error(QStringLiteral("Ignored application %1 has no name").arg(app.databaseId()));
                continue;
            }
            ignored.append(ActivityRecord(-1, *title, app, app.categoryId(), app.isIgnored()));
        }
        ignored.append(db.activities()->findIgnored());
        return ignored;
    });
}

QList<ActivityRecord> Model::findContainers()
{
    return askStores<QList<ActivityRecord>>([](DatabaseManager& db) { return db.activities()->findContainers(); });
}

std::optional<AppRecord> Model::findOrAddContainerWrapper()
{
    return askStores<std::optional<AppRecord>>(
        [](DatabaseManager& db) { return db.apps()->findOrAddContainerWrapper(); });
}

QList<ActivityRecord> Model::findManualActivities()
{
    return askStores<QList<ActivityRecord>>(
        [](DatabaseManager& db) { return db.activities()->findManualActivities(); });
}

std::optional<AppRecord> Model::findOrAddManualActivityWrapper()
{
    return askStores<std::optional<AppRecord>>(
        [](DatabaseManager& db) { return db.apps()->findOrAddManualActivityWrapper(); });
}

QMap<int, CategoryRecord> Model::findAllCategories()
{
    return askStores<QMap<int, CategoryRecord>>([](DatabaseManager& db) { return db.categories()->findCategories(); });
}

int Model::categoryIdByName(const QString& name)
{
    DatabaseManager* db = readyDatabase();
    return db ? db->categories()->categoryUserIdByName(name) : -1;
}

QList<ProjectRecord> Model::findActiveProjects(bool active)
{
    QList<ProjectRecord> projects =
        askStores<QList<ProjectRecord>>([&](DatabaseManager& db) { return db.projects()->findActiveProjects(active); });
    if (m_state && m_state->uiState().projectsListSortingMode() == 2) {
        std::stable_sort(projects.begin(), projects.end(),
                         [](const ProjectRecord& a, const ProjectRecord& b) { return a.title() < b.title(); });
    }
    return projects;
}

qint64 Model::findDurationForProjectId(int projectId)
{
    const QStringList tables = allHistoryTables();
    return askStores<qint64>(
        [&](DatabaseManager& db) { return db.projects()->findDurationForProjectId(projectId, tables); });
}

QList<ProjectTotals> Model::findGroupedDurationsForProjectId(int projectId, qint64 frameLength)
{
    const QStringList tables = allHistoryTables();
    return askStores<QList<ProjectTotals>>([&](DatabaseManager& db) {
        return db.projects()->findGroupedDurationsForProjectId(projectId, frameLength, tables);
    });
}

bool Model::assignRecords(const QList<int>& activityIds, const TimeRange& range, int fromProject, int toProject)
{
    return askStores<bool>(
        [&](DatabaseManager& db) { return db.history()->assignRecords(activityIds, range, fromProject, toProject); });
}

bool Model::assignHistoryDayRanges(const QList<HistoryDayRange>& ranges, int projectId)
{
    return askStores<bool>(
        [&](DatabaseManager& db) { return db.history()->assignHistoryDayRanges(ranges, projectId); });
}

qint64 Model::findProjectTimestampBefore(int projectId, qint64 time)
{
    DatabaseManager* db = readyDatabase();
    return db ? db->history()->findProjectTimestampBefore(projectId, time) : -1;
}

qint64 Model::findProjectTimestampAfter(int projectId, qint64 time)
{
    DatabaseManager* db = readyDatabase();
    return db ? db->history()->findProjectTimestampAfter(projectId, time) : -1;
}

QList<InvoiceRecord> Model::invoicesForProject(qint32 projectId)
{
    return askStores<QList<InvoiceRecord>>(
        [&](DatabaseManager& db) { return db.invoices()->invoicesForProject(projectId); });
}

QList<InvoiceRecord> Model::findAllInvoices()
{
    return askStores<QList<InvoiceRecord>>([](DatabaseManager& db) { return db.invoices()->findAllInvoices(); });
}

QHash<QString, Decimal> Model::ratesForProject(qint32 projectId)
{
    return askStores<QHash<QString, Decimal>>(
        [&](DatabaseManager& db) { return db.invoices()->ratesForProject(projectId); });
}

std::optional<InvoiceRecord> Model::templateForProject(qint32 projectId)
{
    return askStores<std::optional<InvoiceRecord>>(
        [&](DatabaseManager& db) { return db.invoices()->templateForProject(projectId); });
}

std::optional<InvoiceRecord> Model::lastTemplate()
{
    return askStores<std::optional<InvoiceRecord>>([](DatabaseManager& db) { return db.invoices()->lastTemplate(); });
}

QList<RuleRecord> Model::findRules()
{
    return askStores<QList<RuleRecord>>([](DatabaseManager& db) { return db.rules()->findRules(); });
}

AlertsAndReminders Model::findAlertsAndReminders()
{
    return askStores<AlertsAndReminders>([](DatabaseManager& db) { return db.alerts()->findAlertsAndReminders(); });
}

QList<NoteRecord> Model::findNotesForTimeRange(const TimeRange& range)
{
    return askStores<QList<NoteRecord>>([&](DatabaseManager& db) { return db.notes()->findNotesForTimeRange(range); });
}

qint64 Model::firstHistoryRecordStartTime()
{
    return askStores<qint64>([](DatabaseManager& db) { return db.history()->firstRecordStartTime(); });
}

// Maintenance.

bool Model::removeHistoryFromFuture()
{
    DatabaseManager* db = readyDatabase();
    if (!db)
        return false;
    // Without a copy to go back to, nothing is deleted.
    if (!db->createTimestampBackup()) {
        Log::error(QStringLiteral("History from the future is kept: the backup before removing it failed"));
        return false;
    }
    db->history()->removeHistoryFromFuture();
    return true;
}

bool Model::removeHistoryDayRanges(const QList<HistoryDayRange>& ranges)
{
    return askStores<bool>([&](DatabaseManager& db) { return db.history()->removeHistoryDayRanges(ranges); });
}

bool Model::createCleanupBackup()
{
    return askStores<bool>([](DatabaseManager& db) { return db.createTimestampBackup(); });
}

QStringList Model::findOldTables()
{
    const QStringList tables = allHistoryTables();
    return askStores<QStringList>([&](DatabaseManager& db) { return db.historyTables()->findOldTables(tables); });
}

bool Model::dropOldTables(const QStringList& tables)
{
    return askStores<bool>(
        [&](DatabaseManager& db) { return db.reopenDatabase() && db.historyTables()->dropOldTables(tables); });
}

QSet<int> Model::findActivityIdsOlderThan(qint64 time)
{
    return askStores<QSet<int>>([&](DatabaseManager& db) { return db.activities()->findActivityIdsOlderThan(time); });
}

bool Model::cleanupActivitiesByIds(const QList<int>& activityIds)
{
    return askStores<bool>([&](DatabaseManager& db) { return db.activities()->cleanupActivitiesByIds(activityIds); });
}

QSet<int> Model::findAppIdsOlderThan(qint64 time)
{
    return askStores<QSet<int>>([&](DatabaseManager& db) { return db.apps()->findAppIdsOlderThan(time); });
}

bool Model::cleanupAppsByIds(const QList<int>& appIds)
{
    return askStores<bool>([&](DatabaseManager& db) { return db.apps()->cleanupAppByIds(appIds); });
}
