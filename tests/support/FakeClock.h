#pragma once

#include "core/Clock.h"

// A clock that only moves when told to.
class FakeClock final : public Clock {
public:
    explicit FakeClock(qint64 startMs = 0) : m_nowMs(startMs) {}
    qint64 nowMs() const override { return m_nowMs; }
    void setNowMs(qint64 ms) { m_nowMs = ms; }
    void setNow(qint64 seconds) { m_nowMs = seconds * 1000; }
    void advanceMs(qint64 ms) { m_nowMs += ms; }
    void advance(qint64 seconds) { m_nowMs += seconds * 1000; }

private:
    qint64 m_nowMs;
};
