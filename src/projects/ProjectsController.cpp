/*
 * Runs the projects screen. On the left is a table of projects with add and edit buttons, and on
 * the right a panel holder that shows the project panel when a project row is selected and the
 * empty panel otherwise; a handle between them resizes the list. The selected row lives in the
 * view model as lastSelectedProjectRow. After reloads, reselectProject restores it with
 * m_isReselecting set, so the resulting selection change does not update the view twice. Edit
 * popovers open through a DelayedPopoverCall and report back to onProjectSettingsChanged. One
 * invoice window is created on first use and reused. Most of this waits for the single
 * setViewModel call.
 */
#include "projects/ProjectsController.h"

#include "core/Localizer.h"
#include "core/Log.h"
#include "core/Tools.h"
#include "platform/Dialogs.h"
#include "projects/ArchivedProjectPopoverController.h"
#include "projects/InvoiceWindowController.h"
#include "projects/InvoiceWindowViewModel.h"
#include "projects/ProjectEditingPopoverController.h"
#include "projects/ProjectHistoryViewModel.h"
#include "projects/ProjectsEmptyPanelController.h"
#include "projects/ProjectsPanelController.h"
#include "projects/ProjectsTableCells.h"
#include "projects/ProjectsTableModel.h"
#include "shell/base/CustomPopover.h"
#include "shell/base/DelayedPopoverCall.h"
#include "shell/base/WindowFront.h"
#include "shell/kit/HorizontalResizeHandleView.h"
#include "shell/kit/RowDrag.h"
#include "shell/kit/StyledButton.h"
#include "shell/kit/ThemeManager.h"

#include <QCursor>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QSet>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int sortingGlyphSize = 12;

// Three lines, each shorter than the one above: the sorting button's picture.
QIcon sortingGlyph()
{
    // The pixmap is 24 by 24 pixels at a device pixel ratio of 2, so it draws as 12 by 12 logical
    // pixels.
    QPixmap glyph(sortingGlyphSize * 2, sortingGlyphSize * 2);
    glyph.setDevicePixelRatio(2);
    glyph.fill(Qt::transparent);
    QPainter painter(&glyph);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(ThemeManager::sharedInstance().tableHeaderText(), 1.5, Qt::SolidLine, Qt::RoundCap));
    for (int line = 0; line < 3; ++line) {
        const double y = 3 + line * 3;
        // Lines sit at y 3, 6 and 9 and end at x 10.5, 7.5 and 4.5, each 3 shorter than the one
        // above.
        painter.drawLine(QPointF(1.5, y), QPointF(sortingGlyphSize - 1.5 - line * 3, y));
    }
    return QIcon(glyph);
}

} // namespace

ProjectsController::ProjectsController(const ScreenServices& services, QWidget* parent)
    : TableContainerController(parent), m_dialogs(services.dialogs), m_listColumn(new QWidget(this)),
      m_addBtn(new StyledButton(m_listColumn)), m_editBtn(new StyledButton(m_listColumn)),
      m_handleView(new HorizontalResizeHandleView(this)), m_panelHolder(new QWidget(this)),
      m_popoverCall(new DelayedPopoverCall(this))
{
    setProperty("identifier", QStringLiteral("projects-root-view"));
    resize(900, 540);
    applyDefaultTableStyle();

    QTableView* table = tableView();
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setShowGrid(false);
    table->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    RowDrag::allowMovesBetweenRows(*table);
    auto* delegate = new ProjectsTableCellDelegate(table);
    table->setItemDelegate(delegate);

    m_addBtn->setIdentifier(QStringLiteral("projects.projects-table.add.btn"));
    m_editBtn->setIdentifier(QStringLiteral("projects.projects-table.edit.btn"));
    // Edit stays disabled until updateView finds a selected project row.
    m_editBtn->setEnabled(false);
    connect(m_addBtn, &QAbstractButton::clicked, this, &ProjectsController::onAddProjectBtn);
    connect(m_editBtn, &QAbstractButton::clicked, this, &ProjectsController::onEditProjectBtn);

    // The list (with its buttons under it), the handle, and the panel holder side by side.
    auto* root = static_cast<QVBoxLayout*>(layout());
    // The table holder is taken out of the base class's root layout and placed in the list column
    // above the buttons instead.
    root->removeWidget(tableHolder());
    auto* buttons = new QHBoxLayout();
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addWidget(m_addBtn);
    buttons->addStretch(1);
    buttons->addWidget(m_editBtn);
    auto* listLayout = new QVBoxLayout(m_listColumn);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->setSpacing(10);
    listLayout->addWidget(tableHolder(), 1);
    listLayout->addLayout(buttons);
    auto* columns = new QHBoxLayout();
    columns->setContentsMargins(0, 0, 0, 0);
    columns->setSpacing(6);
    columns->addWidget(m_listColumn);
    columns->addWidget(m_handleView, 0, Qt::AlignVCenter);
    columns->addWidget(m_panelHolder, 1);
    root->setContentsMargins(20, 20, 20, 20);
    root->addLayout(columns);
    // Constructing the layout with the holder as parent installs it, so layout() below is
    // non-null.
    new QVBoxLayout(m_panelHolder);
    m_panelHolder->layout()->setContentsMargins(0, 0, 0, 0);
    // The sorting button does not exist yet, so the placeSortingMenuBtn call inside returns early
    // here.
    setListWidth(initialListWidth);

    // The handle may call back after this controller is gone; the QPointer turns such calls into
    // no-ops.
    QPointer<ProjectsController> self(this);
    m_handleView->setOnHandlePositionChanged([self](float fraction) {
        if (self)
            self->resizeHolders(fraction);
    });
    // The button is placed by hand over row 0 in the viewport, so it has to be moved whenever the
    // list scrolls.
    connect(table->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { placeSortingMenuBtn(); });
}

