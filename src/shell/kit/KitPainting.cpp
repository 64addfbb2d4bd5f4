#include "shell/kit/KitPainting.h"

#include "core/Log.h"
#include "shell/kit/ThemeManager.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>

void KitPainting::clipToRoundedRect(QPainter& painter, const QRectF& rect, double radius)
{
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    painter.setClipPath(path, Qt::IntersectClip);
}

void KitPainting::drawInnerBorder(QPainter& painter, const QRectF& rect, double radius, const QColor& color)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, 1.0));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), radius - 0.5, radius - 0.5);
    painter.restore();
}

void KitPainting::beginButtonFace(QPainter& painter, const QRectF& bounds, const QColor& fill, bool enabled)
{
    painter.setOpacity(opacityFor(enabled));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.save();
    clipToRoundedRect(painter, bounds, frameRadius);
    painter.fillRect(bounds, fill);
}

void KitPainting::endButtonFace(QPainter& painter, const QRectF& bounds)
{
    painter.restore();
    drawInnerBorder(painter, bounds, frameRadius, ThemeManager::sharedInstance().buttonBorder());
}

void KitPainting::drawStyledFrame(QPainter& painter, const QRectF& rect)
{
    const ThemeManager& theme = ThemeManager::sharedInstance();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(rect, frameRadius, frameRadius);
    painter.fillPath(path, theme.uiItemBackground());
    drawInnerBorder(painter, rect, frameRadius, theme.buttonBorder());
    painter.setClipPath(path, Qt::IntersectClip);
}

QFont KitPainting::controlFont(double size)
{
    return ThemeManager::sharedInstance().systemFontOfSize(size, 3).value_or(QFont());
}

QImage KitPainting::image(const QString& name)
{
    // Images, not pixmaps: they may outlive the application object at exit.
    static QHash<QString, QImage> loaded;
    const auto found = loaded.constFind(name);
    if (found != loaded.constEnd())
        return *found;
    const QImage picture(QStringLiteral(":/images/%1.png").arg(name));
    if (picture.isNull())
        Log::error(QStringLiteral("Missing image %1").arg(name));
    loaded.insert(name, picture);
    return picture;
}

QPalette KitPainting::controlPalette(QPalette from)
{
    const ThemeManager& theme = ThemeManager::sharedInstance();
    for (const QPalette::ColorRole role : {QPalette::Base, QPalette::AlternateBase, QPalette::Window, QPalette::Button})
        from.setColor(role, theme.uiItemBackground());
    for (const QPalette::ColorRole role :
         {QPalette::Text, QPalette::WindowText, QPalette::ButtonText, QPalette::HighlightedText})
        from.setColor(role, theme.generalText());
    from.setColor(QPalette::Highlight, theme.tableRowSelection());
    from.setColor(QPalette::PlaceholderText, theme.secondaryText());
    return from;
}
