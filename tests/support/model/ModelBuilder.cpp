/*
 * Writes test data into a Model's database and answers each stored record with its row id. Apps,
 * activities, tracked history and rates go straight to the stores through ModelStores, which may
 * answer null before the database is ready. Everything else goes through the Model's overwrite
 * operations, with no old record, so a new row is added. Afterwards each builder reads the Model's
 * lists again and picks the new record by name, number or an id that was not there before. An
 * empty optional means storing or that lookup failed.
 */
#include "ModelBuilder.h"

#include "core/Title.h"
#include "core/database/DatabaseActivities.h"
#include "core/database/DatabaseApps.h"
#include "core/database/DatabaseHistory.h"
#include "core/database/DatabaseInvoices.h"
#include "core/database/DatabaseManager.h"
#include "core/records/SingleHistoryRecord.h"
#include "tracking/Model.h"

#include <algorithm>

// The Model's stores, which only the test support reaches directly.
class ModelStores {
public:
    // Can be null; every caller in this file checks for that and then gives up.
    static DatabaseManager* of(Model& model) { return model.readyDatabase(); }
};

namespace {

// In seconds; historySpan cuts spans at multiples of it.
constexpr qint64 minute = 60;

// Answers a copy of the first record that matches, or none when the list is empty or nothing
// matches.
template <typename Record, typename Matches>
std::optional<Record> findFirst(const QList<Record>& records, Matches matches)
{
    const auto found = std::find_if(records.begin(), records.end(), matches);
    return found == records.end() ? std::nullopt : std::optional<Record>(*found);
}

} // namespace

int ModelBuilder::categoryId(const QString& name)
{
    return m_model.categoryIdByName(name);
}

std::optional<ActivityRecord> ModelBuilder::activity(const QString& bundleId, const QString& title, int source,
                                                     const QString& category)
{
    DatabaseManager* db = ModelStores::of(m_model);
    if (!db)
        return std::nullopt;
    // The app name is the last dot-separated part of the identifier, so "org.example.Editor" gives
    // "Editor"; an identifier with no dot is used whole.
    const std::optional<AppRecord> app = db->apps()->findOrAddApp(bundleId, bundleId.section(QLatin1Char('.'), -1));
    std::optional<ActivityRecord> made = db->activities()->findOrAddActivity(Title::titleWithText(title, source), app);
    // With no category asked for, the activity stays where it was filed.
    if (!made || category.isEmpty())
        return made;
    // The same record with only the category id changed; the found record is passed as the old
    // one, so its row is replaced rather than added.
    const ActivityRecord filed(made->databaseId(), made->title(), made->app(), categoryId(category), made->isIgnored());
    m_model.overwriteActivityRecord(made, filed);
    return filed;
}

bool ModelBuilder::historySpan(const ActivityRecord& activity, qint64 start, qint64 seconds, int projectId)
{
    DatabaseManager* db = ModelStores::of(m_model);
    if (!db || seconds <= 0)
        return false;
    QList<SingleHistoryRecord> spans;
    // Each pass ends at the next minute boundary or at the span's end, whichever is first. For
    // start 100 and seconds 90 this gives 100–120, 120–180 and 180–190, that is 20, 60 and 10
    // seconds.
    for (qint64 at = start; at < start + seconds;) {
        const qint64 end = std::min(start + seconds, (at / minute + 1) * minute);
        SingleHistoryRecord span(activity);
        SingleTimeRecord time(at);
        time.addDuration(end - at);
        span.setTime(time);
        span.setProjectDatabaseId(projectId);
        spans.append(span);
        at = end;
    }
    // Written as a manual batch would be, so spans older than the newest stored one are kept too.
    return db->history()->recordActivityHistory(spans, true);
}

std::optional<ActivityRecord> ModelBuilder::manualActivity(const QString& name, const QString& category)
{
    // An exact title match means a repeated name answers the existing activity, and the category
    // argument is then ignored.
    const auto named = [&name](const ActivityRecord& activity) { return activity.title().text() == name; };
    if (const std::optional<ActivityRecord> found = findFirst(m_model.findManualActivities(), named))
        return found;
    const std::optional<AppRecord> wrapper = m_model.findOrAddManualActivityWrapper();
    const std::optional<Title> title = Title::titleWithText(name, 999);
    if (!wrapper || !title)
        return std::nullopt;
    // With no category given, a new manual activity is filed under "uncategorized".
    const int categoryIdForNew =
        category.isEmpty() ? categoryId(QStringLiteral("uncategorized")) : categoryId(category);
    // -1 marks a new row; the stored id comes from reading the list again, which answers none if
    // the overwrite stored nothing.
    m_model.overwriteActivityRecord(std::nullopt, ActivityRecord(-1, *title, wrapper, categoryIdForNew, false));
    return findFirst(m_model.findManualActivities(), named);
}

bool ModelBuilder::manualTime(const QString& activityName, qint64 start, qint64 seconds, int projectId)
{
    // Uses the default category, so an activity made here lands in "uncategorized".
    const std::optional<ActivityRecord> activity = manualActivity(activityName);
    if (!activity)
        return false;
    SingleHistoryRecord record(*activity);
    SingleTimeRecord time(start);
    time.addDuration(seconds);
    record.setTime(time);
    record.setProjectDatabaseId(projectId);
    return m_model.recordManualTime(record);
}

