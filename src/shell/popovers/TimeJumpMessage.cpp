#include "shell/popovers/TimeJumpMessage.h"

#include "core/TimeTools.h"

#include <QDateTime>
#include <QLocale>
#include <QTimeZone>

QString TimeJumpMessage::filled(const QString& format, qint64 now, qint64 latestStoredStart, const QLocale& locale)
{
    const QString pattern =
        TimeTools::is24hLocale(locale) ? QStringLiteral("yyyy-MM-dd HH:mm") : QStringLiteral("yyyy-MM-dd h:mm AP");
    const QTimeZone zone = QTimeZone::systemTimeZone();
    const auto moment = [&](qint64 timestamp) {
        return locale.toString(QDateTime::fromSecsSinceEpoch(timestamp, zone), pattern);
    };
    return format.arg(moment(now), moment(latestStoredStart));
}
