#pragma once

#include <QDate>
#include <QString>

// A month of the UTC calendar, the unit the history is kept in: one table per month, whatever the
// user's time zone. Its seconds are [first, end).
struct UtcMonth {
    int year = 1970;
    int month = 1;
    qint64 first = 0;
    qint64 end = 0;

    static UtcMonth of(const QDate& anyDay);
    static UtcMonth holding(qint64 time);

    // "z_HistoryLog_<year>_<month>".
    QString historyTableName() const;
    // Later months compare greater.
    qint64 index() const { return qint64(year) * 12 + month; }
};
