#include "StoreTestSupport.h"

#include "LogCapture.h"
#include "core/database/DatabaseAlerts.h"

#include <gtest/gtest.h>

namespace {

const QString secretUrl = QStringLiteral("https://hooks.example.net/services/T0KEN-IN-URL");
const QString secretValue = QStringLiteral("s3cret-parameter-value");

class DatabaseAlertsTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        alerts = manager->alerts();
        ASSERT_NE(alerts, nullptr);
    }

    AlertRecord addProductivityAlert(int productivity = 1, const QString& mask = QStringLiteral("1111100"))
    {
        const std::optional<AlertRecord> alert = alerts->addNewAlert(
            AlertRecord::productivityAlert(-1, 14400, AlertRecord::periodToday, productivity, mask));
        EXPECT_TRUE(alert.has_value());
        return alert.value_or(AlertRecord());
    }

    ReminderRecord addReminder(const QString& name = QStringLiteral("Stretch"))
    {
        const std::optional<ReminderRecord> reminder =
            alerts->addNewReminder(ReminderRecord(-1, 1800, name, QStringLiteral("0111110")));
        EXPECT_TRUE(reminder.has_value());
        return reminder.value_or(ReminderRecord());
    }

    static AlertWebhook webhook(quint64 method, const QMap<QString, QString>& parameters,
                                const QString& url = secretUrl)
    {
        return AlertWebhook(-1, url, method, parameters);
    }

    int rowsOfAlert(const QString& table, int alertId)
    {
        return countRows(table, QStringLiteral("alert_id=%1").arg(alertId));
    }

    int parameterRows() { return countRows(QStringLiteral("AlertWebhookParameters")); }

    // Counts the DELETE statements the connection runs from now on.
    void countDeletes()
    {
        deletes = 0;
        sqlite3_trace_v2(
            user().handle(), SQLITE_TRACE_STMT,
            [](unsigned, void* context, void* statement, void*) {
                if (QString::fromUtf8(sqlite3_sql(static_cast<sqlite3_stmt*>(statement)))
                        .startsWith(QStringLiteral("DELETE")))
                    ++*static_cast<int*>(context);
                return 0;
            },
            &deletes);
    }

    void TearDown() override
    {
        if (manager && user().handle())
            sqlite3_trace_v2(user().handle(), 0, nullptr, nullptr);
    }

    DatabaseAlerts* alerts = nullptr;
    int deletes = 0;
};

TEST_F(DatabaseAlertsTest, ListingGivesAlertsThenReminders)
{
    EXPECT_TRUE(alerts->findAlertsAndReminders().isEmpty());
    const AlertRecord productive = addProductivityAlert(1);
    const AlertRecord distracting = addProductivityAlert(-1);
    const ReminderRecord reminder = addReminder();

    const AlertsAndReminders found = alerts->findAlertsAndReminders();
    EXPECT_EQ(found.alerts, (QList<AlertRecord>{productive, distracting}));
    EXPECT_EQ(found.reminders, QList<ReminderRecord>{reminder});
    EXPECT_FALSE(found.isEmpty());
}

TEST_F(DatabaseAlertsTest, AddedAlertsReadBackAsTheirKind)
{
    const AlertRecord productivity = addProductivityAlert(-1, QStringLiteral("0000011"));
    EXPECT_GT(productivity.databaseId(), 0);
    EXPECT_FALSE(productivity.isSpecificCategory());
    EXPECT_EQ(productivity.productivity(), -1);
    EXPECT_EQ(productivity.thresholdSec(), 14400);
    EXPECT_EQ(productivity.daysMask(), QStringLiteral("0000011"));

    const std::optional<AlertRecord> category = alerts->addNewAlert(AlertRecord::categoryAlert(
        -1, 600, AlertRecord::periodLastSixtyMinutes, anyCategoryId(), QStringLiteral("1111111")));
    ASSERT_TRUE(category.has_value());
    EXPECT_TRUE(category->isSpecificCategory());
    EXPECT_EQ(category->categoryId(), anyCategoryId());
    EXPECT_EQ(category->periodType(), AlertRecord::periodLastSixtyMinutes);
    EXPECT_EQ(countRows(QStringLiteral("Alerts"), QStringLiteral("productivity_type IS NULL")), 1);
}

