#pragma once

#include "core/TimeTools.h"

#include <QByteArray>

#include <optional>

// Remembers the last user day it found. Asked again within that day (the tracker asks on every pass,
// a walk over history moment after moment), it answers without calendar work; another day-start time
// or another system time zone is worked out afresh.
class UserDayCache {
public:
    TimeTools::UserDay holding(qint64 timestamp, qint64 shift);

private:
    std::optional<TimeTools::UserDay> m_day;
    qint64 m_shift = 0;
    QByteArray m_zoneId;
};
