#pragma once

#include "core/records/CategoryRecord.h"

#include <QMap>

#include <optional>

// What the category picker of an editing popover starts from: every category, the productivity it
// shows first and, for each productivity, the category picked last. The picker updates the picks
// as the user chooses.
class CategorySelectionViewModel {
public:
    explicit CategorySelectionViewModel(QMap<int, CategoryRecord> categories) : m_categories(std::move(categories)) {}

    const QMap<int, CategoryRecord>& categories() const { return m_categories; }

    qint32 selectedProductivity() const { return m_selectedProductivity; }
    void setSelectedProductivity(qint32 productivity) { m_selectedProductivity = productivity; }

    // Productivity -> category id. Until set, every productivity maps to category 0.
    QMap<qint32, qint32>& selectedCategoryIds()
    {
        if (!m_selectedCategoryIds)
            m_selectedCategoryIds = QMap<qint32, qint32>{{1, 0}, {0, 0}, {-1, 0}};
        return *m_selectedCategoryIds;
    }
    void setSelectedCategoryIds(const QMap<qint32, qint32>& ids) { m_selectedCategoryIds = ids; }

private:
    QMap<int, CategoryRecord> m_categories;
    qint32 m_selectedProductivity = 0;
    std::optional<QMap<qint32, qint32>> m_selectedCategoryIds;
};