TEST_F(DatabaseAlertsTest, CategoryAlertForAMissingCategoryIsRefused)
{
    LogCapture log;
    EXPECT_FALSE(alerts
                     ->addNewAlert(AlertRecord::categoryAlert(-1, 600, AlertRecord::periodToday, 987654,
                                                              QStringLiteral("1111111")))
                     .has_value());
    ASSERT_EQ(log.lines().size(), 1);
    EXPECT_TRUE(log.lines().at(0).startsWith(QStringLiteral("~x~> Can't insert new alert: FOREIGN KEY")));
    EXPECT_EQ(countRows(QStringLiteral("Alerts")), 0);
}

TEST_F(DatabaseAlertsTest, AlertSwitchesBetweenProductivityAndCategory)
{
    const AlertRecord alert = addProductivityAlert(1);
    const std::optional<AlertRecord> category = alerts->setAlertToCategory(alert, anyCategoryId());
    ASSERT_TRUE(category.has_value());
    EXPECT_TRUE(category->isSpecificCategory());
    EXPECT_EQ(category->categoryId(), anyCategoryId());
    EXPECT_EQ(countRows(QStringLiteral("Alerts"), QStringLiteral("productivity_type IS NULL")), 1);
    EXPECT_FALSE(alert.isSpecificCategory());

    const std::optional<AlertRecord> back = alerts->setAlertToProductivity(*category, 0);
    ASSERT_TRUE(back.has_value());
    EXPECT_FALSE(back->isSpecificCategory());
    EXPECT_EQ(back->productivity(), 0);
    EXPECT_EQ(countRows(QStringLiteral("Alerts"), QStringLiteral("category_id IS NULL AND productivity_type=0")), 1);
}

TEST_F(DatabaseAlertsTest, ThresholdAndPeriodSettersReadBack)
{
    const AlertRecord alert = addProductivityAlert();
    EXPECT_EQ(alerts->setAlertToThreshold(alert, 3600)->thresholdSec(), 3600);
    EXPECT_EQ(alerts->setAlertToPeriodType(alert, AlertRecord::periodLastSixtyMinutes)->periodType(),
              AlertRecord::periodLastSixtyMinutes);
    const AlertRecord stored = alerts->findAlertsAndReminders().alerts.value(0);
    EXPECT_EQ(stored.thresholdSec(), 3600);
    EXPECT_EQ(stored.periodType(), AlertRecord::periodLastSixtyMinutes);
    EXPECT_EQ(alert.thresholdSec(), 14400);
}

TEST_F(DatabaseAlertsTest, FailedUpdatesLogTheirFixedLines)
{
    const AlertRecord alert = addProductivityAlert();
    const ReminderRecord reminder = addReminder();
    ASSERT_TRUE(user().executeScript(QStringLiteral(
        "CREATE TRIGGER keep_alerts BEFORE UPDATE ON Alerts BEGIN SELECT RAISE(ABORT, 'no'); END; "
        "CREATE TRIGGER keep_reminders BEFORE UPDATE ON Reminders BEGIN SELECT RAISE(ABORT, 'no'); END;")));
    LogCapture log;
    EXPECT_FALSE(alerts->setAlertToThreshold(alert, 1).has_value());
    EXPECT_FALSE(alerts->setAlertToCategory(alert, anyCategoryId()).has_value());
    EXPECT_FALSE(alerts->setReminderToName(reminder, QStringLiteral("new")).has_value());
    EXPECT_EQ(log.lines(), (QStringList{QStringLiteral("~x~> Can't update alert's threshold!"),
                                        QStringLiteral("~x~> Can't update alert category_id!"),
                                        QStringLiteral("~x~> Can't update reminder name!")}));
    const AlertsAndReminders stored = alerts->findAlertsAndReminders();
    EXPECT_EQ(stored.alerts, QList<AlertRecord>{alert});
    EXPECT_EQ(stored.reminders, QList<ReminderRecord>{reminder});
}

