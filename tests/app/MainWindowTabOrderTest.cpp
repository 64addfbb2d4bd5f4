// Tab goes through the main window's controls as each screen reads, from the top down and along each
// row, whatever order the screen made them in; Shift+Tab goes back the same way, and neither is caught
// anywhere on the way round.
#include "FakeDialogs.h"
#include "ModelFixture.h"
#include "TestNames.h"

#include "app/window/WindowController.h"
#include "app/window/WindowNavigation.h"
#include "app/window/WindowViewModel.h"
#include "reports/DashboardController.h"
#include "shell/kit/StyledButton.h"
#include "shell/selectors/PeriodSelectorController.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

namespace {

struct ScreenCase {
    const char* name;
    WindowScreen screen;
    friend void PrintTo(const ScreenCase& shown, std::ostream* out) { *out << shown.name; }
};

class MainWindowTabOrderTest : public ::testing::Test, public ModelFixture {
protected:
    void SetUp() override
    {
        start();
        ASSERT_EQ(model->startupProblem(), Model::StartupProblem::none);
        window = std::make_unique<WindowController>(std::make_unique<WindowViewModel>(*model),
                                                    ScreenServices{dialogs, {}, {}});
    }

    // Shows the window on the screen with no control focused, as it opens.
    void open(WindowScreen screen)
    {
        window->onMenuItems(WindowNavigation::menuTag(screen));
        window->showWindow();
        ASSERT_TRUE(QTest::qWaitFor([this] { return window->isActiveWindow(); }, 5000));
        QCoreApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), window.get());
    }

    // The controls the key reaches one after another from the focus now, until it comes back to the
    // first of them (at most limit presses).
    std::vector<QWidget*> walk(Qt::Key key, int limit = 200)
    {
        std::vector<QWidget*> reached;
        for (int press = 0; press < limit; ++press) {
            QTest::keyClick(QApplication::focusWidget(), key);
            QWidget* focused = QApplication::focusWidget();
            if (!reached.empty() && focused == reached.front())
                break;
            reached.push_back(focused);
        }
        return reached;
    }

    QRect areaOf(const QWidget* control) const
    {
        return QRect(control->mapTo(window.get(), QPoint(0, 0)), control->size());
    }

    std::string describe(const QWidget* control) const
    {
        const QRect area = areaOf(control);
        return std::string(control->metaObject()->className()) + " at " + std::to_string(area.x()) + "," +
               std::to_string(area.y());
    }

    FakeDialogs dialogs;
    std::unique_ptr<WindowController> window;
};

// The first Tab on the Dashboard goes to the period control at the start of the top row; "Share" at
// the row's end comes after it.
TEST_F(MainWindowTabOrderTest, OnTheDashboardTheFirstTabGoesToThePeriodNotToShare)
{
    ASSERT_NO_FATAL_FAILURE(open(WindowScreen::dashboard));
    const std::vector<QWidget*> reached = walk(Qt::Key_Tab);
    ASSERT_GE(reached.size(), 2u);
    const QWidget* period = window->dashboard()->periodSelectorController();
    ASSERT_NE(period, nullptr);
    EXPECT_TRUE(period->isAncestorOf(reached.front())) << describe(reached.front());
    const auto share = std::find(reached.cbegin(), reached.cend(), window->dashboard()->shareBtn());
    ASSERT_NE(share, reached.cend());
    for (auto before = reached.cbegin(); before != share; ++before)
        EXPECT_TRUE(period->isAncestorOf(*before)) << describe(*before) << " comes before Share";
}

// Switched to another screen with the keys in a control of the first, Tab starts at the top of the new
// screen.
TEST_F(MainWindowTabOrderTest, AfterASwitchOfScreensTabStartsAtTheNewScreensFirstControl)
{
    ASSERT_NO_FATAL_FAILURE(open(WindowScreen::dashboard));
    QTest::keyClick(window.get(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_TRUE(window->dashboard()->isAncestorOf(QApplication::focusWidget()));
    window->onMenuItems(WindowNavigation::menuTag(WindowScreen::settings));
    EXPECT_EQ(QApplication::focusWidget(), window.get());
    QTest::keyClick(window.get(), Qt::Key_Tab);
    const QWidget* first = QApplication::focusWidget();
    const QWidget* settings = window->screen(WindowScreen::settings);
    ASSERT_TRUE(settings->isAncestorOf(first));
    for (const QWidget* control : settings->findChildren<QWidget*>()) {
        if (control->isVisible() && (control->focusPolicy() & Qt::TabFocus) == Qt::TabFocus)
            EXPECT_GE(areaOf(control).bottom(), areaOf(first).top()) << describe(control) << " lies above the first";
    }
}

class MainWindowTabOrderOnEachScreen : public MainWindowTabOrderTest,
                                       public ::testing::WithParamInterface<ScreenCase> {};

// Going round with Tab, no control lies wholly above the one before it; each control of the screen is
// reached once (none keeps Tab to itself), and Shift+Tab reaches them in the opposite order.
TEST_P(MainWindowTabOrderOnEachScreen, TabGoesDownTheScreenAndShiftTabBack)
{
    ASSERT_NO_FATAL_FAILURE(open(GetParam().screen));
    const std::vector<QWidget*> forward = walk(Qt::Key_Tab);
    ASSERT_FALSE(forward.empty());
    for (size_t index = 1; index < forward.size(); ++index) {
        const QRect before = areaOf(forward[index - 1]);
        const QRect after = areaOf(forward[index]);
        EXPECT_GE(after.bottom(), before.top())
            << describe(forward[index]) << " after " << describe(forward[index - 1]);
    }
    const std::set<QWidget*> distinct(forward.cbegin(), forward.cend());
    EXPECT_EQ(distinct.size(), forward.size());
    // Every control of the screen that Tab can focus is reached, and nothing else.
    std::set<QWidget*> focusable;
    for (QWidget* control : window->screen(GetParam().screen)->findChildren<QWidget*>()) {
        if (control->isVisible() && control->isEnabled() && (control->focusPolicy() & Qt::TabFocus) == Qt::TabFocus &&
            !control->focusProxy())
            focusable.insert(control);
    }
    EXPECT_EQ(distinct, focusable);

    // From the first control, Shift+Tab goes to the last, and so round the other way.
    std::vector<QWidget*> backward = walk(Qt::Key_Backtab);
    std::reverse(backward.begin(), backward.end());
    EXPECT_EQ(backward, forward);
}

INSTANTIATE_TEST_SUITE_P(Screens, MainWindowTabOrderOnEachScreen,
                         ::testing::Values(ScreenCase{"Dashboard", WindowScreen::dashboard},
                                           ScreenCase{"DetailedHistory", WindowScreen::detailedHistory},
                                           ScreenCase{"Timesheet", WindowScreen::timesheet},
                                           ScreenCase{"Advanced", WindowScreen::advanced},
                                           ScreenCase{"Settings", WindowScreen::settings}),
                         TestNames::ByName());

} // namespace
