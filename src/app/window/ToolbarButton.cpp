/*
 * Draws a toolbar tab button as two prebuilt pictures, one for the on state and one for the off
 * state. The constructor measures the label and icon to fix the button's width and text position,
 * then createLayers loads icons for the current pixel ratio and paints each look onto a background
 * the button's size. paintEvent only clips the right picture to a rounded rectangle, rebuilding
 * both first when the pixel ratio has grown.
 */
#include "app/window/ToolbarButton.h"

#include "core/Localizer.h"
#include "core/Log.h"
#include "shell/kit/ThemeManager.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

QFont toolbarFont()
{
    return ThemeManager::sharedInstance().systemFontOfSize(12, 5).value_or(QFont());
}

// The icon for a pixel ratio: the doubled picture on sharper screens when there is one.
QImage loadIcon(const QString& name, double scaleFactor = 1)
{
    // The @2x picture is tried only above ratio 1; giving it a pixel ratio of 2 halves its
    // device-independent size against its pixel size.
    if (scaleFactor > 1) {
        QImage sharp(QStringLiteral(":/images/%1@2x.png").arg(name));
        if (!sharp.isNull()) {
            sharp.setDevicePixelRatio(2);
            return sharp;
        }
    }
    QImage icon(QStringLiteral(":/images/%1.png").arg(name));
    if (icon.isNull()) {
        // The button still takes its place and shows its label.
        Log::error(QStringLiteral("Can't load the toolbar icon %1").arg(name));
        // A transparent 20 by 20 picture still gives the label an icon width to be laid out
        // against.
        icon = QImage(20, 20, QImage::Format_ARGB32_Premultiplied);
        icon.fill(Qt::transparent);
    }
    return icon;
}

} // namespace

ToolbarButton::ToolbarButton(const QString& identifier, int leftPadding, QWidget* parent)
    : QAbstractButton(parent), m_identifier(identifier),
      m_label(Localizer::text(QStringLiteral("toolbar.%1").arg(identifier))),
      m_activeIcon(loadIcon(activeIcon(iconStem(identifier), true))),
      m_inactiveIcon(loadIcon(activeIcon(iconStem(identifier), false)))
{
    setProperty("identifier", identifier);
    setCheckable(true);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setFont(toolbarFont());
    setAccessibleName(m_label);
    // The label starts after the left inset, the icon and the gap: a 20-pixel icon puts it at 20 +
    // 15 + 8 = 43.
    m_textLeftPadding = int(m_activeIcon.deviceIndependentSize().width()) + horizontalPadding + iconTextGap;
    // These widths come from the scale-1 icons loaded in the initializer list; createLayers
    // reloads the icons for the actual pixel ratio.
    m_width = widthFor(QFontMetricsF(font()).horizontalAdvance(m_label), m_activeIcon.deviceIndependentSize().width());
    // The bar is 50 pixels high and the button 40: it starts 12 pixels down and reaches 2 pixels
    // past the bar's bottom, so its lower rounded corners are hidden under the screen below.
    setGeometry(leftPadding, 12, m_width, buttonHeight);
    // Runs after the width is set, since the backgrounds are sized from m_width.
    createLayers();
}

QString ToolbarButton::iconStem(const QString& identifier)
{
    static const QHash<QString, QString> stems = {
        {QStringLiteral("dashboard.btn"), QStringLiteral("overview")},
        {QStringLiteral("history.btn"), QStringLiteral("history")},
        {QStringLiteral("timesheet.btn"), QStringLiteral("timesheet")},
        {QStringLiteral("advanced.btn"), QStringLiteral("advanced")},
        {QStringLiteral("settings.btn"), QStringLiteral("settings")},
    };
    // An unknown identifier gives an empty stem, so the icon names become "-icon" and
    // "-disabled-icon".
    return stems.value(identifier);
}

QString ToolbarButton::activeIcon(const QString& stem, bool active)
{
    return active ? QStringLiteral("%1-icon").arg(stem) : QStringLiteral("%1-disabled-icon").arg(stem);
}

int ToolbarButton::widthFor(double textWidth, double iconWidth)
{
    const float textLeft = float(iconWidth) + horizontalPadding + iconTextGap;
    // The width is both insets plus icon, gap and label: an icon of 20 and a label of 50.4 give
    // round(15 + 50.4 + 43) = 108.
    return int(std::roundf(float(horizontalPadding) + float(textWidth) + textLeft));
}

QColor ToolbarButton::inactiveTextColor()
{
    return QColor(169, 196, 208);
}

double ToolbarButton::currentScaleFactor() const
{
    const double ratio = devicePixelRatioF();
    return ratio > 0 ? ratio : 1;
}

QImage ToolbarButton::createColoredBackground(const QColor& color) const
{
    // The pixel size is the logical size times the ratio: 108 by 40 at ratio 2 is 216 by 80
    // pixels, drawn back at 108 by 40.
    QImage image(QSize(m_width, buttonHeight) * m_scaleFactor, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(m_scaleFactor);
    image.fill(color);
    return image;
}

void ToolbarButton::drawContent(QImage& image, const QImage& icon, int iconBottom, const QColor& textColor,
                                int textBottom) const
{
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QSizeF iconSize = icon.deviceIndependentSize();
    // Positions count up from the bottom: a 20-high icon with iconBottom 9 has its top at 40 - 9 -
    // 20 = 11, and at 7 with the off look's 13.
    painter.drawImage(QRectF(QPointF(horizontalPadding, buttonHeight - iconBottom - iconSize.height()), iconSize),
                      icon);
    const QFontMetricsF metrics(font());
    const QSizeF textSize(metrics.horizontalAdvance(m_label), metrics.height());
    painter.setFont(font());
    painter.setPen(textColor);
    painter.drawText(QRectF(QPointF(m_textLeftPadding, buttonHeight - textBottom - textSize.height()), textSize),
                     Qt::AlignLeft | Qt::AlignVCenter, m_label);
}

void ToolbarButton::createLayers()
{
    // The ratio is stored first so the icons and backgrounds below are made for it, and paintEvent
    // compares against it.
    m_scaleFactor = currentScaleFactor();
    const QString stem = iconStem(m_identifier);
    m_activeIcon = loadIcon(activeIcon(stem, true), m_scaleFactor);
    m_inactiveIcon = loadIcon(activeIcon(stem, false), m_scaleFactor);
    const ThemeManager& theme = ThemeManager::sharedInstance();
    m_activeImage = createColoredBackground(theme.background());
    drawContent(m_activeImage, m_activeIcon, activeIconBottom, theme.toolbarBackground(), activeTextBottom);
    m_inactiveImage = createColoredBackground(Qt::transparent);
    drawContent(m_inactiveImage, m_inactiveIcon, inactiveIconBottom, inactiveTextColor(), inactiveTextBottom);
}

void ToolbarButton::paintEvent(QPaintEvent* /*event*/)
{
    // A move to a sharper screen redraws; a move back keeps the sharper pictures.
    if (currentScaleFactor() > m_scaleFactor)
        createLayers();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath rounded;
    rounded.addRoundedRect(QRectF(0, 0, m_width, buttonHeight), cornerRadius, cornerRadius);
    painter.setClipPath(rounded);
    painter.drawImage(QPointF(0, 0), isChecked() ? m_activeImage : m_inactiveImage);
}
