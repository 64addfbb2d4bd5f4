/*
 * Builds the settings pane for manual activities: a table of them, an add button that opens an
 * editing popover, and controls for when the manual time window appears after idle time or after
 * the night. setViewModel must come first: it swaps the table model, installs the header cells,
 * creates the popover once and fills the controls from State. Edits made in the popover come back
 * through a callback to onManualActivitySettingsChanged, which asks before deleting, writes the
 * change inside a table reload and turns a refused edit into an alert. The checkboxes and the
 * minutes field write to State, and showSettings writes State back into them with the checkbox
 * signals blocked.
 */
#include "timesheet/SettingsManualTimeController.h"

#include "core/Localizer.h"
#include "core/Log.h"
#include "core/State.h"
#include "core/Tools.h"
#include "platform/Dialogs.h"
#include "reports/ManualActivityEditingPopoverController.h"
#include "shell/base/CategorySelectionController.h"
#include "shell/base/CustomPopover.h"
#include "shell/base/ThemedLabel.h"
#include "shell/kit/NumberTextField.h"
#include "shell/kit/OnlyDigitsFormatter.h"
#include "shell/kit/RowDrag.h"
#include "shell/kit/StyledButton.h"
#include "shell/kit/StyledCheckbox.h"
#include "shell/kit/StyledTextField.h"
#include "shell/kit/TableIcon.h"
#include "shell/kit/ThemeManager.h"
#include "timesheet/SettingsManualTimeTableModel.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QTableView>
#include <QVBoxLayout>

namespace {

constexpr int paneMargin = 20;
constexpr int rowHeight = 26;
constexpr int categoryColumnWidth = 220;
// 1440 minutes is 24 hours; it bounds both the field's validator and the check after editing.
constexpr int maxIdleMinutes = 1440;

QString text(const char* key)
{
    return Localizer::text(QString::fromLatin1(key));
}

QLabel* settingsLabel(const QString& title, QWidget* parent)
{
    auto* label = new QLabel(title, parent);
    ThemedLabel::style(*label, 13, ThemeManager::sharedInstance().generalText());
    return label;
}

} // namespace

SettingsManualTimeTableHeaderCell::SettingsManualTimeTableHeaderCell(const QString& identifier)
    : CustomTableHeaderCell(identifier, QStringLiteral("settings.manual-time.table.titles."))
{
}

int SettingsManualTimeTableHeaderCell::determineShift() const
{
    if (identifier() == QStringLiteral("name"))
        return 28;
    if (identifier() == QStringLiteral("category"))
        return 11;
    // Columns other than name and category get no shift.
    return 0;
}

SettingsManualTimeController::SettingsManualTimeController(const ScreenServices& services, QWidget* parent)
    : TableContainerController(parent), m_dialogs(services.dialogs), m_addManualActivityBtn(new StyledButton(this))
{
    setProperty("identifier", QStringLiteral("settings-manual-time-root-view"));
    resize(760, 460);
    applyDefaultTableStyle();

    QTableView* table = tableView();
    useSingleRowSelection(rowHeight);
    table->setIconSize(QSize(TableIcon::size, TableIcon::size));
    RowDrag::allowMovesBetweenRows(*table);

    m_addManualActivityBtn->setIdentifier(QStringLiteral("settings.manual-time.add.btn"));

    // The cast relies on the base container having laid itself out with a QVBoxLayout.
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    layout->setContentsMargins(paneMargin, paneMargin, paneMargin, paneMargin);
    layout->setSpacing(12);
    layout->addWidget(m_addManualActivityBtn, 0, Qt::AlignRight);
    layout->addWidget(createSettingsControls());
}

SettingsManualTimeController::~SettingsManualTimeController()
{
    // The table stops showing the model before the model goes.
    tableView()->setModel(nullptr);
}

