/*
 * The invoice window's time tab: a list of the project's past days on the left and an editable
 * table of invoice items on the right. A change of the day selection runs updateView, which has
 * the shared view model fill items from the selected totals. It then reloads the table and
 * refreshes the headers, column widths and bottom hint, and tells the window through
 * m_onItemsChanged. Edits in the table reach the view model through saveEditedItemRows, either
 * queued after an editor closes or before items are added, removed or compared. setViewModel must
 * come before setupWithProjectHistoryViewModel, which reads the view model's finalized state and
 * starting record.
 */
#include "projects/InvoiceTimeController.h"

#include "core/Localizer.h"
#include "core/Log.h"
#include "core/TimeTools.h"
#include "projects/HeaderAlignedDelegate.h"
#include "projects/InvoiceItemsTableModel.h"
#include "projects/InvoiceWindowViewModel.h"
#include "projects/ProjectHistoryController.h"
#include "projects/ProjectHistoryViewModel.h"
#include "shell/base/TableContainerController.h"
#include "shell/kit/EmptyTableHint.h"
#include "shell/kit/FrameTools.h"
#include "shell/kit/HoursFormatter.h"
#include "shell/kit/KitPainting.h"
#include "shell/kit/OnlyDigitsFormatter.h"
#include "shell/kit/StyledButton.h"
#include "shell/kit/StyledCheckbox.h"
#include "shell/kit/StyledTextField.h"
#include "shell/kit/ThemeManager.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QTableView>
#include <QVBoxLayout>

#include <cstdlib>

namespace {

// The 30 pixels between the two description widths equal the delete column's width;
// updateItemColumns uses the wider one when the delete column is hidden.
constexpr int editableDescriptionWidth = 200;
constexpr int fixedDescriptionWidth = 230;
constexpr int durationColumnWidth = 70;
constexpr int rateColumnWidth = 90;
constexpr int deleteColumnWidth = 30;
constexpr int historyWidth = 400;
constexpr int maxRateLength = 15;
// Selected days and items that differ by this much are pointed out.
constexpr qint64 deltaHintSeconds = 1800;
constexpr int hoursAndMinutes = 5;

// Edits descriptions as plain text, durations as hours:minutes and rates through the rate
// formatter, and turns a click on the delete column into the removal of that row.
class InvoiceItemsDelegate : public HeaderAlignedDelegate {
public:
    // The formatters are held by reference, not copied, so they must outlive the delegate; the
    // controller creates both the formatters and the delegate.
    InvoiceItemsDelegate(const HoursFormatter& hours, const OnlyDigitsFormatter& rate, QObject* parent)
        : HeaderAlignedDelegate(parent), m_hours(hours), m_rate(rate)
    {
    }

    // Called with the row of a left click released inside a delete cell; while it is empty, such
    // clicks are still swallowed but remove nothing.
    std::function<void(int row)> onDelete;

    // Every column edits through a frameless text field; only duration and rate get a validator,
    // and the rate validator is the rate formatter itself, which eventFilter compares against to
    // recognise rate editors.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        auto* editor = new StyledTextField(parent);
        editor->setFrame(false);
        if (index.column() == InvoiceItemsTableModel::durationColumn)
            editor->setValidator(&m_hours);
        else if (index.column() == InvoiceItemsTableModel::rateColumn)
            editor->setValidator(&m_rate);
        return editor;
    }