std::optional<ProjectRecord> ModelBuilder::project(const QString& title, const QString& hexColor, bool archived)
{
    // Counts the projects of both groups, so the new one gets the next position after all of them;
    // with 3 active and 2 archived projects it gets 5.
    const qsizetype position = m_model.findActiveProjects(true).size() + m_model.findActiveProjects(false).size();
    m_model.overwriteProjectRecord(std::nullopt, ProjectRecord(-1, title, hexColor, archived, int(position)));
    const auto titled = [&title](const ProjectRecord& project) { return project.title() == title; };
    // Looks only in the group the project went into. A duplicate title answers the first match,
    // which may be an older project.
    if (std::optional<ProjectRecord> found = findFirst(m_model.findActiveProjects(!archived), titled))
        return found;
    return std::nullopt;
}

std::optional<ProjectRecord> ModelBuilder::projectWithRates(const QString& title, const Decimal& defaultRate,
                                                            const QHash<QString, Decimal>& rates)
{
    const std::optional<ProjectRecord> made = project(title);
    DatabaseManager* db = ModelStores::of(m_model);
    if (!made || !db)
        return std::nullopt;
    QHash<QString, Decimal> all = rates;
    // The default rate is kept under the empty key and replaces any empty-key entry in rates.
    all.insert(QString(), defaultRate);
    // The project is already stored at this point, so a failure here leaves it in place and still
    // answers none.
    if (!db->invoices()->setRates(all, made->databaseId()))
        return std::nullopt;
    return made;
}

std::optional<InvoiceRecord> ModelBuilder::invoice(const ProjectRecord& project, const QString& number,
                                                   const QList<InvoiceItem>& items, const QString& currency, bool paid)
{
    InvoiceRecord record(-1, false, project.databaseId(), paid);
    // The number, a fixed period, manual items with no ranges and the currency are all set before
    // seal().
    record.setupNumber(number, QStringLiteral("2026-03-01"), QStringLiteral("2026-03-31"));
    record.setupInvoicedRanges({}, items, InvoiceRecord::itemsModeManual);
    record.setupCurrencyCode(currency, true, false);
    record.seal();
    if (!m_model.overwriteInvoiceRecord(std::nullopt, record))
        return std::nullopt;
    const auto numbered = [&number](const InvoiceRecord& invoice) { return invoice.number() == number; };
    // Matched by number within this project's invoices only.
    return findFirst(m_model.invoicesForProject(project.databaseId()), numbered);
}

std::optional<RuleRecord> ModelBuilder::rule(int sourceType, int matchType, const QString& matchString, int targetType,
                                             int targetId)
{
    // The snapshot serves both purposes: its size puts the new rule last, and its ids tell the new
    // rule apart from rules with the same match string.
    const QList<RuleRecord> before = m_model.findRules();
    m_model.overwriteRuleRecord(
        std::nullopt, RuleRecord(-1, sourceType, matchType, matchString, targetType, targetId, int(before.size())));
    const auto isNew = [&before](const RuleRecord& rule) {
        return std::none_of(before.begin(), before.end(),
                            [&rule](const RuleRecord& old) { return old.databaseId() == rule.databaseId(); });
    };
    // Answers none when the overwrite added nothing, since every id is then already in the
    // snapshot.
    return findFirst(m_model.findRules(), isNew);
}

std::optional<AlertRecord> ModelBuilder::productivityAlert(qint64 thresholdSec, int productivity, quint64 periodType,
                                                           const QString& daysMask)
{
    return alert(AlertRecord::productivityAlert(-1, thresholdSec, periodType, productivity, daysMask));
}

std::optional<AlertRecord> ModelBuilder::categoryAlert(qint64 thresholdSec, const QString& category, quint64 periodType,
                                                       const QString& daysMask)
{
    // An unknown category name is passed on as whatever categoryId answers for it.
    return alert(AlertRecord::categoryAlert(-1, thresholdSec, periodType, categoryId(category), daysMask));
}

std::optional<AlertRecord> ModelBuilder::alert(const AlertRecord& alert)
{
    // Finds the new alert by an id missing from this snapshot, the same way rule() does.
    const QList<AlertRecord> before = m_model.findAlertsAndReminders().alerts;
    m_model.overwriteAlertRecord(std::nullopt, alert);
    const auto isNew = [&before](const AlertRecord& alert) {
        return std::none_of(before.begin(), before.end(),
                            [&alert](const AlertRecord& old) { return old.databaseId() == alert.databaseId(); });
    };
    return findFirst(m_model.findAlertsAndReminders().alerts, isNew);
}

std::optional<ReminderRecord> ModelBuilder::reminder(qint64 intervalSec, const QString& name, const QString& daysMask)
{
    m_model.overwriteReminderRecord(std::nullopt, ReminderRecord(-1, intervalSec, name, daysMask));
    const auto named = [&name](const ReminderRecord& reminder) { return reminder.name() == name; };
    // Matched by name, so a duplicate name answers the first reminder with it.
    return findFirst(m_model.findAlertsAndReminders().reminders, named);
}

std::optional<NoteRecord> ModelBuilder::note(qint64 timestamp, const QString& text)
{
    m_model.overwriteNoteRecord(std::nullopt, NoteRecord(-1, timestamp, text));
    const auto matches = [&](const NoteRecord& note) { return note.timestamp() == timestamp && note.text() == text; };
    // The range [timestamp, timestamp + 1) covers just that second; both the time and the text
    // must match.
    return findFirst(m_model.findNotesForTimeRange(TimeRange::withBounds(timestamp, timestamp + 1)), matches);
}
