/*
 * Runs the hours timesheet tab: a top bar with the project-timeline toggle and, once a view model
 * arrives, a day selector in front, above a table whose every cell is an index widget. Showing a
 * day runs refresh or the selector's pick through updateDisplayedDuration, which loads the day
 * through the shared model, refilters the view model, reloads the table model and rebuilds each
 * row's four cell views, each filled by setupCell. One header menu serves both list columns: the
 * clicked column's identifier is stored on the menu, and the chosen action's mode goes to the left
 * or right tag. A single-shot timer is re-armed by each refresh and stopped on hide.
 */
#include "timesheet/HrTimesheetController.h"

#include "core/Localizer.h"
#include "core/Log.h"
#include "core/State.h"
#include "shell/kit/CustomTableHeader.h"
#include "shell/kit/CustomTableRow.h"
#include "shell/kit/StyledCheckbox.h"
#include "shell/kit/ThemeManager.h"
#include "shell/selectors/PeriodSelectorController.h"
#include "timesheet/DayPeriodSelector.h"
#include "timesheet/HrTimesheetTableListCellView.h"
#include "timesheet/HrTimesheetTableModel.h"
#include "timesheet/HrTimesheetTableSummaryCellView.h"
#include "timesheet/HrTimesheetTableTimelineCellView.h"
#include "timesheet/TimesheetPopupTableHeaderCell.h"
#include "tracking/Model.h"

#include <QAction>
#include <QCursor>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Pixel widths of the two fixed columns; the two list columns stretch to share the rest.
constexpr int timelineColumnWidth = 128;
constexpr int summaryColumnWidth = 214;

// Rows in the table colour with the grid lines of the border colour between cells and rows.
class GridRowDelegate : public CustomTableRowDelegate {
public:
    // Striping is off because every cell draws its own grid lines instead.
    explicit GridRowDelegate(QObject* parent) : CustomTableRowDelegate(parent) { setStriped(false); }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        CustomTableRowDelegate::paint(painter, option, index);
        // Saving and restoring keeps the border pen from leaking into whatever paints after this
        // cell.
        painter->save();
        painter->setPen(ThemeManager::sharedInstance().border());
        const QRect& cell = option.rect;
        painter->drawLine(cell.bottomLeft(), cell.bottomRight());
        // Every cell gets a bottom line, but only cells left of the last column get a right line,
        // so the table has no line on its outer right edge.
        if (index.column() + 1 < index.model()->columnCount())
            painter->drawLine(cell.topRight(), cell.bottomRight());
        painter->restore();
    }
};

} // namespace

HrTimesheetController::HrTimesheetController(const ScreenServices& /*services*/, QWidget* parent)
    : TableContainerController(parent), m_topBar(new QWidget(this)),
      m_projectTimelineToggle(
          new StyledCheckbox(Localizer::text(QStringLiteral("hr.timesheet.project-timeline")), m_topBar)),
      m_headerMenu(new QMenu(this)), m_tableModel(new HrTimesheetTableModel(this))
{
    setProperty("identifier", QStringLiteral("hours-timesheet-root-view"));
    resize(1000, 600);

    auto* topLayout = new QHBoxLayout(m_topBar);
    topLayout->setContentsMargins(0, 0, 0, 0);
    topLayout->addStretch(1);
    topLayout->addWidget(m_projectTimelineToggle);
    // Inserting at index 0 places the top bar before anything the container's layout already
    // holds.
    auto* column = static_cast<QVBoxLayout*>(layout());
    column->setContentsMargins(20, 4, 20, 20);
    column->setSpacing(12);
    column->insertWidget(0, m_topBar);

    // Single-shot and restarted by every refresh, so it fires 180 s after the latest refresh
    // rather than on a fixed beat; hideEvent stops it.
    m_refreshTimer.setSingleShot(true);
    m_refreshTimer.setInterval(refreshIntervalMs);
    connect(&m_refreshTimer, &QTimer::timeout, this, &HrTimesheetController::refresh);

    buildHeaderMenu();
    styleTable();
}

