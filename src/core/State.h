#pragma once

#include "core/Clock.h"
#include "core/IdleSource.h"
#include "core/LoginItem.h"
#include "core/SavedUIState.h"
#include "core/TimeRange.h"
#include "core/UserDayCache.h"
#include "core/records/SingleHistoryRecord.h"

#include "core/BuildInfo.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVariantMap>

#include <functional>
#include <memory>

class CustomAppBehaviour;
struct LimitPair;
class NotificationCenter;
class QSettings;
class StatisticsSubmitter;
class State;
class UserNotifier;

// Capture profiles by lower-case application identifier.
using CustomAppBehaviours = QHash<QString, std::shared_ptr<CustomAppBehaviour>>;

// What the store works with besides its settings file. The clock must outlive the store.
struct StateServices {
    // Weak: asked for the operating-system statistics every 30 days.
    StatisticsSubmitter* submitter = nullptr;
    CustomAppBehaviours customAppBehaviours;
    // Owned by the store; none means launch at login is not available.
    std::unique_ptr<LoginItem> loginItem;
    // Shows the "pause ended" message; none shows nothing.
    std::shared_ptr<UserNotifier> userNotifier;
    // Makes the idle detector the store owns; it is given the store under construction.
    std::function<std::unique_ptr<IdleSource>(State&)> idleDetectorFactory;
    const Clock* clock = &Clock::system();
    // Where the notifications go; the program's default centre when none.
    NotificationCenter* notificationCenter = nullptr;
    // Identifier of the running build; only the release build touches the login item.
    QString applicationId = BuildInfo::applicationId();
};

