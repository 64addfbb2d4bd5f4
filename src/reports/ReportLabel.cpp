/*
 * Creates a report label with the theme's font at a size and weight, a text colour and an
 * alignment.
 */
#include "reports/ReportLabel.h"

#include "shell/kit/ThemeManager.h"

QLabel* ReportLabel::make(QWidget* parent, double size, int weight, const QColor& color, Qt::Alignment alignment)
{
    auto* label = new QLabel(parent);
    // Without a theme font for this size and weight, the label keeps its default font.
    if (const auto font = ThemeManager::sharedInstance().systemFontOfSize(size, weight))
        label->setFont(*font);
    QPalette palette = label->palette();
    // QLabel draws its text in the WindowText role.
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    label->setAlignment(alignment);
    return label;
}
