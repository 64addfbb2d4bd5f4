#include "core/State.h"

#include "core/LimitPairs.h"
#include "core/Localizer.h"
#include "core/Log.h"
#include "core/NotificationCenter.h"
#include "core/Notifications.h"
#include "core/SettingsValues.h"
#include "core/StatisticsSubmitter.h"
#include "core/TimeTools.h"
#include "core/UserNotifier.h"
#include "core/WeekdayTools.h"

#include <QDateTime>
#include <QDir>
#include <QSettings>

#include <algorithm>
#include <climits>
#include <limits>

namespace {

const QString daysToObserveKey = QStringLiteral("daysToObserve");
const QString hoursToObserveStartKey = QStringLiteral("hoursToObserveStart");
const QString hoursToObserveEndKey = QStringLiteral("hoursToObserveEnd");
const QString privateModeEndTimeKey = QStringLiteral("privateModeEndTime");
const QString lastHardwareSubmissionKey = QStringLiteral("lastHardwareSubmission");
const QString menuBarTextModeKey = QStringLiteral("menuBarTextMode");
const QString legacyShowMenuBarTextKey = QStringLiteral("showMenuBarText");
const QString legacyPercentBasedProductivityKey = QStringLiteral("percentBasedProductivity");

constexpr qint64 wholeDay = 86399;
// The ranges stored values must lie in to be used; anything else reads as the default.
constexpr qint64 secondsPerDay = 86400;
constexpr qint64 minutesPerDay = 1440;
constexpr qint64 hoursPerYear = 24 * 366;

// A full day of observed hours is the custom-day period, anything shorter a custom range.
qint64 observedHoursPeriod(qint64 start, qint64 end)
{
    const qint64 length = end - start;
    return length == 86399 || length == 86400 ? 10 : 11;
}

// Hours outside the day, or an end before the start, would leave no moment to observe; an end at
// the start, a single minute of each day.
bool areObservableHours(qint64 start, qint64 end)
{
    return start >= 0 && end <= secondsPerDay && start < end;
}

} // namespace

