#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>
#include <optional>

class Clock;

// The pause lengths offered in the tray menu, by choice number (the menu entry's tag).
struct PauseChoices {
    // The label of a choice; none for an unknown choice.
    std::function<std::optional<QString>(int choice)> name;
    // How many minutes a pause of the choice lasts for a user whose day starts dayStartShift seconds
    // after midnight.
    std::function<qint64(int choice, qint64 dayStartShift)> minutes;

    // The tracker's pause table; "now" comes from the clock, which must outlive the result.
    static PauseChoices standard(const Clock& clock);
};
