// Pages of the timesheet's journal and project manager tabs, over yesterday's work (today's belongs
// to the hours pages): the journal with a block and a minute expanded and a selection, and the
// project manager with unassigned time on the left and a project on the right.
#include "Gallery.h"

#include "FakeDialogs.h"
#include "ModelBuilder.h"
#include "core/TimeRange.h"
#include "shell/kit/ThemeManager.h"
#include "timesheet/JournalController.h"
#include "timesheet/JournalOutlineModel.h"
#include "timesheet/ProjectManagerController.h"
#include "timesheet/TimesheetSharedViewModel.h"
#include "tracking/Model.h"

#include <QDateTime>
#include <QItemSelectionModel>
#include <QTreeView>

namespace {

FakeDialogs& dialogs()
{
    static FakeDialogs fakeDialogs;
    return fakeDialogs;
}

ScreenServices services()
{
    return ScreenServices{dialogs(), [](const QUrl&) { return true; }, {}};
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

std::unique_ptr<QWidget> windowColouredPage()
{
    auto page = std::make_unique<QWidget>();
    QPalette palette = page->palette();
    palette.setColor(QPalette::Window, ThemeManager::sharedInstance().background());
    page->setPalette(palette);
    page->setAutoFillBackground(true);
    return page;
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
    auto* journal = new JournalController(services(), page.get());
    auto viewModel = std::make_unique<JournalViewModel>(galleryModel());
    viewModel->setShared(yesterday(page.get()));
    journal->setViewModel(std::move(viewModel));
    journal->setGeometry(0, 12, 1000, 640);
    page->setFixedSize(1000, 652);
    journal->refresh();
    QTreeView* outline = journal->outline();
    const JournalOutlineModel* rows = journal->outlineModel();
    // The 09:00 block open with its 09:06 minute open, and the minute 09:08 selected.
    const QModelIndex block = rows->index(0, 0);
    outline->expand(block);
    outline->expand(rows->index(4, 0, block));
    outline->selectionModel()->select(rows->index(6, 0, block),
                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
    return page;
}

std::unique_ptr<QWidget> projectManagerPage()
{
    storeYesterday();
    std::unique_ptr<QWidget> page = windowColouredPage();
    auto* manager = new ProjectManagerController(services(), page.get());
    auto viewModel = std::make_unique<ProjectManagerViewModel>(galleryModel());
    viewModel->setShared(yesterday(page.get()));
    manager->setViewModel(std::move(viewModel));
    manager->setGeometry(0, 12, 1000, 640);
    page->setFixedSize(1000, 652);
    manager->refresh();
    return page;
}

} // namespace

GALLERY_PAGES(timesheettabs)
{
    gallery.add(QStringLiteral("timesheet-journal"), journalPage);
    gallery.add(QStringLiteral("timesheet-project-manager"), projectManagerPage);
}
