/*
 * Test doubles for the tracker: an idle source tied to the state's current record, an in-memory
 * catalogue that makes records on first lookup and logs every credit, a title capture and a
 * workspace that return what the test set, and an ObserverRig that wires a State and an Observer
 * over them on a fake clock. The rig always builds the State before the Observer, since the
 * Observer is handed *state, and tears the Observer down before the State. Console lines from the
 * tracker's log callback collect in order and can be filtered by type.
 */
#pragma once

#include "FakeClock.h"
#include "FakeProcessInfo.h"
#include "FakePropertyListReader.h"
#include "SettingsFile.h"

#include "FakeWindowSource.h"
#include "core/Clock.h"
#include "core/IdleSource.h"
#include "core/NotificationCenter.h"
#include "core/State.h"
#include "platform/ApplicationIdentity.h"
#include "platform/ProcessInfo.h"
#include "platform/PropertyListReader.h"
#include "platform/Workspace.h"
#include "tracking/Observer.h"
#include "tracking/TitleCapture.h"
#include "tracking/TrackingCache.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QStringList>

#include <memory>
#include <utility>

// Idle as the real detector is without a current record; otherwise as the test says.
class FakeIdleSource final : public IdleSource {
public:
    explicit FakeIdleSource(State& state) : m_state(state) {}
    // With no current record this reports idle even when userIdle is false, so a fresh state
    // counts as idle until a record exists.
    bool idle() override { return userIdle || !m_state.currentRecord(); }
    qint64 idleDuration() override { return secondsWithoutInput; }
    // Both durations read the same field, so a test sets one number for the current and the last
    // idle stretch.
    qint64 lastIdleDuration() const override { return secondsWithoutInput; }

    bool userIdle = false;
    qint64 secondsWithoutInput = 0;

private:
    State& m_state;
};

// An in-memory catalogue: applications and activities are made on first lookup, with ids counting up.
class FakeTrackingCache final : public TrackingCache {
public:
    struct Credit {
        SingleHistoryRecord record;
        qint64 seconds;
    };

    // Credits are kept in call order; tests compare them by index and sum them per title with
    // secondsByTitle.
    void addToHistory(const SingleHistoryRecord& record, qint64 seconds) override { credits.append({record, seconds}); }

    std::optional<AppRecord> findApp(const QString& bundleId, const QString& appLocalizedName) override
    {
        // Every lookup is logged first, including those that then return nothing for an
        // unavailable app.
        appLookups.append({bundleId, appLocalizedName});
        if (unavailableApps.contains(bundleId))
            return std::nullopt;
        auto found = apps.find(bundleId);
        if (found == apps.end()) {
            // Only the first lookup of a bundle id builds the record, taking the name,
            // windowTrackingByDefault and ignoredApps as they are at that moment; later changes to
            // those leave the stored record unchanged.
            found = apps.insert(bundleId, AppRecord(nextId++, bundleId, appLocalizedName, 1, windowTrackingByDefault,
                                                    false, ignoredApps.contains(bundleId)));
        }
        return *found;
    }

    std::optional<ActivityRecord> findActivity(const Title& title, const AppRecord& app) override
    {
        // A title of source 0, or failActivities, yields no activity.
        if (title.source() == 0 || failActivities)
            return std::nullopt;
        for (const ActivityRecord& activity : activities) {
            // An existing activity is reused only when both the app's database id and the title
            // match; activities without an app never match.
            if (activity.app() && activity.app()->databaseId() == app.databaseId() && activity.title() == title)
                return activity;
        }
        // Apps and activities share one counter, so the first app gets id 1 and its first activity
        // id 2.
        activities.append(ActivityRecord(nextId++, title, app, 1, ignoredTitles.contains(title.text())));
        return activities.last();
    }

    std::optional<ActivityRecord> findContainerActivity(int activityId) override
    {
        const auto found = containers.constFind(activityId);
        return found == containers.cend() ? std::nullopt : std::optional<ActivityRecord>(*found);
    }

    std::optional<ProjectRecord> findProject(int projectId) override
    {
        const auto found = projects.constFind(projectId);
        return found == projects.cend() ? std::nullopt : std::optional<ProjectRecord>(*found);
    }

    QList<RuleRecord> rules() override { return ruleList; }

    // Helpers for tests.
    void addContainer(int id, const QString& name, int source = TitleSource::container)
    {
        // All containers hang on this one wrapper app with id 900.
        const AppRecord wrapper(900, QStringLiteral("com.pelinor.zentalo.containerwrapper"),
                                QStringLiteral("Containers"), 1, false, false, false);
        containers.insert(id, ActivityRecord(id, *Title::titleWithText(name, source), wrapper, 1, false));
    }
    void addProject(int id, const QString& name)
    {
        projects.insert(id, ProjectRecord(id, name, QStringLiteral("#112233"), false, id));
    }
    void addRule(int sourceType, int matchType, const QString& text, int targetType, int targetId)
    {
        // Rule ids start at 100 and the list position is passed too, so the first rule gets 100
        // and 0, the second 101 and 1.
        ruleList.append(
            RuleRecord(100 + ruleList.size(), sourceType, matchType, text, targetType, targetId, ruleList.size()));
    }
    // Seconds credited per activity title text.
    QHash<QString, qint64> secondsByTitle() const
    {
        QHash<QString, qint64> totals;
        for (const Credit& credit : credits)
            totals[credit.record.activityRecord().title().text()] += credit.seconds;
        return totals;
    }

