#include "settings/ExportController.h"

ExportController::ExportController(const ScreenServices& /*services*/, QWidget* parent)
    : PlaceholderPaneOf(QStringLiteral("advanced.tab.export"), QStringLiteral("export-root-view"), QSize(900, 540),
                        parent)
{
}
