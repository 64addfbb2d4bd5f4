#include "timesheet/ChronoTableController.h"

#include "core/Localizer.h"
#include "core/Tools.h"
#include "core/records/ActivityRecord.h"
#include "platform/Dialogs.h"
#include "shell/base/CustomPopover.h"
#include "shell/kit/CustomTableHeader.h"
#include "shell/kit/CustomTableRow.h"
#include "shell/kit/KitPainting.h"
#include "shell/kit/TableIcon.h"
#include "shell/kit/ThemeManager.h"
#include "timesheet/ChronoTableCellViews.h"
#include "timesheet/ChronoTableModel.h"
#include "timesheet/ManualTimePopoverController.h"
#include "timesheet/ManualTimeViewModel.h"
#include "timesheet/TimesheetPopupTableHeaderCell.h"
#include "timesheet/TimesheetSharedViewModel.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QSet>
#include <QTableView>

#include <algorithm>

namespace {

constexpr int durationColumnWidth = 96;

QFont themeFont(int weight)
{
    return ThemeManager::sharedInstance().systemFontOfSize(11, weight).value_or(KitPainting::controlFont(11));
}

// Headers in the semibold font on the group background, durations with their colour mark, and
// activities with their picture and, for window titles, the application in the quieter colour.
class ChronoTableRowDelegate : public CustomTableRowDelegate {
public:
    explicit ChronoTableRowDelegate(QObject* parent)
        : CustomTableRowDelegate(parent), m_semiboldFont(themeFont(5)), m_regular(themeFont(3))
    {
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        painter->save();
        if (const std::optional<QColor> background = rowBackground(option, index))
            painter->fillRect(option.rect, *background);
        const ThemeManager& theme = ThemeManager::sharedInstance();
        const auto kind = ChronoTableModel::Kind(index.data(ChronoTableModel::KindRole).toInt());
        QRect area = option.rect.adjusted(ChronoTableCell::leftInset, 0, -6, 0);
        const QString text = index.data().toString();
        painter->setPen(theme.generalText());
        if (kind == ChronoTableModel::Kind::section) {
            painter->setFont(m_semiboldFont);
            painter->drawText(area, Qt::AlignLeft | Qt::AlignVCenter, text);
        } else if (index.column() == ChronoTableModel::durationColumn) {
            paintDuration(painter, area, index, text);
        } else if (kind == ChronoTableModel::Kind::activity || kind == ChronoTableModel::Kind::windowTitle) {
            paintActivity(painter, area, index, text);
        }
        painter->restore();
    }

    // The idle and manual cell views fill their whole cell, so a manual row's picture stands where
    // the tracked rows' pictures are drawn. The base would leave room for the picture the model
    // gives every activity row, pushing a manual row's view right by that much.
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& /*index*/) const override
    {
        if (editor)
            editor->setGeometry(option.rect);
    }

private:
    void paintDuration(QPainter* painter, QRect area, const QModelIndex& index, const QString& text) const
    {
        if (text.isEmpty())
            return;
        const QVariant productivity = index.data(ChronoTableModel::ProductivityColorRole);
        const QVariant project = index.data(ChronoTableModel::ProjectColorRole);
        ChronoTableColoredView mark;
        mark.setProductivityColor(productivity.isValid() ? std::optional<QColor>(productivity.value<QColor>())
                                                         : std::nullopt,
                                  project.isValid() ? std::optional<QColor>(project.value<QColor>()) : std::nullopt,
                                  painter->device()->devicePixelRatioF());
        painter->drawImage(QPointF(area.left(), area.center().y() - ChronoTableColoredView::height / 2.0 + 1),
                           mark.buffer());
        area.setLeft(area.left() + ChronoTableColoredView::width + 8);
        painter->setFont(m_regular);
        painter->drawText(area, Qt::AlignLeft | Qt::AlignVCenter, text);
    }

    void paintActivity(QPainter* painter, const QRect& area, const QModelIndex& index, const QString& text) const
    {
        const QVariant secondaryFrom = index.data(ChronoTableModel::SecondaryFromRole);
        const ThemeManager& theme = ThemeManager::sharedInstance();
        TableIcon::paintWithText(*painter, area, index.data(Qt::DecorationRole).value<QImage>(), text, m_regular,
                                 secondaryFrom.isValid() ? std::optional<int>(secondaryFrom.toInt()) : std::nullopt,
                                 theme.generalText(), theme.secondaryText());
    }

    QFont m_semiboldFont;
    QFont m_regular;
};

} // namespace

