// Pages of the chronological list of the timeline tab, on its own: a Sunday morning with
// ten-minute headers, pauses shown as idle rows with their add button, manual time with its remove
// button, rows on projects with their colour marks, and two rows selected.
#include "Gallery.h"

#include "FakeDialogs.h"
#include "ModelBuilder.h"
#include "core/TimeRange.h"
#include "timesheet/ChronoTableController.h"
#include "timesheet/ChronoTableModel.h"
#include "timesheet/TimesheetSharedViewModel.h"
#include "tracking/Model.h"

#include <QDateTime>
#include <QItemSelectionModel>
#include <QLayout>
#include <QTableView>

namespace {

FakeDialogs& dialogs()
{
    static FakeDialogs fakeDialogs;
    return fakeDialogs;
}

// Seconds of a local time on Sunday 8 March 2026, two days before the gallery's today, so the
// other timesheet pages' days stay as they are.
qint64 sundayAt(int hour, int minute, int second = 0)
{
    return QDateTime(QDate(2026, 3, 8), QTime(hour, minute, second)).toSecsSinceEpoch();
}

void storeSunday()
{
    static bool stored = false;
    if (stored)
        return;
    stored = true;
    ModelBuilder build(galleryModel());
    const auto site = build.project(QStringLiteral("Garden club site"), QStringLiteral("#2A9D8F"));
    const int siteId = site ? site->databaseId() : -1;
    const auto editor = build.activity(QStringLiteral("org.gnome.TextEditor"), QStringLiteral("schedule.md"), 111,
                                       QStringLiteral("development"));
    const auto browser = build.activity(QStringLiteral("org.mozilla.firefox"), QStringLiteral("seeds.example.org"), 222,
                                        QStringLiteral("reference"));
    const auto mail =
        build.activity(QStringLiteral("org.gnome.Evolution"), QStringLiteral("Inbox"), 111, QStringLiteral("email"));
    const auto video = build.activity(QStringLiteral("org.mozilla.firefox"), QStringLiteral("video.example.com"), 222,
                                      QStringLiteral("videos"));
    if (!editor || !browser || !mail || !video)
        return;
    struct Span {
        const std::optional<ActivityRecord>& activity;
        int hour, minute, second, seconds, project;
    };
    const Span spans[] = {
        {mail, 8, 52, 0, 250, -1},        {editor, 8, 56, 10, 470, siteId}, {browser, 9, 4, 0, 140, siteId},
        {editor, 9, 6, 20, 500, siteId},  {video, 9, 14, 40, 380, -1},      {mail, 9, 21, 0, 95, -1},
        {editor, 9, 58, 30, 560, siteId}, {browser, 10, 7, 50, 130, -1},
    };
    for (const Span& span : spans)
        build.historySpan(*span.activity, sundayAt(span.hour, span.minute, span.second), span.seconds, span.project);
    build.manualTime(QStringLiteral("Seed swap call"), sundayAt(9, 25), 1800, siteId);
}

std::unique_ptr<QWidget> listPage()
{
    storeSunday();
    auto page = backdrop({});
    page->setFixedSize(440, 720);
    auto* shared = new TimesheetSharedViewModel(galleryModel(), page.get());
    shared->loadDay(TimeRange::withBounds(sundayAt(5, 0), sundayAt(5, 0) + 86400));
    auto* list = new ChronoTableController(dialogs(), page.get());
    auto viewModel = std::make_unique<ChronoTableViewModel>(galleryModel());
    viewModel->setShared(shared);
    list->setViewModel(std::move(viewModel));
    list->reloadData();
    page->layout()->addWidget(list);
    list->selectRanges(QList<TimeRange>{TimeRange::withBounds(sundayAt(8, 56, 10), sundayAt(9, 6, 20))});
    list->scrollToTimestamp(sundayAt(8, 52));
    return page;
}

} // namespace

GALLERY_PAGES(chrono)
{
    gallery.add(QStringLiteral("chrono-list"), listPage);
}
