/*
 * Builds the rules pane: a table over a RulesTableModel, with a filter pop-up, a console button
 * and an add button above it, and the rule popover opened from the add button or a row.
 * setViewModel makes a new table model and header for each view model, and each showing re-reads
 * the rules and rebuilds the filter. The popover reports an edit after it closes;
 * onRuleSettingsChanged sends the edit through the view model inside a table reload, then rebuilds
 * the filter. Each filter entry carries its index in m_filterItems as its tag, which
 * onFilterChanged maps back to an item.
 */
#include "settings/RulesController.h"

#include "core/Localizer.h"
#include "core/NotificationCenter.h"
#include "core/Notifications.h"
#include "core/Tools.h"
#include "platform/Dialogs.h"
#include "settings/RuleEditingPopoverController.h"
#include "settings/RulesTableModel.h"
#include "shell/base/CustomPopover.h"
#include "shell/kit/CustomTableRow.h"
#include "shell/kit/RowDrag.h"
#include "shell/kit/StyledButton.h"
#include "shell/kit/StyledPopUpButton.h"
#include "shell/kit/TableIcon.h"
#include "tracking/Model.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPointer>
#include <QTableView>
#include <QVBoxLayout>

namespace {

constexpr int paneMargin = 20;
constexpr int rowHeight = 26;
constexpr int sourceColumnWidth = 170;
constexpr int targetColumnWidth = 230;
constexpr int filterWidth = 240;

} // namespace

RulesTableHeaderCell::RulesTableHeaderCell(const QString& identifier)
    : CustomTableHeaderCell(identifier, QStringLiteral("rules.table.titles."))
{
}

// Identifiers other than the three columns get no shift.
int RulesTableHeaderCell::determineShift() const
{
    if (identifier() == QStringLiteral("source"))
        return 20;
    if (identifier() == QStringLiteral("rule"))
        return 3;
    if (identifier() == QStringLiteral("target"))
        return 11;
    return 0;
}

RulesController::RulesController(const ScreenServices& services, QWidget* parent)
    : TableContainerController(parent), m_dialogs(services.dialogs), m_filterPopup(new StyledPopUpButton(this)),
      m_consoleBtn(new StyledButton(this)), m_addRuleBtn(new StyledButton(this)),
      m_popoverController(new RuleEditingPopoverController()),
      m_popover(std::make_unique<CustomPopover>(m_popoverController))
{
    setProperty("identifier", QStringLiteral("rules-root-view"));
    resize(760, 460);
    applyDefaultTableStyle();

    QTableView* table = tableView();
    table->setItemDelegate(new HeaderAlignedRowDelegate(table));
    useSingleRowSelection(rowHeight);
    table->setIconSize(QSize(TableIcon::size, TableIcon::size));
    RowDrag::allowMovesBetweenRows(*table);

    m_filterPopup->setFixedWidth(filterWidth);
    m_consoleBtn->setIdentifier(QStringLiteral("settings.console.btn"));
    m_addRuleBtn->setIdentifier(QStringLiteral("rules.add.btn"));
    connect(m_filterPopup, &QComboBox::activated, this, &RulesController::onFilterChanged);
    connect(m_consoleBtn, &QAbstractButton::clicked, this, &RulesController::onConsoleBtn);

    auto* buttons = new QHBoxLayout();
    buttons->setSpacing(10);
    buttons->addWidget(m_filterPopup);
    buttons->addStretch(1);
    buttons->addWidget(m_consoleBtn);
    buttons->addWidget(m_addRuleBtn);
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    layout->setContentsMargins(paneMargin, 0, paneMargin, paneMargin);
    layout->setSpacing(12);
    layout->insertLayout(0, buttons);

    // setupEditor gets the clicked row, or no row for the add button, and answers false when there
    // is no view model or the row has no rule.
    openEditorFrom(m_addRuleBtn, m_popoverController, m_popover.get(),
                   [this](std::optional<int> row) { return setupEditor(row); });
    // The popover reports only after it has gone, so the callback holds a QPointer and does
    // nothing once this controller has been destroyed.
    QPointer<RulesController> self(this);
    m_popoverController->setOnRuleChanged(
        [self](const std::optional<RuleRecord>& oldRecord, const std::optional<RuleRecord>& newRecord) {
            if (self)
                self->onRuleSettingsChanged(oldRecord, newRecord);
        });
}

RulesController::~RulesController()
{
    // The table stops showing the model before the model goes.
    tableView()->setModel(nullptr);
}

