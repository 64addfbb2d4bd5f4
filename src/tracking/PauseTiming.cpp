#include "tracking/PauseTiming.h"

#include "core/Clock.h"
#include "core/Localizer.h"
#include "core/TimeTools.h"

#include <array>

namespace {

struct PauseChoice {
    qint64 minutes;
    const char* labelKey;
};

// Indexed by choice number. Choice 0 is the "no choice" placeholder.
constexpr std::array<PauseChoice, 10> pauseChoices{{
    {0, nullptr},
    {5, "common.pause.duration.5m"},
    {15, "common.pause.duration.15m"},
    {30, "common.pause.duration.30m"},
    {45, "common.pause.duration.45m"},
    {60, "common.pause.duration.1h"},
    {120, "common.pause.duration.2h"},
    {180, "common.pause.duration.3h"},
    {360, "common.pause.duration.6h"},
    {0, "common.pause.duration.day-end"},
}};

bool isKnownChoice(int choice)
{
    return choice >= 0 && choice < int(pauseChoices.size());
}

} // namespace

qint64 PauseTiming::minutesFromPauseTime(int choice)
{
    return isKnownChoice(choice) ? pauseChoices[size_t(choice)].minutes : 0;
}

std::optional<QString> PauseTiming::nameFromPauseTime(int choice)
{
    if (!isKnownChoice(choice))
        return std::nullopt;
    const char* key = pauseChoices[size_t(choice)].labelKey;
    if (!key)
        return QStringLiteral("<ERROR>");
    return Localizer::text(QString::fromLatin1(key));
}

qint64 PauseTiming::minutesUntilDayEnd(qint64 dayStartShift, const Clock& clock)
{
    const qint64 now = clock.now();
    // A shift of a day or more names the same time of day.
    const qint64 shift =
        ((dayStartShift % TimeTools::secondsPerDay) + TimeTools::secondsPerDay) % TimeTools::secondsPerDay;
    return (TimeTools::userDayHolding(now, shift).nextStart() - now) / 60;
}

qint64 PauseTiming::minutesForChoice(int choice, qint64 dayStartShift, const Clock& clock)
{
    return choice == untilDayEndChoice ? minutesUntilDayEnd(dayStartShift, clock) : minutesFromPauseTime(choice);
}
