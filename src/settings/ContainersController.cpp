/*
 * Builds the containers pane, with a table of single-row selection and an add button above it.
 * setViewModel makes a fresh table model from the view model and sets up the header. The popover
 * opens from the button or from a row, and setupEditor fills it first. The popover's change
 * callback leads to onContainerSettingsChanged, which asks before a deletion, writes through the
 * view model inside reloadWith and shows an alert for a refused edit.
 */
#include "settings/ContainersController.h"

#include "core/Alert.h"
#include "core/Localizer.h"
#include "core/Tools.h"
#include "platform/Dialogs.h"
#include "settings/ContainerEditingPopoverController.h"
#include "settings/ContainersTableModel.h"
#include "shell/base/CustomPopover.h"
#include "shell/kit/CustomTableRow.h"
#include "shell/kit/StyledButton.h"
#include "shell/kit/TableIcon.h"

#include <QHeaderView>
#include <QPointer>
#include <QTableView>
#include <QVBoxLayout>

namespace {

constexpr int paneMargin = 20;
constexpr int rowHeight = 26;
// The rules and category columns keep these fixed widths, and the name column takes the rest.
constexpr int rulesColumnWidth = 90;
constexpr int categoryColumnWidth = 240;

} // namespace

ContainersTableHeaderCell::ContainersTableHeaderCell(const QString& identifier)
    : CustomTableHeaderCell(identifier, QStringLiteral("containers.table.titles."))
{
}

// Identifiers other than these three are not shifted.
int ContainersTableHeaderCell::determineShift() const
{
    if (identifier() == QStringLiteral("rules"))
        return 20;
    if (identifier() == QStringLiteral("name") || identifier() == QStringLiteral("category"))
        return 11;
    return 0;
}

ContainersController::ContainersController(const ScreenServices& services, QWidget* parent)
    : TableContainerController(parent), m_dialogs(services.dialogs), m_addContainerBtn(new StyledButton(this)),
      m_popoverController(new ContainerEditingPopoverController()),
      m_popover(std::make_unique<CustomPopover>(m_popoverController))
{
    setProperty("identifier", QStringLiteral("containers-root-view"));
    resize(760, 460);
    applyDefaultTableStyle();

    QTableView* table = tableView();
    table->setItemDelegate(new HeaderAlignedRowDelegate(table));
    useSingleRowSelection(rowHeight);
    table->setIconSize(QSize(TableIcon::size, TableIcon::size));

    m_addContainerBtn->setIdentifier(QStringLiteral("containers.add.btn"));
    // This assumes the base class installs a QVBoxLayout; inserting at 0 puts the button above the
    // table.
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    layout->setContentsMargins(paneMargin, 0, paneMargin, paneMargin);
    layout->setSpacing(12);
    layout->insertWidget(0, m_addContainerBtn, 0, Qt::AlignRight);

    // setupEditor returns false when it could not prepare the popover for the clicked row.
    openEditorFrom(m_addContainerBtn, m_popoverController, m_popover.get(),
                   [this](std::optional<int> row) { return setupEditor(row); });
    // A change reported after this controller is destroyed is ignored.
    QPointer<ContainersController> self(this);
    m_popoverController->setOnContainerChanged([self](const std::optional<ActivityRecord>& oldRecord,
                                                      const std::optional<ActivityRecord>& newRecord,
                                                      const std::shared_ptr<CategorySelectionViewModel>& picker) {
        if (!self)
            return;
        self->onContainerSettingsChanged(oldRecord, newRecord);
        // The picker's choice is saved for the next new container only when a picker was passed
        // and a view model is set.
        if (picker && self->viewModel())
            self->viewModel()->saveLastUsedProductivity(picker->selectedProductivity(), picker->selectedCategoryIds());
    });
}

ContainersController::~ContainersController()
{
    // The table stops showing the model before the model goes.
    tableView()->setModel(nullptr);
}

