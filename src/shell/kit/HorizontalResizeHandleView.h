#pragma once

#include <QWidget>

#include <functional>

// The grip between two side-by-side panes: three dots. Dragging it reports where the pointer is
// along the span the panes share, as a ratio from 0 to 1.
class HorizontalResizeHandleView : public QWidget {
    Q_OBJECT
public:
    // The drag span starts this far from the window's left edge...
    static constexpr float spanStart = 214.0f;
    // ...and is this long.
    static constexpr float defaultDistanceBetweenMiddles = 372.0f;
    static constexpr int dotSize = 6;

    explicit HorizontalResizeHandleView(QWidget* parent = nullptr);

    float distanceBetweenMiddles() const { return defaultDistanceBetweenMiddles; }
    bool isDragging() const { return m_dragging; }

    std::function<void(float)> onHandlePositionChanged;
    void setOnHandlePositionChanged(std::function<void(float)> callback)
    {
        onHandlePositionChanged = std::move(callback);
    }

    // The ratio for a pointer at that x position in the window.
    static float positionRatio(double windowX, float distanceBetweenMiddles = defaultDistanceBetweenMiddles);

    QSize sizeHint() const override { return {12, 30}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool m_dragging = false;
};
