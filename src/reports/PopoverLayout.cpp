/*
 * Builds the layout and title style shared by the editing popovers.
 */
#include "reports/PopoverLayout.h"

#include "shell/base/ThemedLabel.h"
#include "shell/kit/ThemeManager.h"

#include <QLabel>
#include <QVBoxLayout>

namespace PopoverLayout {

QVBoxLayout* verticalLayout(QWidget& content)
{
    auto* layout = new QVBoxLayout(&content);
    // Top and bottom are 4 pixels tighter than the sides: 16 left and right, 12 above and below.
    layout->setContentsMargins(margin, margin - 4, margin, margin - 4);
    layout->setSpacing(spacing);
    return layout;
}

void styleTitle(QLabel& label)
{
    const ThemeManager& theme = ThemeManager::sharedInstance();
    ThemedLabel::style(label, 14, theme.generalText());
    // Weight index 5 is taken as semibold. Without such a font, the label keeps the font that
    // ThemedLabel::style set.
    if (const auto semibold = theme.systemFontOfSize(14, 5))
        label.setFont(*semibold);
}

} // namespace PopoverLayout
