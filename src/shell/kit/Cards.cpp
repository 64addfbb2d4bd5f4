#include "shell/kit/Cards.h"

#include "shell/kit/KitPainting.h"
#include "shell/kit/ThemeManager.h"

#include <QGraphicsDropShadowEffect>
#include <QPainter>
#include <QPainterPath>

BorderedCard::BorderedCard(QWidget* parent) : QWidget(parent) {}

void BorderedCard::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = rect();
    QPainterPath path;
    path.addRoundedRect(bounds, cornerRadius, cornerRadius);
    painter.fillPath(path, Qt::white);
    KitPainting::drawInnerBorder(painter, bounds, cornerRadius, ThemeManager::sharedInstance().border());
}

ShadowedCard::ShadowedCard(QWidget* parent) : BorderedCard(parent)
{
    addShadow(this);
}

void ShadowedCard::addShadow(QWidget* view)
{
    if (view == nullptr)
        return;
    addShadow(view, view->rect());
}

void ShadowedCard::addShadow(QWidget* view, const QRect& /*rect*/)
{
    if (view == nullptr)
        return;
    auto* shadow = new QGraphicsDropShadowEffect(view);
    shadow->setColor(ThemeManager::sharedInstance().shadow());
    shadow->setOffset(0, shadowOffset);
    shadow->setBlurRadius(0);
    view->setGraphicsEffect(shadow);
}