    bool windowTrackingByDefault = true;
    QSet<QString> ignoredApps;
    QSet<QString> unavailableApps;
    QSet<QString> ignoredTitles;
    bool failActivities = false;
    QHash<QString, AppRecord> apps;
    QList<ActivityRecord> activities;
    QHash<int, ActivityRecord> containers;
    QHash<int, ProjectRecord> projects;
    QList<RuleRecord> ruleList;
    QList<Credit> credits;
    QList<std::pair<QString, QString>> appLookups;

private:
    int nextId = 1;
};

// Gives the title and captured texts the test set, and counts the calls.
class FakeTitleCapture final : public TitleCapture {
public:
    std::optional<Title> findAppActivityTitle(const RunningApplication& application) override
    {
        ++calls;
        lastApplication = application;
        // Returns the preset title, which is none unless the test sets one.
        return title;
    }
    CapturedTexts capturedTexts() const override { return texts; }

    std::optional<Title> title;
    CapturedTexts texts;
    int calls = 0;
    std::optional<RunningApplication> lastApplication;
};

// A workspace whose frontmost application the test sets directly, also one no window could describe.
class FakeWorkspace final : public Workspace {
public:
    FakeWorkspace(WindowSource& windows, const ApplicationIdentity& identity) : Workspace(windows, identity) {}
    std::optional<RunningApplication> frontmostApplication() override { return front; }
    void activate(std::optional<RunningApplication> application)
    {
        // front is set before the signal so handlers that ask frontmostApplication already see the
        // new app; nullopt stands for nothing in front.
        front = std::move(application);
        emit applicationActivated();
    }

    std::optional<RunningApplication> front;
};

inline RunningApplication runningApp(const std::optional<QString>& bundleId, const QString& name, qint64 pid = 4242)
{
    RunningApplication application;
    application.bundleIdentifier = bundleId;
    application.localizedName = name;
    application.processId = pid;
    // Every app made here carries window id 7.
    application.windowId = 7;
    return application;
}

// A settings store over the file whose idle answers come from a FakeIdleSource (handed out in idle).
inline std::unique_ptr<State> makeStateWithFakeIdle(QSettings& settings, NotificationCenter& center, const Clock* clock,
                                                    FakeIdleSource*& idle)
{
    StateServices services;
    services.clock = clock;
    services.notificationCenter = &center;
    // The lambda holds a reference to the caller's pointer and sets it when the State calls the
    // factory, so that pointer must outlive any such call; each call overwrites it.
    services.idleDetectorFactory = [&idle](State& owner) {
        auto made = std::make_unique<FakeIdleSource>(owner);
        idle = made.get();
        return made;
    };
    return std::make_unique<State>(settings, std::move(services));
}

// Console lines as the tracker hands them over: text and type.
using ConsoleLines = QList<std::pair<QString, int>>;

inline QStringList linesOfType(const ConsoleLines& console, int type)
{
    QStringList texts;
    for (const auto& [message, messageType] : console) {
        if (messageType == type)
            texts.append(message);
    }
    return texts;
}

// A tracker over fakes, on a fake clock, with the console lines collected.
class ObserverRig {
public:
    explicit ObserverRig(qint64 startMs = 1781000000000) : clock(startMs)
    {
        makeState(settingsFile.settings());
        makeObserver();
    }

    void makeState(QSettings& settings)
    {
        // The old State is destroyed before the new one is made, so two never exist at once; call
        // makeObserver afterwards, as the Observer still points at the old State.
        state.reset();
        state = makeStateWithFakeIdle(settings, center, &clock, idleSource);
    }

    // On the rig's workspace unless another one is given (a real one over the rig's windows, say).
    void makeObserver(Workspace* on = nullptr)
    {
        // The old Observer goes first so it never outlives the State it was given.
        observer.reset();
        ObserverServices services;
        services.workspace = on ? on : &workspace;
        services.titles = &titles;
        services.processInfo = &processInfo;
        services.propertyLists = &propertyLists;
        services.clock = &clock;
        observer = std::make_unique<Observer>(*state, cache, services);
        observer->setLogCallback([this](const QString& message, int type) { console.append({message, type}); });
    }

    // Stores settings the store reads only at start, then makes the store and the tracker afresh.
    void restartWithSettings(const QVariantMap& values)
    {
        // Values are written and synced before teardown, and the store is rebuilt over the
        // reopened file so its start-up reads see them; the Observer is reset before the State it
        // refers to.
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            settingsFile.settings().setValue(it.key(), it.value());
        settingsFile.settings().sync();
        observer.reset();
        state.reset();
        makeState(settingsFile.reopen());
        makeObserver();
    }

    // The console lines of one type, in order.
    QStringList lines(int type) const { return linesOfType(console, type); }

    FakeClock clock;
    SettingsFile settingsFile;
    NotificationCenter center;
    // Null until the State calls the idle factory.
    FakeIdleSource* idleSource = nullptr;
    std::unique_ptr<State> state;
    FakeTrackingCache cache;
    FakeWindowSource windows;
    ApplicationIdentity identity{QHash<QString, QString>(), DesktopEntries(QStringList())};
    // Declared after windows and identity, which its constructor takes.
    FakeWorkspace workspace{windows, identity};
    FakeTitleCapture titles;
    FakeProcessInfo processInfo;
    FakePropertyListReader propertyLists;
    // Declared after every service it points to, so those are built before it and destroyed after
    // it.
    std::unique_ptr<Observer> observer;
    ConsoleLines console;
};
