#pragma once

#include "LogCapture.h"
#include "ModelBuilder.h"
#include "ModelFixture.h"
#include "RecordingAlertScriptRunner.h"
#include "ScopedLocale.h"
#include "TestSupport.h"

#include "core/State.h"
#include "settings/AlertBookkeeping.h"
#include "settings/AlertManager.h"

#include <gtest/gtest.h>

// A Model with the real alert engine: notifications to the recording notifier, webhooks to the
// fake HTTP client (or to a loopback server when a test gives one), scripts to the recording runner.
// The first-launch defaults are left out unless a test asks for them.
class AlertEngineFixture : public ModelFixture {
public:
    static constexpr const char* soundFile = "/opt/zentalo/share/zentalo/sad-alert.ogg";

    explicit AlertEngineFixture(bool firstLaunch = false)
    {
        if (!firstLaunch)
            settingsFile.settings().setValue(QString::fromLatin1(Model::firstLaunchKey),
                                             QString::fromLatin1(Model::seededMarker));
    }

    ModelServices engineServices(HttpClient* httpClient = nullptr, int webhookTimeoutMs = HttpRequest::defaultTimeoutMs)
    {
        ModelServices made = services();
        made.alertEngineFactory = [this, httpClient, webhookTimeoutMs](Model& model, QSettings& settings) {
            AlertManagerServices engine;
            engine.userNotifier = notifier;
            engine.httpClient = httpClient ? httpClient : &http;
            engine.scriptRunner = &scripts;
            engine.negativeSoundFile = QString::fromLatin1(soundFile);
            engine.webhookTimeoutMs = webhookTimeoutMs;
            return std::make_unique<AlertManager>(model, settings, std::move(engine));
        };
        return made;
    }

    Model& startEngine(HttpClient* httpClient = nullptr, int webhookTimeoutMs = HttpRequest::defaultTimeoutMs)
    {
        return start(engineServices(httpClient, webhookTimeoutMs));
    }
    AlertManager& engine() { return static_cast<AlertManager&>(*model->alertManager()); }
    ModelBuilder build() { return ModelBuilder(*model); }

    // The activity of the category (made and filed on first use, which refreshes the Model's totals and
    // so runs a pass of the engine; file them first where a test counts passes).
    std::optional<ActivityRecord> activityIn(const QString& category)
    {
        if (const auto found = m_activities.constFind(category); found != m_activities.cend())
            return *found;
        const std::optional<ActivityRecord> made = ModelBuilder(*model).activity(
            QStringLiteral("org.example.") + category, QStringLiteral("work in ") + category, 111, category);
        if (made)
            m_activities.insert(category, *made);
        return made;
    }
    void fileActivities(const QStringList& categories)
    {
        for (const QString& category : categories)
            ASSERT_TRUE(activityIn(category));
    }

    // Tracked time of the category's activity, from a local wall-clock time on. Nothing is refreshed.
    void track(const QString& category, const QDateTime& from, qint64 seconds)
    {
        const std::optional<ActivityRecord> activity = activityIn(category);
        ASSERT_TRUE(activity);
        ASSERT_TRUE(ModelBuilder(*model).historySpan(*activity, from.toSecsSinceEpoch(), seconds));
    }

    // The clock at a local wall-clock time, a key pressed then (unless the user was made idle), and one
    // pass of the Model's refresh, which runs the engine.
    void refreshAt(const QDateTime& when)
    {
        clock.setNow(when.toSecsSinceEpoch());
        desktop.input->releaseKey();
        model->refreshTodayDynamicTotals();
    }

    // Someone typing in a window the tracker records (without a current record the user counts as
    // idle, and so without input for a few minutes of the clock).
    void userIsActive()
    {
        desktop.input->setAlwaysIdle(false);
        desktop.activate(QStringLiteral("Editor"), 4001, QStringLiteral("notes.txt"));
        desktop.input->releaseKey();
    }

    QStringList titles() const
    {
        QStringList made;
        for (const auto& message : notifier->messages)
            made.append(message.title);
        return made;
    }

    QSettings& settings() { return settingsFile.settings(); }
    QVariant stored(const QString& key) { return settingsFile.onDisk(key); }

    RecordingAlertScriptRunner scripts;

private:
    QHash<QString, ActivityRecord> m_activities;
};

inline QDateTime local(int year, int month, int day, int hour, int minute = 0, int second = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second), Qt::LocalTime);
}

// Tuesday 10 March 2026 at a local time.
inline QDateTime tuesday(int hour, int minute = 0, int second = 0)
{
    return local(2026, 3, 10, hour, minute, second);
}