    // The validator's fixup runs on the text before it is stored, so the model receives the
    // formatter's corrected text; a description, having no validator, is stored as typed.
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        auto* field = static_cast<StyledTextField*>(editor);
        QString text = field->text();
        if (const QValidator* validator = field->validator())
            validator->fixup(text);
        model->setData(index, text, Qt::EditRole);
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        HeaderAlignedDelegate::paint(painter, option, index);
        const bool editable = index.flags() & Qt::ItemIsEditable;
        if (editable) {
            // Editable texts sit in a faint field, so the user sees what can be typed over; a text
            // that could not be read has it in its own warning colour.
            const QVariant ownColour = index.data(Qt::ForegroundRole);
            painter->save();
            painter->setRenderHint(QPainter::Antialiasing);
            painter->setPen(ownColour.isValid() ? ownColour.value<QColor>() : ThemeManager::sharedInstance().border());
            painter->setBrush(Qt::NoBrush);
            // The half-pixel insets put the one-pixel antialiased outline on whole pixels, and the
            // extra vertical inset leaves space between the frames of neighbouring rows.
            painter->drawRoundedRect(QRectF(option.rect).adjusted(2.5, 3.5, -2.5, -3.5), 3, 3);
            painter->restore();
        }
        // Draws a circle of radius 7 with a horizontal bar 7 pixels long through its centre as the
        // remove mark.
        if (index.column() == InvoiceItemsTableModel::deleteColumn) {
            painter->save();
            painter->setRenderHint(QPainter::Antialiasing);
            QPen pen(ThemeManager::sharedInstance().secondaryText(), 1.6);
            pen.setCapStyle(Qt::RoundCap);
            painter->setPen(pen);
            const QPointF centre = QRectF(option.rect).center();
            painter->drawEllipse(centre, 7, 7);
            painter->drawLine(centre + QPointF(-3.5, 0), centre + QPointF(3.5, 0));
            painter->restore();
        }
    }

    // Any mouse release in the delete column is consumed here, whatever the button or position, so
    // the base delegate never sees it; other events in that column still reach the base.
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override
    {
        if (index.column() == InvoiceItemsTableModel::deleteColumn && event->type() == QEvent::MouseButtonRelease) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton && option.rect.contains(mouse->position().toPoint()) && onDelete)
                onDelete(index.row());
            return true;
        }
        return HeaderAlignedDelegate::editorEvent(event, model, option, index);
    }

protected:
    // A rate that is no number ends its edit like any other text, and the cell keeps it and says it
    // is not used. The base delegate would keep the editor open on Return and Tab, and close it
    // without taking its text when the focus leaves: the text would be gone without a word.
    bool eventFilter(QObject* object, QEvent* event) override
    {
        // Only a rate editor whose current text is not usable is handled here; usable rates,
        // durations and descriptions behave as the base delegate decides.
        auto* editor = qobject_cast<QLineEdit*>(object);
        if (!editor || editor->validator() != &m_rate || m_rate.isUsable(editor->text()))
            return HeaderAlignedDelegate::eventFilter(object, event);
        if (event->type() == QEvent::KeyPress) {
            // Keys that do not end an edit, such as letters, go on to the base filter so the field
            // still receives them.
            const std::optional<EndEditHint> hint = endEditHint(static_cast<QKeyEvent*>(event)->key());
            if (!hint)
                return HeaderAlignedDelegate::eventFilter(object, event);
            emit commitData(editor);
            emit closeEditor(editor, *hint);
            return true;
        }
        if (event->type() == QEvent::FocusOut) {
            // Focus moving to the editor itself or a widget inside it does not end the edit.
            const QWidget* focused = QApplication::focusWidget();
            if (focused && (focused == editor || editor->isAncestorOf(focused)))
                return false;
            emit commitData(editor);
            emit closeEditor(editor, NoHint);
            // Returning false lets the editor still receive its own focus-out after the text has
            // been committed.
            return false;
        }
        return HeaderAlignedDelegate::eventFilter(object, event);
    }

private:
    // How a key that ends an edit moves on; none for any other key.
    static std::optional<EndEditHint> endEditHint(int key)
    {
        switch (key) {
        case Qt::Key_Tab:
            return EditNextItem;
        case Qt::Key_Backtab:
            return EditPreviousItem;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return SubmitModelCache;
        default:
            return std::nullopt;
        }
    }

    const HoursFormatter& m_hours;
    const OnlyDigitsFormatter& m_rate;
};

