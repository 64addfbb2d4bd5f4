#pragma once

#include "core/records/AlertEvents.h"
#include "core/records/AlertRecord.h"
#include "core/records/ReminderRecord.h"

#include <QList>
#include <QMap>
#include <QString>

#include <optional>

class DatabaseConnection;
class DatabaseCursor;

// Every stored alert (with its webhook and script) and every reminder, each list in row order.
struct AlertsAndReminders {
    QList<AlertRecord> alerts;
    QList<ReminderRecord> reminders;

    bool isEmpty() const { return alerts.isEmpty() && reminders.isEmpty(); }
};

// The user's alerts and reminders: tables Alerts, AlertWebhooks, AlertWebhookParameters, AlertScripts
// and Reminders. An alert watches either a productivity level or a category and has at most one webhook
// and one script; child rows are removed before their parent, as foreign keys are enforced and nothing
// cascades. Every edit of more than one statement is one transaction. Webhook addresses and parameter
// values may hold access tokens, so they never appear in a log line.
class DatabaseAlerts {
public:
    explicit DatabaseAlerts(DatabaseConnection& userDatabase);

    AlertsAndReminders findAlertsAndReminders();
    // The alert of the row with its webhook and script read from their tables.
    AlertRecord alertRecordFromResult(const DatabaseCursor& cursor);
    static ReminderRecord reminderRecordFromResult(const DatabaseCursor& cursor);

    // The stored alert read back, without events (those are stored by setWebhook and setScript), or none.
    std::optional<AlertRecord> addNewAlert(const AlertRecord& alert);
    // Removes the alert's webhook with its parameters, its script and the alert, all or nothing.
    bool removeAlert(const AlertRecord& alert);

    // Each setter writes the field and gives the alert or reminder read back, or none; the record given
    // is never changed.
    std::optional<AlertRecord> setAlertToThreshold(const AlertRecord& alert, qint64 thresholdSec);
    std::optional<AlertRecord> setAlertToPeriodType(const AlertRecord& alert, quint64 periodType);
    // Makes it a productivity alert (no category).
    std::optional<AlertRecord> setAlertToProductivity(const AlertRecord& alert, int productivity);
    // Makes it a category alert (no productivity).
    std::optional<AlertRecord> setAlertToCategory(const AlertRecord& alert, int categoryId);
    // None, without writing, unless the mask has exactly seven characters.
    std::optional<AlertRecord> setAlertToDays(const AlertRecord& alert, const QString& daysMask);

    std::optional<ReminderRecord> addNewReminder(const ReminderRecord& reminder);
    bool removeReminder(const ReminderRecord& reminder);
    std::optional<ReminderRecord> setReminderToInterval(const ReminderRecord& reminder, qint64 intervalSec);
    // None, without writing, for a missing or empty name.
    std::optional<ReminderRecord> setReminderToName(const ReminderRecord& reminder, const std::optional<QString>& name);
    // None, without writing, unless the mask has exactly seven characters.
    std::optional<ReminderRecord> setReminderToDays(const ReminderRecord& reminder, const QString& daysMask);

    // The alert's first webhook with its parameters, or none.
    std::optional<AlertWebhook> webhookForAlert(int alertId);
    // True when the alert has no webhook afterwards.
    bool removeWebhookForAlert(int alertId);
    bool removeParametersForWebhook(int webhookId);
    // Replaces the alert's webhook, in one transaction. On success the alert record holds the stored
    // webhook (and its script as before) and a copy of it is given. A webhook without an address removes
    // the stored one and gives none. On any failure the stored webhook is left as it was and none is given.
    std::optional<AlertRecord> setWebhook(const AlertWebhook& webhook, AlertRecord& alert);
    // Stores every pair under the webhook, all or none; false when one could not be stored.
    bool setParameters(const QMap<QString, QString>& parameters, int webhookId);

    // The alert's first script, or none.
    std::optional<AlertScript> scriptForAlert(int alertId);
    // True when the alert has no script afterwards.
    bool removeScriptForAlert(int alertId);
    // Replaces the alert's script, like setWebhook; a script without text removes the stored one.
    std::optional<AlertRecord> setScript(const AlertScript& script, AlertRecord& alert);

private:
    struct UpdateLines {
        QString updateFailure;
        QString readBackFailure;
    };
    std::optional<AlertRecord> updateAlert(const AlertRecord& alert, const QString& sql, const QVariant& value,
                                           const UpdateLines& lines);
    std::optional<ReminderRecord> updateReminder(const ReminderRecord& reminder, const QString& sql,
                                                 const QVariant& value, const UpdateLines& lines);

    DatabaseConnection& m_database;
};
