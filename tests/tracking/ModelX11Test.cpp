// The whole program's tracking on a real X server: the Model with the X11 window, input and
// accessibility layers and the real endpoint for browser extensions. A harness plays the window manager
// and switches between an editor and a browser while a browser extension reports its tab; the time lands
// in this month's history table and in today's totals.
#include "ModelFixture.h"
#include "TabReportClient.h"

#include "X11Harness.h"
#include "XvfbServer.h"

#include "core/State.h"
#include "core/database/DatabaseHistoryTables.h"
#include "core/totals/TotalsSnapshot.h"
#include "tracking/Observer.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const QString editorTitle = QStringLiteral("*report.md — ~/Documents — Text Editor");
const QString browserTitle = QStringLiteral("Example Domain — Mozilla Firefox");

// Posts one tab report as the Firefox extension does; the status of the answer, 0 without one.
int postTabReport(quint16 port, const QByteArray& query)
{
    return ::postTabReport(port, query, "moz-extension://5f1c-4a2b",
                           "Mozilla/5.0 (X11; Linux x86_64; rv:115.0) Gecko/20100101 Firefox/115.0");
}

struct HistoryRow {
    QString bundle;
    QString title;
    int source = 0;
    qint64 duration = 0;
};

class ModelX11Test : public ::testing::Test, public ModelFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.start());
        harness = std::make_unique<X11Harness>(server.display());
        ASSERT_TRUE(harness->isConnected());
        editor = makeWindow(QStringLiteral("texteditor"), QStringLiteral("TextEditor"), 6001, editorTitle);
        browser = makeWindow(QStringLiteral("Navigator"), QStringLiteral("firefox"), 6002, browserTitle);
        harness->setStacking({editor, browser});

        ModelServices made = services();
        made.trackingPlatform = [this] { return TrackingPlatform::x11(server.display()); };
        made.clock = &Clock::system();
        start(std::move(made));
        ASSERT_EQ(model->startupProblem(), Model::StartupProblem::none);
        ASSERT_TRUE(model->isTracking());
        model->setLogCallback([this](const QString& message, int) { console.append(message); });
    }

    xcb_window_t makeWindow(const QString& instance, const QString& className, uint32_t pid, const QString& title)
    {
        X11Harness::WindowSpec spec;
        spec.instance = instance;
        spec.className = className;
        spec.pid = pid;
        spec.utf8Title = title;
        return harness->createWindow(spec);
    }

    // Plays the window manager's switch and waits until the condition holds; a loaded machine may take
    // seconds for the pass the switch causes.
    bool switchTo(xcb_window_t window, const std::function<bool()>& done)
    {
        harness->setActiveWindow(window);
        harness->roundTrip();
        return QTest::qWaitFor(done, 15000);
    }
    // Switches and waits for the pass that credits the stretch before.
    bool switchTo(xcb_window_t window)
    {
        const qsizetype before = console.filter(QStringLiteral("Logged ")).size();
        return switchTo(window, [this, before] { return console.filter(QStringLiteral("Logged ")).size() > before; });
    }

    QList<HistoryRow> historyRows()
    {
        QList<HistoryRow> rows;
        DatabaseConnection connection(userDatabasePath());
        if (!connection.open())
            return rows;
        DatabaseCursor cursor = connection.query(
            QStringLiteral("SELECT Apps.bundle AS bundle, Activities.title AS title, Activities.source AS source, "
                           "h.duration AS duration FROM %1 h JOIN Activities ON Activities._id=h.activity_id "
                           "JOIN Apps ON Apps._id=Activities.app_id ORDER BY h.start_time;")
                .arg(DatabaseHistoryTables::tableNameForTime(QDateTime::currentSecsSinceEpoch())));
        while (cursor.next()) {
            rows.append({cursor.textValue(QStringLiteral("bundle")).value_or(QString()),
                         cursor.textValue(QStringLiteral("title")).value_or(QString()),
                         cursor.intValue(QStringLiteral("source")), cursor.int64Value(QStringLiteral("duration"))});
        }
        return rows;
    }

    XvfbServer server;
    std::unique_ptr<X11Harness> harness;
    xcb_window_t editor = 0;
    xcb_window_t browser = 0;
    QStringList console;
};

} // namespace

