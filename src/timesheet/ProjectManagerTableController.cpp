/*
 * Builds one half of the project manager. It uses a local QTableView subclass that takes drops
 * only from the other half's table, and a delegate that paints a productivity swatch before the
 * duration and an icon with two-colour text for the activity. The controller maps its dragId
 * ("left" or "right") to the view model's tag for that side. reloadData fills the table model, the
 * header title and the day buttons from that tag. The header menu, the day buttons, double clicks
 * and drops call into the view model, and then report back through onDayChanged or
 * onActivitiesSorted so the owner can show the day or reload both halves.
 */
#include "timesheet/ProjectManagerTableController.h"

#include "core/Localizer.h"
#include "core/Log.h"
#include "shell/kit/Cards.h"
#include "shell/kit/CustomTableHeader.h"
#include "shell/kit/CustomTableRow.h"
#include "shell/kit/FrameTools.h"
#include "shell/kit/KitPainting.h"
#include "shell/kit/StyledButton.h"
#include "shell/kit/TableHolder.h"
#include "shell/kit/TableIcon.h"
#include "shell/kit/ThemeManager.h"
#include "timesheet/ProjectManagerTableModel.h"
#include "timesheet/TimesheetPopupTableHeaderCell.h"

#include <QAction>
#include <QCursor>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The duration column keeps this width; the activity column stretches over the rest.
constexpr int durationColumnWidth = 96;
// Row height is fixed because the vertical header is set not to resize.
constexpr int rowHeight = 26;
constexpr int swatchSize = 8;
constexpr int dayButtonWidth = 24;

// Size 13 at the given weight from the theme, or the kit's control font at 13 when the theme
// returns none.
QFont themeFont(int weight)
{
    return ThemeManager::sharedInstance().systemFontOfSize(13, weight).value_or(KitPainting::controlFont(13));
}

// A half's table: takes drops only from the other half, and the drop itself moves the time (so
// the drag never removes rows).
class ProjectManagerTableView : public QTableView {
public:
    ProjectManagerTableView(ProjectManagerTableController& owner, QWidget* parent) : QTableView(parent), m_owner(owner)
    {
    }

protected:
    // A drop is allowed only from another ProjectManagerTableView, so drags inside the same half
    // and drags from other widgets or programs are refused. The data must also carry the table
    // model's MIME type.
    bool acceptable(const QDropEvent* event) const
    {
        const auto* source = dynamic_cast<const ProjectManagerTableView*>(event->source());
        return source != nullptr && source != this && event->mimeData()->hasFormat(ProjectManagerTableModel::mimeType);
    }
    void dragEnterEvent(QDragEnterEvent* event) override
    {
        if (!acceptable(event)) {
            event->ignore();
            return;
        }
        event->setDropAction(Qt::CopyAction);
        event->accept();
    }
    void dragMoveEvent(QDragMoveEvent* event) override
    {
        // Qt asks again on every move, so the check repeats. Ignoring the event keeps the no-drop
        // cursor over a forbidden target.
        if (!acceptable(event)) {
            event->ignore();
            return;
        }
        event->setDropAction(Qt::CopyAction);
        event->accept();
    }
    void dropEvent(QDropEvent* event) override
    {
        // The owner does the actual move. If it moves nothing, the drop is ignored as if it had
        // been refused.
        if (!acceptable(event) || !m_owner.acceptDrop(event->mimeData())) {
            event->ignore();
            return;
        }
        event->setDropAction(Qt::CopyAction);
        event->accept();
    }

private:
    ProjectManagerTableController& m_owner;
};

