/*
 * Tests the styled widget kit in two ways. Static layout helpers (widths, rectangles, formats, the
 * checkbox box choice) are checked with exact numbers. Widgets are rendered to images through
 * renderWidget, and single pixels are compared with ThemeManager colours using colorNear and
 * composite. Interaction is driven by QTest mouse clicks, signal spies and hand-built wheel
 * events. The wheel tests are parameterized over three kinds of field, each built by a factory
 * function inside a parent screen widget.
 */
#include "KitTestSupport.h"
#include "TestNames.h"
#include "TextInk.h"

#include "core/Log.h"
#include "shell/kit/ClickableImageView.h"
#include "shell/kit/StyledButton.h"
#include "shell/kit/StyledCheckbox.h"
#include "shell/kit/StyledCombobox.h"
#include "shell/kit/StyledDatePicker.h"
#include "shell/kit/StyledPopUpButton.h"
#include "shell/kit/StyledSegmentedControl.h"
#include "shell/kit/StyledTextField.h"
#include "shell/kit/ThemeManager.h"

#include <QFontMetricsF>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

namespace {

const ThemeManager& theme()
{
    return ThemeManager::sharedInstance();
}

} // namespace

// The title width is rounded first and the padding added after: 41.6 becomes 42, plus 20 gives 62,
// while 41.4 gives 61. So the default padding is 74 - 42 = 32.
TEST(StyledButton, WidthIsRoundedTitleWidthPlusPadding)
{
    EXPECT_EQ(StyledButton::titledWidth(41.6, StyledButton::defaultWidthPadding), 74);
    EXPECT_EQ(StyledButton::titledWidth(41.6, 20), 62);
    EXPECT_EQ(StyledButton::titledWidth(41.4, 20), 61);
}

TEST(StyledButton, FixedWidthButtonFollowsItsTitleAndPadding)
{
    StyledButton button;
    // Setting the title resizes the button to its title plus padding, which overrides the earlier
    // fixed width of 10.
    button.setFixedWidth(10);
    button.setTitle(QStringLiteral("Export"));
    const double textWidth = QFontMetricsF(StyledButton::titleFont()).horizontalAdvance(QStringLiteral("Export"));
    EXPECT_EQ(button.width(), StyledButton::titledWidth(textWidth, 32));

    // The same padding again lays nothing out again.
    button.setFixedWidth(999);
    button.setWidthPadding(32);
    EXPECT_EQ(button.width(), 999);
    button.setWidthPadding(20);
    EXPECT_EQ(button.width(), StyledButton::titledWidth(textWidth, 20));
    EXPECT_EQ(button.sizeHint().width(), StyledButton::titledWidth(textWidth, 20));
}

// The identifier is kept as the "identifier" property and used as a localization key. A key with
// the "button.none." prefix gives an empty title.
TEST(StyledButton, IdentifierPicksTheLocalizedTitleUnlessItSaysNone)
{
    StyledButton button;
    button.setIdentifier(QStringLiteral("app.name"));
    EXPECT_EQ(button.title(), QStringLiteral("Zentalo"));
    EXPECT_EQ(button.property("identifier").toString(), QStringLiteral("app.name"));
    button.setIdentifier(QStringLiteral("button.none.app.name"));
    EXPECT_TRUE(button.title().isEmpty());
}

// The border sits on the outermost pixel row and column, and the background starts one pixel
// inward.
TEST(StyledButton, BorderInsideTheEdgeAndPressedTint)
{
    StyledButton button;
    button.setTitle(QStringLiteral("Go"));
    button.setFixedSize(80, 24);
    QImage image = renderWidget(button);
    EXPECT_TRUE(colorNear(pixel(image, 0, 12), theme().buttonBorder()));
    EXPECT_TRUE(colorNear(pixel(image, 1, 12), theme().uiItemBackground()));
    EXPECT_TRUE(colorNear(pixel(image, 40, 0), theme().buttonBorder()));
    EXPECT_TRUE(colorNear(pixel(image, 40, 1), theme().uiItemBackground()));
    // Rounded corners leave the very corner unpainted.
    EXPECT_LT(pixel(image, 0, 0).alpha(), 128);

    // A pressed button draws the theme tint composited over the normal background.
    button.setDown(true);
    image = renderWidget(button);
    EXPECT_TRUE(colorNear(pixel(image, 3, 12), composite(theme().tint(), theme().uiItemBackground())));

    button.setDown(false);
    // A custom background replaces the theme background entirely.
    button.setBackgroundColor(QColor(255, 0, 0));
    image = renderWidget(button);
    EXPECT_TRUE(colorNear(pixel(image, 3, 12), QColor(255, 0, 0)));
}

