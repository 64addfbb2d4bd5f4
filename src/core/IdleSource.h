#pragma once

#include "core/Clock.h"

#include <QtGlobal>

#include <optional>

// Whether the user counts as idle and for how long there was no input; the tracking engine's idle
// detector answers these for the settings store.
class IdleSource {
public:
    virtual ~IdleSource() = default;

    virtual bool idle() = 0;
    // Seconds without input, asked now.
    virtual qint64 idleDuration() = 0;
    // The last idle period's length (seconds) that was above one second.
    virtual qint64 lastIdleDuration() const = 0;
    // The last time away that is over, on the monotonic clock: from the input before it to the input
    // that ended it. None before the first.
    virtual std::optional<MonotonicSpan> lastTimeAway() const { return std::nullopt; }
    // After an answer of not idle: whole seconds during which only time passing could not make the user
    // idle (input only pushes that moment later). Zero when it can't be foreseen.
    virtual qint64 secondsBeforeIdleCanBegin() const { return 0; }
};
