/*
 * Checks every alert and reminder against today's totals and the clock, and tells the user through
 * notifications, webhook requests and scripts. refresh builds a Pass from AlertBookkeeping (what
 * fired when), hands it to checkAlert for each alert and to checkReminder for each reminder, and
 * writes back what changed. Each firing is saved to the bookkeeping before its notification and
 * events run, so a later failure does not let the same alert fire again. resetAlert and
 * resetReminderTime edit that bookkeeping from outside a pass.
 */
#include "settings/AlertManager.h"

#include "core/Clock.h"
#include "core/InstalledData.h"
#include "core/Localizer.h"
#include "core/Log.h"
#include "core/State.h"
#include "core/TimeTools.h"
#include "core/UserNotifier.h"
#include "core/WeekdayTools.h"
#include "core/totals/TotalsSnapshot.h"
#include "platform/NetworkHttpClient.h"
#include "platform/ShellScriptRunner.h"
#include "settings/WebhookRequest.h"
#include "tracking/Model.h"

#include <QSet>

// The bookkeeping of one refresh, loaded at its start and written as things fire.
struct AlertManager::Pass {
    // Unix seconds from the Model's clock, read once for the whole pass.
    qint64 now = 0;
    UserDay day;
    // Ids of the today-alerts already fired in the current user day.
    QList<int> usedDailyAlerts;
    // Alert id, as text, mapped to the time its last-60-minutes alert last fired.
    QMap<QString, qint64> used60minAlerts;
    // Reminder id, as text, mapped to the time it last fired; the time is also kept as a string.
    QMap<QString, QString> reminderLastTimes;
    // Entries of reminders that no longer exist, dropped at the end of the pass.
    QSet<QString> staleReminders;
    // Null until the first totals exist; checkAlert then fires nothing.
    std::shared_ptr<const TotalsSnapshot> totals;
    // Asked once, and only when there is a reminder to check.
    std::optional<bool> idle;
};

// Relies on the member order in the header. m_services is set first, each own client is made only
// when its service pointer is null, and m_http and m_scripts then bind to the given object or to
// the own one.
AlertManager::AlertManager(Model& model, QSettings& preferences, AlertManagerServices services)
    : m_model(model), m_bookkeeping(preferences), m_services(std::move(services)),
      m_ownHttpClient(m_services.httpClient ? nullptr : std::make_unique<NetworkHttpClient>()),
      m_ownScriptRunner(m_services.scriptRunner ? nullptr : std::make_unique<ShellScriptRunner>()),
      m_http(m_services.httpClient ? *m_services.httpClient : *m_ownHttpClient),
      m_scripts(m_services.scriptRunner ? *m_services.scriptRunner : *m_ownScriptRunner)
{
}

AlertManager::~AlertManager() = default;

QString AlertManager::installedNegativeSound(const QString& programDirectory)
{
    // A missing file gives an empty string.
    return InstalledData::find(QString::fromLatin1(negativeSoundFileName), programDirectory).value_or(QString());
}

void AlertManager::addDefaultAlerts()
{
    // Any existing alert or reminder, of either kind, prevents the defaults.
    if (!m_model.findAlertsAndReminders().isEmpty())
        return;
    // The day mask is chosen by whether the week starts on Sunday.
    const QString weekdays =
        WeekdayTools::sundayIsFirstWeekday() ? QStringLiteral("0111110") : QStringLiteral("1111100");
    // Productive time (1) at 14400 s and distracting time (-1) at 7200 s, both today-alerts. No
    // old record and id -1 make both of them additions.
    m_model.overwriteAlertRecord(std::nullopt,
                                 AlertRecord::productivityAlert(-1, 14400, AlertRecord::periodToday, 1, weekdays));
    m_model.overwriteAlertRecord(std::nullopt,
                                 AlertRecord::productivityAlert(-1, 7200, AlertRecord::periodToday, -1, weekdays));
}

