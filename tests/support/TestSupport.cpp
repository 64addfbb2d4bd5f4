/*
 * Scoped guards that set the process-wide TZ variable or umask and put back the earlier value when
 * destroyed, plus helpers giving the Unix seconds of a calendar time in local time or in UTC.
 */
#include "TestSupport.h"

#include <QDateTime>
#include <QTimeZone>

#include <ctime>
#include <sys/stat.h>

namespace TestSupport {

ScopedTimeZone::ScopedTimeZone(const char* zone) : m_previous(qgetenv("TZ"))
{
    qputenv("TZ", zone);
    // tzset makes the C library reread TZ now.
    tzset();
}

ScopedTimeZone::~ScopedTimeZone()
{
    qputenv("TZ", m_previous);
    tzset();
}

ScopedUmask::ScopedUmask(mode_t mask) : m_previous(::umask(mask)) {}

ScopedUmask::~ScopedUmask()
{
    ::umask(m_previous);
}

qint64 localTime(int year, int month, int day, int hour, int minute, int second)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second), Qt::LocalTime).toSecsSinceEpoch();
}

qint64 utcTime(int year, int month, int day, int hour, int minute, int second)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second), Qt::UTC).toSecsSinceEpoch();
}

} // namespace TestSupport
