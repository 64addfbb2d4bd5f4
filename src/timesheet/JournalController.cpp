/*
 * Builds the journal screen: a top bar, a fixed-width outline over a JournalOutlineModel drawn by
 * a local delegate, and a bottom row with a delete button, a project pop-up and an assign button.
 * setViewModel hands the same view model to the delegate and the outline model. Every reload
 * resets the outline model around the view model's own reload, then reloadData expands the
 * remembered items again. Expand and collapse signals write the state back to the view model.
 * Delete and assign turn the selection into HistoryDayRange values and pass them to the shared
 * model after an alert.
 */
#include "timesheet/JournalController.h"

#include "core/Alert.h"
#include "core/Localizer.h"
#include "core/Log.h"
#include "core/TimeTools.h"
#include "platform/Dialogs.h"
#include "shell/base/ProjectPopup.h"
#include "shell/kit/Cards.h"
#include "shell/kit/CustomTableHeader.h"
#include "shell/kit/CustomTableRow.h"
#include "shell/kit/FrameTools.h"
#include "shell/kit/KitPainting.h"
#include "shell/kit/StyledButton.h"
#include "shell/kit/StyledOutlineView.h"
#include "shell/kit/StyledPopUpButton.h"
#include "shell/kit/TableHolder.h"
#include "shell/kit/ThemeManager.h"
#include "shell/selectors/PeriodSelectorController.h"
#include "timesheet/DayPeriodSelector.h"
#include "timesheet/JournalOutlineHeaderCell.h"
#include "timesheet/JournalOutlineModel.h"
#include "timesheet/JournalOutlineProjectCellView.h"
#include "tracking/Model.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPainter>
#include <QScrollBar>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// Horizontal inset on both sides of every painted cell.
constexpr int cellPadding = 4;
// Equals the sum of the three fixed widths set in adjustColumnWidths: 103 + 492 + 120 with a
// 24-hour clock and 118 + 477 + 120 otherwise, 715 either way.
constexpr int outlineWidth = 715;
// One outline level's indent; adjustColumnWidths also uses it to widen the time column.
constexpr int outlineIndentation = 14;

// Draws the three columns: the time in the semibold font, the activity (a block's summary with its
// durations in the quieter colour) cut at the tail, and the project bar with its text.
class JournalOutlineDelegate : public CustomTableRowDelegate {
public:
    // Each font falls back to the control font of the same size when the theme gives none.
    explicit JournalOutlineDelegate(const JournalOutlineModel& model, QObject* parent)
        : CustomTableRowDelegate(parent), m_model(model),
          m_semibold(ThemeManager::sharedInstance().systemFontOfSize(13, 5).value_or(KitPainting::controlFont(13))),
          m_regular(ThemeManager::sharedInstance().systemFontOfSize(13, 3).value_or(KitPainting::controlFont(13)))
    {
        setStriped(false);
    }

    // Not owned. Until the controller sets it, the project column paints nothing.
    void setViewModel(const JournalViewModel* viewModel) { m_viewModel = viewModel; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // An invalid index, or an index from another model, yields no item, so the base delegate
        // paints it.
        const JournalViewModel::Item* item = m_model.itemForIndex(index);
        if (!item) {
            CustomTableRowDelegate::paint(painter, option, index);
            return;
        }
        // Saved and restored so that this cell's pen, font and fill do not carry over to the next
        // cell.
        painter->save();
        if (const std::optional<QColor> background = rowBackground(option, index))
            painter->fillRect(option.rect, *background);
        const QRect area = option.rect.adjusted(cellPadding, 0, -cellPadding, 0);
        const ThemeManager& theme = ThemeManager::sharedInstance();
        painter->setPen(theme.generalText());
        if (index.column() == JournalOutlineModel::timeColumn) {
            painter->setFont(m_semibold);
            painter->drawText(area, Qt::AlignLeft | Qt::AlignVCenter, index.data().toString());
        } else if (index.column() == JournalOutlineModel::activityColumn) {
            paintActivity(*painter, area, *item);
        } else if (index.column() == JournalOutlineModel::projectColumn) {
            paintProject(*painter, area, index, *item);
        }
        painter->restore();
    }

private:
    // A long name replaces all parts with one plain part. Otherwise the parts are laid end to end,
    // each starting where the previous one ended: in an area from x 4 to 300, a 200 px first part
    // leaves 96 px for the second.
    void paintActivity(QPainter& painter, const QRect& area, const JournalViewModel::Item& item) const
    {
        painter.setFont(m_regular);
        const QFontMetrics metrics(m_regular);
        const QList<JournalViewModel::Item::TextPart> parts =
            item.activityLongName() ? QList<JournalViewModel::Item::TextPart>{{*item.activityLongName()}}
                                    : item.activityNameParts();
        int x = area.left();
        for (const auto& part : parts) {
            const int room = area.right() - x;
            // Nothing is drawn once the line is full.
            if (room <= 0)
                break;
            const QString shown = metrics.elidedText(part.text, Qt::ElideRight, room);
            painter.setPen(part.secondary ? ThemeManager::sharedInstance().secondaryText()
                                          : ThemeManager::sharedInstance().generalText());
            painter.drawText(QRect(x, area.top(), room, area.height()), Qt::AlignLeft | Qt::AlignVCenter, shown);
            // A cut part ends in an ellipsis, and anything after it would sit past the visible
            // end, so drawing stops.
            if (shown != part.text)
                break;
            // Advances by the part's full width, which is right because the part was drawn uncut.
            x += metrics.horizontalAdvance(part.text);
        }
    }

