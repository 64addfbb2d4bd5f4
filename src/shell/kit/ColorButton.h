#pragma once

#include <QAbstractButton>
#include <QColor>

// A colour swatch that can be chosen: filled with its colour inside a rounded border, the mark
// in its middle while on, the pressed overlay while held, half opacity while disabled. It never
// shows a text.
class ColorButton : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int defaultSize = 24;

    explicit ColorButton(QWidget* parent = nullptr);

    QColor backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const QColor& color);

    // Top-left corner of the mark inside a swatch of that size.
    static QPointF markOrigin(const QSizeF& bounds, const QSizeF& mark);

    QSize sizeHint() const override { return {defaultSize, defaultSize}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& position) const override;

private:
    QColor m_backgroundColor;
};