// A header label in the 13-point control font and the theme's general text colour, with no text
// until the update methods set it.
QLabel* makeHeader(QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setFont(KitPainting::controlFont(13));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, ThemeManager::sharedInstance().generalText());
    label->setPalette(palette);
    return label;
}

// The palette is copied, changed and set back, because a label's palette can only be replaced as a
// whole.
void setTextColor(QLabel* label, const QColor& color)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

} // namespace

// Header titles are looked up under the items-table key prefix followed by the column identifier.
InvoiceItemsTableHeaderCell::InvoiceItemsTableHeaderCell(const QString& identifier)
    : CustomTableHeaderCell(identifier, QStringLiteral("invoice.time.items-table.titles."))
{
}

// The per-column shift the header base class asks for: 18 for the description, 2 for duration and
// rate, 8 for the amount, and 0 for any other identifier.
int InvoiceItemsTableHeaderCell::determineShift() const
{
    if (identifier() == QStringLiteral("description"))
        return 18;
    if (identifier() == QStringLiteral("duration") || identifier() == QStringLiteral("rate"))
        return 2;
    if (identifier() == QStringLiteral("amount"))
        return 8;
    return 0;
}

// The initializers of m_itemsModel and m_noRecordsHint dereference m_rateFormatter and
// m_itemsTable, so those two must be declared earlier in the class, since members are initialised
// in declaration order.
InvoiceTimeController::InvoiceTimeController(QWidget* parent)
    : QWidget(parent), m_hoursFormatter(new HoursFormatter(this)), m_rateFormatter(new OnlyDigitsFormatter(this)),
      m_historyHeader(makeHeader(this)), m_itemsHeader(makeHeader(this)), m_history(new ProjectHistoryController(this)),
      m_itemsTable(new TableContainerController(this)),
      m_itemsModel(new InvoiceItemsTableModel(*m_rateFormatter, this)),
      m_noRecordsHint(new EmptyTableHint(m_itemsTable->tableView()->viewport())),
      m_autofillBtn(new StyledCheckbox(Localizer::text(QStringLiteral("invoice.time.autofill")), this)),
      m_addItemBtn(new StyledButton(this)), m_bottomHint(new QLabel(this))
{
    setProperty("identifier", QStringLiteral("invoice-time-view"));
    FrameTools::applyClearBackground(*this);
    // Rates are capped at 15 characters and read as exact decimals, so the model gets a decimal
    // rate rather than a rounded number.
    m_rateFormatter->setMaxLength(maxRateLength);
    m_rateFormatter->setGeneratesDecimalNumbers(true);
    // Rates are grouped as every other amount of the invoice, and a billion so grouped is longer
    // than the field's own limit.
    m_rateFormatter->setUsesGroupingSeparator(true);
    m_rateFormatter->setLengthHoldsRange(true);

    // A new day selection goes through updateView, which in automatic mode refills the items from
    // the newly selected totals.
    m_history->setOnSelectionChanged([this](const QList<ProjectTotals>&) { updateView(); });
    m_history->setFixedWidth(historyWidth);

    QTableView* table = m_itemsTable->tableView();
    m_itemsTable->applyDefaultTableStyle();
    table->setModel(m_itemsModel);
    // The header is cast without a check, so the table container must give its view a
    // CustomTableHeaderView.
    auto* header = static_cast<CustomTableHeaderView*>(table->horizontalHeader());
    const QStringList identifiers = InvoiceItemsTableModel::columnIdentifiers();
    for (int column = 0; column < InvoiceItemsTableModel::columns; ++column)
        header->setHeaderCell(column, std::make_unique<InvoiceItemsTableHeaderCell>(identifiers[column]));
    // Every column keeps a fixed width except the amount, which stretches over whatever space
    // remains; the description's width is set later by updateItemColumns.
    header->setStretchLastSection(false);
    for (int column = 0; column < InvoiceItemsTableModel::columns; ++column)
        header->setSectionResizeMode(column, QHeaderView::Fixed);
    header->setSectionResizeMode(InvoiceItemsTableModel::amountColumn, QHeaderView::Stretch);
    header->resizeSection(InvoiceItemsTableModel::durationColumn, durationColumnWidth);
    header->resizeSection(InvoiceItemsTableModel::rateColumn, rateColumnWidth);
    header->resizeSection(InvoiceItemsTableModel::deleteColumn, deleteColumnWidth);
    auto* delegate = new InvoiceItemsDelegate(*m_hoursFormatter, *m_rateFormatter, table);
    delegate->setHeader(header);
    delegate->onDelete = [this](int row) { onRemoveItemAtRow(row); };
    table->setItemDelegate(delegate);
    // With no selection and every edit trigger, a click or key in an editable cell opens its
    // editor directly.
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setEditTriggers(QAbstractItemView::AllEditTriggers);
    table->verticalHeader()->setDefaultSectionSize(26);
    // A new duration or rate changes the amounts: read the rows back once the editor has closed.
    connect(
        m_itemsModel, &InvoiceItemsTableModel::valueEdited, this,
        [this] {
            saveEditedItemRows();
            updateView();
        },
        Qt::QueuedConnection);
    // The hint shows only for an empty table with hint text; updateView sets that text before
    // reloadTable, so a reset caused by that reload sees the current text.
    connect(m_itemsModel, &QAbstractItemModel::modelReset, this, [this] {
        m_noRecordsHint->setVisible(m_itemsModel->rowCount() == 0 && !m_noRecordsHint->text().isEmpty());
    });

    m_addItemBtn->setIdentifier(QStringLiteral("invoice.time.add-item"));
    connect(m_addItemBtn, &QAbstractButton::clicked, this, &InvoiceTimeController::onAddItemBtn);
    connect(m_autofillBtn, &QAbstractButton::clicked, this, &InvoiceTimeController::onAutofillBtn);
    m_bottomHint->setFont(KitPainting::controlFont(12));
    m_bottomHint->setWordWrap(true);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(20, 12, 20, 8);
    layout->setSpacing(16);
    auto* left = new QVBoxLayout;
    left->addWidget(m_historyHeader);
    left->addWidget(m_history, 1);
    layout->addLayout(left);
    auto* right = new QVBoxLayout;
    right->addWidget(m_itemsHeader);
    right->addWidget(m_itemsTable, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_autofillBtn);
    buttons->addStretch(1);
    buttons->addWidget(m_addItemBtn);
    right->addLayout(buttons);
    right->addWidget(m_bottomHint);
    layout->addLayout(right, 1);
}

