/*
 * The invoice window switches a stacked panel between the settings tab and the time tab, and shows
 * subtotal, discount, taxes and total beside an export button along the bottom. It owns the view
 * model and lends the raw pointer to both tabs, so setViewModel must come before setupWithInvoice,
 * which otherwise refuses. Each edit in either tab rebuilds an InvoiceRecord from the input to
 * refresh the figures. Replacing the invoice and closing the window both ask the user through
 * Dialogs alerts to finalize or save, discard or cancel. Saving and exporting first check that
 * every amount and rate field holds a usable number.
 */
#include "projects/InvoiceWindowController.h"

#include "core/Localizer.h"
#include "core/Log.h"
#include "core/State.h"
#include "core/Tools.h"
#include "platform/Dialogs.h"
#include "projects/InvoiceItemsTableModel.h"
#include "projects/InvoiceSettingsController.h"
#include "projects/InvoiceTimeController.h"
#include "projects/InvoiceWindowViewModel.h"
#include "projects/ProjectHistoryViewModel.h"
#include "shell/base/WindowPlacer.h"
#include "shell/kit/FrameTools.h"
#include "shell/kit/KitPainting.h"
#include "shell/kit/NumberTextField.h"
#include "shell/kit/OnlyDigitsFormatter.h"
#include "shell/kit/StyledButton.h"
#include "shell/kit/StyledSegmentedControl.h"
#include "shell/kit/StyledTextField.h"
#include "shell/kit/ThemeManager.h"
#include "tracking/Model.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <functional>

namespace {

// Used as both the opening size and the minimum size, so the window can grow but not shrink below
// it.
const QSize windowSize(980, 620);

// Bottom-row figure label in the 13-point control font and the theme's general text colour; bold
// gives it a demi-bold weight, which the constructor asks for only for the total.
QLabel* figureLabel(QWidget* parent, bool bold)
{
    auto* label = new QLabel(parent);
    QFont font = KitPainting::controlFont(13);
    if (bold)
        font.setWeight(QFont::DemiBold);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, ThemeManager::sharedInstance().generalText());
    label->setPalette(palette);
    return label;
}

// A critical alert with one close button, which is both the return and the escape button, so every
// answer simply dismisses it.
Alert failureAlert(const QString& message, const QString& description)
{
    Alert alert;
    alert.message = message;
    alert.informativeText = description;
    alert.style = AlertStyle::critical;
    alert.buttonTitles = {Localizer::text(QStringLiteral("common.alert.close"))};
    alert.returnButton = 0;
    alert.escapeButton = 0;
    return alert;
}

} // namespace

// The two tabs are created without a parent; adding them to m_panelHolder reparents them, so the
// stacked widget owns them and deletes them.
InvoiceWindowController::InvoiceWindowController(Dialogs& dialogs, QWidget* parent)
    : QWidget(parent, Qt::Window), m_dialogs(dialogs), m_tabSelection(new StyledSegmentedControl(this)),
      m_panelHolder(new QStackedWidget(this)), m_settingsController(new InvoiceSettingsController(dialogs)),
      m_timeController(new InvoiceTimeController), m_exportBtn(new StyledButton(this)),
      m_subtotalLabel(figureLabel(this, false)), m_discountLabel(figureLabel(this, false)),
      m_taxLabel(figureLabel(this, false)), m_totalLabel(figureLabel(this, true)), m_placer(new WindowPlacer(*this))
{
    setProperty("identifier", QStringLiteral("invoice-window"));
    FrameTools::applyThemeBackground(*this);
    resize(windowSize);
    setMinimumSize(windowSize);

    m_tabSelection->setLabels({Localizer::text(QStringLiteral("invoice.tabs.settings")),
                               Localizer::text(QStringLiteral("invoice.tabs.time"))});
    // Starts on the settings tab; updateTabs at the end of the constructor shows the matching
    // panel.
    m_tabSelection->setSelectedSegment(settingsTab);
    connect(m_tabSelection, &StyledSegmentedControl::segmentClicked, this, &InvoiceWindowController::onTabClicked);
    m_panelHolder->addWidget(m_settingsController);
    m_panelHolder->addWidget(m_timeController);
    // Both callbacks recompute the bottom figures, so the totals follow each edit in either tab.
    m_settingsController->setOnSettingsChanged([this] { updateLabels(); });
    m_timeController->setOnItemsChanged([this] { updateLabels(); });
    m_exportBtn->setIdentifier(QStringLiteral("invoice.export.btn"));
    connect(m_exportBtn, &QAbstractButton::clicked, this, &InvoiceWindowController::onExportBtn);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 14, 0, 14);
    layout->setSpacing(8);
    layout->addWidget(m_tabSelection, 0, Qt::AlignHCenter);
    layout->addWidget(m_panelHolder, 1);
    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(24, 0, 24, 0);
    bottom->setSpacing(24);
    for (QLabel* label : {m_subtotalLabel, m_discountLabel, m_taxLabel, m_totalLabel})
        bottom->addWidget(label);
    bottom->addStretch(1);
    bottom->addWidget(m_exportBtn);
    layout->addLayout(bottom);
    updateTabs();
}

