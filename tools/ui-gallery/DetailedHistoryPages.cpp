// Pages of the detailed history: the screen in each of its five modes and in an application's
// windows, over a morning of tracked time, the ignored mode with nothing ignored, and the category
// picker as the editing popovers show it.
#include "Gallery.h"
#include "HistoryMorning.h"

#include "FakeDialogs.h"
#include "ModelBuilder.h"
#include "ModelFixture.h"
#include "core/State.h"
#include "core/TimeTools.h"
#include "core/Title.h"
#include "reports/DetailedHistoryController.h"
#include "shell/base/CategorySelectionController.h"
#include "shell/base/CommonViewModel.h"
#include "shell/kit/StyledSegmentedControl.h"
#include "tracking/Model.h"

#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The screen over the Model's today, in the mode.
DetailedHistoryController* historyScreenOver(Model& model, qint64 mode)
{
    model.state()->uiState().setTimeRange(
        TimeTools::rangeFromDisplayPeriod(DisplayPeriod::today, model.state()->dayStartTime(), model.clock()));
    auto* screen = new DetailedHistoryController(galleryServices());
    screen->setViewModel(std::make_unique<DetailedHistoryViewModel>(model));
    if (mode != DetailedHistoryViewModel::activitiesMode) {
        screen->typeSelection()->setSelectedSegment(static_cast<int>(mode - 1));
        screen->onTypeSelectionChanged(static_cast<int>(mode - 1));
    }
    screen->refresh();
    return screen;
}

// The screen over the morning, in the mode, with the row selected (-1 none).
DetailedHistoryController* historyScreen(qint64 mode, int selectedRow = -1)
{
    storeMorning();
    DetailedHistoryController* screen = historyScreenOver(galleryModel(), mode);
    if (selectedRow >= 0)
        screen->tableView()->selectRow(selectedRow);
    return screen;
}

std::unique_ptr<QWidget> screenPage(DetailedHistoryController* screen)
{
    screen->setFixedSize(900, 580);
    return std::unique_ptr<QWidget>(screen);
}

// The ignored mode of a Model of its own, where the user has ignored nothing yet.
std::unique_ptr<QWidget> nothingIgnoredPage()
{
    static ModelFixture fixture;
    if (!fixture.model) {
        fixture.start();
        ModelBuilder build(*fixture.model);
        if (const auto activity = build.activity(QStringLiteral("org.gnome.TextEditor"), QStringLiteral("notes.md")))
            build.historySpan(*activity, fixture.model->clock().now() - 3600, 1200);
    }
    return screenPage(historyScreenOver(*fixture.model, DetailedHistoryViewModel::ignoredMode));
}

std::unique_ptr<QWidget> drillDownPage()
{
    DetailedHistoryController* screen = historyScreen(DetailedHistoryViewModel::activitiesMode);
    screen->onViewAppWindowList(QStringLiteral("org.gnome.TextEditor"));
    return screenPage(screen);
}

std::unique_ptr<QWidget> searchPage()
{
    DetailedHistoryController* screen = historyScreen(DetailedHistoryViewModel::activitiesMode);
    screen->searchField()->setText(QStringLiteral("cafe"));
    return screenPage(screen);
}

// A picker as a popover shows it, with a caption saying which host it stands for.
QWidget* pickerCard(const QString& caption, bool general, bool create,
                    const std::function<void(CommonViewModel&, CategorySelectionViewModel&)>& prepare)
{
    auto* card = new QWidget;
    card->setFixedWidth(300);
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(new QLabel(caption));
    auto* picker = new CategorySelectionController;
    picker->setShowGeneralProductivityOption(general);
    picker->setShowCategoryAdding(create);
    CommonViewModel owner(galleryModel());
    std::shared_ptr<CategorySelectionViewModel> model = owner.categorySelectionViewModel();
    prepare(owner, *model);
    picker->setupWithViewModel(model);
    layout->addWidget(picker);
    return card;
}

std::unique_ptr<QWidget> pickerPage()
{
    Model& model = galleryModel();
    const int development = model.categoryIdByName(QStringLiteral("development"));
    return backdrop(
        {pickerCard(
             QStringLiteral("An activity filed under Development"), false, true,
             [development](CommonViewModel&, CategorySelectionViewModel& picks) { picks.selectCategory(development); }),
         pickerCard(QStringLiteral("An alert for all neutral time"), true, false,
                    [](CommonViewModel&, CategorySelectionViewModel& picks) {
                        picks.setSelectedProductivity(0);
                        picks.setIgnoreCategorySelection(true);
                    }),
         pickerCard(QStringLiteral("Nothing picked yet for distracting time"), false, false,
                    [](CommonViewModel&, CategorySelectionViewModel& picks) { picks.setSelectedProductivity(-1); })});
}

} // namespace

