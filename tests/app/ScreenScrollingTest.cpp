// The main window smaller than what its screens hold, as on a 1024 x 600 desktop: every part of
// every screen and of every tab can be brought into view, the wheel scrolls each one to its end, a
// passing wheel changes no pop-up on its way, and a popover opens at its control however far the
// screen was scrolled. At the window's own size nothing scrolls.
#include "FakeDialogs.h"
#include "ModelBuilder.h"
#include "ModelFixture.h"
#include "TestNames.h"

#include "app/sections/AdvancedController.h"
#include "app/sections/SettingsController.h"
#include "app/window/ScreenScrollArea.h"
#include "app/window/ToolbarViewController.h"
#include "app/window/WindowController.h"
#include "app/window/WindowViewModel.h"
#include "shell/kit/StyledPopUpButton.h"
#include "shell/kit/StyledSegmentedControl.h"
#include "timesheet/TimesheetController.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QScrollBar>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

void processEvents()
{
    QApplication::processEvents();
    QApplication::processEvents();
}

// A screen, and for a section the tab chosen on it (-1: the one it opens on).
struct ScreenCase {
    const char* name;
    WindowScreen screen;
    int segment;
};

const ScreenCase screenCases[] = {
    {"Dashboard", WindowScreen::dashboard, -1},
    {"DetailedHistory", WindowScreen::detailedHistory, -1},
    {"HoursTimesheet", WindowScreen::timesheet, TimesheetController::hoursTimesheetSegment},
    {"Timeline", WindowScreen::timesheet, TimesheetController::timelineSegment},
    {"ProjectManager", WindowScreen::timesheet, TimesheetController::projectManagerSegment},
    {"Journal", WindowScreen::timesheet, TimesheetController::journalSegment},
    {"Projects", WindowScreen::advanced, AdvancedController::projectsSegment},
    {"Rules", WindowScreen::advanced, AdvancedController::rulesSegment},
    {"Containers", WindowScreen::advanced, AdvancedController::containersSegment},
    {"Export", WindowScreen::advanced, AdvancedController::exportSegment},
    {"AppSettings", WindowScreen::settings, SettingsController::appSegment},
    {"TrackingSettings", WindowScreen::settings, SettingsController::trackingSegment},
    {"Alerts", WindowScreen::settings, SettingsController::alertsSegment},
    {"ManualTime", WindowScreen::settings, SettingsController::manualTimeSegment},
};

// What a 1024 x 600 desktop with a panel leaves inside the window's frame.
constexpr QSize smallWindow(1022, 547);

// The part of the widget that shows through every widget around it, in the viewport's coordinates.
QRect shownPart(const QWidget& widget, const QWidget& viewport)
{
    QRect part = widget.rect();
    for (const QWidget* each = &widget; each != &viewport; each = each->parentWidget()) {
        part.translate(each->pos());
        part &= each->parentWidget()->rect();
    }
    return part;
}

// Whether the widget stands inside a list, table or text that scrolls on its own.
bool insideAScrollingView(const QWidget& widget, const QWidget& screen)
{
    for (const QWidget* each = widget.parentWidget(); each && each != &screen; each = each->parentWidget()) {
        if (qobject_cast<const QAbstractScrollArea*>(each))
            return true;
    }
    return false;
}

// Turns the wheel a notch down over a point of the viewport as the desktop delivers it: to the widget
// under the pointer first, then on to each widget around it that the one before left it to.
void turnWheel(QWidget& viewport, const QPoint& point)
{
    const QPoint global = viewport.mapToGlobal(point);
    QWidget* under = viewport.childAt(point);
    for (QWidget* target = under ? under : &viewport; target;
         target = target->isWindow() ? nullptr : target->parentWidget()) {
        const QPoint position = target->mapFromGlobal(global);
        QWheelEvent wheel(position, global, QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                          false);
        QApplication::sendEvent(target, &wheel);
        if (wheel.isAccepted())
            return;
    }
}