InvoiceWindowController::~InvoiceWindowController()
{
    // The tabs hold the view model by pointer: they go first.
    delete m_panelHolder;
}

// Window geometry is kept in the model's UI state only when the model has a state; the tabs get
// the plain pointer while this window keeps ownership.
void InvoiceWindowController::setViewModel(std::unique_ptr<InvoiceWindowViewModel> viewModel)
{
    m_viewModel = std::move(viewModel);
    if (m_viewModel && m_viewModel->model().state())
        m_placer->keepGeometryIn(m_viewModel->model().state()->uiState(), SavedWindow::invoice);
    m_settingsController->setViewModel(m_viewModel.get());
    m_timeController->setViewModel(m_viewModel.get());
}

// Returns false, changing nothing, when there is no view model, or when an invoice is already
// shown and the user won't leave it through the same alerts that closing uses; otherwise sets up
// the new invoice and returns true.
bool InvoiceWindowController::setupWithInvoice(const InvoiceRecord& invoice,
                                               std::unique_ptr<ProjectHistoryViewModel> history)
{
    if (!m_viewModel) {
        Log::error(
            QStringLiteral("The invoice window has no view model - can't show invoice %1").arg(invoice.number()));
        return false;
    }
    if (m_viewModel->initialInvoiceRecord()) {
        const bool mayReplace =
            m_viewModel->isProjectInvoice() ? shouldCloseProjectInvoice() : shouldCloseEmptyInvoice();
        if (!mayReplace)
            return false;
    }
    actualSetup(invoice, std::move(history));
    return true;
}

// Order matters: the tabs read the initial record during their setup, and updateLabels returns
// early without it. m_didExport is reset so the new invoice does not count as exported.
void InvoiceWindowController::actualSetup(const InvoiceRecord& invoice,
                                          std::unique_ptr<ProjectHistoryViewModel> history)
{
    m_viewModel->setInitialInvoiceRecord(invoice);
    m_settingsController->setup();
    m_timeController->setupWithProjectHistoryViewModel(std::move(history));
    m_didExport = false;
    updateLabels();
    setWindowTitle(m_viewModel->windowName());
}

// Any segment other than timeTab shows the settings panel.
void InvoiceWindowController::updateTabs()
{
    m_panelHolder->setCurrentIndex(m_tabSelection->selectedSegment() == timeTab ? timeTab : settingsTab);
}

void InvoiceWindowController::onTabClicked(int segment)
{
    m_tabSelection->setSelectedSegment(segment);
    updateTabs();
}