// Every user setting and the live tracking state. Each setting is a property kept in the settings
// file under its own name; a key that is absent reads its default, and so does (with one log line) a
// stored value that cannot be read or lies outside the range the program works with. A setter assigns the value, posts
// its notification (where it has one), then writes the key, so an observer already reads the new value.
class State : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool mouseKeyboardMode READ mouseKeyboardMode WRITE setMouseKeyboardMode)
    Q_PROPERTY(bool startOnLogin READ startOnLogin WRITE setStartOnLogin)
    Q_PROPERTY(bool dynamicDockIconColor READ dynamicDockIconColor WRITE setDynamicDockIconColor)
    Q_PROPERTY(bool dynamicMenuBarColor READ dynamicMenuBarColor WRITE setDynamicMenuBarColor)
    Q_PROPERTY(bool menuBarItemOpensApp READ menuBarItemOpensApp WRITE setMenuBarItemOpensApp)
    Q_PROPERTY(bool showDurationsInOverview READ showDurationsInOverview WRITE setShowDurationsInOverview)
    Q_PROPERTY(bool showCategoriesInOverview READ showCategoriesInOverview WRITE setShowCategoriesInOverview)
    Q_PROPERTY(bool showHoursInsteadOfDays READ showHoursInsteadOfDays WRITE setShowHoursInsteadOfDays)
    Q_PROPERTY(int iconMode READ iconMode WRITE setIconMode)
    Q_PROPERTY(int minutesUntilIdle READ minutesUntilIdle WRITE setMinutesUntilIdle)
    Q_PROPERTY(int dayStartTime READ dayStartTime WRITE setDayStartTime)
    Q_PROPERTY(QVariantMap daysToObserve READ daysToObserve)
    Q_PROPERTY(TimeRange hoursToObserve READ hoursToObserve WRITE setHoursToObserve)
    Q_PROPERTY(bool trackUrls READ trackUrls WRITE setTrackUrls)
    Q_PROPERTY(bool ignorePrivateBrowsers READ ignorePrivateBrowsers WRITE setIgnorePrivateBrowsers)
    Q_PROPERTY(bool trackYoutube READ trackYoutube WRITE setTrackYoutube)
    Q_PROPERTY(bool trackReddit READ trackReddit WRITE setTrackReddit)
    Q_PROPERTY(bool trackChats READ trackChats WRITE setTrackChats)
    Q_PROPERTY(bool trackSlackChannels READ trackSlackChannels WRITE setTrackSlackChannels)
    Q_PROPERTY(bool trackOnlyRules READ trackOnlyRules)
    Q_PROPERTY(QStringList trackDomainsAsWindows READ trackDomainsAsWindows)
    Q_PROPERTY(bool allowSubmissions READ allowSubmissions WRITE setAllowSubmissions)
    Q_PROPERTY(QString statisticsServiceAddress READ statisticsServiceAddress WRITE setStatisticsServiceAddress)
    Q_PROPERTY(QString supportMailAddress READ supportMailAddress WRITE setSupportMailAddress)
    Q_PROPERTY(uint menuBarTextMode READ menuBarTextMode WRITE setMenuBarTextMode)
    Q_PROPERTY(int percentLowLimit READ percentLowLimit WRITE setPercentLowLimit)
    Q_PROPERTY(int percentMediumLimit READ percentMediumLimit WRITE setPercentMediumLimit)
    Q_PROPERTY(int timeLowLimit READ timeLowLimit WRITE setTimeLowLimit)
    Q_PROPERTY(int timeMediumLimit READ timeMediumLimit WRITE setTimeMediumLimit)
    Q_PROPERTY(int sixtyMinPercentLowLimit READ sixtyMinPercentLowLimit WRITE setSixtyMinPercentLowLimit)
    Q_PROPERTY(int sixtyMinPercentMediumLimit READ sixtyMinPercentMediumLimit WRITE setSixtyMinPercentMediumLimit)
    Q_PROPERTY(int sixtyMinTimeLowLimit READ sixtyMinTimeLowLimit WRITE setSixtyMinTimeLowLimit)
    Q_PROPERTY(int sixtyMinTimeMediumLimit READ sixtyMinTimeMediumLimit WRITE setSixtyMinTimeMediumLimit)
    Q_PROPERTY(int timeLowLimitFocus READ timeLowLimitFocus WRITE setTimeLowLimitFocus)
    Q_PROPERTY(int timeMediumLimitFocus READ timeMediumLimitFocus WRITE setTimeMediumLimitFocus)
    Q_PROPERTY(QString backupDirectoryPath READ backupDirectoryPath WRITE setBackupDirectoryPath)
    Q_PROPERTY(int backupFrequencyInHours READ backupFrequencyInHours WRITE setBackupFrequencyInHours)
    Q_PROPERTY(
        bool showManualTimeWindowAfterIdle READ showManualTimeWindowAfterIdle WRITE setShowManualTimeWindowAfterIdle)
    Q_PROPERTY(int idleMinutesBeforeManualTimeWindow READ idleMinutesBeforeManualTimeWindow WRITE
                   setIdleMinutesBeforeManualTimeWindow)
    Q_PROPERTY(
        bool showManualTimeWindowAfterNight READ showManualTimeWindowAfterNight WRITE setShowManualTimeWindowAfterNight)
    Q_PROPERTY(bool isInPrivateMode READ isInPrivateMode)
    Q_PROPERTY(qint64 privateModeEndTime READ privateModeEndTime)

