/*
 * Checks the shell kit's fixed look and its small text and frame helpers. ThemeManager's shared
 * instance is compared colour by colour with a table of RGBA values read through member-function
 * pointers. Its weight index is checked over 0 to 8 and just outside that range, and so is
 * systemFontOfSize. TextTools height rounding and font replacement are run on QTextDocument, and
 * two FrameTools helpers are run on a child widget.
 */
#include "shell/kit/FrameTools.h"
#include "shell/kit/TextTools.h"
#include "shell/kit/ThemeManager.h"

#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// accessor points to a const ThemeManager getter returning a colour reference; alpha is the 0 to 1
// fraction the design gives, compared against alphaF.
struct PaletteRow {
    const char* name;
    const QColor& (ThemeManager::*accessor)() const;
    int red, green, blue;
    double alpha;
};

void expectComponents(const QColor& color, int red, int green, int blue, double alpha)
{
    EXPECT_EQ(color.red(), red);
    EXPECT_EQ(color.green(), green);
    EXPECT_EQ(color.blue(), blue);
    EXPECT_NEAR(color.alphaF(), alpha, 0.002);
}

} // namespace

TEST(ThemeManager, PaletteHoldsTheThirtyDesignedColours)
{
    const ThemeManager& theme = ThemeManager::sharedInstance();
    const PaletteRow rows[] = {
        {"background", &ThemeManager::background, 232, 245, 250, 1},
        {"toolbarBackground", &ThemeManager::toolbarBackground, 40, 57, 72, 1},
        {"uiItemBackground", &ThemeManager::uiItemBackground, 249, 254, 255, 1},
        {"buttonBorder", &ThemeManager::buttonBorder, 185, 196, 204, 1},
        {"checkboxBackground", &ThemeManager::checkboxBackground, 39, 195, 221, 0.2},
        {"sliderFilled", &ThemeManager::sliderFilled, 0, 204, 204, 1},
        {"border", &ThemeManager::border, 209, 221, 230, 1},
        {"shadow", &ThemeManager::shadow, 0, 0, 0, 0.1},
        {"tint", &ThemeManager::tint, 0, 0, 0, 0.1},
        {"stripe", &ThemeManager::stripe, 232, 245, 250, 0.5},
        {"generalText", &ThemeManager::generalText, 57, 57, 57, 1},
        {"secondaryText", &ThemeManager::secondaryText, 0, 0, 0, 0.55},
        {"warningText", &ThemeManager::warningText, 139, 1, 19, 1},
        {"chartLines", &ThemeManager::chartLines, 229, 236, 241, 1},
        {"chartText", &ThemeManager::chartText, 158, 166, 172, 1},
        {"tableBackground", &ThemeManager::tableBackground, 255, 255, 255, 1},
        {"tableHeaderText", &ThemeManager::tableHeaderText, 122, 131, 134, 1},
        {"tableHeaderBackground", &ThemeManager::tableHeaderBackground, 223, 239, 243, 1},
        {"tableHeaderBackgroundHighlighted", &ThemeManager::tableHeaderBackgroundHighlighted, 215, 235, 240, 1},
        {"tableRowSelection", &ThemeManager::tableRowSelection, 206, 222, 225, 1},
        {"tableGroupCellBackground", &ThemeManager::tableGroupCellBackground, 223, 239, 243, 1},
        {"lightProductive", &ThemeManager::lightProductive, 167, 236, 82, 0.5},
        {"lightNeutral", &ThemeManager::lightNeutral, 39, 195, 221, 0.4},
        {"lightDistractive", &ThemeManager::lightDistractive, 255, 111, 130, 0.4},
        {"productive", &ThemeManager::productive, 167, 236, 82, 1},
        {"neutral", &ThemeManager::neutral, 39, 195, 221, 1},
        {"distractive", &ThemeManager::distractive, 255, 111, 130, 1},
        {"productiveText", &ThemeManager::productiveText, 110, 163, 51, 1},
        {"neutralText", &ThemeManager::neutralText, 24, 129, 149, 1},
        {"distractiveText", &ThemeManager::distractiveText, 198, 77, 92, 1},
    };
    // SCOPED_TRACE attaches the row's name to any failed component, so a mismatch points at the
    // colour rather than at the loop.
    for (const PaletteRow& row : rows) {
        SCOPED_TRACE(row.name);
        expectComponents((theme.*row.accessor)(), row.red, row.green, row.blue, row.alpha);
    }
}