AlertManager::UserDay AlertManager::currentUserDay(qint64 now) const
{
    // Without a state, the user's day starts at midnight (shift 0).
    const qint64 dayStartShift = m_model.state() ? m_model.state()->dayStartTime() : 0;
    const TimeTools::UserDay day = TimeTools::userDayHolding(now, dayStartShift);
    return {day.start, WeekdayTools::weekdayOf(day.date)};
}

bool AlertManager::maskAllows(const QString& daysMask, int weekday)
{
    // Position in the seven-character mask; a mask of any other length, or a place outside it,
    // allows no day.
    const int place = WeekdayTools::worldDayNumber(weekday) - 1;
    return daysMask.size() == WeekdayTools::daysInWeek && place >= 0 && place < daysMask.size() &&
           daysMask.at(place) == QLatin1Char('1');
}

void AlertManager::refresh()
{
    Pass pass;
    pass.now = m_model.clock().now();
    pass.day = currentUserDay(pass.now);
    // A stored stamp before the start of the current user day means the list belongs to an earlier
    // day. The list is cleared and the pass starts empty, so every today-alert can fire again;
    // otherwise today's list is loaded.
    if (m_bookkeeping.usedAlertsDayTimestamp() < pass.day.start)
        m_bookkeeping.removeUsedDailyAlerts();
    else
        pass.usedDailyAlerts = m_bookkeeping.usedDailyAlerts();
    // Loaded whatever the day, since each entry ages out by its own time in checkAlert.
    pass.used60minAlerts = m_bookkeeping.used60minAlerts();
    const QMap<QString, QString> storedReminderTimes = m_bookkeeping.reminderLastTimes();
    pass.reminderLastTimes = storedReminderTimes;
    // Every stored reminder starts out as stale, and checkReminder removes each one it sees, so
    // what is left belongs to reminders that no longer exist.
    for (auto entry = storedReminderTimes.cbegin(); entry != storedReminderTimes.cend(); ++entry)
        pass.staleReminders.insert(entry.key());
    pass.totals = m_model.todayDynamicTotals();

    const AlertsAndReminders all = m_model.findAlertsAndReminders();
    // Alerts are checked before reminders, and both write into the same pass.
    for (const AlertRecord& alert : all.alerts)
        checkAlert(alert, pass);
    for (const ReminderRecord& reminder : all.reminders)
        checkReminder(reminder, pass);

    for (const QString& stale : std::as_const(pass.staleReminders))
        pass.reminderLastTimes.remove(stale);
    // Written only when it changed: the pass runs every minute.
    if (pass.reminderLastTimes != m_bookkeeping.reminderLastTimes())
        m_bookkeeping.saveReminderLastTimes(pass.reminderLastTimes);
    // Flushes all the saves made during the pass once, at its end.
    m_bookkeeping.synchronize();
}

void AlertManager::checkAlert(const AlertRecord& alert, Pass& pass)
{
    const int id = alert.databaseId();
    const QString key = QString::number(id);
    const bool lastSixtyMinutes = alert.periodType() == AlertRecord::periodLastSixtyMinutes;
    if (lastSixtyMinutes) {
        const auto fired = pass.used60minAlerts.constFind(key);
        // An alert that fired 1800 s ago is skipped; once 3600 s have passed it may fire again.
        if (fired != pass.used60minAlerts.cend() && pass.now - fired.value() < sixtyMinutes)
            return;
    } else if (pass.usedDailyAlerts.contains(id)) {
        return;
    }
    if (!maskAllows(alert.daysMask(), pass.day.weekday))
        return;
    // Before the first totals of this run there is no figure to compare.
    if (!pass.totals)
        return;
    const std::optional<qint64> figure = figureFor(alert, *pass.totals);
    // A figure under the threshold, or no figure for an unknown productivity, leaves the alert
    // unfired. For example, a 7200 s threshold with 7300 s of distracting time today fires.
    if (!figure || *figure < alert.thresholdSec())
        return;

    // The bookkeeping first: the alert counts as fired even when the events below fail.
    if (lastSixtyMinutes) {
        pass.used60minAlerts.insert(key, pass.now);
        m_bookkeeping.saveUsed60minAlerts(pass.used60minAlerts);
    } else {
        pass.usedDailyAlerts.append(id);
        m_bookkeeping.saveUsedDailyAlerts(pass.usedDailyAlerts, pass.now);
    }
    // The sound depends on isNegative, which checks the watched category's productivity for a
    // category alert.
    showNotification(titleFromAlert(alert, *pass.totals), textFromAlert(alert), isNegative(alert, *pass.totals));
    callWebhook(alert.webhook());
    executeScript(alert.script());
}

