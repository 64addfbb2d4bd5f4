/*
 * Fills the ring's slices from the Model's history totals, or zeros without totals. All-zero
 * slices become {0, 1, 0}, because the painter draws nothing for a zero sum.
 */
#include "reports/DonutViewModel.h"

#include "core/totals/TotalsSnapshot.h"
#include "tracking/Model.h"

void DonutViewModel::updateTotals()
{
    const std::shared_ptr<const TotalsSnapshot> totals = model().historyTotals();
    if (totals)
        m_plotData = {totals->productiveDurationsSum(), totals->neutralDurationsSum(),
                      totals->distractiveDurationsSum()};
    else
        m_plotData = {0, 0, 0};
    if (m_plotData == std::array<qint64, sliceCount>{0, 0, 0})
        m_plotData = {0, 1, 0};
}
