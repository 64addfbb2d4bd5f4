/*
 * Paints the top-five card in layers: the white rounded card, then the title band and the stripes
 * clipped to its corners, then the inner border on top. rowRect places the rows by distances from
 * the card's lower edge, so the rows stay anchored to the bottom if the card's height changes.
 */
#include "reports/TopFive.h"

#include "shell/kit/KitPainting.h"
#include "shell/kit/ThemeManager.h"

#include <QPainter>
#include <QPainterPath>

TopFive::TopFive(QWidget* parent) : ShadowedCard(parent) {}

void TopFive::setTitleBackgroundColor(const QColor& color)
{
    m_titleBackgroundColor = color;
    update();
}

QRect TopFive::rowRect(int row) const
{
    // Each row lies 34 points below the previous one. The lower edges are 138, 104, 70, 36 and 2,
    // so the stripes at 104 and 36 fall behind the second and fourth rows.
    const int bottom = firstRowBottom - row * rowHeight;
    return QRect(0, int(KitPainting::fromBottom(height(), bottom, rowHeight)), width(), rowHeight);
}

void TopFive::paintEvent(QPaintEvent* /*event*/)
{
    const ThemeManager& theme = ThemeManager::sharedInstance();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = rect();
    QPainterPath card;
    card.addRoundedRect(bounds, cornerRadius, cornerRadius);
    painter.fillPath(card, Qt::white);

    // The bands share the card's rounded corners; the border goes over them.
    painter.save();
    painter.setClipPath(card);
    // A default, invalid colour leaves the band out and the card white.
    if (m_titleBackgroundColor.isValid())
        painter.fillRect(QRectF(0, 0, width(), titleBandHeight), m_titleBackgroundColor);
    for (const int bottom : stripeBottoms)
        painter.fillRect(QRectF(0, KitPainting::fromBottom(height(), bottom, rowHeight), width(), rowHeight),
                         theme.stripe());
    painter.restore();
    // The border is drawn after the clip is restored, so it is not clipped away with the fills.
    KitPainting::drawInnerBorder(painter, bounds, cornerRadius, theme.border());
}
