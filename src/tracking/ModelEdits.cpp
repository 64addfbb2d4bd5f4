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
#include "tracking/RecordOverwrite.h"

#include <algorithm>

namespace {

// An activity counts as user-made when its title comes from a container or a manual activity.
// Every other title source is treated as tracked. These two sources are the only ones the activity
// edit below will add or retitle.
bool isUserMadeActivity(const ActivityRecord& activity)
{
    const int source = activity.title().source();
    return source == TitleSource::container || source == TitleSource::manualActivity;
}

} // namespace

// Yields the manager only when it exists, reports ready and no storage issue is flagged. Every
// entry point below checks this pointer first, so a null result turns each call into a no-op that
// returns false, -1 or an empty value.
DatabaseManager* Model::readyDatabase() const
{
    // While the user database awaits the user's choice nothing reads or writes it.
    return m_dbManager && m_dbManager->isReady() && !m_storageIssue ? m_dbManager.get() : nullptr;
}

// Runs the call against the ready stores, or returns a value-initialized Result when they are not
// ready: false for bool, 0 for qint64, an empty list, hash or set, and std::nullopt for optionals.
// So firstHistoryRecordStartTime gives 0 with no database, while the methods that answer -1 check
// readyDatabase themselves.
template <typename Result, typename Call> Result Model::askStores(Call call)
{
    DatabaseManager* db = readyDatabase();
    return db ? call(*db) : Result();
}

// Does nothing when there is no cache. It is called after edits that change how tracked time is
// grouped or totalled.
void Model::dropCache()
{
    if (m_cache)
        m_cache->dropCache();
}

// Gives the table names covering TimeRange::allTime(), or an empty list when the stores are not
// ready. The duration and old-table queries pass this list on.
QStringList Model::allHistoryTables()
{
    DatabaseManager* db = readyDatabase();
    return db ? db->historyTables()->tableNamesForTimeRange(TimeRange::allTime()) : QStringList();
}

// Edits.

bool Model::overwriteActivityRecord(const std::optional<ActivityRecord>& oldRecord,
                                    const std::optional<ActivityRecord>& newRecord)
{
    // Each overwrite method follows one pattern: an empty oldRecord means add, an empty newRecord
    // means remove, and both present means a field-by-field change. The three callbacks go to
    // overwriteRecord on the user database, and its stored flag is returned. Here the cache is
    // also written and dropped before a user-made record is touched, then dropped again and
    // today's totals recomputed afterwards.
    DatabaseManager* db = readyDatabase();
    if (!db)
        return false;
    DatabaseActivities& activities = *db->activities();
    // Containers and manual activities change what buffered history means: write it first.
    if (oldRecord && isUserMadeActivity(*oldRecord)) {
        // saveCache must run before dropCache; in the other order the buffered history would be
        // discarded instead of written.
        saveCache();
        dropCache();
    }
    const RecordEdit<ActivityRecord> edit{
        QStringLiteral("activity"),
        [&](const ActivityRecord& added) {
            // The title source picks the store call, because containers and manual activities have
            // separate add paths.
            if (added.title().source() == TitleSource::container)
                return activities.addContainerActivity(added);
            if (added.title().source() == TitleSource::manualActivity)
                return activities.addManualActivity(added);
            // Any other activity comes from tracking only.
            return false;
        },
        [&](const ActivityRecord& removed) {
            // Containers go through removeContainer so that their rules are removed with them.
            // Every other activity is removed directly.
            return removed.title().source() == TitleSource::container ? removeContainer(removed)
                                                                      : activities.removeActivity(removed);
        },
        [&](FieldWriter<ActivityRecord>& writer, const ActivityRecord& before, const ActivityRecord& after) {
            // Ignored state and category are writable for every activity, tracked or user-made.
            writer.writeIfChanged(before.isIgnored(), after.isIgnored(),
                                  [&] { return activities.setActivityToBeIgnored(before, after.isIgnored()); });
            writer.writeIfChanged(before.categoryId(), after.categoryId(),
                                  [&] { return activities.setActivityToCategory(before, after.categoryId()); });
            // Title text is written only when the edited record is user-made. A tracked activity
            // keeps the text tracking gave it, even if after differs.
            if (isUserMadeActivity(after)) {
                writer.writeIfChanged(before.title().text(), after.title().text(),
                                      [&] { return activities.setActivityToTitleText(before, after.title().text()); });
            }
        }};
    // The outcome also carries the changed record, but only the alert and reminder paths below use
    // it.
    const bool stored = overwriteRecord(db->userDatabase(), oldRecord, newRecord, edit).stored;
    // A container that could not be removed is still there with its rules: nothing to rebuild.
    if (!stored && oldRecord && !newRecord)
        return false;
    // This is reached after a stored edit or after a failed add or change, so the cache is dropped
    // and totals refreshed in both cases.
    dropCache();
    refreshTodayDynamicTotals();
    return stored;
}