QWidget* SettingsManualTimeController::createSettingsControls()
{
    auto* box = new QWidget(this);
    m_showAfterIdle = new StyledCheckbox(text("settings.manual-time.after-idle"), box);
    m_idleMinutes = new NumberTextField(box);
    m_idleMinutes->setObjectName(QStringLiteral("idleMinutesBeforeManualTimeWindow"));
    m_idleMinutes->setFixedWidth(56);
    m_idleMinutes->setAlignment(Qt::AlignRight);
    // The validator allows up to four digits between 1 and 1440, so "2000" can be typed but is not
    // accepted.
    auto* formatter = new OnlyDigitsFormatter(m_idleMinutes);
    formatter->setMaxLength(4);
    formatter->setMinValue(1);
    formatter->setMaxValue(maxIdleMinutes);
    m_idleMinutes->setValidator(formatter);
    m_showAfterNight = new StyledCheckbox(text("settings.manual-time.after-night"), box);

    auto* minutesRow = new QHBoxLayout();
    minutesRow->setContentsMargins(24, 0, 0, 0);
    minutesRow->setSpacing(8);
    minutesRow->addWidget(settingsLabel(text("settings.manual-time.idle-minutes.label"), box));
    minutesRow->addWidget(m_idleMinutes);
    m_idleMinutesUnit = settingsLabel(text("settings.manual-time.idle-minutes.unit"), box);
    minutesRow->addWidget(m_idleMinutesUnit);
    minutesRow->addStretch(1);

    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(m_showAfterIdle);
    layout->addLayout(minutesRow);
    layout->addWidget(m_showAfterNight);

    // The minutes field follows the checkbox even without a view model; only the State write is
    // skipped then.
    connect(m_showAfterIdle, &QAbstractButton::toggled, this, [this](bool on) {
        if (viewModel() && viewModel()->state())
            viewModel()->state()->setShowManualTimeWindowAfterIdle(on);
        m_idleMinutes->setEnabled(on);
    });
    connect(m_showAfterNight, &QAbstractButton::toggled, this, [this](bool on) {
        if (viewModel() && viewModel()->state())
            viewModel()->state()->setShowManualTimeWindowAfterNight(on);
    });
    connect(m_idleMinutes, &QLineEdit::editingFinished, this, &SettingsManualTimeController::onIdleMinutesEdited);
    // The unit follows the number as it is typed.
    connect(m_idleMinutes, &QLineEdit::textChanged, this, [this] {
        // Empty or unreadable text counts as 0 for choosing the plural form.
        m_idleMinutesUnit->setText(Localizer::plural(QStringLiteral("settings.manual-time.idle-minutes.unit"),
                                                     m_idleMinutes->wholeValue().value_or(0)));
    });
    return box;
}

void SettingsManualTimeController::setViewModel(std::unique_ptr<SettingsManualTimeViewModel> viewModel)
{
    // The view lets go of the old table model before the view model and table model are replaced.
    tableView()->setModel(nullptr);
    KeepsViewModel::setViewModel(std::move(viewModel));
    m_tableModel = this->viewModel() ? std::make_unique<SettingsManualTimeTableModel>(*this->viewModel()) : nullptr;
    tableView()->setModel(m_tableModel.get());
    if (!m_tableModel)
        return;
    auto* header = static_cast<CustomTableHeaderView*>(tableView()->horizontalHeader());
    // One custom header cell per column, named by the table model's column identifiers.
    for (int column = 0; column < SettingsManualTimeTableModel::columns; ++column) {
        header->setHeaderCell(column, std::make_unique<SettingsManualTimeTableHeaderCell>(
                                          SettingsManualTimeTableModel::columnIdentifiers().at(column)));
    }
    header->setStretchLastSection(false);
    // The name column takes the spare width while the category column stays at 220 pixels.
    header->setSectionResizeMode(SettingsManualTimeTableModel::nameColumn, QHeaderView::Stretch);
    header->setSectionResizeMode(SettingsManualTimeTableModel::categoryColumn, QHeaderView::Fixed);
    header->resizeSection(SettingsManualTimeTableModel::categoryColumn, categoryColumnWidth);
    createPopover();
    showSettings();
}

void SettingsManualTimeController::createPopover()
{
    // Only the first call builds the popover; later view models keep the controller and popover
    // made then.
    if (m_popoverController)
        return;
    m_popoverController = new ManualActivityEditingPopoverController(viewModel()->clock());
    m_popover = std::make_unique<CustomPopover>(m_popoverController);
    // The add button and the rows open nothing until the pane has its view model and popover.
    openEditorFrom(m_addManualActivityBtn, m_popoverController, m_popover.get(),
                   [this](std::optional<int> row) { return setupEditor(row); });
    // The guarded pointer makes the callback do nothing once the pane is destroyed.
    QPointer<SettingsManualTimeController> self(this);
    m_popoverController->setOnManualActivityChanged([self](const std::optional<ActivityRecord>& oldRecord,
                                                           const std::optional<ActivityRecord>& newRecord,
                                                           const std::shared_ptr<CategorySelectionViewModel>& picker) {
        if (!self)
            return;
        self->onManualActivitySettingsChanged(oldRecord, newRecord);
        // The last used productivity and categories are saved only when a picker came back and a
        // view model is set.
        if (picker && self->viewModel())
            self->viewModel()->saveLastUsedProductivity(picker->selectedProductivity(), picker->selectedCategoryIds());
    });
}

