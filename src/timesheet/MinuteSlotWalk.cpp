/*
 * Splits each history record's time into per-minute parts of the hour that begins at hourStart.
 * Offsets are taken relative to that start, and every part is clipped to the hour's 3600 seconds.
 */
#include "timesheet/MinuteSlotWalk.h"

#include <algorithm>

namespace {

constexpr qint64 hourLength = MinuteSlot::slotDuration * MinuteSlot::slotsPerHour;

} // namespace

QList<MinuteSlotWalk::Touch> MinuteSlotWalk::touches(const QList<SingleHistoryRecord>& records, qint64 hourStart)
{
    QList<Touch> found;
    for (int index = 0; index < records.size(); ++index) {
        const std::optional<SingleTimeRecord>& time = records.at(index).time();
        if (!time)
            continue;
        const qint64 first = time->start() - hourStart;
        const qint64 last = first + time->duration();
        // A record that ends exactly at the hour's start lies wholly before it.
        const bool beforeTheHour = first < 0 && last <= 0;
        if (beforeTheHour || first >= hourLength)
            continue;
        // A record ending on a minute's boundary does not reach into that minute; one of no length
        // touches the minute it lies in.
        const qint64 firstMinute = std::max<qint64>(first, 0) / MinuteSlot::slotDuration;
        // For example, a record from 50 to 130 s after the hour spans minutes 0 to 2, since 129 /
        // 60 = 2, and gets 10, 60 and 10 s. A record of no length at 120 touches only minute 2,
        // with 0 s.
        const qint64 lastMinute = std::min<qint64>((last > first ? last - 1 : first) / MinuteSlot::slotDuration,
                                                   MinuteSlot::slotsPerHour - 1);
        for (qint64 minute = firstMinute; minute <= lastMinute; ++minute) {
            const qint64 minuteStart = minute * MinuteSlot::slotDuration;
            const qint64 seconds =
                std::min(last, minuteStart + MinuteSlot::slotDuration) - std::max(first, minuteStart);
            found.append({int(minute), index, seconds});
        }
    }
    return found;
}
