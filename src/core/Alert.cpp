#include "core/Alert.h"

#include <Qt>

std::optional<int> Alert::answerForKey(int key) const
{
    int button = -1;
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        button = returnButton;
    else if (key == Qt::Key_Escape)
        button = escapeButton;
    if (button < 0 || button >= buttonTitles.size())
        return std::nullopt;
    return answerForButton(button);
}
