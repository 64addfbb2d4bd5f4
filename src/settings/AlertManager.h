#pragma once

#include "core/HttpClient.h"
#include "core/records/AlertRecord.h"
#include "core/records/ReminderRecord.h"
#include "settings/AlertBookkeeping.h"
#include "tracking/ModelEngines.h"

#include <QString>

#include <memory>
#include <optional>

class AlertScriptRunner;
class Model;
class QSettings;
class TotalsSnapshot;
class UserNotifier;

// What the engine is built with besides the Model and the settings file.
struct AlertManagerServices {
    // Tells the user; none logs that nobody was told.
    std::shared_ptr<UserNotifier> userNotifier;
    // Carries the webhooks; the engine makes a network client of its own when none. Must outlive it.
    HttpClient* httpClient = nullptr;
    // Runs the scripts; the engine makes a shell runner of its own when none. Must outlive it.
    AlertScriptRunner* scriptRunner = nullptr;
    // The absolute path of the sound of an alert on distracting time (negativeSoundFileName); the
    // sound theme's warning sound when empty.
    QString negativeSoundFile;
    int webhookTimeoutMs = HttpRequest::defaultTimeoutMs;
};

// Turns the user's alerts and reminders into notifications, webhook requests and scripts. It has no
// timer: the Model calls refresh after each rebuild of today's totals (every 60 s) and after each
// alert or reminder edit. An alert watches one figure of today's totals (the time of a productivity
// level or of a category, today or in the last 60 minutes) and fires once it reaches the threshold:
// a today-alert once per user day, a last-60-minutes alert at most once per hour. A reminder fires
// whenever its interval has passed, but not while the user is idle. Both fire only on the days of
// their mask, read for the user's day (which begins at the day start, so 03:00 may still belong to
// yesterday). What fired when is kept in the settings file (AlertBookkeeping), across restarts.
//
// The alerts pane calls callWebhook and executeScript (through Model::alertManager()) for the event
// editor's Test button.
class AlertManager final : public AlertEngine {
public:
    static constexpr qint64 sixtyMinutes = 3600;
    // The sound of an alert on distracting time, installed beside its MP3 original ("sad-alert.mp3"):
    // notification services play Ogg Vorbis and WAV files, and no MP3.
    static constexpr const char* negativeSoundFileName = "sad-alert.ogg";
    // Played for an alert on distracting time when the sound file is missing.
    static constexpr const char* negativeSoundThemeName = "dialog-warning";

    // Keeps both; makes the HTTP client and the script runner it was not given. Nothing is read yet:
    // the Model is still being built.
    AlertManager(Model& model, QSettings& preferences, AlertManagerServices services = {});
    ~AlertManager() override;
    AlertManager(const AlertManager&) = delete;
    AlertManager& operator=(const AlertManager&) = delete;

    // The two weekday alerts of a new user (productive time at 4 h, distracting time at 2 h), only
    // when there is no alert and no reminder at all.
    void addDefaultAlerts() override;
    // One pass over every alert, then every reminder.
    void refresh() override;
    void resetAlert(int alertId) override;
    void resetReminderTime(int reminderId) override;
    // Logs a failure ("Can't call webhook (GET). Error: ..."), never the address or the values.
    void callWebhook(const std::optional<AlertWebhook>& webhook) override;
    void executeScript(const std::optional<AlertScript>& script) override;

    // The notification of an alert: the watched category's name, or the productivity's.
    QString titleFromAlert(const AlertRecord& alert, const TotalsSnapshot& totals) const;
    // "More than 2h today" / "... in the last 60 minutes".
    static QString textFromAlert(const AlertRecord& alert);
    // A negative notification comes with the distracting-time sound, any other with the desktop's
    // usual message sound.
    void showNotification(const QString& title, const QString& text, bool isNegative);

    // Where the negative sound was installed with the program in that folder; empty when it is missing.
    static QString installedNegativeSound(const QString& programDirectory);

private:
    struct UserDay {
        // Unix seconds at which the user's current day began.
        qint64 start = 0;
        // Its weekday, 1 = Sunday ... 7 = Saturday.
        int weekday = 1;
    };

    struct Pass;

    UserDay currentUserDay(qint64 now) const;
    static bool maskAllows(const QString& daysMask, int weekday);
    void checkAlert(const AlertRecord& alert, Pass& pass);
    void checkReminder(const ReminderRecord& reminder, Pass& pass);
    static std::optional<qint64> figureFor(const AlertRecord& alert, const TotalsSnapshot& totals);
    static bool isNegative(const AlertRecord& alert, const TotalsSnapshot& totals);

    Model& m_model;
    AlertBookkeeping m_bookkeeping;
    AlertManagerServices m_services;
    std::unique_ptr<HttpClient> m_ownHttpClient;
    std::unique_ptr<AlertScriptRunner> m_ownScriptRunner;
    HttpClient& m_http;
    AlertScriptRunner& m_scripts;
};