// Starts from the settings tab's record and adds days, items and items mode. Without a view model
// only the settings part is returned.
InvoiceRecord InvoiceWindowController::createInvoiceFromInput()
{
    InvoiceRecord record = m_settingsController->createInvoiceFromInput();
    if (!m_viewModel)
        return record;
    const std::optional<InvoiceRecord>& start = m_viewModel->initialInvoiceRecord();
    // A finalized invoice bills exactly the starting invoice's ranges, items and mode, whatever
    // the time tab shows.
    if (m_viewModel->isFinalized()) {
        record.setupInvoicedRanges(start->ranges(), start->items(), start->itemsMode());
    } else {
        // The table's rows go back to the view model first, so the items read on the next line
        // include edits still pending in the table.
        m_timeController->saveEditedItemRows();
        // An invoice without a project has no ranges and may have no items; both become empty
        // lists.
        record.setupInvoicedRanges(m_timeController->selectedRanges().value_or(QList<InvoiceRange>()),
                                   m_viewModel->invoiceItems().value_or(QList<InvoiceItem>()),
                                   m_viewModel->itemsMode());
    }
    return record;
}

// Does nothing until an invoice is set up. The record is rebuilt from input each time, so the
// figures show unsaved edits, and the view model's rounding applies to every sum.
void InvoiceWindowController::updateLabels()
{
    if (!m_viewModel || !m_viewModel->initialInvoiceRecord())
        return;
    const InvoiceRecord record = createInvoiceFromInput();
    const std::optional<DecimalRounding> rounding = m_viewModel->decimalHandler();
    const auto money = [&](const Decimal& value) {
        return m_viewModel->displayStringFromDecimal(value, record.useCurrencySpace());
    };
    m_subtotalLabel->setText(
        Localizer::text(QStringLiteral("invoice.bottom-labels.subtotal")).arg(money(record.calcSubtotal(rounding))));
    m_discountLabel->setText(
        Localizer::text(QStringLiteral("invoice.bottom-labels.discount")).arg(money(record.calcDiscount(rounding))));
    m_taxLabel->setText(
        Localizer::text(QStringLiteral("invoice.bottom-labels.taxes")).arg(money(record.calcTaxes(rounding))));
    QString total = money(record.calcTotal(rounding));
    // For example, a total of "1,200.00" with currency code "EUR" reads "1,200.00 (EUR)".
    if (record.useCurrencyCode())
        total = QStringLiteral("%1 (%2)").arg(total, record.currencyCode());
    m_totalLabel->setText(Localizer::text(QStringLiteral("invoice.bottom-labels.total")).arg(total));
}

// The days and items count as settings too, so a change in either tab counts.
bool InvoiceWindowController::settingsWereChanged()
{
    return m_settingsController->settingsWereChanged() || m_timeController->settingsWereChanged();
}

void InvoiceWindowController::closeEvent(QCloseEvent* event)
{
    // Ignoring the event keeps the window open after the user cancels.
    if (windowShouldClose())
        event->accept();
    else
        event->ignore();
}

bool InvoiceWindowController::event(QEvent* event)
{
    // Coming to the front again: the days and items follow time tracked meanwhile.
    if (event->type() == QEvent::WindowActivate && m_viewModel && m_viewModel->initialInvoiceRecord())
        m_timeController->refresh();
    return QWidget::event(event);
}

bool InvoiceWindowController::windowShouldClose()
{
    // With nothing set up there is nothing to lose, so the window closes without asking.
    if (!m_viewModel || !m_viewModel->initialInvoiceRecord())
        return true;
    return m_viewModel->isProjectInvoice() ? shouldCloseProjectInvoice() : shouldCloseEmptyInvoice();
}