TEST(StyledButton, DisabledButtonIsHalfTransparent)
{
    StyledButton button;
    button.setFixedSize(80, 24);
    button.setEnabled(false);
    const QImage image = renderWidget(button);
    // Half opacity gives an alpha near 128, with ±2 allowed for rounding.
    EXPECT_NEAR(pixel(image, 3, 12).alpha(), 128, 2);
    button.setEnabled(true);
    EXPECT_EQ(renderWidget(button).pixelColor(3, 12).alpha(), 255);
}

TEST(StyledCheckbox, BoxFollowsStateAndPress)
{
    using Box = StyledCheckbox::Box;
    EXPECT_EQ(StyledCheckbox::boxFor(Qt::Unchecked, false), Box::Empty);
    EXPECT_EQ(StyledCheckbox::boxFor(Qt::Unchecked, true), Box::EmptyPressed);
    EXPECT_EQ(StyledCheckbox::boxFor(Qt::Checked, false), Box::Checked);
    EXPECT_EQ(StyledCheckbox::boxFor(Qt::Checked, true), Box::CheckedPressed);
    // A partially checked state gives no box: the result tests false.
    EXPECT_FALSE(StyledCheckbox::boxFor(Qt::PartiallyChecked, false));

    // The box image is 16 by 16, with the border at x 0 and the background in the middle.
    const QImage empty = StyledCheckbox::boxImage(Box::Empty);
    EXPECT_EQ(empty.size(), QSize(16, 16));
    EXPECT_TRUE(colorNear(empty.pixelColor(0, 8), theme().buttonBorder()));
    EXPECT_TRUE(colorNear(empty.pixelColor(8, 8), theme().uiItemBackground()));
    EXPECT_TRUE(colorNear(StyledCheckbox::boxImage(Box::EmptyPressed).pixelColor(8, 8),
                          composite(theme().tint(), theme().uiItemBackground())));
    // The tick darkens the middle of a checked box.
    EXPECT_LT(StyledCheckbox::boxImage(Box::Checked).pixelColor(8, 10).lightness(), 200);
}

// A mixed checkbox leaves its whole box area transparent but still draws the title. Switching to
// checked brings the box back.
TEST(StyledCheckbox, MixedStateDrawsTheTitleButNoBox)
{
    StyledCheckbox checkbox(QStringLiteral("Mixed"));
    checkbox.setTristate(true);
    checkbox.setCheckState(Qt::PartiallyChecked);
    checkbox.resize(checkbox.sizeHint());
    const QImage image = renderWidget(checkbox);
    for (int x = 0; x < StyledCheckbox::boxSize; ++x)
        for (int y = 0; y < StyledCheckbox::boxSize; ++y)
            ASSERT_EQ(image.pixelColor(x, y).alpha(), 0) << x << "," << y;
    bool titleDrawn = false;
    // Scans from titleLeft and stops at the first pixel with any ink.
    for (int x = StyledCheckbox::titleLeft; x < image.width() && !titleDrawn; ++x)
        for (int y = 0; y < image.height() && !titleDrawn; ++y)
            titleDrawn = image.pixelColor(x, y).alpha() > 0;
    EXPECT_TRUE(titleDrawn);

    checkbox.setCheckState(Qt::Checked);
    EXPECT_TRUE(colorNear(renderWidget(checkbox).pixelColor(0, 8), theme().buttonBorder()));
    checkbox.setEnabled(false);
    EXPECT_NEAR(renderWidget(checkbox).pixelColor(0, 8).alpha(), 128, 2);
}

// A title with descenders, as the Detailed history's productivity switches have: its whole line lies
// within the check box, and the picture shows every pixel of it.
TEST(StyledCheckbox, TheTitleIsDrawnWholeDescendersIncluded)
{
    StyledCheckbox checkbox(QStringLiteral("Distracting"));
    checkbox.resize(checkbox.sizeHint());
    const QImage shown = renderWidget(checkbox);
    const QRect titleArea(StyledCheckbox::titleLeft, 0, shown.width() - StyledCheckbox::titleLeft, shown.height());
    // The ink inside the title area must be exactly as large as the whole text's ink, descender of
    // "g" included, so no clipping is allowed.
    EXPECT_EQ(inkBounds(shown, titleArea).size(), wholeTextInk(checkbox.text(), checkbox.font()));
}

