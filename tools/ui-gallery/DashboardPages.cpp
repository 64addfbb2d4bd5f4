// Pages of the dashboard: today, this week, during a pause, and the share window with its picture.
#include "Gallery.h"

#include "FakeDialogs.h"
#include "ModelBuilder.h"
#include "core/Clock.h"
#include "core/State.h"
#include "core/TimeTools.h"
#include "reports/DashboardController.h"
#include "reports/DashboardViewModel.h"
#include "reports/ShareWindowController.h"
#include "reports/ShareWindowViewModel.h"
#include "shell/kit/FrameTools.h"
#include "tracking/Model.h"

#include <QLabel>
#include <QTemporaryDir>

namespace {

struct Work {
    const char* app;
    const char* category;
    int minutes;
};

// A working day: per hour from the day start, what the hour held.
const QList<QList<Work>>& dayPattern()
{
    static const QList<QList<Work>> pattern = {
        {},
        {},
        {{"Code", "development", 35}, {"Mail", "email", 10}, {"News", "news", 5}},
        {{"Code", "development", 48}, {"Docs", "documents", 6}},
        {{"Figma", "design", 30}, {"Mail", "email", 12}, {"Videos", "videos", 10}},
        {{"Code", "development", 20}, {"Files", "files", 8}, {"Social", "social", 18}},
        {{"Docs", "documents", 40}, {"Mail", "email", 15}},
        {{"Code", "development", 52}},
        {{"Figma", "design", 25}, {"News", "news", 12}, {"Calendar", "general", 10}},
        {{"Code", "development", 45}, {"Mail", "email", 5}},
    };
    return pattern;
}

// Stores the same kind of day on the days before today, lighter or heavier, and today up to now.
void seedHistory(Model& model)
{
    static bool seeded = false;
    if (seeded)
        return;
    seeded = true;
    ModelBuilder build(model);
    const qint64 now = model.clock().now();
    const qint64 today = TimeTools::userDayStartTimeStamp(now, model.state()->dayStartTime());
    // Percent of the pattern each day holds, from 9 days ago to today.
    const int loads[] = {60, 0, 95, 80, 100, 70, 40, 0, 85, 90};
    const int dayCount = int(std::size(loads));
    for (int offset = 0; offset < dayCount; ++offset) {
        const qint64 dayStart = today - qint64(dayCount - 1 - offset) * TimeTools::secondsPerDay;
        const int load = loads[offset];
        for (int hour = 0; hour < dayPattern().size(); ++hour) {
            qint64 at = dayStart + hour * 3600;
            for (const Work& work : dayPattern().at(hour)) {
                const qint64 seconds = qint64(work.minutes) * 60 * load / 100;
                if (seconds <= 0 || at + seconds > now)
                    continue;
                const std::optional<ActivityRecord> activity =
                    build.activity(QStringLiteral("org.example.") + QLatin1String(work.app), QStringLiteral("window"),
                                   111, QLatin1String(work.category));
                if (activity)
                    build.historySpan(*activity, at, seconds);
                at += seconds;
            }
        }
    }
}

// The dashboard on the window's background, showing the period.
std::unique_ptr<QWidget> dashboardPage(qint64 periodCode)
{
    Model& model = galleryModel();
    seedHistory(model);
    auto page = std::make_unique<QWidget>();
    FrameTools::applyThemeBackground(*page);
    auto* dashboard = new DashboardController(galleryServices(), page.get());
    dashboard->setViewModel(std::make_unique<DashboardViewModel>(model));
    dashboard->updateDisplayedDuration(
        TimeTools::rangeFromDisplayPeriod(periodCode, model.state()->dayStartTime(), model.clock()));
    page->setFixedSize(dashboard->size());
    return page;
}

std::unique_ptr<QWidget> pausedPage()
{
    State& state = *galleryModel().state();
    state.enterPrivateModeFor(42);
    std::unique_ptr<QWidget> page = dashboardPage(DisplayPeriod::today);
    // The pause ends with the page, so later pages see tracking as usual.
    QObject::connect(page.get(), &QObject::destroyed, [&state] { state.exitPrivateMode(); });
    return page;
}

std::unique_ptr<QWidget> shareWindowPage()
{
    Model& model = galleryModel();
    seedHistory(model);
    auto window =
        std::make_unique<ShareWindowController>(galleryDialogs(), std::make_unique<ShareWindowViewModel>(model));
    window->updateDisplayedDuration(
        TimeTools::rangeFromDisplayPeriod(DisplayPeriod::last7Days, model.state()->dayStartTime(), model.clock()));
    return window;
}

// The picture as the share window saves it, read back from its PNG file and shown on a dark ground
// so its clear corners show.
std::unique_ptr<QWidget> sharePicturePage()
{
    std::unique_ptr<QWidget> window = shareWindowPage();
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Zentalo-stats.png"));
    galleryDialogs().queuePath(path);
    static_cast<ShareWindowController*>(window.get())->onSaveBtn();
    auto* picture = new QLabel;
    picture->setPixmap(QPixmap::fromImage(QImage(path)));
    picture->setContentsMargins(12, 12, 12, 12);
    picture->setAutoFillBackground(true);
    QPalette palette = picture->palette();
    palette.setColor(QPalette::Window, QColor(40, 40, 40));
    picture->setPalette(palette);
    return std::unique_ptr<QWidget>(picture);
}

} // namespace

GALLERY_PAGES(dashboard)
{
    gallery.add(QStringLiteral("dashboard-today"), [] { return dashboardPage(DisplayPeriod::today); });
    gallery.add(QStringLiteral("dashboard-this-week"), [] { return dashboardPage(DisplayPeriod::thisWeek); });
    gallery.add(QStringLiteral("dashboard-this-month"), [] { return dashboardPage(DisplayPeriod::thisMonth); });
    gallery.add(QStringLiteral("dashboard-paused"), pausedPage);
    gallery.add(QStringLiteral("dashboard-share-window"), shareWindowPage);
    gallery.add(QStringLiteral("dashboard-share-picture"), sharePicturePage);
}
