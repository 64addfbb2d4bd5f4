/*
 * Shows a project's history as an outline inside a shadowed card: the controller owns a
 * ProjectHistoryViewModel, hands a raw pointer of it to a ProjectHistoryOutlineModel, and that
 * model copies the view model's rows on each reload. refresh() and setupWithSavedRanges() first
 * fill the view model, then call reloadOutline(), which resets the outline model. That reset shows
 * or hides the empty-outline hint. Selection changes are reported through the selection callback,
 * and the button delegate's openRequested signal posts notifications that show the timesheet. The
 * outline stays empty until a view model is set and one of those two calls runs.
 */
#include "projects/ProjectHistoryController.h"

#include "core/Localizer.h"
#include "core/NotificationCenter.h"
#include "core/Notifications.h"
#include "projects/ProjectHistoryCells.h"
#include "projects/ProjectHistoryOutlineModel.h"
#include "shell/kit/Cards.h"
#include "shell/kit/EmptyTableHint.h"
#include "shell/kit/FrameTools.h"
#include "shell/kit/KitPainting.h"
#include "shell/kit/StyledOutlineView.h"
#include "shell/kit/TableHolder.h"
#include "shell/kit/ThemeManager.h"
#include "tracking/Model.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPainter>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Fixed pixel widths of the duration and open columns; the date-or-category column stretches over
// whatever is left.
constexpr int durationColumnWidth = 110;
constexpr int openColumnWidth = 80;

} // namespace

// The initializers depend on member declaration order: m_outline is built inside m_outlineHolder,
// and the hint is parented to m_outline's viewport so it draws over the rows area. Reordering the
// members in the header would hand these constructors unbuilt pointers.
ProjectHistoryController::ProjectHistoryController(QWidget* parent)
    : QWidget(parent), m_outlineHolder(new QWidget(this)), m_outline(new StyledOutlineView(m_outlineHolder)),
      m_outlineModel(new ProjectHistoryOutlineModel(this)),
      m_buttonDelegate(new ProjectHistoryButtonDelegate(ProjectHistoryOutlineModel::openColumn, this)),
      m_noRecordsHint(new EmptyTableHint(m_outline->viewport()))
{
    setProperty("identifier", QStringLiteral("project-history-view"));
    FrameTools::applyClearBackground(*this);
    auto* layout = new QVBoxLayout(this);
    // The bottom margin of ShadowedCard::shadowOffset keeps room under the holder for the shadow
    // added further down.
    layout->setContentsMargins(0, 0, 0, ShadowedCard::shadowOffset);
    layout->addWidget(m_outlineHolder);
    auto* holderLayout = new QVBoxLayout(m_outlineHolder);
    holderLayout->setContentsMargins(0, 0, 0, 0);
    holderLayout->addWidget(m_outline);

    TableHolder::styleOutline(m_outline);
    m_buttonDelegate->setStriped(false);
    m_outline->setItemDelegate(m_buttonDelegate);
    auto* header = new CustomTableHeaderView(m_outline);
    m_outline->setHeader(header);
    m_buttonDelegate->setHeader(header);
    // The model is set after the custom header, so the header is attached to this model; the
    // header cells below are then added one per column, with identifiers taken in column order.
    m_outline->setModel(m_outlineModel);
    for (int column = 0; column < ProjectHistoryOutlineModel::columns; ++column) {
        header->setHeaderCell(column, std::make_unique<ProjectHistoryTableHeaderCell>(
                                          ProjectHistoryOutlineModel::columnIdentifiers().at(column)));
    }
    // With last-section stretching off, only the date-or-category column absorbs width changes,
    // and the duration and open columns keep the fixed widths above.
    header->setStretchLastSection(false);
    header->setSectionResizeMode(ProjectHistoryOutlineModel::dateOrCategoryColumn, QHeaderView::Stretch);
    header->setSectionResizeMode(ProjectHistoryOutlineModel::durationColumn, QHeaderView::Fixed);
    header->setSectionResizeMode(ProjectHistoryOutlineModel::openColumn, QHeaderView::Fixed);
    header->resizeSection(ProjectHistoryOutlineModel::durationColumn, durationColumnWidth);
    header->resizeSection(ProjectHistoryOutlineModel::openColumn, openColumnWidth);
    TableHolder::styleTableHolder(m_outlineHolder);
    ShadowedCard::addShadow(m_outlineHolder);

    // The outline model changes only through resets (setViewModel and reload), so this one
    // connection keeps the hint in step with every change of its rows.
    connect(m_outlineModel, &QAbstractItemModel::modelReset, this, &ProjectHistoryController::updateHint);
    // The selection model is fetched only after setModel, because QTreeView replaces its selection
    // model when a model is set; connecting earlier would listen to the discarded one.
    connect(m_outline->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &ProjectHistoryController::onSelectionChanged);
    connect(m_buttonDelegate, &ProjectHistoryButtonDelegate::openRequested, this,
            &ProjectHistoryController::openTimesheetAtTimestamp);
}

ProjectHistoryController::~ProjectHistoryController() = default;

void ProjectHistoryController::setViewModel(std::unique_ptr<ProjectHistoryViewModel> viewModel)
{
    // The outline model receives the new pointer before the old view model is released by the
    // move, and its reset empties the outline until the next reload.
    m_outlineModel->setViewModel(viewModel.get());
    m_viewModel = std::move(viewModel);
}

