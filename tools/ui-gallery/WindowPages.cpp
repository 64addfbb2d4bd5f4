// Pages of the main window: the window on each of its five screens, and the time-jump warning
// under its toolbar.
#include "Gallery.h"

#include "core/Clock.h"
#include "platform/Dialogs.h"
#include "shell/base/CustomPopover.h"
#include "shell/popovers/TimeJumpPopoverController.h"
#include "shell/window/ToolbarViewController.h"
#include "shell/window/WindowController.h"
#include "shell/window/WindowModelAccess.h"
#include "shell/window/WindowViewModel.h"

namespace {

// A model that has nothing stored: enough for the screens as they are today.
class EmptyModel : public WindowModelAccess {
public:
    State* state() const override { return nullptr; }
    qint64 lastTotalsUpdate() const override { return 0; }
    QMap<int, CategoryRecord> findAllCategories() override { return {}; }
    bool removeHistoryFromFuture() override { return true; }
};

EmptyModel& emptyModel()
{
    static EmptyModel model;
    return model;
}

FakeDialogs& dialogs()
{
    static FakeDialogs fakeDialogs;
    return fakeDialogs;
}

// The window as a child of a page of its own size, so the gallery's sizing leaves it alone.
std::pair<std::unique_ptr<QWidget>, WindowController*> windowPage(int menuTag)
{
    auto page = std::make_unique<QWidget>();
    auto* window = new WindowController(std::make_unique<WindowViewModel>(&emptyModel(), Clock::system()), dialogs(),
                                        Clock::system(), {}, page.get());
    window->onMenuItems(menuTag);
    window->move(0, 0);
    page->setFixedSize(window->size());
    return {std::move(page), window};
}

std::unique_ptr<QWidget> timeJumpPage()
{
    auto [page, window] = windowPage(1);
    auto* content = new TimeJumpPopoverController(Clock::system());
    content->setLastRecordTimeStamp(Clock::system().now() + 3 * 3600);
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

void addWindowPages(Gallery& gallery)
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
    gallery.add(QStringLiteral("window-time-jump"), timeJumpPage);
}
