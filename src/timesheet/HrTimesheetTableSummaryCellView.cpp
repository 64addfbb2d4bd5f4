/*
 * Fills the six labels of the summary column from a row view model: the total, the projects share,
 * the three productivities with their shares in their theme colours, and the average focus. The
 * constructor creates the labels once; setup only rewrites text, font and colour, so it can run
 * again for each row or detail level.
 */
#include "timesheet/HrTimesheetTableSummaryCellView.h"

#include "core/Localizer.h"
#include "shell/kit/ThemeManager.h"
#include "timesheet/HrTimesheetRowViewModel.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr double textSize = 11;

QString summaryText(const char* key)
{
    return Localizer::text(QStringLiteral("hr.timesheet.table.summary.") + QLatin1String(key));
}

void setLine(QLabel* line, const QString& text, const QColor& color, int weight)
{
    line->setText(text);
    // When the theme has no font of that size and weight, the label keeps the font it had.
    if (const auto font = ThemeManager::sharedInstance().systemFontOfSize(textSize, weight))
        line->setFont(*font);
    QPalette palette = line->palette();
    palette.setColor(QPalette::WindowText, color);
    line->setPalette(palette);
}

} // namespace

HrTimesheetTableSummaryCellView::HrTimesheetTableSummaryCellView(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 10, 8, 10);
    layout->setSpacing(4);
    for (QLabel*& line : m_lines) {
        line = new QLabel(this);
        line->setTextFormat(Qt::PlainText);
        layout->addWidget(line);
    }
    // The stretch keeps the six lines at the top of a taller row.
    layout->addStretch(1);
}

void HrTimesheetTableSummaryCellView::setup(const HrTimesheetRowViewModel& viewModel)
{
    const ThemeManager& theme = ThemeManager::sharedInstance();
    constexpr int regular = 3;
    constexpr int semibold = 5;
    // Lines of the form label, time, then the share in parentheses.
    const auto withShare = [](const char* key, const QString& time, const QString& share) {
        return QStringLiteral("%1 %2 (%3)").arg(summaryText(key), time, share);
    };
    // Only the total line is semibold; the others are regular.
    setLine(m_lines[0], QStringLiteral("%1 %2").arg(summaryText("total"), viewModel.totalTime()), theme.generalText(),
            semibold);
    setLine(m_lines[1], withShare("projects", viewModel.totalProjectsTime(), viewModel.totalProjectsPercent()),
            theme.generalText(), regular);
    setLine(m_lines[2], withShare("productive", viewModel.productiveTime(), viewModel.productivePercent()),
            theme.productiveText(), regular);
    setLine(m_lines[3], withShare("neutral", viewModel.neutralTime(), viewModel.neutralPercent()), theme.neutralText(),
            regular);
    setLine(m_lines[4], withShare("distracting", viewModel.distractingTime(), viewModel.distractingPercent()),
            theme.distractiveText(), regular);
    setLine(m_lines[5], QStringLiteral("%1 %2").arg(summaryText("focus"), viewModel.averageFocus()),
            theme.generalText(), regular);
}