ProjectsController::~ProjectsController()
{
    // The table stops showing the model before the model goes.
    tableView()->setModel(nullptr);
}

void ProjectsController::setViewModel(std::unique_ptr<ProjectsViewModel> viewModel)
{
    // Only the first non-null view model is taken; a later one is logged and dropped, and a null
    // one is ignored.
    if (this->viewModel()) {
        Log::error(QStringLiteral("The projects screen keeps its first view model"));
        return;
    }
    if (!viewModel)
        return;
    KeepsViewModel::setViewModel(std::move(viewModel));
    // The table model is built on the view model just stored by KeepsViewModel, so it must come
    // after that call.
    m_tableModel = std::make_unique<ProjectsTableModel>(*this->viewModel());
    tableView()->setModel(m_tableModel.get());
    auto* header = static_cast<CustomTableHeaderView*>(tableView()->horizontalHeader());
    header->setHeaderCell(0, std::make_unique<ProjectsTableHeaderCell>(QStringLiteral("projects")));
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    // As with any item view, the selection model exists only after setModel, so this connection
    // must follow it.
    connect(tableView()->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &ProjectsController::onSelectionChanged);
    connect(m_tableModel.get(), &QAbstractItemModel::modelReset, this, [this] { placeSortingMenuBtn(); });
    connect(m_tableModel.get(), &ProjectsTableModel::projectMoved, this, [this] { reselectProject(); });
    // The order matters: the sorting menu must exist before placeSortingMenuBtn, and the panels
    // before updateView, which returns early without them.
    createSortingMenu();
    createPanels();
    createPopovers();
    placeSortingMenuBtn();
    updateView();
}

void ProjectsController::createSortingMenu()
{
    m_sortingMenu = new QMenu(this);
    // A disabled title item heads the menu. Each sorting item is checkable and carries its mode in
    // data(), which openSortingPopupMenu compares to tick the current one.
    QAction* title =
        m_sortingMenu->addAction(Localizer::text(QStringLiteral("projects.projects-table.titles.header-menu.sort")));
    title->setEnabled(false);
    for (const auto& [key, mode] : {std::pair{"projects.projects-table.titles.header-menu.alphabetically",
                                              quint64(ProjectsViewModel::alphabeticalSorting)},
                                    std::pair{"projects.projects-table.titles.header-menu.manually",
                                              quint64(ProjectsViewModel::manualSorting)}}) {
        QAction* item = m_sortingMenu->addAction(Localizer::text(QString::fromLatin1(key)));
        item->setCheckable(true);
        item->setData(mode);
        connect(item, &QAction::triggered, this, [this, mode] { onSortingModeSelected(mode); });
    }
    m_sortingMenuBtn = new QToolButton(tableView()->viewport());
    m_sortingMenuBtn->setAutoRaise(true);
    m_sortingMenuBtn->setIcon(sortingGlyph());
    m_sortingMenuBtn->setIconSize(QSize(sortingGlyphSize, sortingGlyphSize));
    m_sortingMenuBtn->setFixedSize(22, 22);
    m_sortingMenuBtn->setToolTip(Localizer::text(QStringLiteral("projects.projects-table.titles.header-menu.sort")));
    m_sortingMenuBtn->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
    connect(m_sortingMenuBtn, &QToolButton::clicked, this, &ProjectsController::openSortingPopupMenu);
}