TEST(StyledCheckbox, ClickOnTheTitleToggles)
{
    StyledCheckbox checkbox(QStringLiteral("Toggle me"));
    checkbox.resize(checkbox.sizeHint());
    // Clicks near the right end of the title, well away from the box, at y 8.
    QTest::mouseClick(&checkbox, Qt::LeftButton, {}, QPoint(checkbox.width() - 5, 8));
    EXPECT_TRUE(checkbox.isChecked());
}

TEST(StyledSegmentedControl, SegmentWidthsAndSelectionArea)
{
    // Each segment is its label width plus 20, so 30, 40 and 50 become 50, 60 and 70.
    const std::vector<double> widths = StyledSegmentedControl::segmentWidths({30, 40, 50});
    EXPECT_EQ(widths, (std::vector<double>{50, 60, 70}));
    // Segment 2 starts at 50 + 60 = 110 and its selection is 80.5 wide, while segment 0's is 50.5.
    // An index past the end gives a null rect.
    EXPECT_EQ(StyledSegmentedControl::selectionRect(widths, 2, 24), QRectF(110, 0, 80.5, 24));
    EXPECT_EQ(StyledSegmentedControl::selectionRect(widths, 0, 24), QRectF(0, 0, 50.5, 24));
    EXPECT_TRUE(StyledSegmentedControl::selectionRect(widths, 3, 24).isNull());
    // Boundaries are half-open: 49.9 is in segment 0 and 50 in segment 1. At 180, the total width,
    // there is no segment, so the result is -1.
    EXPECT_EQ(StyledSegmentedControl::segmentAt(widths, 49.9), 0);
    EXPECT_EQ(StyledSegmentedControl::segmentAt(widths, 50), 1);
    EXPECT_EQ(StyledSegmentedControl::segmentAt(widths, 180), -1);
}

TEST(StyledSegmentedControl, PaintsDividersAndTintsTheSelectedSegment)
{
    StyledSegmentedControl control;
    control.setLabels({QStringLiteral("Day"), QStringLiteral("Week"), QStringLiteral("Month")});
    control.setSelectedSegment(2);
    control.resize(control.sizeHint());
    const QFontMetricsF metrics(control.font());
    EXPECT_DOUBLE_EQ(control.segmentWidth(0), metrics.horizontalAdvance(QStringLiteral("Day")) + 20);
    EXPECT_EQ(control.sizeHint().height(), StyledSegmentedControl::defaultHeight);

    const QImage image = renderWidget(control);
    // The divider after the first segment sits at its rounded right edge.
    const int firstEnd = static_cast<int>(std::round(control.segmentWidth(0)));
    // Horizontal middle of the third, selected segment.
    const int thirdMiddle =
        static_cast<int>(control.segmentWidth(0) + control.segmentWidth(1) + control.segmentWidth(2) / 2);
    EXPECT_TRUE(colorNear(pixel(image, firstEnd, 12), theme().buttonBorder()));
    // Below the labels: the selected segment is tinted, the others are not.
    EXPECT_TRUE(colorNear(pixel(image, thirdMiddle, 21), composite(theme().tint(), theme().uiItemBackground())));
    EXPECT_TRUE(colorNear(pixel(image, 5, 21), theme().uiItemBackground()));

    QSignalSpy clicked(&control, &StyledSegmentedControl::segmentClicked);
    // A click at x 4 lies inside segment 0, so it emits index 0 and moves the selection there.
    QTest::mouseClick(&control, Qt::LeftButton, {}, QPoint(4, 12));
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked.at(0).at(0).toInt(), 0);
    EXPECT_EQ(control.selectedSegment(), 0);

    // Changing a label recomputes that segment's width from the new text plus 20.
    control.setLabel(QStringLiteral("A much longer label"), 0);
    EXPECT_DOUBLE_EQ(control.segmentWidth(0), metrics.horizontalAdvance(QStringLiteral("A much longer label")) + 20);
}

TEST(StyledPopUpButton, TitleIsCutToLeaveRoomForTheArrows)
{
    // A 200-wide title is cut to 125 with a width of 150 and an arrow size of 9, while a 60-wide
    // title fits and stays whole.
    EXPECT_DOUBLE_EQ(StyledPopUpButton::titleWidth(200, 150, 9), 125);
    EXPECT_DOUBLE_EQ(StyledPopUpButton::titleWidth(60, 150, 9), 60);
}