    void paintProject(QPainter& painter, const QRect& area, const QModelIndex& index,
                      const JournalViewModel::Item& item) const
    {
        if (!m_viewModel)
            return;
        const JournalOutlineProjectCellView cell = JournalOutlineProjectCellView::forItem(item, *m_viewModel);
        // The bar starts at the left of the area and is centred vertically, then moved one pixel
        // lower.
        const QRectF bar(area.left(), area.center().y() - JournalOutlineProjectCellView::barHeight / 2.0 + 1,
                         JournalOutlineProjectCellView::barWidth, JournalOutlineProjectCellView::barHeight);
        cell.paintBar(painter, bar);
        painter.setFont(m_regular);
        // The project text starts 6 px right of the bar and is cut at its tail to fit.
        const QRect text = area.adjusted(JournalOutlineProjectCellView::barWidth + 6, 0, 0, 0);
        painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                         QFontMetrics(m_regular).elidedText(index.data().toString(), Qt::ElideRight, text.width()));
    }

    // The outline model owned by the controller. The delegate is parented to the outline view, so
    // it goes away together with the model's owner.
    const JournalOutlineModel& m_model;
    const JournalViewModel* m_viewModel = nullptr;
    QFont m_semibold;
    QFont m_regular;
};

} // namespace

// Every widget is parented to this controller or to the outline holder, and the outline model to
// this controller, so Qt deletes them with it.
JournalController::JournalController(const ScreenServices& services, QWidget* parent)
    : QWidget(parent), m_services(services), m_topBar(new QWidget(this)), m_outlineHolder(new QWidget(this)),
      m_outline(new StyledOutlineView(m_outlineHolder)), m_outlineModel(new JournalOutlineModel(this)),
      m_deleteBtn(new StyledButton(this)), m_projectPopup(new StyledPopUpButton(this)),
      m_assignBtn(new StyledButton(this))
{
    setProperty("identifier", QStringLiteral("journal-root-view"));
    FrameTools::applyClearBackground(*this);
    resize(1000, 600);

    auto* topLayout = new QHBoxLayout(m_topBar);
    topLayout->setContentsMargins(0, 0, 0, 0);
    // The bar holds only a stretch until setViewModel hands it to addDayPeriodSelector.
    topLayout->addStretch(1);

    auto* holderLayout = new QVBoxLayout(m_outlineHolder);
    holderLayout->setContentsMargins(0, 0, 0, 0);
    holderLayout->addWidget(m_outline);
    // Adds the vertical scroll bar's width so that the 715 px of columns still fit when the bar
    // appears.
    m_outlineHolder->setFixedWidth(outlineWidth + m_outline->verticalScrollBar()->sizeHint().width());

    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(0, 0, 0, 0);
    m_deleteBtn->setTitle(Localizer::text(QStringLiteral("min.timesheet.delete")));
    m_assignBtn->setTitle(Localizer::text(QStringLiteral("min.timesheet.assign")));
    m_projectPopup->setMinimumWidth(180);
    bottom->addWidget(m_deleteBtn);
    bottom->addStretch(1);
    bottom->addWidget(m_projectPopup);
    bottom->addWidget(m_assignBtn);

    auto* centre = new QVBoxLayout;
    centre->setSpacing(12);
    centre->addWidget(m_topBar);
    centre->addWidget(m_outlineHolder, 1);
    centre->addLayout(bottom);
    auto* column = new QHBoxLayout(this);
    // The bottom margin grows by the card's shadow offset, leaving room for the shadow added to
    // the holder below.
    column->setContentsMargins(20, 4, 20, 20 + ShadowedCard::shadowOffset);
    // Stretches on both sides centre the fixed-width column horizontally.
    column->addStretch(1);
    column->addLayout(centre);
    column->addStretch(1);

    TableHolder::styleOutline(m_outline);
    m_outline->setIndentation(outlineIndentation);
    auto* delegate = new JournalOutlineDelegate(*m_outlineModel, m_outline);
    m_outline->setItemDelegate(delegate);
    m_outline->setSelectionMode(QAbstractItemView::ExtendedSelection);
    auto* header = new CustomTableHeaderView(m_outline);
    m_outline->setHeader(header);
    m_outline->setModel(m_outlineModel);
    const QString prefix = QStringLiteral("min.timesheet.table.titles.");
    // One header cell per column, named by the model's column identifier and given the
    // localisation prefix for its title.
    for (int column = 0; column < JournalOutlineModel::columns; ++column)
        header->setHeaderCell(column, std::make_unique<JournalOutlineHeaderCell>(
                                          JournalOutlineModel::columnIdentifiers().at(column), prefix));
    // Keeps the fixed widths from adjustColumnWidths; a stretched last section would absorb any
    // leftover width.
    header->setStretchLastSection(false);
    TableHolder::styleTableHolder(m_outlineHolder);
    ShadowedCard::addShadow(m_outlineHolder);
    adjustColumnWidths();

    connect(m_outline, &QTreeView::expanded, this, &JournalController::onItemExpanded);
    connect(m_outline, &QTreeView::collapsed, this, &JournalController::onItemCollapsed);
    // Connected after setModel, because setModel installs a new selection model, and an earlier
    // connection would watch the old one.
    connect(m_outline->selectionModel(), &QItemSelectionModel::selectionChanged, this, &JournalController::updateBtns);
    connect(m_deleteBtn, &QAbstractButton::clicked, this, &JournalController::onDeleteBtn);
    connect(m_assignBtn, &QAbstractButton::clicked, this, &JournalController::onAssignBtn);
    // Re-evaluates the buttons when the chosen project changes; their state still depends only on
    // the selection.
    connect(m_projectPopup, &QComboBox::currentIndexChanged, this, &JournalController::updateBtns);
    // No row is selected yet, so both buttons start disabled.
    updateBtns();
}

