/*
 * Stores the alert engine's bookkeeping in the shared QSettings: a list of daily alert ids with a
 * day stamp, and two id maps kept as groups with one key per id. The maps are read and written
 * whole by two helpers. Saving the daily list or the 60-minute map syncs the file at once, while
 * the reminders' map waits for synchronize().
 */
#include "settings/AlertBookkeeping.h"

#include <QSettings>

namespace {

QString key(const char* name)
{
    return QString::fromLatin1(name);
}

// Reads every key of the group through read. A missing group gives an empty map.
template <typename Value, typename Read>
QMap<QString, Value> readGroup(QSettings& preferences, const char* group, Read read)
{
    QMap<QString, Value> map;
    preferences.beginGroup(key(group));
    for (const QString& id : preferences.childKeys())
        map.insert(id, read(preferences.value(id)));
    preferences.endGroup();
    return map;
}

template <typename Value> void writeGroup(QSettings& preferences, const char* group, const QMap<QString, Value>& map)
{
    // The group is removed first, so ids missing from the map are dropped from the file rather
    // than kept.
    preferences.remove(key(group));
    preferences.beginGroup(key(group));
    for (auto entry = map.cbegin(); entry != map.cend(); ++entry)
        preferences.setValue(entry.key(), entry.value());
    preferences.endGroup();
}

} // namespace

qint64 AlertBookkeeping::usedAlertsDayTimestamp() const
{
    // A missing value converts to 0.
    return m_preferences.value(key(usedAlertsDayTimestampKey)).toLongLong();
}

QList<int> AlertBookkeeping::usedDailyAlerts() const
{
    // The settings file keeps a one-element list as a plain value: read both the same way.
    QList<int> ids;
    for (const QString& id : m_preferences.value(key(usedAlertsIdsKey)).toStringList()) {
        bool ok = false;
        // Entries that are not integers are skipped.
        const int value = id.toInt(&ok);
        if (ok)
            ids.append(value);
    }
    return ids;
}

void AlertBookkeeping::removeUsedDailyAlerts()
{
    m_preferences.remove(key(usedAlertsIdsKey));
}

void AlertBookkeeping::saveUsedDailyAlerts(const QList<int>& alertIds, qint64 now)
{
    QStringList ids;
    for (const int id : alertIds)
        ids.append(QString::number(id));
    // The stamp and the list are written together, so the stamp always dates the list that was
    // last saved.
    m_preferences.setValue(key(usedAlertsDayTimestampKey), now);
    m_preferences.setValue(key(usedAlertsIdsKey), ids);
    synchronize();
}

QMap<QString, qint64> AlertBookkeeping::used60minAlerts() const
{
    return readGroup<qint64>(m_preferences, used60minAlertIdsKey,
                             [](const QVariant& value) { return value.toLongLong(); });
}

void AlertBookkeeping::saveUsed60minAlerts(const QMap<QString, qint64>& lastFirings)
{
    writeGroup(m_preferences, used60minAlertIdsKey, lastFirings);
    synchronize();
}

QMap<QString, QString> AlertBookkeeping::reminderLastTimes() const
{
    return readGroup<QString>(m_preferences, remindersLastTimesKey,
                              [](const QVariant& value) { return value.toString(); });
}

void AlertBookkeeping::saveReminderLastTimes(const QMap<QString, QString>& lastTimes)
{
    // The write stays pending until synchronize() or QSettings's own sync.
    writeGroup(m_preferences, remindersLastTimesKey, lastTimes);
}

void AlertBookkeeping::synchronize()
{
    m_preferences.sync();
}
