#include "shell/tray/DockIconComposer.h"

#include <QPainter>

QImage DockIconComposer::createColoredBorder(const QImage& border, const QColor& color)
{
    if (border.isNull())
        return {};
    QImage tinted = border.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&tinted);
    painter.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    painter.fillRect(tinted.rect(), color);
    return tinted;
}

std::optional<QImage> DockIconComposer::combineCenter(const QImage& centre, const QImage& border)
{
    if (centre.size().isEmpty() || border.size().isEmpty())
        return std::nullopt;
    QImage combined = centre.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&combined);
    // Bottom-left aligned: the ring's lower edge sits on the centre's lower edge.
    painter.drawImage(QPoint(0, combined.height() - border.height()), border);
    return combined;
}
