// The frame that shows where the keyboard's focus is: on the control Tab, Shift+Tab or a key put the
// focus on, again when the focus comes back there, never where a click put it; drawn in colours that
// stand out from the program's light controls and from a dark field alike.
#include "shell/kit/KeyboardFocusFrame.h"
#include "shell/ColorContrast.h"
#include "shell/kit/ThemeManager.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

class KeyboardFocusFrameTest : public ::testing::Test {
protected:
    KeyboardFocusFrameTest()
    {
        auto* layout = new QVBoxLayout(&window);
        first = new QPushButton(QStringLiteral("First"), &window);
        second = new QPushButton(QStringLiteral("Second"), &window);
        spin = new QSpinBox(&window);
        layout->addWidget(first);
        layout->addWidget(second);
        layout->addWidget(spin);
        window.resize(300, 200);
    }

    void SetUp() override
    {
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([this] { return window.isActiveWindow(); }, 5000));
        // The window holds the keys itself, as the program's windows do when they first show.
        window.setFocus(Qt::OtherFocusReason);
    }

    // What the control shows, with the frame if it has one.
    static QImage pictureOf(QWidget& control) { return control.grab().toImage(); }

    KeyboardFocusFrame frame;
    QWidget window;
    QPushButton* first = nullptr;
    QPushButton* second = nullptr;
    QSpinBox* spin = nullptr;
};

TEST_F(KeyboardFocusFrameTest, TabAndShiftTabShowTheFrameOnTheFocusedControl)
{
    EXPECT_EQ(frame.framedControl(), nullptr);
    const QImage unframed = pictureOf(*first);
    QTest::keyClick(&window, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), first);
    EXPECT_EQ(frame.framedControl(), first);
    const QImage framed = pictureOf(*first);
    EXPECT_NE(framed, unframed);
    // The frame's colour runs along the control's edge, inside it.
    const QColor edge = framed.pixelColor(framed.width() / 2, 1);
    EXPECT_LT(ColorContrast::ratio(edge, ThemeManager::sharedInstance().keyboardFocus()), 1.5)
        << edge.name().toStdString();

    QTest::keyClick(first, Qt::Key_Tab);
    EXPECT_EQ(frame.framedControl(), second);
    EXPECT_EQ(pictureOf(*first), unframed);
    QTest::keyClick(second, Qt::Key_Backtab);
    EXPECT_EQ(frame.framedControl(), first);
}

TEST_F(KeyboardFocusFrameTest, AClickLeavesNoFrame)
{
    QTest::keyClick(&window, Qt::Key_Tab);
    ASSERT_EQ(frame.framedControl(), first);
    QTest::mouseClick(second, Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), second);
    EXPECT_EQ(frame.framedControl(), nullptr);
}

TEST_F(KeyboardFocusFrameTest, TheFrameComesBackWithTheFocusWhereTheKeyboardPutIt)
{
    QTest::keyClick(&window, Qt::Key_Tab);
    ASSERT_EQ(frame.framedControl(), first);
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&other] { return other.isActiveWindow(); }, 5000));
    EXPECT_EQ(frame.framedControl(), nullptr);
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([this] { return window.isActiveWindow(); }, 5000));
    EXPECT_EQ(frame.framedControl(), first);

    // Put there by a click, the focus comes back without a frame.
    QTest::mouseClick(second, Qt::LeftButton);
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&other] { return other.isActiveWindow(); }, 5000));
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([this] { return window.isActiveWindow(); }, 5000));
    ASSERT_EQ(QApplication::focusWidget(), second);
    EXPECT_EQ(frame.framedControl(), nullptr);
}

// A shortcut's action, or any key, that moves the focus shows the frame; the program moving it after
// a click does not. A spin box is framed whole, not the text inside it.
TEST_F(KeyboardFocusFrameTest, FocusMovedInAnswerToAKeyIsFramedAndAControlIsFramedWhole)
{
    QTest::keyClick(&window, Qt::Key_F5);
    spin->setFocus();
    EXPECT_EQ(frame.framedControl(), spin);
    QTest::mouseClick(first, Qt::LeftButton);
    second->setFocus();
    EXPECT_EQ(frame.framedControl(), nullptr);
    first->setFocus(Qt::ShortcutFocusReason);
    EXPECT_EQ(frame.framedControl(), first);
}

// The focus colour stands out from the window's background and the white of cards and fields, and
// the white inner line from a dark field of a dark desktop.
TEST(KeyboardFocusColour, StandsOutOnLightAndDarkAlike)
{
    const ThemeManager& theme = ThemeManager::sharedInstance();
    constexpr double enoughForAFrame = 3;
    EXPECT_GE(ColorContrast::ratio(theme.keyboardFocus(), theme.background()), enoughForAFrame);
    EXPECT_GE(ColorContrast::ratio(theme.keyboardFocus(), theme.uiItemBackground()), enoughForAFrame);
    EXPECT_GE(ColorContrast::ratio(theme.keyboardFocus(), theme.tableBackground()), enoughForAFrame);
    EXPECT_GE(ColorContrast::ratio(QColor(Qt::white), QColor(0x31, 0x36, 0x3b)), enoughForAFrame);
}

} // namespace
