#include "tracking/WallClockWatch.h"

#include "core/Clock.h"
#include "core/Log.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Two monotonic reads further apart than this around the wall clock's are read again: the thread was
// held up in between.
constexpr qint64 widestReadMs = 4;
constexpr int readAttempts = 3;

} // namespace

WallClockWatch::WallClockWatch(const Clock& clock, qint64 horizonMs) : m_clock(clock), m_horizonMs(horizonMs) {}

WallClockWatch::Reading WallClockWatch::read()
{
    Reading reading;
    for (int attempt = 0; attempt < readAttempts; ++attempt) {
        const qint64 before = m_clock.monotonicMs();
        const qint64 wall = m_clock.nowMs();
        const qint64 after = m_clock.monotonicMs();
        reading = {before + (after - before) / 2, wall};
        if (after - before <= widestReadMs)
            break;
    }
    const qint64 offset = reading.wallMs - reading.monotonicMs;
    if (!m_offsets.empty() && std::abs(offset - m_offsets.back().wallMinusMonotonicMs) <= stepToleranceMs) {
        // A time service's slow correction moves the offset a little at a time: it follows.
        m_offsets.back().lastReadMs = reading.monotonicMs;
        m_offsets.back().wallMinusMonotonicMs = offset;
    } else {
        if (!m_offsets.empty())
            Log::info(QStringLiteral("The wall clock was set %1 ms %2")
                          .arg(std::abs(offset - m_offsets.back().wallMinusMonotonicMs))
                          .arg(offset > m_offsets.back().wallMinusMonotonicMs ? QStringLiteral("ahead")
                                                                              : QStringLiteral("back")));
        m_offsets.push_back({reading.monotonicMs, reading.monotonicMs, offset});
    }
    // An offset followed by another read at or before the horizon held before it only.
    while (m_offsets.size() > 1 && m_offsets[1].firstReadMs <= reading.monotonicMs - m_horizonMs)
        m_offsets.pop_front();
    return reading;
}

std::optional<WallClockWatch::Span> WallClockWatch::place(qint64 wallMs, qint64 fromMs, qint64 toMs) const
{
    std::optional<Span> span;
    for (size_t index = 0; index < m_offsets.size(); ++index) {
        // An offset last read before the span may have held into it until the next one was first read.
        const bool heldInSpan = m_offsets[index].lastReadMs >= fromMs || index + 1 == m_offsets.size() ||
                                m_offsets[index + 1].firstReadMs > fromMs;
        if (!heldInSpan)
            continue;
        // The moment is the report's text: any number at all.
        qint64 moment = 0;
        if (__builtin_sub_overflow(wallMs, m_offsets[index].wallMinusMonotonicMs, &moment) || moment < fromMs ||
            moment > toMs)
            continue;
        if (!span)
            span = Span{moment, moment};
        span->earliestMs = std::min(span->earliestMs, moment);
        span->latestMs = std::max(span->latestMs, moment);
    }
    return span;
}
