#pragma once

#include <QtGlobal>

// Every "now" in the program comes from a Clock, so tests can run on fixed or stepped time.
class Clock {
public:
    virtual ~Clock() = default;

    // Milliseconds since the Unix epoch: the wall clock, which the user or a time service may set
    // back or ahead at any moment.
    virtual qint64 nowMs() const = 0;
    // Milliseconds from an arbitrary origin on a clock nobody sets: it moves ahead with real time
    // alone, also while the computer sleeps. For ages and waits, which a step of the wall clock must
    // not stretch or shorten.
    virtual qint64 monotonicMs() const = 0;

    // Whole Unix seconds (rounded down, also before 1970).
    qint64 now() const;
    // Unix seconds with their fraction, for arithmetic that needs sub-second precision.
    double nowSeconds() const;

    // The process-wide wall clock.
    static const Clock& system();
};

// A stretch of the monotonic clock, in its milliseconds: what happened in it is compared there, where a
// step of the wall clock does not move it.
struct MonotonicSpan {
    qint64 fromMs = 0;
    qint64 toMs = 0;
    friend bool operator==(const MonotonicSpan&, const MonotonicSpan&) = default;
};

class SystemClock final : public Clock {
public:
    qint64 nowMs() const override;
    qint64 monotonicMs() const override;
};