// The duration with the productivity swatch before it, and the activity with its picture and the
// application's name in the quieter colour.
class ProjectManagerRowDelegate : public CustomTableRowDelegate {
public:
    // The two fonts are looked up once per delegate, not on every paint.
    explicit ProjectManagerRowDelegate(QObject* parent)
        : CustomTableRowDelegate(parent), m_medium(themeFont(4)), m_regular(themeFont(3))
    {
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        painter->save();
        // Rows without a background colour get no fill, so the table's own background shows
        // through.
        if (const std::optional<QColor> background = rowBackground(option, index))
            painter->fillRect(option.rect, *background);
        const ThemeManager& theme = ThemeManager::sharedInstance();
        // Content is inset 10 px on the left and 6 px on the right.
        QRect area = option.rect.adjusted(10, 0, -6, 0);
        const QString text = index.data().toString();
        if (index.column() == ProjectManagerTableModel::durationColumn) {
            const QVariant color = index.data(ProjectManagerTableModel::ProductivityColorRole);
            painter->setRenderHint(QPainter::Antialiasing);
            painter->setPen(Qt::NoPen);
            // An activity whose category has no productivity colour gets the theme's border
            // colour. Its top is center.y − 4 + 1; for a 26 px row at y 0 (center 12) that is 9.
            painter->setBrush(color.isValid() ? color.value<QColor>() : theme.border());
            painter->drawRoundedRect(
                QRectF(area.left(), area.center().y() - swatchSize / 2.0 + 1, swatchSize, swatchSize), 2, 2);
            // The duration text starts 16 px after the inset: the 8 px swatch plus an 8 px gap.
            area.setLeft(area.left() + swatchSize + 8);
            painter->setFont(m_medium);
            painter->setPen(theme.generalText());
            painter->drawText(area, Qt::AlignLeft | Qt::AlignVCenter, text);
        } else {
            const QVariant secondaryFrom = index.data(ProjectManagerTableModel::SecondaryFromRole);
            // When SecondaryFromRole holds a value it is passed to TableIcon as an int along with
            // both text colours. Otherwise TableIcon gets nullopt.
            TableIcon::paintWithText(*painter, area, index.data(Qt::DecorationRole).value<QImage>(), text, m_regular,
                                     secondaryFrom.isValid() ? std::optional<int>(secondaryFrom.toInt()) : std::nullopt,
                                     theme.generalText(), theme.secondaryText());
        }
        // Undoes this cell's pen, brush, font and antialiasing before the next cell is painted.
        painter->restore();
    }

private:
    QFont m_medium;
    QFont m_regular;
};

} // namespace

