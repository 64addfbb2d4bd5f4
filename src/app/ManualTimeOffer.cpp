/*
 * Decides whether to offer the manual-time window by checking the conditions in a fixed order and
 * answering the first one that fails, cheap flags before the two callbacks. It also measures and
 * trims the stretch left out to the time away. describe turns each decision into a reason for the
 * log.
 */
#include "app/ManualTimeOffer.h"

#include <algorithm>

ManualTimeOffer::Decision ManualTimeOffer::decide(const Inputs& inputs,
                                                  const std::function<qint64()>& todayTrackedSeconds,
                                                  const std::function<TimeRange()>& stretchLeftOut)
{
    if (inputs.idle)
        return Decision::stillIdle;
    if (inputs.inPrivateMode)
        return Decision::privateMode;
    if (!inputs.canObserveNow)
        return Decision::outsideObservedHours;
    if (!inputs.offerAfterIdle)
        return Decision::offerDisabled;
    if (inputs.secondsSinceLastOffer && *inputs.secondsSinceLastOffer < minimumSecondsBetweenOffers)
        return Decision::offeredRecently;
    // Without a callback nothing counts as tracked, so with offerAfterNight off the answer is
    // nothingTrackedToday.
    const qint64 tracked = todayTrackedSeconds ? todayTrackedSeconds() : 0;
    if (tracked == 0 && !inputs.offerAfterNight)
        return Decision::nothingTrackedToday;
    // Whole minutes, rounded down: 899 seconds of idle time is 14 minutes, which is short of the
    // default 15.
    if (inputs.lastIdleDuration / 60 < inputs.idleMinutesBeforeOffer)
        return Decision::idleTooShort;
    // Without a callback the default range stands and the answer is nothingLeftOut, so an empty or
    // reversed range never gets an offer.
    const TimeRange stretch = stretchLeftOut ? stretchLeftOut() : TimeRange{};
    if (stretch.end <= stretch.start)
        return Decision::nothingLeftOut;
    return Decision::offer;
}

qint64 ManualTimeOffer::secondsLeftOutOfTimeAway(const std::optional<MonotonicSpan>& timeAway,
                                                 const std::optional<MonotonicSpan>& stretchLeftOut)
{
    if (!timeAway || !stretchLeftOut)
        return 0;
    // The overlap of the two spans: away 1000–5400 ms and left out 2000–9000 ms give 2000–5400.
    const qint64 fromMs = std::max(timeAway->fromMs, stretchLeftOut->fromMs);
    const qint64 toMs = std::min(timeAway->toMs, stretchLeftOut->toMs);
    if (toMs <= fromMs)
        return 0;
    // Rounded to the nearest second: 3400 ms gives 3 seconds and 1500 ms gives 2.
    return (toMs - fromMs + 500) / 1000;
}

TimeRange ManualTimeOffer::withinTimeAway(const TimeRange& stretch, qint64 secondsLeftOut)
{
    // A stretch no longer than the seconds left out is kept whole. Otherwise its end is kept:
    // 100–400 with 120 seconds gives 280–400.
    if (stretch.end - stretch.start <= secondsLeftOut)
        return stretch;
    return TimeRange::withBounds(stretch.end - std::max<qint64>(secondsLeftOut, 0), stretch.end);
}

const char* ManualTimeOffer::describe(Decision decision)
{
    switch (decision) {
    case Decision::offer:
        return "offer the manual-time window";
    case Decision::stillIdle:
        return "the user is still idle";
    case Decision::privateMode:
        return "private mode is on";
    case Decision::outsideObservedHours:
        return "now is outside the observed days and hours";
    case Decision::offerDisabled:
        return "the offer after idle time is off";
    case Decision::offeredRecently:
        return "offered less than a minute ago";
    case Decision::nothingTrackedToday:
        return "nothing tracked today and the offer after the night is off";
    case Decision::idleTooShort:
        return "the idle period was too short";
    case Decision::nothingLeftOut:
        return "the tracker counted all of the time away";
    }
    return "unknown";
}