HrTimesheetController::~HrTimesheetController() = default;

void HrTimesheetController::buildHeaderMenu()
{
    for (const qint64 mode : HrTimesheetViewModel::menuModes()) {
        QAction* action = m_headerMenu->addAction(HrTimesheetViewModel::nameForMode(mode));
        // The mode rides on the action and is read back with toLongLong in onListModeSelected.
        action->setData(mode);
    }
    // One menu for both list columns; which column opened it is kept in its identifier property.
    connect(m_headerMenu, &QMenu::triggered, this, &HrTimesheetController::onListModeSelected);
}

void HrTimesheetController::styleTable()
{
    applyDefaultTableStyle();
    QTableView* table = tableView();
    table->setModel(m_tableModel);
    table->setItemDelegate(new GridRowDelegate(table));
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setFocusPolicy(Qt::NoFocus);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->verticalHeader()->setDefaultSectionSize(rowHeight);

    auto* header = static_cast<CustomTableHeaderView*>(table->horizontalHeader());
    const QString prefix = QStringLiteral("hr.timesheet.table.titles.");
    // columnIdentifiers() is indexed with at() for every model column, so it needs at least
    // columnCount() entries.
    for (int column = 0; column < m_tableModel->columnCount(); ++column)
        header->setHeaderCell(column, std::make_unique<TimesheetPopupTableHeaderCell>(
                                          HrTimesheetTableModel::columnIdentifiers().at(column), prefix));
    header->setSectionResizeMode(HrTimesheetTableModel::timelineColumn, QHeaderView::Fixed);
    header->setSectionResizeMode(HrTimesheetTableModel::summaryColumn, QHeaderView::Fixed);
    header->setSectionResizeMode(HrTimesheetTableModel::leftColumn, QHeaderView::Stretch);
    header->setSectionResizeMode(HrTimesheetTableModel::rightColumn, QHeaderView::Stretch);
    header->resizeSection(HrTimesheetTableModel::timelineColumn, timelineColumnWidth);
    header->resizeSection(HrTimesheetTableModel::summaryColumn, summaryColumnWidth);
    connect(header, &QHeaderView::sectionClicked, this,
            [this](int column) { onHeaderClicked(column, QCursor::pos()); });
}

void HrTimesheetController::setViewModel(std::unique_ptr<HrTimesheetViewModel> viewModel)
{
    // The table model gets the new view model even when it is null, so a null view model reaches
    // it too; the rest then stops.
    KeepsViewModel::setViewModel(std::move(viewModel));
    HrTimesheetViewModel* model = this->viewModel();
    m_tableModel->setViewModel(model);
    if (!model)
        return;
    // The selector is created once; a later view model reuses it, and its picks reach this tab
    // only while the tab exists.
    if (!m_periodSelector)
        m_periodSelector = addDayPeriodSelector(*this, *model, *m_topBar);
    m_projectTimelineToggle->setChecked(model->showProjectTimeline());
    connect(m_projectTimelineToggle, &QCheckBox::toggled, model, &HrTimesheetViewModel::setShowProjectTimeline);
    // setChecked emits toggled only when the state really changes, so echoing the model's value
    // back does not loop; the timeline column is rebuilt to switch its colours.
    connect(model, &HrTimesheetViewModel::showProjectTimelineChanged, this, [this] {
        m_projectTimelineToggle->setChecked(this->viewModel()->showProjectTimeline());
        updateColumn(QStringLiteral("timeline"));
    });
}

void HrTimesheetController::showEvent(QShowEvent* event)
{
    TableContainerController::showEvent(event);
    // Each appearance reloads the shared model's current day, arms the timer and retitles both
    // list columns from the current tags.
    refresh();
    updateTitleOfListColumn(QStringLiteral("left"));
    updateTitleOfListColumn(QStringLiteral("right"));
}

