#include "shell/kit/FrameTools.h"

#include "shell/kit/ThemeManager.h"

#include <QPalette>
#include <QWidget>

int FrameTools::frameWidth(const QWidget& view)
{
    return view.geometry().width();
}

int FrameTools::frameHeight(const QWidget& view)
{
    return view.geometry().height();
}

void FrameTools::applyClearBackground(QWidget& view)
{
    view.setAutoFillBackground(false);
    view.setAttribute(Qt::WA_NoSystemBackground, true);
    QPalette palette = view.palette();
    palette.setColor(QPalette::Window, Qt::transparent);
    view.setPalette(palette);
}

void FrameTools::applyThemeBackground(QWidget& view)
{
    applyThemeBackground(view, ThemeManager::sharedInstance().background());
}

void FrameTools::applyThemeBackground(QWidget& view, const QColor& background)
{
    const ThemeManager& theme = ThemeManager::sharedInstance();
    QPalette palette = view.palette();
    palette.setColor(QPalette::Window, background);
    palette.setColor(QPalette::WindowText, theme.generalText());
    palette.setColor(QPalette::Disabled, QPalette::WindowText, theme.secondaryText());
    view.setPalette(palette);
    view.setAutoFillBackground(true);
}