void SettingsManualTimeController::showSettings()
{
    const State* state = viewModel() ? viewModel()->state() : nullptr;
    if (!state)
        return;
    // Blocking the checkboxes keeps their toggled handlers from writing the same values back to
    // State, so the field's enabled state is set directly.
    const QSignalBlocker blockIdle(m_showAfterIdle);
    const QSignalBlocker blockNight(m_showAfterNight);
    m_showAfterIdle->setChecked(state->showManualTimeWindowAfterIdle());
    m_idleMinutes->setEnabled(state->showManualTimeWindowAfterIdle());
    m_idleMinutes->setValue(Decimal(state->idleMinutesBeforeManualTimeWindow()));
    m_showAfterNight->setChecked(state->showManualTimeWindowAfterNight());
}

void SettingsManualTimeController::onIdleMinutesEdited()
{
    State* state = viewModel() ? viewModel()->state() : nullptr;
    if (!state)
        return;
    // A number outside the range gives the field no value: the stored one is shown again.
    const std::optional<qint64> minutes =
        m_idleMinutes->holdsUnusableText() ? std::nullopt : m_idleMinutes->wholeValue();
    // Empty text, 0 or 1500 leave State as it is and put the stored number back into the field.
    if (minutes && *minutes >= 1 && *minutes <= maxIdleMinutes)
        state->setIdleMinutesBeforeManualTimeWindow(int(*minutes));
    else
        m_idleMinutes->setValue(Decimal(state->idleMinutesBeforeManualTimeWindow()));
}

void SettingsManualTimeController::showEvent(QShowEvent* event)
{
    TableContainerController::showEvent(event);
    // Each time the pane is shown, the table and the controls are read again, picking up changes
    // made elsewhere.
    reloadData();
    showSettings();
}

void SettingsManualTimeController::reloadData()
{
    if (m_tableModel)
        m_tableModel->reload();
}

bool SettingsManualTimeController::setupEditor(std::optional<int> row)
{
    if (!viewModel())
        return false;
    // No row means adding a new activity; a row whose record cannot be found opens no editor.
    const std::optional<ActivityRecord> record = row ? viewModel()->recordForRow(*row) : std::nullopt;
    if (row && !record)
        return false;
    m_popoverController->setupManualActivity(record, viewModel()->categorySelectionViewModel(),
                                             viewModel()->wrapperApp());
    return true;
}

void SettingsManualTimeController::onManualActivitySettingsChanged(const std::optional<ActivityRecord>& oldRecord,
                                                                   const std::optional<ActivityRecord>& newRecord)
{
    if (!viewModel() || !m_tableModel)
        return;
    // Both records empty means nothing changed; an empty new record with an old one is a deletion.
    if (!newRecord) {
        if (!oldRecord)
            return;
        // Deleting takes every minute booked to the activity with it: only on the user's word.
        if (!m_dialogs.confirmDeletion(
                text("settings.manual-time.table.activities.delete.alert.message").arg(oldRecord->title().text()),
                text("settings.manual-time.table.activities.delete.alert.description")))
            return;
    }
    ManualActivityEdit result = ManualActivityEdit::saved;
    // The overwrite runs inside reloadWith so the table reloads around the change; result stays
    // saved only if the call reports it.
    m_tableModel->reloadWith([&] { result = viewModel()->overwriteManualActivityRecord(oldRecord, newRecord); });
    switch (result) {
    case ManualActivityEdit::saved:
        return;
    case ManualActivityEdit::duplicateName:
        refuse(QStringLiteral("settings.manual-time.duplicate.alert.message"),
               QStringLiteral("settings.manual-time.duplicate.alert.description"));
        return;
    case ManualActivityEdit::blankName:
        refuse(QStringLiteral("settings.manual-time.blank-name.alert.message"),
               QStringLiteral("settings.manual-time.blank-name.alert.description"));
        return;
    case ManualActivityEdit::noCategory:
        refuse(QStringLiteral("settings.manual-time.no-category.alert.message"),
               QStringLiteral("settings.manual-time.no-category.alert.description"));
        return;
    case ManualActivityEdit::notStored:
        // Only a failed store is shown with the critical alert style; the other refusals use the
        // default one.
        refuse(QStringLiteral("settings.manual-time.not-stored.alert.message"),
               QStringLiteral("settings.manual-time.not-stored.alert.description"), AlertStyle::critical);
        return;
    }
}

void SettingsManualTimeController::refuse(const QString& messageKey, const QString& descriptionKey, AlertStyle style)
{
    // The keys are localized only here, so callers pass raw keys.
    m_dialogs.runAlert(Tools::createNoticeAlert(Localizer::text(messageKey), Localizer::text(descriptionKey), style));
}
