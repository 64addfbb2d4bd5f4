#include "shell/kit/FrameTools.h"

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