ChronoTableController::ChronoTableController(Dialogs& dialogs, QWidget* parent)
    : TableContainerController(parent), m_dialogs(dialogs), m_tableModel(new ChronoTableModel(this)),
      m_manualTimePopoverController(new ManualTimePopoverController()),
      m_manualTimePopover(new CustomPopover(m_manualTimePopoverController, this))
{
    setProperty("identifier", QStringLiteral("chrono-table-root-view"));
    styleTable();
    QPointer<ChronoTableController> self(this);
    m_manualTimePopoverController->setOnViewDidDisappear([self] {
        if (!self)
            return;
        // Only a booking changed the day; a request kept while the popover was open runs now.
        if (self->m_manualTimePopoverController->wasClosedWithButton() && self->m_onUpdated)
            self->m_onUpdated();
        if (self && self->hasDelayedPopoverCall())
            self->onPopoverViewDisappeared();
    });
}

ChronoTableController::~ChronoTableController() = default;

void ChronoTableController::styleTable()
{
    applyDefaultTableStyle();
    QTableView* table = tableView();
    table->setItemDelegate(new ChronoTableRowDelegate(table));
    table->setModel(m_tableModel);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    table->setWordWrap(false);
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->verticalHeader()->setDefaultSectionSize(ChronoTableModel::activityHeight);

    auto* header = static_cast<CustomTableHeaderView*>(table->horizontalHeader());
    const QString prefix = QStringLiteral("timeline.chrono.titles.");
    for (int column = 0; column < ChronoTableModel::columns; ++column)
        header->setHeaderCell(column, std::make_unique<TimesheetPopupTableHeaderCell>(
                                          ChronoTableModel::columnIdentifiers().at(column), prefix));
    header->setSectionResizeMode(ChronoTableModel::durationColumn, QHeaderView::Fixed);
    header->setSectionResizeMode(ChronoTableModel::activityColumn, QHeaderView::Stretch);
    header->resizeSection(ChronoTableModel::durationColumn, durationColumnWidth);

    connect(table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &ChronoTableController::tableViewSelectionDidChange);
}

void ChronoTableController::setViewModel(std::unique_ptr<ChronoTableViewModel> viewModel)
{
    KeepsViewModel::setViewModel(std::move(viewModel));
    m_tableModel->setViewModel(this->viewModel());
    reloadTable();
}

void ChronoTableController::reloadData()
{
    if (!viewModel())
        return;
    // The table keeps its selected row numbers over a reload, as a rebuilt list of the same day
    // mostly has the same rows; nobody is told about it.
    const QList<int> selected = selectedRows();
    viewModel()->refilterData();
    reloadTable();
    m_selectionCallbackIsBlocked = true;
    QItemSelection selection;
    for (const int row : selected) {
        if (row < m_tableModel->rowCount() && (m_tableModel->flags(m_tableModel->index(row, 0)) & Qt::ItemIsSelectable))
            selection.select(m_tableModel->index(row, 0), m_tableModel->index(row, ChronoTableModel::columns - 1));
    }
    tableView()->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    m_selectionCallbackIsBlocked = false;
}

void ChronoTableController::refilterData(const QString& search)
{
    selectRanges(std::nullopt);
    if (!viewModel())
        return;
    viewModel()->changeSearchFilter(search);
    reloadTable();
}

void ChronoTableController::reloadTable()
{
    m_selectionCallbackIsBlocked = true;
    m_tableModel->reload();
    m_selectionCallbackIsBlocked = false;
    QHeaderView* rows = tableView()->verticalHeader();
    for (int row = 0; row < m_tableModel->rowCount(); ++row)
        rows->resizeSection(row, ChronoTableModel::heightFor(m_tableModel->kindAt(row)));
    makeCellViews();
}

void ChronoTableController::makeCellViews()
{
    ChronoTableViewModel* model = viewModel();
    if (!model)
        return;
    QPointer<ChronoTableController> self(this);
    for (int row = 0; row < model->recordsCount(); ++row) {
        const ChronoTableRowViewModel* entry = model->rowViewModelAt(row);
        if (!entry)
            continue;
        const QModelIndex cell = m_tableModel->index(row, ChronoTableModel::activityColumn);
        const ChronoTableModel::Kind kind = ChronoTableModel::kindOf(*entry);
        if (kind == ChronoTableModel::Kind::idle) {
            auto* view = new ChronoTableIdleCellView(entry->durationString(), entry->timeRange());
            view->setOnAddManualEntryBtn([self](QWidget* sender, const TimeRange& range) {
                if (self)
                    self->onAddManualEntryBtn(sender, range);
            });
            tableView()->setIndexWidget(cell, view);
        } else if (kind == ChronoTableModel::Kind::manual) {
            const QVariant tooltip = m_tableModel->data(cell, Qt::ToolTipRole);
            auto* view = new ChronoTableManualCellView(
                entry->activityId().value_or(-1), entry->timeRange(), entry->activityName(),
                model->activityIconForSource(entry->activitySource(), entry->appBundleId()), tooltip.toString());
            view->setOnRemoveManualEntryBtn([self](int activityId, const TimeRange& range) {
                if (self)
                    self->onRemoveManualEntryBtn(activityId, range);
            });
            tableView()->setIndexWidget(cell, view);
        }
    }
}