// The hint is a child of the table so it can lie over the rows. The day buttons are children of
// this widget, not of the holder, and placeOverlays puts them over the header by hand.
ProjectManagerTableController::ProjectManagerTableController(const QString& dragId, QWidget* parent)
    : QWidget(parent), m_dragId(dragId), m_holder(new QWidget(this)),
      m_table(new ProjectManagerTableView(*this, m_holder)), m_model(new ProjectManagerTableModel(this)),
      m_noProjectHint(new QLabel(Localizer::text(QStringLiteral("project-manager.table.no-project")), m_table)),
      m_prevDayBtn(new StyledButton(this)), m_nextDayBtn(new StyledButton(this)), m_headerMenu(new QMenu(this))
{
    setProperty("identifier", QStringLiteral("project-manager-table-") + dragId);
    FrameTools::applyClearBackground(*this);
    auto* layout = new QVBoxLayout(this);
    // The bottom margin leaves room for the card's shadow.
    layout->setContentsMargins(0, 0, 0, ShadowedCard::shadowOffset);
    layout->addWidget(m_holder);
    auto* holderLayout = new QVBoxLayout(m_holder);
    holderLayout->setContentsMargins(0, 0, 0, 0);
    holderLayout->addWidget(m_table);

    TableHolder::styleTable(m_table);
    TableHolder::styleTableHeader(m_table);
    TableHolder::styleTableHolder(m_holder);
    ShadowedCard::addShadow(m_holder);
    m_table->setItemDelegate(new ProjectManagerRowDelegate(m_table));
    m_table->setModel(m_model);
    // Several rows can be selected and dragged together; acceptDrop then gets all their ids at
    // once.
    m_table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_table->setDragEnabled(true);
    m_table->setAcceptDrops(true);
    m_table->setDragDropMode(QAbstractItemView::DragDrop);
    m_table->setDefaultDropAction(Qt::CopyAction);
    m_table->setDropIndicatorShown(false);
    m_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_table->verticalHeader()->setDefaultSectionSize(rowHeight);

    // The cast takes the horizontal header to be a CustomTableHeaderView at this point.
    auto* header = static_cast<CustomTableHeaderView*>(m_table->horizontalHeader());
    const QString prefix = QStringLiteral("project-manager.table.titles.");
    auto durationCell = std::make_unique<TimesheetPopupTableHeaderCell>(QStringLiteral("duration"), prefix);
    durationCell->setIsProjectHeader(true);
    header->setHeaderCell(ProjectManagerTableModel::durationColumn, std::move(durationCell));
    // The activity cell is keyed by dragId, so the two halves start with different titles.
    // updateActivityColumnTitle later replaces the text.
    auto activityCell = std::make_unique<TimesheetPopupTableHeaderCell>(dragId, prefix);
    activityCell->setIsProjectHeader(true);
    header->setHeaderCell(ProjectManagerTableModel::activityColumn, std::move(activityCell));
    header->setSectionResizeMode(ProjectManagerTableModel::durationColumn, QHeaderView::Fixed);
    header->setSectionResizeMode(ProjectManagerTableModel::activityColumn, QHeaderView::Stretch);
    header->resizeSection(ProjectManagerTableModel::durationColumn, durationColumnWidth);
    // A click on either column opens the list menu at the cursor.
    connect(header, &QHeaderView::sectionClicked, this, [this](int) { onHeaderClicked(QCursor::pos()); });
    connect(m_table, &QAbstractItemView::doubleClicked, this, &ProjectManagerTableController::onDoubleClick);

    m_noProjectHint->setAlignment(Qt::AlignCenter);
    m_noProjectHint->setWordWrap(true);
    QPalette hintPalette = m_noProjectHint->palette();
    hintPalette.setColor(QPalette::WindowText, ThemeManager::sharedInstance().secondaryText());
    m_noProjectHint->setPalette(hintPalette);
    // Stays hidden until reloadData finds no list to show.
    m_noProjectHint->hide();

    const ThemeManager& theme = ThemeManager::sharedInstance();
    for (StyledButton* button : {m_prevDayBtn, m_nextDayBtn}) {
        button->setWidthPadding(0);
        button->setFixedWidth(dayButtonWidth);
        button->hide();
        QPalette palette = button->palette();
        palette.setColor(QPalette::ButtonText, theme.secondaryText());
        button->setPalette(palette);
    }
    m_prevDayBtn->setTitle(QStringLiteral("\u2039"));
    m_nextDayBtn->setTitle(QStringLiteral("\u203A"));
    // The title sets the width; these buttons keep theirs.
    m_prevDayBtn->setFixedWidth(dayButtonWidth);
    m_nextDayBtn->setFixedWidth(dayButtonWidth);
    connect(m_prevDayBtn, &QAbstractButton::clicked, this, &ProjectManagerTableController::onPrevDayBtn);
    connect(m_nextDayBtn, &QAbstractButton::clicked, this, &ProjectManagerTableController::onNextDayBtn);
    // The menu carries the half's dragId as its identifier.
    m_headerMenu->setProperty("identifier", dragId);
    connect(m_headerMenu, &QMenu::triggered, this, &ProjectManagerTableController::onListModeSelected);
}

void ProjectManagerTableController::setViewModel(ProjectManagerViewModel* viewModel)
{
    m_viewModel = viewModel;
    // Both lambdas read the QPointer each time they are called. Once the view model is gone, icons
    // come back empty and colours as nullopt. An activity without an app asks with an empty bundle
    // id.
    m_model->setIconForActivity([this](const ActivityRecord& activity) {
        return m_viewModel ? m_viewModel->activityIconForSource(activity.title().source(),
                                                                activity.app() ? activity.app()->bundleId() : QString())
                           : QImage();
    });
    m_model->setColorForCategory([this](int categoryId) {
        return m_viewModel ? m_viewModel->productivityColorForCategory(categoryId) : std::optional<QColor>();
    });
}

