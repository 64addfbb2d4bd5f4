#include "shell/tray/PauseChoices.h"

#include "tracking/PauseTiming.h"

PauseChoices PauseChoices::standard(const Clock& clock)
{
    PauseChoices made;
    made.name = [](int choice) { return PauseTiming::nameFromPauseTime(choice); };
    made.minutes = [&clock](int choice, qint64 dayStartShift) {
        return PauseTiming::minutesForChoice(choice, dayStartShift, clock);
    };
    return made;
}
