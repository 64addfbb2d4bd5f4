/*
 * Shows the user's alerts and reminders in one table and edits them through two popovers.
 * setViewModel builds the table model and header over an AlertsViewModel. Clicking an add button
 * or selecting a row asks for the matching popover through requestEditingPopover, and the
 * popovers' callbacks write the result back through the view model inside a table reload. The
 * event editor window is made on first use and reused, with its save callback rebound to each
 * alert it shows. Every callback holds a QPointer to this controller and does nothing once the
 * controller is gone.
 */
#include "settings/AlertsController.h"

#include "core/Localizer.h"
#include "core/Log.h"
#include "settings/AlertEditingPopoverController.h"
#include "settings/AlertsTableModel.h"
#include "settings/EventEditorWindowController.h"
#include "settings/ReminderEditingPopoverController.h"
#include "shell/base/CustomPopover.h"
#include "shell/kit/CustomTableRow.h"
#include "shell/kit/StyledButton.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPointer>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Left, right and bottom margin of the pane; its top margin is 0, with the button row at the top.
constexpr int paneMargin = 20;
// Fixed widths for the type, days and events columns; the rule column stretches over the rest.
constexpr int typeColumnWidth = 110;
constexpr int daysColumnWidth = 220;
constexpr int eventsColumnWidth = 70;
// Passed to useSingleRowSelection as the height of each row.
constexpr int rowHeight = 26;

// Moves each cell's text as far right as its column's title is moved in the header, so the texts
// stand under their titles.
class AlertsRowDelegate : public CustomTableRowDelegate {
public:
    using CustomTableRowDelegate::CustomTableRowDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        CustomTableRowDelegate::initStyleOption(option, index);
        // Only columns with an identifier are moved. The left edge moves by the header cell's
        // shift plus 1: 21 px for the type column and 4 px for rule, days and events.
        if (index.column() >= 0 && index.column() < AlertsTableModel::columnIdentifiers().size())
            option->rect.adjust(
                AlertsTableHeaderCell(AlertsTableModel::columnIdentifiers().at(index.column())).determineShift() + 1, 0,
                0, 0);
    }
};

} // namespace

AlertsTableHeaderCell::AlertsTableHeaderCell(const QString& identifier)
    : CustomTableHeaderCell(identifier, QStringLiteral("alerts.table.titles."))
{
}

int AlertsTableHeaderCell::determineShift() const
{
    // The type title is shifted 20 px, rule, days and events 3 px, and any other column not at
    // all.
    if (identifier() == QStringLiteral("type"))
        return 20;
    if (identifier() == QStringLiteral("rule") || identifier() == QStringLiteral("days") ||
        identifier() == QStringLiteral("events"))
        return 3;
    return 0;
}

AlertsController::AlertsController(const ScreenServices& /*services*/, QWidget* parent)
    : TableContainerController(parent), m_addAlertBtn(new StyledButton(this)), m_addReminderBtn(new StyledButton(this)),
      m_alertEditingPopoverController(new AlertEditingPopoverController()),
      m_alertEditingPopover(std::make_unique<CustomPopover>(m_alertEditingPopoverController)),
      m_reminderEditingPopoverController(new ReminderEditingPopoverController()),
      m_reminderEditingPopover(std::make_unique<CustomPopover>(m_reminderEditingPopoverController))
{
    setProperty("identifier", QStringLiteral("alerts-root-view"));
    applyDefaultTableStyle();
    resize(760, 460);

    m_addAlertBtn->setIdentifier(QStringLiteral("alerts.add-alert.btn"));
    m_addReminderBtn->setIdentifier(QStringLiteral("alerts.add-reminder.btn"));
    auto* buttons = new QHBoxLayout();
    buttons->setSpacing(10);
    buttons->addWidget(m_addAlertBtn);
    buttons->addWidget(m_addReminderBtn);
    buttons->addStretch();
    // The button row is inserted at index 0 of the pane's layout, above what the layout already
    // held.
    auto* paneLayout = static_cast<QVBoxLayout*>(layout());
    paneLayout->setContentsMargins(paneMargin, 0, paneMargin, paneMargin);
    paneLayout->setSpacing(12);
    paneLayout->insertLayout(0, buttons);

    tableView()->setItemDelegate(new AlertsRowDelegate(tableView()));
    useSingleRowSelection(rowHeight);

    // Every callback below checks this pointer, so a popover or window that outlives the
    // controller calls nothing.
    QPointer<AlertsController> self(this);
    m_alertEditingPopoverController->setOnAddEditEvents([self](const AlertRecord& alert) {
        if (self)
            self->showEventEditorWindowWithRecord(alert);
    });
    m_alertEditingPopoverController->setOnAlertChanged(
        [self](const std::optional<AlertRecord>& oldRecord, const std::optional<AlertRecord>& newRecord,
               const std::shared_ptr<CategorySelectionViewModel>& categories) {
            if (!self)
                return;
            self->onAlertSettingsChanged(oldRecord, newRecord);
            // After a change, the picker's productivity and categories are saved as the last used,
            // when both the picker model and the view model exist.
            if (categories && self->m_viewModel) {
                self->m_viewModel->saveLastUsedProductivity(categories->selectedProductivity(),
                                                            categories->selectedCategoryIds());
            }
        });
    m_reminderEditingPopoverController->setOnReminderChanged(
        [self](const std::optional<ReminderRecord>& oldRecord, const std::optional<ReminderRecord>& newRecord) {
            if (self)
                self->onReminderSettingsChanged(oldRecord, newRecord);
        });
    attachEditor(m_alertEditingPopoverController);
    attachEditor(m_reminderEditingPopoverController);

    connect(m_addAlertBtn, &QAbstractButton::clicked, this, &AlertsController::onAddAlertBtn);
    connect(m_addReminderBtn, &QAbstractButton::clicked, this, &AlertsController::onAddReminderBtn);
}