State::State(QSettings& settings, StateServices services, QObject* parent)
    : QObject(parent), m_settings(settings), m_submitter(services.submitter),
      m_customAppBehaviours(std::move(services.customAppBehaviours)), m_loginItem(std::move(services.loginItem)),
      m_userNotifier(std::move(services.userNotifier)), m_clock(*services.clock),
      m_center(services.notificationCenter ? *services.notificationCenter : NotificationCenter::defaultCenter()),
      m_applicationId(services.applicationId), m_uiState(settings)
{
    if (m_submitter)
        m_submitter->setSettingsStore(this);
    if (services.idleDetectorFactory)
        m_idleDetector = services.idleDetectorFactory(*this);

    m_mouseKeyboardMode = readBool(QStringLiteral("mouseKeyboardMode"), true);

    // Only the release build may change the user's login entry; other builds leave it alone.
    if (isReleaseBuild()) {
        m_startOnLogin = readBool(QStringLiteral("startOnLogin"), true);
        if (m_loginItem)
            m_startOnLogin ? m_loginItem->activate() : m_loginItem->deactivate();
    }

    m_dynamicDockIconColor = readBool(QStringLiteral("dynamicDockIconColor"), true);
    m_dynamicMenuBarColor = readBool(QStringLiteral("dynamicMenuBarColor"), true);
    m_menuBarItemOpensApp = readBool(QStringLiteral("menuBarItemOpensApp"), true);
    m_showDurationsInOverview = readBool(QStringLiteral("showDurationsInOverview"), true);
    m_showCategoriesInOverview = readBool(QStringLiteral("showCategoriesInOverview"), false);
    m_showHoursInsteadOfDays = readBool(QStringLiteral("showHoursInsteadOfDays"), false);
    m_iconMode = readInt(QStringLiteral("iconMode"), 2, 0, 2);
    // Below a minute counts as a minute; beyond a day the user would never be idle.
    m_minutesUntilIdle = qMax(1, readInt(QStringLiteral("minutesUntilIdle"), 5, INT_MIN, mostMinutesUntilIdle));
    m_dayStartTime = readInt(QStringLiteral("dayStartTime"), 18000, 0, wholeDay);

    m_settings.beginGroup(daysToObserveKey);
    const QStringList days = m_settings.childKeys();
    m_settings.endGroup();
    for (const QString& day : days) {
        const std::optional<qint64> number = SettingsValues::toInteger(day);
        if (!number || *number < 1 || *number > WeekdayTools::daysInWeek) {
            Log::warn(QStringLiteral("Setting %1 names no weekday: \"%2\"; it is left out").arg(daysToObserveKey, day));
            continue;
        }
        m_daysToObserve.insert(day, readBool(daysToObserveKey + QLatin1Char('/') + day, true));
    }
    if (m_daysToObserve.isEmpty())
        changeDayToObserve(1, true);
    else if (!observesAnyDay())
        refuseUnobservedWeek();

    readObservedHours();

    m_trackUrls = readBool(QStringLiteral("trackUrls"), true);
    m_ignorePrivateBrowsers = readBool(QStringLiteral("ignorePrivateBrowsers"), false);
    m_trackYoutube = readBool(QStringLiteral("trackYoutube"), true);
    m_trackReddit = readBool(QStringLiteral("trackReddit"), true);
    m_trackChats = readBool(QStringLiteral("trackChats"), true);
    m_trackSlackChannels = readBool(QStringLiteral("trackSlackChannels"), true);
    m_trackOnlyRules = readBool(QStringLiteral("trackOnlyRules"), false);
    m_trackDomainsAsWindows = m_settings.value(QStringLiteral("trackDomainsAsWindows")).toStringList();
    m_allowSubmissions = readBool(QStringLiteral("allowSubmissions"), true);
    m_statisticsServiceAddress = m_settings.value(QStringLiteral("statisticsServiceAddress")).toString();
    m_supportMailAddress = m_settings.value(QStringLiteral("supportMailAddress")).toString().trimmed();

    readMenuBarTextMode();

    readLimitPair(LimitPairs::percent, m_percentLowLimit, m_percentMediumLimit);
    readLimitPair(LimitPairs::dayTime, m_timeLowLimit, m_timeMediumLimit);
    readLimitPair(LimitPairs::sixtyMinPercent, m_sixtyMinPercentLowLimit, m_sixtyMinPercentMediumLimit);
    readLimitPair(LimitPairs::sixtyMinTime, m_sixtyMinTimeLowLimit, m_sixtyMinTimeMediumLimit);
    readLimitPair(LimitPairs::focusTime, m_timeLowLimitFocus, m_timeMediumLimitFocus);

    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &State::checkPrivateModeAndIdle);
    m_timer.start(shortestCheckIntervalMs);

    const qint64 now = m_clock.now();
    m_lastHardwareSubmission =
        SettingsValues::readInteger(m_settings, lastHardwareSubmissionKey, 0, 0, std::numeric_limits<qint64>::max());
    // Backups go to an absolute folder only: a relative one would depend on where the program started.
    m_backupDirectoryPath = SettingsValues::readAbsolutePath(m_settings, QStringLiteral("backupDirectoryPath"));
    // A stored frequency is used as it is (the setter keeps new ones within a day), up to a year.
    m_backupFrequencyInHours =
        readInt(QStringLiteral("backupFrequencyInHours"), 24, fewestHoursBetweenBackups, hoursPerYear);
    // No pause lasts longer than a day: an end further ahead would pause tracking for good.
    m_privateModeEndTime = SettingsValues::readInteger(m_settings, privateModeEndTimeKey, 0, 0, now + secondsPerDay);

    // A pause that was running when the program quit goes on for its whole minutes left.
    if (m_privateModeEndTime > now)
        enterPrivateModeFor((m_privateModeEndTime - now) / 60);

    m_showManualTimeWindowAfterIdle = readBool(QStringLiteral("showManualTimeWindowAfterIdle"), true);
    m_idleMinutesBeforeManualTimeWindow =
        readInt(QStringLiteral("idleMinutesBeforeManualTimeWindow"), 15, 0, minutesPerDay);
    m_showManualTimeWindowAfterNight = readBool(QStringLiteral("showManualTimeWindowAfterNight"), false);
}

State::~State() = default;

bool State::readBool(const QString& key, bool fallback) const
{
    return SettingsValues::readBool(m_settings, key, fallback);
}

int State::readInt(const QString& key, int fallback, qint64 lowest, qint64 highest) const
{
    return int(SettingsValues::readInteger(m_settings, key, fallback, qMax<qint64>(lowest, INT_MIN),
                                           qMin<qint64>(highest, INT_MAX)));
}

