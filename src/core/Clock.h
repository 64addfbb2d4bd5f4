#pragma once

#include <QtGlobal>

// Every "now" in the program comes from a Clock, so tests can run on fixed or stepped time.
class Clock {
public:
    virtual ~Clock() = default;

    // Milliseconds since the Unix epoch.
    virtual qint64 nowMs() const = 0;

    // Whole Unix seconds (rounded down, also before 1970).
    qint64 now() const;
    // Unix seconds with their fraction, for arithmetic that needs sub-second precision.
    double nowSeconds() const;

    // The process-wide wall clock.
    static const Clock& system();
};

class SystemClock final : public Clock {
public:
    qint64 nowMs() const override;
};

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
