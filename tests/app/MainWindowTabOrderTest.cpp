// Tab goes through the main window's controls as each screen reads, from the top down and along each
// row, whatever order the screen made them in, on every screen and every pane of it, framing each
// control it reaches; Shift+Tab goes back the same way, and neither is caught anywhere on the way
// round. The control that picks a screen's pane (or the detailed history's mode) is one of them: its
// arrow keys and Space or Return switch the pane, from right to left too.
#include "FakeDialogs.h"
#include "ModelFixture.h"
#include "TestNames.h"

#include "app/window/WindowController.h"
#include "app/window/WindowNavigation.h"
#include "app/window/WindowViewModel.h"
#include "reports/DashboardController.h"
#include "reports/DetailedHistoryController.h"
#include "reports/DetailedHistoryViewModel.h"
#include "shell/base/SectionController.h"
#include "shell/kit/KeyboardFocusFrame.h"
#include "shell/kit/StyledButton.h"
#include "shell/kit/StyledSegmentedControl.h"
#include "shell/selectors/PeriodSelectorController.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

namespace {

struct PaneCase {
    const char* name;
    WindowScreen screen;
    // The segment of the screen's pane control that shows the pane; -1 on a screen without one.
    int segment;
    friend void PrintTo(const PaneCase& shown, std::ostream* out) { *out << shown.name; }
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

    // A move of the focus: from one control to the next, each where it was as the second was reached.
    struct Step {
        std::string name;
        QRect from;
        QRect to;
    };

    // The controls the key reaches one after another from the focus now, until it comes back to the
    // first of them (at most limit presses); each is framed and in sight as it is reached. A field
    // whose parts the key goes through (a time's hours and minutes) counts once. Each step down the
    // screen goes into `steps`, with both controls where they were as the second was reached (a list
    // scrolls to show it).
    std::vector<QWidget*> walk(Qt::Key key, int limit = 200)
    {
        std::vector<QWidget*> reached;
        steps.clear();
        for (int press = 0; press < limit; ++press) {
            QTest::keyClick(QApplication::focusWidget(), key);
            QWidget* focused = QApplication::focusWidget();
            if (!reached.empty() && focused == reached.front())
                break;
            EXPECT_EQ(focusFrame.framedControl(), focused) << describe(focused) << " is not framed";
            EXPECT_TRUE(inSight(*focused)) << describe(focused) << " is out of sight";
            if (!reached.empty() && focused == reached.back())
                continue;
            if (!reached.empty())
                steps.push_back(
                    {describe(reached.back()) + " to " + describe(focused), areaOf(reached.back()), areaOf(focused)});
            reached.push_back(focused);
        }
        return reached;
    }

    // The control that picks the screen's pane or mode; none on the Dashboard.
    StyledSegmentedControl* paneControl(WindowScreen screen) const
    {
        if (screen == WindowScreen::detailedHistory)
            return window->detailedHistory()->typeSelection();
        if (auto* section = qobject_cast<SectionController*>(window->screen(screen)))
            return section->tabSelection();
        return nullptr;
    }

    // What the screen shows: its pane's identifier, or the detailed history's mode.
    std::string shownPane(WindowScreen screen) const
    {
        if (screen == WindowScreen::detailedHistory)
            return "mode " + std::to_string(window->detailedHistory()->viewModel()->tableMode());
        const auto* section = qobject_cast<SectionController*>(window->screen(screen));
        if (!section || !section->currentController())
            return {};
        return section->currentController()->property("identifier").toString().toStdString();
    }

    // A click on the segment of the screen's pane control.
    void clickPane(WindowScreen screen, int segment)
    {
        StyledSegmentedControl* control = paneControl(screen);
        ASSERT_NE(control, nullptr);
        QTest::mouseClick(control, Qt::LeftButton, {}, control->segmentArea(segment).center());
        QCoreApplication::processEvents();
        ASSERT_EQ(control->selectedSegment(), segment);
    }

    QRect areaOf(const QWidget* control) const
    {
        return QRect(control->mapTo(window.get(), QPoint(0, 0)), control->size());
    }

    // Whether some of the control shows, within every widget around it (a list scrolls to show it).
    bool inSight(const QWidget& control) const
    {
        QRect shown(QPoint(0, 0), control.size());
        for (const QWidget* inside = &control; inside != window.get() && inside->parentWidget();
             inside = inside->parentWidget())
            shown = shown.translated(inside->pos()) & inside->parentWidget()->rect();
        return !shown.isEmpty();
    }

    std::string describe(const QWidget* control) const
    {
        const QRect area = areaOf(control);
        return std::string(control->metaObject()->className()) + " at " + std::to_string(area.x()) + "," +
               std::to_string(area.y());
    }

