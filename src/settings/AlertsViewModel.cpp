/*
 * Keeps one flat list of alert and reminder records read from the Model, alerts first and then
 * reminders. The list is stable-sorted with the comparator of the chosen column each time it is
 * read again or the sorting changes. Each edit goes to the Model and then reloads the list, so
 * after an edit the list shows the stored data in the current sorting. Cell texts are built per
 * column from localized formats, category lookups and weekday names. Comparators are plain static
 * function pointers, so the table model can ask whether a column sorts without an instance.
 */
#include "settings/AlertsViewModel.h"

#include "core/Localizer.h"
#include "core/Log.h"
#include "core/TimeTools.h"
#include "core/WeekdayTools.h"
#include "tracking/Model.h"

#include <algorithm>

namespace {

QString text(const char* key)
{
    return Localizer::text(QString::fromLatin1(key));
}

// Counts the selected weekdays: a mask "1100000" gives 2. Only the days comparator uses it.
qsizetype daysSet(const AlertOrReminder& record)
{
    // Both record types have daysMask, so the generic lambda reads it whichever alternative the
    // variant holds.
    const QString& mask = std::visit([](const auto& r) -> const QString& { return r.daysMask(); }, record);
    return mask.count(QLatin1Char('1'));
}

} // namespace

AlertsViewModel::AlertsViewModel(Model& model, QObject* parent) : CommonViewModel(model, parent)
{
    // The list is filled at construction, before any table asks for rows.
    reloadData();
}

void AlertsViewModel::reloadData()
{
    const AlertsAndReminders stored = model().findAlertsAndReminders();
    // The list is cleared before appending, so a reload replaces it rather than growing it. The
    // stored sorting is applied again because the fresh list comes back in the Model's order.
    m_alertsAndReminders.clear();
    for (const AlertRecord& alert : stored.alerts)
        m_alertsAndReminders.append(alert);
    for (const ReminderRecord& reminder : stored.reminders)
        m_alertsAndReminders.append(reminder);
    sortCurrentList();
}

bool AlertsViewModel::sortRecords(const std::optional<Sorting>& sorting)
{
    // The column is checked before anything is stored, so a column that does not sort keeps the
    // previous sorting and order.
    if (sorting && !comparatorForColumn(sorting->column))
        return false;
    m_sorting = sorting;
    sortCurrentList();
    return true;
}

void AlertsViewModel::sortCurrentList()
{
    if (!m_sorting)
        return;
    const std::optional<Comparator> comes = comparatorForColumn(m_sorting->column);
    if (!comes)
        return;
    // For descending order the arguments are swapped, not the result negated, so equal records
    // still compare false both ways. Two alerts with equal thresholds therefore keep their Model
    // order in either direction.
    const bool ascending = m_sorting->order == Qt::AscendingOrder;
    std::stable_sort(m_alertsAndReminders.begin(), m_alertsAndReminders.end(),
                     [&](const AlertOrReminder& a, const AlertOrReminder& b) {
                         return ascending ? (*comes)(a, b) : (*comes)(b, a);
                     });
}

void AlertsViewModel::overwriteAlertRecord(const std::optional<AlertRecord>& oldRecord,
                                           const std::optional<AlertRecord>& newRecord)
{
    model().overwriteAlertRecord(oldRecord, newRecord);
    // Reloading after the Model write lets the table show the record just added, changed or
    // removed, placed by the current sorting.
    reloadData();
}

void AlertsViewModel::overwriteReminderRecord(const std::optional<ReminderRecord>& oldRecord,
                                              const std::optional<ReminderRecord>& newRecord)
{
    model().overwriteReminderRecord(oldRecord, newRecord);
    reloadData();
}

void AlertsViewModel::updateEventsForAlert(const AlertRecord& alert, const std::optional<AlertWebhook>& webhook,
                                           const std::optional<AlertScript>& script)
{
    model().updateEventsForAlert(alert, webhook, script);
    reloadData();
}

void AlertsViewModel::testEvents(const std::optional<AlertWebhook>& webhook,
                                 const std::optional<AlertScript>& script) const
{
    AlertEngine* engine = model().alertManager();
    // With no alert engine, neither the webhook nor the script is run; only an error is logged.
    if (!engine) {
        Log::error(QStringLiteral("No alert engine to test the events with!"));
        return;
    }
    engine->callWebhook(webhook);
    engine->executeScript(script);
}

std::optional<AlertOrReminder> AlertsViewModel::recordForRow(int row) const
{
    if (row < 0 || row >= recordsCount())
        return std::nullopt;
    return m_alertsAndReminders.at(row);
}

QMap<int, CategoryRecord> AlertsViewModel::categories() const
{
    return model().findAllCategories();
}

std::optional<QString> AlertsViewModel::categoryNameById(int categoryId) const
{
    // categories() asks the Model again on each call, so every lookup reads all the categories.
    const QMap<int, CategoryRecord> all = categories();
    const auto found = all.constFind(categoryId);
    if (found == all.cend())
        return std::nullopt;
    // The display name is used when one is set; otherwise the internal name is used.
    return found->displayName().value_or(found->name());
}

