#include "shell/kit/FrameTools.h"

#include <QPalette>
#include <QWidget>

int FrameTools::frameX(const QWidget& view)
{
    return view.geometry().x();
}

int FrameTools::frameY(const QWidget& view)
{
    return view.geometry().y();
}

int FrameTools::frameWidth(const QWidget& view)
{
    return view.geometry().width();
}

int FrameTools::frameHeight(const QWidget& view)
{
    return view.geometry().height();
}

void FrameTools::setFrameX(QWidget& view, int x)
{
    QRect frame = view.geometry();
    frame.moveLeft(x);
    view.setGeometry(frame);
}

void FrameTools::setFrameY(QWidget& view, int y)
{
    QRect frame = view.geometry();
    frame.moveTop(y);
    view.setGeometry(frame);
}

void FrameTools::setFrameWidth(QWidget& view, int width)
{
    QRect frame = view.geometry();
    frame.setWidth(width);
    view.setGeometry(frame);
}

void FrameTools::setFrameHeight(QWidget& view, int height)
{
    QRect frame = view.geometry();
    frame.setHeight(height);
    view.setGeometry(frame);
}

void FrameTools::applyClearBackground(QWidget& view)
{
    view.setAutoFillBackground(false);
    view.setAttribute(Qt::WA_NoSystemBackground, true);
    QPalette palette = view.palette();
    palette.setColor(QPalette::Window, Qt::transparent);
    view.setPalette(palette);
}
