#include "KitTestSupport.h"

#include "shell/ColorContrast.h"
#include "shell/tray/StatusItemLook.h"
#include "shell/tray/TrayIconPainter.h"

#include <gtest/gtest.h>

#include <QHash>
#include <QPainter>

#include <string>

namespace {

const QColor lightPanel(236, 236, 236);
const QColor darkPanel(40, 40, 40);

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

StatusItemLook figureLook(const QString& figure, const QColor& color)
{
    StatusItemLook look;
    look.figure = figure;
    look.figureColor = color;
    return look;
}

// The icon as a panel shows it: drawn over the panel's colour.
QImage onPanel(const QImage& icon, const QColor& panel)
{
    QImage shown(icon.size(), QImage::Format_RGB32);
    shown.fill(panel);
    // Pixel for pixel, as a panel of the icon's density shows it.
    QImage pixels = icon;
    pixels.setDevicePixelRatio(1.0);
    QPainter painter(&shown);
    painter.drawImage(0, 0, pixels);
    painter.end();
    return shown;
}

// How much of the item reads on the panel: the share of its pixels, the panel's own excepted, whose
// contrast with the colour most of it has (what the figure stands on) is at least the readable ratio.
double readableShare(const QImage& shown, const QColor& panel)
{
    QHash<QRgb, int> counts;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            ++counts[shown.pixel(x, y)];
    QRgb backdrop = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            backdrop = it.key();
        }
    int readable = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.key() != panel.rgb() &&
            ColorContrast::ratio(QColor(it.key()), QColor(backdrop)) >= ColorContrast::readableRatio)
            readable += it.value();
    return double(readable) / (shown.width() * shown.height());
}

TEST(TrayIconPainter, RendersAtEachDensity)
{
    EXPECT_EQ(TrayIconPainter::paint(StatusItemLook{}, 1.0).size(), QSize(22, 22));
    EXPECT_EQ(TrayIconPainter::paint(StatusItemLook{}, 1.5).size(), QSize(33, 33));
    const QImage image = TrayIconPainter::paint(StatusItemLook{}, 2.0);
    EXPECT_EQ(image.size(), QSize(44, 44));
    EXPECT_EQ(image.devicePixelRatio(), 2.0);
    EXPECT_EQ(TrayIconPainter::icon(StatusItemLook{}).availableSizes().size(), 3);
}

TEST(TrayIconPainter, WithoutAFigureTheIconIsTheBrandPicture)
{
    StatusItemLook look;
    const QImage open = TrayIconPainter::paint(look, 2.0);
    EXPECT_EQ(open.pixelColor(0, 0).alpha(), 0);
    // The dark disc fills the icon.
    EXPECT_TRUE(colorNear(open.pixelColor(22, 6), QColor(0x26, 0x32, 0x3D), 30))
        << open.pixelColor(22, 6).name().toStdString();
    look.trackingOff = true;
    EXPECT_NE(open, TrayIconPainter::paint(look, 2.0));
}

TEST(TrayIconPainter, TheFigureFillsTheBadge)
{
    const QColor green(29, 124, 0);
    for (const QString& figure : {QStringLiteral("7%"), QStringLiteral("73%"), QStringLiteral("100%"),
                                  QStringLiteral("04:35"), QStringLiteral("100:00")}) {
        SCOPED_TRACE(figure.toStdString());
        const QImage image = TrayIconPainter::paint(figureLook(figure, green), 2.0);
        const QRect ink = boxOfColor(image, Qt::white);
        ASSERT_FALSE(ink.isEmpty());
        EXPECT_TRUE(QRect(2, 2, 40, 40).contains(ink));
        // Wide or tall: the figure takes most of the badge one way or the other.
        EXPECT_TRUE(ink.width() >= 32 || ink.height() >= 32) << ink.width() << "x" << ink.height();
    }
}

TEST(TrayIconPainter, AClockFigureHasTheColonsDotsBetweenHoursAndMinutes)
{
    const QImage image = TrayIconPainter::paint(figureLook(QStringLiteral("04:35"), QColor(0, 85, 129)), 2.0);
    const QRect ink = boxOfColor(image, Qt::white);
    // A row across the middle of the figure crosses the two dots and nothing else.
    int runs = 0;
    bool inside = false;
    const int middle = ink.center().y();
    for (int x = 0; x < image.width(); ++x) {
        const bool white = colorNear(image.pixelColor(x, middle), Qt::white, 60);
        runs += white && !inside ? 1 : 0;
        inside = white;
    }
    EXPECT_EQ(runs, 2);
}

