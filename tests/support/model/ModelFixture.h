#pragma once

#include "FakeClock.h"
#include "FakeHttpClient.h"
#include "FakeProcessInfo.h"
#include "RecordingUserNotifier.h"
#include "SettingsFile.h"

#include "FakeAxBackend.h"
#include "FakeInputSource.h"
#include "FakeWindowSource.h"
#include "core/Clock.h"
#include "core/HttpClient.h"
#include "core/Nexador.h"
#include "core/NotificationCenter.h"
#include "core/Notifications.h"
#include "core/database/DatabaseConnection.h"
#include "core/database/DatabasePaths.h"
#include "platform/ApplicationIdentity.h"
#include "platform/ProcessInfo.h"
#include "platform/PropertyListReader.h"
#include "platform/ScriptRunner.h"
#include "platform/X11AxBackend.h"
#include "tracking/Model.h"
#include "tracking/TrackedHistorySource.h"

#include <QDateTime>
#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <memory>

// Everything an engine was asked, in order ("refresh", "resetAlert 3", "addDefaultAlerts"...).
struct EngineCalls {
    QStringList calls;
    void clear() { calls.clear(); }
};

class RecordingAlertEngine final : public AlertEngine {
public:
    explicit RecordingAlertEngine(EngineCalls& calls, std::function<void()> onDestroyed = {})
        : m_calls(calls), m_onDestroyed(std::move(onDestroyed))
    {
    }
    ~RecordingAlertEngine() override
    {
        if (m_onDestroyed)
            m_onDestroyed();
    }
    void addDefaultAlerts() override { m_calls.calls.append(QStringLiteral("addDefaultAlerts")); }
    void refresh() override { m_calls.calls.append(QStringLiteral("refresh")); }
    void resetAlert(int alertId) override { m_calls.calls.append(QStringLiteral("resetAlert %1").arg(alertId)); }
    void resetReminderTime(int reminderId) override
    {
        m_calls.calls.append(QStringLiteral("resetReminderTime %1").arg(reminderId));
    }
    void callWebhook(const std::optional<AlertWebhook>& webhook) override
    {
        m_calls.calls.append(webhook ? QStringLiteral("callWebhook") : QStringLiteral("callWebhook none"));
    }
    void executeScript(const std::optional<AlertScript>& script) override
    {
        m_calls.calls.append(script ? QStringLiteral("executeScript") : QStringLiteral("executeScript none"));
    }

private:
    EngineCalls& m_calls;
    std::function<void()> m_onDestroyed;
};

class RecordingExportEngine final : public ExportEngine {
public:
    explicit RecordingExportEngine(EngineCalls& calls, std::function<void()> onDestroyed = {})
        : m_calls(calls), m_onDestroyed(std::move(onDestroyed))
    {
    }
    ~RecordingExportEngine() override
    {
        if (m_onDestroyed)
            m_onDestroyed();
    }
    void checkScheduledExport() override { m_calls.calls.append(QStringLiteral("checkScheduledExport")); }
    void historyFromFutureRemoved() override { m_calls.calls.append(QStringLiteral("historyFromFutureRemoved")); }
    void trackingStopped() override { m_calls.calls.append(QStringLiteral("trackingStopped")); }
    ExportResult exportConfig(const ExportConfiguration&) override
    {
        m_calls.calls.append(QStringLiteral("exportConfig"));
        return ExportResult::failed(QStringLiteral("recording only"));
    }
    void stopScheduledExport() override { m_calls.calls.append(QStringLiteral("stopScheduledExport")); }
    std::optional<ExportConfiguration> scheduledConfig() const override { return std::nullopt; }

private:
    EngineCalls& m_calls;
    std::function<void()> m_onDestroyed;
};

// The desktop as tests play it: windows and input the test sets, no scripting.
struct FakeDesktop {
    FakeWindowSource* windows = nullptr;
    FakeInputSource* input = nullptr;
    // Answers as an X11 desktop does: the window title is all the accessibility layer tells, and
    // browsers and chat applications are named through the shipped window-class table.
    bool likeX11 = false;

    TrackingPlatform makePlatform()
    {
        TrackingPlatform platform;
        auto madeWindows = std::make_unique<FakeWindowSource>();
        windows = madeWindows.get();
        platform.windows = std::move(madeWindows);
        auto madeInput = std::make_unique<FakeInputSource>();
        input = madeInput.get();
        platform.input = std::move(madeInput);
        if (likeX11)
            platform.accessibility = std::make_unique<X11AxBackend>(*windows);
        else
            platform.accessibility = std::make_unique<FakeAxBackend>();
        platform.scripts = std::make_unique<NullScriptRunner>();
        platform.processInfo = std::make_unique<FakeProcessInfo>();
        platform.propertyLists = std::make_unique<NullPropertyListReader>();
        platform.identity = std::make_unique<ApplicationIdentity>(
            likeX11 ? ApplicationIdentity::loadWindowClassTable(ApplicationIdentity::defaultTablePath())
                    : QHash<QString, QString>(),
            DesktopEntries(QStringList()));
        return platform;
    }

    // A window of the application with its class hint (the instance is the class in lower case unless
    // given) and its own id.
    static WindowInfo window(const QString& className, qint64 pid, const QString& title, quint32 windowId,
                             const QString& instance = {})
    {
        WindowInfo made;
        made.windowId = windowId;
        made.processId = pid;
        made.classInstance = instance.isEmpty() ? className.toLower() : instance;
        made.className = className;
        made.hasClassHint = true;
        made.title = title;
        made.bounds = QRect(0, 0, 800, 600);
        return made;
    }
    // Brings the window to the front, as the window manager would.
    void activate(const WindowInfo& window)
    {
        windows->setWindowList(QList<WindowInfo>{window});
        windows->activate(window);
    }