public:
    static constexpr qint64 hardwareStatsInterval = 2592000;

    // Reads every setting (the file must outlive the store), resumes a pause that is not over yet and
    // starts the one-second timer.
    explicit State(QSettings& settings, StateServices services = {}, QObject* parent = nullptr);
    ~State() override;

    // Settings (see the property list above for names and keys).
    bool mouseKeyboardMode() const { return m_mouseKeyboardMode; }
    void setMouseKeyboardMode(bool on);
    bool startOnLogin() const { return m_startOnLogin; }
    void setStartOnLogin(bool on);
    bool dynamicDockIconColor() const { return m_dynamicDockIconColor; }
    void setDynamicDockIconColor(bool on);
    bool dynamicMenuBarColor() const { return m_dynamicMenuBarColor; }
    void setDynamicMenuBarColor(bool on);
    bool menuBarItemOpensApp() const { return m_menuBarItemOpensApp; }
    void setMenuBarItemOpensApp(bool on);
    bool showDurationsInOverview() const { return m_showDurationsInOverview; }
    void setShowDurationsInOverview(bool on);
    bool showCategoriesInOverview() const { return m_showCategoriesInOverview; }
    void setShowCategoriesInOverview(bool on);
    bool showHoursInsteadOfDays() const { return m_showHoursInsteadOfDays; }
    void setShowHoursInsteadOfDays(bool on);
    // 0 Dock icon only, 1 menu-bar item only, 2 both.
    int iconMode() const { return m_iconMode; }
    void setIconMode(int mode);
    // At least 1; a stored value beyond a day is refused, since the user would never be idle.
    static constexpr int mostMinutesUntilIdle = 1440;
    int minutesUntilIdle() const { return m_minutesUntilIdle; }
    void setMinutesUntilIdle(int minutes);
    // Seconds after local midnight at which the user's day starts.
    int dayStartTime() const { return m_dayStartTime; }
    void setDayStartTime(int seconds);
    // Weekday number "1" (Sunday) .. "7" (Saturday) -> observed.
    QVariantMap daysToObserve() const { return m_daysToObserve; }
    void changeDayToObserve(int weekday, bool enabled);
    // start and end are seconds after local midnight; only they are stored.
    TimeRange hoursToObserve() const { return m_hoursToObserve; }
    // Hours that leave no time to observe (an end at or before the start, or outside the day) are
    // refused with a log line and change nothing.
    bool setHoursToObserve(const TimeRange& range);
    bool trackUrls() const { return m_trackUrls; }
    void setTrackUrls(bool on);
    bool ignorePrivateBrowsers() const { return m_ignorePrivateBrowsers; }
    void setIgnorePrivateBrowsers(bool on);
    bool trackYoutube() const { return m_trackYoutube; }
    void setTrackYoutube(bool on);
    bool trackReddit() const { return m_trackReddit; }
    void setTrackReddit(bool on);
    bool trackChats() const { return m_trackChats; }
    void setTrackChats(bool on);
    bool trackSlackChannels() const { return m_trackSlackChannels; }
    void setTrackSlackChannels(bool on);
    bool trackOnlyRules() const { return m_trackOnlyRules; }
    QStringList trackDomainsAsWindows() const { return m_trackDomainsAsWindows; }
    bool allowSubmissions() const { return m_allowSubmissions; }
    void setAllowSubmissions(bool on);
    // Root address of the statistics service; empty (the default) sends nothing.
    QString statisticsServiceAddress() const { return m_statisticsServiceAddress; }
    void setStatisticsServiceAddress(const QString& address);
    // Where the Settings section's Feedback button addresses its mail; empty (the default) has the
    // button say that no address is set.
    QString supportMailAddress() const { return m_supportMailAddress; }
    void setSupportMailAddress(const QString& address);
    // What the menu-bar item shows, 1..11; 0 becomes 2.
    uint menuBarTextMode() const { return m_menuBarTextMode; }
    void setMenuBarTextMode(uint mode);
    // True for the modes that show a percentage (1, 2 and 4).
    bool menuBarTextModeUsesPercents() const;
    // The limits that rank the tray item's figure, in the pairs of LimitPairs: a stored pair outside
    // its bounds or out of order reads as the pair's defaults. The setters write what they are given.
    int percentLowLimit() const { return m_percentLowLimit; }
    void setPercentLowLimit(int percent);
    int percentMediumLimit() const { return m_percentMediumLimit; }
    void setPercentMediumLimit(int percent);
    int timeLowLimit() const { return m_timeLowLimit; }
    void setTimeLowLimit(int seconds);
    int timeMediumLimit() const { return m_timeMediumLimit; }
    void setTimeMediumLimit(int seconds);
    int sixtyMinPercentLowLimit() const { return m_sixtyMinPercentLowLimit; }
    void setSixtyMinPercentLowLimit(int percent);
    int sixtyMinPercentMediumLimit() const { return m_sixtyMinPercentMediumLimit; }
    void setSixtyMinPercentMediumLimit(int percent);
    int sixtyMinTimeLowLimit() const { return m_sixtyMinTimeLowLimit; }
    void setSixtyMinTimeLowLimit(int seconds);
    int sixtyMinTimeMediumLimit() const { return m_sixtyMinTimeMediumLimit; }
    void setSixtyMinTimeMediumLimit(int seconds);
    int timeLowLimitFocus() const { return m_timeLowLimitFocus; }
    void setTimeLowLimitFocus(int seconds);
    int timeMediumLimitFocus() const { return m_timeMediumLimitFocus; }
    void setTimeMediumLimitFocus(int seconds);
    // Folder of the database backups; empty means the program's own folder. An empty path removes the key.
    QString backupDirectoryPath() const { return m_backupDirectoryPath; }
    void setBackupDirectoryPath(const QString& path);
    // The setter keeps it within these hours; a stored value is read as it is, up to a year.
    static constexpr int fewestHoursBetweenBackups = 1;
    static constexpr int mostHoursBetweenBackups = 24;
    int backupFrequencyInHours() const { return m_backupFrequencyInHours; }
    void setBackupFrequencyInHours(int hours);
    bool showManualTimeWindowAfterIdle() const { return m_showManualTimeWindowAfterIdle; }
    void setShowManualTimeWindowAfterIdle(bool on);
    int idleMinutesBeforeManualTimeWindow() const { return m_idleMinutesBeforeManualTimeWindow; }
    void setIdleMinutesBeforeManualTimeWindow(int minutes);
    bool showManualTimeWindowAfterNight() const { return m_showManualTimeWindowAfterNight; }
    void setShowManualTimeWindowAfterNight(bool on);

    // Live state.
    // The history span being timed now; none while nothing is tracked. The tracking pass sets it.
    const std::optional<SingleHistoryRecord>& currentRecord() const { return m_currentRecord; }
    void setCurrentRecord(const std::optional<SingleHistoryRecord>& record) { m_currentRecord = record; }
    // The span itself, for growing its time in place; nullptr while nothing is tracked.
    SingleHistoryRecord* mutableCurrentRecord() { return m_currentRecord ? &*m_currentRecord : nullptr; }
    SavedUIState& uiState() { return m_uiState; }
    const SavedUIState& uiState() const { return m_uiState; }
    const CustomAppBehaviours& customAppBehaviours() const { return m_customAppBehaviours; }
    // True when the identifier, lower-cased, has a capture profile.
    bool isCustomAppBehaviour(const QString& bundleId) const;

    // Forwarded to the idle detector; without one the user is never idle.
    bool idle();
    qint64 idleDuration();
    qint64 lastIdleDuration() const;
    std::optional<MonotonicSpan> lastTimeAway() const;

    // Whether now lies in the observed hours of an observed day (the day counted from the day start).
    bool canObserveThisDayAndTime() const;

    // Pauses (private mode).
    bool isInPrivateMode() const { return m_isInPrivateMode; }
    void setIsInPrivateMode(bool on);
    qint64 privateModeEndTime() const { return m_privateModeEndTime; }
    void enterPrivateModeFor(qint64 minutes);
    void exitPrivateMode();

    qint64 lastHardwareSubmission() const { return m_lastHardwareSubmission; }

    // The check: relays idle changes, ends a pause that is over, sends the 30-day statistics. It runs
    // every second while the user is idle (to see the return at once); otherwise when idle time could
    // first begin, at most a minute later, never past a pause's end. Whoever asks idle() and finds a
    // change (every pass does) has the check run at once. A time away that began and ended between two
    // checks (the computer slept, and the first key after waking came before a check) is relayed as
    // a change too: the user is back.
    void checkPrivateModeAndIdle();
    // Milliseconds until the next check.
    int millisecondsUntilNextCheck() const { return m_timer.remainingTime(); }
    static constexpr int shortestCheckIntervalMs = 1000;
    static constexpr int longestCheckIntervalMs = 60000;