qint64 ProjectManagerTableController::tag() const
{
    // With no model or an unknown dragId the half has noListTag, and reloadData then shows the
    // hint.
    if (!m_viewModel)
        return ProjectManagerViewModel::noListTag;
    if (m_dragId == QLatin1String("left"))
        return m_viewModel->leftListsTag();
    if (m_dragId == QLatin1String("right"))
        return m_viewModel->rightListsTag();
    Log::error(QStringLiteral("Wrong column id!"));
    return ProjectManagerViewModel::noListTag;
}

qint64 ProjectManagerTableController::otherTag() const
{
    if (!m_viewModel)
        return ProjectManagerViewModel::noListTag;
    // Any dragId other than "left" is treated as the right half's other.
    return m_dragId == QLatin1String("left") ? m_viewModel->rightListsTag() : m_viewModel->leftListsTag();
}

int ProjectManagerTableController::projectId() const
{
    return m_model->projectId();
}

void ProjectManagerTableController::reloadData()
{
    const qint64 listTag = tag();
    // With no list, the rows are cleared with project id 0. projectId() then returns 0, so
    // acceptDrop refuses drops onto this half.
    if (listTag == ProjectManagerViewModel::noListTag || !m_viewModel) {
        m_noProjectHint->show();
        m_model->setRows(0, {});
    } else {
        m_noProjectHint->hide();
        const int id = ProjectManagerViewModel::projectIdFromTag(listTag);
        m_model->setRows(id, m_viewModel->sortedTotalsForProject(id));
    }
    updateActivityColumnTitle();
    placeOverlays();
}

void ProjectManagerTableController::updateActivityColumnTitle()
{
    const qint64 listTag = tag();
    // Both buttons are hidden first and shown again only for a project tag. So the unassigned list
    // and an empty half never show them.
    m_prevDayBtn->hide();
    m_nextDayBtn->hide();
    if (!m_viewModel)
        return;
    if (ProjectManagerViewModel::isProjectTag(listTag)) {
        const QString title =
            m_viewModel->titleForProject(ProjectManagerViewModel::projectIdFromTag(listTag)).value_or(QString());
        m_prevDayBtn->setToolTip(
            Localizer::text(QStringLiteral("project-manager.table.titles.prev-btn.tooltip")).arg(title));
        m_nextDayBtn->setToolTip(
            Localizer::text(QStringLiteral("project-manager.table.titles.next-btn.tooltip")).arg(title));
        m_prevDayBtn->show();
        m_nextDayBtn->show();
    }
    auto* header = static_cast<CustomTableHeaderView*>(m_table->horizontalHeader());
    if (CustomTableHeaderCell* cell = header->headerCell(ProjectManagerTableModel::activityColumn))
        cell->setText(m_viewModel->listTitleForTag(listTag));
    // The cell text is not model header data, so the header is repainted by hand.
    header->viewport()->update();
}

QString ProjectManagerTableController::activityColumnTitle() const
{
    const auto* header = static_cast<const CustomTableHeaderView*>(m_table->horizontalHeader());
    const CustomTableHeaderCell* cell = header->headerCell(ProjectManagerTableModel::activityColumn);
    return cell ? cell->text() : QString();
}

void ProjectManagerTableController::onHeaderClicked(const QPoint& globalPosition)
{
    if (!m_viewModel)
        return;
    m_headerMenu->clear();
    // The other half's list is left out, so both halves can never show the same list.
    for (const ProjectManagerViewModel::ListChoice& choice : m_viewModel->listChoicesBesides(otherTag()))
        m_headerMenu->addAction(choice.title)->setData(choice.tag);
    m_headerMenu->popup(globalPosition);
}