void HrTimesheetController::hideEvent(QHideEvent* event)
{
    TableContainerController::hideEvent(event);
    m_refreshTimer.stop();
}

void HrTimesheetController::refresh()
{
    HrTimesheetViewModel* model = viewModel();
    // Returning here leaves the timer unarmed, so periodic refresh stops until the tab is shown
    // again.
    if (!model || !model->shared()) {
        Log::error(QStringLiteral("Hours timesheet without its view model - nothing to show"));
        return;
    }
    updateDisplayedDuration(model->shared()->currentTimeRange());
    m_refreshTimer.start();
}

void HrTimesheetController::updateDisplayedDuration(const TimeRange& range)
{
    // When no day could be loaded the rows stay as they are; otherwise the view model refilters
    // before the table reloads.
    if (!loadAndShowDay(viewModel(), m_periodSelector, range))
        return;
    viewModel()->refilterData();
    reloadTable();
}

void HrTimesheetController::reloadTable()
{
    m_tableModel->reload();
    // Every row gets fresh cell views after the model reloads, then each is filled.
    for (int row = 0; row < m_tableModel->rowCount(); ++row)
        makeCellViews(row);
}

void HrTimesheetController::makeCellViews(int row)
{
    QTableView* table = tableView();
    auto* timeline = new HrTimesheetTableTimelineCellView;
    // The strip's callback may outlive the controller; the QPointer turns a late call into
    // nothing.
    const QPointer<HrTimesheetController> self(this);
    timeline->setOnDetailLevelChanged([self](int level, const HrTimesheetRowViewModel* rowViewModel) {
        if (self)
            self->onDetailLevelChanged(level, rowViewModel);
    });
    // The view takes ownership of each index widget.
    table->setIndexWidget(m_tableModel->index(row, HrTimesheetTableModel::timelineColumn), timeline);
    table->setIndexWidget(m_tableModel->index(row, HrTimesheetTableModel::summaryColumn),
                          new HrTimesheetTableSummaryCellView);
    table->setIndexWidget(m_tableModel->index(row, HrTimesheetTableModel::leftColumn),
                          new HrTimesheetTableListCellView);
    table->setIndexWidget(m_tableModel->index(row, HrTimesheetTableModel::rightColumn),
                          new HrTimesheetTableListCellView);
    // Filling runs only after all four widgets are placed, because setupCell finds each through
    // cellView.
    for (int column = 0; column < m_tableModel->columnCount(); ++column)
        setupCell(row, column);
}

QWidget* HrTimesheetController::cellView(int row, int column) const
{
    // Rows outside the table model give no view, so setupCell does nothing for them.
    if (row < 0 || row >= m_tableModel->rowCount())
        return nullptr;
    return tableView()->indexWidget(m_tableModel->index(row, column));
}

void HrTimesheetController::setupCell(int row, int column)
{
    const HrTimesheetViewModel* model = viewModel();
    QWidget* cell = cellView(row, column);
    if (!model || !cell)
        return;
    if (column == HrTimesheetTableModel::timelineColumn) {
        // The strip always shows the whole hour, also while a block is chosen.
        static_cast<HrTimesheetTableTimelineCellView*>(cell)->setup(
            model->rowData().at(row), model->showProjectTimeline(), model->detailLevelForRow(row));
        return;
    }
    // With no view model for the row, the summary and list cells keep their previous content.
    const std::shared_ptr<const HrTimesheetRowViewModel> shown = model->viewModelForRow(row);
    if (!shown)
        return;
    // These casts depend on makeCellViews having put exactly these widget types in these columns.
    if (column == HrTimesheetTableModel::summaryColumn)
        static_cast<HrTimesheetTableSummaryCellView*>(cell)->setup(*shown);
    else if (column == HrTimesheetTableModel::leftColumn)
        static_cast<HrTimesheetTableListCellView*>(cell)->setup(*shown, model->leftListsTag());
    else if (column == HrTimesheetTableModel::rightColumn)
        static_cast<HrTimesheetTableListCellView*>(cell)->setup(*shown, model->rightListsTag());
}