// Each limit within its bounds, then the pair in order: a low limit at or above the medium one would
// rank every figure wrongly, so such a pair is refused as a whole.
void State::readLimitPair(const LimitPair& pair, int& low, int& medium) const
{
    const QString lowKey = QString::fromLatin1(pair.lowKey);
    const QString mediumKey = QString::fromLatin1(pair.mediumKey);
    low = readInt(lowKey, pair.defaultLow, 0, pair.highestLow);
    medium = readInt(mediumKey, pair.defaultMedium, 0, pair.highestMedium);
    if (pair.accepts(low, medium))
        return;
    Log::warn(QStringLiteral("Settings %1 and %2 give the limits %3 and %4, which are out of order; using %5 and %6")
                  .arg(lowKey, mediumKey)
                  .arg(low)
                  .arg(medium)
                  .arg(pair.defaultLow)
                  .arg(pair.defaultMedium));
    low = pair.defaultLow;
    medium = pair.defaultMedium;
}

void State::readObservedHours()
{
    m_hoursToObserve = TimeRange{0, wholeDay, 10, 0, wholeDay};
    if (!m_settings.contains(hoursToObserveStartKey) || !m_settings.contains(hoursToObserveEndKey))
        return;
    const std::optional<qint64> start = SettingsValues::toInteger(m_settings.value(hoursToObserveStartKey));
    const std::optional<qint64> end = SettingsValues::toInteger(m_settings.value(hoursToObserveEndKey));
    if (!start || !end || !areObservableHours(*start, *end)) {
        Log::warn(QStringLiteral("Settings %1 and %2 hold \"%3\" and \"%4\", which are no observed hours; "
                                 "observing the whole day")
                      .arg(hoursToObserveStartKey, hoursToObserveEndKey,
                           m_settings.value(hoursToObserveStartKey).toString(),
                           m_settings.value(hoursToObserveEndKey).toString()));
        return;
    }
    m_hoursToObserve = TimeRange{*start, *end, observedHoursPeriod(*start, *end), 0, wholeDay};
}

bool State::observesAnyDay() const
{
    for (int day = 1; day <= WeekdayTools::daysInWeek; ++day) {
        if (WeekdayTools::dayIsOn(m_daysToObserve, day))
            return true;
    }
    return false;
}

// A week without an observed day would stop all tracking for good: the stored days are refused like
// any other value that cannot be used, and every day is observed.
void State::refuseUnobservedWeek()
{
    QStringList stored;
    for (auto day = m_daysToObserve.cbegin(); day != m_daysToObserve.cend(); ++day)
        stored << QStringLiteral("%1=%2").arg(day.key(), day.value().toString());
    Log::warn(QStringLiteral("Setting %1 holds \"%2\", which observes no day; observing every day")
                  .arg(daysToObserveKey, stored.join(QLatin1Char(' '))));
    m_daysToObserve.clear();
    for (int day = 1; day <= WeekdayTools::daysInWeek; ++day)
        m_daysToObserve.insert(QString::number(day), true);
}

// Older versions kept the menu-bar text as two flags; they are folded into the mode and the result
// is written back, so the migration happens once.
void State::readMenuBarTextMode()
{
    uint mode = 0;
    bool migrated = false;
    if (m_settings.contains(legacyShowMenuBarTextKey)) {
        if (!readBool(legacyShowMenuBarTextKey, true))
            mode = 1;
        m_settings.remove(legacyShowMenuBarTextKey);
        migrated = true;
    }
    if (m_settings.contains(legacyPercentBasedProductivityKey)) {
        if (mode == 0)
            mode = readBool(legacyPercentBasedProductivityKey, true) ? 2 : 3;
        m_settings.remove(legacyPercentBasedProductivityKey);
        migrated = true;
    } else if (m_settings.contains(menuBarTextModeKey)) {
        mode = uint(readInt(menuBarTextModeKey, 2, 0, 11));
    }
    m_menuBarTextMode = mode == 0 ? 2 : mode;
    if (migrated) {
        m_settings.setValue(menuBarTextModeKey, m_menuBarTextMode);
        m_settings.sync();
    }
}

bool State::isReleaseBuild() const
{
    return m_applicationId == BuildInfo::releaseApplicationId();
}

