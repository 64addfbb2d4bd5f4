// Pictures of the App and Tracking panes of the Settings section and of the history cleanup window,
// with old months to remove and with none.
#include "Gallery.h"

#include "FakeDialogs.h"
#include "ModelBuilder.h"
#include "ModelFixture.h"
#include "core/State.h"
#include "settings/CleanupWindowController.h"
#include "settings/SettingsAppController.h"
#include "settings/SettingsTrackingController.h"
#include "shell/kit/StyledCombobox.h"

#include <QDateTime>

namespace {

SettingsViewModel& settingsViewModel()
{
    static SettingsViewModel viewModel(galleryModel());
    return viewModel;
}

template <typename Pane> std::unique_ptr<QWidget> settingsPane(unsigned menuBarTextMode)
{
    settingsViewModel().state()->setMenuBarTextMode(menuBarTextMode);
    auto pane = std::make_unique<Pane>(galleryServices());
    pane->setViewModel(&settingsViewModel());
    // The size the Settings section gives its panes.
    pane->setFixedSize(900, 520);
    pane->viewWillAppear();
    return pane;
}

// A Model of its own with two old months of history, so the window has months to offer.
Model& cleanupModel()
{
    static ModelFixture fixture;
    if (!fixture.model) {
        fixture.start();
        ModelBuilder build(*fixture.model);
        if (const auto activity = build.activity(QStringLiteral("org.example.editor"), QStringLiteral("notes"))) {
            for (const int month : {4, 5, 6})
                build.historySpan(*activity, QDateTime(QDate(2024, month, 10), QTime(9, 0)).toSecsSinceEpoch(), 600);
        }
    }
    return *fixture.model;
}

// A Model of its own whose history is all recent: nothing is old enough to remove.
Model& recentHistoryModel()
{
    static ModelFixture fixture;
    if (!fixture.model) {
        fixture.start();
        ModelBuilder build(*fixture.model);
        if (const auto activity = build.activity(QStringLiteral("org.example.editor"), QStringLiteral("notes")))
            build.historySpan(*activity, fixture.model->clock().now() - 3600, 600);
    }
    return *fixture.model;
}

// The pane on the screen, on the section's background, with one of its lists open.
template <typename Pane>
void addOnScreenList(Gallery& gallery, const QString& name, StyledCombobox* (Pane::*box)() const)
{
    gallery.addOnScreen(
        name, [] { return backdrop({settingsPane<Pane>(2).release()}); },
        [box](QWidget& page) { (page.findChild<Pane*>()->*box)()->showPopup(); });
}

} // namespace

GALLERY_PAGES(settings)
{
    gallery.add(QStringLiteral("settings-app-pane"), [] { return settingsPane<SettingsAppController>(2); });
    gallery.add(QStringLiteral("settings-app-pane-sixty-minute-time"),
                [] { return settingsPane<SettingsAppController>(11); });
    gallery.add(QStringLiteral("settings-tracking-pane"), [] { return settingsPane<SettingsTrackingController>(2); });
    addOnScreenList(gallery, QStringLiteral("settings-onscreen-idle-minutes-list"),
                    &SettingsTrackingController::minutesUntilIdle);
    addOnScreenList(gallery, QStringLiteral("settings-onscreen-low-limit-list"),
                    &SettingsAppController::percentLowLimit);
    addOnScreenList(gallery, QStringLiteral("settings-onscreen-medium-limit-list"),
                    &SettingsAppController::percentMediumLimit);
    addOnScreenList(gallery, QStringLiteral("settings-onscreen-backup-frequency-list"),
                    &SettingsAppController::backupFrequency);
    gallery.add(QStringLiteral("settings-cleanup-window"), [] {
        auto window = std::make_unique<CleanupWindowController>(galleryDialogs());
        window->setViewModel(std::make_unique<CleanupWindowViewModel>(cleanupModel()));
        window->appendText(QStringLiteral("Creating a backup at /home/sam/.local/share/Zentalo"));
        window->appendText(QStringLiteral("Backup created!"));
        return window;
    });
    gallery.add(QStringLiteral("settings-cleanup-window-nothing-old"), [] {
        auto window = std::make_unique<CleanupWindowController>(galleryDialogs());
        window->setViewModel(std::make_unique<CleanupWindowViewModel>(recentHistoryModel()));
        return window;
    });
}
