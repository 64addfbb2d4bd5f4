#pragma once

#include "core/records/ActivityRecord.h"
#include "core/records/AppRecord.h"
#include "core/records/CategoryRecord.h"
#include "core/records/RuleRecord.h"
#include "shell/base/CommonTableViewModel.h"

#include <QList>
#include <QMap>

#include <optional>

// What an add or change of a container came to.
enum class ContainerEdit {
    saved,
    // A name another container has (letter case ignored).
    duplicateName,
    // A name of nothing but blanks.
    blankName,
    // The database refused it: the containers stay as they were.
    notStored,
};

// The containers pane's view model: the containers (named activities that rules file time under),
// how many rules point to each, their categories from the categories store, the order the table
// shows them in and the edits the pane makes.
class ContainersViewModel : public CommonTableViewModel {
    Q_OBJECT
public:
    enum Column { rulesColumn = 0, nameColumn, categoryColumn };
    static constexpr int columnCount = 3;

    // A column and its direction; none keeps the stored order.
    struct Sorting {
        int column = rulesColumn;
        Qt::SortOrder order = Qt::AscendingOrder;
    };

    explicit ContainersViewModel(Model& model, QObject* parent = nullptr);

    // Reads containers, rules and categories again and sorts the containers as last asked.
    void reloadData();
    // Keeps the sorting and sorts the containers by it.
    void sortRecordsWithDescriptors(const std::optional<Sorting>& sorting);
    const std::optional<Sorting>& sorting() const { return m_sorting; }
    // Whether a column sorts (every one of the three does).
    static bool columnSorts(int column) { return column >= 0 && column < columnCount; }

    int recordsCount() const { return int(m_containers.size()); }
    std::optional<ActivityRecord> recordForRow(int row) const;
    const QList<ActivityRecord>& containers() const { return m_containers; }

    // The stored rules that file time under the container.
    int rulesCountForContainer(const ActivityRecord& container) const;

    // Every category, hidden ones included, as read at the last reload.
    const QMap<int, CategoryRecord>& categories() const { return m_categories; }
    // The shown name of the category, none for an unknown id; its icon (the neutral one when unknown).
    std::optional<QString> categoryNameForId(int categoryId) const;
    QImage categoryIconForId(int categoryId);

    // The application that owns containers, made when missing.
    std::optional<AppRecord> containerApp() const;
    // Adds (no old record), deletes (no new record, with its rules and recorded time) or changes a
    // container, then reads the list again. An add or change needs a name that is not blank and
    // that no other container has (letter case ignored); otherwise nothing is stored. The answer
    // says saved only when the database took the edit.
    ContainerEdit overwriteContainerRecord(const std::optional<ActivityRecord>& oldRecord,
                                           const std::optional<ActivityRecord>& newRecord);

private:
    // Whether a goes before b in the rules or the name column's ascending order.
    bool ascendingBefore(const ActivityRecord& a, const ActivityRecord& b, int column) const;
    // Whether a goes before b when sorted by category in that order.
    bool categoryBefore(const ActivityRecord& a, const ActivityRecord& b, Qt::SortOrder order) const;
    bool nameIsTakenByAnother(const QString& name, int databaseId) const;

    QList<ActivityRecord> m_containers;
    QList<RuleRecord> m_rules;
    QMap<int, CategoryRecord> m_categories;
    std::optional<Sorting> m_sorting;
};