void RulesController::setViewModel(std::unique_ptr<RulesViewModel> viewModel)
{
    // The old table model holds a reference to the old view model, so the table lets go of it
    // before the view model is replaced.
    tableView()->setModel(nullptr);
    KeepsViewModel::setViewModel(std::move(viewModel));
    // A null view model leaves the table without a model, and the header and filter are not set
    // up.
    m_tableModel = this->viewModel() ? std::make_unique<RulesTableModel>(*this->viewModel()) : nullptr;
    tableView()->setModel(m_tableModel.get());
    if (!m_tableModel)
        return;
    auto* header = static_cast<CustomTableHeaderView*>(tableView()->horizontalHeader());
    for (int column = 0; column < RulesTableModel::columns; ++column) {
        header->setHeaderCell(column,
                              std::make_unique<RulesTableHeaderCell>(RulesTableModel::columnIdentifiers().at(column)));
    }
    // Only the rule column stretches; source and target keep fixed widths of 170 and 230 pixels.
    header->setStretchLastSection(false);
    header->setSectionResizeMode(RulesTableModel::ruleColumn, QHeaderView::Stretch);
    header->setSectionResizeMode(RulesTableModel::sourceColumn, QHeaderView::Fixed);
    header->resizeSection(RulesTableModel::sourceColumn, sourceColumnWidth);
    header->setSectionResizeMode(RulesTableModel::targetColumn, QHeaderView::Fixed);
    header->resizeSection(RulesTableModel::targetColumn, targetColumnWidth);
    populateFilterPopup();
}

void RulesController::showEvent(QShowEvent* event)
{
    TableContainerController::showEvent(event);
    // Each showing runs viewWillAppear, so rules changed elsewhere appear when the pane opens
    // again.
    viewWillAppear();
}

void RulesController::viewWillAppear()
{
    if (!m_tableModel)
        return;
    // reloadData shows every active rule without applying the remembered filter, so the pop-up is
    // rebuilt and reset to its first entry to match the table.
    m_tableModel->reloadWith([this] { viewModel()->reloadData(); });
    populateFilterPopup();
}

void RulesController::populateFilterPopup()
{
    // No signals go out while the entries are cleared and added again.
    const QSignalBlocker block(m_filterPopup);
    m_filterPopup->clear();
    m_filterItems = viewModel() ? viewModel()->createFilterPopupMenu() : QList<RulesFilterItem>();
    // A separator takes an index in m_filterItems but no tag. For example, the list [all rules,
    // separator, all projects] gives the tags 0 and 2.
    for (int index = 0; index < m_filterItems.size(); ++index) {
        if (m_filterItems.at(index).mode == RulesFilterItem::separator)
            m_filterPopup->insertSeparator(m_filterPopup->count());
        else
            m_filterPopup->addItemWithTag(m_filterItems.at(index).title, index);
    }
    // createFilterPopupMenu always puts "all rules" first, and this is the entry the reload above
    // leaves the table showing.
    m_filterPopup->setCurrentIndex(0);
}

void RulesController::onFilterChanged()
{
    const std::optional<qint64> index = m_filterPopup->selectedTag();
    // A missing tag, or one outside m_filterItems, changes nothing.
    if (!index || *index < 0 || *index >= m_filterItems.size() || !m_tableModel)
        return;
    m_tableModel->reloadWith([&] { viewModel()->applyFilterWithItem(m_filterItems.at(int(*index))); });
}

bool RulesController::setupEditor(std::optional<int> row)
{
    if (!viewModel())
        return false;
    // With no row, the popover adds a new rule.
    const std::optional<RuleRecord> rule = row ? viewModel()->recordForRow(*row) : std::nullopt;
    if (row && !rule)
        return false;
    m_popoverController->setupRule(rule, viewModel()->containers(), viewModel()->projects(),
                                   viewModel()->positionForNewRule());
    return true;
}

void RulesController::onRuleSettingsChanged(const std::optional<RuleRecord>& oldRecord,
                                            const std::optional<RuleRecord>& newRecord)
{
    if (!viewModel() || !m_tableModel)
        return;
    RuleEditResult result;
    // No old record means an add and no new record means a delete. The edit runs inside reloadWith
    // so the table reads the re-read rule list.
    m_tableModel->reloadWith([&] { result = viewModel()->overwriteRuleRecord(oldRecord, newRecord); });
    populateFilterPopup();
    // Only a pattern that does not compile raises an alert; a change the store did not take passes
    // silently here.
    if (result.outcome != RuleEdit::invalidPattern)
        return;
    // The reason from the view model fills the %1 of the localized description.
    m_dialogs.runAlert(Tools::createNoticeAlert(
        Localizer::text(QStringLiteral("rules.invalid-regex.alert.message")),
        Localizer::text(QStringLiteral("rules.invalid-regex.alert.description")).arg(result.reason)));
}

void RulesController::onConsoleBtn()
{
    // With no view model, the button does nothing.
    if (viewModel())
        viewModel()->model().notificationCenter().post(Notifications::showConsoleWindow);
}
