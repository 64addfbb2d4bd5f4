#pragma once

#include <QList>
#include <QMap>
#include <QString>

class QSettings;

// What the alert engine remembers between passes and across restarts, in the settings file:
// - "usedAlertsIDs": ids of the today-alerts that fired in the current user day, with
//   "usedAlertsDayTimestamp", the moment that list was last written;
// - "used60minAlertIDs": alert id ("%i") -> Unix seconds of the last firing of a last-60-minutes alert;
// - "remindersLastTimes": reminder id ("%i") -> Unix seconds (as text) of its last firing or reset.
// The two maps are groups of the settings file, one key per id.
class AlertBookkeeping {
public:
    static constexpr const char* usedAlertsIdsKey = "usedAlertsIDs";
    static constexpr const char* usedAlertsDayTimestampKey = "usedAlertsDayTimestamp";
    static constexpr const char* used60minAlertIdsKey = "used60minAlertIDs";
    static constexpr const char* remindersLastTimesKey = "remindersLastTimes";

    explicit AlertBookkeeping(QSettings& preferences) : m_preferences(preferences) {}

    // 0 when missing.
    qint64 usedAlertsDayTimestamp() const;
    QList<int> usedDailyAlerts() const;
    void removeUsedDailyAlerts();
    // Writes the list with the day stamp now, then synchronizes.
    void saveUsedDailyAlerts(const QList<int>& alertIds, qint64 now);

    QMap<QString, qint64> used60minAlerts() const;
    // Replaces the whole map, then synchronizes.
    void saveUsed60minAlerts(const QMap<QString, qint64>& lastFirings);

    QMap<QString, QString> reminderLastTimes() const;
    // Replaces the whole map (without synchronizing).
    void saveReminderLastTimes(const QMap<QString, QString>& lastTimes);

    void synchronize();

private:
    QSettings& m_preferences;
};
