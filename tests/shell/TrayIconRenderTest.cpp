#include "KitTestSupport.h"

#include "shell/tray/StatusItemLook.h"
#include "shell/tray/TrayIconPainter.h"

#include <gtest/gtest.h>

namespace {

// The box holding every pixel near the colour (ignoring faint antialiasing), in device pixels.
QRect boxOfColor(const QImage& image, const QColor& color, int minimumAlpha = 160)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor p = image.pixelColor(x, y);
            if (p.alpha() >= minimumAlpha &&
                colorNear(p, QColor(color.red(), color.green(), color.blue(), p.alpha()), 40))
                box |= QRect(x, y, 1, 1);
        }
    return box;
}

StatusItemLook figureLook(const QString& figure, int fontSize, const QColor& color)
{
    StatusItemLook look;
    look.figure = figure;
    look.fontPixelSize = fontSize;
    look.figureColor = color;
    look.pictogramColor = Qt::black;
    return look;
}

TEST(TrayIconPainter, RendersAtTwiceTheTraySize)
{
    const QImage image = TrayIconPainter::paint(StatusItemLook{}, 2.0);
    EXPECT_EQ(image.size(), QSize(44, 44));
    EXPECT_EQ(image.devicePixelRatio(), 2.0);
    EXPECT_EQ(TrayIconPainter::paint(StatusItemLook{}, 1.0).size(), QSize(22, 22));
    const QIcon icon = TrayIconPainter::icon(StatusItemLook{});
    EXPECT_EQ(icon.availableSizes().size(), 2);
}

TEST(TrayIconPainter, PictogramAloneFillsTheIconInThePanelColour)
{
    StatusItemLook look;
    look.pictogramColor = Qt::white;
    const QImage open = TrayIconPainter::paint(look, 2.0);
    const QRect box = boxOfColor(open, Qt::white);
    EXPECT_GE(box.width(), 30) << box.width();
    EXPECT_EQ(open.pixelColor(0, 0).alpha(), 0);
    look.trackingOff = true;
    const QImage closed = TrayIconPainter::paint(look, 2.0);
    EXPECT_NE(open, closed);
    // The open eye has a pupil in the middle; the closed one does not.
    EXPECT_GT(open.pixelColor(22, 22).alpha(), 200);
    EXPECT_LT(closed.pixelColor(22, 22).alpha(), 100);
}

TEST(TrayIconPainter, FigureFitsInsideTheIconAndIsLargeEnoughToRead)
{
    const QColor green(29, 124, 0);
    for (const QString& figure : {QStringLiteral("7%"), QStringLiteral("73%"), QStringLiteral("100%"),
                                  QStringLiteral("04:35"), QStringLiteral("100:00")}) {
        const QImage image = TrayIconPainter::paint(figureLook(figure, figure == "100%" ? 11 : 12, green), 2.0);
        const QRect box = boxOfColor(image, green);
        SCOPED_TRACE(figure.toStdString());
        ASSERT_FALSE(box.isEmpty());
        EXPECT_TRUE(QRect(0, 0, 44, 44).contains(box));
        EXPECT_GE(box.left(), 1);
        EXPECT_LE(box.right(), 42);
        // At least 12 device pixels (6 logical) tall: readable on a 22-pixel panel.
        EXPECT_GE(box.height(), 12) << box.height();
    }
}

TEST(TrayIconPainter, ClockFigureStandsAsHoursOverMinutes)
{
    const QColor blue(0, 85, 129);
    const QImage image = TrayIconPainter::paint(figureLook(QStringLiteral("04:35"), 12, blue), 2.0);
    const QRect box = boxOfColor(image, blue);
    // Two lines take more height than one line of the same font.
    const QImage oneLine = TrayIconPainter::paint(figureLook(QStringLiteral("73%"), 12, blue), 2.0);
    EXPECT_GT(box.height(), boxOfColor(oneLine, blue).height() * 3 / 2);
}

TEST(TrayIconPainter, ClosedPictogramStandsAboveTheFigureWhileTrackingIsOff)
{
    const QColor green(29, 124, 0);
    StatusItemLook look = figureLook(QStringLiteral("62%"), 12, green);
    const QRect running = boxOfColor(TrayIconPainter::paint(look, 2.0), green);
    look.trackingOff = true;
    const QImage image = TrayIconPainter::paint(look, 2.0);
    const QRect pictogram = boxOfColor(image, Qt::black);
    const QRect figure = boxOfColor(image, green);
    ASSERT_FALSE(pictogram.isEmpty());
    EXPECT_LT(pictogram.bottom(), figure.top());
    EXPECT_LE(pictogram.bottom(), 16);
    // The figure moved down and still reads.
    EXPECT_GT(figure.top(), running.top());
    EXPECT_GE(figure.height(), 12);
}

TEST(TrayIconPainter, HighlightSitsBehindAWhiteFigureWhileTheMenuIsOpen)
{
    StatusItemLook look = figureLook(QStringLiteral("73%"), 12, Qt::white);
    look.pictogramColor = Qt::white;
    look.highlighted = true;
    const QImage image = TrayIconPainter::paint(look, 2.0);
    EXPECT_TRUE(colorNear(image.pixelColor(22, 1), QColor(38, 104, 206)));
    EXPECT_FALSE(boxOfColor(image, Qt::white).isEmpty());
    look.highlighted = false;
    EXPECT_EQ(TrayIconPainter::paint(look, 2.0).pixelColor(22, 1).alpha(), 0);
}

} // namespace
