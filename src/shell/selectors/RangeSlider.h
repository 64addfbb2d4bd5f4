#pragma once

#include "shell/selectors/HoursRangeSelection.h"

#include <QImage>
#include <QWidget>

// A horizontal slider with two handles over whole values 0 .. maximum. The user drags either
// handle (or clicks the bar to bring the nearer one); a dragged handle stops at the other, so the
// left value never passes the right. Each move reports the moved handle and its new value; setting
// values from code reports nothing.
class RangeSlider : public QWidget {
    Q_OBJECT
public:
    using Handle = HoursRangeSelection::Handle;
    static constexpr int knobSize = 18;
    static constexpr int barHeight = 4;

    explicit RangeSlider(QWidget* parent = nullptr);

    qint64 maximum() const { return m_maximum; }
    // Keeps both values within the new range.
    void setMaximum(qint64 maximum);
    qint64 value(Handle handle) const { return handle == Handle::left ? m_left : m_right; }
    // Values are kept within 0 .. maximum and in order.
    void setValues(qint64 left, qint64 right);

    // The value under a horizontal position and the centre of a handle at a value, for a slider of
    // that width: the bar runs between the centres of the handles at their ends.
    static qint64 valueAt(double x, double width, qint64 maximum);
    static double positionOf(qint64 value, double width, qint64 maximum);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void handleMoved(RangeSlider::Handle handle, qint64 value);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void moveDraggedHandle(double x);

    qint64 m_maximum = 1;
    qint64 m_left = 0;
    qint64 m_right = 1;
    std::optional<Handle> m_dragged;
    QImage m_knob;
};
