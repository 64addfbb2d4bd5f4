#include "core/database/DatabaseAlerts.h"

#include "core/Log.h"
#include "core/database/DatabaseConnection.h"
#include "core/database/DatabaseRowEdits.h"
#include "core/database/DatabaseTransaction.h"

namespace {

bool isDaysMask(const QString& daysMask)
{
    return daysMask.size() == 7;
}

QList<int> idsOfRows(DatabaseCursor cursor)
{
    QList<int> ids;
    while (cursor.next())
        ids.append(cursor.intValue(QStringLiteral("_id")));
    return ids;
}

} // namespace

DatabaseAlerts::DatabaseAlerts(DatabaseConnection& userDatabase) : m_database(userDatabase) {}

AlertsAndReminders DatabaseAlerts::findAlertsAndReminders()
{
    AlertsAndReminders found;
    DatabaseCursor alerts = m_database.query(QStringLiteral("SELECT * FROM Alerts ORDER BY _id ASC;"));
    while (alerts.next())
        found.alerts.append(alertRecordFromResult(alerts));
    DatabaseCursor reminders = m_database.query(QStringLiteral("SELECT * FROM Reminders ORDER BY _id ASC;"));
    while (reminders.next())
        found.reminders.append(reminderRecordFromResult(reminders));
    return found;
}

AlertRecord DatabaseAlerts::alertRecordFromResult(const DatabaseCursor& cursor)
{
    const int id = cursor.intValue(QStringLiteral("_id"));
    const qint64 threshold = cursor.int64Value(QStringLiteral("threshold_sec"));
    const quint64 periodType = quint64(cursor.intValue(QStringLiteral("period_type")));
    const QString daysMask = cursor.textValue(QStringLiteral("days_mask")).value_or(QString());
    AlertRecord alert =
        cursor.isNull(QStringLiteral("productivity_type"))
            ? AlertRecord::categoryAlert(id, threshold, periodType, cursor.intValue(QStringLiteral("category_id")),
                                         daysMask)
            : AlertRecord::productivityAlert(id, threshold, periodType,
                                             cursor.intValue(QStringLiteral("productivity_type")), daysMask);
    alert.setupWebhook(webhookForAlert(id), scriptForAlert(id));
    return alert;
}

ReminderRecord DatabaseAlerts::reminderRecordFromResult(const DatabaseCursor& cursor)
{
    return ReminderRecord(cursor.intValue(QStringLiteral("_id")), cursor.int64Value(QStringLiteral("interval_sec")),
                          cursor.textValue(QStringLiteral("name")).value_or(QString()),
                          cursor.textValue(QStringLiteral("days_mask")).value_or(QString()));
}

std::optional<AlertRecord> DatabaseAlerts::addNewAlert(const AlertRecord& alert)
{
    // One of the two watched columns is written; the other stays NULL.
    const std::optional<DatabaseCursor> row =
        alert.isSpecificCategory()
            ? DatabaseRowEdits::insertAndReadBack(
                  m_database, QStringLiteral("Alerts"),
                  QStringLiteral("INSERT INTO Alerts(threshold_sec, category_id, days_mask, period_type)VALUES("
                                 ":threshold_sec, :category_id, :days_mask, :period_type);"),
                  {alert.thresholdSec(), alert.categoryId(), alert.daysMask(), alert.periodType()},
                  QStringLiteral("Can't insert new alert: %1"))
            : DatabaseRowEdits::insertAndReadBack(
                  m_database, QStringLiteral("Alerts"),
                  QStringLiteral("INSERT INTO Alerts(threshold_sec, productivity_type, days_mask, period_type)VALUES("
                                 ":threshold_sec, :productivity_type, :days_mask, :period_type);"),
                  {alert.thresholdSec(), alert.productivity(), alert.daysMask(), alert.periodType()},
                  QStringLiteral("Can't insert new alert: %1"));
    if (!row)
        return std::nullopt;
    return alertRecordFromResult(*row);
}

bool DatabaseAlerts::removeAlert(const AlertRecord& alert)
{
    const int id = alert.databaseId();
    Savepoint savepoint(m_database);
    if (!savepoint.isActive() || !removeWebhookForAlert(id) || !removeScriptForAlert(id))
        return false;
    if (!m_database.execute(QStringLiteral("DELETE FROM Alerts WHERE _id=:id"), {id})) {
        Log::error(QStringLiteral("Can't remove alert %1: %2").arg(id).arg(m_database.lastErrorMessage()));
        return false;
    }
    return savepoint.release();
}