void AlertManager::checkReminder(const ReminderRecord& reminder, Pass& pass)
{
    const QString key = QString::number(reminder.databaseId());
    pass.staleReminders.remove(key);
    // Idle is read at the first reminder only; without a state, the user counts as not idle.
    if (!pass.idle)
        pass.idle = m_model.state() && m_model.state()->idle();
    if (*pass.idle || !maskAllows(reminder.daysMask(), pass.day.weekday))
        return;
    // A reminder that never fired has no entry; the empty string reads as 0, so it fires on its
    // first allowed pass.
    const qint64 last = pass.reminderLastTimes.value(key).toLongLong();
    // Fires only once more than the interval has passed. With 1800 s and a last time of 1000, now
    // 2800 waits and 2801 fires.
    if (pass.now - last <= reminder.intervalSec())
        return;
    pass.reminderLastTimes.insert(key, QString::number(pass.now));
    m_bookkeeping.saveReminderLastTimes(pass.reminderLastTimes);
    // A reminder shows its name with empty text and never gets the negative sound.
    showNotification(reminder.name(), QString(), false);
}

std::optional<qint64> AlertManager::figureFor(const AlertRecord& alert, const TotalsSnapshot& totals)
{
    const bool lastSixtyMinutes = alert.periodType() == AlertRecord::periodLastSixtyMinutes;
    // value() on an id missing from the snapshot gives a default-constructed CategoryRecord.
    if (alert.isSpecificCategory()) {
        if (lastSixtyMinutes)
            return totals.categoryDurationInLastSixtyMinutes(alert.categoryId());
        return totals.categories().value(alert.categoryId()).totalDuration();
    }
    // Productivities 1, 0 and -1 map to the productive, neutral and distracting sums. Any other
    // value gives no figure, so such an alert never fires.
    switch (alert.productivity()) {
    case 1:
        return lastSixtyMinutes ? totals.sixtyMinProductiveDurationsSum() : totals.productiveDurationsSum();
    case 0:
        return lastSixtyMinutes ? totals.sixtyMinNeutralDurationsSum() : totals.neutralDurationsSum();
    case -1:
        return lastSixtyMinutes ? totals.sixtyMinDistractiveDurationsSum() : totals.distractiveDurationsSum();
    default:
        return std::nullopt;
    }
}

bool AlertManager::isNegative(const AlertRecord& alert, const TotalsSnapshot& totals)
{
    if (alert.isSpecificCategory())
        return totals.categories().value(alert.categoryId()).productivity() == -1;
    return alert.productivity() == -1;
}

QString AlertManager::titleFromAlert(const AlertRecord& alert, const TotalsSnapshot& totals) const
{
    if (alert.isSpecificCategory()) {
        // Uses the display name when there is one, otherwise the category's name.
        const CategoryRecord category = totals.categories().value(alert.categoryId());
        return category.displayName().value_or(category.name());
    }
    switch (alert.productivity()) {
    case 1:
        return Localizer::text(QStringLiteral("alerts.table.edit.popover.productive"));
    case 0:
        return Localizer::text(QStringLiteral("alerts.table.edit.popover.neutral"));
    case -1:
        return Localizer::text(QStringLiteral("alerts.table.edit.popover.distractive"));
    default:
        return QString();
    }
}

