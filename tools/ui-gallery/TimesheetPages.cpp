// Pages of the timesheet section: the section on each kind of tab, the hours timesheet with its
// rows, a chosen 10-minute block in project colours and its open column menu, and, over
// yesterday's work, the journal with expanded blocks and the project manager with both lists.
#include "Gallery.h"

#include "FakeDialogs.h"
#include "ModelBuilder.h"
#include "core/TimeRange.h"
#include "shell/kit/CustomTableHeader.h"
#include "shell/kit/FrameTools.h"
#include "shell/kit/StyledSegmentedControl.h"
#include "timesheet/HrTimesheetController.h"
#include "timesheet/HrTimesheetTableModel.h"
#include "timesheet/HrTimesheetTableTimelineCellView.h"
#include "timesheet/JournalController.h"
#include "timesheet/JournalOutlineModel.h"
#include "timesheet/NoteEditingPopoverController.h"
#include "timesheet/ProjectManagerController.h"
#include "timesheet/TimelineController.h"
#include "timesheet/TimelineTrackingTableView.h"
#include "timesheet/TimesheetController.h"
#include "timesheet/TimesheetSharedViewModel.h"
#include "tracking/Model.h"

#include <QApplication>
#include <QDateTime>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTimer>
#include <QTreeView>

namespace {

// A morning of work from 06:00 to 10:50, stored once: editing and building on a client's project,
// mail, chat, a video break and manual time for a meeting.
void storeMorning()
{
    static bool stored = false;
    if (stored)
        return;
    stored = true;
    ModelBuilder build(galleryModel());
    const auto client = build.project(QStringLiteral("Client website"), QStringLiteral("#E0703C"));
    const auto internal = build.project(QStringLiteral("Internal tools"), QStringLiteral("#6A5ACD"));
    const int clientId = client ? client->databaseId() : -1;
    const int internalId = internal ? internal->databaseId() : -1;
    const auto editor = build.activity(QStringLiteral("org.gnome.TextEditor"), QStringLiteral("index.html"), 111,
                                       QStringLiteral("development"));
    const auto styles = build.activity(QStringLiteral("org.gnome.TextEditor"), QStringLiteral("styles.css"), 111,
                                       QStringLiteral("development"));
    const auto terminal = build.activity(QStringLiteral("org.gnome.Terminal"), QStringLiteral("make test"), 111,
                                         QStringLiteral("development"));
    const auto docs = build.activity(QStringLiteral("org.mozilla.firefox"), QStringLiteral("developer.mozilla.org"),
                                     222, QStringLiteral("reference"));
    const auto mail =
        build.activity(QStringLiteral("org.gnome.Evolution"), QStringLiteral("Inbox"), 111, QStringLiteral("email"));
    const auto chat = build.activity(QStringLiteral("org.mozilla.firefox"), QStringLiteral("chat.example.org"), 222,
                                     QStringLiteral("social"));
    const auto video = build.activity(QStringLiteral("org.mozilla.firefox"), QStringLiteral("video.example.com"), 222,
                                      QStringLiteral("videos"));
    const auto news = build.activity(QStringLiteral("org.mozilla.firefox"), QStringLiteral("news.example.net"), 222,
                                     QStringLiteral("news"));
    if (!editor || !styles || !terminal || !docs || !mail || !chat || !video || !news)
        return;
    struct Span {
        const std::optional<ActivityRecord>& activity;
        int hour, minute, seconds, project;
    };
    const Span spans[] = {
        {mail, 6, 2, 540, -1},
        {news, 6, 11, 420, -1},
        {editor, 6, 20, 1500, clientId},
        {docs, 6, 45, 300, clientId},
        {editor, 6, 50, 480, -1},
        {terminal, 7, 0, 900, internalId},
        {chat, 7, 15, 240, -1},
        {styles, 7, 19, 1260, clientId},
        {video, 7, 40, 600, -1},
        {mail, 7, 52, 360, -1},
        {editor, 8, 30, 1800, clientId},
        {docs, 9, 5, 420, clientId},
        {styles, 9, 12, 900, clientId},
        {chat, 9, 27, 180, -1},
        {terminal, 9, 30, 600, internalId},
        {news, 9, 41, 300, -1},
        {mail, 9, 46, 240, -1},
        {editor, 10, 0, 1200, clientId},
        {terminal, 10, 20, 420, internalId},
        {docs, 10, 27, 200, -1},
        {chat, 10, 31, 150, -1},
        {video, 10, 34, 500, -1},
        {styles, 10, 43, 380, clientId},
    };
    for (const Span& span : spans)
        build.historySpan(*span.activity, galleryTodayAt(span.hour, span.minute), span.seconds, span.project);
    build.manualTime(QStringLiteral("Planning meeting"), galleryTodayAt(8, 0), 1500, clientId);
}

// An empty page in the window's colour.
std::unique_ptr<QWidget> windowColouredPage()
{
    auto page = std::make_unique<QWidget>();
    FrameTools::applyThemeBackground(*page);
    return page;
}

// The hours tab on today in a page of its own size.
std::pair<std::unique_ptr<QWidget>, HrTimesheetController*> hoursPage()
{
    storeMorning();
    std::unique_ptr<QWidget> page = windowColouredPage();
    // Made before the shared day model, so it goes before it too.
    auto* hours = new HrTimesheetController(galleryServices(), page.get());
    auto* shared = new TimesheetSharedViewModel(galleryModel(), page.get());
    shared->changeTimeRange(shared->todayRange());
    auto viewModel = std::make_unique<HrTimesheetViewModel>(galleryModel());
    viewModel->setShared(shared);
    hours->setViewModel(std::move(viewModel));
    hours->setGeometry(0, 12, 1000, 640);
    page->setFixedSize(1000, 652);
    hours->refresh();
    return {std::move(page), hours};
}

std::unique_ptr<QWidget> hoursWithMenu()
{
    auto [page, hours] = hoursPage();
    // The column menu drawn in place under the right column's header, where a click opens it.
    QTableView* table = hours->tableView();
    constexpr int column = HrTimesheetTableModel::rightColumn;
    QMenu* menu = hours->headerMenu();
    menu->setParent(page.get());
    menu->setWindowFlags(Qt::Widget);
    menu->setActiveAction(menu->actions().at(4));
    menu->adjustSize();
    menu->show();
    // Placed once the page is laid out, when the columns have their widths.
    QWidget* pageWidget = page.get();
    QTimer::singleShot(0, menu, [menu, table, pageWidget] {
        const QHeaderView* header = table->horizontalHeader();
        menu->move(header->mapTo(
            pageWidget, QPoint(header->sectionViewportPosition(column) + 24, CustomTableHeaderView::headerHeight - 4)));
    });
    return std::move(page);
}

std::unique_ptr<QWidget> hoursWithBlockInProjectColours()
{
    auto [page, hours] = hoursPage();
    hours->viewModel()->setShowProjectTimeline(true);
    if (auto* strip =
            qobject_cast<HrTimesheetTableTimelineCellView*>(hours->cellView(1, HrTimesheetTableModel::timelineColumn)))
        strip->buttons().at(1)->click();
    return std::move(page);
}

// The section with one of its tabs chosen, as a click on the tab chooses it.
std::unique_ptr<QWidget> sectionPage(int segment)
{
    storeMorning();
    std::unique_ptr<QWidget> page = windowColouredPage();
    auto* section = new TimesheetController(galleryServices(), page.get());
    section->assignRootViewModel(new CommonViewModel(galleryModel(), section));
    section->switchToTimestamp(0);
    section->loadViewIfNeeded();
    section->tabSelection()->setSelectedSegment(segment);
    emit section->tabSelection()->segmentClicked(segment);
    section->setGeometry(QRect(QPoint(), section->size()));
    page->setFixedSize(section->size());
    return page;
}

// Seconds of a local time yesterday (the gallery's clock: Tuesday 10 March 2026, 11:00).
qint64 yesterdayAt(int hour, int minute, int second = 0)
{
    const QDateTime now = QDateTime::fromSecsSinceEpoch(galleryModel().clock().now());
    return QDateTime(now.date().addDays(-1), QTime(hour, minute, second)).toSecsSinceEpoch();
}

// Yesterday from 09:00: a design project, a client's site, mail and some browsing, stored once.
void storeYesterday()
{
    static bool stored = false;
    if (stored)
        return;
    stored = true;
    ModelBuilder build(galleryModel());
    const auto redesign = build.project(QStringLiteral("Shop redesign"), QStringLiteral("#2E9E6A"));
    const auto support = build.project(QStringLiteral("Customer support"), QStringLiteral("#D9534F"));
    const int redesignId = redesign ? redesign->databaseId() : -1;
    const int supportId = support ? support->databaseId() : -1;
    const auto sketch = build.activity(QStringLiteral("org.inkscape.Inkscape"), QStringLiteral("checkout-flow.svg"),
                                       111, QStringLiteral("design"));
    const auto notes = build.activity(QStringLiteral("org.gnome.TextEditor"), QStringLiteral("release-notes.md"), 111,
                                      QStringLiteral("documents"));
    const auto tickets = build.activity(QStringLiteral("org.mozilla.firefox"), QStringLiteral("tickets.example.com"),
                                        222, QStringLiteral("management"));
    const auto mail =
        build.activity(QStringLiteral("org.gnome.Evolution"), QStringLiteral("Inbox"), 111, QStringLiteral("email"));
    const auto news = build.activity(QStringLiteral("org.mozilla.firefox"), QStringLiteral("news.example.net"), 222,
                                     QStringLiteral("news"));
    if (!sketch || !notes || !tickets || !mail || !news)
        return;
    struct Span {
        const std::optional<ActivityRecord>& activity;
        int hour, minute, second, seconds, project;
    };
    const Span spans[] = {
        {mail, 9, 0, 10, 130, -1},          {sketch, 9, 2, 20, 250, redesignId}, {news, 9, 6, 30, 75, -1},
        {tickets, 9, 7, 45, 95, supportId}, {sketch, 9, 9, 30, 400, redesignId}, {notes, 9, 16, 10, 140, -1},
        {mail, 9, 18, 30, 45, supportId},   {tickets, 9, 20, 0, 600, supportId}, {sketch, 9, 31, 0, 1500, redesignId},
        {news, 9, 56, 0, 180, -1},          {notes, 10, 0, 0, 900, -1},          {mail, 10, 15, 0, 300, -1},
    };
    for (const Span& span : spans)
        build.historySpan(*span.activity, yesterdayAt(span.hour, span.minute, span.second), span.seconds, span.project);
}

// The shared day model on yesterday, owned by the page.
TimesheetSharedViewModel* yesterday(QWidget* page)
{
    auto* shared = new TimesheetSharedViewModel(galleryModel(), page);
    const qint64 start = yesterdayAt(5, 0);
    shared->changeTimeRange(TimeRange{start, start + 86400, DisplayPeriod::customDay, 0, 86399});
    return shared;
}

std::unique_ptr<QWidget> journalPage()
{
    storeYesterday();
    std::unique_ptr<QWidget> page = windowColouredPage();
    auto* journal = new JournalController(galleryServices(), page.get());
    auto viewModel = std::make_unique<JournalViewModel>(galleryModel());
    viewModel->setShared(yesterday(page.get()));
    journal->setViewModel(std::move(viewModel));
    journal->setGeometry(0, 12, 1000, 640);
    page->setFixedSize(1000, 652);
    journal->refresh();
    QTreeView* outline = journal->outline();
    const JournalOutlineModel* rows = journal->outlineModel();
    // The 09:00 block open with its 09:06 minute open.
    const QModelIndex block = rows->index(0, 0);
    outline->expand(block);
    outline->expand(rows->index(4, 0, block));
    return page;
}

std::unique_ptr<QWidget> projectManagerPage()
{
    storeYesterday();
    std::unique_ptr<QWidget> page = windowColouredPage();
    auto* manager = new ProjectManagerController(galleryServices(), page.get());
    auto viewModel = std::make_unique<ProjectManagerViewModel>(galleryModel());
    viewModel->setShared(yesterday(page.get()));
    manager->setViewModel(std::move(viewModel));
    manager->setGeometry(0, 12, 1000, 640);
    page->setFixedSize(1000, 652);
    manager->refresh();
    return page;
}

// The timeline tab on today's morning: a note of several lines on the 08:00 row and a selection
// dragged over the 10 o'clock boundary, so it shows in two rows and selects the list's rows in it.
std::unique_ptr<QWidget> timelinePage()
{
    storeMorning();
    static bool noteStored = false;
    if (!noteStored) {
        noteStored = true;
        ModelBuilder(galleryModel())
            .note(galleryTodayAt(8, 0), QStringLiteral("Planning meeting with the client: agreed on the new checkout "
                                                       "flow, the launch date and who writes the release notes."));
    }
    std::unique_ptr<QWidget> page = windowColouredPage();
    auto* timeline = new TimelineController(galleryServices(), page.get());
    auto* shared = new TimesheetSharedViewModel(galleryModel(), page.get());
    shared->changeTimeRange(shared->todayRange());
    auto viewModel = std::make_unique<TimelineViewModel>(galleryModel());
    viewModel->setShared(shared);
    timeline->setViewModel(std::move(viewModel));
    timeline->setGeometry(0, 12, 1100, 700);
    page->setFixedSize(1100, 712);
    // After the refresh that showing the page runs, once the list has its size.
    QTimer::singleShot(0, timeline, [timeline] {
        QApplication::processEvents();
        timeline->tableView()->scrollToRow(3);
        timeline->onMouseDown(galleryTodayAt(9, 40, 30));
        timeline->onMouseDragged(galleryTodayAt(10, 4, 10));
    });
    return page;
}

// The note popover after the store refused its note (a full disk): the text is still there, with the
// line saying it could not be saved and the Discard button.
std::unique_ptr<QWidget> refusedNotePage()
{
    auto popover = std::make_unique<NoteEditingPopoverController>();
    popover->setOnNoteChanged([](const std::optional<NoteRecord>&, const std::optional<NoteRecord>&) { return false; });
    popover->setupWithNote(std::nullopt, galleryTodayAt(9, 0));
    popover->viewWillAppear();
    popover->noteField()->setPlainText(QStringLiteral("Call the printer about the proofs of the spring catalogue"));
    popover->viewWillDisappear();
    popover->viewWillAppear();
    return backdrop({popover.release()});
}

} // namespace

GALLERY_PAGES(timesheet)
{
    gallery.add(QStringLiteral("timesheet-hours"), [] { return hoursPage().first; });
    gallery.add(QStringLiteral("timesheet-hours-menu"), hoursWithMenu);
    gallery.add(QStringLiteral("timesheet-hours-block"), hoursWithBlockInProjectColours);
    gallery.add(QStringLiteral("timesheet-section"),
                [] { return sectionPage(TimesheetController::hoursTimesheetSegment); });
    gallery.add(QStringLiteral("timesheet-section-journal"),
                [] { return sectionPage(TimesheetController::journalSegment); });
    gallery.add(QStringLiteral("timesheet-journal"), journalPage);
    gallery.add(QStringLiteral("timesheet-project-manager"), projectManagerPage);
    gallery.add(QStringLiteral("timesheet-timeline"), timelinePage);
    gallery.add(QStringLiteral("timesheet-note-not-saved"), refusedNotePage);
}