    FakeDialogs dialogs;
    const KeyboardFocusFrame focusFrame;
    std::vector<Step> steps;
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
        if (control->isVisible() && (control->focusPolicy() & Qt::TabFocus) == Qt::TabFocus) {
            EXPECT_GE(areaOf(control).bottom(), areaOf(first).top()) << describe(control) << " lies above the first";
        }
    }
}

class MainWindowTabOrderOnEachPane : public MainWindowTabOrderTest, public ::testing::WithParamInterface<PaneCase> {
protected:
    void SetUp() override
    {
        MainWindowTabOrderTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(open(GetParam().screen));
        if (GetParam().segment >= 0) {
            ASSERT_NO_FATAL_FAILURE(clickPane(GetParam().screen, GetParam().segment));
        }
        // The click chose the pane and left the keys with the window.
        ASSERT_EQ(QApplication::focusWidget(), window.get());
    }
};

// Going round with Tab, no control lies wholly above the one before it, as the two show at that step;
// each control of the screen is reached once (none keeps Tab to itself), the pane control too, and
// Shift+Tab reaches them in the opposite order.
TEST_P(MainWindowTabOrderOnEachPane, TabGoesDownTheScreenAndShiftTabBack)
{
    const std::vector<QWidget*> forward = walk(Qt::Key_Tab);
    ASSERT_FALSE(forward.empty());
    for (const Step& step : steps)
        EXPECT_GE(step.to.bottom(), step.from.top()) << step.name;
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
    if (StyledSegmentedControl* panes = paneControl(GetParam().screen)) {
        EXPECT_EQ(distinct.count(panes), 1u) << "the pane control is passed by";
    }

    // From the first control, Shift+Tab goes to the last, and so round the other way.
    std::vector<QWidget*> backward = walk(Qt::Key_Backtab);
    std::reverse(backward.begin(), backward.end());
    EXPECT_EQ(backward, forward);
}

// The first Tab goes to the top of the screen: the period control of a report, the pane control
// above a tabbed section's pane.
TEST_P(MainWindowTabOrderOnEachPane, TheFirstTabGoesToTheTopOfTheScreen)
{
    QTest::keyClick(window.get(), Qt::Key_Tab);
    const QWidget* first = QApplication::focusWidget();
    switch (GetParam().screen) {
    case WindowScreen::dashboard:
        EXPECT_TRUE(window->dashboard()->periodSelectorController()->isAncestorOf(first)) << describe(first);
        break;
    case WindowScreen::detailedHistory:
        EXPECT_TRUE(window->detailedHistory()->periodSelectorController()->isAncestorOf(first)) << describe(first);
        break;
    case WindowScreen::timesheet:
    case WindowScreen::advanced:
    case WindowScreen::settings:
        EXPECT_EQ(first, paneControl(GetParam().screen)) << describe(first);
        // The frame goes round the segment of the pane shown.
        EXPECT_EQ(paneControl(GetParam().screen)->keySegment(), GetParam().segment);
        break;
    }
    EXPECT_EQ(focusFrame.framedControl(), first);
}

INSTANTIATE_TEST_SUITE_P(Panes, MainWindowTabOrderOnEachPane,
                         ::testing::Values(PaneCase{"Dashboard", WindowScreen::dashboard, -1},
                                           PaneCase{"DetailedHistoryActivities", WindowScreen::detailedHistory, 0},
                                           PaneCase{"DetailedHistoryUncategorized", WindowScreen::detailedHistory, 1},
                                           PaneCase{"DetailedHistoryCategories", WindowScreen::detailedHistory, 2},
                                           PaneCase{"DetailedHistoryApplications", WindowScreen::detailedHistory, 3},
                                           PaneCase{"DetailedHistoryIgnored", WindowScreen::detailedHistory, 4},
                                           PaneCase{"TimesheetHours", WindowScreen::timesheet, 0},
                                           PaneCase{"TimesheetTimeline", WindowScreen::timesheet, 1},
                                           PaneCase{"TimesheetProjectManager", WindowScreen::timesheet, 2},
                                           PaneCase{"TimesheetJournal", WindowScreen::timesheet, 3},
                                           PaneCase{"AdvancedProjects", WindowScreen::advanced, 0},
                                           PaneCase{"AdvancedRules", WindowScreen::advanced, 1},
                                           PaneCase{"AdvancedContainers", WindowScreen::advanced, 2},
                                           PaneCase{"AdvancedExport", WindowScreen::advanced, 3},
                                           PaneCase{"SettingsApp", WindowScreen::settings, 0},
                                           PaneCase{"SettingsTracking", WindowScreen::settings, 1},
                                           PaneCase{"SettingsAlerts", WindowScreen::settings, 2},
                                           PaneCase{"SettingsManualTime", WindowScreen::settings, 3}),
                         TestNames::ByName());

