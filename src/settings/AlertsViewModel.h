#pragma once

#include "core/records/AlertEvents.h"
#include "core/records/AlertRecord.h"
#include "core/records/CategoryRecord.h"
#include "core/records/ReminderRecord.h"
#include "shell/base/CommonViewModel.h"

#include <QList>
#include <QMap>
#include <QString>

#include <optional>
#include <variant>

// One row of the alerts table: an alert or a reminder.
using AlertOrReminder = std::variant<AlertRecord, ReminderRecord>;

// The alerts pane's view model: every alert and reminder in one list, sorted as the table asks,
// the texts of the table's cells, and the edits, which go to the Model (which runs the alert check
// again after each).
class AlertsViewModel : public CommonViewModel {
public:
    // The table's columns, in order; only the first three sort.
    enum Column { typeColumn = 0, ruleColumn, daysColumn, eventsColumn };
    static constexpr int columnCount = 4;

    // How the list is sorted: by a column, in an order. None keeps the Model's order (alerts, then
    // reminders, each as stored).
    struct Sorting {
        int column = typeColumn;
        Qt::SortOrder order = Qt::AscendingOrder;
    };
    // "a comes before b" under the ascending order of a column.
    using Comparator = bool (*)(const AlertOrReminder& a, const AlertOrReminder& b);

    explicit AlertsViewModel(Model& model, QObject* parent = nullptr);

    // Reads the list from the Model again and sorts it.
    void reloadData();
    // Keeps the sorting and sorts the current list; a column that does not sort changes nothing and
    // gives false.
    bool sortRecords(const std::optional<Sorting>& sorting);
    const std::optional<Sorting>& sorting() const { return m_sorting; }

    // Add when old is none, remove when new is none, else update; then the list is read again.
    void overwriteAlertRecord(const std::optional<AlertRecord>& oldRecord, const std::optional<AlertRecord>& newRecord);
    void overwriteReminderRecord(const std::optional<ReminderRecord>& oldRecord,
                                 const std::optional<ReminderRecord>& newRecord);
    // Stores (or, given none, removes) the alert's events; the alert's firing state stays as it is.
    void updateEventsForAlert(const AlertRecord& alert, const std::optional<AlertWebhook>& webhook,
                              const std::optional<AlertScript>& script);
    // Calls the webhook and runs the script now, storing nothing.
    void testEvents(const std::optional<AlertWebhook>& webhook, const std::optional<AlertScript>& script) const;

    const QList<AlertOrReminder>& alertsAndReminders() const { return m_alertsAndReminders; }
    std::optional<AlertOrReminder> recordForRow(int row) const;
    int recordsCount() const { return static_cast<int>(m_alertsAndReminders.size()); }

    // Every category by id, read anew on each call.
    QMap<int, CategoryRecord> categories() const;
    // The display name of the category, none when there is no such category.
    std::optional<QString> categoryNameById(int categoryId) const;
    // The internal name of the alert's category, none for a productivity alert or a missing category.
    std::optional<QString> internalCategoryNameForAlert(const AlertRecord& alert) const;
    static std::optional<QString> productivityNameFromType(int productivity);

    // Cell texts.
    QString textForCell(const AlertOrReminder& record, int column) const;
    QString ruleDescriptionForAlert(const AlertRecord& alert) const;
    static QString ruleDescriptionForReminder(const ReminderRecord& reminder);
    static QString daysStringForMask(const QString& daysMask);
    // Whole hours as hours, anything else with its minutes.
    static QString durationText(qint64 seconds);

    // The ascending comparator of a column; none for a column that does not sort.
    static std::optional<Comparator> comparatorForColumn(int column);
    static bool typeAndRuleComesBefore(const AlertOrReminder& a, const AlertOrReminder& b);
    static bool daysComesBefore(const AlertOrReminder& a, const AlertOrReminder& b);

private:
    void sortCurrentList();

    QList<AlertOrReminder> m_alertsAndReminders;
    std::optional<Sorting> m_sorting;
};