TEST_F(DatabaseAlertsTest, DayMasksMustHaveSevenCharacters)
{
    const AlertRecord alert = addProductivityAlert(1, QStringLiteral("1111100"));
    const ReminderRecord reminder = addReminder();
    for (const QString& refused : {QStringLiteral("111110"), QStringLiteral("11111000"), QString()}) {
        EXPECT_FALSE(alerts->setAlertToDays(alert, refused).has_value()) << refused.toStdString();
        EXPECT_FALSE(alerts->setReminderToDays(reminder, refused).has_value()) << refused.toStdString();
    }
    EXPECT_EQ(alerts->findAlertsAndReminders().alerts.value(0).daysMask(), QStringLiteral("1111100"));
    EXPECT_EQ(alerts->findAlertsAndReminders().reminders.value(0).daysMask(), QStringLiteral("0111110"));

    EXPECT_EQ(alerts->setAlertToDays(alert, QStringLiteral("0000000"))->daysMask(), QStringLiteral("0000000"));
    EXPECT_EQ(alerts->setReminderToDays(reminder, QStringLiteral("1000001"))->daysMask(), QStringLiteral("1000001"));
}

TEST_F(DatabaseAlertsTest, ReminderRoundTrip)
{
    const ReminderRecord reminder = addReminder(QStringLiteral("Drink water"));
    EXPECT_GT(reminder.databaseId(), 0);
    EXPECT_EQ(reminder.intervalSec(), 1800);
    EXPECT_EQ(reminder.name(), QStringLiteral("Drink water"));
    EXPECT_EQ(reminder.daysMask(), QStringLiteral("0111110"));

    EXPECT_EQ(alerts->setReminderToInterval(reminder, 900)->intervalSec(), 900);
    EXPECT_EQ(alerts->setReminderToName(reminder, QStringLiteral("Walk"))->name(), QStringLiteral("Walk"));
    EXPECT_FALSE(alerts->setReminderToName(reminder, QString()).has_value());
    EXPECT_FALSE(alerts->setReminderToName(reminder, std::nullopt).has_value());
    EXPECT_EQ(alerts->findAlertsAndReminders().reminders,
              QList<ReminderRecord>{
                  ReminderRecord(reminder.databaseId(), 900, QStringLiteral("Walk"), QStringLiteral("0111110"))});

    EXPECT_TRUE(alerts->removeReminder(reminder));
    EXPECT_TRUE(alerts->findAlertsAndReminders().isEmpty());
}

TEST_F(DatabaseAlertsTest, SetterOnARemovedReminderLogsTheReadBack)
{
    const ReminderRecord reminder = addReminder();
    ASSERT_TRUE(alerts->removeReminder(reminder));
    LogCapture log;
    EXPECT_FALSE(alerts->setReminderToInterval(reminder, 60).has_value());
    ASSERT_EQ(log.lines().size(), 1);
    EXPECT_TRUE(
        log.lines().at(0).startsWith(QStringLiteral("~x~> Can't get changed reminder (interval_sec) from the table:")));
}