// The model and the table are both children of this widget; detaching the model first keeps the
// view from reaching it while the children are destroyed in turn.
InvoiceTimeController::~InvoiceTimeController()
{
    m_itemsTable->tableView()->setModel(nullptr);
}

void InvoiceTimeController::setViewModel(InvoiceWindowViewModel* viewModel)
{
    // The view model before may be gone already: the connection's handle outlives it.
    disconnect(m_renamedItems);
    m_viewModel = viewModel;
    // The items are read back from the table before they are saved or exported: renamed items must
    // be in it at once, whether or not this tab is shown.
    if (m_viewModel) {
        m_renamedItems = connect(m_viewModel, &InvoiceWindowViewModel::invoiceItemsRenamed, this,
                                 &InvoiceTimeController::reloadTable);
    }
}

QTableView* InvoiceTimeController::invoiceItemsTable() const
{
    return m_itemsTable->tableView();
}

// A finalized invoice shows its saved days as a fixed snapshot with selection off; any other
// invoice lists uninvoiced days and restores the ranges of the starting record as the selection. A
// null history view model still leads to the refresh branch.
void InvoiceTimeController::setupWithProjectHistoryViewModel(std::unique_ptr<ProjectHistoryViewModel> viewModel)
{
    if (viewModel && m_viewModel) {
        const bool finalized = m_viewModel->isFinalized();
        viewModel->setSelectionEnabled(!finalized);
        viewModel->setMode(finalized ? ProjectHistoryViewModel::snapshotMode : ProjectHistoryViewModel::uninvoicedMode);
    }
    // The raw pointer is taken before ownership moves into the history controller and serves only
    // to test whether one was given.
    ProjectHistoryViewModel* history = viewModel.get();
    m_history->setViewModel(std::move(viewModel));
    const QList<InvoiceRange> ranges = m_viewModel && m_viewModel->initialInvoiceRecord()
                                           ? m_viewModel->initialInvoiceRecord()->ranges()
                                           : QList<InvoiceRange>();
    if (history && m_viewModel && m_viewModel->isFinalized()) {
        m_history->setupWithSavedRanges(ranges);
    } else {
        m_history->refresh();
        m_history->setupWithSelection(ranges);
    }
    reloadTable();
}