AlertsController::~AlertsController()
{
    // The table stops showing the model before the model goes.
    tableView()->setModel(nullptr);
}

void AlertsController::setViewModel(std::unique_ptr<AlertsViewModel> viewModel)
{
    // The table is detached before the old model is replaced, so it never holds a model that is
    // being destroyed.
    tableView()->setModel(nullptr);
    m_viewModel = std::move(viewModel);
    // A null view model leaves the table without a model and the header untouched.
    m_tableModel = m_viewModel ? std::make_unique<AlertsTableModel>(*m_viewModel) : nullptr;
    tableView()->setModel(m_tableModel.get());
    if (!m_tableModel)
        return;
    auto* header = static_cast<CustomTableHeaderView*>(tableView()->horizontalHeader());
    // Each column gets its own header cell, which carries the title shift used by
    // AlertsRowDelegate.
    for (int column = 0; column < AlertsViewModel::columnCount; ++column) {
        header->setHeaderCell(
            column, std::make_unique<AlertsTableHeaderCell>(AlertsTableModel::columnIdentifiers().at(column)));
    }
    header->setStretchLastSection(false);
    // The rule column stretches, while type, days and events keep the fixed widths below.
    header->setSectionResizeMode(AlertsViewModel::ruleColumn, QHeaderView::Stretch);
    const std::pair<int, int> widths[] = {{AlertsViewModel::typeColumn, typeColumnWidth},
                                          {AlertsViewModel::daysColumn, daysColumnWidth},
                                          {AlertsViewModel::eventsColumn, eventsColumnWidth}};
    for (const auto& [column, width] : widths) {
        header->setSectionResizeMode(column, QHeaderView::Fixed);
        header->resizeSection(column, width);
    }
    // Storage order until a header is clicked.
    header->setSortIndicator(-1, Qt::AscendingOrder);
    header->setSortIndicatorShown(true);
    header->setSectionsClickable(true);
    tableView()->setSortingEnabled(true);
    connect(header, &QHeaderView::sortIndicatorChanged, this, &AlertsController::onSortIndicatorChanged);
    // The selection model belongs to the model just set, so this connection is made after
    // setModel.
    connect(tableView()->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &AlertsController::onRowSelected);
}

void AlertsController::showEvent(QShowEvent* event)
{
    TableContainerController::showEvent(event);
    // The button titles and rows are refreshed each time the pane is shown.
    viewWillAppear();
}

void AlertsController::viewWillAppear()
{
    m_addAlertBtn->setTitle(Localizer::text(QStringLiteral("alerts.add-alert.btn")));
    m_addReminderBtn->setTitle(Localizer::text(QStringLiteral("alerts.add-reminder.btn")));
    reloadData();
}

void AlertsController::reloadData()
{
    if (m_tableModel)
        m_tableModel->reloadWith([this] { m_viewModel->reloadData(); });
}

void AlertsController::onSortIndicatorChanged(int column, Qt::SortOrder order)
{
    // A column without a comparator is refused; -1 (no sorting) is always accepted.
    if (column >= 0 && !AlertsViewModel::comparatorForColumn(column)) {
        // The events column does not sort: the header goes back to what the table shows.
        const QSignalBlocker block(tableView()->horizontalHeader());
        tableView()->horizontalHeader()->setSortIndicator(m_sortColumn, m_sortOrder);
        return;
    }
    m_sortColumn = column;
    m_sortOrder = order;
}

void AlertsController::requestEditingPopover(DelayedPopoverCall::Call opening)
{
    // Uses the alert controller while it is active, otherwise the reminder controller.
    const DelayedPopoverController* active =
        m_alertEditingPopoverController->active()
            ? static_cast<DelayedPopoverController*>(m_alertEditingPopoverController)
            : m_reminderEditingPopoverController;
    requestPopover(std::move(opening), active);
}

void AlertsController::onAddAlertBtn()
{
    QPointer<AlertsController> self(this);
    requestEditingPopover([self] {
        if (self)
            self->showAlertEditingPopoverNearButton();
    });
}

