// Pages of the projects feature: the project history outline (all time with a day unfolded, the
// uninvoiced days with a selection, a saved invoice's days, the empty hint) and the invoice list with
// its popover drawn in place; and the projects screen with each panel and each project popover.
#include "Gallery.h"

#include "FakeDialogs.h"
#include "ModelBuilder.h"
#include "TestSupport.h"
#include "core/money/InvoiceRecord.h"
#include "projects/ArchivedProjectPopoverController.h"
#include "projects/InvoiceEditingPopoverController.h"
#include "projects/InvoicesTableController.h"
#include "projects/InvoicesTableModel.h"
#include "projects/InvoicesTableViewModel.h"
#include "projects/ProjectEditingPopoverController.h"
#include "projects/ProjectHistoryController.h"
#include "projects/ProjectHistoryOutlineModel.h"
#include "projects/ProjectHistoryViewModel.h"
#include "projects/ProjectsController.h"
#include "projects/ProjectsPanelController.h"
#include "projects/ProjectsViewModel.h"
#include "shell/base/CustomPopover.h"
#include "shell/kit/StyledButton.h"
#include "tracking/Model.h"

#include <QApplication>
#include <QDate>
#include <QLayout>
#include <QTableView>
#include <QTest>
#include <QTreeView>

namespace {

constexpr qint64 day = 86400;
using TestSupport::localTime;

// Database ids of the two projects, left at -1 when building failed; `billedFebruary` holds the
// day ranges saved with the paid invoice, for reuse by the saved-invoice page.
struct GalleryProjects {
    qint32 website = -1;
    qint32 empty = -1;
    QList<InvoiceRange> billedFebruary;
};

// The rate is parsed from its Latin-1 text into a Decimal, so rates such as "85" or "9000" are
// stored as exact values.
InvoiceItem item(const QString& name, qint64 seconds, const char* rate)
{
    return InvoiceItem(name, seconds, Decimal::fromString(QString::fromLatin1(rate)), true);
}

// Builds an InvoiceRecord with id -1, applies each setup step, seals it, then stores it as a new
// record by passing no existing id. Every invoice shares the same fixed issue day.
void storeInvoice(Model& model, qint32 projectId, const QString& number, const QString& dueDay, bool paid,
                  const QString& currency, const QList<InvoiceRange>& ranges, const QList<InvoiceItem>& items)
{
    InvoiceRecord record(-1, false, projectId, paid);
    record.setupNumber(number, QStringLiteral("2026-02-01"), dueDay);
    record.setupInvoicedRanges(ranges, items,
                               ranges.isEmpty() ? InvoiceRecord::itemsModeManual : InvoiceRecord::itemsModeAutomatic);
    // The second flag is true only for EUR.
    record.setupCurrencyCode(currency, currency == QStringLiteral("EUR"), false);
    record.setupLanguageCode(QStringLiteral("en_US"), InvoiceRecord::styleBaseColours);
    // `seal` comes after every setup call, so the record is complete before it is stored.
    record.seal();
    model.overwriteInvoiceRecord(std::nullopt, record);
}

// A project with ten weeks of work on two activities, the first half of February billed, and a
// few invoices in two currencies; stored once in the gallery's Model.
const GalleryProjects& galleryProjects()
{
    // The lambda runs once, on the first call; C++ guarantees the static is initialized a single
    // time, and later calls return the same struct.
    static const GalleryProjects projects = [] {
        GalleryProjects made;
        Model& model = galleryModel();
        ModelBuilder build(model);
        const std::optional<ProjectRecord> website = build.project(QStringLiteral("Website redesign"));
        const std::optional<ProjectRecord> empty = build.project(QStringLiteral("Annual report"), "#aa5500");
        const std::optional<ActivityRecord> code = build.activity(
            QStringLiteral("org.gnome.builder"), QStringLiteral("styles.css"), 111, QStringLiteral("development"));
        const std::optional<ActivityRecord> design = build.activity(
            QStringLiteral("org.inkscape.inkscape"), QStringLiteral("logo.svg"), 111, QStringLiteral("design"));
        const std::optional<ActivityRecord> mail = build.activity(
            QStringLiteral("org.gnome.evolution"), QStringLiteral("Inbox"), 111, QStringLiteral("email"));
        // If any builder call returned nothing, the struct comes back with ids of -1 and with no
        // history or invoices stored.
        if (!website || !empty || !code || !design || !mail)
            return made;
        made.website = website->databaseId();
        made.empty = empty->databaseId();
        // Walks a span of calendar days and skips Saturday and Sunday, which QDate::dayOfWeek
        // numbers 6 and 7.
        for (QDate date(2026, 1, 26); date <= QDate(2026, 3, 9); date = date.addDays(1)) {
            if (date.dayOfWeek() > 5)
                continue;
            // The seed varies times and lengths from day to day. For a date with day 3 and month
            // 2, the seed is 5. Work starts at 9:15, since (5 % 4) * 15 = 15. Code runs 3600 + (5
            // % 5) * 900 = 3600 s. Design starts at 13:15 and runs 1800 + (5 % 3) * 1200 = 4200 s.
            // No mail span is added because 5 is odd.
            const int seed = date.day() + date.month();
            const qint64 morning = localTime(date.year(), date.month(), date.day(), 9, (seed % 4) * 15);
            build.historySpan(*code, morning, 3600 + (seed % 5) * 900, made.website);
            build.historySpan(*design, morning + 4 * 3600, 1800 + (seed % 3) * 1200, made.website);
            if (seed % 2 == 0)
                build.historySpan(*mail, morning + 7 * 3600, 900, made.website);
        }
        // The first half of February is billed, day by day as the invoice window saves it.
        ProjectHistoryViewModel history(model, made.website);
        history.setMode(ProjectHistoryViewModel::allTimeMode);
        history.reloadData();
        for (const ProjectHistoryRow& row : history.rows()) {
            // Rows are a variant, and `get_if` returns null for rows that are not ProjectTotals,
            // so only day totals are considered. The window is half-open, so a day starting on the
            // 16th is left out.
            const auto* totals = std::get_if<ProjectTotals>(&row);
            if (totals && totals->startTime() >= localTime(2026, 2, 1) && totals->startTime() < localTime(2026, 2, 16))
                made.billedFebruary << InvoiceRange(totals->startTime(), totals->frameLength(), totals->duration());
        }
        // Only this first invoice is paid and carries the day ranges, which puts it in automatic
        // mode. The other three have no ranges, so they use manual items, and they are spread
        // across three currencies.
        storeInvoice(model, made.website, QStringLiteral("260216-1"), QStringLiteral("2026-03-02"), true,
                     QStringLiteral("EUR"), made.billedFebruary, {item(QStringLiteral("Website work"), 150000, "85")});
        storeInvoice(model, made.website, QStringLiteral("260301-1"), QStringLiteral("2026-03-09"), false,
                     QStringLiteral("EUR"), {}, {item(QStringLiteral("Logo design"), 36000, "95")});
        storeInvoice(model, made.website, QStringLiteral("260305-1"), QStringLiteral("2026-03-19"), false,
                     QStringLiteral("USD"), {}, {item(QStringLiteral("Hosting setup"), 5400, "120")});
        storeInvoice(model, made.website, QStringLiteral("260310-1"), QStringLiteral("2026-03-24"), false,
                     QStringLiteral("JPY"), {}, {item(QStringLiteral("Translation review"), 7200, "9000")});
        return made;
    }();
    return projects;
}

// The view model is fully configured before the controller takes ownership of it, and `refresh`
// runs after the fixed size is set.
ProjectHistoryController* historyOf(qint32 projectId, quint64 mode, bool selectable, QWidget* parent)
{
    auto* controller = new ProjectHistoryController(parent);
    auto viewModel = std::make_unique<ProjectHistoryViewModel>(galleryModel(), projectId);
    viewModel->setSelectionEnabled(selectable);
    viewModel->setMode(mode);
    controller->setViewModel(std::move(viewModel));
    controller->setFixedSize(520, 420);
    controller->refresh();
    return controller;
}

std::unique_ptr<QWidget> historyPage(quint64 mode, bool selectable)
{
    auto page = backdrop({});
    ProjectHistoryController* controller = historyOf(galleryProjects().website, mode, selectable, page.get());
    page->layout()->addWidget(controller);
    // Laid out as on screen, so scrolling knows the outline's height.
    page->show();
    QApplication::processEvents();
    QTreeView* outline = controller->outline();
    ProjectHistoryOutlineModel* rows = controller->outlineModel();
    // The all-time page unfolds and scrolls, and the selectable page pre-selects days; any other
    // mode and selection combination is left as loaded.
    if (mode == ProjectHistoryViewModel::allTimeMode) {
        // The last day unfolded, scrolled to the end as the panel shows recent work.
        const QModelIndex last = rows->index(rows->rowCount() - 1, 0);
        outline->expand(last);
        outline->scrollToBottom();
    } else if (selectable) {
        QList<InvoiceRange> chosen;
        // Takes the first three rows that `dayAt` reports as days and skips the rest. The
        // selection is applied after layout, once the outline has been filled.
        for (int row = 0; row < rows->rowCount() && chosen.size() < 3; ++row) {
            if (const std::optional<ProjectTotals> totals = rows->dayAt(rows->index(row, 0)))
                chosen << InvoiceRange(totals->startTime(), totals->frameLength(), totals->duration());
        }
        controller->setupWithSelection(chosen);
    }
    return page;
}

// Unlike `historyOf`, this page uses snapshot mode and feeds it the ranges stored with the paid
// invoice, so it shows that invoice's days.
std::unique_ptr<QWidget> savedInvoicePage()
{
    auto page = backdrop({});
    auto* controller = new ProjectHistoryController(page.get());
    auto viewModel = std::make_unique<ProjectHistoryViewModel>(galleryModel(), galleryProjects().website);
    viewModel->setSelectionEnabled(true);
    viewModel->setMode(ProjectHistoryViewModel::snapshotMode);
    controller->setViewModel(std::move(viewModel));
    controller->setupWithSavedRanges(galleryProjects().billedFebruary);
    controller->setFixedSize(520, 300);
    page->layout()->addWidget(controller);
    return page;
}

// The second project has no history spans, so its outline is empty.
std::unique_ptr<QWidget> emptyHistoryPage()
{
    auto page = backdrop({});
    page->layout()->addWidget(
        historyOf(galleryProjects().empty, ProjectHistoryViewModel::allTimeMode, false, page.get()));
    return page;
}

// The controller gets the gallery's dialog services, and its list is loaded for one project's
// invoices.
InvoicesTableController* invoiceList(qint32 projectId, QWidget* parent)
{
    auto* controller = new InvoicesTableController(galleryDialogs(), parent);
    controller->setViewModel(std::make_unique<InvoicesTableViewModel>(galleryModel()));
    controller->reloadDataForProject(projectId);
    controller->setFixedSize(560, 220);
    return controller;
}

std::unique_ptr<QWidget> invoicesPage()
{
    auto page = backdrop({});
    page->layout()->addWidget(invoiceList(galleryProjects().website, page.get()));
    return page;
}

// The popover of the second row drawn in place, under the right end of the row as the list opens
// it.
std::unique_ptr<QWidget> invoicePopoverPage()
{
    auto page = backdrop({});
    page->setFixedSize(600, 340);
    InvoicesTableController* list = invoiceList(galleryProjects().website, page.get());
    page->layout()->addWidget(list);
    // Aligned to the top left, so the fixed-size list sits in the page's corner and its rows are
    // where the anchor below is computed.
    page->layout()->setAlignment(list, Qt::AlignLeft | Qt::AlignTop);
    // Laid out as on screen, so the row is where the list finds it.
    page->show();
    QApplication::processEvents();

    auto* content = new InvoiceEditingPopoverController();
    // Row 1 is the second of the website project's four stored invoices.
    content->setupWithInvoice(*list->viewModel()->recordForRow(1));
    auto* popover = new CustomPopover(content, page.get());
    popover->setWindowFlags(Qt::Widget);
    content->viewWillAppear();
    popover->adjustSize();
    QTableView* table = list->tableView();
    const QRect row = table->visualRect(list->tableModel()->index(1, 0));
    // Same anchor as on the list: a strip 40 pixels wide at the row's right end, mapped into page
    // coordinates.
    const QPoint rowEnd = table->viewport()->mapTo(page.get(), QPoint(table->viewport()->width() - 40, row.top()));
    const QRect anchor(rowEnd, QSize(40, row.height()));
    popover->move(CustomPopover::placement(anchor, popover->size(), page->rect(), CustomPopover::Edge::below));
    popover->show();
    return page;
}

// The project with no invoices, so the list is empty.
std::unique_ptr<QWidget> emptyInvoicesPage()
{
    auto page = backdrop({});
    page->layout()->addWidget(invoiceList(galleryProjects().empty, page.get()));
    return page;
}

// Beside the two projects with history and invoices: one more active project, with a rule filing
// time into it, and two archived ones.
void addScreenProjects()
{
    // Runs once, through the static initializer. `galleryProjects` is called first, so the two
    // earlier projects are stored before these three. The rule files time into the new project
    // only when that project was created.
    static const bool added = [] {
        galleryProjects();
        ModelBuilder build(galleryModel());
        const std::optional<ProjectRecord> app = build.project(QStringLiteral("Mobile app"), "#8E44AD");
        build.project(QStringLiteral("Conference talk"), "#E67E22", true);
        build.project(QStringLiteral("Old website"), "#7F8C8D", true);
        if (app)
            build.rule(RuleSourceType::anySource, RuleMatchType::contains, QStringLiteral("figma"),
                       RuleTargetType::project, app->databaseId());
        return true;
    }();
    (void)added;
}

// Which panel to open for the selected project; `none` leaves every row unselected.
enum class ScreenPanel { history, invoices, none };

// The screen at its size with the website project selected (or nothing), laid out as on screen.
std::pair<std::unique_ptr<QWidget>, ProjectsController*> projectsScreen(ScreenPanel panel, int selectedTitleRow = -1)
{
    addScreenProjects();
    auto page = backdrop({});
    auto* screen = new ProjectsController(galleryServices(), page.get());
    screen->setViewModel(std::make_unique<ProjectsViewModel>(galleryModel()));
    screen->setFixedSize(900, 540);
    page->layout()->addWidget(screen);
    page->show();
    QApplication::processEvents();
    if (panel != ScreenPanel::none) {
        // A non-negative `selectedTitleRow` skips the search; otherwise the loop stops at the row
        // whose record has the website project's id.
        int row = selectedTitleRow;
        for (qsizetype at = 0; row < 0 && at < screen->viewModel()->rowsCount(); ++at) {
            const std::optional<ProjectRecord> project = screen->viewModel()->recordForRow(at);
            if (project && project->databaseId() == galleryProjects().website)
                row = int(at);
        }
        screen->tableView()->selectRow(row);
        // Switches the panel to the tab at index 1 after the row is selected, as a click on that
        // tab would.
        if (panel == ScreenPanel::invoices)
            screen->projectsPanel()->onTabClicked(1);
    }
    // Processing events a second time lets the selection and tab change take effect before a
    // popover is placed.
    QApplication::processEvents();
    // `screen` is a child of `page`, so the returned pointer stays valid only while the page
    // lives.
    return std::make_pair(std::move(page), screen);
}

// A popover content drawn in place at the screen's button, as the screen opens it.
void showPopoverInPlace(QWidget* page, QWidget* button, DelayedPopoverController* content)
{
    auto* popover = new CustomPopover(content, page);
    popover->setWindowFlags(Qt::Widget);
    content->viewWillAppear();
    popover->adjustSize();
    // The anchor is the button's whole rectangle in page coordinates, and the popover opens above
    // it.
    const QRect anchor(button->mapTo(page, QPoint(0, 0)), button->size());
    popover->move(CustomPopover::placement(anchor, popover->size(), page->rect(), CustomPopover::Edge::above));
    popover->show();
    // `raise` puts the popover over the page's other children, which were added before it.
    popover->raise();
}

std::unique_ptr<QWidget> screenPage(ScreenPanel panel)
{
    // Only the page is kept; the controller pointer is dropped.
    return projectsScreen(panel).first;
}

std::unique_ptr<QWidget> editingPopoverPage()
{
    auto [page, screen] = projectsScreen(ScreenPanel::history);
    auto* content = new ProjectEditingPopoverController();
    content->setupProject(screen->viewModel()->selectedProject(), screen->viewModel()->secondGroupTitleRow() - 1);
    showPopoverInPlace(page.get(), screen->editBtn(), content);
    // `page` is a structured binding, and such names are not moved implicitly on return, so
    // `std::move` is needed to return the unique_ptr.
    return std::move(page);
}

std::unique_ptr<QWidget> newProjectPopoverPage()
{
    auto [page, screen] = projectsScreen(ScreenPanel::none);
    auto* content = new ProjectEditingPopoverController();
    // Passing no project sets up the popover for a new project.
    content->setupProject(std::nullopt, screen->viewModel()->secondGroupTitleRow() - 1);
    showPopoverInPlace(page.get(), screen->addBtn(), content);
    return std::move(page);
}

std::unique_ptr<QWidget> archivedPopoverPage()
{
    addScreenProjects();
    // A temporary view model over the same Model counts the rows after the extra projects are
    // added. Its last index is passed as the row to select, so the website search is skipped.
    const qsizetype lastRow = ProjectsViewModel(galleryModel()).rowsCount() - 1;
    auto [page, screen] = projectsScreen(ScreenPanel::history, int(lastRow));
    auto* content = new ArchivedProjectPopoverController();
    content->setupProject(screen->viewModel()->selectedProject(), screen->viewModel()->secondGroupTitleRow() - 1);
    showPopoverInPlace(page.get(), screen->editBtn(), content);
    return std::move(page);
}

} // namespace

