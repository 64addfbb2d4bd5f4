#pragma once

#include "reports/ReportPeriodViewModel.h"

#include <memory>

class ChartViewModel;

// The share window's period: the one the report screens share, so a period chosen here is the
// dashboard's too. The window draws only the chart, which reads the Model's totals itself.
class ShareWindowViewModel : public ReportPeriodViewModel {
    Q_OBJECT
public:
    using ReportPeriodViewModel::ReportPeriodViewModel;

    std::unique_ptr<ChartViewModel> createChartViewModel() const;
};