JournalController::~JournalController() = default;

void JournalController::setViewModel(std::unique_ptr<JournalViewModel> viewModel)
{
    // The outline model drops its pointer first, inside a model reset, so the view holds no
    // indexes into the view model being replaced.
    m_outlineModel->setViewModel(nullptr);
    KeepsViewModel::setViewModel(std::move(viewModel));
    JournalViewModel* model = this->viewModel();
    // The item delegate is the JournalOutlineDelegate installed in the constructor.
    static_cast<JournalOutlineDelegate*>(m_outline->itemDelegate())->setViewModel(model);
    m_outlineModel->setViewModel(model);
    // The period selector is built only once, when the first non-null view model arrives.
    if (!model || m_periodSelector)
        return;
    m_periodSelector = addDayPeriodSelector(*this, *model, *m_topBar);
}

void JournalController::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Column widths depend on the 24-hour setting, so they are measured again on every show.
    adjustColumnWidths();
    refresh();
    // The chosen tag is read before the pop-up is refilled, because filling replaces its entries.
    const std::optional<qint64> remembered = m_projectPopup->selectedTag();
    if (const JournalViewModel* model = viewModel(); model && model->shared())
        ProjectPopup::fill(*m_projectPopup, model->shared()->createProjectPopupMenu());
    // Falls back to the first entry when nothing was chosen or the chosen project is no longer
    // listed.
    if (!remembered || !m_projectPopup->selectItemWithTag(*remembered))
        m_projectPopup->setCurrentIndex(0);
    updateBtns();
}