bool Model::removeContainer(const ActivityRecord& container)
{
    // Dereferences readyDatabase() without a check. It relies on the caller having found the
    // stores ready, as overwriteActivityRecord has when it runs its removal callback.
    DatabaseManager& db = *readyDatabase();
    // The container and the rules that file time into it go together or not at all.
    Savepoint savepoint(db.userDatabase());
    if (!savepoint.isActive())
        return false;
    // Rules go first. If removing them fails, the activity is untouched; if removing the activity
    // then fails, the savepoint is left unreleased.
    if (!db.rules()->removeRulesForTargetType(RuleTargetType::container, container.databaseId())) {
        Log::error(QStringLiteral("Container %1 is kept: its rules cannot be removed").arg(container.databaseId()));
        return false;
    }
    if (!db.activities()->removeActivity(container)) {
        Log::error(QStringLiteral("Container %1 cannot be removed; its rules are kept").arg(container.databaseId()));
        return false;
    }
    // The result is that of releasing the savepoint, so a failed release reports the container as
    // not removed.
    return savepoint.release();
}

bool Model::overwriteAppRecord(const std::optional<AppRecord>& oldRecord, const std::optional<AppRecord>& newRecord)
{
    // Follows the same add/remove/change pattern as activities. The cache is dropped and today's
    // totals recomputed whatever the outcome, since ignoring or recategorizing an app changes how
    // its tracked time is totalled.
    DatabaseManager* db = readyDatabase();
    if (!db)
        return false;
    DatabaseApps& apps = *db->apps();
    const RecordEdit<AppRecord> edit{
        QStringLiteral("application"),
        // Applications are added by tracking only.
        [](const AppRecord&) { return false; }, [&](const AppRecord& removed) { return apps.removeApp(removed); },
        [&](FieldWriter<AppRecord>& writer, const AppRecord& before, const AppRecord& after) {
            // The four fields are independent. Each writeIfChanged compares before with after and
            // calls its setter only when they differ, so an unchanged app issues no store call.
            writer.writeIfChanged(before.isIgnored(), after.isIgnored(),
                                  [&] { return apps.setAppToBeIgnored(before, after.isIgnored()); });
            writer.writeIfChanged(before.categoryId(), after.categoryId(),
                                  [&] { return apps.setAppToCategory(before, after.categoryId()); });
            writer.writeIfChanged(before.trackWindows(), after.trackWindows(),
                                  [&] { return apps.setAppToTrackWindows(before, after.trackWindows()); });
            writer.writeIfChanged(before.showWindowsAsActivities(), after.showWindowsAsActivities(), [&] {
                return apps.setAppToShowWindowsAsActivities(before, after.showWindowsAsActivities());
            });
        }};
    const bool stored = overwriteRecord(db->userDatabase(), oldRecord, newRecord, edit).stored;
    dropCache();
    refreshTodayDynamicTotals();
    return stored;
}

