// Pictures of the export pane: ready for a new scheduled job, and showing a running one (its settings
// locked until it is stopped).
#include "Gallery.h"

#include "FakeDialogs.h"
#include "ModelBuilder.h"
#include "ModelFixture.h"
#include "core/SavedUIState.h"
#include "core/State.h"
#include "settings/ExportController.h"
#include "settings/ExportManager.h"

namespace {

// A Model of its own with the real export engine, so a scheduled job can be running.
Model& exportModel()
{
    static ModelFixture fixture;
    if (!fixture.model) {
        ModelServices made = fixture.services();
        made.exportEngineFactory = [](DatabaseManager& database, ModelTrackedHistory& trackedHistory,
                                      QSettings& settings) {
            return std::make_unique<ExportManager>(database, trackedHistory, settings, fixture.clock);
        };
        fixture.start(std::move(made));
        ModelBuilder build(*fixture.model);
        build.project(QStringLiteral("Client Work"), QStringLiteral("#3478f6"));
        build.project(QStringLiteral("Internal"), QStringLiteral("#e8a33d"));
        fixture.model->state()->uiState().setScheduledExportPath(QStringLiteral("/home/sam/Documents/Zentalo exports"));
    }
    return *fixture.model;
}

std::unique_ptr<QWidget> exportPage(bool running)
{
    Model& model = exportModel();
    auto viewModel = std::make_unique<ExportViewModel>(model);
    viewModel->stopScheduledExport();
    if (running) {
        viewModel->exportConfig(*ExportConfiguration::create(
            QStringLiteral("/home/sam/Documents/Zentalo exports"), ExportConfiguration::csvFormat, true,
            QStringLiteral("Office PC"), ExportConfiguration::totalsByHourMode,
            TimeRange{0, 0, DisplayPeriod::customRange, 32400, 64799}, 7200, -1));
    }
    auto pane = std::make_unique<ExportController>(galleryServices());
    pane->setViewModel(std::move(viewModel));
    // The size the Advanced section gives its panes.
    pane->setFixedSize(900, 500);
    return pane;
}

} // namespace

GALLERY_PAGES(export)
{
    gallery.add(QStringLiteral("export-pane"), [] { return exportPage(false); });
    gallery.add(QStringLiteral("export-pane-running"), [] { return exportPage(true); });
}
