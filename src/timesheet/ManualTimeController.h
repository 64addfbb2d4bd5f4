#pragma once

#include "shell/base/TableContainerController.h"
#include "shell/kit/CustomTableHeader.h"
#include "timesheet/ManualTimeViewModel.h"

#include <functional>
#include <memory>

class HoursRangeSelectorController;
class ManualTimeTableModel;
class QLabel;
class StyledButton;
class StyledPopUpButton;

// Header cell of the manual-time table: titles under "manual-time.table.titles.", the activity's
// moved right by 20 pixels.
class ManualTimeTableHeaderCell : public CustomTableHeaderCell {
public:
    explicit ManualTimeTableHeaderCell(const QString& identifier);

    int determineShift() const override;
};

// The manual-time entry: a two-handle slider over the stretch being booked, the chosen length, the
// manual activities, a project pop-up and the add button. Adding books the chosen part of the
// stretch to the selected activity (and project). The window and the popover that show it close
// on a booking; a booking the Model refuses keeps them open with the reason shown.
class ManualTimeController : public TableContainerController {
    Q_OBJECT
public:
    explicit ManualTimeController(QWidget* parent = nullptr);
    ~ManualTimeController() override;

    // Gives the entry a new view model (for each showing).
    void setViewModel(std::unique_ptr<ManualTimeViewModel> viewModel);
    ManualTimeViewModel* viewModel() const { return m_viewModel.get(); }

    // Runs after an add attempt that was not refused: a booking, or an add without a selected
    // activity (which books nothing).
    void setOnAddBtn(std::function<void()> callback) { m_onAddBtn = std::move(callback); }

    // The stretch left out after the last idle time (ManualTimeViewModel::findLastIdleTimeRange);
    // false (logged) when there is nothing to book.
    bool setupWithLastIdleTimeRange(const TimeRange& range);
    // Shows the stretch, all of it selected.
    void setupWithTimeRange(const TimeRange& range);
    void reloadData();
    void updateView();

    void onAddBtn();
    void onDoubleClick();
    void selectNextTableRow();
    void selectPreviousTableRow();

    // The length the chosen part of the stretch books (across a clock change it differs from the
    // handles' distance); 0 without a view model.
    qint64 selectedDuration() const;
    // The row selected, -1 when none.
    int selectedRow() const;
    // What adding would book, for the log: the length, the start, the activity and the project.
    QString describeSelection() const;

    QLabel* titleField() const { return m_titleField; }
    QLabel* refusalField() const { return m_refusalField; }
    HoursRangeSelectorController* hoursRangeSelectorController() const { return m_hoursRangeSelector; }
    StyledPopUpButton* projectPopup() const { return m_projectPopup; }
    StyledButton* addBtn() const { return m_addBtn; }
    ManualTimeTableModel* tableModel() const { return m_tableModel.get(); }

private:
    void selectRow(int row);
    void updateAddButton();

    std::unique_ptr<ManualTimeViewModel> m_viewModel;
    std::unique_ptr<ManualTimeTableModel> m_tableModel;
    std::function<void()> m_onAddBtn;
    QLabel* m_titleField;
    HoursRangeSelectorController* m_hoursRangeSelector;
    StyledPopUpButton* m_projectPopup;
    QLabel* m_refusalField;
    StyledButton* m_addBtn;
};
