#include "reports/DetailedHistoryController.h"

DetailedHistoryController::DetailedHistoryController(const ScreenServices& /*services*/, QWidget* parent)
    : PlaceholderScreenOf(QStringLiteral("toolbar.history.btn"), QStringLiteral("detailed-history-root-view"),
                          QSize(900, 580), parent)
{
}