GALLERY_PAGES(projects)
{
    gallery.add(QStringLiteral("projects-history-all"),
                [] { return historyPage(ProjectHistoryViewModel::allTimeMode, false); });
    gallery.add(QStringLiteral("projects-history-uninvoiced-selection"),
                [] { return historyPage(ProjectHistoryViewModel::uninvoicedMode, true); });
    gallery.add(QStringLiteral("projects-history-saved-invoice"), savedInvoicePage);
    gallery.add(QStringLiteral("projects-history-empty"), emptyHistoryPage);
    gallery.add(QStringLiteral("projects-invoices"), invoicesPage);
    gallery.add(QStringLiteral("projects-invoices-popover"), invoicePopoverPage);
    gallery.add(QStringLiteral("projects-invoices-empty"), emptyInvoicesPage);
    gallery.add(QStringLiteral("projects-screen-history"), [] { return screenPage(ScreenPanel::history); });
    gallery.add(QStringLiteral("projects-screen-invoices"), [] { return screenPage(ScreenPanel::invoices); });
    gallery.add(QStringLiteral("projects-screen-empty"), [] { return screenPage(ScreenPanel::none); });
    gallery.add(QStringLiteral("projects-screen-editing-popover"), editingPopoverPage);
    gallery.add(QStringLiteral("projects-screen-new-project-popover"), newProjectPopoverPage);
    // The first function builds the page; the second runs on the shown page, clicking the add
    // button and then typing into whatever widget has focus.
    gallery.addOnScreen(
        QStringLiteral("projects-onscreen-new-project-typed"), [] { return screenPage(ScreenPanel::none); },
        [](QWidget& page) {
            // Finds the ProjectsController that `screenPage` created inside the page.
            page.findChild<ProjectsController*>()->addBtn()->click();
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Brochure"));
        });
    gallery.add(QStringLiteral("projects-screen-archived-popover"), archivedPopoverPage);
}
