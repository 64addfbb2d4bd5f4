#include "shell/base/ThemedLabel.h"

#include "shell/kit/ThemeManager.h"

#include <QLabel>

void ThemedLabel::style(QLabel& label, double pixelSize, const QColor& color)
{
    if (const auto font = ThemeManager::sharedInstance().systemFontOfSize(pixelSize, 3))
        label.setFont(*font);
    QPalette palette = label.palette();
    palette.setColor(QPalette::WindowText, color);
    label.setPalette(palette);
}