void JournalController::adjustColumnWidths()
{
    const bool clock24 = TimeTools::is24hLocale();
    // The time column holds the outline's indentation too: minutes and pieces sit one and two
    // steps in, so it is wider by those steps and the activity column narrower.
    const int indent = 2 * outlineIndentation;
    // The time column gains two indent steps and the activity column loses them: with a 24-hour
    // clock 75 + 28 = 103 and 520 − 28 = 492.
    const int widths[JournalOutlineModel::columns] = {(clock24 ? 75 : 90) + indent, (clock24 ? 520 : 505) - indent,
                                                      120};
    QHeaderView* header = m_outline->header();
    for (int column = 0; column < JournalOutlineModel::columns; ++column) {
        // Fixed mode stops the user from resizing the columns.
        header->setSectionResizeMode(column, QHeaderView::Fixed);
        header->resizeSection(column, widths[column]);
    }
}

void JournalController::refresh()
{
    JournalViewModel* model = viewModel();
    // Without a view model there is nothing to load, so the call only logs.
    if (!model) {
        Log::error(QStringLiteral("Journal without its view model - nothing to show"));
        return;
    }
    updateDisplayedDuration(model->currentTimeRange());
}

void JournalController::updateDisplayedDuration(const TimeRange& range)
{
    JournalViewModel* model = viewModel();
    // Stops when loadAndShowDay reports false. Otherwise the view model reloads between the
    // outline model's begin and end of reset, so the view never reads half-built items.
    if (!loadAndShowDay(model, m_periodSelector, range))
        return;
    m_outlineModel->rebuild([model] { model->reloadData(); });
    reloadData();
}

void JournalController::reloadData()
{
    const JournalViewModel* model = viewModel();
    if (!model)
        return;
    // Set while the remembered items are expanded, so that onItemExpanded does not write those
    // expansions back to the view model.
    m_autoExpanding = true;
    for (const JournalViewModel::Item* item : model->expandedItems()) {
        const QModelIndex index = indexForItem(item);
        // Remembered items no longer in the outline give an invalid index and are skipped.
        if (index.isValid())
            m_outline->expand(index);
    }
    m_autoExpanding = false;
    updateBtns();
}

void JournalController::reloadAndScroll()
{
    JournalViewModel* model = viewModel();
    if (!model)
        return;
    // A model reset moves the view back to the top, so the position is read first and restored
    // after the re-expansion, once the rows it refers to exist again.
    const int scrolled = m_outline->verticalScrollBar()->value();
    m_outlineModel->rebuild([model] { model->reloadData(); });
    reloadData();
    m_outline->verticalScrollBar()->setValue(scrolled);
}

QModelIndex JournalController::indexForItem(const JournalViewModel::Item* item) const
{
    return m_outlineModel->indexForItem(item);
}

void JournalController::updateBtns()
{
    // Both buttons are enabled when any row is selected; a missing selection model counts as none.
    const bool selected = m_outline->selectionModel() && m_outline->selectionModel()->hasSelection();
    m_deleteBtn->setEnabled(selected);
    m_assignBtn->setEnabled(selected);
}

void JournalController::onItemExpanded(const QModelIndex& index)
{
    JournalViewModel* model = viewModel();
    const JournalViewModel::Item* item = m_outlineModel->itemForIndex(index);
    if (!model || !item)
        return;
    // Only the user's own expansions are recorded.
    if (!m_autoExpanding)
        model->setItem(*item, true);
    // When a selected row is expanded, its selection moves to its children. selectedRanges skips
    // expanded wrappers, so the same time stays selected.
    if (m_outline->selectionModel()->isRowSelected(index.row(), index.parent()))
        selectChildrenOf(index);
}

void JournalController::onItemCollapsed(const QModelIndex& index)
{
    JournalViewModel* model = viewModel();
    // Collapses are recorded even during automatic expansion.
    if (const JournalViewModel::Item* item = m_outlineModel->itemForIndex(index); model && item)
        model->setItem(*item, false);
}