bool Model::overwriteCategoryRecord(const std::optional<CategoryRecord>& oldRecord,
                                    const std::optional<CategoryRecord>& newRecord)
{
    // The cache is dropped and today's totals refreshed after every category edit, stored or not.
    DatabaseManager* db = readyDatabase();
    if (!db)
        return false;
    DatabaseCategories& categories = *db->categories();
    const RecordEdit<CategoryRecord> edit{
        QStringLiteral("category"),
        [&](const CategoryRecord& added) {
            // A category is added as user-generated with its display name (an empty string when it
            // has none), its productivity and its idle flag. The add counts as stored when the
            // store returns a value.
            return categories
                .addUserGeneratedCategory(added.displayName().value_or(QString()), added.productivity(),
                                          added.canBeIdle())
                .has_value();
        },
        // Built-in categories are never removed.
        [&](const CategoryRecord& removed) {
            // isDefault is checked first, so for a built-in category the store is never called and
            // the removal reports false.
            return !removed.isDefault() && categories.removeUserGeneratedCategory(removed.name());
        },
        [&](FieldWriter<CategoryRecord>& writer, const CategoryRecord& before, const CategoryRecord& after) {
            // Built-in categories keep their names.
            if (!before.isDefault()) {
                // Renames pass an empty string when the new display name is missing.
                writer.writeIfChanged(before.displayName(), after.displayName(), [&] {
                    return categories.setUserGeneratedCategory(before, after.displayName().value_or(QString()));
                });
            }
            // Productivity, idle flag and visibility are writable for built-in and user categories
            // alike.
            writer.writeIfChanged(before.productivity(), after.productivity(),
                                  [&] { return categories.setCategoryToProductivity(before, after.productivity()); });
            writer.writeIfChanged(before.canBeIdle(), after.canBeIdle(),
                                  [&] { return categories.setCategoryToCanBeIdle(before, after.canBeIdle()); });
            writer.writeIfChanged(before.isHidden(), after.isHidden(),
                                  [&] { return categories.setCategoryToHidden(before, after.isHidden()); });
        }};
    const bool stored = overwriteRecord(db->userDatabase(), oldRecord, newRecord, edit).stored;
    dropCache();
    refreshTodayDynamicTotals();
    return stored;
}

bool Model::overwriteProjectRecord(const std::optional<ProjectRecord>& oldRecord,
                                   const std::optional<ProjectRecord>& newRecord)
{
    // Project edits drop the cache but, unlike activity, app and category edits, do not recompute
    // today's totals.
    DatabaseManager* db = readyDatabase();
    if (!db)
        return false;
    DatabaseProjects& projects = *db->projects();
    const RecordEdit<ProjectRecord> edit{
        QStringLiteral("project"),
        [&](const ProjectRecord& added) { return projects.addNewProject(added).has_value(); },
        [&](const ProjectRecord& removed) { return removeProject(removed); },
        [&](FieldWriter<ProjectRecord>& writer, const ProjectRecord& before, const ProjectRecord& after) {
            writer.writeIfChanged(before.title(), after.title(),
                                  [&] { return projects.setProjectToTitle(before, after.title()); });
            writer.writeIfChanged(before.hexColor(), after.hexColor(),
                                  [&] { return projects.setProjectToHexColor(before, after.hexColor()); });
            writer.writeIfChanged(before.isArchived(), after.isArchived(),
                                  [&] { return projects.setProjectToIsArchived(before, after.isArchived()); });
            // Position is compared and written like any other field, so a move issues one setter
            // call for this project only.
            writer.writeIfChanged(before.position(), after.position(),
                                  [&] { return projects.setProjectToPosition(before, after.position()); });
        }};
    const bool stored = overwriteRecord(db->userDatabase(), oldRecord, newRecord, edit).stored;
    // A project that could not be removed is still whole.
    if (!stored && oldRecord && !newRecord)
        return false;
    // Reached after a stored edit or after a failed add or change.
    dropCache();
    return stored;
}

