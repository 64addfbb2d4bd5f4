#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The answers of a modal alert: the button that ended it, by its place.
namespace AlertAnswer {
inline constexpr int firstButton = 1000;
inline constexpr int secondButton = 1001;
inline constexpr int thirdButton = 1002;
} // namespace AlertAnswer

enum class AlertStyle { informational, critical };

// What a modal alert shows and which keys end it; the Dialogs layer shows it.
// Buttons are laid out in the order given and answer 1000, 1001, 1002 ... by that order.
struct Alert {
    QString message;
    QString informativeText;
    AlertStyle style = AlertStyle::informational;
    QStringList buttonTitles;
    // The button that Return (or Enter) chooses, -1 for none.
    int returnButton = -1;
    // The button that Escape chooses, -1 for none.
    int escapeButton = -1;

    static int answerForButton(int index) { return AlertAnswer::firstButton + index; }
    // The answer a key press gives (Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape); none when the
    // key chooses no button.
    std::optional<int> answerForKey(int key) const;
};