TEST(StyledPopUpButton, TagsAndFirstCharacterColour)
{
    StyledPopUpButton popUp;
    const QColor projectColor(31, 131, 233);
    popUp.addItemWithTag(QStringLiteral("All projects"), -1);
    // The third argument gives this item a colour. Its first character is a filled circle, which
    // is what would take that colour.
    popUp.addItemWithTag(QStringLiteral("\u25CF Website"), 7, projectColor);
    EXPECT_TRUE(popUp.selectItemWithTag(7));
    EXPECT_EQ(popUp.selectedTag(), 7);
    EXPECT_FALSE(popUp.selectItemWithTag(99));
    popUp.resize(200, StyledPopUpButton::defaultHeight);

    // Looks in columns 8 to 23, where the first character is drawn, allowing a colour tolerance of
    // 12.
    const auto hasProjectColour = [&] {
        const QImage image = renderWidget(popUp);
        for (int x = 8; x < 24; ++x)
            for (int y = 0; y < image.height(); ++y)
                if (colorNear(image.pixelColor(x, y), projectColor, 12))
                    return true;
        return false;
    };
    // The item colour shows only once setCopyFirstColor is on.
    EXPECT_FALSE(hasProjectColour());
    popUp.setCopyFirstColor(true);
    EXPECT_TRUE(hasProjectColour());
    popUp.setEnabled(false);
    EXPECT_NEAR(renderWidget(popUp).pixelColor(3, 12).alpha(), 128, 2);
}

TEST(StyledCombobox, CallbackRunsAfterTheEditedTextBecameTheValue)
{
    StyledCombobox combobox;
    combobox.addItems({QStringLiteral("Design"), QStringLiteral("Meetings")});
    QString seen;
    int calls = 0;
    // The callback reads currentText, so it proves the edited text is already the value when the
    // callback runs.
    combobox.onComboboxTextChanged = [&] {
        ++calls;
        seen = combobox.currentText();
    };
    combobox.lineEdit()->setText(QStringLiteral("Reading"));
    // Emitting editingFinished by hand stands in for the user ending the edit.
    emit combobox.lineEdit()->editingFinished();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seen, QStringLiteral("Reading"));
    // Editing does not add the text to the list.
    EXPECT_EQ(combobox.count(), 2);

    combobox.resize(200, StyledCombobox::defaultHeight);
    const QImage image = renderWidget(combobox);
    // The border runs along both the top and the bottom pixel rows.
    EXPECT_TRUE(colorNear(pixel(image, 100, 0), theme().buttonBorder()));
    EXPECT_TRUE(colorNear(pixel(image, 100, StyledCombobox::defaultHeight - 1), theme().buttonBorder()));
}

