#include "shell/window/sections/DetailedHistoryController.h"

DetailedHistoryController::DetailedHistoryController(QWidget* parent)
    : PlaceholderScreen(QStringLiteral("toolbar.history.btn"), QStringLiteral("detailed-history-root-view"),
                        QSize(900, 580), parent)
{
}

DetailedHistoryController::~DetailedHistoryController() = default;

void DetailedHistoryController::setViewModel(std::unique_ptr<DetailedHistoryViewModel> viewModel)
{
    m_viewModel = std::move(viewModel);
}
