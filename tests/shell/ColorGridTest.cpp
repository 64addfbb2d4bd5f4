#include "KitTestSupport.h"

#include "shell/kit/ColorButton.h"
#include "shell/kit/ColorGrid.h"
#include "shell/kit/ThemeManager.h"

#include <QTest>

#include <set>

namespace {

int checkedCount(const ColorGridController& grid)
{
    int count = 0;
    for (const ColorButton* button : grid.buttons())
        count += button->isChecked() ? 1 : 0;
    return count;
}

} // namespace

TEST(ColorGridSelection, SixteenColoursAsUpperCaseHexTexts)
{
    const std::vector<QColor>& colors = ColorGridSelection::colors();
    ASSERT_EQ(colors.size(), 16U);
    const char* expected[] = {"#FFE53B", "#FF8F29", "#DB4F1D", "#9A110B", "#FFA7FB", "#FE5DC4", "#FF0B9B", "#A8038D",
                              "#BAC5FC", "#1F83E9", "#004C9E", "#001643", "#A2FFBF", "#00EDC9", "#34AF3F", "#005F0F"};
    for (size_t index = 0; index < colors.size(); ++index)
        EXPECT_EQ(ColorGridSelection::hexText(colors[index]), QString::fromLatin1(expected[index])) << index;
}

TEST(ColorGridSelection, ExactTextSelectsItsSwatchOtherTextIsKeptAsItIs)
{
    ColorGridSelection selection;
    EXPECT_EQ(selection.selectHexColor(QStringLiteral("#1F83E9")), 9);
    EXPECT_EQ(selection.currentHexColor(), QStringLiteral("#1F83E9"));

    EXPECT_FALSE(selection.selectHexColor(QStringLiteral("#1f83e9")));
    EXPECT_FALSE(selection.selectedIndex());
    EXPECT_EQ(selection.currentHexColor(), QStringLiteral("#1f83e9"));
}

TEST(ColorGridSelection, RandomPickCanChooseEveryColourIncludingTheLast)
{
    std::vector<std::pair<qint64, qint64>> asked;
    ColorGridSelection selection([&](qint64 from, qint64 to) {
        asked.emplace_back(from, to);
        return to - 1;
    });
    EXPECT_EQ(selection.selectHexColor(std::nullopt), 15);
    ASSERT_EQ(asked.size(), 1U);
    // The draw leaves its upper end out, so the range must end past the last index.
    EXPECT_EQ(asked[0], (std::pair<qint64, qint64>{0, 16}));
    EXPECT_EQ(selection.currentHexColor(), QStringLiteral("#005F0F"));

    ColorGridSelection uniform;
    std::set<int> seen;
    for (int draw = 0; draw < 4000 && seen.size() < 16; ++draw)
        seen.insert(*uniform.selectHexColor(std::nullopt));
    EXPECT_EQ(seen.size(), 16U);
}

TEST(ColorGridController, SelectsButtonsByTextAndByClick)
{
    ColorGridController grid;
    ASSERT_EQ(grid.buttons().size(), 16U);
    EXPECT_EQ(grid.selectHexColor(QStringLiteral("#1F83E9")), 9);
    EXPECT_TRUE(grid.buttons()[9]->isChecked());
    EXPECT_EQ(checkedCount(grid), 1);
    EXPECT_EQ(grid.buttons()[9]->property("tag").toInt(), 9);

    grid.selectHexColor(QStringLiteral("#123456"));
    EXPECT_EQ(checkedCount(grid), 0);
    EXPECT_EQ(grid.currentHexColor(), QStringLiteral("#123456"));

    grid.selectHexColor(std::nullopt);
    EXPECT_EQ(checkedCount(grid), 1);

    grid.buttons()[3]->click();
    EXPECT_TRUE(grid.buttons()[3]->isChecked());
    EXPECT_EQ(checkedCount(grid), 1);
    EXPECT_EQ(grid.currentHexColor(), QStringLiteral("#9A110B"));
    // Clicking the chosen one keeps it chosen.
    grid.buttons()[3]->click();
    EXPECT_TRUE(grid.buttons()[3]->isChecked());
    EXPECT_EQ(checkedCount(grid), 1);
}

TEST(ColorGridController, ShowingChoosesTheCurrentColourAgain)
{
    ColorGridController grid(nullptr, [](qint64, qint64) { return qint64{4}; });
    EXPECT_FALSE(grid.currentHexColor());
    grid.show();
    EXPECT_EQ(grid.currentHexColor(), QStringLiteral("#FFA7FB"));
    EXPECT_TRUE(grid.buttons()[4]->isChecked());
    grid.hide();
    grid.selectHexColor(QStringLiteral("#34AF3F"));
    grid.show();
    EXPECT_TRUE(grid.buttons()[14]->isChecked());
    EXPECT_EQ(grid.currentHexColor(), QStringLiteral("#34AF3F"));
}

TEST(ColorButton, SwatchWithMarkWhenOnTintWhenPressedHalfWhenDisabled)
{
    const ThemeManager& theme = ThemeManager::sharedInstance();
    ColorButton button;
    button.resize(24, 24);
    button.setBackgroundColor(QColor(0, 76, 158));
    QImage image = renderWidget(button);
    EXPECT_TRUE(colorNear(pixel(image, 12, 12), QColor(0, 76, 158)));
    EXPECT_TRUE(colorNear(pixel(image, 0, 12), theme.buttonBorder()));

    button.setChecked(true);
    image = renderWidget(button);
    bool markSeen = false;
    for (int x = 5; x < 19; ++x)
        for (int y = 5; y < 19; ++y)
            markSeen = markSeen || image.pixelColor(x, y).lightness() > 200;
    EXPECT_TRUE(markSeen);

    button.setChecked(false);
    button.setDown(true);
    EXPECT_TRUE(colorNear(renderWidget(button).pixelColor(3, 12), composite(theme.tint(), QColor(0, 76, 158))));
    button.setDown(false);
    button.setEnabled(false);
    EXPECT_NEAR(renderWidget(button).pixelColor(3, 12).alpha(), 128, 2);

    EXPECT_EQ(ColorButton::markOrigin(QSizeF(24, 24), QSizeF(14, 12)), QPointF(5, 6));
    EXPECT_EQ(ColorButton::markOrigin(QSizeF(25, 25), QSizeF(14, 12)), QPointF(5, 7));
}
