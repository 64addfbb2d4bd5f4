#include "settings/RulesController.h"

RulesController::RulesController(const ScreenServices& /*services*/, QWidget* parent)
    : PlaceholderPaneOf(QStringLiteral("advanced.tab.rules"), QStringLiteral("rules-root-view"), QSize(900, 540),
                        parent)
{
}