bool Model::removeProject(const ProjectRecord& project)
{
    // Like removeContainer, it assumes the caller found the stores ready; here the caller is
    // overwriteProjectRecord's removal callback.
    DatabaseManager& db = *readyDatabase();
    const int projectId = project.databaseId();
    // A half-removed project would leave rules pointing nowhere or invoices for time no longer
    // filed under it: every step succeeds or none is kept.
    Savepoint savepoint(db.userDatabase());
    if (!savepoint.isActive())
        return false;
    // The && chain removes rules, then invoices, then the project's time assignments, then the
    // project row, and stops at the first failure. The row goes last, so it is never removed while
    // anything still refers to it.
    const bool removed = db.rules()->removeRulesForTargetType(RuleTargetType::project, projectId) &&
                         db.invoices()->removeInvoicesForProject(projectId) &&
                         db.history()->unassignAllTimeFromProject(projectId) && db.projects()->removeProject(project);
    if (!removed) {
        Log::error(QStringLiteral("Project %1 is kept with its rules, invoices and time").arg(projectId));
        return false;
    }
    // As with containers, success is the savepoint's release result.
    return savepoint.release();
}

bool Model::overwriteRuleRecord(const std::optional<RuleRecord>& oldRecord, const std::optional<RuleRecord>& newRecord)
{
    // Rule edits drop the cache, since rules decide where time is filed, but do not recompute
    // today's totals.
    DatabaseManager* db = readyDatabase();
    if (!db)
        return false;
    DatabaseRules& rules = *db->rules();
    // A rule changed in part would file time where the user never asked.
    const RecordEdit<RuleRecord> edit{
        QStringLiteral("rule"), [&](const RuleRecord& added) { return rules.addNewRule(added).has_value(); },
        [&](const RuleRecord& removed) { return rules.removeRule(removed); },
        [&](FieldWriter<RuleRecord>& writer, const RuleRecord& before, const RuleRecord& after) {
            writer.writeIfChanged(before.sourceType(), after.sourceType(),
                                  [&] { return rules.setRuleToSourceType(before, after.sourceType()); });
            writer.writeIfChanged(before.matchType(), after.matchType(),
                                  [&] { return rules.setRuleToMatchType(before, after.matchType()); });
            writer.writeIfChanged(before.matchString(), after.matchString(),
                                  [&] { return rules.setRuleToMatchString(before, after.matchString()); });
            // Target type and id are compared as one pair and written in one call. Moving a rule
            // from project 3 to project 5, or to a container that also has id 3, writes type and
            // id together. A type is never left paired with an old id.
            writer.writeIfChanged(
                std::pair(before.targetType(), before.targetDatabaseId()),
                std::pair(after.targetType(), after.targetDatabaseId()),
                [&] { return rules.setRuleToTargetType(before, after.targetType(), after.targetDatabaseId()); });
            writer.writeIfChanged(before.position(), after.position(),
                                  [&] { return rules.setRuleToPosition(before, after.position()); });
        }};
    const bool stored = overwriteRecord(db->userDatabase(), oldRecord, newRecord, edit).stored;
    dropCache();
    return stored;
}

