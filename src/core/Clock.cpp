#include "core/Clock.h"

#include <QDateTime>

#include <ctime>

qint64 Clock::now() const
{
    const qint64 ms = nowMs();
    return ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
}

double Clock::nowSeconds() const
{
    return static_cast<double>(nowMs()) / 1000.0;
}

const Clock& Clock::system()
{
    static const SystemClock clock;
    return clock;
}

qint64 SystemClock::nowMs() const
{
    return QDateTime::currentMSecsSinceEpoch();
}

qint64 SystemClock::monotonicMs() const
{
    // The boot-time clock counts a suspend too, so a report from before it is as old as it looks.
    timespec time{};
    clock_gettime(CLOCK_BOOTTIME, &time);
    return static_cast<qint64>(time.tv_sec) * 1000 + time.tv_nsec / 1'000'000;
}