signals:
    // After a setting was written; name is the property name.
    void settingChanged(const QString& name);

private:
    template <typename T>
    void assign(T& field, const T& value, const QString& key, const QString& notification = QString());
    void post(const QString& notification);
    bool readBool(const QString& key, bool fallback) const;
    // The stored whole number when it lies in [lowest, highest]; else the fallback (logged).
    int readInt(const QString& key, int fallback, qint64 lowest, qint64 highest) const;
    void readLimitPair(const LimitPair& pair, int& low, int& medium) const;
    void readObservedHours();
    bool observesAnyDay() const;
    void refuseUnobservedWeek();
    void readMenuBarTextMode();
    void deliverPauseEnded();
    bool isReleaseBuild() const;
    void scheduleNextCheck();
    // Whether the answer is news to the check: another state than it relayed last, or back from a time
    // away it has not relayed.
    bool isIdleChange(bool idleNow) const;

    QSettings& m_settings;
    QPointer<StatisticsSubmitter> m_submitter;
    CustomAppBehaviours m_customAppBehaviours;
    std::unique_ptr<LoginItem> m_loginItem;
    std::shared_ptr<UserNotifier> m_userNotifier;
    const Clock& m_clock;
    NotificationCenter& m_center;
    QString m_applicationId;
    SavedUIState m_uiState;
    std::unique_ptr<IdleSource> m_idleDetector;
    QTimer m_timer;

    std::optional<SingleHistoryRecord> m_currentRecord;
    bool m_wasIdle = false;
    // The time away the check relayed the return from last.
    std::optional<MonotonicSpan> m_relayedTimeAway;
    qint64 m_lastHardwareSubmission = 0;
    bool m_isInPrivateMode = false;
    qint64 m_privateModeEndTime = 0;

    bool m_mouseKeyboardMode = true;
    bool m_startOnLogin = false;
    bool m_dynamicDockIconColor = true;
    bool m_dynamicMenuBarColor = true;
    bool m_menuBarItemOpensApp = true;
    bool m_showDurationsInOverview = true;
    bool m_showCategoriesInOverview = false;
    bool m_showHoursInsteadOfDays = false;
    int m_iconMode = 2;
    int m_minutesUntilIdle = 5;
    int m_dayStartTime = 18000;
    QVariantMap m_daysToObserve;
    TimeRange m_hoursToObserve{0, 86399, 10, 0, 86399};
    mutable UserDayCache m_observedDays;
    bool m_trackUrls = true;
    bool m_ignorePrivateBrowsers = false;
    bool m_trackYoutube = true;
    bool m_trackReddit = true;
    bool m_trackChats = true;
    bool m_trackSlackChannels = true;
    bool m_trackOnlyRules = false;
    QStringList m_trackDomainsAsWindows;
    bool m_allowSubmissions = true;
    QString m_statisticsServiceAddress;
    QString m_supportMailAddress;
    uint m_menuBarTextMode = 2;
    int m_percentLowLimit = 30;
    int m_percentMediumLimit = 60;
    int m_timeLowLimit = 7200;
    int m_timeMediumLimit = 14400;
    int m_sixtyMinPercentLowLimit = 30;
    int m_sixtyMinPercentMediumLimit = 60;
    int m_sixtyMinTimeLowLimit = 1200;
    int m_sixtyMinTimeMediumLimit = 2400;
    int m_timeLowLimitFocus = 1800;
    int m_timeMediumLimitFocus = 3600;
    QString m_backupDirectoryPath;
    int m_backupFrequencyInHours = 24;
    bool m_showManualTimeWindowAfterIdle = true;
    int m_idleMinutesBeforeManualTimeWindow = 15;
    bool m_showManualTimeWindowAfterNight = false;
};