void ProjectsController::placeSortingMenuBtn()
{
    if (!m_sortingMenuBtn || !m_tableModel)
        return;
    // On the right of the Active heading, wherever the list is scrolled.
    const QRect heading = tableView()->visualRect(m_tableModel->index(0, 0));
    const QRect row(0, heading.top(), tableView()->viewport()->width(), heading.height());
    m_sortingMenuBtn->move(row.right() - m_sortingMenuBtn->width() - 6,
                           row.center().y() - m_sortingMenuBtn->height() / 2 + 1);
    // With no laid-out row 0 the rectangle is invalid and the button is hidden.
    m_sortingMenuBtn->setVisible(heading.isValid());
    // Raised so the button stays above the viewport's other children.
    m_sortingMenuBtn->raise();
}

void ProjectsController::createPanels()
{
    m_projectsPanel = new ProjectsPanelController(*viewModel(), m_dialogs, m_panelHolder);
    m_emptyPanel = new ProjectsEmptyPanelController(*viewModel(), m_panelHolder);
    m_panelHolder->layout()->addWidget(m_projectsPanel);
    m_panelHolder->layout()->addWidget(m_emptyPanel);
    // Both panels start hidden; updateView shows exactly one of them.
    m_projectsPanel->hide();
    m_emptyPanel->hide();
    QPointer<ProjectsController> self(this);
    // Both panels share one handler that opens the invoice window on a template for a new invoice.
    const auto newInvoice = [self] {
        if (self)
            self->showInvoiceWindowWithTemplate();
    };
    m_projectsPanel->setOnNewInvoiceRequested(newInvoice);
    m_emptyPanel->setOnNewInvoiceRequested(newInvoice);
    m_projectsPanel->setOnSavedInvoiceRequested([self](const InvoiceRecord& invoice) {
        if (self)
            self->showInvoiceWindowWithRecord(invoice);
    });
    m_projectsPanel->setOnInvoiceDeleted([self](const InvoiceRecord& invoice) {
        if (self)
            self->onInvoiceDeleted(invoice);
    });
}

void ProjectsController::createPopovers()
{
    m_editingController = new ProjectEditingPopoverController();
    m_editingPopover = std::make_unique<CustomPopover>(m_editingController);
    m_archivedController = new ArchivedProjectPopoverController();
    m_archivedPopover = std::make_unique<CustomPopover>(m_archivedController);
    QPointer<ProjectsController> self(this);
    const auto changed = [self](const std::optional<ProjectRecord>& oldRecord,
                                const std::optional<ProjectRecord>& newRecord) {
        if (self)
            self->onProjectSettingsChanged(oldRecord, newRecord);
    };
    // Both popovers report their disappearance to m_popoverCall.
    const auto gone = [self] {
        if (self)
            self->m_popoverCall->onPopoverViewDisappeared();
    };
    m_editingController->setOnProjectChanged(changed);
    m_archivedController->setOnProjectChanged(changed);
    m_editingController->setOnViewDidDisappear(gone);
    m_archivedController->setOnViewDidDisappear(gone);
}

void ProjectsController::showEvent(QShowEvent* event)
{
    TableContainerController::showEvent(event);
    // The table and panels are reloaded every time the screen is shown.
    reloadView();
}

void ProjectsController::refresh()
{
    reloadView();
    emit refreshed();
}

void ProjectsController::reloadView()
{
    if (!m_tableModel)
        return;
    m_tableModel->reload();
    // The remembered row is selected again, since the table's selection may not survive the model
    // reload.
    reselectProject();
    updateView();
}

void ProjectsController::updateView()
{
    if (!viewModel() || !m_projectsPanel)
        return;
    // -1 is the view model's value for no selected project.
    const bool selected = viewModel()->lastSelectedProjectRow() != -1;
    m_editBtn->setEnabled(selected);
    m_projectsPanel->setVisible(selected);
    m_emptyPanel->setVisible(!selected);
    if (selected)
        m_projectsPanel->refresh();
    else
        m_emptyPanel->updateView();
}

void ProjectsController::reselectProject()
{
    if (!viewModel() || viewModel()->lastSelectedProjectRow() == -1)
        return;
    // The flag keeps onSelectionChanged from calling updateView while the row is reselected; the
    // callers update the view themselves.
    m_isReselecting = true;
    selectRow(viewModel()->lastSelectedProjectRow());
    m_isReselecting = false;
}