void ProjectHistoryController::refresh()
{
    // Rows are remembered by number before the reload, because the model reset drops the
    // selection. If the rows shift, the same numbers may land on different days; selectRows skips
    // any that are out of range or not selectable.
    QList<int> remembered;
    for (const QModelIndex& index : m_outline->selectionModel()->selectedRows())
        remembered.append(index.row());
    if (m_viewModel)
        m_viewModel->reloadData();
    reloadOutline();
    if (m_viewModel && m_viewModel->selectionEnabled())
        selectRows(remembered);
    // A missing view model or a project id of zero or less picks the blank-invoice hint; otherwise
    // the no-time hint is used.
    const bool blankInvoice = !m_viewModel || m_viewModel->projectId() <= 0;
    m_noRecordsHint->setText(Localizer::text(blankInvoice ? QStringLiteral("project.history-table.hint.blank-invoice")
                                                          : QStringLiteral("project.history-table.hint.no-time")));
}

// Each range is matched against the view model's rows(). Those rows are the same list the outline
// copied on its last reload, so the returned index is also the outline's top-level row. For
// example, a day at row 4 (after a month heading and three days) selects outline row 4.
void ProjectHistoryController::setupWithSelection(const QList<InvoiceRange>& ranges)
{
    if (!m_viewModel || !m_viewModel->selectionEnabled()) {
        m_outline->clearSelection();
        return;
    }
    QList<int> rows;
    for (const InvoiceRange& range : ranges) {
        const qsizetype row = m_viewModel->itemIndexForStartTime(range.startTime(), range.duration());
        if (row >= 0)
            rows.append(int(row));
    }
    selectRows(rows);
}

// The snapshot rows appear only if the view model is in snapshot mode; in other modes
// reloadOutline shows that mode's rows instead.
void ProjectHistoryController::setupWithSavedRanges(const QList<InvoiceRange>& ranges)
{
    if (m_viewModel)
        m_viewModel->createSnapshotTotalsFromRanges(ranges);
    reloadOutline();
}

QList<ProjectTotals> ProjectHistoryController::selectedTotals() const
{
    // selectedRows() lists rows in the order they were selected, so they are sorted to give the
    // days in row order.
    QList<QModelIndex> selected = m_outline->selectionModel()->selectedRows();
    std::sort(selected.begin(), selected.end(),
              [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    QList<ProjectTotals> days;
    for (const QModelIndex& index : selected) {
        // dayAt yields nothing for month headings and category rows, so only day rows reach the
        // result.
        if (const std::optional<ProjectTotals> day = m_outlineModel->dayAt(index))
            days.append(*day);
    }
    return days;
}

void ProjectHistoryController::openTimesheetAtTimestamp(qint64 timestamp)
{
    if (!m_viewModel)
        return;
    // The main window is posted first, then the timesheet request with the day's start second
    // under timestampKey.
    NotificationCenter& center = m_viewModel->model().notificationCenter();
    center.post(Notifications::showMainWindow);
    center.post(Notifications::showTimesheet, nullptr, {{Notifications::timestampKey, timestamp}});
}

void ProjectHistoryController::reloadOutline()
{
    // The selection mode is applied again on every reload, because the view model's
    // selectionEnabled flag may have changed since the last one.
    const bool selectable = m_viewModel && m_viewModel->selectionEnabled();
    m_outline->setSelectionMode(selectable ? QAbstractItemView::ExtendedSelection : QAbstractItemView::NoSelection);
    // Days that unfold leave room for their arrow; saved ranges stand under the title instead.
    const bool unfolding = m_viewModel && m_viewModel->mode() != ProjectHistoryViewModel::snapshotMode;
    m_outline->setRootIsDecorated(unfolding);
    m_buttonDelegate->setUnshiftedColumn(unfolding ? ProjectHistoryOutlineModel::dateOrCategoryColumn : -1);
    // The reset triggers updateHint through the modelReset connection.
    m_outlineModel->reload();
}

void ProjectHistoryController::updateHint()
{
    // The count includes month headings, so the hint shows only when there are no rows of any
    // kind.
    m_noRecordsHint->setVisible(m_outlineModel->topLevelRowCount() == 0);
}

void ProjectHistoryController::selectRows(const QList<int>& rows)
{
    QItemSelection selection;
    for (const int row : rows) {
        const QModelIndex index = m_outlineModel->index(row, 0);
        // Out-of-range rows give an invalid index, and headings lack ItemIsSelectable, so both are
        // dropped instead of being selected.
        if (index.isValid() && (m_outlineModel->flags(index) & Qt::ItemIsSelectable))
            selection.select(index, index);
    }
    // ClearAndSelect with an empty selection clears the outline. The resulting selectionChanged
    // runs onSelectionChanged, so programmatic selections reach the callback too.
    m_outline->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void ProjectHistoryController::onSelectionChanged()
{
    const QList<ProjectTotals> selected = selectedTotals();
    // An empty selection is not reported, so clearing the outline leaves the callback's last list
    // standing.
    if (!selected.isEmpty() && m_onSelectionChanged)
        m_onSelectionChanged(selected);
}