QString AlertManager::textFromAlert(const AlertRecord& alert)
{
    const QString format = Localizer::text(alert.periodType() == AlertRecord::periodLastSixtyMinutes
                                               ? QStringLiteral("alerts.notification.text.more-than.60min")
                                               : QStringLiteral("alerts.notification.text.more-than.today"));
    // Whole hours use precision 2 and other thresholds 3: 7200 s takes 2, 5400 s takes 3.
    const int precision = alert.thresholdSec() % 3600 == 0 ? 2 : 3;
    return format.arg(TimeTools::localizedDurationStringFor(alert.thresholdSec(), precision));
}

void AlertManager::showNotification(const QString& title, const QString& text, bool isNegative)
{
    // Without a notifier, the alert is only logged.
    if (!m_services.userNotifier) {
        Log::warn(QStringLiteral("Alert \"%1\" not shown: no way to tell the user").arg(title));
        return;
    }
    std::optional<NotificationSound> sound;
    // Only a negative alert gets a sound here: the configured file if one is set, otherwise the
    // theme's warning sound.
    if (isNegative) {
        sound = m_services.negativeSoundFile.isEmpty()
                    ? NotificationSound::themeName(QString::fromLatin1(negativeSoundThemeName))
                    : NotificationSound::file(m_services.negativeSoundFile);
    }
    m_services.userNotifier->deliver(title, text, sound);
}

void AlertManager::resetAlert(int alertId)
{
    // A list from an earlier user day is dropped by the next pass as it is; written back with a
    // fresh stamp it would count as today's.
    const qint64 now = m_model.clock().now();
    if (m_bookkeeping.usedAlertsDayTimestamp() >= currentUserDay(now).start) {
        QList<int> used = m_bookkeeping.usedDailyAlerts();
        // Written back only when the id was in the list.
        if (used.removeAll(alertId) > 0)
            m_bookkeeping.saveUsedDailyAlerts(used, now);
    }
    // The 60-minute entry is dropped whatever the day, so the alert may fire again at the next
    // pass.
    QMap<QString, qint64> used60min = m_bookkeeping.used60minAlerts();
    if (used60min.remove(QString::number(alertId)) > 0)
        m_bookkeeping.saveUsed60minAlerts(used60min);
}

void AlertManager::resetReminderTime(int reminderId)
{
    QMap<QString, QString> lastTimes = m_bookkeeping.reminderLastTimes();
    // Stamping the current time restarts the interval from now instead of firing; synchronize
    // writes it out at once.
    lastTimes.insert(QString::number(reminderId), QString::number(m_model.clock().now()));
    m_bookkeeping.saveReminderLastTimes(lastTimes);
    m_bookkeeping.synchronize();
}

void AlertManager::callWebhook(const std::optional<AlertWebhook>& webhook)
{
    if (!webhook)
        return;
    // build gives nothing for a webhook it cannot turn into a request; only the method is logged.
    const std::optional<HttpRequest> request = WebhookRequest::build(*webhook, m_services.webhookTimeoutMs);
    if (!request) {
        Log::error(QStringLiteral("Can't call webhook for method: %1").arg(webhook->method()));
        return;
    }
    const QString method = QString::fromLatin1(request->method);
    // The answer only matters when it is a failure; its body is never looked at.
    m_http.send(*request, [method](const HttpResponse& response) {
        if (!response.ok)
            Log::error(QStringLiteral("Can't call webhook (%1). Error: %2").arg(method, response.errorText));
    });
}

void AlertManager::executeScript(const std::optional<AlertScript>& script)
{
    // A missing script or one with empty text does nothing.
    if (!script || script->text().isEmpty())
        return;
    // Only typeScriptSource scripts run; any other type is logged.
    if (script->type() != AlertScript::typeScriptSource) {
        Log::error(QStringLiteral("Wrong alert script type!"));
        return;
    }
    m_scripts.run(script->text());
}
