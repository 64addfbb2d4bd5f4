/*
 * Records a pick by looking the id up among all categories, hidden ones included.
 */
#include "shell/base/CategorySelectionViewModel.h"

#include "core/Log.h"

void CategorySelectionViewModel::selectCategory(qint32 categoryId)
{
    if (m_categories.isEmpty()) {
        Log::error(QStringLiteral("No categories for category selection view model!"));
        return;
    }
    const auto found = m_categories.constFind(categoryId);
    if (found == m_categories.constEnd())
        return;
    m_selectedProductivity = found->productivity();
    // Goes through selectedCategoryIds(), which first creates the default map of three zeros when
    // none is set.
    selectedCategoryIds()[found->productivity()] = found.key();
}