TEST(TrayIconPainter, AClosedEyeStandsAboveTheFigureWhileTrackingIsOff)
{
    StatusItemLook look = figureLook(QStringLiteral("62%"), QColor(29, 124, 0));
    const QRect running = boxOfColor(TrayIconPainter::paint(look, 2.0), Qt::white);
    look.trackingOff = true;
    const QRect off = boxOfColor(TrayIconPainter::paint(look, 2.0), Qt::white);
    EXPECT_LT(off.top(), running.top());
    EXPECT_GT(off.height(), running.height());
}

TEST(TrayIconPainter, TheMenuOpenHighlightIsTheBadge)
{
    StatusItemLook look = figureLook(QStringLiteral("73%"), Qt::white);
    look.highlighted = true;
    const QImage image = TrayIconPainter::paint(look, 2.0);
    EXPECT_TRUE(colorNear(image.pixelColor(22, 1), QColor(38, 104, 206)));
    EXPECT_FALSE(boxOfColor(image, Qt::white).isEmpty());
}

// On a light and a dark panel, at each density, every text mode, rank and state reads: enough of the
// figure stands out from what it stands on by the readable ratio. The panel's darkness is told right
// and wrong, since the program can only guess it. The old drawing (dark red figure straight on a
// dark panel) has no such pixel at all.
struct PanelCase {
    std::string name;
    QColor panel;
    bool thoughtDark;
    qreal ratio;
};

std::vector<PanelCase> panelCases()
{
    std::vector<PanelCase> cases;
    for (const bool dark : {false, true})
        for (const bool thoughtDark : {false, true})
            for (const qreal ratio : {1.0, 1.5, 2.0})
                cases.push_back({std::string(dark ? "DarkPanel" : "LightPanel") +
                                     (thoughtDark ? "ThoughtDark" : "ThoughtLight") + "At" +
                                     std::to_string(int(ratio * 10)) + "Tenths",
                                 dark ? darkPanel : lightPanel, thoughtDark, ratio});
    return cases;
}

class TrayIconContrastTest : public ::testing::TestWithParam<PanelCase> {};

TEST_P(TrayIconContrastTest, EveryModeRankAndStateReads)
{
    for (uint mode = 1; mode <= 11; ++mode)
        for (const int rank : {0, 1, 2})
            for (const QString& state : {QStringLiteral("running"), QStringLiteral("paused"),
                                         QStringLiteral("colour off"), QStringLiteral("menu open")}) {
                StatusItemInputs inputs;
                inputs.menuBarTextMode = mode;
                inputs.menuBarTextModeUsesPercents = mode == 1 || mode == 2 || mode == 4;
                inputs.values.productivityPercent = 73;
                inputs.values.productiveDurationsSum = 4 * 3600 + 35 * 60;
                inputs.values.sixtyMinProductivityPercent = 100;
                inputs.values.sixtyMinProductiveDurationsSum = 41 * 60;
                inputs.values.lastFocusDuration = 25 * 60;
                inputs.values.allDurationsSum = 104 * 3600;
                inputs.values.distractiveDurationsSum = 600;
                inputs.productivityRank = rank;
                inputs.darkPanel = GetParam().thoughtDark;
                inputs.inPrivateMode = state == QStringLiteral("paused");
                inputs.dynamicMenuBarColor = state != QStringLiteral("colour off");
                inputs.menuIsOpen = state == QStringLiteral("menu open");
                const StatusItemLook look = StatusItemLook::decide(inputs);
                SCOPED_TRACE(QStringLiteral("mode %1, rank %2, %3: %4")
                                 .arg(mode)
                                 .arg(rank)
                                 .arg(state, look.figure)
                                 .toStdString());
                const QImage shown = onPanel(TrayIconPainter::paint(look, GetParam().ratio), GetParam().panel);
                // Strokes, not a few stray pixels: about a dozen at 1x.
                EXPECT_GE(readableShare(shown, GetParam().panel), 0.025);
            }
}

INSTANTIATE_TEST_SUITE_P(TrayIconPainter, TrayIconContrastTest, ::testing::ValuesIn(panelCases()),
                         [](const ::testing::TestParamInfo<PanelCase>& info) { return info.param.name; });

TEST(ColorContrast, MeasuresAsTheGuidelinesDo)
{
    EXPECT_NEAR(ColorContrast::ratio(Qt::black, Qt::white), 21.0, 0.01);
    EXPECT_NEAR(ColorContrast::ratio(Qt::white, Qt::white), 1.0, 0.001);
    // The dark-panel complaint: dark red on a dark panel.
    EXPECT_LT(ColorContrast::ratio(QColor(139, 1, 19), darkPanel), 2.0);
    EXPECT_EQ(ColorContrast::inkOn(QColor(29, 124, 0)), QColor(Qt::white));
    EXPECT_EQ(ColorContrast::inkOn(QColor(167, 236, 82)), QColor(Qt::black));
}

} // namespace
