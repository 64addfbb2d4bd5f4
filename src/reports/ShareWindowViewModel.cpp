/*
 * Gives the share window's chart a view model over the same Model.
 */
#include "reports/ShareWindowViewModel.h"

#include "reports/ChartViewModel.h"

std::unique_ptr<ChartViewModel> ShareWindowViewModel::createChartViewModel() const
{
    return std::make_unique<ChartViewModel>(model());
}
