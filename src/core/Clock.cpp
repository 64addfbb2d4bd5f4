#include "core/Clock.h"

#include <QDateTime>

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