std::optional<AlertRecord> DatabaseAlerts::setAlertToThreshold(const AlertRecord& alert, qint64 thresholdSec)
{
    return updateAlert(alert, QStringLiteral("UPDATE Alerts SET threshold_sec=:threshold_sec WHERE _id=:id;"),
                       thresholdSec,
                       {QStringLiteral("Can't update alert's threshold!"),
                        QStringLiteral("Can't get changed alert (threshold) from the table: %1")});
}

std::optional<AlertRecord> DatabaseAlerts::setAlertToPeriodType(const AlertRecord& alert, quint64 periodType)
{
    return updateAlert(alert, QStringLiteral("UPDATE Alerts SET period_type=:period_type WHERE _id=:id;"), periodType,
                       {QStringLiteral("Can't update alert's period type!"),
                        QStringLiteral("Can't get changed alert (period_type) from the table: %1")});
}

std::optional<AlertRecord> DatabaseAlerts::setAlertToProductivity(const AlertRecord& alert, int productivity)
{
    return updateAlert(
        alert,
        QStringLiteral("UPDATE Alerts SET productivity_type=:productivity_type, category_id=NULL WHERE _id=:id;"),
        productivity,
        {QStringLiteral("Can't update alert's productivity type!"),
         QStringLiteral("Can't get changed alert (productivity_type) from the table: %1")});
}

std::optional<AlertRecord> DatabaseAlerts::setAlertToCategory(const AlertRecord& alert, int categoryId)
{
    return updateAlert(
        alert, QStringLiteral("UPDATE Alerts SET category_id=:category_id, productivity_type=NULL WHERE _id=:id;"),
        categoryId,
        {QStringLiteral("Can't update alert category_id!"),
         QStringLiteral("Can't get changed alert (category_id) from the table: %1")});
}

std::optional<AlertRecord> DatabaseAlerts::setAlertToDays(const AlertRecord& alert, const QString& daysMask)
{
    if (!isDaysMask(daysMask))
        return std::nullopt;
    return updateAlert(alert, QStringLiteral("UPDATE Alerts SET days_mask=:days_mask WHERE _id=:id;"), daysMask,
                       {QStringLiteral("Can't update alert days_mask!"),
                        QStringLiteral("Can't get changed alert (days_mask) from the table: %1")});
}

std::optional<ReminderRecord> DatabaseAlerts::addNewReminder(const ReminderRecord& reminder)
{
    const std::optional<DatabaseCursor> row = DatabaseRowEdits::insertAndReadBack(
        m_database, QStringLiteral("Reminders"),
        QStringLiteral("INSERT INTO Reminders(interval_sec, name, days_mask)VALUES(:interval_sec, :name, :days_mask);"),
        {reminder.intervalSec(), reminder.name(), reminder.daysMask()},
        QStringLiteral("Can't insert new reminder: %1"));
    if (!row)
        return std::nullopt;
    return reminderRecordFromResult(*row);
}

bool DatabaseAlerts::removeReminder(const ReminderRecord& reminder)
{
    if (m_database.execute(QStringLiteral("DELETE FROM Reminders WHERE _id=:id"), {reminder.databaseId()}))
        return true;
    Log::error(
        QStringLiteral("Can't remove reminder %1: %2").arg(reminder.databaseId()).arg(m_database.lastErrorMessage()));
    return false;
}

std::optional<ReminderRecord> DatabaseAlerts::setReminderToInterval(const ReminderRecord& reminder, qint64 intervalSec)
{
    return updateReminder(reminder, QStringLiteral("UPDATE Reminders SET interval_sec=:interval_sec WHERE _id=:id;"),
                          intervalSec,
                          {QStringLiteral("Can't update reminder interval_sec!"),
                           QStringLiteral("Can't get changed reminder (interval_sec) from the table: %1")});
}

