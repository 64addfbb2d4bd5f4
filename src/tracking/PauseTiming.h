#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

class Clock;

// The pause lengths the user can choose from the menu-bar item and the dashboard. A menu item or
// button carries its choice number (0..9) as its tag; choice 9 pauses until the user's day ends.
class PauseTiming {
public:
    static constexpr int untilDayEndChoice = 9;

    // Minutes of a fixed-length choice; 0 for choice 0, for the day-end choice (ask
    // minutesUntilDayEnd instead) and for any unknown choice.
    static qint64 minutesFromPauseTime(int choice);
    // The localized label of a choice; "<ERROR>" for choice 0, none for an unknown choice.
    static std::optional<QString> nameFromPauseTime(int choice);
    // Whole minutes from now until the user's next day begins, when the local clock next shows the
    // day-start time (dayStartShift seconds after midnight). Right at the day start it is a whole day.
    static qint64 minutesUntilDayEnd(qint64 dayStartShift, const Clock& clock);
    // The minutes a pause of the choice lasts: the time until the day ends for the day-end choice,
    // the table's minutes otherwise.
    static qint64 minutesForChoice(int choice, qint64 dayStartShift, const Clock& clock);
};
