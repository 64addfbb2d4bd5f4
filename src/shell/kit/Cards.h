#pragma once

#include <QWidget>

// A white card with rounded corners (radius 5) and a one-pixel border in the theme's border colour.
class BorderedCard : public QWidget {
    Q_OBJECT
public:
    static constexpr double cornerRadius = 5;

    explicit BorderedCard(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A bordered card that casts the theme's shadow: a hard copy of its shape two pixels lower.
class ShadowedCard : public BorderedCard {
    Q_OBJECT
public:
    static constexpr int shadowOffset = 2;

    explicit ShadowedCard(QWidget* parent = nullptr);

    // Gives any widget the card shadow. The rectangle does not change the shadow; it is accepted
    // for callers that place the shadow of a part of a view.
    static void addShadow(QWidget* view);
    static void addShadow(QWidget* view, const QRect& rect);
};
