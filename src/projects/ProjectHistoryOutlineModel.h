#pragma once

#include "projects/ProjectHistoryViewModel.h"

#include <QAbstractItemModel>
#include <QPointer>
#include <QStringList>

#include <optional>

// The outline of a project history as a tree: month headings and days at the top level, and under
// each day its categories, read from the database when the view first asks for them (as it unfolds
// the day). Days of a saved invoice do not unfold. The rows are taken from the view model on
// reload() only.
class ProjectHistoryOutlineModel : public QAbstractItemModel {
    Q_OBJECT
public:
    enum Column { dateOrCategoryColumn = 0, durationColumn = 1, openColumn = 2 };
    static constexpr int columns = 3;
    // A day row's first second (qint64), under every column of the day.
    static constexpr int dayStartRole = Qt::UserRole + 1;

    explicit ProjectHistoryOutlineModel(QObject* parent = nullptr);

    // The column identifiers, in column order: "date-or-category", "duration", "open".
    static const QStringList& columnIdentifiers();

    // Shows nothing until reload().
    void setViewModel(ProjectHistoryViewModel* viewModel);
    ProjectHistoryViewModel* viewModel() const { return m_viewModel; }
    // Takes the view model's current rows.
    void reload();

    // The day at a top-level index; none for a heading, a category or an index out of range.
    std::optional<ProjectTotals> dayAt(const QModelIndex& index) const;
    bool isCategory(const QModelIndex& index) const { return index.isValid() && index.internalId() != 0; }
    qsizetype topLevelRowCount() const { return m_rows.size(); }

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    // The top-level day under an index of the day or of one of its categories.
    const ProjectTotals* dayOf(const QModelIndex& index) const;
    // The categories of the day at a top-level index, read on first use.
    const QList<int>& categoriesOf(const QModelIndex& dayIndex) const;
    bool daysUnfold() const;
    QVariant monthData(const ProjectHistoryMonth& month, int column, int role) const;
    QVariant dayData(const ProjectTotals& day, int column, int role) const;
    QVariant categoryData(const ProjectTotals& day, int categoryId, int column, int role) const;

    QPointer<ProjectHistoryViewModel> m_viewModel;
    // Days gain their categories when first asked for them.
    mutable QList<ProjectHistoryRow> m_rows;
};