void State::post(const QString& notification)
{
    m_center.post(notification);
}

template <typename T> void State::assign(T& field, const T& value, const QString& key, const QString& notification)
{
    field = value;
    if (!notification.isEmpty())
        post(notification);
    m_settings.setValue(key, QVariant::fromValue(value));
    m_settings.sync();
    emit settingChanged(key);
}

void State::setMouseKeyboardMode(bool on)
{
    assign(m_mouseKeyboardMode, on, QStringLiteral("mouseKeyboardMode"));
}

void State::setStartOnLogin(bool on)
{
    if (m_loginItem && isReleaseBuild()) {
        if (on && !m_loginItem->isActive())
            m_loginItem->activate();
        else if (!on && m_loginItem->isActive())
            m_loginItem->deactivate();
    }
    assign(m_startOnLogin, on, QStringLiteral("startOnLogin"));
}

void State::setDynamicDockIconColor(bool on)
{
    assign(m_dynamicDockIconColor, on, QStringLiteral("dynamicDockIconColor"),
           Notifications::dynamicDockIconColorStateChanged);
}

void State::setDynamicMenuBarColor(bool on)
{
    assign(m_dynamicMenuBarColor, on, QStringLiteral("dynamicMenuBarColor"),
           Notifications::dynamicMenuBarColorStateChanged);
}

void State::setMenuBarItemOpensApp(bool on)
{
    assign(m_menuBarItemOpensApp, on, QStringLiteral("menuBarItemOpensApp"));
}

void State::setShowDurationsInOverview(bool on)
{
    assign(m_showDurationsInOverview, on, QStringLiteral("showDurationsInOverview"));
}

void State::setShowCategoriesInOverview(bool on)
{
    assign(m_showCategoriesInOverview, on, QStringLiteral("showCategoriesInOverview"));
}

void State::setShowHoursInsteadOfDays(bool on)
{
    assign(m_showHoursInsteadOfDays, on, QStringLiteral("showHoursInsteadOfDays"));
}

void State::setIconMode(int mode)
{
    assign(m_iconMode, mode, QStringLiteral("iconMode"));
}

void State::setMinutesUntilIdle(int minutes)
{
    assign(m_minutesUntilIdle, qMax(1, minutes), QStringLiteral("minutesUntilIdle"));
}

void State::setDayStartTime(int seconds)
{
    assign(m_dayStartTime, seconds, QStringLiteral("dayStartTime"));
}

void State::changeDayToObserve(int weekday, bool enabled)
{
    QVariantMap days;
    for (int day = 1; day <= WeekdayTools::daysInWeek; ++day) {
        const QString key = QString::number(day);
        days.insert(key, day == weekday ? enabled : m_daysToObserve.value(key, true).toBool());
    }
    m_daysToObserve = days;
    post(Notifications::observingSettingsChanged);
    m_settings.remove(daysToObserveKey);
    m_settings.beginGroup(daysToObserveKey);
    for (auto day = days.cbegin(); day != days.cend(); ++day)
        m_settings.setValue(day.key(), day.value().toBool());
    m_settings.endGroup();
    m_settings.sync();
    emit settingChanged(daysToObserveKey);
}

bool State::setHoursToObserve(const TimeRange& range)
{
    if (!areObservableHours(range.start, range.end)) {
        Log::warn(QStringLiteral("Observed hours %1 to %2 leave no time to observe; keeping %3 to %4")
                      .arg(range.start)
                      .arg(range.end)
                      .arg(m_hoursToObserve.start)
                      .arg(m_hoursToObserve.end));
        return false;
    }
    m_hoursToObserve = range;
    post(Notifications::observingSettingsChanged);
    m_settings.setValue(hoursToObserveStartKey, range.start);
    m_settings.setValue(hoursToObserveEndKey, range.end);
    m_settings.sync();
    emit settingChanged(QStringLiteral("hoursToObserve"));
    return true;
}

void State::setTrackUrls(bool on)
{
    assign(m_trackUrls, on, QStringLiteral("trackUrls"));
}

void State::setIgnorePrivateBrowsers(bool on)
{
    assign(m_ignorePrivateBrowsers, on, QStringLiteral("ignorePrivateBrowsers"));
}

void State::setTrackYoutube(bool on)
{
    assign(m_trackYoutube, on, QStringLiteral("trackYoutube"));
}