void storeMorning()
{
    static bool stored = false;
    if (stored)
        return;
    stored = true;
    Model& model = galleryModel();
    ModelBuilder builder(model);
    const qint64 now = model.clock().now();
    qint64 next = now - 5 * 3600 - 1800;
    const auto track = [&](const char* bundleId, const char* title, int source, const char* category, qint64 seconds) {
        const std::optional<ActivityRecord> activity = builder.activity(
            QString::fromLatin1(bundleId), QString::fromUtf8(title), source, QString::fromLatin1(category));
        if (activity)
            builder.historySpan(*activity, next, seconds);
        next += seconds;
        return activity;
    };
    // An application's own activity follows the application's category: the user filed these.
    const auto fileApplication = [&](const char* bundleId, const char* name, const char* category) {
        if (const std::optional<ActivityRecord> own = builder.activity(
                QString::fromLatin1(bundleId), QString::fromLatin1(name), TitleSource::applicationName)) {
            const AppRecord& app = *own->app();
            model.overwriteAppRecord(app,
                                     AppRecord(app.databaseId(), app.bundleId(), app.localizedName(),
                                               builder.categoryId(QString::fromLatin1(category)), app.trackWindows(),
                                               app.showWindowsAsActivities(), app.isIgnored()));
        }
    };
    fileApplication("org.gnome.Terminal", "Terminal", "development");
    fileApplication("org.gnome.Chess", "Chess", "games");
    builder.manualActivity(QStringLiteral("Team meeting"), QStringLiteral("management"));
    track("org.gnome.TextEditor", "TextEditor", TitleSource::applicationName, "development", 300);
    track("org.gnome.TextEditor", "report.tex", TitleSource::windowTitle, "development", 4380);
    track("org.gnome.TextEditor", "notes.md", TitleSource::windowTitle, "development", 1260);
    track("org.gnome.TextEditor", "todo.txt", TitleSource::windowTitle, "development", 540);
    track("org.gnome.Terminal", "Terminal", TitleSource::applicationName, "development", 2280);
    track("org.mozilla.firefox", "doc.qt.io", TitleSource::webDomain, "reference", 1920);
    track("com.slack.Slack", "#release", TitleSource::slackChannel, "email", 1140);
    track("org.mozilla.firefox", "news.example.com", TitleSource::webDomain, "news", 780);
    track("org.mozilla.firefox", "A talk on type systems", TitleSource::youtubeVideo, "videos", 1500);
    track("org.mozilla.firefox", "café-crème.fr", TitleSource::webDomain, "uncategorized", 420);
    track("org.gnome.Evince", "Evince", TitleSource::applicationName, "uncategorized", 660);
    track("org.mozilla.firefox", "forum.example.org", TitleSource::webDomain, "uncategorized", 240);
    const auto chess = track("org.gnome.Chess", "Chess", TitleSource::applicationName, "games", 600);
    const auto shop = track("org.mozilla.firefox", "shop.example.net", TitleSource::webDomain, "shopping", 360);
    builder.manualTime(QStringLiteral("Team meeting"), next, 1800);

    // The user ignores a game and a shop.
    if (chess && chess->app()) {
        const AppRecord& app = *chess->app();
        model.overwriteAppRecord(app, AppRecord(app.databaseId(), app.bundleId(), app.localizedName(), app.categoryId(),
                                                app.trackWindows(), app.showWindowsAsActivities(), true));
    }
    if (shop)
        model.overwriteActivityRecord(
            shop, ActivityRecord(shop->databaseId(), shop->title(), shop->app(), shop->categoryId(), true));
}

GALLERY_PAGES(history)
{
    gallery.add(QStringLiteral("history-activities"),
                [] { return screenPage(historyScreen(DetailedHistoryViewModel::activitiesMode, 1)); });
    gallery.add(QStringLiteral("history-uncategorized"),
                [] { return screenPage(historyScreen(DetailedHistoryViewModel::uncategorizedMode)); });
    gallery.add(QStringLiteral("history-categories"),
                [] { return screenPage(historyScreen(DetailedHistoryViewModel::categoriesMode)); });
    gallery.add(QStringLiteral("history-applications"),
                [] { return screenPage(historyScreen(DetailedHistoryViewModel::applicationsMode)); });
    gallery.add(QStringLiteral("history-ignored"),
                [] { return screenPage(historyScreen(DetailedHistoryViewModel::ignoredMode)); });
    gallery.add(QStringLiteral("history-ignored-nothing"), nothingIgnoredPage);
    gallery.add(QStringLiteral("history-drill-down"), drillDownPage);
    gallery.add(QStringLiteral("history-search"), searchPage);
}

GALLERY_PAGES(picker)
{
    gallery.add(QStringLiteral("picker-category-selection"), pickerPage);
}
