// The frame that shows where the keyboard's focus is: on the control Tab, Shift+Tab or a key put the
// focus on, again when the focus comes back there, never where a click put it; round the button that
// has the focus in a question, not round its row of buttons; drawn in colours that stand out from the
// program's light controls and from a dark field alike.
#include "KitTestSupport.h"
#include "TestNames.h"

#include "core/Alert.h"
#include "shell/ColorContrast.h"
#include "shell/MessageBoxDialogs.h"
#include "shell/kit/KeyboardFocusFrame.h"
#include "shell/kit/ThemeManager.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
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

struct QuestionCase {
    const char* name;
    QStringList buttons;
    int returnButton;
    friend void PrintTo(const QuestionCase& question, std::ostream* out) { *out << question.name; }
};

class QuestionFocusFrameTest : public ::testing::TestWithParam<QuestionCase> {};

// A question's buttons lie in a row that hands the focus to one of them: the frame goes round the
// button that has the focus, whichever Tab reached, and leaves the rest of the row alone.
TEST_P(QuestionFocusFrameTest, TheFrameGoesRoundTheFocusedButtonOnly)
{
    const KeyboardFocusFrame frame;
    Alert alert;
    alert.message = QStringLiteral("Do you want to go on?");
    alert.buttonTitles = GetParam().buttons;
    alert.returnButton = GetParam().returnButton;
    alert.escapeButton = int(GetParam().buttons.size()) - 1;
    const std::unique_ptr<QMessageBox> box = MessageBoxDialogs::createMessageBox(alert, nullptr);
    box->show();
    box->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&box] { return box->isActiveWindow(); }, 5000));
    auto* row = box->findChild<QDialogButtonBox*>();
    ASSERT_NE(row, nullptr);

    for (qsizetype press = 0; press < GetParam().buttons.size() + 1; ++press) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        const auto* focused = qobject_cast<QPushButton*>(QApplication::focusWidget());
        ASSERT_NE(focused, nullptr) << "Tab " << press + 1;
        EXPECT_EQ(frame.framedControl(), focused) << "Tab " << press + 1;
        const QRect button(focused->mapTo(row, QPoint(0, 0)), focused->size());
        EXPECT_EQ(extentOfColour(row->grab().toImage(), ThemeManager::sharedInstance().keyboardFocus()), button)
            << "Tab " << press + 1 << " on " << focused->text().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Questions, QuestionFocusFrameTest,
    ::testing::Values(QuestionCase{"OneButton", {QStringLiteral("Close")}, 0},
                      QuestionCase{"TwoButtons", {QStringLiteral("Quit Zentalo"), QStringLiteral("Cancel")}, 0},
                      QuestionCase{"ThreeButtonsReturnOnTheLast",
                                   {QStringLiteral("Delete"), QStringLiteral("Keep"), QStringLiteral("Cancel")},
                                   2}),
    TestNames::ByName());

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