    // Brings a window of the application to the front, as the window manager would.
    void activate(const QString& className, qint64 pid, const QString& title)
    {
        activate(window(className, pid, title, quint32(pid)));
    }
};

// A Model on a private folder, a private settings file, a private locator and notification centre,
// a fixed clock, a played desktop and a notifier that keeps what it is given. Time zone and locale are
// the test main's (Europe/Berlin, en_US); a test that needs others sets them first
// (TestSupport::ScopedTimeZone, ScopedLocale). ModelBuilder fills the database.
class ModelFixture {
public:
    // 2026-03-10 11:00:00 in Berlin: a Tuesday, after the default day start.
    static constexpr qint64 startTime = 1773136800;

    ModelFixture() : clock(startTime * 1000) {}

    QString programFolder() const { return home.filePath(QStringLiteral("Zentalo")); }
    QString userDatabasePath() const { return DatabasePaths::userDatabasePath(programFolder()); }

    ModelServices services()
    {
        ModelServices made;
        made.programFolder = programFolder();
        made.configDatabasePath = QStringLiteral(ZENTALO_BUILT_CONFIGDB);
        made.trackingPlatform = [this] { return desktop.makePlatform(); };
        made.extensionEndpointPort = 0;
        made.httpClient = &http;
        made.userNotifier = notifier;
        made.clock = &clock;
        made.notificationCenter = &center;
        made.locator = &locator;
        made.alertEngineFactory = [this](Model&, QSettings&) {
            return std::make_unique<RecordingAlertEngine>(alertCalls);
        };
        made.exportEngineFactory = [this](DatabaseManager&, ModelTrackedHistory&, QSettings&) {
            return std::make_unique<RecordingExportEngine>(exportCalls);
        };
        return made;
    }

    Model& start() { return start(services()); }
    // Starts the Model and keeps its history buffer in `cache`, so a test can see and choose how it
    // writes.
    Model& startKeepingCache()
    {
        ModelServices made = services();
        made.exportEngineFactory = [this](DatabaseManager&, ModelTrackedHistory& trackedHistory, QSettings&) {
            cache = &trackedHistory.cache();
            return std::make_unique<RecordingExportEngine>(exportCalls);
        };
        return start(std::move(made));
    }
    Model& start(ModelServices made)
    {
        model.reset();
        model = std::make_unique<Model>(settingsFile.settings(), std::move(made));
        return *model;
    }
    void stop() { model.reset(); }

    // Keeps the editor in front for the seconds, with a tracking pass every three seconds: each pass
    // comes as another of its windows comes to the front.
    void trackEditor(qint64 seconds)
    {
        desktop.activate(QStringLiteral("Editor"), ++editorPid, QStringLiteral("notes.txt"));
        for (qint64 done = 0; done < seconds; done += 3) {
            clock.advance(3);
            desktop.activate(QStringLiteral("Editor"), ++editorPid, QStringLiteral("notes.txt"));
        }
    }

    // Runs SQL on the user database through a connection of its own.
    bool runOnUserDatabase(const QString& sql)
    {
        DatabaseConnection connection(userDatabasePath());
        return connection.open() && connection.executeScript(sql);
    }
    qint64 countRows(const QString& sql)
    {
        DatabaseConnection connection(userDatabasePath());
        if (!connection.open())
            return -1;
        DatabaseCursor cursor = connection.query(sql);
        return cursor.next() ? cursor.int64Value(0) : -1;
    }
    // Makes the time-stamped safety backup made now fail (as a full disk would): a folder stands
    // where its file goes.
    bool blockSafetyBackup() { return QDir(programFolder()).mkpath(safetyBackupName() + QStringLiteral("/occupied")); }
    bool unblockSafetyBackup() { return QDir(QDir(programFolder()).filePath(safetyBackupName())).removeRecursively(); }
    QString safetyBackupName() const
    {
        return QStringLiteral("Backup_%1.sqlite")
            .arg(QDateTime::fromMSecsSinceEpoch(clock.nowMs()).toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss")));
    }

    // Makes every statement of the kind on the table fail, as a full disk or a broken file would.
    bool refuse(const QString& operation, const QString& table)
    {
        return runOnUserDatabase(QStringLiteral("CREATE TRIGGER refuse_%1_%2 BEFORE %1 ON %2 BEGIN SELECT "
                                                "RAISE(ABORT, 'refused'); END;")
                                     .arg(operation, table));
    }
    bool allow(const QString& operation, const QString& table)
    {
        return runOnUserDatabase(QStringLiteral("DROP TRIGGER refuse_%1_%2;").arg(operation, table));
    }

    QTemporaryDir home;
    SettingsFile settingsFile;
    FakeClock clock;
    NotificationCenter center;
    Nexador locator;
    FakeHttpClient http;
    std::shared_ptr<RecordingUserNotifier> notifier = std::make_shared<RecordingUserNotifier>();
    FakeDesktop desktop;
    EngineCalls alertCalls;
    EngineCalls exportCalls;
    std::unique_ptr<Model> model;
    // The Model's history buffer, after startKeepingCache.
    Cache* cache = nullptr;
    qint64 editorPid = 7000;
};