std::optional<QString> AlertsViewModel::internalCategoryNameForAlert(const AlertRecord& alert) const
{
    // A productivity alert watches a productivity level rather than a category, so it has no
    // category name.
    if (!alert.isSpecificCategory())
        return std::nullopt;
    const QMap<int, CategoryRecord> all = categories();
    const auto found = all.constFind(alert.categoryId());
    if (found == all.cend())
        return std::nullopt;
    return found->name();
}

std::optional<QString> AlertsViewModel::productivityNameFromType(int productivity)
{
    // The values 1, 0 and -1 map to productive, neutral and distractive. Any other value gives
    // none, which shows as an empty name in the rule text.
    switch (productivity) {
    case 1:
        return text("alerts.table.edit.popover.productive");
    case 0:
        return text("alerts.table.edit.popover.neutral");
    case -1:
        return text("alerts.table.edit.popover.distractive");
    default:
        return std::nullopt;
    }
}

QString AlertsViewModel::textForCell(const AlertOrReminder& record, int column) const
{
    // The variant holds exactly one alternative, so exactly one of these pointers is set. The
    // branches below use reminder only when alert is null.
    const auto* alert = std::get_if<AlertRecord>(&record);
    const auto* reminder = std::get_if<ReminderRecord>(&record);
    switch (column) {
    case typeColumn:
        return alert ? text("alerts.table.types.alert") : text("alerts.table.types.reminder");
    case ruleColumn:
        return alert ? ruleDescriptionForAlert(*alert) : ruleDescriptionForReminder(*reminder);
    case daysColumn:
        return daysStringForMask(alert ? alert->daysMask() : reminder->daysMask());
    case eventsColumn:
        // Reminders have no events, so this column shows a dash for them.
        if (!alert)
            return QStringLiteral("\u2013");
        return alert->hasEvents() ? QStringLiteral("Yes") : QStringLiteral("No");
    default:
        return {};
    }
}

QString AlertsViewModel::ruleDescriptionForAlert(const AlertRecord& alert) const
{
    // A category alert names its category. Any other alert names its productivity level. A name
    // that cannot be found becomes an empty string in the text.
    const std::optional<QString> watched = alert.isSpecificCategory() ? categoryNameById(alert.categoryId())
                                                                      : productivityNameFromType(alert.productivity());
    // Only the last-sixty-minutes period uses the 60-minute format. Every other period type uses
    // the today format.
    const char* format = alert.periodType() == AlertRecord::periodLastSixtyMinutes ? "alerts.table.notification.60min"
                                                                                   : "alerts.table.notification.today";
    return text(format).arg(watched.value_or(QString()), durationText(alert.thresholdSec()));
}

QString AlertsViewModel::ruleDescriptionForReminder(const ReminderRecord& reminder)
{
    return text("alerts.table.reminder").arg(reminder.name(), durationText(reminder.intervalSec()));
}

QString AlertsViewModel::durationText(qint64 seconds)
{
    // A whole number of hours, such as 7200, passes 2. Any other value, such as 5400, passes 3, so
    // its minutes are shown as well.
    return TimeTools::localizedDurationStringFor(seconds, seconds % 3600 == 0 ? 2 : 3);
}

QString AlertsViewModel::daysStringForMask(const QString& daysMask)
{
    // A mask of exactly daysInWeek characters, all of them '1', gives the all-days text rather
    // than a list of names.
    if (daysMask.size() == WeekdayTools::daysInWeek && daysMask.count(QLatin1Char('1')) == WeekdayTools::daysInWeek)
        return text("alerts.table.all-days");
    QStringList names;
    // Only the first daysInWeek characters are read. A mask "1010000" gives the names for indices
    // 0 and 2, joined by ", ". A mask with no '1' gives an empty string.
    for (int i = 0; i < std::min<int>(daysMask.size(), WeekdayTools::daysInWeek); ++i) {
        if (daysMask.at(i) == QLatin1Char('1'))
            names.append(WeekdayTools::dayNameForIndex(i, true));
    }
    return names.join(QStringLiteral(", "));
}

std::optional<AlertsViewModel::Comparator> AlertsViewModel::comparatorForColumn(int column)
{
    switch (column) {
    // The type and rule columns share one comparator, so sorting by either gives the same order.
    case typeColumn:
    case ruleColumn:
        return &typeAndRuleComesBefore;
    case daysColumn:
        return &daysComesBefore;
    default:
        return std::nullopt;
    }
}

bool AlertsViewModel::typeAndRuleComesBefore(const AlertOrReminder& a, const AlertOrReminder& b)
{
    const auto* alertA = std::get_if<AlertRecord>(&a);
    const auto* alertB = std::get_if<AlertRecord>(&b);
    if (alertA && alertB)
        return alertA->thresholdSec() > alertB->thresholdSec();
    if (alertA || alertB)
        return alertA != nullptr;
    const QString& nameA = std::get<ReminderRecord>(a).name();
    const QString& nameB = std::get<ReminderRecord>(b).name();
    // When either reminder's name is empty, the pair is treated as neither before the other.
    if (nameA.isEmpty() || nameB.isEmpty())
        return false;
    return QString::compare(nameA, nameB, Qt::CaseInsensitive) < 0;
}

bool AlertsViewModel::daysComesBefore(const AlertOrReminder& a, const AlertOrReminder& b)
{
    // More selected days come first: a mask with seven '1's comes before a mask with two.
    return daysSet(a) > daysSet(b);
}
