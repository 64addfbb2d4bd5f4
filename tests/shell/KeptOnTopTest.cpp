// A window kept above all others (as the console is) gives way while another of the program's windows
// is active, stays above its own dialogs, and is above all again once it is active itself; all the
// while it stays shown, the same native window, never hidden and shown anew. (Back above all once
// another program is in front: the console's test under a window manager.) A window that gives way to
// the program's questions only stays above its other windows.
#include "shell/base/KeptOnTop.h"

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>

namespace {

class KeptOnTopTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        keptOnTop = new KeptOnTop(console);
        keptOnTop->setWanted(true);
        console.resize(300, 200);
        other.resize(300, 200);
    }

    // Whether the native window, which the window manager reads, is kept above the others.
    bool nativelyOnTop() const
    {
        return console.windowHandle() && console.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint);
    }

    static bool activate(QWidget& window)
    {
        window.show();
        window.activateWindow();
        return QTest::qWaitFor([&window] { return window.isActiveWindow(); }, 5000);
    }

    QWidget console{nullptr, Qt::Window};
    QWidget other{nullptr, Qt::Window};
    KeptOnTop* keptOnTop = nullptr;
};

TEST_F(KeptOnTopTest, GivesWayWhileAnotherWindowOfTheProgramIsActive)
{
    ASSERT_TRUE(activate(console));
    EXPECT_TRUE(keptOnTop->isOnTopNow());
    EXPECT_TRUE(nativelyOnTop());
    const QWindow* native = console.windowHandle();
    int hides = 0;
    QObject::connect(native, &QWindow::visibleChanged, [&hides](bool visible) { hides += visible ? 0 : 1; });

    ASSERT_TRUE(activate(other));
    EXPECT_FALSE(keptOnTop->isOnTopNow());
    EXPECT_FALSE(nativelyOnTop());
    EXPECT_TRUE(keptOnTop->isWanted());

    ASSERT_TRUE(activate(console));
    EXPECT_TRUE(keptOnTop->isOnTopNow());
    EXPECT_TRUE(nativelyOnTop());
    EXPECT_TRUE(console.isVisible());
    EXPECT_EQ(console.windowHandle(), native);
    EXPECT_EQ(hides, 0);
}

TEST_F(KeptOnTopTest, StaysAboveWhileItsOwnDialogIsActive)
{
    ASSERT_TRUE(activate(console));
    QDialog question(&console);
    ASSERT_TRUE(activate(question));
    EXPECT_TRUE(keptOnTop->isOnTopNow());
    EXPECT_TRUE(nativelyOnTop());
}

TEST_F(KeptOnTopTest, NotWantedItIsAnOrdinaryWindowWhateverIsActive)
{
    ASSERT_TRUE(activate(console));
    keptOnTop->setWanted(false);
    EXPECT_FALSE(nativelyOnTop());
    EXPECT_TRUE(console.isVisible());
    ASSERT_TRUE(activate(other));
    ASSERT_TRUE(activate(console));
    EXPECT_FALSE(keptOnTop->isOnTopNow());

    keptOnTop->setWanted(true);
    EXPECT_TRUE(nativelyOnTop());
    EXPECT_TRUE(console.isVisible());
}

// A window kept above all that gives way to questions only (as the manual-time offer does) stays above
// while another window of the program is active, and gives way while a question of the program is open,
// whichever window it belongs to, also one that follows another at once; once none is open it is above
// all again. All the while it stays shown, the same native window.
TEST_F(KeptOnTopTest, GivingWayToQuestionsItStaysAboveTheActiveWindowAndGivesWayWhileAQuestionIsOpen)
{
    QWidget offer{nullptr, Qt::Window};
    offer.resize(300, 200);
    auto* offerOnTop = new KeptOnTop(offer, KeptOnTop::GivingWay::toQuestions);
    offerOnTop->setWanted(true);
    offer.show();
    ASSERT_TRUE(activate(other));
    const QWindow* native = offer.windowHandle();
    ASSERT_TRUE(native);
    int hides = 0;
    QObject::connect(native, &QWindow::visibleChanged, [&hides](bool visible) { hides += visible ? 0 : 1; });
    const auto offerNativelyOnTop = [&offer] {
        return offer.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint);
    };
    EXPECT_TRUE(offerOnTop->isOnTopNow());
    EXPECT_TRUE(offerNativelyOnTop());

    QDialog question(&other);
    question.setWindowModality(Qt::ApplicationModal);
    question.show();
    EXPECT_FALSE(offerOnTop->isOnTopNow());
    EXPECT_FALSE(offerNativelyOnTop());

    // Answered, and the next question opens at once: the window stays where it is in between.
    QDialog next(nullptr);
    next.setWindowModality(Qt::ApplicationModal);
    question.hide();
    EXPECT_FALSE(offerNativelyOnTop());
    next.show();
    QCoreApplication::processEvents();
    EXPECT_FALSE(offerNativelyOnTop());

    next.hide();
    EXPECT_TRUE(QTest::qWaitFor(offerNativelyOnTop, 5000));
    EXPECT_TRUE(offerOnTop->isOnTopNow());
    EXPECT_TRUE(offer.isVisible());
    EXPECT_EQ(offer.windowHandle(), native);
    EXPECT_EQ(hides, 0);
}

} // namespace
