// The event editor: what it shows for an alert, what it builds from its fields, and its Save and
// Test buttons.
#include "AlertEngineFixture.h"
#include "LocalHttpServer.h"
#include "LogCapture.h"

#include "platform/NetworkHttpClient.h"
#include "settings/EventEditorWindowController.h"
#include "shell/kit/StyledButton.h"
#include "shell/kit/StyledPopUpButton.h"
#include "shell/kit/StyledSegmentedControl.h"
#include "shell/kit/StyledTextField.h"

#include <QPlainTextEdit>
#include <QTest>

namespace {

using Pairs = std::array<std::pair<QString, QString>, EventEditorFields::pairCount>;

// Fills the first entries of a fixed array of pairCount key/value rows. Slots not given stay empty
// QString pairs, so comparisons with fields.pairs also check that the blank rows are empty.
Pairs pairs(std::initializer_list<std::pair<const char*, const char*>> given)
{
    Pairs made;
    int at = 0;
    for (const auto& [key, value] : given)
        made[at++] = {QString::fromUtf8(key), QString::fromUtf8(value)};
    return made;
}

// Takes the alert by value and returns the copy with the webhook and script attached through
// setupWebhook.
AlertRecord withEvents(AlertRecord alert, const std::optional<AlertWebhook>& webhook,
                       const std::optional<AlertScript>& script = std::nullopt)
{
    alert.setupWebhook(webhook, script);
    return alert;
}

// Without a stored webhook, the rows are prefilled from the alert itself, and the seconds are
// shown as minutes: 7200 gives 120.
TEST(EventEditorFields, AnAlertWithoutAWebhookStartsWithPairsThatSayWhatFired)
{
    const EventEditorFields distracting =
        EventEditorFields::forAlert(AlertRecord::productivityAlert(4, 7200, 0, -1, QStringLiteral("1111111")), {});
    // The URL is empty and the method is GET, so webhook() below yields nothing.
    EXPECT_EQ(distracting.url, QString());
    EXPECT_EQ(distracting.method, AlertWebhook::methodGet);
    EXPECT_EQ(distracting.pairs, pairs({{"productivity", "-1"}, {"minutes", "120"}}));
    EXPECT_EQ(distracting.scriptText, QString());
    // Saved without an address: no webhook.
    EXPECT_FALSE(distracting.webhook());

    // For a category alert, the second argument of forAlert supplies the category name. 5430
    // seconds shows as 90 minutes, so the half minute of 90.5 is dropped, not rounded.
    const EventEditorFields category = EventEditorFields::forAlert(
        AlertRecord::categoryAlert(5, 5430, 1, 25, QStringLiteral("1111111")), QStringLiteral("videos"));
    EXPECT_EQ(category.pairs, pairs({{"category", "videos"}, {"minutes", "90"}}));
}

TEST(EventEditorFields, AStoredWebhookBringsItsAddressMethodAndParameters)
{
    // Method 2 reads back as methodPost. Parameters given as b then a come back as a then b, in
    // key order.
    const AlertRecord alert = withEvents(
        AlertRecord::productivityAlert(4, 600, 0, 1, QStringLiteral("1111111")),
        AlertWebhook(9, QStringLiteral("https://hooks.example/x"), 2,
                     {{QStringLiteral("b"), QStringLiteral("2")}, {QStringLiteral("a"), QStringLiteral("1")}}),
        AlertScript(3, 1, QStringLiteral("date")));
    const EventEditorFields fields = EventEditorFields::forAlert(alert, {});
    EXPECT_EQ(fields.url, QStringLiteral("https://hooks.example/x"));
    EXPECT_EQ(fields.method, AlertWebhook::methodPost);
    EXPECT_EQ(fields.pairs, pairs({{"a", "1"}, {"b", "2"}}));
    EXPECT_EQ(fields.scriptText, QStringLiteral("date"));
}

// A stored webhook with an empty address and one parameter gives all-empty rows. Its own parameter
// is not shown, and the alert's prefilled rows do not take its place.
TEST(EventEditorFields, ParametersWithoutAnAddressAreNeitherShownNorReplaced)
{
    const AlertRecord alert = withEvents(AlertRecord::productivityAlert(4, 600, 0, 1, QStringLiteral("1111111")),
                                         AlertWebhook(9, QString(), 1, {{QStringLiteral("a"), QStringLiteral("1")}}));
    EXPECT_EQ(EventEditorFields::forAlert(alert, {}).pairs, Pairs());
}

// Building drops the row whose value is empty and keeps only the later of the two k rows. The
// surrounding spaces of the address are kept as typed.
TEST(EventEditorFields, BuildTheWebhookFromCompletePairsTheLaterOfTwoEqualKeysWinning)
{
    EventEditorFields fields;
    fields.url = QStringLiteral(" http://127.0.0.1/hook ");
    fields.method = AlertWebhook::methodPost;
    fields.pairs = pairs({{"k", "first"}, {"k", "second"}, {"lonely", ""}});
    const std::optional<AlertWebhook> webhook = fields.webhook();
    ASSERT_TRUE(webhook);
    // The address goes as typed.
    EXPECT_EQ(*webhook, AlertWebhook(-1, QStringLiteral(" http://127.0.0.1/hook "), 2,
                                     {{QStringLiteral("k"), QStringLiteral("second")}}));
    // An empty script text builds no script. Any text builds AlertScript(-1, 1, text).
    EXPECT_FALSE(fields.script());
    fields.scriptText = QStringLiteral("notify-send hi");
    EXPECT_EQ(fields.script(), AlertScript(-1, 1, QStringLiteral("notify-send hi")));
}

// The fixture supplies startEngine, build() and the fakes http and scripts used below. The
// controller is built fresh for each test.
class EventEditor : public ::testing::Test, public AlertEngineFixture {
protected:
    EventEditorWindowController window;
};

TEST_F(EventEditor, ShowsTheAlertsFieldsAndTheChosenTab)
{
    window.setupWithAlert(AlertRecord::productivityAlert(4, 7200, 0, -1, QStringLiteral("1111111")), {});
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Edit Event"));
    EXPECT_EQ(window.webhookUrl()->text(), QString());
    // Tag 1 is the GET item, the method a new webhook starts with.
    EXPECT_EQ(window.webhookMethodPopup()->selectedTag(), 1);
    EXPECT_EQ(window.webhookKey(0)->text(), QStringLiteral("productivity"));
    EXPECT_EQ(window.webhookValue(0)->text(), QStringLiteral("-1"));
    EXPECT_EQ(window.webhookKey(1)->text(), QStringLiteral("minutes"));
    EXPECT_EQ(window.webhookValue(1)->text(), QStringLiteral("120"));
    // Only the two prefilled rows hold text, and the third row is blank.
    EXPECT_EQ(window.webhookKey(2)->text(), QString());
    EXPECT_FALSE(window.webhookView()->isHidden());
    EXPECT_TRUE(window.scriptView()->isHidden());

    // Setting the segment here is followed by an explicit updateTabs before the views are checked.
    window.tabSelection()->setSelectedSegment(EventEditorWindowController::scriptTab);
    window.updateTabs();
    EXPECT_TRUE(window.webhookView()->isHidden());
    EXPECT_FALSE(window.scriptView()->isHidden());
    // The tab chosen last stays chosen for the next alert.
    window.setupWithAlert(AlertRecord::productivityAlert(5, 600, 0, 1, QStringLiteral("1111111")), {});
    EXPECT_FALSE(window.scriptView()->isHidden());
}

// Setting up a second alert must clear every row, the address, the method and the script, or the
// third row z would leak into the next alert's webhook on Save.
TEST_F(EventEditor, TheNextAlertShowsNoneOfThePreviousAlertsPairs)
{
    window.setupWithAlert(withEvents(AlertRecord::productivityAlert(4, 600, 0, 1, QStringLiteral("1111111")),
                                     AlertWebhook(9, QStringLiteral("http://a.example/"), 2,
                                                  {{QStringLiteral("x"), QStringLiteral("1")},
                                                   {QStringLiteral("y"), QStringLiteral("2")},
                                                   {QStringLiteral("z"), QStringLiteral("3")}}),
                                     AlertScript(2, 1, QStringLiteral("date"))),
                          {});
    EXPECT_EQ(window.webhookKey(2)->text(), QStringLiteral("z"));
    window.setupWithAlert(AlertRecord::productivityAlert(5, 600, 0, 0, QStringLiteral("1111111")), {});
    // The second alert's 600 seconds shows as 10 minutes.
    EXPECT_EQ(window.fields().pairs, pairs({{"productivity", "0"}, {"minutes", "10"}}));
    EXPECT_EQ(window.fields().url, QString());
    EXPECT_EQ(window.webhookMethodPopup()->selectedTag(), 1);
    EXPECT_EQ(window.scriptTextView()->toPlainText(), QString());
}

// The engine first stores only a script for the alert. Save passes the built webhook and script to
// the onEventsUpdated callback, which here writes them through the model.
TEST_F(EventEditor, SaveStoresBothEventsAndAnEmptyScriptRemovesTheStoredOne)
{
    Model& started = startEngine();
    const std::optional<AlertRecord> alert = build().productivityAlert(7200, -1);
    ASSERT_TRUE(alert);
    started.updateEventsForAlert(*alert, std::nullopt, AlertScript(-1, 1, QStringLiteral("date")));
    window.setOnEventsUpdated(
        [&](const std::optional<AlertWebhook>& webhook, const std::optional<AlertScript>& script) {
            started.updateEventsForAlert(*alert, webhook, script);
        });
    // The alert is read back from the model, not taken from build(), so the editor shows the
    // stored script date.
    window.setupWithAlert(started.findAlertsAndReminders().alerts.value(0), {});
    EXPECT_EQ(window.scriptTextView()->toPlainText(), QStringLiteral("date"));

    window.webhookUrl()->setText(QStringLiteral("http://127.0.0.1:9/hook"));
    window.webhookMethodPopup()->selectItemWithTag(2);
    window.webhookKey(2)->setText(QStringLiteral("k"));
    window.webhookValue(2)->setText(QStringLiteral("v"));
    window.scriptTextView()->clear();
    QTest::mouseClick(window.saveButton(), Qt::LeftButton);

    const AlertRecord stored = started.findAlertsAndReminders().alerts.value(0);
    ASSERT_TRUE(stored.webhook());
    EXPECT_EQ(stored.webhook()->url(), QStringLiteral("http://127.0.0.1:9/hook"));
    EXPECT_EQ(stored.webhook()->method(), AlertWebhook::methodPost);
    // The two prefilled rows are saved along with k=v from the third row, since the user left them
    // in place.
    EXPECT_EQ(stored.webhook()->parameters(),
              (QMap<QString, QString>{{QStringLiteral("k"), QStringLiteral("v")},
                                      {QStringLiteral("minutes"), QStringLiteral("120")},
                                      {QStringLiteral("productivity"), QStringLiteral("-1")}}));
    // The cleared script text builds no script, so the stored date script is removed.
    EXPECT_FALSE(stored.script());
    EXPECT_TRUE(stored.hasEvents());

    // Without the address nothing is left.
    window.webhookUrl()->clear();
    // With the address cleared and no script, nothing remains, so hasEvents turns false.
    QTest::mouseClick(window.saveButton(), Qt::LeftButton);
    EXPECT_FALSE(started.findAlertsAndReminders().alerts.value(0).hasEvents());
}

// Test hands the built webhook and script to the onEventsTestRequest callback, which calls and
// runs them at once. Unlike Save, it stores nothing and leaves the window open.
TEST_F(EventEditor, TestSendsTheWebhookAndRunsTheScriptAtOnceWithoutStoringThem)
{
    LocalHttpServer server;
    NetworkHttpClient network;
    // The engine gets the real network client so the request reaches the local server.
    Model& started = startEngine(&network);
    const std::optional<AlertRecord> alert = build().productivityAlert(7200, -1);
    ASSERT_TRUE(alert);
    window.setOnEventsTestRequest(
        [&](const std::optional<AlertWebhook>& webhook, const std::optional<AlertScript>& script) {
            started.alertManager()->callWebhook(webhook);
            started.alertManager()->executeScript(script);
        });
    window.setupWithAlert(*alert, {});
    window.show();
    window.webhookUrl()->setText(server.baseAddress() + QStringLiteral("hook"));
    window.scriptTextView()->setPlainText(QStringLiteral("echo tested"));
    QTest::mouseClick(window.testButton(), Qt::LeftButton);

    // The request goes out asynchronously, so the test waits up to ten seconds for the server to
    // see it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !server.received().empty(); }, 10000));
    // A GET carries the parameters as a query string in key order: minutes before productivity.
    EXPECT_TRUE(server.received()[0].raw.startsWith("GET /hook?minutes=120&productivity=-1 HTTP/1.1\r\n"));
    EXPECT_EQ(scripts.scripts, QStringList{QStringLiteral("echo tested")});
    EXPECT_FALSE(started.findAlertsAndReminders().alerts.value(0).hasEvents());
    EXPECT_TRUE(window.isVisible());
}

// The program has to end without asking: closing would drop what was not saved, so nothing is
// stored, and the log says for which alert and where unsaved changes were typed, never what (an
// address or a script may hold a secret).
TEST_F(EventEditor, EndingWithoutAskingLogsWhereUnsavedChangesWereTypedNotWhat)
{
    Model& started = startEngine();
    const std::optional<AlertRecord> alert = build().productivityAlert(7200, -1);
    ASSERT_TRUE(alert);
    window.setOnEventsUpdated(
        [&](const std::optional<AlertWebhook>& webhook, const std::optional<AlertScript>& script) {
            started.updateEventsForAlert(*alert, webhook, script);
        });
    window.setupWithAlert(*alert, {});
    window.show();
    // Captures only the log lines written during one settleWithoutAsking call.
    const auto settled = [this] {
        LogCapture log;
        window.settleWithoutAsking();
        return log.text();
    };
    // Nothing typed yet, so nothing is logged.
    EXPECT_EQ(settled(), "");

    window.webhookUrl()->setText(QStringLiteral("https://hooks.example/T0KEN"));
    window.scriptTextView()->setPlainText(QStringLiteral("notify-send secret"));
    const std::string typed = settled();
    // The line names the alert by its database id and which fields changed. The typed address and
    // script text stay out of the log.
    EXPECT_EQ(typed, QStringLiteral("Ending without asking, not saved: the events typed for alert %1; changed: webhook "
                                    "address, script\n")
                         .arg(alert->databaseId())
                         .toStdString());
    // Settling does not save, so the model still has no events for the alert.
    EXPECT_FALSE(started.findAlertsAndReminders().alerts.value(0).hasEvents());

    // Saved, nothing is left to drop; a hidden window holds nothing.
    QTest::mouseClick(window.saveButton(), Qt::LeftButton);
    EXPECT_EQ(settled(), "");
    // The method is changed, but the window is hidden before settling, and a hidden window logs
    // nothing.
    window.webhookMethodPopup()->selectItemWithTag(AlertWebhook::methodPost);
    window.hide();
    EXPECT_EQ(settled(), "");
}

// With an empty address and empty script text, both built values are empty. The callback then
// sends no request, runs no script and logs nothing.
TEST_F(EventEditor, TestWithNeitherAddressNorScriptSendsAndRunsNothing)
{
    Model& started = startEngine();
    window.setOnEventsTestRequest(
        [&](const std::optional<AlertWebhook>& webhook, const std::optional<AlertScript>& script) {
            started.alertManager()->callWebhook(webhook);
            started.alertManager()->executeScript(script);
        });
    window.setupWithAlert(AlertRecord::productivityAlert(4, 600, 0, 1, QStringLiteral("1111111")), {});
    LogCapture log;
    QTest::mouseClick(window.testButton(), Qt::LeftButton);
    EXPECT_TRUE(http.sent.empty());
    EXPECT_TRUE(scripts.scripts.isEmpty());
    EXPECT_TRUE(log.lines().isEmpty());
}

} // namespace
