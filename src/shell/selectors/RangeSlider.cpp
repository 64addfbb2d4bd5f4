#include "shell/selectors/RangeSlider.h"

#include "shell/kit/ThemeManager.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

RangeSlider::RangeSlider(QWidget* parent) : QWidget(parent), m_knob(QStringLiteral(":/images/slider-knob.png"))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void RangeSlider::setMaximum(qint64 maximum)
{
    m_maximum = qMax<qint64>(1, maximum);
    setValues(m_left, m_right);
}

void RangeSlider::setValues(qint64 left, qint64 right)
{
    m_right = qBound<qint64>(0, right, m_maximum);
    m_left = qBound<qint64>(0, left, m_right);
    update();
}

qint64 RangeSlider::valueAt(double x, double width, qint64 maximum)
{
    const double track = width - knobSize;
    if (track <= 0)
        return 0;
    const double ratio = qBound(0.0, (x - knobSize / 2.0) / track, 1.0);
    return std::llround(ratio * static_cast<double>(maximum));
}

double RangeSlider::positionOf(qint64 value, double width, qint64 maximum)
{
    const double track = qMax(0.0, width - knobSize);
    return knobSize / 2.0 + track * static_cast<double>(value) / static_cast<double>(qMax<qint64>(1, maximum));
}

QSize RangeSlider::sizeHint() const
{
    return {300, knobSize + 4};
}

QSize RangeSlider::minimumSizeHint() const
{
    return {2 * knobSize + 10, knobSize + 4};
}

void RangeSlider::paintEvent(QPaintEvent* /*event*/)
{
    const ThemeManager& theme = ThemeManager::sharedInstance();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double middle = height() / 2.0;
    const double leftX = positionOf(m_left, width(), m_maximum);
    const double rightX = positionOf(m_right, width(), m_maximum);
    const QRectF bar(knobSize / 2.0, middle - barHeight / 2.0, width() - knobSize, barHeight);
    painter.setPen(Qt::NoPen);
    painter.setBrush(theme.buttonBorder());
    painter.drawRoundedRect(bar, barHeight / 2.0, barHeight / 2.0);
    painter.setBrush(theme.sliderFilled());
    painter.drawRect(QRectF(leftX, bar.top(), rightX - leftX, barHeight));
    for (const double x : {leftX, rightX}) {
        const QRectF knob(x - knobSize / 2.0, middle - knobSize / 2.0, knobSize, knobSize);
        if (!m_knob.isNull()) {
            painter.drawImage(knob, m_knob);
        } else {
            painter.setPen(theme.buttonBorder());
            painter.setBrush(Qt::white);
            painter.drawEllipse(knob.adjusted(0.5, 0.5, -0.5, -0.5));
        }
    }
}

void RangeSlider::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    const double x = event->position().x();
    const double leftX = positionOf(m_left, width(), m_maximum);
    const double rightX = positionOf(m_right, width(), m_maximum);
    // Handles on one spot: the one that can still move towards the click.
    if (qFuzzyCompare(leftX, rightX))
        m_dragged = x < leftX ? Handle::left : Handle::right;
    else
        m_dragged = std::abs(x - leftX) <= std::abs(x - rightX) ? Handle::left : Handle::right;
    moveDraggedHandle(x);
}

void RangeSlider::mouseMoveEvent(QMouseEvent* event)
{
    if (m_dragged)
        moveDraggedHandle(event->position().x());
}

void RangeSlider::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_dragged && event->button() == Qt::LeftButton) {
        moveDraggedHandle(event->position().x());
        m_dragged.reset();
    }
}

void RangeSlider::moveDraggedHandle(double x)
{
    const qint64 wanted = valueAt(x, width(), m_maximum);
    qint64& value = *m_dragged == Handle::left ? m_left : m_right;
    const qint64 moved = *m_dragged == Handle::left ? qMin(wanted, m_right) : qMax(wanted, m_left);
    if (moved == value)
        return;
    value = moved;
    update();
    emit handleMoved(*m_dragged, value);
}