void ProjectsController::selectRow(qsizetype row)
{
    tableView()->selectionModel()->select(m_tableModel->index(int(row), 0),
                                          QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void ProjectsController::onSelectionChanged()
{
    if (!viewModel())
        return;
    const QModelIndexList rows = tableView()->selectionModel()->selectedRows();
    const qsizetype row = rows.isEmpty() ? -1 : rows.first().row();
    // Rows that hold no project, such as group titles, are stored as -1, so selecting one shows
    // the empty panel.
    viewModel()->setLastSelectedProjectRow(viewModel()->isProjectRow(row) ? row : -1);
    if (!m_isReselecting)
        updateView();
}

qsizetype ProjectsController::rowOfProject(qint32 projectId) const
{
    for (qsizetype row = 0; row < viewModel()->rowsCount(); ++row) {
        const std::optional<ProjectRecord> project = viewModel()->recordForRow(row);
        if (project && project->databaseId() == projectId)
            return row;
    }
    return -1;
}

bool ProjectsController::popoverActive() const
{
    return (m_editingController && m_editingController->active()) ||
           (m_archivedController && m_archivedController->active());
}

void ProjectsController::requestProjectPopover(const std::function<void()>& opening)
{
    // Whether a popover is already showing is passed along with the opening.
    m_popoverCall->request(opening, popoverActive());
}

void ProjectsController::onAddProjectBtn()
{
    QPointer<ProjectsController> self(this);
    requestProjectPopover([self] {
        if (self)
            self->showNewProjectPopoverNearButton(self->m_addBtn);
    });
}

void ProjectsController::onEditProjectBtn()
{
    QPointer<ProjectsController> self(this);
    requestProjectPopover([self] {
        if (self)
            self->showProjectEditingPopoverNearButton(self->m_editBtn);
    });
}

void ProjectsController::showNewProjectPopoverNearButton(QWidget* button)
{
    if (!viewModel() || !m_editingController)
        return;
    // The row before the second group's title is the last active row. For example, with a title at
    // row 0, active projects in rows 1 to 3 and the archived title at row 4, the count is 3.
    m_editingController->setupProject(std::nullopt, viewModel()->secondGroupTitleRow() - 1);
    m_editingPopover->showRelativeToRect(button->rect(), button, CustomPopover::Edge::right);
}

void ProjectsController::showProjectEditingPopoverNearButton(QWidget* button)
{
    if (!viewModel() || !m_editingController)
        return;
    const std::optional<ProjectRecord> project = viewModel()->selectedProject();
    if (!project)
        return;
    const qsizetype activeCount = viewModel()->secondGroupTitleRow() - 1;
    if (project->isArchived()) {
        m_archivedController->setupProject(project, activeCount);
        m_archivedPopover->showRelativeToRect(button->rect(), button, CustomPopover::Edge::right);
    } else {
        m_editingController->setupProject(project, activeCount);
        m_editingPopover->showRelativeToRect(button->rect(), button, CustomPopover::Edge::right);
    }
}

void ProjectsController::onProjectSettingsChanged(const std::optional<ProjectRecord>& oldRecord,
                                                  const std::optional<ProjectRecord>& newRecord)
{
    if (!viewModel() || !m_tableModel || (!oldRecord && !newRecord))
        return;
    // A deletion (no new record) needs confirmation; oldRecord is present here, since the earlier
    // check returned when both records were missing.
    if (!newRecord &&
        !m_dialogs.confirmDeletion(
            Localizer::text(QStringLiteral("projects.projects-table.delete.alert.message")).arg(oldRecord->title()),
            Localizer::text(QStringLiteral("projects.projects-table.delete.alert.description"))))
        return;
    // The known ids are collected before the change, so a newly added project can be told apart
    // afterwards as the one unknown id.
    QSet<qint32> knownIds;
    for (const ProjectsViewModel::Row& row : viewModel()->groupedProjects()) {
        if (row)
            knownIds.insert(row->databaseId());
    }
    m_tableModel->reloadWith([&] { viewModel()->overwriteProjectRecord(oldRecord, newRecord); });

    const bool added = !oldRecord;
    const bool unarchived = oldRecord && newRecord && oldRecord->isArchived() && !newRecord->isArchived();
    const bool sameGroup = oldRecord && newRecord && oldRecord->isArchived() == newRecord->isArchived();
    if (added || unarchived) {
        // The project just added or brought back; in manual order it is the last active row, in
        // alphabetical order wherever its title puts it.
        qint32 projectId = oldRecord ? oldRecord->databaseId() : -1;
        for (const ProjectsViewModel::Row& row : viewModel()->groupedProjects()) {
            if (added && row && !row->isArchived() && !knownIds.contains(row->databaseId()))
                projectId = row->databaseId();
        }
        const qsizetype row = rowOfProject(projectId);
        // If the project cannot be found, the last active row is selected instead.
        selectRow(row != -1 ? row : viewModel()->secondGroupTitleRow() - 1);
    } else if (sameGroup) {
        // An edit keeps its project selected, also when its new title moves it in alphabetical order.
        const qsizetype row = rowOfProject(newRecord->databaseId());
        if (row != -1)
            viewModel()->setLastSelectedProjectRow(row);
        reselectProject();
        updateView();
    } else {
        // Reached when the project was deleted or archived: nothing stays selected, and the empty
        // panel shows.
        viewModel()->setLastSelectedProjectRow(-1);
        tableView()->clearSelection();
        updateView();
    }
}

void ProjectsController::openSortingPopupMenu()
{
    if (!m_sortingMenu || !viewModel())
        return;
    for (QAction* item : m_sortingMenu->actions()) {
        if (item->isCheckable())
            item->setChecked(item->data().toULongLong() == viewModel()->sortingMode());
    }
    m_sortingMenu->popup(QCursor::pos());
}

void ProjectsController::onSortingModeSelected(quint64 mode)
{
    if (!viewModel())
        return;
    viewModel()->setSortingMode(mode);
    refresh();
}

void ProjectsController::resizeHolders(float fraction)
{
    // The handle's fraction scales the distance between the handle's middles. For example, 0.25 of
    // 400 adds 100 pixels to the minimum width, and a negative distance gives the minimum itself.
    const int distance = int(m_handleView->distanceBetweenMiddles() * fraction);
    if (distance < 0) {
        setListWidth(minimumListWidth);
        return;
    }
    const int width = minimumListWidth + distance;
    // Any width above the maximum is clamped to the maximum.
    setListWidth(width >= maximumListWidth + 1 ? maximumListWidth : width);
}

void ProjectsController::setListWidth(int width)
{
    m_projectTableHolderWidth = width;
    m_listColumn->setFixedWidth(width);
    placeSortingMenuBtn();
}

void ProjectsController::showInvoiceWindowWithTemplate()
{
    if (viewModel())
        showInvoiceWindowWithRecord(viewModel()->templateForNewInvoice());
}

void ProjectsController::showInvoiceWindowWithRecord(const std::optional<InvoiceRecord>& record)
{
    // A missing record, such as an absent new-invoice template, is logged and nothing opens.
    if (!record) {
        Log::error(QStringLiteral("Invoice Record is nil, can't show invoice window!"));
        return;
    }
    if (!viewModel())
        return;
    // The window is created once with its own view model and reused. A hidden window has its
    // initial record cleared so it starts afresh.
    if (!m_invoiceWindow) {
        m_invoiceWindow = std::make_unique<InvoiceWindowController>(m_dialogs);
        m_invoiceWindow->setViewModel(viewModel()->createInvoicesWindowViewModel());
    } else if (!m_invoiceWindow->isVisible()) {
        // A hidden window has nothing left to ask about: it starts afresh.
        m_invoiceWindow->viewModel()->setInitialInvoiceRecord(std::nullopt);
    }
    // An invoice kept (its close question cancelled, or a field it could not use pointed out) comes
    // forward as it was left, that field with the keys.
    if (m_invoiceWindow->setupWithInvoice(*record, viewModel()->createProjectHistoryViewModel()))
        WindowFront::bringUp(*m_invoiceWindow);
    else
        WindowFront::bringForward(*m_invoiceWindow);
}

void ProjectsController::onInvoiceDeleted(const InvoiceRecord& invoice)
{
    // Only a visible window showing the invoice with that database id is closed; any other window
    // is left alone.
    if (!m_invoiceWindow || !m_invoiceWindow->isVisible())
        return;
    const std::optional<InvoiceRecord>& shown = m_invoiceWindow->viewModel()->initialInvoiceRecord();
    if (!shown || shown->databaseId() != invoice.databaseId())
        return;
    // The invoice is gone: closing must not offer to save it, which would store it again.
    m_invoiceWindow->viewModel()->setInitialInvoiceRecord(std::nullopt);
    m_invoiceWindow->close();
}
