#pragma once

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QKeyEvent>
#include <QPalette>
#include <QWidget>

#include "DesktopPalettes.h"

#include <gtest/gtest.h>

// Renders a widget (and its children) onto a transparent picture, so what it does not paint
// stays transparent and opacity shows in the alpha channel.
inline QImage renderWidget(QWidget& widget)
{
    widget.ensurePolished();
    QImage image(widget.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// Types a text into a widget key by key, as a keyboard of its script does: each character a key of
// its own that carries it, any script (QTest types only Latin-1).
inline void typeText(QWidget& widget, const QString& text)
{
    for (const QChar character : text) {
        const int key = character.toUpper().unicode();
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(character));
        QApplication::sendEvent(&widget, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(character));
        QApplication::sendEvent(&widget, &release);
    }
}

// The colour `over` drawn with its alpha on an opaque `under`.
inline QColor composite(const QColor& over, const QColor& under)
{
    const double a = over.alphaF();
    return QColor::fromRgbF(static_cast<float>(over.redF() * a + under.redF() * (1 - a)),
                            static_cast<float>(over.greenF() * a + under.greenF() * (1 - a)),
                            static_cast<float>(over.blueF() * a + under.blueF() * (1 - a)));
}

inline ::testing::AssertionResult colorNear(const QColor& actual, const QColor& expected, int tolerance = 2)
{
    const bool near =
        qAbs(actual.red() - expected.red()) <= tolerance && qAbs(actual.green() - expected.green()) <= tolerance &&
        qAbs(actual.blue() - expected.blue()) <= tolerance && qAbs(actual.alpha() - expected.alpha()) <= tolerance;
    if (near)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel " << actual.name(QColor::HexArgb).toStdString() << " expected "
                                         << expected.name(QColor::HexArgb).toStdString();
}

inline QColor pixel(const QImage& image, int x, int y)
{
    return image.pixelColor(x, y);
}

// The smallest rectangle that holds every pixel of the picture in that very colour (its alpha left
// aside); empty when none is.
inline QRect extentOfColour(const QImage& image, const QColor& colour)
{
    const QRgb wanted = colour.rgb() & 0xffffff;
    QRect found;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xffffff) == wanted)
                found |= QRect(x, y, 1, 1);
    return found;
}

// The application palette of a desktop theme for the life of the object, then the one before.
class ScopedDesktopPalette {
public:
    explicit ScopedDesktopPalette(const QPalette& palette) : m_before(QApplication::palette())
    {
        QApplication::setPalette(palette);
    }
    ~ScopedDesktopPalette() { QApplication::setPalette(m_before); }
    ScopedDesktopPalette(const ScopedDesktopPalette&) = delete;
    ScopedDesktopPalette& operator=(const ScopedDesktopPalette&) = delete;

private:
    QPalette m_before;
};