namespace {

// A field with values to step through, and how its value reads.
struct WheelCase {
    // Names the instance through TestNames::ByName.
    const char* name;
    // Builds the field as a child of the given screen, which owns it.
    std::function<QWidget*(QWidget&)> make;
    // Reads the field's current value as text, so a change shows as different text.
    std::function<QString(const QWidget&)> value;
};

QWidget* popUpWithItems(QWidget& parent)
{
    auto* popUp = new StyledPopUpButton(&parent);
    for (const char* item : {"Today", "This week", "This month"})
        popUp->addItem(QString::fromLatin1(item));
    // Starts in the middle, so a step in either direction changes the value.
    popUp->setCurrentIndex(1);
    return popUp;
}

QWidget* comboboxWithItems(QWidget& parent)
{
    auto* combobox = new StyledCombobox(&parent);
    combobox->addItems({QStringLiteral("Design"), QStringLiteral("Meetings"), QStringLiteral("Reading")});
    combobox->setCurrentIndex(1);
    return combobox;
}

QWidget* datePicker(QWidget& parent)
{
    auto* picker = new StyledDatePicker(&parent);
    // The value is read as ISO text, so any step in date or time shows up.
    picker->setDateTime(QDateTime(QDate(2026, 3, 7), QTime(18, 5)));
    return picker;
}

const WheelCase wheelCases[] = {
    {"PopUpButton", popUpWithItems, [](const QWidget& w) { return static_cast<const QComboBox&>(w).currentText(); }},
    {"Combobox", comboboxWithItems, [](const QWidget& w) { return static_cast<const QComboBox&>(w).currentText(); }},
    {"DatePicker", datePicker,
     [](const QWidget& w) { return static_cast<const QDateTimeEdit&>(w).dateTime().toString(Qt::ISODate); }},
};

class PassingWheelTest : public ::testing::TestWithParam<WheelCase> {};

// The wheel turned over a field on its way through a scrolled screen is left to the screen around it
// and changes nothing; a field the user works with (it has the keyboard focus) steps as before.
TEST_P(PassingWheelTest, OnlyAFocusedFieldTakesTheWheel)
{
    QWidget screen;
    // The field belongs to screen and is deleted with it.
    QWidget* field = GetParam().make(screen);
    field->setGeometry(10, 10, 200, 25);
    screen.resize(300, 60);
    screen.show();
    screen.activateWindow();
    // Keyboard focus needs an active window, so the test stops here if the platform cannot
    // activate one.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    // The window gave its first field the keyboard as it came up.
    field->clearFocus();
    const QString before = GetParam().value(*field);
    // Whether the field took the turn (else it goes on to the widgets around it).
    const auto turnTaken = [field] {
        const QPoint inside(20, 12);
        // One notch of 120 with a negative vertical angle, that is, one step downward.
        QWheelEvent wheel(inside, field->mapToGlobal(inside), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(field, &wheel);
        // An event that was not accepted goes on to the parent, so the accepted flag tells whether
        // the field took the turn.
        return wheel.isAccepted();
    };
    EXPECT_FALSE(turnTaken());
    EXPECT_EQ(GetParam().value(*field), before);
    EXPECT_FALSE(field->hasFocus());

    // With the keyboard focus, the same wheel turn must now step the value.
    field->setFocus();
    ASSERT_TRUE(field->hasFocus());
    EXPECT_TRUE(turnTaken());
    EXPECT_NE(GetParam().value(*field), before);
}

INSTANTIATE_TEST_SUITE_P(StyledFields, PassingWheelTest, ::testing::ValuesIn(wheelCases), TestNames::ByName());

} // namespace

TEST(StyledDatePicker, DutchNumericLayoutWhateverTheUsersLocale)
{
    // The format is fixed, so the result does not depend on the user's locale.
    EXPECT_EQ(StyledDatePicker::displayFormatFor(false), QStringLiteral("dd-MM-yyyy"));
    EXPECT_EQ(StyledDatePicker::displayFormatFor(true), QStringLiteral("dd-MM-yyyy HH:mm"));
    StyledDatePicker picker;
    picker.setShowsTime(true);
    picker.setDateTime(QDateTime(QDate(2026, 3, 7), QTime(18, 5)));
    EXPECT_EQ(picker.text(), QStringLiteral("07-03-2026 18:05"));
    // The text is inset 5 pixels from the left and 1 from the top, and runs to the right and
    // bottom edges.
    EXPECT_EQ(StyledDatePicker::textRect(QSize(100, 22)), QRect(5, 1, 95, 21));
}

TEST(ClickableImageView, ActsOnlyOnALeftReleaseInside)
{
    ClickableImageView view;
    view.resize(40, 40);
    QSignalSpy clicked(&view, &ClickableImageView::clicked);
    QTest::mousePress(&view, Qt::LeftButton, {}, QPoint(10, 10));
    // The release at x 60 lands outside the 40-wide view, so the press and release give no click.
    QTest::mouseRelease(&view, Qt::LeftButton, {}, QPoint(60, 10));
    EXPECT_EQ(clicked.count(), 0);
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(clicked.count(), 1);
    // A right button click does not count either.
    QTest::mouseClick(&view, Qt::RightButton, {}, QPoint(10, 10));
    EXPECT_EQ(clicked.count(), 1);
}

TEST(ClickthroughTextField, NeverTheTargetOfAClick)
{
    QWidget parent;
    parent.resize(100, 40);
    ClickthroughTextField field(&parent);
    field.setGeometry(0, 0, 100, 40);
    // childAt passes over the click-through field and finds nothing beneath it.
    EXPECT_EQ(parent.childAt(10, 10), nullptr);
    StyledTextField plain(&parent);
    plain.setGeometry(0, 0, 100, 40);
    // A plain field at the same place is found, so the difference comes from
    // ClickthroughTextField.
    EXPECT_EQ(parent.childAt(10, 10), &plain);
}