// Indices 0 to 8 run from Thin to Black in order, and -1 and 9 must yield a result that tests
// false. systemFontOfSize gives no font for out-of-range indices. For index 5 it gives a DemiBold
// DejaVu Sans font of 11 pixels.
TEST(ThemeManager, WeightIndexMapsToTheNineWeightsAndNothingElse)
{
    const QFont::Weight expected[] = {QFont::Thin,   QFont::ExtraLight, QFont::Light,
                                      QFont::Normal, QFont::Medium,     QFont::DemiBold,
                                      QFont::Bold,   QFont::ExtraBold,  QFont::Black};
    for (int index = 0; index < 9; ++index)
        EXPECT_EQ(ThemeManager::fontWeight(index), expected[index]) << index;
    EXPECT_FALSE(ThemeManager::fontWeight(-1));
    EXPECT_FALSE(ThemeManager::fontWeight(9));

    const ThemeManager& theme = ThemeManager::sharedInstance();
    EXPECT_FALSE(theme.systemFontOfSize(13, 9));
    EXPECT_FALSE(theme.systemFontOfSize(13, -1));
    const std::optional<QFont> semibold = theme.systemFontOfSize(11, 5);
    ASSERT_TRUE(semibold);
    EXPECT_EQ(semibold->pixelSize(), 11);
    EXPECT_EQ(semibold->weight(), QFont::DemiBold);
    EXPECT_EQ(semibold->family(), QStringLiteral("DejaVu Sans"));
}

// roundedLayoutHeight takes the ceiling and adds one: 16.2 gives 17 + 1 = 18, 16.0 gives 16 + 1 =
// 17, and 0.0 gives 1. That is also why an empty document measures 1.
TEST(TextTools, HeightIsLayoutHeightRoundedUpPlusOne)
{
    EXPECT_EQ(TextTools::roundedLayoutHeight(16.2), 18);
    EXPECT_EQ(TextTools::roundedLayoutHeight(16.0), 17);
    EXPECT_EQ(TextTools::roundedLayoutHeight(0.0), 1);

    QTextDocument empty;
    EXPECT_EQ(TextTools::heightForWidth(empty, 200), 1);

    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(14);
    const int oneLine = TextTools::heightForWidth(QStringLiteral("Short"), font, 400);
    EXPECT_GT(oneLine, 14);
    // Each wrapped line adds oneLine - 1, which is the rounded line height without the added one.
    // Text wrapped at 40 pixels must therefore measure more than two such lines.
    const int wrapped = TextTools::heightForWidth(QStringLiteral("one two three four five six seven"), font, 40);
    EXPECT_GT(wrapped, 2 * (oneLine - 1));
}

// modifyFont on the range given by 0 and 3 replaces the whole character format there, so the red
// foreground is gone at the start while the fifth character keeps it.
TEST(TextTools, ModifyFontReplacesEveryAttributeOfTheRangeOnly)
{
    QTextDocument text;
    text.setPlainText(QStringLiteral("red text"));
    QTextCursor cursor(&text);
    cursor.select(QTextCursor::Document);
    QTextCharFormat red;
    red.setForeground(Qt::red);
    cursor.mergeCharFormat(red);

    QFont bold(QStringLiteral("DejaVu Sans"));
    bold.setBold(true);
    TextTools::modifyFont(text, bold, 0, 3);

    // QTextCursor::charFormat reports the character before the cursor, so the probe stands at
    // position + 1 to read the character at position.
    const auto formatAt = [&text](int position) {
        QTextCursor probe(&text);
        probe.setPosition(position + 1);
        return probe.charFormat();
    };
    EXPECT_FALSE(formatAt(0).hasProperty(QTextFormat::ForegroundBrush));
    EXPECT_EQ(formatAt(0).font().weight(), QFont::Bold);
    EXPECT_EQ(formatAt(5).foreground().color(), QColor(Qt::red));
}

// Position 1 reads the first "a" and position 4 reads the second one. Only the first gets 30
// pixels. A substring that never occurs, "zz", must leave the document's HTML unchanged.
TEST(TextTools, ModifyFontInSubstringChangesTheFirstOccurrenceOnly)
{
    QTextDocument text;
    text.setPlainText(QStringLiteral("ab ab"));
    QFont big(QStringLiteral("DejaVu Sans"));
    big.setPixelSize(30);
    TextTools::modifyFont(text, big, QStringLiteral("ab"));
    QTextCursor first(&text);
    first.setPosition(1);
    QTextCursor second(&text);
    second.setPosition(4);
    EXPECT_EQ(first.charFormat().font().pixelSize(), 30);
    EXPECT_NE(second.charFormat().font().pixelSize(), 30);

    const QString before = text.toHtml();
    TextTools::modifyFont(text, big, QStringLiteral("zz"));
    EXPECT_EQ(text.toHtml(), before);
}

// The frame helpers read only the size, 55 by 5, and ignore the offset of 10, 20 within the
// parent. The clear background turns off autofill and gives the Window colour zero alpha.
TEST(FrameTools, SizeComponentsAndAClearBackground)
{
    QWidget parent;
    QWidget view(&parent);
    view.setGeometry(10, 20, 55, 5);
    EXPECT_EQ(FrameTools::frameWidth(view), 55);
    EXPECT_EQ(FrameTools::frameHeight(view), 5);

    FrameTools::applyClearBackground(view);
    EXPECT_FALSE(view.autoFillBackground());
    EXPECT_EQ(view.palette().color(QPalette::Window).alpha(), 0);
}