void ChronoTableController::scrollToTimestamp(qint64 timestamp)
{
    if (!viewModel())
        return;
    const int row = viewModel()->rowForTimestamp(timestamp);
    if (row < 0 || row >= m_tableModel->rowCount())
        return;
    tableView()->scrollTo(m_tableModel->index(row, 0), QAbstractItemView::PositionAtTop);
}

void ChronoTableController::selectRanges(const std::optional<QList<TimeRange>>& ranges)
{
    m_selectionCallbackIsBlocked = true;
    QItemSelection selection;
    if (ranges && viewModel()) {
        for (const int row : viewModel()->rowsForRanges(*ranges))
            selection.select(m_tableModel->index(row, 0), m_tableModel->index(row, ChronoTableModel::columns - 1));
    }
    tableView()->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    m_selectionCallbackIsBlocked = false;
}

QList<int> ChronoTableController::selectedRows() const
{
    QList<int> rows;
    for (const QModelIndex& index : tableView()->selectionModel()->selectedRows())
        rows.append(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

bool ChronoTableController::hasSelectedRows() const
{
    return tableView()->selectionModel()->hasSelection();
}

void ChronoTableController::tableViewSelectionDidChange()
{
    if (m_selectionCallbackIsBlocked || !viewModel())
        return;
    QList<TimeRange> ranges;
    for (const int row : selectedRows()) {
        if (const ChronoTableRowViewModel* entry = viewModel()->rowViewModelAt(row); entry && !entry->isIdle())
            ranges.append(entry->timeRange());
    }
    if (m_onSelectionChanged)
        m_onSelectionChanged(ranges);
}

void ChronoTableController::onAssignBtn(int projectId)
{
    ChronoTableViewModel* model = viewModel();
    if (!model || !model->shared())
        return;
    QList<HistoryDayRange> ranges;
    QList<int> overlapped;
    for (const int row : selectedRows()) {
        const ChronoTableRowViewModel* entry = model->rowViewModelAt(row);
        if (!entry || entry->isIdle())
            continue;
        ranges.append(HistoryDayRange{entry->startTime(), entry->endTime() - entry->startTime()});
        if (const std::optional<int> project = entry->projectId();
            project && *project != -1 && *project != projectId && !overlapped.contains(*project))
            overlapped.append(*project);
    }
    TimesheetSharedViewModel& shared = *model->shared();
    if (!overlapped.isEmpty()) {
        const Alert alert = projectId == -1 ? shared.createUnassignAlert(overlapped)
                                            : shared.createReassignAlertForProject(projectId, overlapped);
        if (m_dialogs.runAlert(alert) != AlertAnswer::firstButton)
            return;
    }
    if (!shared.assignHistoryRanges(ranges, projectId)) {
        tellFailure(QStringLiteral("timeline.chrono.assign.failed.message"),
                    QStringLiteral("timeline.chrono.assign.failed.description"));
        return;
    }
    // The owner rebuilds the day; the list stays where the user was looking.
    const int scrolled = tableView()->verticalScrollBar()->value();
    if (m_onUpdated)
        m_onUpdated();
    tableView()->verticalScrollBar()->setValue(scrolled);
}

void ChronoTableController::onAddManualEntryBtn(QWidget* sender, const TimeRange& range)
{
    QPointer<QWidget> anchor(sender);
    requestPopover(
        [this, anchor, range] {
            if (anchor)
                showManualTimePopoverNear(anchor, range);
        },
        m_manualTimePopoverController);
}

void ChronoTableController::showManualTimePopoverNear(QWidget* view, const TimeRange& range)
{
    if (!viewModel() || !view)
        return;
    m_manualTimePopoverController->setWasClosedWithButton(false);
    m_manualTimePopoverController->setupWithViewModel(viewModel()->createManualTimePopoverViewModel(), range);
    m_manualTimePopover->showRelativeToRect(view->rect(), view, CustomPopover::Edge::right);
}

void ChronoTableController::onRemoveManualEntryBtn(int activityId, const TimeRange& range)
{
    if (!viewModel())
        return;
    if (!viewModel()->removeManualTime(activityId, range)) {
        tellFailure(QStringLiteral("timeline.chrono.remove-manual-time.failed.message"),
                    QStringLiteral("timeline.chrono.remove-manual-time.failed.description"));
        return;
    }
    if (m_onUpdated)
        m_onUpdated();
}

void ChronoTableController::tellFailure(const QString& messageKey, const QString& descriptionKey)
{
    m_dialogs.runAlert(
        Tools::createNoticeAlert(Localizer::text(messageKey), Localizer::text(descriptionKey), AlertStyle::critical));
}