TEST_F(DatabaseAlertsTest, WebhookRoundTripKeepsMethodAndParametersInKeyOrder)
{
    AlertRecord alert = addProductivityAlert();
    const QMap<QString, QString> parameters{{QStringLiteral("zeta"), QStringLiteral("last")},
                                            {QStringLiteral("alpha"), secretValue},
                                            {QStringLiteral("mid"), QStringLiteral("a b&c=d")}};
    const std::optional<AlertRecord> stored = alerts->setWebhook(webhook(AlertWebhook::methodGet, parameters), alert);
    ASSERT_TRUE(stored.has_value());
    ASSERT_TRUE(alert.webhook().has_value());
    EXPECT_EQ(stored->webhook(), alert.webhook());
    EXPECT_EQ(alert.webhook()->url(), secretUrl);
    EXPECT_EQ(alert.webhook()->method(), AlertWebhook::methodGet);
    EXPECT_EQ(alert.webhook()->parameters(), parameters);
    EXPECT_EQ(rowsOfAlert(QStringLiteral("AlertWebhooks"), alert.databaseId()), 1);
    EXPECT_EQ(parameterRows(), 3);

    QStringList storedKeys;
    DatabaseCursor rows = user().query(QStringLiteral("SELECT key FROM AlertWebhookParameters ORDER BY _id;"));
    while (rows.next())
        storedKeys.append(rows.textValue(0).value_or(QString()));
    EXPECT_EQ(storedKeys, (QStringList{QStringLiteral("alpha"), QStringLiteral("mid"), QStringLiteral("zeta")}));

    const AlertRecord listed = alerts->findAlertsAndReminders().alerts.value(0);
    EXPECT_EQ(listed.webhook(), alert.webhook());
    EXPECT_EQ(listed.webhook()->parameters().keys(),
              (QStringList{QStringLiteral("alpha"), QStringLiteral("mid"), QStringLiteral("zeta")}));

    ASSERT_TRUE(alerts->setWebhook(webhook(AlertWebhook::methodPost, {{QStringLiteral("only"), QStringLiteral("one")}}),
                                   alert));
    EXPECT_EQ(alert.webhook()->parameters().keys(), QStringList{QStringLiteral("only")});
    EXPECT_EQ(alert.webhook()->method(), AlertWebhook::methodPost);
    EXPECT_EQ(rowsOfAlert(QStringLiteral("AlertWebhooks"), alert.databaseId()), 1);
    EXPECT_EQ(parameterRows(), 1);
}

TEST_F(DatabaseAlertsTest, StoredMethodZeroReadsAsGet)
{
    const AlertRecord alert = addProductivityAlert();
    ASSERT_TRUE(user().execute(QStringLiteral("INSERT INTO AlertWebhooks(alert_id, method, url) VALUES(:a, 0, 'u');"),
                               {alert.databaseId()}));
    EXPECT_EQ(alerts->webhookForAlert(alert.databaseId())->method(), AlertWebhook::methodGet);
}

TEST_F(DatabaseAlertsTest, WebhookWithoutAddressRemovesTheStoredOne)
{
    AlertRecord alert = addProductivityAlert();
    ASSERT_TRUE(alerts->setWebhook(webhook(AlertWebhook::methodGet, {{QStringLiteral("k"), secretValue}}), alert));
    const AlertRecord before = alert;

    LogCapture log;
    EXPECT_FALSE(alerts->setWebhook(webhook(AlertWebhook::methodGet, {}, QString()), alert).has_value());
    EXPECT_EQ(log.lines(), QStringList{QStringLiteral("~x~> Alert webhook is missing URL!")});
    EXPECT_EQ(alert, before);
    EXPECT_EQ(rowsOfAlert(QStringLiteral("AlertWebhooks"), alert.databaseId()), 0);
    EXPECT_EQ(parameterRows(), 0);
    EXPECT_FALSE(alerts->webhookForAlert(alert.databaseId()).has_value());
}

