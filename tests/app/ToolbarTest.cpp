/*
 * Checks the toolbar's button arithmetic, icon naming, layout, exclusive selection and drawing
 * against the values the widgets compute themselves. Layout expectations are rebuilt from each
 * button's real icon size and label font metrics, so a change to padding, gap, spacing or font
 * shows up as a mismatch. The selection tests share a fixture that records every button the toggle
 * callback reports, in order, so they can check both the checked state and what was reported.
 */
#include "KitTestSupport.h"

#include "app/window/ToolbarButton.h"
#include "app/window/ToolbarViewController.h"
#include "shell/kit/ThemeManager.h"

#include <QFontMetricsF>
#include <QTest>

#include <cmath>

namespace {

TEST(ToolbarButton, WidthIsPaddingIconGapLabelAndPaddingRounded)
{
    // The sum 15 + 20 + 8 + 50.4 + 15 = 108.4 rounds down to 108, and 108.5 in the next check
    // rounds up to 109.
    EXPECT_EQ(ToolbarButton::widthFor(50.4, 20), 108);
    EXPECT_EQ(ToolbarButton::widthFor(50.5, 20), 109);
    // With no icon and no label, only the two 15-pixel paddings and the 8-pixel gap remain: 38.
    EXPECT_EQ(ToolbarButton::widthFor(0, 0), 38);
}

TEST(ToolbarButton, IconNamesFollowTheStemOfEachIdentifier)
{
    // The stem is not always the identifier's prefix: "dashboard.btn" maps to "overview", and an
    // unknown identifier gets an empty stem.
    const std::pair<QString, QString> table[] = {
        {QStringLiteral("dashboard.btn"), QStringLiteral("overview")},
        {QStringLiteral("history.btn"), QStringLiteral("history")},
        {QStringLiteral("timesheet.btn"), QStringLiteral("timesheet")},
        {QStringLiteral("advanced.btn"), QStringLiteral("advanced")},
        {QStringLiteral("settings.btn"), QStringLiteral("settings")},
        {QStringLiteral("other.btn"), QString()},
    };
    for (const auto& [identifier, stem] : table)
        EXPECT_EQ(ToolbarButton::iconStem(identifier), stem) << identifier.toStdString();
    EXPECT_EQ(ToolbarButton::activeIcon(QStringLiteral("overview"), true), QStringLiteral("overview-icon"));
    EXPECT_EQ(ToolbarButton::activeIcon(QStringLiteral("overview"), false), QStringLiteral("overview-disabled-icon"));
}

// Each stem is checked in both looks, giving ten image pairs; a missing plain image stops the test
// rather than comparing sizes against a null image.
TEST(ToolbarButton, EveryIconHasADoubledPictureForSharperScreens)
{
    for (const char* stem : {"overview", "history", "timesheet", "advanced", "settings"}) {
        for (const bool active : {true, false}) {
            const QString name = ToolbarButton::activeIcon(QString::fromLatin1(stem), active);
            const QImage plain(QStringLiteral(":/images/%1.png").arg(name));
            const QImage sharp(QStringLiteral(":/images/%1@2x.png").arg(name));
            ASSERT_FALSE(plain.isNull()) << name.toStdString();
            EXPECT_EQ(sharp.size(), plain.size() * 2) << name.toStdString();
        }
    }
}

TEST(ToolbarViewController, ButtonsAreLaidOutByTheirLabels)
{
    ToolbarViewController toolbar;
    // Buttons start 36 pixels in, sit 12 pixels down and stand 40 high, with a 10-pixel gap after
    // each; the expected left edge advances by that width plus the gap.
    EXPECT_EQ(toolbar.size(), QSize(804, 50));
    int expectedLeft = 36;
    for (ToolbarButton* button : toolbar.buttons()) {
        SCOPED_TRACE(button->identifier().toStdString());
        EXPECT_FALSE(button->label().isEmpty());
        EXPECT_EQ(button->accessibleName(), button->label());
        const QImage icon(QStringLiteral(":/images/%1.png")
                              .arg(ToolbarButton::activeIcon(ToolbarButton::iconStem(button->identifier()), true)));
        ASSERT_FALSE(icon.isNull());
        const double labelWidth = QFontMetricsF(button->font()).horizontalAdvance(button->label());
        // The expected width is rebuilt from the icon's real width and the label's measured
        // advance, with the same padding, gap, padding order as widthFor.
        EXPECT_EQ(button->buttonWidth(), int(std::roundf(float(15 + icon.width() + 8 + labelWidth + 15))));
        EXPECT_EQ(button->textLeftPadding(), icon.width() + 15 + 8);
        EXPECT_EQ(button->geometry(), QRect(expectedLeft, 12, button->buttonWidth(), 40));
        expectedLeft += button->buttonWidth() + 10;
    }
}

TEST(ToolbarViewController, LongerLabelsMakeWiderButtons)
{
    ToolbarViewController toolbar;
    // "Detailed history" is longer than "Advanced": same icon width, so a wider button.
    EXPECT_GT(toolbar.historyBtn()->buttonWidth(), toolbar.advancedBtn()->buttonWidth());
}

// Fixture whose callback appends each reported button, so a test can check how many reports there
// were and in what order.
class ToolbarSelectionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        toolbar.setOnToggledCallback([this](ToolbarButton* button) { reported.append(button); });
    }

    // Counts checked buttons; every selection test expects exactly one, the exclusivity rule.
    int onCount() const
    {
        int count = 0;
        for (ToolbarButton* button : toolbar.buttons())
            count += button->isChecked() ? 1 : 0;
        return count;
    }

    ToolbarViewController toolbar;
    QList<ToolbarButton*> reported;
};

