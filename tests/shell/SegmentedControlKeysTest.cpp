// The segmented control from the keyboard: Tab reaches it as it reaches a tab bar, and a click chooses
// a segment but leaves the focus where it was; the arrow keys move between the segments the way the
// row is shown (its first segment at the right from right to left), Home and End to its ends, and
// Space or Return chooses the segment they are on; the focus frame goes round that segment.
#include "KitTestSupport.h"
#include "TestNames.h"

#include "shell/kit/KeyboardFocusFrame.h"
#include "shell/kit/StyledSegmentedControl.h"
#include "shell/kit/ThemeManager.h"

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

struct KeysCase {
    const char* name;
    Qt::LayoutDirection direction;
    int selected;
    std::vector<Qt::Key> keys;
    // The segment the keys choose; -1 when they choose none.
    int chosen;
    friend void PrintTo(const KeysCase& keys, std::ostream* out) { *out << keys.name; }
};

class SegmentedControlKeysTest : public ::testing::Test {
protected:
    SegmentedControlKeysTest()
    {
        auto* layout = new QVBoxLayout(&window);
        field = new QLineEdit(&window);
        control = new StyledSegmentedControl(&window);
        control->setLabels({QStringLiteral("Hours"), QStringLiteral("Timeline"), QStringLiteral("Project Manager"),
                            QStringLiteral("Journal")});
        control->setSelectedSegment(0);
        layout->addWidget(field);
        layout->addWidget(control);
    }

    void show(Qt::LayoutDirection direction)
    {
        window.setLayoutDirection(direction);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([this] { return window.isActiveWindow(); }, 5000));
        window.setFocus(Qt::OtherFocusReason);
    }

    // Tab to the control, past the field before it.
    void tabToTheControl()
    {
        QTest::keyClick(&window, Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), field);
        QTest::keyClick(field, Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), control);
    }

    // Where the control shows the focus frame's colour.
    QRect frameInTheControl() const
    {
        return extentOfColour(control->grab().toImage(), ThemeManager::sharedInstance().keyboardFocus());
    }

    const KeyboardFocusFrame frame;
    QWidget window;
    QLineEdit* field = nullptr;
    StyledSegmentedControl* control = nullptr;
};

class SegmentedControlKeys : public SegmentedControlKeysTest, public ::testing::WithParamInterface<KeysCase> {};