TEST_F(DatabaseAlertsTest, ScriptRoundTripAndRemoval)
{
    AlertRecord alert = addProductivityAlert();
    const std::optional<AlertRecord> stored =
        alerts->setScript(AlertScript(-1, AlertScript::typeScriptSource, QStringLiteral("notify-send done")), alert);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(alert.script()->text(), QStringLiteral("notify-send done"));
    EXPECT_EQ(alert.script()->type(), AlertScript::typeScriptSource);
    EXPECT_EQ(alerts->findAlertsAndReminders().alerts.value(0).script(), alert.script());

    ASSERT_TRUE(alerts->setScript(AlertScript(-1, AlertScript::typeScriptSource, QStringLiteral("second")), alert));
    EXPECT_EQ(rowsOfAlert(QStringLiteral("AlertScripts"), alert.databaseId()), 1);
    EXPECT_EQ(alerts->scriptForAlert(alert.databaseId())->text(), QStringLiteral("second"));

    LogCapture log;
    EXPECT_FALSE(alerts->setScript(AlertScript(-1, AlertScript::typeScriptSource, QString()), alert).has_value());
    EXPECT_EQ(log.lines(), QStringList{QStringLiteral("~x~> Alert script is missing text!")});
    EXPECT_EQ(rowsOfAlert(QStringLiteral("AlertScripts"), alert.databaseId()), 0);
}

TEST_F(DatabaseAlertsTest, WebhookAndScriptKeepEachOther)
{
    AlertRecord alert = addProductivityAlert();
    ASSERT_TRUE(alerts->setScript(AlertScript(-1, AlertScript::typeScriptSource, QStringLiteral("run")), alert));
    ASSERT_TRUE(alerts->setWebhook(webhook(AlertWebhook::methodPost, {}), alert));
    EXPECT_EQ(alert.script()->text(), QStringLiteral("run"));
    EXPECT_EQ(alert.webhook()->url(), secretUrl);
    EXPECT_EQ(alerts->findAlertsAndReminders().alerts.value(0), alert);
}

TEST_F(DatabaseAlertsTest, NewAlertIsStoredWithoutTheEventsOfItsRecord)
{
    AlertRecord given =
        AlertRecord::productivityAlert(-1, 7200, AlertRecord::periodToday, -1, QStringLiteral("1111100"));
    given.setupWebhook(webhook(AlertWebhook::methodGet, {}), AlertScript(-1, 1, QStringLiteral("x")));
    const std::optional<AlertRecord> stored = alerts->addNewAlert(given);
    ASSERT_TRUE(stored.has_value());
    EXPECT_FALSE(stored->webhook().has_value());
    EXPECT_FALSE(stored->script().has_value());
    EXPECT_EQ(countRows(QStringLiteral("AlertWebhooks")), 0);
}

TEST_F(DatabaseAlertsTest, RemovingAnAlertRemovesEveryRowOfIt)
{
    AlertRecord alert = addProductivityAlert();
    AlertRecord other = addProductivityAlert(-1);
    ASSERT_TRUE(alerts->setWebhook(webhook(AlertWebhook::methodGet, {{QStringLiteral("a"), QStringLiteral("1")},
                                                                     {QStringLiteral("b"), QStringLiteral("2")}}),
                                   alert));
    ASSERT_TRUE(alerts->setScript(AlertScript(-1, 1, QStringLiteral("script")), alert));
    ASSERT_TRUE(
        alerts->setWebhook(webhook(AlertWebhook::methodGet, {{QStringLiteral("c"), QStringLiteral("3")}}), other));

    EXPECT_TRUE(alerts->removeAlert(alert));
    EXPECT_EQ(rowsOfAlert(QStringLiteral("AlertWebhooks"), alert.databaseId()), 0);
    EXPECT_EQ(rowsOfAlert(QStringLiteral("AlertScripts"), alert.databaseId()), 0);
    EXPECT_EQ(countRows(QStringLiteral("Alerts"), QStringLiteral("_id=%1").arg(alert.databaseId())), 0);
    EXPECT_EQ(parameterRows(), 1);
    EXPECT_EQ(alerts->findAlertsAndReminders().alerts, QList<AlertRecord>{other});
}