void State::setTrackReddit(bool on)
{
    assign(m_trackReddit, on, QStringLiteral("trackReddit"));
}

void State::setTrackChats(bool on)
{
    assign(m_trackChats, on, QStringLiteral("trackChats"));
}

void State::setTrackSlackChannels(bool on)
{
    assign(m_trackSlackChannels, on, QStringLiteral("trackSlackChannels"));
}

void State::setAllowSubmissions(bool on)
{
    assign(m_allowSubmissions, on, QStringLiteral("allowSubmissions"));
}

void State::setStatisticsServiceAddress(const QString& address)
{
    assign(m_statisticsServiceAddress, address.trimmed(), QStringLiteral("statisticsServiceAddress"));
}

void State::setSupportMailAddress(const QString& address)
{
    assign(m_supportMailAddress, address.trimmed(), QStringLiteral("supportMailAddress"));
}

void State::setMenuBarTextMode(uint mode)
{
    assign(m_menuBarTextMode, mode == 0 ? 2u : mode, menuBarTextModeKey,
           Notifications::productivityDisplayStateChanged);
}

bool State::menuBarTextModeUsesPercents() const
{
    return m_menuBarTextMode == 1 || m_menuBarTextMode == 2 || m_menuBarTextMode == 4;
}

void State::setPercentLowLimit(int percent)
{
    assign(m_percentLowLimit, percent, QStringLiteral("percentLowLimit"));
}

void State::setPercentMediumLimit(int percent)
{
    assign(m_percentMediumLimit, percent, QStringLiteral("percentMediumLimit"));
}

void State::setTimeLowLimit(int seconds)
{
    assign(m_timeLowLimit, seconds, QStringLiteral("timeLowLimit"));
}

void State::setTimeMediumLimit(int seconds)
{
    assign(m_timeMediumLimit, seconds, QStringLiteral("timeMediumLimit"));
}

void State::setSixtyMinPercentLowLimit(int percent)
{
    assign(m_sixtyMinPercentLowLimit, percent, QStringLiteral("sixtyMinPercentLowLimit"));
}

void State::setSixtyMinPercentMediumLimit(int percent)
{
    assign(m_sixtyMinPercentMediumLimit, percent, QStringLiteral("sixtyMinPercentMediumLimit"));
}

void State::setSixtyMinTimeLowLimit(int seconds)
{
    assign(m_sixtyMinTimeLowLimit, seconds, QStringLiteral("sixtyMinTimeLowLimit"));
}

void State::setSixtyMinTimeMediumLimit(int seconds)
{
    assign(m_sixtyMinTimeMediumLimit, seconds, QStringLiteral("sixtyMinTimeMediumLimit"));
}

void State::setTimeLowLimitFocus(int seconds)
{
    assign(m_timeLowLimitFocus, seconds, QStringLiteral("timeLowLimitFocus"));
}

void State::setTimeMediumLimitFocus(int seconds)
{
    assign(m_timeMediumLimitFocus, seconds, QStringLiteral("timeMediumLimitFocus"));
}

void State::setBackupDirectoryPath(const QString& path)
{
    const QString key = QStringLiteral("backupDirectoryPath");
    if (!path.isEmpty() && !QDir::isAbsolutePath(path)) {
        Log::error(QStringLiteral("Refused the relative backup folder \"%1\"; backups stay where they were").arg(path));
        return;
    }
    if (!path.isEmpty()) {
        assign(m_backupDirectoryPath, path, key);
        return;
    }
    m_backupDirectoryPath.clear();
    m_settings.remove(key);
    m_settings.sync();
    emit settingChanged(key);
}

void State::setBackupFrequencyInHours(int hours)
{
    assign(m_backupFrequencyInHours, qBound(fewestHoursBetweenBackups, hours, mostHoursBetweenBackups),
           QStringLiteral("backupFrequencyInHours"));
}

void State::setShowManualTimeWindowAfterIdle(bool on)
{
    assign(m_showManualTimeWindowAfterIdle, on, QStringLiteral("showManualTimeWindowAfterIdle"));
}

void State::setIdleMinutesBeforeManualTimeWindow(int minutes)
{
    assign(m_idleMinutesBeforeManualTimeWindow, minutes, QStringLiteral("idleMinutesBeforeManualTimeWindow"));
}