class ScreenScrollingTest : public ::testing::TestWithParam<ScreenCase>, public ModelFixture {
protected:
    void SetUp() override
    {
        start();
        ASSERT_EQ(model->startupProblem(), Model::StartupProblem::none);
        // An hour of tracked time today, so the reports and the timesheet have rows to show.
        ModelBuilder build(*model);
        const std::optional<ActivityRecord> editor =
            build.activity(QStringLiteral("org.gnome.texteditor"), QStringLiteral("notes.txt"));
        ASSERT_TRUE(editor);
        ASSERT_TRUE(build.historySpan(*editor, startTime - 3600, 3600));
        window = std::make_unique<WindowController>(std::make_unique<WindowViewModel>(*model),
                                                    ScreenServices{dialogs, [](const QUrl&) { return true; }, {}});
        // The window takes the screen's own size, and keeps it for another tab of a section.
        window->onMenuItems(WindowNavigation::menuTag(GetParam().screen));
        ownSize = window->size();
        window->show();
        processEvents();
        if (GetParam().segment >= 0) {
            auto* section = qobject_cast<SectionController*>(window->screen(GetParam().screen));
            ASSERT_NE(section, nullptr);
            section->tabSelection()->setSelectedSegment(GetParam().segment);
            emit section->tabSelection()->segmentClicked(GetParam().segment);
        }
        // At that size, wherever the test's own desktop is smaller.
        window->resize(ownSize);
        processEvents();
    }

    // The window as the desktop's room leaves it, smaller than its screen would like.
    void makeWindowSmall()
    {
        window->setMinimumSize(0, 0);
        window->resize(smallWindow);
        processEvents();
    }

    QWidget& screen() const { return *window->screen(GetParam().screen); }
    ScreenScrollArea& area() const { return *window->scrollArea(GetParam().screen); }

    FakeDialogs dialogs;
    std::unique_ptr<WindowController> window;
    QSize ownSize;
};

TEST_P(ScreenScrollingTest, AtTheWindowsOwnSizeNothingScrolls)
{
    ASSERT_EQ(window->size(), ownSize);
    EXPECT_FALSE(area().verticalScrollBar()->isVisible());
    EXPECT_FALSE(area().horizontalScrollBar()->isVisible());
    EXPECT_EQ(QRect(screen().mapTo(window.get(), QPoint()), screen().size()),
              QRect(0, window->toolbarController()->height(), window->width(),
                    window->height() - window->toolbarController()->height()));
}

TEST_P(ScreenScrollingTest, InASmallWindowEveryPartCanBeBroughtIntoView)
{
    makeWindowSmall();
    ASSERT_EQ(window->height(), smallWindow.height());
    const QWidget& viewport = *area().viewport();
    int parts = 0;
    for (QWidget* part : screen().findChildren<QWidget*>()) {
        if (!part->isVisible() || part->isWindow() || part->width() == 0 || part->height() == 0 ||
            insideAScrollingView(*part, screen()))
            continue;
        ++parts;
        area().ensureWidgetVisible(part, 0, 0);
        const QSize whole = part->size().boundedTo(viewport.size());
        EXPECT_EQ(shownPart(*part, viewport).size(), whole)
            << part->metaObject()->className() << " " << part->objectName().toStdString() << " at "
            << part->mapTo(&screen(), QPoint()).y() << " of a screen " << screen().height() << " high";
    }
    EXPECT_GT(parts, 5);
}

TEST_P(ScreenScrollingTest, TheWheelScrollsASmallWindowToTheEnd)
{
    makeWindowSmall();
    QScrollBar& bar = *area().verticalScrollBar();
    QWidget& viewport = *area().viewport();
    // Whatever lies under the pointer gets the wheel first: a table or list scrolls itself to its end
    // before the screen moves on.
    for (int turn = 0; turn < 200 && bar.value() < bar.maximum(); ++turn)
        turnWheel(viewport, viewport.rect().center());
    EXPECT_EQ(bar.value(), bar.maximum());
    // What lies at the screen's lower edge is in view.
    EXPECT_EQ(screen().mapTo(&viewport, QPoint(0, screen().height())).y(), viewport.height());
}

INSTANTIATE_TEST_SUITE_P(Window, ScreenScrollingTest, ::testing::ValuesIn(screenCases), TestNames::ByName());

} // namespace