// An unchanged invoice closes without asking. The answer decides: the first button closes only if
// saving succeeds, the third closes and discards, and any other answer keeps the window open.
bool InvoiceWindowController::shouldCloseProjectInvoice()
{
    if (!settingsWereChanged())
        return true;
    Alert alert;
    // A finalized invoice gets the shared saving alert; a new one gets Finalize as the return
    // button, Cancel as the escape button and Don't save third.
    if (m_viewModel->isFinalized()) {
        alert = Tools::createSavingAlert(
            Localizer::text(QStringLiteral("invoice.close.alert.project.finalized.message")),
            Localizer::text(QStringLiteral("invoice.close.alert.project.finalized.description")));
    } else {
        alert.message = Localizer::text(QStringLiteral("invoice.close.alert.project.new.message"));
        alert.informativeText = Localizer::text(QStringLiteral("invoice.close.alert.project.new.description"));
        alert.style = AlertStyle::informational;
        alert.buttonTitles = {Localizer::text(QStringLiteral("invoice.close.alert.finalize")),
                              Localizer::text(QStringLiteral("common.alert.cancel")),
                              Localizer::text(QStringLiteral("common.save.alert.dont-save"))};
        alert.returnButton = 0;
        alert.escapeButton = 1;
    }
    switch (m_dialogs.runAlertOver(*this, alert)) {
    case AlertAnswer::firstButton:
        return saveInvoice();
    case AlertAnswer::thirdButton:
        return true;
    default:
        return false;
    }
}

// An exported invoice without a project has already kept its settings, so it closes freely;
// otherwise closing needs the user to confirm the discard with the first button.
bool InvoiceWindowController::shouldCloseEmptyInvoice()
{
    if (m_didExport)
        return true;
    const Alert alert =
        Tools::createProtectiveAlert(Localizer::text(QStringLiteral("invoice.close.alert.no-project.message")),
                                     Localizer::text(QStringLiteral("invoice.close.alert.no-project.description")),
                                     Localizer::text(QStringLiteral("invoice.close.alert.discard")),
                                     Localizer::text(QStringLiteral("common.alert.cancel")));
    return m_dialogs.runAlertOver(*this, alert) == AlertAnswer::firstButton;
}

// Used when the window must end without a dialog: it keeps nothing and only logs a warning
// describing what is lost. It returns early when the window is hidden, nothing is set up, or
// nothing changed.
void InvoiceWindowController::settleWithoutAsking()
{
    if (!isVisible() || !m_viewModel || !m_viewModel->initialInvoiceRecord())
        return;
    // An exported invoice without a project has its settings kept already, as closing knows.
    if (!m_viewModel->isProjectInvoice() && m_didExport)
        return;
    // The names of the changed settings, with "days and items" added when the time tab differs.
    QStringList changed = m_settingsController->changedSettings();
    if (m_timeController->settingsWereChanged())
        changed.append(QStringLiteral("days and items"));
    if (changed.isEmpty())
        return;
    // Nothing is kept without the user's word, as discarding keeps nothing: finalizing bills a project
    // invoice's days for good, a stored invoice is changed only when asked, and an invoice without a
    // project keeps its settings for the next one (using up its number) only once it is exported.
    // What was typed stays out of the log, which goes to support; the log says where it was typed.
    updateLabels();
    const QString what =
        m_viewModel->isFinalized() ? QStringLiteral("the changes to the invoice") : QStringLiteral("the new invoice");
    const QString owner =
        m_viewModel->isProjectInvoice()
            ? QStringLiteral("of project %1").arg(m_viewModel->initialInvoiceRecord()->projectDatabaseId())
            : QStringLiteral("without a project");
    Log::warn(QStringLiteral("Ending without asking, not saved: %1 \"%2\" %3 (%4 items, %5); changed: %6")
                  .arg(what, m_settingsController->invoiceNumberField()->text(), owner,
                       QString::number(m_viewModel->itemsCount()), m_totalLabel->text(),
                       changed.join(QStringLiteral(", "))));
}

