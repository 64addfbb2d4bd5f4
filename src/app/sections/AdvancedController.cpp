#include "shell/window/sections/AdvancedController.h"

AdvancedController::AdvancedController(QWidget* parent)
    : PlaceholderSection(QStringLiteral("toolbar.advanced.btn"), QStringLiteral("advanced-placeholder-view"),
                         QSize(900, 560), parent)
{
}

void AdvancedController::refresh()
{
    emit refreshed();
}