bool Model::overwriteAlertRecord(const std::optional<AlertRecord>& oldRecord,
                                 const std::optional<AlertRecord>& newRecord)
{
    // Alert edits reset the alert manager's state for the affected alert. The manager is refreshed
    // afterwards even when nothing was stored.
    DatabaseManager* db = readyDatabase();
    if (!db)
        return false;
    DatabaseAlerts& alerts = *db->alerts();
    const RecordEdit<AlertRecord> edit{
        QStringLiteral("alert"), [&](const AlertRecord& added) { return alerts.addNewAlert(added).has_value(); },
        [&](const AlertRecord& removed) {
            // The alert's state is reset only when the store reports the removal whole.
            const bool removedWhole = alerts.removeAlert(removed);
            if (removedWhole && m_alertManager)
                m_alertManager->resetAlert(removed.databaseId());
            return removedWhole;
        },
        [&](FieldWriter<AlertRecord>& writer, const AlertRecord& before, const AlertRecord& after) {
            writer.writeIfChanged(before.thresholdSec(), after.thresholdSec(),
                                  [&] { return alerts.setAlertToThreshold(before, after.thresholdSec()); });
            writer.writeIfChanged(before.periodType(), after.periodType(),
                                  [&] { return alerts.setAlertToPeriodType(before, after.periodType()); });
            // The subject: one category, or a productivity; writing one clears the other.
            if (after.isSpecificCategory()) {
                // The subject is compared together with its kind. Example: a productivity alert
                // that becomes one for category 4 compares (false, old id) with (true, 4). The
                // pairs differ, so the category is written even if the old id was also 4.
                writer.writeIfChanged(std::pair(before.isSpecificCategory(), before.categoryId()),
                                      std::pair(true, after.categoryId()),
                                      [&] { return alerts.setAlertToCategory(before, after.categoryId()); });
            } else {
                writer.writeIfChanged(std::pair(before.isSpecificCategory(), before.productivity()),
                                      std::pair(false, after.productivity()),
                                      [&] { return alerts.setAlertToProductivity(before, after.productivity()); });
            }
            // The days mask is compared and written as a single value.
            writer.writeIfChanged(before.daysMask(), after.daysMask(),
                                  [&] { return alerts.setAlertToDays(before, after.daysMask()); });
        }};
    // outcome.changed holds the record a stored change produced. When it is empty, nothing is
    // reset here.
    const OverwriteOutcome<AlertRecord> outcome = overwriteRecord(db->userDatabase(), oldRecord, newRecord, edit);
    // Only a change stored whole resets the alert; a failed or empty edit leaves it as it was.
    if (outcome.changed && m_alertManager)
        m_alertManager->resetAlert(outcome.changed->databaseId());
    // The refresh runs whether or not the edit stored anything.
    if (m_alertManager)
        m_alertManager->refresh();
    return outcome.stored;
}

bool Model::overwriteReminderRecord(const std::optional<ReminderRecord>& oldRecord,
                                    const std::optional<ReminderRecord>& newRecord)
{
    DatabaseManager* db = readyDatabase();
    if (!db)
        return false;
    DatabaseAlerts& alerts = *db->alerts();
    // Resets the reminder's timing only when an alert manager exists. The add, remove and change
    // paths all share it.
    const auto resetReminder = [&](const ReminderRecord& reminder) {
        if (m_alertManager)
            m_alertManager->resetReminderTime(reminder.databaseId());
    };
    const RecordEdit<ReminderRecord> edit{
        QStringLiteral("reminder"),
        [&](const ReminderRecord& added) {
            // The reset uses the record the store returns instead of added, because that record
            // carries the stored database id.
            const std::optional<ReminderRecord> stored = alerts.addNewReminder(added);
            if (stored)
                resetReminder(*stored);
            return stored.has_value();
        },
        [&](const ReminderRecord& removed) {
            // Timing is reset only after a whole removal.
            const bool removedWhole = alerts.removeReminder(removed);
            if (removedWhole)
                resetReminder(removed);
            return removedWhole;
        },
        [&](FieldWriter<ReminderRecord>& writer, const ReminderRecord& before, const ReminderRecord& after) {
            writer.writeIfChanged(before.intervalSec(), after.intervalSec(),
                                  [&] { return alerts.setReminderToInterval(before, after.intervalSec()); });
            writer.writeIfChanged(before.name(), after.name(),
                                  [&] { return alerts.setReminderToName(before, after.name()); });
            writer.writeIfChanged(before.daysMask(), after.daysMask(),
                                  [&] { return alerts.setReminderToDays(before, after.daysMask()); });
        }};
    const OverwriteOutcome<ReminderRecord> outcome = overwriteRecord(db->userDatabase(), oldRecord, newRecord, edit);
    // A stored change resets the reminder's timing, so a new interval or days mask takes effect at
    // once.
    if (outcome.changed)
        resetReminder(*outcome.changed);
    if (m_alertManager)
        m_alertManager->refresh();
    return outcome.stored;
}