struct PaneKeysCase {
    const char* name;
    WindowScreen screen;
    Qt::LayoutDirection direction;
    std::vector<Qt::Key> keys;
    // What the screen shows afterwards.
    const char* pane;
    friend void PrintTo(const PaneKeysCase& keys, std::ostream* out) { *out << keys.name; }
};

class MainWindowPaneKeys : public MainWindowTabOrderTest, public ::testing::WithParamInterface<PaneKeysCase> {};

// Tab to the pane control, then its keys: the arrows move between the panes as the control shows
// them, Space or Return shows the one they are on. The window keeps its size, and the control the
// focus and its frame, so the keys can go on choosing.
TEST_P(MainWindowPaneKeys, TheArrowsAndSpaceOrReturnSwitchThePane)
{
    window->setLayoutDirection(GetParam().direction);
    ASSERT_NO_FATAL_FAILURE(open(GetParam().screen));
    StyledSegmentedControl* panes = paneControl(GetParam().screen);
    ASSERT_NE(panes, nullptr);
    for (int press = 0; press < 40 && QApplication::focusWidget() != panes; ++press)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), panes);
    const QSize size = window->size();

    for (const Qt::Key key : GetParam().keys)
        QTest::keyClick(QApplication::focusWidget(), key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(shownPane(GetParam().screen), GetParam().pane);
    EXPECT_EQ(QApplication::focusWidget(), panes);
    EXPECT_EQ(focusFrame.framedControl(), panes);
    EXPECT_EQ(window->size(), size);
}

INSTANTIATE_TEST_SUITE_P(Keys, MainWindowPaneKeys,
                         ::testing::Values(PaneKeysCase{"TimesheetRightThenSpace",
                                                        WindowScreen::timesheet,
                                                        Qt::LeftToRight,
                                                        {Qt::Key_Right, Qt::Key_Space},
                                                        "timeline-root-view"},
                                           PaneKeysCase{"TimesheetEndThenReturn",
                                                        WindowScreen::timesheet,
                                                        Qt::LeftToRight,
                                                        {Qt::Key_End, Qt::Key_Return},
                                                        "journal-root-view"},
                                           PaneKeysCase{"TimesheetArrowsAloneKeepThePane",
                                                        WindowScreen::timesheet,
                                                        Qt::LeftToRight,
                                                        {Qt::Key_Right, Qt::Key_Right},
                                                        "hours-timesheet-root-view"},
                                           PaneKeysCase{"AdvancedRightTwiceThenEnter",
                                                        WindowScreen::advanced,
                                                        Qt::LeftToRight,
                                                        {Qt::Key_Right, Qt::Key_Right, Qt::Key_Enter},
                                                        "containers-root-view"},
                                           PaneKeysCase{"AdvancedOnThenBack",
                                                        WindowScreen::advanced,
                                                        Qt::LeftToRight,
                                                        {Qt::Key_End, Qt::Key_Space, Qt::Key_Home, Qt::Key_Return},
                                                        "projects-root-view"},
                                           PaneKeysCase{"SettingsEndLeftThenSpace",
                                                        WindowScreen::settings,
                                                        Qt::LeftToRight,
                                                        {Qt::Key_End, Qt::Key_Left, Qt::Key_Space},
                                                        "alerts-root-view"},
                                           PaneKeysCase{"DetailedHistoryRightTwiceThenSpace",
                                                        WindowScreen::detailedHistory,
                                                        Qt::LeftToRight,
                                                        {Qt::Key_Right, Qt::Key_Right, Qt::Key_Space},
                                                        "mode 3"},
                                           PaneKeysCase{"TimesheetRightToLeftLeftThenSpace",
                                                        WindowScreen::timesheet,
                                                        Qt::RightToLeft,
                                                        {Qt::Key_Left, Qt::Key_Space},
                                                        "timeline-root-view"},
                                           PaneKeysCase{"SettingsRightToLeftLeftTwiceRightThenReturn",
                                                        WindowScreen::settings,
                                                        Qt::RightToLeft,
                                                        {Qt::Key_Left, Qt::Key_Left, Qt::Key_Right, Qt::Key_Return},
                                                        "settings-tracking-root-view"},
                                           PaneKeysCase{"DetailedHistoryRightToLeftEndThenSpace",
                                                        WindowScreen::detailedHistory,
                                                        Qt::RightToLeft,
                                                        {Qt::Key_End, Qt::Key_Space},
                                                        "mode 5"}),
                         TestNames::ByName());

} // namespace