TEST_F(DatabaseAlertsTest, EveryWebhookRowOfAnAlertGoesWithItsParameters)
{
    // Two webhook rows with parameters each, as an older or hand-edited database may hold.
    AlertRecord alert = addProductivityAlert();
    ASSERT_TRUE(
        alerts->setWebhook(webhook(AlertWebhook::methodGet, {{QStringLiteral("a"), QStringLiteral("1")}}), alert));
    const std::optional<qint64> second = user().insert(
        QStringLiteral("INSERT INTO AlertWebhooks(alert_id, method, url) VALUES(:alert, 2, 'https://second');"),
        {alert.databaseId()});
    ASSERT_TRUE(second.has_value());
    ASSERT_TRUE(alerts->setParameters({{QStringLiteral("b"), QStringLiteral("2")}}, int(*second)));
    EXPECT_EQ(alerts->webhookForAlert(alert.databaseId())->parameters().keys(), QStringList{QStringLiteral("a")});

    EXPECT_TRUE(alerts->removeAlert(alert));
    EXPECT_EQ(countRows(QStringLiteral("AlertWebhooks")), 0);
    EXPECT_EQ(parameterRows(), 0);
    EXPECT_EQ(countRows(QStringLiteral("Alerts")), 0);
}

TEST_F(DatabaseAlertsTest, WebhookForAnAlertThatIsNotStoredIsRefused)
{
    AlertRecord unstored =
        AlertRecord::productivityAlert(31337, 60, AlertRecord::periodToday, 1, QStringLiteral("1111111"));
    LogCapture log;
    EXPECT_FALSE(alerts->setWebhook(webhook(AlertWebhook::methodGet, {{QStringLiteral("k"), secretValue}}), unstored)
                     .has_value());
    ASSERT_EQ(log.lines().size(), 1);
    EXPECT_TRUE(log.lines().at(0).startsWith(QStringLiteral("~x~> Can't insert new webhook: FOREIGN KEY")));
    EXPECT_FALSE(unstored.webhook().has_value());
    EXPECT_EQ(countRows(QStringLiteral("AlertWebhooks")), 0);
}

TEST_F(DatabaseAlertsTest, RemovingAbsentEventsSucceedsWithoutADelete)
{
    const AlertRecord alert = addProductivityAlert();
    countDeletes();
    EXPECT_TRUE(alerts->removeWebhookForAlert(alert.databaseId()));
    EXPECT_TRUE(alerts->removeScriptForAlert(alert.databaseId()));
    EXPECT_EQ(deletes, 0);
}

TEST_F(DatabaseAlertsTest, FailedWebhookReplacementLeavesTheOldOneIntact)
{
    AlertRecord alert = addProductivityAlert();
    ASSERT_TRUE(alerts->setWebhook(webhook(AlertWebhook::methodGet, {{QStringLiteral("token"), secretValue},
                                                                     {QStringLiteral("team"), QStringLiteral("ops")}}),
                                   alert));
    const AlertRecord before = alert;
    ASSERT_TRUE(user().executeScript(
        QStringLiteral("CREATE TRIGGER refuse_parameter BEFORE INSERT ON AlertWebhookParameters WHEN NEW.key='boom' "
                       "BEGIN SELECT RAISE(ABORT, 'injected failure'); END;")));

    LogCapture log;
    const QMap<QString, QString> replacement{{QStringLiteral("a"), secretValue}, {QStringLiteral("boom"), secretValue}};
    EXPECT_FALSE(alerts
                     ->setWebhook(webhook(AlertWebhook::methodPost, replacement,
                                          QStringLiteral("https://other.example.net/T0KEN")),
                                  alert)
                     .has_value());
    EXPECT_EQ(log.lines(), QStringList{QStringLiteral("~x~> Can't insert new webhook parameter: injected failure")});
    EXPECT_EQ(alert, before);
    EXPECT_EQ(alerts->webhookForAlert(alert.databaseId()), before.webhook());
    EXPECT_EQ(rowsOfAlert(QStringLiteral("AlertWebhooks"), alert.databaseId()), 1);
    EXPECT_EQ(parameterRows(), 2);
    EXPECT_FALSE(user().isInTransaction());
}