bool Model::overwriteNoteRecord(const std::optional<NoteRecord>& oldRecord, const std::optional<NoteRecord>& newRecord)
{
    // Notes need no cache or totals update; only the stored flag is returned.
    DatabaseManager* db = readyDatabase();
    if (!db)
        return false;
    DatabaseNotes& notes = *db->notes();
    const RecordEdit<NoteRecord> edit{
        QStringLiteral("note"), [&](const NoteRecord& added) { return notes.addNewNote(added).has_value(); },
        [&](const NoteRecord& removed) { return notes.removeNote(removed); },
        [&](FieldWriter<NoteRecord>& writer, const NoteRecord& before, const NoteRecord& after) {
            // Text is the only writable field.
            writer.writeIfChanged(before.text(), after.text(), [&] { return notes.setNote(before, after.text()); });
        }};
    return overwriteRecord(db->userDatabase(), oldRecord, newRecord, edit).stored;
}

bool Model::overwriteInvoiceRecord(const std::optional<InvoiceRecord>& oldRecord,
                                   const std::optional<InvoiceRecord>& newRecord)
{
    // Invoices bypass overwriteRecord and go straight to the invoice store. With neither record
    // given there is nothing to do, and this early return also guarantees newRecord is set
    // whenever oldRecord is empty below.
    DatabaseManager* db = readyDatabase();
    if (!db || (!oldRecord && !newRecord))
        return false;
    // Example: saving a template as an issued invoice, with oldRecord a template and newRecord
    // not, adds newRecord as a fresh invoice and leaves the template untouched. An issued invoice
    // changed into a template falls through to modifyInvoice.
    DatabaseInvoices& invoices = *db->invoices();
    // A template turned into an issued invoice is a new invoice; the template stays.
    if (!oldRecord || (newRecord && oldRecord->isTemplate() && !newRecord->isTemplate()))
        return invoices.addNewInvoice(*newRecord);
    // Reached only with oldRecord set and outside the template case; an empty newRecord removes
    // the old invoice.
    if (!newRecord)
        return invoices.removeInvoice(*oldRecord);
    return invoices.modifyInvoice(*oldRecord, *newRecord);
}

void Model::updateEventsForAlert(const AlertRecord& alert, const std::optional<AlertWebhook>& webhook,
                                 const std::optional<AlertScript>& script)
{
    // Webhook and script are set or cleared independently. An absent optional removes whatever is
    // stored for the alert's id.
    DatabaseManager* db = readyDatabase();
    if (!db)
        return;
    DatabaseAlerts& alerts = *db->alerts();
    // The setters work on a local copy, so the caller's alert is not changed through them.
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
    // Returns false when the stores are not ready.
    return askStores<bool>([&](DatabaseManager& db) { return db.invoices()->setInvoiceWithId(invoiceId, paidState); });
}

// Manual time.

ManualTimeBooking Model::bookManualTime(const SingleHistoryRecord& record)
{
    // Returns storeFailed both when the stores are not ready and when the buffer cannot be
    // written. Only a booked result recomputes today's totals.
    DatabaseManager* db = readyDatabase();
    if (!db)
        return ManualTimeBooking::storeFailed;
    // A minute still in the buffer is invisible to the overlap check; written, it refuses the booking.
    // While the buffer cannot be written the booking could double it, so it waits.
    if (m_cache && !m_cache->dumpToDatabase()) {
        Log::error(QStringLiteral("Manual time is not booked: the tracked history could not be written first"));
        return ManualTimeBooking::storeFailed;
    }
    // The manual time store decides the outcome. Any result other than booked is returned
    // unchanged, and totals stay as they were.
    const ManualTimeBooking booking = db->manualTime()->bookManualTime(record);
    if (booking == ManualTimeBooking::booked)
        refreshTodayDynamicTotals();
    return booking;
}

