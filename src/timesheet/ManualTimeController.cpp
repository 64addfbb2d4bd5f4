/*
 * Widget for booking a stretch of manual time: a title with the chosen length, a two-handle hours
 * slider, the view model's activity table, a project pop-up, a refusal label and the add button.
 * setViewModel has to come before the setup calls: it builds the table model over the view model.
 * setupWithTimeRange hands the range to the view model, sets the slider from its shift and span,
 * then reloads. Slider changes and reloads go through updateView, which sets the title, refills
 * the projects and hides any refusal. onAddBtn builds a record from the selected row, the pop-up's
 * project and the slider, then books it through recordManualTime.
 */
#include "timesheet/ManualTimeController.h"

#include "core/Log.h"
#include "core/TimeTools.h"
#include "shell/base/ProjectPopup.h"
#include "shell/base/ThemedLabel.h"
#include "shell/kit/StyledButton.h"
#include "shell/kit/StyledPopUpButton.h"
#include "shell/kit/ThemeManager.h"
#include "shell/selectors/HoursRangeSelectorController.h"
#include "timesheet/ManualTimeTableModel.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPointer>
#include <QTableView>
#include <QVBoxLayout>

namespace {

constexpr int margin = 16;
constexpr int rowHeight = 26;
constexpr qint64 sliderStep = 5;
constexpr int projectPopupWidth = 200;

} // namespace

ManualTimeTableHeaderCell::ManualTimeTableHeaderCell(const QString& identifier)
    : CustomTableHeaderCell(identifier, QStringLiteral("manual-time.table.titles."))
{
}

int ManualTimeTableHeaderCell::determineShift() const
{
    return identifier() == QStringLiteral("activity") ? 20 : 0;
}

ManualTimeController::ManualTimeController(QWidget* parent)
    : TableContainerController(parent), m_titleField(new QLabel(this)),
      m_hoursRangeSelector(new HoursRangeSelectorController(this)), m_projectPopup(new StyledPopUpButton(this)),
      m_refusalField(new QLabel(this)), m_addBtn(new StyledButton(this))
{
    setProperty("identifier", QStringLiteral("manual-time-view"));
    applyDefaultTableStyle();
    const ThemeManager& theme = ThemeManager::sharedInstance();
    ThemedLabel::style(*m_titleField, 22, theme.generalText());
    m_titleField->setAlignment(Qt::AlignCenter);
    ThemedLabel::style(*m_refusalField, 12, theme.warningText());
    m_refusalField->setWordWrap(true);
    m_refusalField->hide();
    m_hoursRangeSelector->setIncludeLastSecond(true);
    // The slider callback does nothing once this controller is destroyed, since the guarded
    // pointer is then null.
    QPointer<ManualTimeController> self(this);
    m_hoursRangeSelector->setOnRangeWasUpdated([self] {
        if (self)
            self->updateView();
    });
    m_projectPopup->setFixedWidth(projectPopupWidth);
    m_addBtn->setIdentifier(QStringLiteral("manual-time.add.btn"));

    QTableView* table = tableView();
    useSingleRowSelection(rowHeight);
    table->setIconSize(
        QSize(ManualTimeTableModel::swatchWidth + 6 + ManualTimeTableModel::iconSize, ManualTimeTableModel::iconSize));
    // The window moves the selection with the arrow keys itself (wrapping around).
    table->setFocusPolicy(Qt::NoFocus);
    connect(table, &QAbstractItemView::doubleClicked, this, &ManualTimeController::onDoubleClick);
    connect(m_addBtn, &QAbstractButton::clicked, this, &ManualTimeController::onAddBtn);

    // The base class's layout holds the table; title and slider go above it, and the bottom row
    // goes below it.
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setSpacing(10);
    layout->insertWidget(0, m_titleField);
    layout->insertWidget(1, m_hoursRangeSelector, 0, Qt::AlignHCenter);
    auto* bottom = new QHBoxLayout();
    bottom->setSpacing(10);
    bottom->addWidget(m_projectPopup);
    bottom->addWidget(m_refusalField, 1);
    bottom->addWidget(m_addBtn);
    layout->addLayout(bottom);
    // The button starts disabled: with no model set, no row can be selected.
    updateAddButton();
}

ManualTimeController::~ManualTimeController()
{
    // The table model is destroyed with this object's members, before the table view, which is a
    // child widget; detaching first keeps the view from using a destroyed model.
    tableView()->setModel(nullptr);
}

void ManualTimeController::setViewModel(std::unique_ptr<ManualTimeViewModel> viewModel)
{
    // The table model refers to the view model, so the view is detached and the table model
    // released before the old view model goes.
    tableView()->setModel(nullptr);
    m_tableModel.reset();
    m_viewModel = std::move(viewModel);
    if (!m_viewModel)
        return;
    m_tableModel = std::make_unique<ManualTimeTableModel>(*m_viewModel);
    tableView()->setModel(m_tableModel.get());
    auto* header = static_cast<CustomTableHeaderView*>(tableView()->horizontalHeader());
    header->setHeaderCell(0, std::make_unique<ManualTimeTableHeaderCell>(QStringLiteral("activity")));
    header->setStretchLastSection(true);
    // setModel gives the table a new selection model, so the connection is made after it, once per
    // view model.
    connect(tableView()->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &ManualTimeController::updateAddButton);
}

bool ManualTimeController::setupWithLastIdleTimeRange(const TimeRange& range)
{
    // An empty or reversed range is refused too, for example start equal to end.
    if (!m_viewModel || range.start >= range.end) {
        Log::error(QStringLiteral("Wrong last idle time range: %1 – %2").arg(range.start).arg(range.end));
        return false;
    }
    setupWithTimeRange(range);
    return true;
}