TEST_F(DatabaseAlertsTest, FailedWebhookOrScriptInsertLeavesTheOldOneIntact)
{
    AlertRecord alert = addProductivityAlert();
    ASSERT_TRUE(
        alerts->setWebhook(webhook(AlertWebhook::methodGet, {{QStringLiteral("k"), QStringLiteral("v")}}), alert));
    ASSERT_TRUE(alerts->setScript(AlertScript(-1, 1, QStringLiteral("old script")), alert));
    const AlertRecord before = alert;
    ASSERT_TRUE(user().executeScript(
        QStringLiteral("CREATE TRIGGER refuse_webhook BEFORE INSERT ON AlertWebhooks BEGIN SELECT RAISE(ABORT, "
                       "'no webhooks'); END; CREATE TRIGGER refuse_script BEFORE INSERT ON AlertScripts BEGIN "
                       "SELECT RAISE(ABORT, 'no scripts'); END;")));

    LogCapture log;
    EXPECT_FALSE(alerts->setWebhook(webhook(AlertWebhook::methodPost, {}), alert).has_value());
    EXPECT_FALSE(alerts->setScript(AlertScript(-1, 1, QStringLiteral("new script")), alert).has_value());
    EXPECT_EQ(log.lines(), (QStringList{QStringLiteral("~x~> Can't insert new webhook: no webhooks"),
                                        QStringLiteral("~x~> Can't insert new alert script: no scripts")}));
    EXPECT_EQ(alert, before);
    EXPECT_EQ(alerts->findAlertsAndReminders().alerts.value(0), before);
}

TEST_F(DatabaseAlertsTest, FailedAlertRemovalKeepsItsEvents)
{
    AlertRecord alert = addProductivityAlert();
    ASSERT_TRUE(alerts->setWebhook(webhook(AlertWebhook::methodGet, {{QStringLiteral("k"), secretValue}}), alert));
    ASSERT_TRUE(alerts->setScript(AlertScript(-1, 1, QStringLiteral("s")), alert));
    ASSERT_TRUE(user().executeScript(
        QStringLiteral("CREATE TRIGGER keep_alerts BEFORE DELETE ON Alerts BEGIN SELECT RAISE(ABORT, 'kept'); END;")));

    LogCapture log;
    EXPECT_FALSE(alerts->removeAlert(alert));
    EXPECT_EQ(log.lines(), QStringList{QStringLiteral("~x~> Can't remove alert %1: kept").arg(alert.databaseId())});
    EXPECT_EQ(alerts->findAlertsAndReminders().alerts.value(0), alert);
}

TEST_F(DatabaseAlertsTest, WebhookAddressesAndValuesNeverReachTheLog)
{
    LogCapture log;
    AlertRecord alert = addProductivityAlert();
    ASSERT_TRUE(user().executeScript(QStringLiteral(
        "CREATE TRIGGER refuse_all BEFORE INSERT ON AlertWebhookParameters WHEN NEW.key='x' BEGIN SELECT "
        "RAISE(ABORT, 'refused'); END;")));
    alerts->setWebhook(webhook(AlertWebhook::methodGet, {{QStringLiteral("a"), secretValue}}), alert);
    alerts->setWebhook(webhook(AlertWebhook::methodGet, {{QStringLiteral("x"), secretValue}}), alert);
    alerts->setWebhook(webhook(AlertWebhook::methodGet, {}, QString()), alert);
    alerts->removeAlert(alert);

    EXPECT_FALSE(log.lines().isEmpty());
    for (const QString& line : log.lines()) {
        EXPECT_FALSE(line.contains(QStringLiteral("T0KEN"))) << line.toStdString();
        EXPECT_FALSE(line.contains(secretValue)) << line.toStdString();
    }
}

} // namespace
