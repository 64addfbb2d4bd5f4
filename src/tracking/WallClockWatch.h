#pragma once

#include <QtGlobal>

#include <deque>
#include <optional>

class Clock;

// Places a moment told on the wall clock (a browser extension's look at its tab, which travels in a report)
// on the monotonic clock, which nobody sets. The two differ by an offset that stays the same until the wall
// clock is set, back or ahead; so the watch reads both clocks whenever its owner asks (at each report's
// arrival) and keeps every offset seen lately. A wall-clock moment may stand for any of the monotonic moments
// those offsets give it within the span where it can lie: one offset when the clock was not set, and more
// (each a candidate) when it was set near that moment, which only the look itself could have told apart.
class WallClockWatch {
public:
    // Both clocks read together: the monotonic one before and after the wall clock, so that a read
    // interrupted in between does not pass for a step.
    struct Reading {
        qint64 monotonicMs = 0;
        qint64 wallMs = 0;
    };
    // The monotonic moments a wall-clock moment can stand for, earliest and latest.
    struct Span {
        qint64 earliestMs = 0;
        qint64 latestMs = 0;
    };

    // A change of the offset by more than this between two readings is a step of the wall clock; less is
    // the slow correction a time service makes, or the jitter of two reads.
    static constexpr qint64 stepToleranceMs = 20;

    // Offsets older than horizonMs before the latest reading are forgotten: no moment placed lies earlier.
    WallClockWatch(const Clock& clock, qint64 horizonMs);

    // Reads both clocks and notes the offset; a step is logged.
    Reading read();
    // The monotonic moments the wall-clock moment can stand for between two monotonic moments (both
    // included), under any offset seen since before the earlier one; none when it can stand for none.
    std::optional<Span> place(qint64 wallMs, qint64 fromMs, qint64 toMs) const;

private:
    // One offset, held from its first to its last reading (the wall clock was not set in between).
    struct Offset {
        qint64 firstReadMs = 0;
        qint64 lastReadMs = 0;
        qint64 wallMinusMonotonicMs = 0;
    };

    const Clock& m_clock;
    const qint64 m_horizonMs;
    // Oldest first; never empty once read.
    std::deque<Offset> m_offsets;
};