void State::setShowManualTimeWindowAfterNight(bool on)
{
    assign(m_showManualTimeWindowAfterNight, on, QStringLiteral("showManualTimeWindowAfterNight"));
}

bool State::isCustomAppBehaviour(const QString& bundleId) const
{
    return m_customAppBehaviours.contains(bundleId.toLower());
}

bool State::idle()
{
    const bool idleNow = m_idleDetector && m_idleDetector->idle();
    // A pass may see the change first (a new window in front, a locker): the check relays it as soon
    // as the asker's work is done.
    if (isIdleChange(idleNow))
        m_timer.start(0);
    return idleNow;
}

bool State::isIdleChange(bool idleNow) const
{
    return idleNow != m_wasIdle || (!idleNow && lastTimeAway() != m_relayedTimeAway);
}

qint64 State::idleDuration()
{
    return m_idleDetector ? m_idleDetector->idleDuration() : 0;
}

qint64 State::lastIdleDuration() const
{
    return m_idleDetector ? m_idleDetector->lastIdleDuration() : 0;
}

std::optional<MonotonicSpan> State::lastTimeAway() const
{
    return m_idleDetector ? m_idleDetector->lastTimeAway() : std::nullopt;
}

bool State::canObserveThisDayAndTime() const
{
    const qint64 now = m_clock.now();
    // The observed hours are read off the local clock, also on a day the clocks change.
    const qint64 seconds = QDateTime::fromSecsSinceEpoch(now, Qt::LocalTime).time().msecsSinceStartOfDay() / 1000;
    // The last observed minute counts whole.
    if (seconds < m_hoursToObserve.start || seconds > m_hoursToObserve.end + 59)
        return false;
    // The user's day decides: before the day start it is still the day before. Asked on every pass,
    // the day is worked out once.
    const TimeTools::UserDay day = m_observedDays.holding(now, m_dayStartTime);
    return WeekdayTools::dayIsOn(m_daysToObserve, WeekdayTools::weekdayOf(day.date));
}

void State::setIsInPrivateMode(bool on)
{
    m_isInPrivateMode = on;
    post(Notifications::privateModeStateChanged);
}

void State::enterPrivateModeFor(qint64 minutes)
{
    m_privateModeEndTime = m_clock.now() + minutes * 60;
    setIsInPrivateMode(true);
    m_settings.setValue(privateModeEndTimeKey, m_privateModeEndTime);
    m_settings.sync();
}

void State::exitPrivateMode()
{
    m_privateModeEndTime = 0;
    setIsInPrivateMode(false);
    m_settings.remove(privateModeEndTimeKey);
    m_settings.sync();
}

void State::checkPrivateModeAndIdle()
{
    const bool idleNow = idle();
    if (isIdleChange(idleNow)) {
        m_wasIdle = idleNow;
        if (!idleNow)
            m_relayedTimeAway = lastTimeAway();
        post(Notifications::idleStateChanged);
    }

    const qint64 now = m_clock.now();
    if (m_isInPrivateMode && now >= m_privateModeEndTime) {
        // The pause is over: clear it completely, so a restart does not find a stale end time.
        exitPrivateMode();
        deliverPauseEnded();
    }

    if (now - m_lastHardwareSubmission > hardwareStatsInterval && m_submitter && m_submitter->canSubmit()) {
        m_lastHardwareSubmission = now;
        m_settings.setValue(lastHardwareSubmissionKey, now);
        m_submitter->submitHardwareStats();
    }
    scheduleNextCheck();
}

void State::scheduleNextCheck()
{
    qint64 wait = shortestCheckIntervalMs;
    if (!m_wasIdle && m_idleDetector) {
        const qint64 seconds = std::min<qint64>(m_idleDetector->secondsBeforeIdleCanBegin(), longestCheckIntervalMs);
        wait = std::clamp<qint64>(seconds * 1000, shortestCheckIntervalMs, longestCheckIntervalMs);
    }
    if (m_isInPrivateMode)
        wait = std::clamp<qint64>((m_privateModeEndTime - m_clock.now()) * 1000, shortestCheckIntervalMs, wait);
    m_timer.start(int(wait));
}

void State::deliverPauseEnded()
{
    if (m_userNotifier)
        m_userNotifier->deliver(Localizer::text(QStringLiteral("notifications.pause-ended.title")),
                                Localizer::text(QStringLiteral("notifications.pause-ended.text")));
}