std::optional<ReminderRecord> DatabaseAlerts::setReminderToName(const ReminderRecord& reminder,
                                                                const std::optional<QString>& name)
{
    if (!name || name->isEmpty())
        return std::nullopt;
    return updateReminder(reminder, QStringLiteral("UPDATE Reminders SET name=:name WHERE _id=:id;"), *name,
                          {QStringLiteral("Can't update reminder name!"),
                           QStringLiteral("Can't get changed reminder (name) from the table: %1")});
}

std::optional<ReminderRecord> DatabaseAlerts::setReminderToDays(const ReminderRecord& reminder, const QString& daysMask)
{
    if (!isDaysMask(daysMask))
        return std::nullopt;
    return updateReminder(reminder, QStringLiteral("UPDATE Reminders SET days_mask=:days_mask WHERE _id=:id;"),
                          daysMask,
                          {QStringLiteral("Can't update reminder days_mask!"),
                           QStringLiteral("Can't get changed reminder (days_mask) from the table: %1")});
}

std::optional<AlertRecord> DatabaseAlerts::updateAlert(const AlertRecord& alert, const QString& sql,
                                                       const QVariant& value, const UpdateLines& lines)
{
    const std::optional<DatabaseCursor> row =
        DatabaseRowEdits::updateAndReadBack(m_database, QStringLiteral("Alerts"), alert.databaseId(), sql, {value},
                                            lines.updateFailure, lines.readBackFailure);
    if (!row)
        return std::nullopt;
    return alertRecordFromResult(*row);
}

std::optional<ReminderRecord> DatabaseAlerts::updateReminder(const ReminderRecord& reminder, const QString& sql,
                                                             const QVariant& value, const UpdateLines& lines)
{
    const std::optional<DatabaseCursor> row =
        DatabaseRowEdits::updateAndReadBack(m_database, QStringLiteral("Reminders"), reminder.databaseId(), sql,
                                            {value}, lines.updateFailure, lines.readBackFailure);
    if (!row)
        return std::nullopt;
    return reminderRecordFromResult(*row);
}

std::optional<AlertWebhook> DatabaseAlerts::webhookForAlert(int alertId)
{
    DatabaseCursor webhook = m_database.query(
        QStringLiteral("SELECT * FROM AlertWebhooks WHERE alert_id=:alert_id ORDER BY _id ASC LIMIT 1;"), {alertId});
    if (!webhook.next())
        return std::nullopt;
    const int webhookId = webhook.intValue(QStringLiteral("_id"));
    QMap<QString, QString> parameters;
    DatabaseCursor rows = m_database.query(
        QStringLiteral(
            "SELECT * FROM AlertWebhookParameters WHERE alert_webhook_id=:alert_webhook_id ORDER BY _id ASC;"),
        {webhookId});
    while (rows.next())
        parameters.insert(rows.textValue(QStringLiteral("key")).value_or(QString()),
                          rows.textValue(QStringLiteral("value")).value_or(QString()));
    return AlertWebhook(webhookId, webhook.textValue(QStringLiteral("url")).value_or(QString()),
                        quint64(webhook.intValue(QStringLiteral("method"))), parameters);
}

bool DatabaseAlerts::removeWebhookForAlert(int alertId)
{
    // Every webhook row of the alert goes, each after its parameters.
    const QList<int> webhookIds = idsOfRows(
        m_database.query(QStringLiteral("SELECT _id FROM AlertWebhooks WHERE alert_id=:alert_id;"), {alertId}));
    if (webhookIds.isEmpty())
        return true;
    Savepoint savepoint(m_database);
    if (!savepoint.isActive())
        return false;
    for (const int webhookId : webhookIds) {
        if (!removeParametersForWebhook(webhookId))
            return false;
    }
    if (!m_database.execute(QStringLiteral("DELETE FROM AlertWebhooks WHERE alert_id=:alert_id;"), {alertId})) {
        Log::error(
            QStringLiteral("Can't remove webhook for alert %1: %2").arg(alertId).arg(m_database.lastErrorMessage()));
        return false;
    }
    return savepoint.release();
}

bool DatabaseAlerts::removeParametersForWebhook(int webhookId)
{
    if (m_database.execute(
            QStringLiteral("DELETE FROM AlertWebhookParameters WHERE alert_webhook_id=:alert_webhook_id;"),
            {webhookId}))
        return true;
    Log::error(
        QStringLiteral("Can't remove parameters for webhook %1: %2").arg(webhookId).arg(m_database.lastErrorMessage()));
    return false;
}

