// Pages of the detailed history's editing popovers, each drawn over the screen below the row (or
// button) it opens from: an application, a window title, an uncategorized web domain with the offer
// to suggest its new category, several uncategorized rows, a built-in category and a new category.
#include "Gallery.h"

#include "FakeDialogs.h"
#include "HistoryMorning.h"
#include "core/State.h"
#include "core/TimeTools.h"
#include "reports/ActivityEditingPopoverController.h"
#include "reports/CategoryEditingPopoverController.h"
#include "reports/DetailedHistoryController.h"
#include "reports/DetailedHistoryTableModel.h"
#include "reports/MultipleActivitiesEditingPopoverController.h"
#include "shell/base/CategorySelectionController.h"
#include "shell/base/CustomPopover.h"
#include "shell/kit/StyledButton.h"
#include "shell/kit/StyledPopUpButton.h"
#include "shell/kit/StyledSegmentedControl.h"
#include "tracking/Model.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QTableView>

namespace {

// Every history page is drawn at this fixed size; withPopover clamps the popover's left edge
// against screenWidth and only ever grows the page below screenHeight, never shrinks it.
constexpr int screenWidth = 900;
constexpr int screenHeight = 580;

// The history screen over the pages' morning in the mode, laid out as on screen.
DetailedHistoryController* historyScreen(QWidget& page, qint64 mode)
{
    // The morning is stored before the time range is set, so the history view model built below
    // already finds today's rows when it first loads.
    storeMorning();
    Model& model = galleryModel();
    model.state()->uiState().setTimeRange(
        TimeTools::rangeFromDisplayPeriod(DisplayPeriod::today, model.state()->dayStartTime(), model.clock()));
    auto* screen = new DetailedHistoryController(galleryServices(), &page);
    screen->setViewModel(std::make_unique<DetailedHistoryViewModel>(model));
    // The other modes are chosen through the type control at segment mode − 1; the handler is also
    // called directly, so the screen switches its view model along with the control.
    if (mode != DetailedHistoryViewModel::activitiesMode) {
        screen->typeSelection()->setSelectedSegment(static_cast<int>(mode - 1));
        screen->onTypeSelectionChanged(static_cast<int>(mode - 1));
    }
    screen->setFixedSize(screenWidth, screenHeight);
    page.setFixedSize(screenWidth, screenHeight);
    // The page is shown without a window on screen, and processEvents lets the layout run, so
    // visualRect and mapTo return real geometry when the popover is placed.
    page.setAttribute(Qt::WA_DontShowOnScreen);
    page.show();
    QApplication::processEvents();
    return screen;
}

// Finds the table row whose activity column shows the title; when no row matches it falls back to
// row 0 rather than failing.
int rowOf(DetailedHistoryController& screen, const QString& title)
{
    const QAbstractItemModel* rows = screen.tableView()->model();
    for (int row = 0; row < rows->rowCount(); ++row) {
        if (rows->index(row, DetailedHistoryViewModel::activityColumn).data().toString() == title)
            return row;
    }
    return 0;
}

// Each listed row is added to the selection as a whole row, as a click would highlight it, so the
// row under the popover is drawn selected.
void selectRows(DetailedHistoryController& screen, const QList<int>& rows)
{
    for (const int row : rows)
        screen.tableView()->selectionModel()->select(screen.tableModel()->index(row, 0),
                                                     QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

// Draws the popover in place under the anchor (in the view's coordinates), as it opens on screen.
std::unique_ptr<QWidget> withPopover(std::unique_ptr<QWidget> page, CustomPopover* popover, QWidget* view,
                                     const QRect& anchor)
{
    // Turning the popover from its own window into a plain child widget makes it part of the
    // page's picture instead of a separate top-level window.
    popover->setWindowFlags(Qt::Widget);
    popover->setParent(page.get());
    // The content is told it will appear before adjustSize, so the size is taken from the content
    // as it will be shown.
    popover->content()->viewWillAppear();
    popover->adjustSize();
    const QRect placed(view->mapTo(page.get(), anchor.topLeft()), anchor.size());
    // Centres the popover under the anchor, then keeps 8 pixels clear of the right edge: an anchor
    // at x 600, 100 wide, with a 320-wide popover gives 650 − 160 = 490, under the limit of 900 −
    // 320 − 8 = 572; an anchor at x 800 would give 690 and is pulled back to 572.
    const int x = qMin(placed.x() + placed.width() / 2 - popover->width() / 2, screenWidth - popover->width() - 8);
    // QRect::bottom is the last pixel row inside the anchor, so bottom + 1 is the first row below
    // it, and the popover's gap is added on top of that.
    const int y = placed.bottom() + 1 + CustomPopover::gap;
    popover->move(x, y);
    popover->show();
    popover->raise();
    // The page grows to hold the whole popover plus a 16-pixel margin when it reaches below the
    // screen, and otherwise keeps the screen's height.
    page->setFixedSize(screenWidth, qMax(screenHeight, y + popover->height() + 16));
    return page;
}

QRect categoryCell(DetailedHistoryController& screen, int row)
{
    // The popover is anchored to the row's category cell in the table viewport's coordinates,
    // which is the view passed to withPopover.
    return screen.tableView()->visualRect(screen.tableModel()->index(row, DetailedHistoryViewModel::categoryColumn));
}

std::unique_ptr<QWidget> activityPage(qint64 mode, const QString& drilledApp, const QString& title,
                                      const QString& pickedCategory = QString())
{
    auto page = std::make_unique<QWidget>();
    DetailedHistoryController* screen = historyScreen(*page, mode);
    // A non-empty app first drills into that application's window list, so the title is then
    // looked up among its windows.
    if (!drilledApp.isEmpty())
        screen->onViewAppWindowList(drilledApp);
    const int row = rowOf(*screen, title);
    selectRows(*screen, {row});
    ActivityEditingPopoverController* content = screen->activityEditingPopoverController();
    // The popover is set up from the same row that was selected, with the view model's category
    // choices.
    content->setupActivity(*screen->viewModel()->activityRecordForRow(row),
                           screen->viewModel()->categorySelectionViewModel());
    CustomPopover* popover = screen->activityEditingPopover();
    auto shown = withPopover(std::move(page), popover, screen->tableView()->viewport(), categoryCell(*screen, row));
    // A picked category is applied after the popover is placed, as a user would choose it in the
    // open popover: its productivity segment and that handler first, then the category's tag in
    // the popup and its handler.
    if (!pickedCategory.isEmpty()) {
        Model& model = galleryModel();
        const CategoryRecord category = model.findAllCategories().value(model.categoryIdByName(pickedCategory));
        CategorySelectionController* picker = content->categoryController();
        picker->productivityTypes()->setSelectedSegment(
            CategorySelectionController::segmentFromProductivity(category.productivity()));
        picker->onProductivityTypeChanged();
        picker->categoryPopup()->selectItemWithTag(category.databaseId());
        picker->onCategoryChanged();
    }
    return shown;
}

std::unique_ptr<QWidget> domainOfferPage()
{
    // Suggestions can only be offered where there is a service to send them to.
    Model& model = galleryModel();
    // Submissions are allowed and a service address set only while this page is built, and the
    // address is cleared afterwards, because every later page reads the same Model.
    model.state()->setAllowSubmissions(true);
    model.state()->setStatisticsServiceAddress(QStringLiteral("https://stats.example.org/"));
    auto page = activityPage(DetailedHistoryViewModel::uncategorizedMode, QString(), QStringLiteral("café-crème.fr"),
                             QStringLiteral("reference"));
    model.state()->setStatisticsServiceAddress(QString());
    return page;
}

std::unique_ptr<QWidget> multiplePage()
{
    auto page = std::make_unique<QWidget>();
    DetailedHistoryController* screen = historyScreen(*page, DetailedHistoryViewModel::uncategorizedMode);
    selectRows(*screen, {0, 1});
    QList<ActivityRecord> activities;
    qint64 total = 0;
    // The two selected rows are gathered with their durations summed, so the popover gets both
    // records and their combined time, along with the uncategorized category's id.
    for (const int row : {0, 1}) {
        activities.append(*screen->viewModel()->activityRecordForRow(row));
        total += screen->viewModel()->totalDurationForRow(row);
    }
    screen->multipleActivitiesEditingPopoverController()->setupActivities(
        activities, total, screen->viewModel()->categorySelectionViewModel(), screen->findUncategorizedId());
    return withPopover(std::move(page), screen->multipleActivitiesEditingPopover(), screen->tableView()->viewport(),
                       categoryCell(*screen, 0));
}

std::unique_ptr<QWidget> categoryPage()
{
    auto page = std::make_unique<QWidget>();
    DetailedHistoryController* screen = historyScreen(*page, DetailedHistoryViewModel::categoriesMode);
    selectRows(*screen, {0});
    // Row 0 is selected and its category record fed to the popover, so the picture shows an
    // existing category being edited.
    screen->categoryEditingPopoverController()->setupCategory(screen->viewModel()->categoryRecordForRow(0));
    return withPopover(std::move(page), screen->categoryEditingPopover(), screen->tableView()->viewport(),
                       categoryCell(*screen, 0));
}

std::unique_ptr<QWidget> newCategoryPage()
{
    auto page = std::make_unique<QWidget>();
    DetailedHistoryController* screen = historyScreen(*page, DetailedHistoryViewModel::categoriesMode);
    // Passing no record sets the popover up for creating a category, and it is anchored to the add
    // button using the button's own rectangle in its own coordinates.
    screen->categoryEditingPopoverController()->setupCategory(std::nullopt);
    StyledButton* button = screen->addCustomCategoryBtn();
    return withPopover(std::move(page), screen->categoryEditingPopover(), button, button->rect());
}

} // namespace

GALLERY_PAGES(history_editing)
{
    gallery.add(QStringLiteral("history-edit-application"), [] {
        return activityPage(DetailedHistoryViewModel::activitiesMode, QString(), QStringLiteral("Terminal"));
    });
    gallery.add(QStringLiteral("history-edit-window"), [] {
        // The window page drills into the application's window list before looking up the window
        // title.
        return activityPage(DetailedHistoryViewModel::activitiesMode, QStringLiteral("org.gnome.TextEditor"),
                            QStringLiteral("report.tex"));
    });
    // These pages need no arguments, so their functions are registered directly as builders.
    gallery.add(QStringLiteral("history-edit-domain-offer"), domainOfferPage);
    gallery.add(QStringLiteral("history-edit-multiple"), multiplePage);
    gallery.add(QStringLiteral("history-edit-category"), categoryPage);
    gallery.add(QStringLiteral("history-edit-new-category"), newCategoryPage);
}
