#include "shell/kit/ColorButton.h"

#include "shell/kit/KitPainting.h"
#include "shell/kit/ThemeManager.h"

#include <QPainter>

#include <cmath>

ColorButton::ColorButton(QWidget* parent)
    : QAbstractButton(parent), m_backgroundColor(ThemeManager::sharedInstance().uiItemBackground())
{
    setCheckable(true);
}

void ColorButton::setBackgroundColor(const QColor& color)
{
    m_backgroundColor = color;
    update();
}

QPointF ColorButton::markOrigin(const QSizeF& bounds, const QSizeF& mark)
{
    const double x = std::trunc((bounds.width() - mark.width()) * 0.5);
    const double y = std::trunc((bounds.height() - mark.height()) * 0.5);
    return {x, KitPainting::fromBottom(bounds.height(), y, mark.height())};
}

bool ColorButton::hitButton(const QPoint& position) const
{
    return rect().contains(position);
}

void ColorButton::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    const QRectF bounds = rect();
    KitPainting::beginButtonFace(painter, bounds, m_backgroundColor, isEnabled());
    if (isChecked()) {
        const QImage mark = KitPainting::image(QStringLiteral("project-color-mark"));
        painter.drawImage(markOrigin(bounds.size(), mark.size()), mark);
    }
    if (isDown())
        painter.fillRect(bounds, ThemeManager::sharedInstance().tint());
    KitPainting::endButtonFace(painter, bounds);
}
