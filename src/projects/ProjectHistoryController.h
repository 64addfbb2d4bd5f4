#pragma once

#include "projects/ProjectHistoryViewModel.h"

#include <QWidget>

#include <functional>
#include <memory>

class ProjectHistoryButtonDelegate;
class ProjectHistoryOutlineModel;
class QLabel;
class QTreeView;

// The project history outline: month headings, days that unfold into their categories, and on each
// day a button that opens the timesheet at that day. It shows the projects panel's history (no
// selection) and the days of the invoice window's time tab (days selectable, or a saved invoice's
// billed ranges). A hint stands in the empty outline.
//
// Users set the view model and its mode, then call refresh() (or setupWithSavedRanges() for a saved
// invoice), and may read the selected days.
class ProjectHistoryController : public QWidget {
    Q_OBJECT
public:
    using SelectionCallback = std::function<void(const QList<ProjectTotals>& selectedDays)>;

    explicit ProjectHistoryController(QWidget* parent = nullptr);
    ~ProjectHistoryController() override;

    // Keeps the view model; the outline stays empty until the next refresh or saved ranges.
    void setViewModel(std::unique_ptr<ProjectHistoryViewModel> viewModel);
    ProjectHistoryViewModel* viewModel() const { return m_viewModel.get(); }
    // Called with the selected days whenever the user's or a programmatic selection changes to a
    // non-empty one.
    void setOnSelectionChanged(SelectionCallback callback) { m_onSelectionChanged = std::move(callback); }

    // Reads the history again, keeps the selected rows selected (when days may be selected) and
    // sets the hint's text.
    void refresh();
    // Selects exactly the days that start and last as the given ranges; ranges without such a day
    // are skipped. Clears the selection when days may not be selected.
    void setupWithSelection(const QList<InvoiceRange>& ranges);
    // Shows the billed ranges of a saved invoice, one row each, in that order.
    void setupWithSavedRanges(const QList<InvoiceRange>& ranges);
    // The selected days, in row order.
    QList<ProjectTotals> selectedTotals() const;
    // Brings the main window up on the timesheet of the day that starts at that second.
    void openTimesheetAtTimestamp(qint64 timestamp);

    QTreeView* outline() const { return m_outline; }
    QLabel* noRecordsHint() const { return m_noRecordsHint; }
    ProjectHistoryOutlineModel* outlineModel() const { return m_outlineModel; }
    ProjectHistoryButtonDelegate* buttonDelegate() const { return m_buttonDelegate; }

private:
    void reloadOutline();
    void updateHint();
    void selectRows(const QList<int>& rows);
    void onSelectionChanged();

    std::unique_ptr<ProjectHistoryViewModel> m_viewModel;
    QWidget* m_outlineHolder;
    QTreeView* m_outline;
    ProjectHistoryOutlineModel* m_outlineModel;
    ProjectHistoryButtonDelegate* m_buttonDelegate;
    QLabel* m_noRecordsHint;
    SelectionCallback m_onSelectionChanged;
};
