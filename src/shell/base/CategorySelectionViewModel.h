#pragma once

#include "core/records/CategoryRecord.h"

#include <QMap>

#include <optional>

// What the category picker of an editing popover works on: every category (hidden ones included,
// fixed when the picker model is made), the productivity it shows and, for each productivity, the
// category picked last. The picker updates the picks as the user chooses; the popover's owner saves
// them afterwards so the next picker starts from them.
class CategorySelectionViewModel {
public:
    explicit CategorySelectionViewModel(QMap<int, CategoryRecord> categories) : m_categories(std::move(categories)) {}

    const QMap<int, CategoryRecord>& categories() const { return m_categories; }

    // 1 productive, 0 neutral, -1 distracting.
    qint32 selectedProductivity() const { return m_selectedProductivity; }
    void setSelectedProductivity(qint32 productivity) { m_selectedProductivity = productivity; }

    // Productivity -> id of the category picked last for it; 0 means none. Until set, every
    // productivity maps to 0.
    QMap<qint32, qint32>& selectedCategoryIds()
    {
        if (!m_selectedCategoryIds)
            m_selectedCategoryIds = QMap<qint32, qint32>{{1, 0}, {0, 0}, {-1, 0}};
        return *m_selectedCategoryIds;
    }
    void setSelectedCategoryIds(const QMap<qint32, qint32>& ids) { m_selectedCategoryIds = ids; }

    // True: the picker opens on its first entry instead of the remembered category (an alert for a
    // whole productivity, or a new one).
    bool ignoreCategorySelection() const { return m_ignoreCategorySelection; }
    void setIgnoreCategorySelection(bool ignore) { m_ignoreCategorySelection = ignore; }

    // Makes the category the pick of its productivity and shows that productivity. An id that is
    // not among the categories changes nothing; without any category the call is logged.
    void selectCategory(qint32 categoryId);

private:
    QMap<int, CategoryRecord> m_categories;
    qint32 m_selectedProductivity = 0;
    std::optional<QMap<qint32, qint32>> m_selectedCategoryIds;
    bool m_ignoreCategorySelection = false;
};
