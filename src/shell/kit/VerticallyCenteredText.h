#pragma once

#include <QLabel>

// A label whose text sits in the vertical middle of its area when it is shorter than the area;
// a text too long for the area is cut at the tail of its last visible line. While highlighted on
// a dark selection the text is drawn in white.
class VerticallyCenteredText : public QLabel {
    Q_OBJECT
public:
    explicit VerticallyCenteredText(QWidget* parent = nullptr);

    void setHighlighted(bool highlighted);
    bool isHighlighted() const { return m_highlighted; }

    // The rectangle the text is drawn in: the whole title area, or, for a shorter text, a band of
    // the text's height centred in it.
    static QRectF titleRect(const QRectF& bounds, double textHeight);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_highlighted = false;
};
