/*
 * Holds copies of the containers, rules and categories read from the model, and rows index the
 * containers list. Every reload applies the last sorting again, so the order stays after an edit.
 * An edit goes through overwriteContainerRecord, which checks the name, writes to the model and
 * reloads.
 */
#include "settings/ContainersViewModel.h"

#include "core/Log.h"
#include "tracking/Model.h"

#include <algorithm>

ContainersViewModel::ContainersViewModel(Model& model, QObject* parent) : CommonTableViewModel(model, parent)
{
    // The lists are filled at construction, so the table has rows from its first read.
    reloadData();
}

void ContainersViewModel::reloadData()
{
    m_containers = model().findContainers();
    m_rules = model().findRules();
    m_categories = model().findAllCategories();
    // The remembered sorting is applied after each reload; when there is none, the model's order
    // stays.
    sortRecordsWithDescriptors(m_sorting);
}

void ContainersViewModel::sortRecordsWithDescriptors(const std::optional<Sorting>& sorting)
{
    m_sorting = sorting;
    // A column that cannot sort is remembered but changes no order.
    if (!m_sorting || !columnSorts(m_sorting->column))
        return;
    const Sorting by = *m_sorting;
    // Stable, so containers that compare equal, such as two with the same number of rules, keep
    // their earlier order.
    std::stable_sort(
        m_containers.begin(), m_containers.end(), [this, by](const ActivityRecord& a, const ActivityRecord& b) {
            if (by.column == categoryColumn)
                return categoryBefore(a, b, by.order);
            // Descending swaps the arguments. The category column has its own rule, because
            // unknown categories must stay last either way.
            return by.order == Qt::AscendingOrder ? ascendingBefore(a, b, by.column) : ascendingBefore(b, a, by.column);
        });
}

bool ContainersViewModel::ascendingBefore(const ActivityRecord& a, const ActivityRecord& b, int column) const
{
    switch (column) {
    case rulesColumn:
        // Ascending puts the container with more rules first.
        return rulesCountForContainer(a) > rulesCountForContainer(b);
    case nameColumn:
        return a.title().text().compare(b.title().text(), Qt::CaseInsensitive) < 0;
    default:
        // Other columns never order two rows, so the stable sort leaves them as they are.
        return false;
    }
}

// By the categories' internal names in the order asked for, and by the containers' names within one
// category. A container whose category is unknown has no name to rank: such containers come last in
// either order, by their own names.
bool ContainersViewModel::categoryBefore(const ActivityRecord& a, const ActivityRecord& b, Qt::SortOrder order) const
{
    const auto categoryA = m_categories.constFind(a.categoryId());
    const auto categoryB = m_categories.constFind(b.categoryId());
    const bool knownA = categoryA != m_categories.constEnd();
    const bool knownB = categoryB != m_categories.constEnd();
    // A known category comes before an unknown one in either order.
    if (knownA != knownB)
        return knownA;
    if (knownA) {
        const int byCategory = categoryA->name().compare(categoryB->name(), Qt::CaseInsensitive);
        if (byCategory != 0)
            return order == Qt::AscendingOrder ? byCategory < 0 : byCategory > 0;
    }
    // Ties within a category, and pairs of unknown categories, are ordered by name ascending
    // whatever the order asked for.
    return a.title().text().compare(b.title().text(), Qt::CaseInsensitive) < 0;
}

std::optional<ActivityRecord> ContainersViewModel::recordForRow(int row) const
{
    // A row out of range gives no record instead of failing.
    if (row < 0 || row >= m_containers.size())
        return std::nullopt;
    return m_containers.at(row);
}

int ContainersViewModel::rulesCountForContainer(const ActivityRecord& container) const
{
    return int(std::count_if(m_rules.cbegin(), m_rules.cend(), [&container](const RuleRecord& rule) {
        return rule.targetType() == RuleTargetType::container && rule.targetDatabaseId() == container.databaseId();
    }));
}

bool ContainersViewModel::nameIsTakenByAnother(const QString& name, int databaseId) const
{
    // The record being edited is skipped, so renaming "Work" to "work" on the same container
    // passes. A new container passes -1, so every existing container is checked.
    return std::any_of(m_containers.cbegin(), m_containers.cend(), [&](const ActivityRecord& container) {
        return container.databaseId() != databaseId && container.title().text().compare(name, Qt::CaseInsensitive) == 0;
    });
}

std::optional<QString> ContainersViewModel::categoryNameForId(int categoryId) const
{
    const auto found = m_categories.constFind(categoryId);
    // The display name is shown, while sorting compares the internal name.
    return found == m_categories.constEnd() ? std::nullopt : found->displayName();
}

QImage ContainersViewModel::categoryIconForId(int categoryId)
{
    const auto found = m_categories.constFind(categoryId);
    // An unknown id passes no record to categoryIconForRecord.
    return categoryIconForRecord(found == m_categories.constEnd() ? std::nullopt
                                                                  : std::optional<CategoryRecord>(*found));
}

std::optional<AppRecord> ContainersViewModel::containerApp() const
{
    return model().findOrAddContainerWrapper();
}

ContainerEdit ContainersViewModel::overwriteContainerRecord(const std::optional<ActivityRecord>& oldRecord,
                                                            const std::optional<ActivityRecord>& newRecord)
{
    if (newRecord) {
        // Trimmed, so a name of spaces only counts as blank. A deletion has no new record and
        // skips both checks.
        if (newRecord->title().text().trimmed().isEmpty()) {
            Log::error(QStringLiteral("A container needs a name; nothing is stored"));
            return ContainerEdit::blankName;
        }
        if (nameIsTakenByAnother(newRecord->title().text(), oldRecord ? oldRecord->databaseId() : -1)) {
            Log::error(QStringLiteral("A container named \"%1\" exists already; nothing is stored")
                           .arg(newRecord->title().text()));
            return ContainerEdit::duplicateName;
        }
    }
    // Reloaded even when the write fails, so the table matches what the model holds.
    const bool stored = model().overwriteActivityRecord(oldRecord, newRecord);
    reloadData();
    return stored ? ContainerEdit::saved : ContainerEdit::notStored;
}