void ManualTimeController::setupWithTimeRange(const TimeRange& range)
{
    if (!m_viewModel)
        return;
    m_viewModel->setTimeRange(range);
    const qint64 shift = m_viewModel->shiftFromMidnight();
    const qint64 span = m_viewModel->selectionSpan();
    // The handles start at shift and shift + span, so the whole stretch is selected.
    m_hoursRangeSelector->setupWithDuration(span, shift, sliderStep, false, shift, shift + span);
    reloadData();
}

void ManualTimeController::reloadData()
{
    if (m_tableModel)
        m_tableModel->reload();
    updateView();
}

qint64 ManualTimeController::selectedDuration() const
{
    // When the view model finds no time for the handles' positions, the length is 0.
    const std::optional<SingleTimeRecord> time =
        m_viewModel ? m_viewModel->timeForSelection(m_hoursRangeSelector->leftTime(), m_hoursRangeSelector->rightTime())
                    : std::nullopt;
    return time ? time->duration() : 0;
}

void ManualTimeController::updateView()
{
    m_titleField->setText(TimeTools::localizedDurationStringFor(selectedDuration(), 4));
    // The project pop-up is refilled on each update; with no view model it is emptied.
    ProjectPopup::fill(*m_projectPopup,
                       m_viewModel ? m_viewModel->createProjectPopupMenu() : QList<ProjectPopupItem>());
    // A refusal was about the stretch chosen before.
    m_refusalField->clear();
    m_refusalField->hide();
    updateAddButton();
}

void ManualTimeController::updateAddButton()
{
    // Also runs on each selection change, so the button follows the selected row.
    m_addBtn->setEnabled(selectedRow() >= 0);
}

int ManualTimeController::selectedRow() const
{
    const QItemSelectionModel* selection = tableView()->selectionModel();
    if (!selection)
        return -1;
    const QModelIndexList rows = selection->selectedRows();
    // Selection is single-row, so the first selected row is the only one.
    return rows.isEmpty() ? -1 : rows.first().row();
}

QString ManualTimeController::describeSelection() const
{
    const std::optional<SingleTimeRecord> time =
        m_viewModel ? m_viewModel->timeForSelection(m_hoursRangeSelector->leftTime(), m_hoursRangeSelector->rightTime())
                    : std::nullopt;
    if (!time)
        return QStringLiteral("no manual time");
    const std::optional<ActivityRecord> activity = m_viewModel->recordForRow(selectedRow());
    // The pop-up's tag is -1 when no project is chosen; only a positive tag is reported as a
    // project.
    const qint64 project = m_projectPopup->selectedTag().value_or(-1);
    return QStringLiteral("%1 of manual time from %2 (%3, %4)")
        .arg(TimeTools::localizedDurationStringFor(time->duration(), 4),
             QDateTime::fromSecsSinceEpoch(time->start()).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
             activity ? QStringLiteral("activity \"%1\"").arg(activity->title().text())
                      : QStringLiteral("no activity chosen"),
             project > 0 ? QStringLiteral("project %1").arg(project) : QStringLiteral("no project"));
}

void ManualTimeController::onAddBtn()
{
    const std::optional<ActivityRecord> activity =
        m_viewModel ? m_viewModel->recordForRow(selectedRow()) : std::nullopt;
    // With no activity, nothing is booked, but the callback below still runs as it would after a
    // booking.
    if (!activity) {
        Log::error(QStringLiteral("Manual activity record is nil!"));
    } else {
        SingleHistoryRecord record(*activity);
        record.setProjectDatabaseId(int(m_projectPopup->selectedTag().value_or(-1)));
        const std::optional<SingleTimeRecord> time =
            m_viewModel->timeForSelection(m_hoursRangeSelector->leftTime(), m_hoursRangeSelector->rightTime());
        // With no time for the selection, the record is booked without a time being set on it.
        if (time)
            record.setTime(*time);
        const ManualTimeBooking booking = m_viewModel->recordManualTime(record);
        if (booking != ManualTimeBooking::booked) {
            // Nothing was stored: the user sees why and may choose another part of the stretch.
            m_refusalField->setText(ManualTimeViewModel::refusalText(booking));
            m_refusalField->show();
            return;
        }
    }
    if (m_onAddBtn)
        m_onAddBtn();
}

void ManualTimeController::onDoubleClick()
{
    // A double click books only when a row is selected, just as the add button is enabled.
    if (selectedRow() >= 0)
        onAddBtn();
}

void ManualTimeController::selectRow(int row)
{
    tableView()->selectRow(row);
    // Callers only get here after finding rows in the table model, so it exists.
    tableView()->scrollTo(m_tableModel->index(row, 0));
}

void ManualTimeController::selectNextTableRow()
{
    const int rows = m_tableModel ? m_tableModel->rowCount() : 0;
    if (rows == 0)
        return;
    const int selected = selectedRow();
    // Wraps forward: with 3 rows, row 2 or no selection goes to row 0.
    selectRow(selected < 0 || selected + 1 >= rows ? 0 : selected + 1);
}

void ManualTimeController::selectPreviousTableRow()
{
    const int rows = m_tableModel ? m_tableModel->rowCount() : 0;
    if (rows == 0)
        return;
    const int selected = selectedRow();
    // Wraps backward: row 0 or no selection goes to the last row, for example row 2 of 3.
    selectRow(selected <= 0 ? rows - 1 : selected - 1);
}