TEST_F(ModelX11Test, SwitchingWindowsWithAnExtensionReportLandsInTheHistoryAndTodaysTotals)
{
    // The browser's first time in front starts the endpoint; until the report arrives the browser is
    // only known by its name. The report follows at once and the editor takes over, normally within
    // the same second, so that moment earns no time (at most one second on a busy machine).
    while (QDateTime::currentMSecsSinceEpoch() % 1000 > 300)
        QTest::qWait(20);
    QElapsedTimer wallClock;
    wallClock.start();
    ASSERT_TRUE(switchTo(browser, [this] { return model->extensionEndpoint() != nullptr; }));
    const Server* endpoint = model->extensionEndpoint();
    ASSERT_TRUE(endpoint->isListening());
    ASSERT_NE(endpoint->port(), Server::defaultPort);
    ASSERT_EQ(postTabReport(endpoint->port(), "url=https%3A%2F%2Fwww.example.org%2Fdocs%3Fq%3D1&title=Example+Domain"),
              200);
    ASSERT_TRUE(switchTo(editor));

    // About ten seconds; the longer stretches include timed passes.
    QTest::qWait(2500);
    for (const auto& [window, milliseconds] :
         QList<std::pair<xcb_window_t, int>>{{browser, 3500}, {editor, 1500}, {browser, 2500}}) {
        ASSERT_TRUE(switchTo(window));
        QTest::qWait(milliseconds);
    }
    // The switch back credits the last stretch.
    ASSERT_TRUE(switchTo(editor));
    const double trackedSeconds = wallClock.elapsed() / 1000.0;
    ASSERT_TRUE(model->saveCache());

    const QList<HistoryRow> rows = historyRows();
    ASSERT_FALSE(rows.isEmpty());
    qint64 editorSeconds = 0;
    qint64 browserSeconds = 0;
    qint64 browserBeforeReportSeconds = 0;
    for (const HistoryRow& row : rows) {
        if (row.bundle == QLatin1String("texteditor")) {
            EXPECT_EQ(row.title, QStringLiteral("report.md"));
            EXPECT_EQ(row.source, TitleSource::windowTitle);
            editorSeconds += row.duration;
        } else if (row.source == TitleSource::applicationName) {
            EXPECT_EQ(row.bundle, QStringLiteral("org.mozilla.firefox"));
            browserBeforeReportSeconds += row.duration;
        } else {
            EXPECT_EQ(row.bundle, QStringLiteral("org.mozilla.firefox"));
            EXPECT_EQ(row.title, QStringLiteral("example.org"));
            EXPECT_EQ(row.source, TitleSource::webDomain);
            browserSeconds += row.duration;
        }
    }
    EXPECT_LE(browserBeforeReportSeconds, 1);
    const qint64 allSeconds = editorSeconds + browserSeconds + browserBeforeReportSeconds;
    EXPECT_NEAR(double(allSeconds), trackedSeconds, 1.0);
    // Both had their stretches (4 s and 6 s as planned, longer on a busy machine).
    EXPECT_GE(editorSeconds, 3);
    EXPECT_GE(browserSeconds, 5);
    EXPECT_TRUE(console.contains(QStringLiteral("[Activity] Window: ") + editorTitle))
        << console.join(QLatin1Char('\n')).toStdString();

    QSignalSpy posted(&center, &NotificationCenter::posted);
    model->refreshTodayDynamicTotals();
    ASSERT_EQ(posted.size(), 1);
    EXPECT_EQ(posted.first().at(0).toString(), Notifications::todayTotalsUpdated);
    ASSERT_TRUE(model->todayDynamicTotals());
    EXPECT_EQ(model->todayDynamicTotals()->allDurationsSum(), allSeconds);
    QStringList totalled;
    for (const TotalHistoryRecord& node : model->todayDynamicTotals()->flatActivities())
        totalled.append(node.activityRecord().title().text());
    EXPECT_TRUE(totalled.contains(QStringLiteral("example.org"))) << totalled.join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(totalled.contains(QStringLiteral("report.md"))) << totalled.join(QLatin1Char(',')).toStdString();
}