void AlertsController::onAddReminderBtn()
{
    QPointer<AlertsController> self(this);
    requestEditingPopover([self] {
        if (self)
            self->showReminderEditingPopoverNearButton();
    });
}

void AlertsController::showAlertEditingPopoverNearButton()
{
    // Without a view model there is no picker model to give the popover, so nothing opens.
    if (!m_viewModel)
        return;
    m_alertEditingPopoverController->setupAlert(std::nullopt, m_viewModel->categorySelectionViewModel());
    m_alertEditingPopover->showRelativeToRect(m_addAlertBtn->rect(), m_addAlertBtn, CustomPopover::Edge::right);
}

void AlertsController::showReminderEditingPopoverNearButton()
{
    m_reminderEditingPopoverController->setupReminder(std::nullopt);
    m_reminderEditingPopover->showRelativeToRect(m_addReminderBtn->rect(), m_addReminderBtn,
                                                 CustomPopover::Edge::right);
}

void AlertsController::onRowSelected()
{
    // An empty selection does nothing, and only the first selected row opens a popover.
    const QModelIndexList selected = tableView()->selectionModel()->selectedRows();
    if (selected.isEmpty())
        return;
    const int row = selected.first().row();
    QPointer<AlertsController> self(this);
    // The row is captured by value, because the popover opens only when the requested call runs.
    requestEditingPopover([self, row] {
        if (self)
            self->showPopover(row);
    });
}

void AlertsController::showPopover(int row)
{
    // Without a view model, a record for the row or a table model, nothing opens.
    const std::optional<AlertOrReminder> record = m_viewModel ? m_viewModel->recordForRow(row) : std::nullopt;
    if (!record || !m_tableModel)
        return;
    const QRect anchor = popoverAnchorForRow(row);
    // A row holds either an alert or a reminder. An alert goes to the alert popover with a fresh
    // picker model; anything else is read as a reminder.
    if (const auto* alert = std::get_if<AlertRecord>(&*record)) {
        m_alertEditingPopoverController->setupAlert(*alert, m_viewModel->categorySelectionViewModel());
        m_alertEditingPopover->showRelativeToRect(anchor, tableView()->viewport(), CustomPopover::Edge::right);
        return;
    }
    m_reminderEditingPopoverController->setupReminder(std::get<ReminderRecord>(*record));
    m_reminderEditingPopover->showRelativeToRect(anchor, tableView()->viewport(), CustomPopover::Edge::right);
}

void AlertsController::onAlertSettingsChanged(const std::optional<AlertRecord>& oldRecord,
                                              const std::optional<AlertRecord>& newRecord)
{
    if (m_tableModel)
        m_tableModel->reloadWith([&] { m_viewModel->overwriteAlertRecord(oldRecord, newRecord); });
}

void AlertsController::onReminderSettingsChanged(const std::optional<ReminderRecord>& oldRecord,
                                                 const std::optional<ReminderRecord>& newRecord)
{
    if (m_tableModel)
        m_tableModel->reloadWith([&] { m_viewModel->overwriteReminderRecord(oldRecord, newRecord); });
}

void AlertsController::showEventEditorWindowWithRecord(const std::optional<AlertRecord>& alert)
{
    // A missing record is logged and no window opens.
    if (!alert) {
        Log::error(QStringLiteral("Alert Record is nil, can't show event editor window!"));
        return;
    }
    if (!m_viewModel)
        return;
    // The window is created once, parented to this controller, and its test callback is set only
    // then.
    if (!m_eventEditorWindowController) {
        m_eventEditorWindowController = new EventEditorWindowController(this);
        QPointer<AlertsController> self(this);
        m_eventEditorWindowController->setOnEventsTestRequest(
            [self](const std::optional<AlertWebhook>& webhook, const std::optional<AlertScript>& script) {
                if (self && self->m_viewModel)
                    self->m_viewModel->testEvents(webhook, script);
            });
    }
    // The saved events belong to the alert the window shows now.
    QPointer<AlertsController> self(this);
    // The saved events are written to this copy, the alert the window was opened with.
    const AlertRecord shown = *alert;
    m_eventEditorWindowController->setOnEventsUpdated([self, shown](const std::optional<AlertWebhook>& webhook,
                                                                    const std::optional<AlertScript>& script) {
        if (self && self->m_tableModel)
            self->m_tableModel->reloadWith([&] { self->m_viewModel->updateEventsForAlert(shown, webhook, script); });
    });
    m_eventEditorWindowController->setupWithAlert(shown, m_viewModel->internalCategoryNameForAlert(shown));
    m_eventEditorWindowController->show();
    m_eventEditorWindowController->raise();
    m_eventEditorWindowController->activateWindow();
    // Once the editor is raised, any focus still held by a widget in another window is cleared.
    if (QWidget* focused = QApplication::focusWidget(); focused && focused->window() != m_eventEditorWindowController)
        focused->clearFocus();
}
