// A window kept above all others (as the console is) gives way while another of the program's windows
// is active, stays above its own dialogs, and is above all again once it is active itself; all the
// while it stays shown, the same native window, never hidden and shown anew. (Back above all once
// another program is in front: the console's test under a window manager.)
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

} // namespace
