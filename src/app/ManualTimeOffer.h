#pragma once

#include "core/TimeRange.h"

#include <QtGlobal>

#include <functional>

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
        // Unix seconds, whole.
        qint64 now = 0;
        qint64 lastDisplay = 0;
        // Seconds of the idle period that just ended.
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

    // A short English reason for the log.
    static const char* describe(Decision decision);
};
