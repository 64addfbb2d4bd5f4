#pragma once

#include "core/Clock.h"

// A clock that only moves when told to. Time that passes moves the wall clock and the monotonic clock
// alike; setting the wall clock (setNow, stepWall) is a step the monotonic clock does not see.
//
// It can also move on at every reading (moveOnAtEveryReading), as time does while the code that reads
// it runs on a busy machine: then no two readings give the same moment. Not for clocks read from
// several threads.
class FakeClock final : public Clock {
public:
    explicit FakeClock(qint64 startMs = 0) : m_nowMs(startMs) {}
    qint64 nowMs() const override
    {
        passReading();
        return m_nowMs;
    }
    qint64 monotonicMs() const override
    {
        passReading();
        return m_monotonicMs;
    }
    void setNowMs(qint64 ms) { m_nowMs = ms; }
    void setNow(qint64 seconds) { m_nowMs = seconds * 1000; }
    void stepWall(qint64 seconds) { m_nowMs += seconds * 1000; }
    void advanceMs(qint64 ms)
    {
        m_nowMs += ms;
        m_monotonicMs += ms;
    }
    void advance(qint64 seconds) { advanceMs(seconds * 1000); }
    // Every reading from now on first lets the milliseconds pass (0: the clock stands still between
    // the test's moves).
    void moveOnAtEveryReading(qint64 ms) { m_msPerReading = ms; }
    // Where the wall clock stands, without a reading that moves it.
    qint64 peekMs() const { return m_nowMs; }
    // Lets time pass up to the milliseconds before a whole second, the first such second at least the
    // seconds ahead. While the clock moves on at every reading, so many readings of code that starts
    // there fall before that second, and the rest after it.
    void runToBeforeASecond(qint64 seconds, qint64 msBefore)
    {
        qint64 target = (m_nowMs / 1000 + seconds) * 1000 - msBefore;
        while (target <= m_nowMs)
            target += 1000;
        advanceMs(target - m_nowMs);
    }

private:
    void passReading() const
    {
        m_nowMs += m_msPerReading;
        m_monotonicMs += m_msPerReading;
    }

    mutable qint64 m_nowMs;
    // An origin far from zero, as a running system's is.
    mutable qint64 m_monotonicMs = 5'000'000;
    qint64 m_msPerReading = 0;
};
