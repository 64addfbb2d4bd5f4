#pragma once

#include "shell/kit/Cards.h"

#include <QColor>

// The card of a top-five list: a title band in the list's colour across the top and two stripes
// behind the second and fourth rows, inside the shadowed card's rounded border.
class TopFive : public ShadowedCard {
    Q_OBJECT
public:
    static constexpr int titleBandHeight = 30;
    static constexpr int rowHeight = 34;
    // The rows' lower edges, measured upwards from the card's lower edge: first row to fifth.
    static constexpr int firstRowBottom = 138;
    static constexpr int stripeBottoms[] = {104, 36};

    explicit TopFive(QWidget* parent = nullptr);

    const QColor& titleBackgroundColor() const { return m_titleBackgroundColor; }
    void setTitleBackgroundColor(const QColor& color);

    // The band of the row (0 for the first) in the card's own coordinates.
    QRect rowRect(int row) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_titleBackgroundColor;
};