// Each time the tab is shown, the history and items are read again, so changes made elsewhere in
// the window appear.
void InvoiceTimeController::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    refresh();
}

void InvoiceTimeController::refresh()
{
    m_history->refresh();
    updateView();
}

// Items are editable only with a view model, in manual mode and before finalization.
bool InvoiceTimeController::canEditItems() const
{
    return m_viewModel && !m_viewModel->isAutofilling() && !m_viewModel->isFinalized();
}

void InvoiceTimeController::updateView()
{
    if (!m_viewModel)
        return;
    // The rate text follows the invoice currency: with 2 fraction digits, both the minimum and
    // maximum are 2, so a rate is always shown with two decimals.
    const int fractionDigits = m_viewModel->currencyFractionDigits();
    m_rateFormatter->setMinimumFractionDigits(fractionDigits);
    m_rateFormatter->setMaximumFractionDigits(fractionDigits);
    if (m_viewModel->isFinalized()) {
        m_autofillBtn->hide();
        m_addItemBtn->hide();
        m_noRecordsHint->setText(QString());
    } else if (m_viewModel->isProjectInvoice()) {
        m_autofillBtn->show();
        m_autofillBtn->setChecked(m_viewModel->isAutofilling());
        m_addItemBtn->setVisible(!m_viewModel->isAutofilling());
        m_noRecordsHint->setText(Localizer::text(QStringLiteral("invoice.time.items-table.hint.blank-invoice")));
        const QList<ProjectTotals> selected = m_history->selectedTotals();
        if (m_viewModel->itemsMode() == InvoiceRecord::itemsModeAutomatic)
            m_viewModel->autofillItemsFromTotals(selected);
        else if (m_viewModel->itemsMode() == InvoiceRecord::itemsModeManual) {
            // The test is on the optional itself: a manual item is added only when the invoice has
            // no item list at all, not when its list is empty, so removing the last item does not
            // bring one back.
            if (!m_viewModel->invoiceItems())
                m_viewModel->addManualItemFromTotals(selected);
        } else
            Log::error(QStringLiteral("Incorrect items mode!"));
    } else {
        m_autofillBtn->hide();
        m_addItemBtn->show();
        m_noRecordsHint->setText(QString());
    }
    // The table is reloaded after the items may have been refilled above, and the headers and hint
    // read durations that depend on those items.
    reloadTable();
    updateHistoryHeader();
    updateItemsHeader();
    updateItemColumns();
    updateBottomHint();
    // The callback runs last, so the window sees the final items and table.
    if (m_onItemsChanged)
        m_onItemsChanged();
}

void InvoiceTimeController::reloadTable()
{
    if (m_viewModel)
        m_itemsModel->reload(*m_viewModel, canEditItems(), m_viewModel->isFinalized());
}