bool Model::removeManualTime(int activityId, const TimeRange& range)
{
    // Time is removed only for manual activities. Tracked and container activities, unknown ids
    // and unready stores all give false.
    DatabaseManager* db = readyDatabase();
    if (!db)
        return false;
    // The id is looked up together with the manual activity wrapper app, which the apps store
    // finds or adds.
    const std::optional<ActivityRecord> activity =
        db->activities()->activityForId(activityId, db->apps()->findOrAddManualActivityWrapper());
    if (!activity || activity->title().source() != TitleSource::manualActivity)
        return false;
    // Totals are recomputed only after the history store reports the time removed.
    if (!db->history()->removeTimeForActivityId(activityId, range))
        return false;
    refreshTodayDynamicTotals();
    return true;
}

bool Model::setManualActivityPositions(const QList<ActivityRecord>& manualActivities)
{
    DatabaseManager* db = readyDatabase();
    // Returns false when the stores are not ready; otherwise the activities store's own result.
    return db && db->activities()->setManualActivityPositions(manualActivities);
}

// Queries.

QHash<int, int> Model::findCategoriesForActivityIds(const QList<int>& activityIds)
{
    // Returns an empty hash when the stores are not ready.
    return askStores<QHash<int, int>>(
        [&](DatabaseManager& db) { return db.activities()->findCategoriesForActivityIds(activityIds); });
}

