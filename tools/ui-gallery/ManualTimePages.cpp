// Pages of manual time: the window offered after idle time (as it opens, and with a refused
// booking), the entry's popover, and the settings pane of manual activities with its popover open.
#include "Gallery.h"

#include "FakeDialogs.h"
#include "ModelBuilder.h"
#include "core/TimeRange.h"
#include "reports/ManualActivityEditingPopoverController.h"
#include "shell/base/CustomPopover.h"
#include "shell/base/ScreenServices.h"
#include "shell/kit/StyledPopUpButton.h"
#include "shell/kit/StyledTextField.h"
#include "shell/selectors/HoursRangeSelectorController.h"
#include "timesheet/ManualTimeController.h"
#include "timesheet/ManualTimePopoverController.h"
#include "timesheet/ManualTimeViewModel.h"
#include "timesheet/ManualTimeWindowController.h"
#include "timesheet/SettingsManualTimeController.h"
#include "timesheet/SettingsManualTimeTableModel.h"
#include "timesheet/SettingsManualTimeViewModel.h"
#include "tracking/Model.h"

#include <QApplication>
#include <QDateTime>
#include <QLayout>
#include <QTableView>

namespace {

// Manual activities with categories of each productivity, and two projects to book to.
void fillManualActivities()
{
    // The static flag makes the fill run only on the first call, so the builder touches the shared
    // gallery Model once no matter how many of these pages are built, or in what order.
    static bool filled = false;
    if (filled)
        return;
    filled = true;
    ModelBuilder build(galleryModel());
    build.manualActivity(QStringLiteral("Client call"), QStringLiteral("development"));
    build.manualActivity(QStringLiteral("Reading papers"), QStringLiteral("news"));
    build.project(QStringLiteral("Website relaunch"), QStringLiteral("#2E7D32"));
}

// Linear search over the view model's rows by title text that returns the first match; when no row
// has that title it falls back to row 0, so a missing name selects the first row instead of
// nothing.
int rowNamed(const ManualTimeViewModel& entries, const QString& name)
{
    for (int row = 0; row < entries.recordsCount(); ++row) {
        if (entries.recordForRow(row)->title().text() == name)
            return row;
    }
    return 0;
}

// The window over the stretch after the last recorded time, one activity chosen.
std::unique_ptr<ManualTimeWindowController> windowPage()
{
    fillManualActivities();
    auto window = std::make_unique<ManualTimeWindowController>();
    auto entries = std::make_unique<ManualTimeViewModel>(galleryModel());
    // The stretch is whatever the view model finds after the last recorded time in the gallery
    // Model, so it depends on the history that other pages may already have stored.
    const TimeRange stretch = entries->findLastIdleTimeRange();
    // `entries` is moved into the window here, so the selection below reaches the view model
    // through the window's entry controller. When setup returns false, the entry controller gets a
    // fixed stretch of 9:40 to 10:55 on the gallery's today instead, so the page still has a range
    // to show.
    if (!window->setupWithViewModel(std::move(entries), stretch))
        window->manualTimeController()->setupWithTimeRange(
            TimeRange::withBounds(galleryTodayAt(9, 40), galleryTodayAt(10, 55)));
    ManualTimeController& entry = *window->manualTimeController();
    // The row is chosen after setup, once the table holds the manual activities.
    entry.tableView()->selectRow(rowNamed(*entry.viewModel(), QStringLiteral("Client call")));
    return window;
}

std::unique_ptr<QWidget> refusedWindowPage()
{
    // The ordinary window is built first, then its stretch is replaced.
    auto window = windowPage();
    ManualTimeController& entry = *window->manualTimeController();
    // A stretch that runs past now is refused, and the window says so.
    entry.setupWithTimeRange(TimeRange::withBounds(galleryTodayAt(10, 30), galleryTodayAt(11, 30)));
    // The selection is made again after the new setup, so the add below books to that activity.
    entry.tableView()->selectRow(rowNamed(*entry.viewModel(), QStringLiteral("Client call")));
    // Calls the add handler directly, as a click on the add button would.
    entry.onAddBtn();
    return window;
}

// The entry's popover over a chosen stretch, drawn in place over a backdrop.
std::unique_ptr<QWidget> popoverPage()
{
    fillManualActivities();
    auto page = backdrop({});
    page->setFixedSize(560, 480);
    // `content` is not held by a smart pointer. It goes to the CustomPopover, which is created
    // with `page` as its parent.
    auto* content = new ManualTimePopoverController();
    content->setupWithViewModel(std::make_unique<ManualTimeViewModel>(galleryModel()),
                                TimeRange::withBounds(galleryTodayAt(7, 15), galleryTodayAt(8, 5)));
    ManualTimeController& entry = *content->manualTimeController();
    entry.tableView()->selectRow(rowNamed(*entry.viewModel(), QStringLiteral("Reading papers")));
    auto* popover = new CustomPopover(content, page.get());
    // `Qt::Widget` turns the popover into a plain child of `page` rather than a separate top-level
    // popup, so it is drawn inside the page.
    popover->setWindowFlags(Qt::Widget);
    // `viewWillAppear` runs before `adjustSize`, so the size is taken from the content as it will
    // appear.
    content->viewWillAppear();
    popover->adjustSize();
    // Places the popover below a 20 by 20 anchor at (270, 10), kept within the page's 560 by 480
    // rectangle.
    popover->move(
        CustomPopover::placement(QRect(270, 10, 20, 20), popover->size(), page->rect(), CustomPopover::Edge::below));
    popover->show();
    return page;
}

SettingsManualTimeController* settingsPane(QWidget* parent)
{
    fillManualActivities();
    // The pane is parented to the caller's widget, and the caller adds it to a layout.
    auto* pane = new SettingsManualTimeController(galleryServices(), parent);
    pane->setViewModel(std::make_unique<SettingsManualTimeViewModel>(galleryModel()));
    return pane;
}

std::unique_ptr<QWidget> settingsPanePage()
{
    auto page = backdrop({});
    page->setFixedSize(760, 460);
    page->layout()->addWidget(settingsPane(page.get()));
    return page;
}

// The pane with the popover of its second row drawn in place, where a click on the row opens it.
std::unique_ptr<QWidget> settingsPopoverPage()
{
    auto page = backdrop({});
    page->setFixedSize(760, 460);
    SettingsManualTimeController* pane = settingsPane(page.get());
    page->layout()->addWidget(pane);
    // The page is shown and events are processed so the table has real geometry before the row's
    // rectangle is read below.
    page->show();
    QApplication::processEvents();

    auto* content = new ManualActivityEditingPopoverController(galleryModel().clock());
    // Row 1 is the pane's second row; the popover is set up from that record and from the pane's
    // own view model.
    content->setupManualActivity(pane->viewModel()->recordForRow(1), pane->viewModel()->categorySelectionViewModel(),
                                 pane->viewModel()->wrapperApp());
    auto* popover = new CustomPopover(content, page.get());
    popover->setWindowFlags(Qt::Widget);
    content->viewWillAppear();
    popover->adjustSize();
    QTableView* table = pane->tableView();
    pane->tableView()->selectRow(1);
    const QRect row = table->visualRect(pane->tableModel()->index(1, 0));
    // The anchor is a strip 40 pixels wide at the right end of row 1. For a viewport 700 wide it
    // starts at x = 660, and it is mapped from viewport to page coordinates.
    const QPoint rowEnd = table->viewport()->mapTo(page.get(), QPoint(table->viewport()->width() - 40, row.top()));
    const QRect anchor(rowEnd, QSize(40, row.height()));
    popover->move(CustomPopover::placement(anchor, popover->size(), page->rect(), CustomPopover::Edge::below));
    popover->show();
    return page;
}

} // namespace

GALLERY_PAGES(manualtime)
{
    // `windowPage` returns a pointer to the derived window type, so this lambda converts it to the
    // `std::unique_ptr<QWidget>` that the other page functions return.
    gallery.add(QStringLiteral("manualtime-window"), [] { return std::unique_ptr<QWidget>(windowPage()); });
    gallery.add(QStringLiteral("manualtime-window-refused"), refusedWindowPage);
    gallery.add(QStringLiteral("manualtime-popover"), popoverPage);
    gallery.add(QStringLiteral("manualtime-settings-pane"), settingsPanePage);
    gallery.add(QStringLiteral("manualtime-settings-popover"), settingsPopoverPage);
}