// Reports only the first unusable field: the settings tab's amounts are checked before the item
// rates. Returns true when every field is usable. Otherwise it logs, shows the field's tab and a
// notice made from messageKey and the formatter's refusal text, focuses the field, and returns
// false.
bool InvoiceWindowController::fieldsAreUsable(const QString& messageKey)
{
    QString name;
    QString notice;
    int tab = settingsTab;
    std::function<void()> focus;
    if (const std::optional<InvoiceSettingsController::UnusableAmount> amount =
            m_settingsController->firstUnusableAmount()) {
        name = amount->caption;
        notice = amount->formatter->refusalNotice(name, amount->field->text());
        focus = [field = amount->field] {
            field->setFocus(Qt::OtherFocusReason);
            field->selectAll();
        };
    } else if (const std::optional<int> row = m_timeController->firstUnusableRateRow()) {
        const QModelIndex rate = m_timeController->itemsModel()->index(*row, InvoiceItemsTableModel::rateColumn);
        // Rows are shown to the user counted from 1, so row 0 is named with 1.
        name = Localizer::text(QStringLiteral("invoice.time.items-table.rate-of-item")).arg(*row + 1);
        notice = m_timeController->rateFormatter().refusalNotice(name, rate.data(Qt::EditRole).toString());
        tab = timeTab;
        // Revealing the rate before the alert puts it in view beneath the message.
        m_timeController->revealRate(*row);
        focus = [this, row = *row] { m_timeController->focusRate(row); };
    } else {
        return true;
    }
    // What was typed stays out of the log, which goes to support.
    Log::warn(QStringLiteral("Invoice %1 not written: the field \"%2\" holds no number it can use")
                  .arg(m_settingsController->invoiceNumberField()->text(), name));
    // The field is in view under the message, and has the keys once the message has gone, so the
    // user mends it right there: in this window, in front, whichever window the user was in.
    onTabClicked(tab);
    m_dialogs.runAlertOver(*this, Tools::createNoticeAlert(Localizer::text(messageKey), notice));
    // Runs after the alert is dismissed, so the field gets the keyboard focus instead of the
    // alert.
    focus();
    return false;
}

// Refuses before writing anything when a field is unusable. On a failed write it logs the invoice
// number and tells the user, and the false result keeps the window open when called while closing.
bool InvoiceWindowController::saveInvoice()
{
    if (!fieldsAreUsable(QStringLiteral("invoice.save.alert.unusable.message")))
        return false;
    if (m_viewModel->overwriteCurrentInvoiceRecordWith(createInvoiceFromInput(), m_settingsController->logoImage()))
        return true;
    Log::error(QStringLiteral("Can't save invoice %1").arg(m_settingsController->invoiceNumberField()->text()));
    m_dialogs.runAlertOver(*this,
                           failureAlert(Localizer::text(QStringLiteral("invoice.save.alert.failed.message")),
                                        Localizer::text(QStringLiteral("invoice.save.alert.failed.description"))));
    return false;
}

QString InvoiceWindowController::proposedFileName() const
{
    // The number goes into the name as far as a file name can hold it; the PDF shows it unchanged.
    return Tools::fileNameFrom(m_settingsController->invoiceNumberField()->text(), QStringLiteral("invoice"),
                               QStringLiteral(".pdf"));
}

// Returns true only when a file was written; cancelling the save panel returns false with no
// alert.
bool InvoiceWindowController::onExportBtn()
{
    if (!m_viewModel || !m_viewModel->initialInvoiceRecord())
        return false;
    if (!fieldsAreUsable(QStringLiteral("invoice.export.alert.unusable.message")))
        return false;
    const std::optional<QString> path = m_dialogs.runSavePanel(
        {proposedFileName(), {QStringLiteral("pdf")}, Localizer::text(QStringLiteral("invoice.export.panel.title"))});
    if (!path)
        return false;
    // One record serves both the exported file and the stored record, so the two match.
    const InvoiceRecord record = createInvoiceFromInput();
    const QImage& logo = m_settingsController->logoImage();
    if (!m_viewModel->exportInvoice(record, logo, *path)) {
        // Nothing was written: the invoice does not count as exported, and the user is told.
        m_dialogs.runAlertOver(
            *this, failureAlert(Localizer::text(QStringLiteral("invoice.export.alert.failed.message")),
                                Localizer::text(QStringLiteral("invoice.export.alert.failed.description")).arg(*path)));
        return false;
    }
    m_didExport = true;
    // An invoice without a project keeps its settings for the next one as soon as it is exported;
    // a project invoice is saved when the window closes.
    if (!m_viewModel->isProjectInvoice())
        m_viewModel->overwriteCurrentInvoiceRecordWith(record, logo);
    return true;
}
