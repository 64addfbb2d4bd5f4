// Pages of the main window: the window on each of its five screens, every tab of the Advanced and
// Settings sections, the time-jump warning under its toolbar, and each screen and tab scrolled to its
// end in a window as low as a 1024 x 600 desktop with a panel leaves it.
#include "Gallery.h"

#include "FakeDialogs.h"
#include "app/sections/AdvancedController.h"
#include "app/sections/SettingsController.h"
#include "app/window/ScreenScrollArea.h"
#include "app/window/ToolbarViewController.h"
#include "app/window/WindowController.h"
#include "app/window/WindowViewModel.h"
#include "shell/base/CustomPopover.h"
#include "shell/kit/StyledSegmentedControl.h"
#include "shell/popovers/TimeJumpPopoverController.h"
#include "timesheet/TimesheetController.h"
#include "tracking/Model.h"

#include <QApplication>
#include <QScrollBar>

#include <span>

namespace {

// The window as a child of a page of its own size, so the gallery's sizing leaves it alone.
std::pair<std::unique_ptr<QWidget>, WindowController*> windowPage(int menuTag)
{
    auto page = std::make_unique<QWidget>();
    auto* window =
        new WindowController(std::make_unique<WindowViewModel>(galleryModel()), galleryServices(), page.get());
    window->onMenuItems(menuTag);
    window->move(0, 0);
    page->setFixedSize(window->size());
    return {std::move(page), window};
}

// A click on a section's tab.
void chooseTab(WindowController& window, WindowScreen screen, int segment)
{
    auto* section = qobject_cast<SectionController*>(window.screen(screen));
    section->loadViewIfNeeded();
    section->tabSelection()->setSelectedSegment(segment);
    emit section->tabSelection()->segmentClicked(segment);
}

// The window on a section with one of its tabs chosen, as a click on the tab chooses it.
std::unique_ptr<QWidget> sectionTabPage(WindowScreen screen, int segment)
{
    auto [page, window] = windowPage(WindowNavigation::menuTag(screen));
    chooseTab(*window, screen, segment);
    return std::move(page);
}

// The window no higher than a 1024 x 600 desktop with a panel leaves it inside its frame, on a screen
// (and, for a section, one of its tabs) scrolled to its end.
std::unique_ptr<QWidget> smallWindowPage(WindowScreen screen, int segment)
{
    constexpr int smallWindowHeight = 547;
    auto [page, window] = windowPage(WindowNavigation::menuTag(screen));
    if (segment >= 0)
        chooseTab(*window, screen, segment);
    // As the window's placer lets it be on such a desktop.
    window->setMinimumSize(0, 0);
    window->resize(window->width(), qMin(window->height(), smallWindowHeight));
    page->setFixedSize(window->size());
    // Scrolled once laid out, as the page is shown.
    page->setAttribute(Qt::WA_DontShowOnScreen);
    page->show();
    QApplication::processEvents();
    QScrollBar* bar = window->scrollArea(screen)->verticalScrollBar();
    bar->setValue(bar->maximum());
    return std::move(page);
}

std::unique_ptr<QWidget> timeJumpPage()
{
    auto [page, window] = windowPage(1);
    const Clock& clock = galleryModel().clock();
    auto* content = new TimeJumpPopoverController(clock);
    content->setLastRecordTimeStamp(clock.now() + 3 * 3600);
    // The popover drawn in place as a plain child, where it opens under the toolbar.
    auto* popover = new CustomPopover(content, page.get());
    popover->setWindowFlags(Qt::Widget);
    content->viewWillAppear();
    popover->adjustSize();
    const QWidget* toolbar = window->toolbarController();
    popover->move((toolbar->width() - popover->width()) / 2, toolbar->height() + CustomPopover::gap);
    popover->show();
    return std::move(page);
}

} // namespace

GALLERY_PAGES(window)
{
    const std::pair<QString, WindowScreen> screens[] = {
        {QStringLiteral("window-dashboard"), WindowScreen::dashboard},
        {QStringLiteral("window-detailed-history"), WindowScreen::detailedHistory},
        {QStringLiteral("window-timesheet"), WindowScreen::timesheet},
        {QStringLiteral("window-advanced"), WindowScreen::advanced},
        {QStringLiteral("window-settings"), WindowScreen::settings},
    };
    for (const auto& [name, screen] : screens)
        gallery.add(name, [screen] { return windowPage(WindowNavigation::menuTag(screen)).first; });

    const std::tuple<WindowScreen, const char*, int> tabs[] = {
        {WindowScreen::advanced, "advanced-projects", AdvancedController::projectsSegment},
        {WindowScreen::advanced, "advanced-rules", AdvancedController::rulesSegment},
        {WindowScreen::advanced, "advanced-containers", AdvancedController::containersSegment},
        {WindowScreen::advanced, "advanced-export", AdvancedController::exportSegment},
        {WindowScreen::settings, "settings-app", SettingsController::appSegment},
        {WindowScreen::settings, "settings-tracking", SettingsController::trackingSegment},
        {WindowScreen::settings, "settings-alerts", SettingsController::alertsSegment},
        {WindowScreen::settings, "settings-manual-time", SettingsController::manualTimeSegment}};
    for (const auto& [screen, tab, segment] : tabs) {
        gallery.add(QStringLiteral("window-%1").arg(QLatin1String(tab)),
                    [screen, segment] { return sectionTabPage(screen, segment); });
    }
    gallery.add(QStringLiteral("window-time-jump"), timeJumpPage);

    // The same screens and tabs again, and the timesheet's tabs, in a window as low as a small desktop
    // leaves it.
    const std::tuple<WindowScreen, const char*, int> smallOnly[] = {
        {WindowScreen::dashboard, "dashboard", -1},
        {WindowScreen::detailedHistory, "detailed-history", -1},
        {WindowScreen::timesheet, "hours-timesheet", TimesheetController::hoursTimesheetSegment},
        {WindowScreen::timesheet, "timeline", TimesheetController::timelineSegment},
        {WindowScreen::timesheet, "project-manager", TimesheetController::projectManagerSegment},
        {WindowScreen::timesheet, "journal", TimesheetController::journalSegment}};
    using Pages = std::span<const std::tuple<WindowScreen, const char*, int>>;
    for (const Pages pages : {Pages(smallOnly), Pages(tabs)}) {
        for (const auto& [screen, name, segment] : pages) {
            gallery.add(QStringLiteral("window-small-%1").arg(QLatin1String(name)),
                        [screen, segment] { return smallWindowPage(screen, segment); });
        }
    }
}
