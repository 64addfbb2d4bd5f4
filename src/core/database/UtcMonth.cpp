#include "core/database/UtcMonth.h"

#include <QDateTime>
#include <QTimeZone>

UtcMonth UtcMonth::of(const QDate& anyDay)
{
    const QDate firstDay(anyDay.year(), anyDay.month(), 1);
    return {firstDay.year(), firstDay.month(), firstDay.startOfDay(QTimeZone::utc()).toSecsSinceEpoch(),
            firstDay.addMonths(1).startOfDay(QTimeZone::utc()).toSecsSinceEpoch()};
}

UtcMonth UtcMonth::holding(qint64 time)
{
    return of(QDateTime::fromSecsSinceEpoch(time, QTimeZone::utc()).date());
}

QString UtcMonth::historyTableName() const
{
    return QStringLiteral("z_HistoryLog_%1_%2").arg(year).arg(month);
}