void InvoiceTimeController::updateHistoryHeader()
{
    if (m_viewModel && m_viewModel->isFinalized()) {
        m_historyHeader->setText(Localizer::text(QStringLiteral("invoice.time.history-table.header.finalized")));
        return;
    }
    // With no history view model the total falls back to zero.
    const qint64 total = m_history->viewModel() ? m_history->viewModel()->totalDuration() : 0;
    m_historyHeader->setText(Localizer::text(QStringLiteral("invoice.time.history-table.header.create"))
                                 .arg(TimeTools::localizedDurationStringFor(total, hoursAndMinutes)));
}

void InvoiceTimeController::updateItemsHeader()
{
    if (!m_viewModel)
        return;
    const QString text = Localizer::text(QStringLiteral("invoice.time.items-table.header"))
                             .arg(TimeTools::localizedDurationStringFor(m_viewModel->itemsDuration(), hoursAndMinutes));
    if (m_viewModel->isProjectInvoice()) {
        // Project invoices mark the header with an asterisk whose explanation is in the tooltip;
        // other invoices clear the tooltip, so none is left from before.
        m_itemsHeader->setText(QStringLiteral("%1*").arg(text));
        m_itemsHeader->setToolTip(Localizer::text(QStringLiteral("invoice.time.items-table.header.hint")));
    } else {
        m_itemsHeader->setText(text);
        m_itemsHeader->setToolTip(QString());
    }
}

void InvoiceTimeController::updateItemColumns()
{
    QTableView* table = m_itemsTable->tableView();
    const bool editable = canEditItems();
    table->horizontalHeader()->resizeSection(InvoiceItemsTableModel::descriptionColumn,
                                             editable ? editableDescriptionWidth : fixedDescriptionWidth);
    // The delete column exists only while items can be edited, matching the wider fixed
    // description width.
    table->setColumnHidden(InvoiceItemsTableModel::deleteColumn, !editable);
}

void InvoiceTimeController::updateBottomHint()
{
    const ThemeManager& theme = ThemeManager::sharedInstance();
    // Invoices not made from the project have no bottom hint; the colour is left as it was, since
    // the text is empty.
    if (!m_viewModel || !m_viewModel->isProjectInvoice()) {
        m_bottomHint->setText(QString());
        return;
    }
    if (m_viewModel->isFinalized()) {
        m_bottomHint->setText(Localizer::text(QStringLiteral("invoice.time.hint.finalized-invoice")));
        setTextColor(m_bottomHint, theme.generalText());
        return;
    }
    qint64 selected = 0;
    for (const ProjectTotals& day : m_history->selectedTotals())
        selected += day.duration();
    const qint64 items = m_viewModel->itemsDuration();
    // Selected 3 hours (10800 s) against items of 2 h 40 min (9600 s) differ by 1200 s, below
    // 1800, so nothing shows; items of 2 hours (7200 s) differ by 3600 s and the warning appears.
    // Items of zero duration never trigger it.
    if (items > 0 && std::llabs(selected - items) >= deltaHintSeconds) {
        m_bottomHint->setText(Localizer::text(QStringLiteral("invoice.time.hint.delta-time"))
                                  .arg(TimeTools::localizedDurationStringFor(selected, hoursAndMinutes),
                                       TimeTools::localizedDurationStringFor(items, hoursAndMinutes)));
        setTextColor(m_bottomHint, theme.distractiveText());
    } else {
        m_bottomHint->setText(QString());
    }
}

// None means the invoice is not made from project days, which differs from an empty list, meaning
// no day is selected.
std::optional<QList<InvoiceRange>> InvoiceTimeController::selectedRanges() const
{
    if (!m_viewModel || !m_viewModel->isProjectInvoice())
        return std::nullopt;
    QList<InvoiceRange> ranges;
    for (const ProjectTotals& day : m_history->selectedTotals())
        ranges.append(InvoiceRange(day.startTime(), day.frameLength(), day.duration()));
    return ranges;
}

void InvoiceTimeController::saveEditedItemRows()
{
    // A finalized invoice keeps its own items; nothing typed here could change them.
    if (m_viewModel && !m_viewModel->isFinalized())
        m_viewModel->saveEditedItems(m_itemsModel->manualItems());
}

