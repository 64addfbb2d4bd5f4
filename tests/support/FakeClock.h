#pragma once

#include "core/Clock.h"

// A clock that only moves when told to. Time that passes moves the wall clock and the monotonic clock
// alike; setting the wall clock (setNow, stepWall) is a step the monotonic clock does not see.
class FakeClock final : public Clock {
public:
    explicit FakeClock(qint64 startMs = 0) : m_nowMs(startMs) {}
    qint64 nowMs() const override { return m_nowMs; }
    qint64 monotonicMs() const override { return m_monotonicMs; }
    void setNowMs(qint64 ms) { m_nowMs = ms; }
    void setNow(qint64 seconds) { m_nowMs = seconds * 1000; }
    void stepWall(qint64 seconds) { m_nowMs += seconds * 1000; }
    void advanceMs(qint64 ms)
    {
        m_nowMs += ms;
        m_monotonicMs += ms;
    }
    void advance(qint64 seconds) { advanceMs(seconds * 1000); }

private:
    qint64 m_nowMs;
    // An origin far from zero, as a running system's is.
    qint64 m_monotonicMs = 5'000'000;
};
