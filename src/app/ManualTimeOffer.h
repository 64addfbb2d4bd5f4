#pragma once

#include "core/Clock.h"
#include "core/TimeRange.h"

#include <QtGlobal>

#include <functional>
#include <optional>

// Whether to offer the manual-time window when the user comes back from idle time. It is offered at
// most once a minute, never in private mode or outside the observed hours, and only after an idle
// period of the chosen length; after the night (nothing tracked yet today) only when asked for. What it
// offers is the part of the time away that the tracker left out, the very stretch the window shows:
// when the tracker counted all of it (the user came back before a pass found them idle), there is
// nothing to offer.
class ManualTimeOffer {
public:
    struct Inputs {
        bool idle = false;
        bool inPrivateMode = false;
        bool canObserveNow = true;
        bool offerAfterIdle = true;
        bool offerAfterNight = false;
        // Seconds since the window was last offered, on the monotonic clock (a clock set back since
        // does not hold the next offer off); none when it was not offered since the start.
        std::optional<qint64> secondsSinceLastOffer;
        // Seconds of the idle period that just ended, measured by the user's input on a clock no one
        // sets.
        qint64 lastIdleDuration = 0;
        int idleMinutesBeforeOffer = 15;
    };

    enum class Decision {
        offer,
        stillIdle,
        privateMode,
        outsideObservedHours,
        offerDisabled,
        offeredRecently,
        nothingTrackedToday,
        idleTooShort,
        nothingLeftOut,
    };

    static constexpr qint64 minimumSecondsBetweenOffers = 60;

    // todayTrackedSeconds rebuilds today's totals and answers their sum; it is asked only once the
    // cheaper conditions hold. stretchLeftOut answers the stretch the window would offer; it is asked
    // last.
    static Decision decide(const Inputs& inputs, const std::function<qint64()>& todayTrackedSeconds,
                           const std::function<TimeRange()>& stretchLeftOut);

    // How much of the time away the tracker left out, in whole seconds: the part of the time away in the
    // stretch the tracker credited to no record, both on the monotonic clock. The tracker credits the
    // first minutes of a time away (until a pass finds the user idle) and the seconds since the pass
    // before the user's return.
    static qint64 secondsLeftOutOfTimeAway(const std::optional<MonotonicSpan>& timeAway,
                                           const std::optional<MonotonicSpan>& stretchLeftOut);
    // The stretch left out, cut to the seconds of the time away the tracker left out, which end where it
    // ends: its ends are wall-clock moments, and a clock set ahead or back while the user was away (a
    // time service, a resumed virtual machine) would stretch it by the step, or move its start to
    // where other time was tracked before.
    static TimeRange withinTimeAway(const TimeRange& stretch, qint64 secondsLeftOut);

    // A short English reason for the log.
    static const char* describe(Decision decision);
};