// A finalized invoice reports no bad rate, since its table edits are never saved.
std::optional<int> InvoiceTimeController::firstUnusableRateRow() const
{
    if (!m_viewModel || m_viewModel->isFinalized())
        return std::nullopt;
    return m_itemsModel->firstUnusableRateRow();
}

// Only scrolls the rate cell into view, leaving focus and any editor alone.
void InvoiceTimeController::revealRate(int row)
{
    m_itemsTable->tableView()->scrollTo(m_itemsModel->index(row, InvoiceItemsTableModel::rateColumn));
}

void InvoiceTimeController::focusRate(int row)
{
    QTableView* table = m_itemsTable->tableView();
    const QModelIndex rate = m_itemsModel->index(row, InvoiceItemsTableModel::rateColumn);
    table->scrollTo(rate);
    table->setFocus(Qt::OtherFocusReason);
    table->setCurrentIndex(rate);
    // Opens an editor only when the cell has none, so an edit in progress keeps its text.
    if (!table->indexWidget(rate))
        table->edit(rate);
    // What is typed replaces the text that could not be used.
    if (auto* editor = qobject_cast<QLineEdit*>(table->indexWidget(rate))) {
        editor->setFocus(Qt::OtherFocusReason);
        editor->selectAll();
    }
}

// Days are compared in order by start time and frame length only, so a day whose recorded duration
// changed counts as the same. Items are then saved from the table and compared in order by name,
// rate, duration and position; any difference in count or field counts as a change.
bool InvoiceTimeController::settingsWereChanged()
{
    if (!m_viewModel || m_viewModel->isFinalized())
        return false;
    const std::optional<InvoiceRecord>& initial = m_viewModel->initialInvoiceRecord();
    const QList<InvoiceRange> startRanges = initial ? initial->ranges() : QList<InvoiceRange>();
    const QList<InvoiceRange> ranges = selectedRanges().value_or(QList<InvoiceRange>());
    if (ranges.size() != startRanges.size())
        return true;
    for (qsizetype at = 0; at < ranges.size(); ++at) {
        if (ranges[at].startTime() != startRanges[at].startTime() ||
            ranges[at].frameLength() != startRanges[at].frameLength())
            return true;
    }
    // Reading the table back here is a side effect: the view model's items are updated even when
    // the check ends in false.
    saveEditedItemRows();
    const QList<InvoiceItem> items = m_viewModel->invoiceItems().value_or(QList<InvoiceItem>());
    const QList<InvoiceItem> startItems = initial ? initial->items() : QList<InvoiceItem>();
    if (items.size() != startItems.size())
        return true;
    for (qsizetype at = 0; at < items.size(); ++at) {
        const InvoiceItem& item = items[at];
        const InvoiceItem& start = startItems[at];
        if (item.name() != start.name() || item.rate() != start.rate() || item.duration() != start.duration() ||
            item.position() != start.position())
            return true;
    }
    return false;
}

void InvoiceTimeController::onAutofillBtn(bool on)
{
    if (!m_viewModel)
        return;
    // The mode is stored before updateView, which then autofills or keeps manual items according
    // to it.
    m_viewModel->setItemsMode(on ? InvoiceRecord::itemsModeAutomatic : InvoiceRecord::itemsModeManual);
    updateView();
}

void InvoiceTimeController::onAddItemBtn()
{
    if (!m_viewModel)
        return;
    // Typed edits are saved before adding, because updateView reloads the table from the view
    // model and would drop them otherwise.
    saveEditedItemRows();
    m_viewModel->addManualItem();
    updateView();
}

void InvoiceTimeController::onRemoveItemAtRow(int row)
{
    if (!m_viewModel)
        return;
    // The row index is the table's, which matches the view model's item order only while the table
    // shows freshly saved items, hence the save first.
    saveEditedItemRows();
    m_viewModel->removeManualItemAtRow(row);
    updateView();
}
