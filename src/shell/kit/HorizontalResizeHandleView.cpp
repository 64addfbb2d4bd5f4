#include "shell/kit/HorizontalResizeHandleView.h"

#include "shell/kit/KitPainting.h"
#include "shell/kit/ThemeManager.h"

#include <QMouseEvent>
#include <QPainter>

HorizontalResizeHandleView::HorizontalResizeHandleView(QWidget* parent) : QWidget(parent)
{
    setMouseTracking(true);
}

float HorizontalResizeHandleView::positionRatio(double windowX, float distanceBetweenMiddles)
{
    float position = static_cast<float>(windowX) - spanStart;
    if (position < 0)
        position = 0;
    if (position > distanceBetweenMiddles)
        position = distanceBetweenMiddles;
    return position / distanceBetweenMiddles;
}

void HorizontalResizeHandleView::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ThemeManager::sharedInstance().shadow());
    for (const int y : {0, 12, 24})
        painter.drawEllipse(QRectF(3, KitPainting::fromBottom(height(), y, dotSize), dotSize, dotSize));
}

void HorizontalResizeHandleView::mousePressEvent(QMouseEvent* event)
{
    m_dragging = true;
    setCursor(Qt::ArrowCursor);
    event->accept();
}

void HorizontalResizeHandleView::mouseReleaseEvent(QMouseEvent* event)
{
    m_dragging = false;
    setCursor(Qt::ArrowCursor);
    event->accept();
}

void HorizontalResizeHandleView::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragging)
        return;
    const double windowX = mapTo(window(), event->position().toPoint()).x();
    if (onHandlePositionChanged)
        onHandlePositionChanged(positionRatio(windowX, distanceBetweenMiddles()));
}

void HorizontalResizeHandleView::enterEvent(QEnterEvent* /*event*/)
{
    if (!m_dragging)
        setCursor(Qt::SizeHorCursor);
}

void HorizontalResizeHandleView::leaveEvent(QEvent* /*event*/)
{
    setCursor(Qt::ArrowCursor);
}