void HrTimesheetController::onDetailLevelChanged(int level, const HrTimesheetRowViewModel* rowViewModel)
{
    HrTimesheetViewModel* model = viewModel();
    if (!model)
        return;
    // The view model maps the strip's row view model back to its row; -1 means no row, and nothing
    // is refreshed.
    const int row = model->changeDetailLevel(level, rowViewModel);
    if (row == -1)
        return;
    // The strip keeps its cell: it shows the whole hour either way.
    for (int column = HrTimesheetTableModel::summaryColumn; column < m_tableModel->columnCount(); ++column)
        setupCell(row, column);
    // The table is told the row changed from the summary column onward, matching the cells just
    // refilled.
    m_tableModel->rowChanged(row, HrTimesheetTableModel::summaryColumn);
}

const TimesheetPopupTableHeaderCell* HrTimesheetController::headerCell(int column) const
{
    const auto* header = static_cast<const CustomTableHeaderView*>(tableView()->horizontalHeader());
    // The cast assumes every header cell is the popup kind styleTable installed.
    return static_cast<const TimesheetPopupTableHeaderCell*>(header->headerCell(column));
}

void HrTimesheetController::onHeaderClicked(int column, const QPoint& globalPosition)
{
    const TimesheetPopupTableHeaderCell* cell = headerCell(column);
    // Clicks on header cells without a popup, or on columns without a cell, open nothing.
    if (!cell || !cell->isPopup())
        return;
    // The identifier is stored on the menu so the later triggered signal knows which list column
    // to change.
    m_headerMenu->setProperty("identifier", cell->identifier());
    m_headerMenu->popup(globalPosition);
}

void HrTimesheetController::onListModeSelected(QAction* action)
{
    HrTimesheetViewModel* model = viewModel();
    if (!model || !action)
        return;
    const QString identifier = m_headerMenu->property("identifier").toString();
    const qint64 mode = action->data().toLongLong();
    // Only the left and right identifiers set a tag; any other is logged and changes nothing.
    if (identifier == QLatin1String("left")) {
        model->setLeftListsTag(mode);
    } else if (identifier == QLatin1String("right")) {
        model->setRightListsTag(mode);
    } else {
        Log::error(QStringLiteral("Wrong menu identifier: %1").arg(identifier));
        return;
    }
    // The column's cells are refilled before its header is retitled with the new mode's name.
    updateColumn(identifier);
    updateTitleOfListColumn(identifier);
}

void HrTimesheetController::updateColumn(const QString& identifier)
{
    const int column = HrTimesheetTableModel::columnForIdentifier(identifier);
    // An identifier the table model does not know is ignored without a log.
    if (column == -1)
        return;
    for (int row = 0; row < m_tableModel->rowCount(); ++row)
        setupCell(row, column);
    m_tableModel->columnChanged(column);
}

void HrTimesheetController::updateTitleOfListColumn(const QString& identifier)
{
    const HrTimesheetViewModel* model = viewModel();
    const bool left = identifier == QLatin1String("left");
    // The identifier is checked before the view model, so a wrong one is logged even with no view
    // model.
    if (!left && identifier != QLatin1String("right")) {
        Log::error(QStringLiteral("Wrong column id!"));
        return;
    }
    if (!model)
        return;
    const qint64 tag = left ? model->leftListsTag() : model->rightListsTag();
    auto* header = static_cast<CustomTableHeaderView*>(tableView()->horizontalHeader());
    const int column = HrTimesheetTableModel::columnForIdentifier(identifier);
    if (CustomTableHeaderCell* cell = header->headerCell(column))
        cell->setText(QLocale().toUpper(HrTimesheetViewModel::nameForMode(tag)));
    header->viewport()->update();
    // Emitting the model's signal from here tells the view that this one column's title changed.
    emit m_tableModel->headerDataChanged(Qt::Horizontal, column, column);
}