void JournalController::selectChildrenOf(const QModelIndex& index)
{
    QItemSelectionModel* selection = m_outline->selectionModel();
    // The selection runs from the first child's first column to the last child's last column,
    // taken as whole rows. With no children, only the parent is deselected.
    const int children = m_outlineModel->rowCount(index);
    if (children > 0) {
        const QModelIndex first = m_outlineModel->index(0, 0, index);
        const QModelIndex last = m_outlineModel->index(children - 1, JournalOutlineModel::columns - 1, index);
        selection->select(QItemSelection(first, last), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    // The parent row is always deselected, so its time is not counted twice.
    selection->select(index, QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
}

QList<HistoryDayRange> JournalController::selectedRanges() const
{
    QList<HistoryDayRange> ranges;
    // Rows in the order the outline shows them.
    for (QModelIndex index = m_outlineModel->index(0, 0); index.isValid(); index = m_outline->indexBelow(index)) {
        if (!m_outline->selectionModel()->isRowSelected(index.row(), index.parent()))
            continue;
        const JournalViewModel::Item* item = m_outlineModel->itemForIndex(index);
        // An expanded block or minute stands for nothing itself: its children do.
        if (!item || (item->isWrapper() && m_outline->isExpanded(index)))
            continue;
        // A wrapper's duration is its full length, 600 or 60 s, not only its tracked time.
        ranges.append(HistoryDayRange{item->startTime(), item->duration()});
    }
    return ranges;
}

int JournalController::selectedProjectTag() const
{
    // -1 when the pop-up has no tagged entry selected. It means no project, and as the assign
    // target it means unassign.
    return int(m_projectPopup->selectedTag().value_or(-1));
}

QSet<int> JournalController::overlappingProjectsFromTimesheetItem(const QModelIndex& index) const
{
    const JournalViewModel::Item* item = m_outlineModel->itemForIndex(index);
    if (!item)
        return {};
    if (item->isWrapper()) {
        // An expanded wrapper's children carry their own selection, so they are counted instead.
        if (m_outline->isExpanded(index))
            return {};
        QSet<int> projects;
        for (int row = 0; row < m_outlineModel->rowCount(index); ++row) {
            const QModelIndex child = m_outlineModel->index(row, 0, index);
            const JournalViewModel::Item* childItem = m_outlineModel->itemForIndex(child);
            // Below a collapsed item every child counts, whatever its own state.
            if (childItem && childItem->isWrapper()) {
                for (const auto& piece : childItem->children())
                    if (piece->projectId() != -1 && piece->projectId() != selectedProjectTag())
                        projects.insert(piece->projectId());
            } else if (childItem && childItem->projectId() != -1 && childItem->projectId() != selectedProjectTag()) {
                projects.insert(childItem->projectId());
            }
        }
        return projects;
    }
    if (item->projectId() != -1 && item->projectId() != selectedProjectTag())
        return {item->projectId()};
    return {};
}

void JournalController::onDeleteBtn()
{
    JournalViewModel* model = viewModel();
    if (!model || !model->shared())
        return;
    // The ranges are taken before the alert runs, while the selection is certain to be as the user
    // saw it.
    const QList<HistoryDayRange> ranges = selectedRanges();
    // Anything but the first button cancels and leaves the history as it was.
    if (m_services.dialogs.runAlert(model->shared()->createDeleteAlert()) != AlertAnswer::firstButton) {
        updateBtns();
        return;
    }
    // Reloads only when the shared model reports a deletion.
    if (model->shared()->deleteHistoryRanges(ranges))
        reloadAndScroll();
}

void JournalController::onAssignBtn()
{
    JournalViewModel* model = viewModel();
    if (!model || !model->shared())
        return;
    const int target = selectedProjectTag();
    const QList<HistoryDayRange> ranges = selectedRanges();
    QSet<int> overlapped;
    for (const QModelIndex& index : m_outline->selectionModel()->selectedRows())
        overlapped.unite(overlappingProjectsFromTimesheetItem(index));
    // No alert is needed when no other project would lose time.
    if (!overlapped.isEmpty()) {
        QList<int> ids(overlapped.begin(), overlapped.end());
        // Sorted so that the alert lists the projects in a fixed order, whatever the set's order.
        std::sort(ids.begin(), ids.end());
        // Target -1 asks about unassigning; any other target asks about reassigning to that
        // project.
        const Alert alert = target == -1 ? model->shared()->createUnassignAlert(ids)
                                         : model->shared()->createReassignAlertForProject(target, ids);
        if (m_services.dialogs.runAlert(alert) != AlertAnswer::firstButton) {
            updateBtns();
            return;
        }
    }
    if (model->shared()->assignHistoryRanges(ranges, target))
        reloadAndScroll();
}