void ProjectManagerTableController::onListModeSelected(QAction* action)
{
    if (!m_viewModel || !action)
        return;
    const qint64 chosen = action->data().toLongLong();
    if (m_dragId == QLatin1String("left"))
        m_viewModel->setLeftListsTag(chosen);
    else if (m_dragId == QLatin1String("right"))
        m_viewModel->setRightListsTag(chosen);
    reloadData();
}

void ProjectManagerTableController::goToProjectDay(bool next)
{
    // Only real projects have days to step through: ids below 1 (-1 unassigned, 0 no list) do
    // nothing.
    if (!m_viewModel || projectId() < 1)
        return;
    const TimeRange day =
        next ? m_viewModel->goToNextProjectDay(projectId()) : m_viewModel->goToPrevProjectDay(projectId());
    // A range with period 0 means there is no such day, so the shown day stays as it is.
    if (day.period == 0)
        return;
    // The owner shows the returned day for the whole tab, both halves included.
    if (onDayChanged)
        onDayChanged(day);
}

void ProjectManagerTableController::onPrevDayBtn()
{
    goToProjectDay(false);
}

void ProjectManagerTableController::onNextDayBtn()
{
    goToProjectDay(true);
}

void ProjectManagerTableController::onDoubleClick(const QModelIndex& index)
{
    // The row index is checked against the model's rows before at() is used.
    if (!m_viewModel || !index.isValid() || index.row() >= m_model->rows().size())
        return;
    const int activityId = m_model->rows().at(index.row()).activityRecord().databaseId();
    // An id of -1 has no stored record to reassign.
    if (activityId == -1)
        return;
    // The activity id goes to reassignRecord together with this half's projectId(). The owner
    // reloads only when that call returns true.
    if (m_viewModel->reassignRecord(activityId, projectId()) && onActivitiesSorted)
        onActivitiesSorted();
}

bool ProjectManagerTableController::acceptDrop(const QMimeData* data)
{
    // Only a half with no list (id 0) refuses; the unassigned list (-1) takes drops.
    if (!m_viewModel || projectId() == 0)
        return false;
    const QList<int> ids = ProjectManagerTableModel::activityIdsFrom(data);
    if (ids.isEmpty())
        return false;
    // All dragged ids go in one call, so a multi-row drag causes a single reload of both halves.
    const bool moved = m_viewModel->reassignRecords(ids, projectId());
    if (moved && onActivitiesSorted)
        onActivitiesSorted();
    return moved;
}

void ProjectManagerTableController::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The overlays are placed by hand, so they must be placed again after each resize.
    placeOverlays();
}

void ProjectManagerTableController::placeOverlays()
{
    // The day buttons sit at the right end of the header, the hint in the middle of the rows.
    const int headerHeight = CustomTableHeaderView::headerHeight;
    const int buttonHeight = StyledButton::defaultHeight - 2;
    // Centres the buttons vertically in the header band at the top of the holder.
    const int top = m_holder->y() + (headerHeight - buttonHeight) / 2;
    const int right = m_holder->geometry().right() - 6;
    m_nextDayBtn->setGeometry(right - dayButtonWidth, top, dayButtonWidth, buttonHeight);
    // The previous button sits left of the next one with a 4 px gap: x = right − 24 − 4 − 24.
    m_prevDayBtn->setGeometry(right - 2 * dayButtonWidth - 4, top, dayButtonWidth, buttonHeight);
    // Keeps the buttons drawn above the holder whose header they cover.
    m_prevDayBtn->raise();
    m_nextDayBtn->raise();
    const QRect rows = m_table->viewport()->geometry();
    // The viewport's geometry is in table coordinates, which is also the hint's parent, so the
    // hint covers the rows less 20 px at each side for wrapping.
    m_noProjectHint->setGeometry(rows.adjusted(20, 0, -20, 0));
}