TEST_F(ToolbarSelectionTest, StartsWithTheDashboardOnAndNothingReported)
{
    EXPECT_TRUE(toolbar.dashboardBtn()->isChecked());
    EXPECT_EQ(onCount(), 1);
    EXPECT_TRUE(reported.isEmpty());
}

TEST_F(ToolbarSelectionTest, ClickSwitchesExclusivelyAndReportsTheButton)
{
    toolbar.timesheetBtn()->click();
    EXPECT_TRUE(toolbar.timesheetBtn()->isChecked());
    EXPECT_FALSE(toolbar.dashboardBtn()->isChecked());
    EXPECT_EQ(onCount(), 1);
    EXPECT_EQ(reported, QList<ToolbarButton*>{toolbar.timesheetBtn()});
}

// The first click switches history on and the list is cleared, so only the second, real mouse
// click is judged.
TEST_F(ToolbarSelectionTest, ClickOnTheButtonThatIsOnKeepsItOnAndReportsNothing)
{
    toolbar.historyBtn()->click();
    reported.clear();
    QTest::mouseClick(toolbar.historyBtn(), Qt::LeftButton);
    EXPECT_TRUE(toolbar.historyBtn()->isChecked());
    EXPECT_EQ(onCount(), 1);
    EXPECT_TRUE(reported.isEmpty());
}

TEST_F(ToolbarSelectionTest, EveryClickLeavesExactlyOneButtonOn)
{
    // Settings appears twice in a row to cover clicking the button that is already on within the
    // sequence.
    for (ToolbarButton* button : {toolbar.settingsBtn(), toolbar.settingsBtn(), toolbar.dashboardBtn(),
                                  toolbar.advancedBtn(), toolbar.historyBtn()}) {
        button->click();
        EXPECT_EQ(onCount(), 1);
        EXPECT_TRUE(button->isChecked());
    }
}

// Unlike a click, each goto method reports its button even when that button is already on, so two
// gotoTimesheet calls give two reports.
TEST_F(ToolbarSelectionTest, GotoReportsEvenWhenTheButtonIsAlreadyOn)
{
    toolbar.gotoTimesheet();
    toolbar.gotoTimesheet();
    EXPECT_EQ(reported, (QList<ToolbarButton*>{toolbar.timesheetBtn(), toolbar.timesheetBtn()}));
    const std::pair<void (ToolbarViewController::*)(), ToolbarButton*> table[] = {
        {&ToolbarViewController::gotoToDashboard, toolbar.dashboardBtn()},
        {&ToolbarViewController::gotoDetails, toolbar.historyBtn()},
        {&ToolbarViewController::gotoAdvanced, toolbar.advancedBtn()},
        {&ToolbarViewController::gotoSettings, toolbar.settingsBtn()},
    };
    // Each entry is a member function pointer called through .*, then checked against the button
    // it should turn on.
    for (const auto& [go, button] : table) {
        (toolbar.*go)();
        EXPECT_EQ(reported.last(), button);
        EXPECT_TRUE(button->isChecked());
        EXPECT_EQ(onCount(), 1);
    }
}

TEST(ToolbarDrawing, OnButtonIsATabInTheScreenColourAndOffButtonIsClear)
{
    ToolbarViewController toolbar;
    const ThemeManager& theme = ThemeManager::sharedInstance();
    ToolbarButton* on = toolbar.dashboardBtn();
    ToolbarButton* off = toolbar.historyBtn();
    // Inside the right padding, away from the label.
    EXPECT_TRUE(colorNear(on->activeImage().pixelColor(on->buttonWidth() - 4, 20), theme.background()));
    EXPECT_EQ(off->inactiveImage().pixelColor(off->buttonWidth() - 4, 20).alpha(), 0);

    const QImage bar = renderWidget(toolbar);
    EXPECT_TRUE(colorNear(pixel(bar, 5, 5), theme.toolbarBackground()));
    // The on button from 12 pixels down, its rounded top corner showing the bar.
    EXPECT_TRUE(colorNear(pixel(bar, on->x() + 10, 30), theme.background()));
    // The corner pixel is checked with a wider tolerance of 40 because the rounded corner blends
    // the bar colour with the tab.
    EXPECT_TRUE(colorNear(pixel(bar, on->x(), 12), theme.toolbarBackground(), 40));
    EXPECT_TRUE(colorNear(pixel(bar, off->x() + off->buttonWidth() - 4, 30), theme.toolbarBackground()));
}

TEST(ToolbarDrawing, OffLookSitsFourPixelsHigherThanOnLook)
{
    ToolbarViewController toolbar;
    ToolbarButton* button = toolbar.dashboardBtn();
    // The first row with icon ink, counted from the top, in each look.
    const auto firstInkRow = [](const QImage& image, const QColor& background) {
        for (int y = 0; y < image.height(); ++y) {
            // Columns 15 to 34 start at the 15-pixel left padding, where the icon is drawn.
            for (int x = 15; x < 35; ++x) {
                if (!colorNear(image.pixelColor(x, y), background, 30))
                    return y;
            }
        }
        return -1;
    };
    const int onRow = firstInkRow(button->activeImage(), ThemeManager::sharedInstance().background());
    // The off look has a clear background, so ink is any pixel not near fully transparent black.
    const int offRow = firstInkRow(button->inactiveImage(), QColor(0, 0, 0, 0));
    ASSERT_GE(onRow, 0);
    EXPECT_EQ(onRow - offRow, 4);
}

} // namespace
