#pragma once

#include <QString>
#include <QtGlobal>

// A recurring reminder: a notification with the reminder's text every interval, on the days of its mask.
class ReminderRecord {
public:
    ReminderRecord() = default;
    ReminderRecord(int databaseId, qint64 intervalSec, const QString& name, const QString& daysMask)
        : m_databaseId(databaseId), m_intervalSec(intervalSec), m_name(name), m_daysMask(daysMask)
    {
    }

    int databaseId() const { return m_databaseId; }
    // Seconds between two reminders.
    qint64 intervalSec() const { return m_intervalSec; }
    // The notification's title.
    const QString& name() const { return m_name; }
    // Seven "0"/"1" characters in the locale's week order.
    const QString& daysMask() const { return m_daysMask; }

    friend bool operator==(const ReminderRecord&, const ReminderRecord&) = default;

private:
    int m_databaseId = -1;
    qint64 m_intervalSec = 0;
    QString m_name;
    QString m_daysMask;
};