QList<ActivityRecord> Model::findIgnoredActivitiesAndApps()
{
    // Ignored applications come first, each wrapped as an activity with id -1 whose title is the
    // app's localized name. Ignored activities from the activities store follow.
    return askStores<QList<ActivityRecord>>([](DatabaseManager& db) {
        QList<ActivityRecord> ignored;
        for (const AppRecord& app : db.apps()->findIgnored()) {
            const std::optional<Title> title = Title::titleWithText(app.localizedName(), TitleSource::applicationName);
            // An app whose name cannot form a title is logged and left out, so the rest of the
            // list is still returned.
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
    // Returns std::nullopt when the stores are not ready; otherwise the apps store finds the
    // wrapper app or adds it.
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
    // Returns an empty map when the stores are not ready.
    return askStores<QMap<int, CategoryRecord>>([](DatabaseManager& db) { return db.categories()->findCategories(); });
}

int Model::categoryIdByName(const QString& name)
{
    DatabaseManager* db = readyDatabase();
    // Returns -1 when the stores are not ready.
    return db ? db->categories()->categoryUserIdByName(name) : -1;
}

QList<ProjectRecord> Model::findActiveProjects(bool active)
{
    QList<ProjectRecord> projects =
        askStores<QList<ProjectRecord>>([&](DatabaseManager& db) { return db.projects()->findActiveProjects(active); });
    // Only sorting mode 2 reorders the stores' list, by title. stable_sort keeps the stores' order
    // among equal titles. Without a state, the list keeps the stores' order.
    if (m_state && m_state->uiState().projectsListSortingMode() == 2) {
        std::stable_sort(projects.begin(), projects.end(),
                         [](const ProjectRecord& a, const ProjectRecord& b) { return a.title() < b.title(); });
    }
    return projects;
}

qint64 Model::findDurationForProjectId(int projectId)
{
    // The table list is built first. When the stores are not ready it is empty, and askStores then
    // returns 0 anyway.
    const QStringList tables = allHistoryTables();
    return askStores<qint64>(
        [&](DatabaseManager& db) { return db.projects()->findDurationForProjectId(projectId, tables); });
}

QList<ProjectTotals> Model::findGroupedDurationsForProjectId(int projectId, qint64 frameLength)
{
    // frameLength is passed to the projects store unchanged, along with every history table.
    const QStringList tables = allHistoryTables();
    return askStores<QList<ProjectTotals>>([&](DatabaseManager& db) {
        return db.projects()->findGroupedDurationsForProjectId(projectId, frameLength, tables);
    });
}

bool Model::assignRecords(const QList<int>& activityIds, const TimeRange& range, int fromProject, int toProject)
{
    // Returns false when the stores are not ready; otherwise the history store's result.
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
    // Returns -1 when the stores are not ready, where an askStores query would return 0.
    // findProjectTimestampAfter does the same.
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
    // Returns an empty hash when the stores are not ready.
    return askStores<QHash<QString, Decimal>>(
        [&](DatabaseManager& db) { return db.invoices()->ratesForProject(projectId); });
}

std::optional<InvoiceRecord> Model::templateForProject(qint32 projectId)
{
    // Returns std::nullopt when the stores are not ready; lastTemplate does the same.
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
    // Returns a default-constructed AlertsAndReminders when the stores are not ready.
    return askStores<AlertsAndReminders>([](DatabaseManager& db) { return db.alerts()->findAlertsAndReminders(); });
}

QList<NoteRecord> Model::findNotesForTimeRange(const TimeRange& range)
{
    return askStores<QList<NoteRecord>>([&](DatabaseManager& db) { return db.notes()->findNotesForTimeRange(range); });
}

qint64 Model::firstHistoryRecordStartTime()
{
    // Returns 0 when the stores are not ready.
    return askStores<qint64>([](DatabaseManager& db) { return db.history()->firstRecordStartTime(); });
}

// Maintenance.

bool Model::removeHistoryFromFuture()
{
    // The order matters. Buffered seconds are written first, then a timestamped backup is made,
    // and only then is future history removed and the export manager notified.
    DatabaseManager* db = readyDatabase();
    if (!db)
        return false;
    // Tracked seconds still held in memory are history too: written first, those from the future go
    // with the rest, instead of being written after it and holding off every span tracked from now on.
    saveCache();
    // Without a copy to go back to, nothing is deleted.
    if (!db->createTimestampBackup()) {
        Log::error(QStringLiteral("History from the future is kept: the backup before removing it failed"));
        return false;
    }
    // Once the backup exists, the removal runs and the method reports true.
    db->history()->removeHistoryFromFuture();
    if (m_exportManager)
        m_exportManager->historyFromFutureRemoved();
    return true;
}

bool Model::removeHistoryDayRanges(const QList<HistoryDayRange>& ranges)
{
    // Returns false when the stores are not ready.
    return askStores<bool>([&](DatabaseManager& db) { return db.history()->removeHistoryDayRanges(ranges); });
}

bool Model::createCleanupBackup()
{
    // Makes the same timestamped backup that removeHistoryFromFuture makes, but on its own, so it
    // can come before other cleanup steps.
    return askStores<bool>([](DatabaseManager& db) { return db.createTimestampBackup(); });
}

QStringList Model::findOldTables()
{
    const QStringList tables = allHistoryTables();
    // Candidates are chosen among all history tables; the result is empty when the stores are not
    // ready.
    return askStores<QStringList>([&](DatabaseManager& db) { return db.historyTables()->findOldTables(tables); });
}

bool Model::dropOldTables(const QStringList& tables)
{
    // The database is reopened before any table is dropped. If reopening fails, the && stops and
    // no table is dropped.
    return askStores<bool>(
        [&](DatabaseManager& db) { return db.reopenDatabase() && db.historyTables()->dropOldTables(tables); });
}

QSet<int> Model::findActivityIdsOlderThan(qint64 time)
{
    // Returns an empty set when the stores are not ready. It pairs with cleanupActivitiesByIds,
    // which takes ids as a list.
    return askStores<QSet<int>>([&](DatabaseManager& db) { return db.activities()->findActivityIdsOlderThan(time); });
}

bool Model::cleanupActivitiesByIds(const QList<int>& activityIds)
{
    return askStores<bool>([&](DatabaseManager& db) { return db.activities()->cleanupActivitiesByIds(activityIds); });
}

QSet<int> Model::findAppIdsOlderThan(qint64 time)
{
    // Returns an empty set when the stores are not ready. It pairs with cleanupAppsByIds below.
    return askStores<QSet<int>>([&](DatabaseManager& db) { return db.apps()->findAppIdsOlderThan(time); });
}

bool Model::cleanupAppsByIds(const QList<int>& appIds)
{
    // Returns false when the stores are not ready; otherwise the apps store's cleanupAppByIds
    // result.
    return askStores<bool>([&](DatabaseManager& db) { return db.apps()->cleanupAppByIds(appIds); });
}