void ContainersController::setViewModel(std::unique_ptr<ContainersViewModel> viewModel)
{
    // The table lets go of the old table model before the view model it refers to is replaced; the
    // old table model is then freed when m_tableModel is reassigned.
    tableView()->setModel(nullptr);
    KeepsViewModel::setViewModel(std::move(viewModel));
    // With no view model there is no table model, and the table is left empty.
    m_tableModel = this->viewModel() ? std::make_unique<ContainersTableModel>(*this->viewModel()) : nullptr;
    tableView()->setModel(m_tableModel.get());
    if (!m_tableModel)
        return;
    auto* header = static_cast<CustomTableHeaderView*>(tableView()->horizontalHeader());
    // Column i gets the cell for columnIdentifiers()[i], so the list must have at least
    // columnCount entries.
    for (int column = 0; column < ContainersViewModel::columnCount; ++column) {
        header->setHeaderCell(
            column, std::make_unique<ContainersTableHeaderCell>(ContainersTableModel::columnIdentifiers().at(column)));
    }
    header->setStretchLastSection(false);
    header->setSectionResizeMode(ContainersViewModel::nameColumn, QHeaderView::Stretch);
    header->setSectionResizeMode(ContainersViewModel::rulesColumn, QHeaderView::Fixed);
    header->resizeSection(ContainersViewModel::rulesColumn, rulesColumnWidth);
    header->setSectionResizeMode(ContainersViewModel::categoryColumn, QHeaderView::Fixed);
    header->resizeSection(ContainersViewModel::categoryColumn, categoryColumnWidth);
    // Stored order until a header is clicked.
    header->setSortIndicator(-1, Qt::AscendingOrder);
    header->setSortIndicatorShown(true);
    header->setSectionsClickable(true);
    tableView()->setSortingEnabled(true);
}

void ContainersController::showEvent(QShowEvent* event)
{
    TableContainerController::showEvent(event);
    viewWillAppear();
}

void ContainersController::viewWillAppear()
{
    // The view model re-reads the database inside reloadWith, so the table is refreshed each time
    // the pane is shown.
    if (m_tableModel)
        m_tableModel->reloadWith([this] { viewModel()->reloadData(); });
}

bool ContainersController::setupEditor(std::optional<int> row)
{
    if (!viewModel())
        return false;
    // No row means a new container. A row with no record, for example a stale one, leaves the
    // popover unprepared.
    const std::optional<ActivityRecord> container = row ? viewModel()->recordForRow(*row) : std::nullopt;
    if (row && !container)
        return false;
    m_popoverController->setupContainer(container, viewModel()->categorySelectionViewModel(),
                                        viewModel()->containerApp());
    return true;
}

void ContainersController::onContainerSettingsChanged(const std::optional<ActivityRecord>& oldRecord,
                                                      const std::optional<ActivityRecord>& newRecord)
{
    if (!viewModel() || !m_tableModel)
        return;
    // No new record means a deletion, and both empty means there is nothing to do.
    if (!newRecord) {
        if (!oldRecord)
            return;
        // Deleting takes the container's rules and recorded time with it: only on the user's word.
        if (!m_dialogs.confirmDeletion(
                Localizer::text(QStringLiteral("containers.table.activities.delete.alert.message"))
                    .arg(oldRecord->title().text()),
                Localizer::text(QStringLiteral("containers.table.activities.delete.alert.description"))))
            return;
    }
    // Set by the write that reloadWith wraps, and read once it returns. Saved needs no alert, and
    // notStored is shown as critical.
    ContainerEdit result = ContainerEdit::saved;
    m_tableModel->reloadWith([&] { result = viewModel()->overwriteContainerRecord(oldRecord, newRecord); });
    if (result == ContainerEdit::duplicateName)
        refuse(QStringLiteral("containers.duplicate.alert.message"),
               QStringLiteral("containers.duplicate.alert.description"));
    else if (result == ContainerEdit::blankName)
        refuse(QStringLiteral("containers.blank-name.alert.message"),
               QStringLiteral("containers.blank-name.alert.description"));
    else if (result == ContainerEdit::notStored)
        refuse(QStringLiteral("containers.not-stored.alert.message"),
               QStringLiteral("containers.not-stored.alert.description"), AlertStyle::critical);
}

void ContainersController::refuse(const QString& messageKey, const QString& descriptionKey, AlertStyle style)
{
    m_dialogs.runAlert(Tools::createNoticeAlert(Localizer::text(messageKey), Localizer::text(descriptionKey), style));
}
