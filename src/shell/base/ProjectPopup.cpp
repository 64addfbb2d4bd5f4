#include "shell/base/ProjectPopup.h"

#include "shell/ColorConversion.h"
#include "shell/kit/StyledPopUpButton.h"

void ProjectPopup::fill(StyledPopUpButton& button, const QList<ProjectPopupItem>& items)
{
    button.clear();
    for (const ProjectPopupItem& item : items) {
        const QColor color = item.firstCharacterColor ? ColorConversion::toQColor(*item.firstCharacterColor) : QColor();
        button.addItemWithTag(item.title, item.tag, color);
    }
    button.setCopyFirstColor(true);
}
