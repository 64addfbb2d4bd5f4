#include "shell/kit/StyledButton.h"

#include "core/Localizer.h"
#include "shell/kit/KitPainting.h"
#include "shell/kit/ThemeManager.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

StyledButton::StyledButton(QWidget* parent)
    : QAbstractButton(parent), m_backgroundColor(ThemeManager::sharedInstance().uiItemBackground())
{
    setFont(titleFont());
    setCursor(Qt::ArrowCursor);
    renderTitle();
}

QFont StyledButton::titleFont()
{
    return KitPainting::controlFont(titleSize);
}

int StyledButton::titledWidth(double titleWidth, qint64 padding)
{
    return static_cast<int>(std::lround(static_cast<float>(titleWidth)) + padding);
}

void StyledButton::setIdentifier(const QString& identifier)
{
    setProperty("identifier", identifier);
    setTitle(identifier.contains(QStringLiteral("none")) ? QString() : Localizer::text(identifier));
}

QString StyledButton::identifier() const
{
    return property("identifier").toString();
}

void StyledButton::setTitle(const QString& title)
{
    setAccessibleName(title);
    m_cachedTitle = title;
    renderTitle();
}

void StyledButton::setWidthPadding(qint64 padding)
{
    if (padding == m_widthPadding)
        return;
    m_widthPadding = padding;
    renderTitle();
}

void StyledButton::setBackgroundColor(const QColor& color)
{
    m_backgroundColor = color;
    update();
}

void StyledButton::renderTitle()
{
    m_titledWidth = titledWidth(QFontMetricsF(titleFont()).horizontalAdvance(m_cachedTitle), m_widthPadding);
    changeButtonWidth(m_titledWidth);
    updateGeometry();
    update();
}

void StyledButton::changeButtonWidth(int width)
{
    // Only a button whose width is fixed follows its title; a laid-out one takes the size hint.
    if (minimumWidth() == maximumWidth())
        setFixedWidth(width);
}

QSize StyledButton::sizeHint() const
{
    return {m_titledWidth, defaultHeight};
}

bool StyledButton::hitButton(const QPoint& position) const
{
    return rect().contains(position);
}

void StyledButton::paintEvent(QPaintEvent* /*event*/)
{
    const ThemeManager& theme = ThemeManager::sharedInstance();
    QPainter painter(this);
    const QRectF bounds = rect();
    KitPainting::beginButtonFace(painter, bounds, m_backgroundColor, isEnabled());
    if (isDown())
        painter.fillRect(bounds, theme.tint());
    painter.setPen(theme.generalText());
    painter.setFont(titleFont());
    // At the designed height of 21 pixels a centred line sits 2 pixels below the top edge.
    painter.drawText(bounds, Qt::AlignCenter | Qt::TextSingleLine, m_cachedTitle);
    KitPainting::endButtonFace(painter, bounds);
}
