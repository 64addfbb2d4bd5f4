#pragma once

#include <QWidget>

#include <array>

class HrTimesheetRowViewModel;
class QLabel;

// The hours timesheet's summary column: the total, the share assigned to projects, the three
// productivities with their shares and the average focus of the row's hour or 10-minute block.
class HrTimesheetTableSummaryCellView : public QWidget {
    Q_OBJECT
public:
    explicit HrTimesheetTableSummaryCellView(QWidget* parent = nullptr);

    void setup(const HrTimesheetRowViewModel& viewModel);

    // Lines first .. sixth.
    const std::array<QLabel*, 6>& lines() const { return m_lines; }

private:
    std::array<QLabel*, 6> m_lines{};
};