std::optional<AlertRecord> DatabaseAlerts::setWebhook(const AlertWebhook& webhook, AlertRecord& alert)
{
    Savepoint savepoint(m_database);
    if (!savepoint.isActive() || !removeWebhookForAlert(alert.databaseId()))
        return std::nullopt;
    if (webhook.url().isEmpty()) {
        // Setting a webhook without an address is how a webhook is taken off an alert.
        Log::error(QStringLiteral("Alert webhook is missing URL!"));
        savepoint.release();
        return std::nullopt;
    }
    const std::optional<qint64> webhookId = m_database.insert(
        QStringLiteral("INSERT INTO AlertWebhooks(alert_id, method, url)VALUES(:alert_id, :method, :url);"),
        {alert.databaseId(), webhook.method(), webhook.url()});
    if (!webhookId) {
        Log::error(QStringLiteral("Can't insert new webhook: %1").arg(m_database.lastErrorMessage()));
        return std::nullopt;
    }
    if (!setParameters(webhook.parameters(), int(*webhookId)))
        return std::nullopt;
    const std::optional<AlertWebhook> stored = webhookForAlert(alert.databaseId());
    if (!stored || !savepoint.release())
        return std::nullopt;
    alert.setupWebhook(stored, alert.script());
    return alert;
}

bool DatabaseAlerts::setParameters(const QMap<QString, QString>& parameters, int webhookId)
{
    Savepoint savepoint(m_database);
    if (!savepoint.isActive())
        return false;
    for (auto parameter = parameters.cbegin(); parameter != parameters.cend(); ++parameter) {
        if (!m_database.execute(QStringLiteral("INSERT INTO AlertWebhookParameters(alert_webhook_id, key, "
                                               "value)VALUES(:alert_webhook_id, :key, :value);"),
                                {webhookId, parameter.key(), parameter.value()})) {
            Log::error(QStringLiteral("Can't insert new webhook parameter: %1").arg(m_database.lastErrorMessage()));
            return false;
        }
    }
    return savepoint.release();
}

std::optional<AlertScript> DatabaseAlerts::scriptForAlert(int alertId)
{
    DatabaseCursor cursor = m_database.query(
        QStringLiteral("SELECT * FROM AlertScripts WHERE alert_id=:alert_id ORDER BY _id ASC LIMIT 1;"), {alertId});
    if (!cursor.next())
        return std::nullopt;
    return AlertScript(cursor.intValue(QStringLiteral("_id")), quint64(cursor.intValue(QStringLiteral("type"))),
                       cursor.textValue(QStringLiteral("script")).value_or(QString()));
}

bool DatabaseAlerts::removeScriptForAlert(int alertId)
{
    if (!scriptForAlert(alertId))
        return true;
    if (m_database.execute(QStringLiteral("DELETE FROM AlertScripts WHERE alert_id=:alert_id;"), {alertId}))
        return true;
    Log::error(QStringLiteral("Can't remove script for alert %1: %2").arg(alertId).arg(m_database.lastErrorMessage()));
    return false;
}

std::optional<AlertRecord> DatabaseAlerts::setScript(const AlertScript& script, AlertRecord& alert)
{
    Savepoint savepoint(m_database);
    if (!savepoint.isActive() || !removeScriptForAlert(alert.databaseId()))
        return std::nullopt;
    if (script.text().isEmpty()) {
        // Setting a script without text is how a script is taken off an alert.
        Log::error(QStringLiteral("Alert script is missing text!"));
        savepoint.release();
        return std::nullopt;
    }
    if (!m_database.insert(
            QStringLiteral("INSERT INTO AlertScripts(alert_id, type, script)VALUES(:alert_id, :type, :script);"),
            {alert.databaseId(), script.type(), script.text()})) {
        Log::error(QStringLiteral("Can't insert new alert script: %1").arg(m_database.lastErrorMessage()));
        return std::nullopt;
    }
    const std::optional<AlertScript> stored = scriptForAlert(alert.databaseId());
    if (!stored || !savepoint.release())
        return std::nullopt;
    alert.setupWebhook(alert.webhook(), stored);
    return alert;
}
