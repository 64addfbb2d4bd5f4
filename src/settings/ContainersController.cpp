#include "settings/ContainersController.h"

ContainersController::ContainersController(const ScreenServices& /*services*/, QWidget* parent)
    : PlaceholderPaneOf(QStringLiteral("advanced.tab.containers"), QStringLiteral("containers-root-view"),
                        QSize(900, 540), parent)
{
}
