#include "shell/tray/PauseChoices.h"

#include "core/Clock.h"
#include "core/Localizer.h"
#include "core/TimeTools.h"

#include <QDateTime>
#include <QTimeZone>

#include <array>

namespace {

constexpr int untilDayEndChoice = 9;

struct Choice {
    qint64 minutes;
    const char* labelKey;
};

constexpr std::array<Choice, 10> choices{{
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

bool isKnown(int choice)
{
    return choice >= 0 && choice < int(choices.size());
}

// Whole minutes from now until the next wall-clock day start.
qint64 minutesUntilDayEnd(qint64 dayStartShift, const Clock& clock)
{
    const QTimeZone zone = QTimeZone::systemTimeZone();
    const qint64 now = clock.now();
    const QDateTime nowDate = QDateTime::fromSecsSinceEpoch(now, zone);
    const qint64 shift =
        ((dayStartShift % TimeTools::secondsPerDay) + TimeTools::secondsPerDay) % TimeTools::secondsPerDay;
    const bool beforeShift = nowDate.time().msecsSinceStartOfDay() / 1000 < shift;
    const QDate endDay = beforeShift ? nowDate.date() : nowDate.date().addDays(1);
    const QDateTime dayEnd(endDay, QTime::fromMSecsSinceStartOfDay(int(shift * 1000)), zone);
    return (dayEnd.toSecsSinceEpoch() - now) / 60;
}

} // namespace

PauseChoices PauseChoices::standard(const Clock& clock)
{
    PauseChoices made;
    made.name = [](int choice) -> std::optional<QString> {
        if (!isKnown(choice))
            return std::nullopt;
        const char* key = choices[size_t(choice)].labelKey;
        return key ? Localizer::text(QString::fromLatin1(key)) : QStringLiteral("<ERROR>");
    };
    made.minutes = [&clock](int choice, qint64 dayStartShift) -> qint64 {
        if (choice == untilDayEndChoice)
            return minutesUntilDayEnd(dayStartShift, clock);
        return isKnown(choice) ? choices[size_t(choice)].minutes : 0;
    };
    return made;
}