TEST_P(SegmentedControlKeys, TheArrowsMoveAndSpaceOrReturnChooses)
{
    control->setSelectedSegment(GetParam().selected);
    ASSERT_NO_FATAL_FAILURE(show(GetParam().direction));
    ASSERT_NO_FATAL_FAILURE(tabToTheControl());
    const QSignalSpy chosen(control, &StyledSegmentedControl::segmentClicked);
    for (const Qt::Key key : GetParam().keys)
        QTest::keyClick(control, key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    if (GetParam().chosen < 0) {
        EXPECT_EQ(chosen.count(), 0);
        EXPECT_EQ(control->selectedSegment(), GetParam().selected);
    } else {
        ASSERT_EQ(chosen.count(), 1);
        EXPECT_EQ(chosen.at(0).at(0).toInt(), GetParam().chosen);
        EXPECT_EQ(control->selectedSegment(), GetParam().chosen);
    }
    EXPECT_EQ(QApplication::focusWidget(), control);
    EXPECT_EQ(frame.framedControl(), control);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, SegmentedControlKeys,
    ::testing::Values(
        KeysCase{"RightThenSpace", Qt::LeftToRight, 0, {Qt::Key_Right, Qt::Key_Space}, 1},
        KeysCase{"RightTwiceThenReturn", Qt::LeftToRight, 0, {Qt::Key_Right, Qt::Key_Right, Qt::Key_Return}, 2},
        KeysCase{"LeftThenEnter", Qt::LeftToRight, 2, {Qt::Key_Left, Qt::Key_Enter}, 1},
        KeysCase{"EndThenSpace", Qt::LeftToRight, 0, {Qt::Key_End, Qt::Key_Space}, 3},
        KeysCase{"HomeThenSpace", Qt::LeftToRight, 2, {Qt::Key_Home, Qt::Key_Space}, 0},
        KeysCase{"LeftStopsAtTheFirst", Qt::LeftToRight, 0, {Qt::Key_Left, Qt::Key_Left, Qt::Key_Space}, 0},
        KeysCase{"RightStopsAtTheLast", Qt::LeftToRight, 3, {Qt::Key_Right, Qt::Key_Right, Qt::Key_Return}, 3},
        KeysCase{"ArrowsAloneChooseNothing", Qt::LeftToRight, 0, {Qt::Key_Right, Qt::Key_Right, Qt::Key_End}, -1},
        KeysCase{"RightToLeftLeftThenSpace", Qt::RightToLeft, 0, {Qt::Key_Left, Qt::Key_Space}, 1},
        KeysCase{"RightToLeftRightThenReturn", Qt::RightToLeft, 2, {Qt::Key_Right, Qt::Key_Return}, 1},
        KeysCase{"RightToLeftRightStopsAtTheFirst", Qt::RightToLeft, 0, {Qt::Key_Right, Qt::Key_Space}, 0}),
    TestNames::ByName());

struct DirectionCase {
    const char* name;
    Qt::LayoutDirection direction;
    friend void PrintTo(const DirectionCase& direction, std::ostream* out) { *out << direction.name; }
};

class SegmentedControlInEachDirection : public SegmentedControlKeysTest,
                                        public ::testing::WithParamInterface<DirectionCase> {};

// The frame lies round the selected segment when Tab arrives, then round the one the arrows move to;
// the row starts at the left, or at the right from right to left.
TEST_P(SegmentedControlInEachDirection, TheFrameGoesRoundTheSegmentTheKeysAreOn)
{
    control->setSelectedSegment(1);
    ASSERT_NO_FATAL_FAILURE(show(GetParam().direction));
    EXPECT_TRUE(frameInTheControl().isEmpty());
    ASSERT_NO_FATAL_FAILURE(tabToTheControl());
    EXPECT_EQ(frameInTheControl(), control->segmentArea(1));
    const bool rightToLeft = GetParam().direction == Qt::RightToLeft;
    QTest::keyClick(control, rightToLeft ? Qt::Key_Left : Qt::Key_Right);
    EXPECT_EQ(control->keySegment(), 2);
    EXPECT_EQ(frameInTheControl(), control->segmentArea(2));
    QTest::keyClick(control, Qt::Key_Home);
    const QRect first = control->segmentArea(0);
    EXPECT_EQ(frameInTheControl(), first);
    if (rightToLeft)
        EXPECT_EQ(first.right(), control->width() - 1);
    else
        EXPECT_EQ(first.left(), 0);
    // Each segment's area reaches its neighbour's: together they cover the row.
    for (int segment = 1; segment < control->segmentCount(); ++segment) {
        const QRect before = control->segmentArea(segment - 1);
        const QRect after = control->segmentArea(segment);
        EXPECT_EQ(rightToLeft ? after.right() : after.left(), rightToLeft ? before.left() : before.right());
    }
}

// Back with its window, the focus frame is where the keys left it, or on the segment chosen meanwhile
// (from a popover, while the keys were there).
TEST_F(SegmentedControlKeysTest, BackWithItsWindowTheKeysAreWhereTheyWereOrOnTheSegmentChosenMeanwhile)
{
    ASSERT_NO_FATAL_FAILURE(show(Qt::LeftToRight));
    ASSERT_NO_FATAL_FAILURE(tabToTheControl());
    QTest::keyClick(control, Qt::Key_End);
    QWidget other;
    const auto switchAwayAndBack = [&](const std::function<void()>& meanwhile) {
        other.show();
        other.activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([&other] { return other.isActiveWindow(); }, 5000));
        meanwhile();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([this] { return window.isActiveWindow(); }, 5000));
        ASSERT_EQ(QApplication::focusWidget(), control);
    };
    ASSERT_NO_FATAL_FAILURE(switchAwayAndBack([] {}));
    EXPECT_EQ(control->keySegment(), 3);
    EXPECT_EQ(frameInTheControl(), control->segmentArea(3));
    ASSERT_NO_FATAL_FAILURE(switchAwayAndBack([this] { control->setSelectedSegment(2); }));
    EXPECT_EQ(control->keySegment(), 2);
    EXPECT_EQ(frameInTheControl(), control->segmentArea(2));
}

// A click on a segment chooses it: the selected segment is tinted where the row shows it, and the
// focus stays in the field, with no frame on the control.
TEST_P(SegmentedControlInEachDirection, AClickChoosesAndLeavesTheFocusWhereItWas)
{
    ASSERT_NO_FATAL_FAILURE(show(GetParam().direction));
    field->setFocus(Qt::TabFocusReason);
    const QSignalSpy chosen(control, &StyledSegmentedControl::segmentClicked);
    const QRect last = control->segmentArea(3);
    QTest::mouseClick(control, Qt::LeftButton, {}, last.center());
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.at(0).at(0).toInt(), 3);
    EXPECT_EQ(QApplication::focusWidget(), field);
    EXPECT_EQ(frame.framedControl(), field);
    EXPECT_TRUE(frameInTheControl().isEmpty());

    const QImage picture = renderWidget(*control);
    const QColor tinted =
        composite(ThemeManager::sharedInstance().tint(), ThemeManager::sharedInstance().uiItemBackground());
    const int belowTheLabels = control->height() - 3;
    EXPECT_TRUE(colorNear(pixel(picture, last.center().x(), belowTheLabels), tinted));
    EXPECT_FALSE(colorNear(pixel(picture, control->segmentArea(0).center().x(), belowTheLabels), tinted));
}

INSTANTIATE_TEST_SUITE_P(Directions, SegmentedControlInEachDirection,
                         ::testing::Values(DirectionCase{"LeftToRight", Qt::LeftToRight},
                                           DirectionCase{"RightToLeft", Qt::RightToLeft}),
                         TestNames::ByName());

} // namespace
