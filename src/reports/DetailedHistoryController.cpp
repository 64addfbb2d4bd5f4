/*
 * Builds and drives the detailed-history screen: period selector, productivity switches, mode
 * segments, search field and table. Each user action is passed to the DetailedHistoryViewModel,
 * usually followed by refilterData and reloadData. setViewModel must run once before the table,
 * popovers and sorting exist; most handlers return early without a view model. Popovers edit rows,
 * and their callbacks write records back through the view model. m_editedRow and m_removedRow
 * carry the edited row into the next reload so that the selection follows it. While shown, a
 * single-shot timer that refresh restarts reloads the data again and again.
 */
#include "reports/DetailedHistoryController.h"

#include "core/Localizer.h"
#include "core/Log.h"
#include "core/LogExcerpt.h"
#include "core/State.h"
#include "core/StatisticsSubmitter.h"
#include "core/TimeTools.h"
#include "core/Tools.h"
#include "platform/Dialogs.h"
#include "reports/ActivityEditingPopoverController.h"
#include "reports/CategoryEditingPopoverController.h"
#include "reports/DetailedHistoryTableModel.h"
#include "reports/DetailedTableCells.h"
#include "shell/base/CustomPopover.h"
#include "shell/base/ThemedLabel.h"
#include "shell/kit/CustomTableHeader.h"
#include "shell/kit/EmptyTableHint.h"
#include "shell/kit/FrameTools.h"
#include "shell/kit/StyledButton.h"
#include "shell/kit/StyledCheckbox.h"
#include "shell/kit/StyledSegmentedControl.h"
#include "shell/kit/StyledTextField.h"
#include "shell/kit/ThemeManager.h"
#include "shell/selectors/PeriodSelectorController.h"
#include "tracking/Model.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QString text(const char* key)
{
    return Localizer::text(QString::fromLatin1(key));
}

// Header cell identifiers, looked up by column number, so their order follows the table's column
// order.
const char* const columnIdentifiers[] = {"percent", "total-time", "activity", "category"};

// Switching into or out of these two modes resets the sort to its default. Between the other
// modes, the user's sort rules are kept.
bool isCategoriesOrIgnored(qint64 mode)
{
    return mode == DetailedHistoryViewModel::categoriesMode || mode == DetailedHistoryViewModel::ignoredMode;
}

// Default row height in pixels, set as the vertical header's section size.
constexpr int rowHeight = 26;

} // namespace

DetailedHistoryController::DetailedHistoryController(const ScreenServices& services, QWidget* parent)
    : TableContainerController(parent), m_services(services),
      m_mediumFont(ThemeManager::sharedInstance().systemFontOfSize(13, 4).value_or(QFont())),
      m_periodSelectorContainer(new QWidget(this)), m_typeSelection(new StyledSegmentedControl(this)),
      m_searchField(new StyledTextField(this)), m_addCustomCategoryBtn(new StyledButton(this)),
      m_backBtn(new StyledButton(this)), m_productiveSwitch(new StyledCheckbox(this)),
      m_neutralSwitch(new StyledCheckbox(this)), m_distractiveSwitch(new StyledCheckbox(this)),
      m_hint(new QLabel(this)), m_drillDownTitle(new QLabel(this))
{
    setProperty("identifier", QStringLiteral("detailed-history-root-view"));
    // The timer fires once; refresh starts it again at its end. The result is a repeating refresh
    // that hideEvent stops.
    m_refreshTodayTimer.setSingleShot(true);
    m_refreshTodayTimer.setInterval(refreshIntervalMs);
    connect(&m_refreshTodayTimer, &QTimer::timeout, this, &DetailedHistoryController::refresh);
    buildControls();
    resize(900, 580);
}

DetailedHistoryController::~DetailedHistoryController() = default;

void DetailedHistoryController::buildControls()
{
    const ThemeManager& theme = ThemeManager::sharedInstance();
    applyDefaultTableStyle();
    // The screen fills the window's background; the table holder keeps its own.
    setAttribute(Qt::WA_NoSystemBackground, false);
    FrameTools::applyThemeBackground(*this);

    auto* periodLayout = new QHBoxLayout(m_periodSelectorContainer);
    periodLayout->setContentsMargins(0, 0, 0, 0);

    // The segment index plus one is the table mode, so this label order must match the mode
    // numbers. Index 1 is the uncategorized segment, whose label later gains a count.
    m_typeSelection->setLabels({text("detailed-history.modes.activities"), findUncategorizedName(),
                                text("detailed-history.modes.categories"), text("detailed-history.modes.applications"),
                                text("detailed-history.modes.ignored")});
    m_typeSelection->setSelectedSegment(0);
    m_searchField->setPlaceholderText(text("detailed-history.search.placeholder"));
    m_searchField->setClearButtonEnabled(true);
    m_searchField->setFixedWidth(220);
    m_addCustomCategoryBtn->setTitle(text("detailed-history.add-category"));
    m_addCustomCategoryBtn->hide();
    m_backBtn->setTitle(text("detailed-history.back"));
    m_backBtn->hide();
    // The switches map to productivity types 1, 0 and -1. A type with no name gives an empty
    // title.
    m_productiveSwitch->setTitle(CommonTableViewModel::productivityNameForType(1).value_or(QString()));
    m_neutralSwitch->setTitle(CommonTableViewModel::productivityNameForType(0).value_or(QString()));
    m_distractiveSwitch->setTitle(CommonTableViewModel::productivityNameForType(-1).value_or(QString()));
    for (StyledCheckbox* productivitySwitch : {m_productiveSwitch, m_neutralSwitch, m_distractiveSwitch})
        productivitySwitch->setChecked(true);
    ThemedLabel::style(*m_hint, 12, theme.secondaryText());
    ThemedLabel::style(*m_drillDownTitle, 13, theme.generalText());
    m_drillDownTitle->hide();

    auto* topRow = new QHBoxLayout;
    topRow->setSpacing(16);
    topRow->addWidget(m_periodSelectorContainer, 1);
    topRow->addWidget(m_productiveSwitch);
    topRow->addWidget(m_neutralSwitch);
    topRow->addWidget(m_distractiveSwitch);

    // The row keeps its height whichever of its controls are shown.
    auto* modeBar = new QWidget(this);
    modeBar->setFixedHeight(std::max(m_typeSelection->sizeHint().height(), m_searchField->sizeHint().height()));
    auto* modeRow = new QHBoxLayout(modeBar);
    modeRow->setContentsMargins(0, 0, 0, 0);
    modeRow->setSpacing(10);
    modeRow->addWidget(m_typeSelection);
    modeRow->addWidget(m_backBtn);
    modeRow->addWidget(m_drillDownTitle);
    modeRow->addStretch(1);
    modeRow->addWidget(m_searchField);
    modeRow->addWidget(m_addCustomCategoryBtn);

    // The cast takes the screen's layout to be a QVBoxLayout. The two rows go above whatever it
    // already holds, and the hint goes below.
    auto* screenLayout = static_cast<QVBoxLayout*>(layout());
    screenLayout->setContentsMargins(20, 14, 20, 10);
    screenLayout->setSpacing(10);
    screenLayout->insertLayout(0, topRow);
    screenLayout->insertWidget(1, modeBar);
    screenLayout->addWidget(m_hint);

    connect(m_typeSelection, &StyledSegmentedControl::segmentClicked, this,
            &DetailedHistoryController::onTypeSelectionChanged);
    connect(m_searchField, &QLineEdit::textChanged, this, &DetailedHistoryController::onSearchFieldUse);
    connect(m_backBtn, &QAbstractButton::clicked, this, &DetailedHistoryController::onBackBtn);
    connect(m_addCustomCategoryBtn, &QAbstractButton::clicked, this,
            &DetailedHistoryController::onAddCustomCategoryBtn);
    for (StyledCheckbox* productivitySwitch : {m_productiveSwitch, m_neutralSwitch, m_distractiveSwitch})
        connect(productivitySwitch, &QAbstractButton::toggled, this,
                &DetailedHistoryController::onProductivitySelectionChanged);
}

void DetailedHistoryController::setViewModel(std::unique_ptr<DetailedHistoryViewModel> viewModel)
{
    // Only the first non-null view model is taken; later calls leave the screen unchanged.
    if (this->viewModel() || !viewModel)
        return;
    KeepsViewModel::setViewModel(std::move(viewModel));
    DetailedHistoryViewModel& model = *this->viewModel();
    // Each new uncategorized count updates the segment label through onUncategorizedCountUpdate.
    model.setOnUncategorizedCountUpdate([this](qint64 count) { onUncategorizedCountUpdate(count); });
    m_typeSelection->setLabel(findUncategorizedName(), 1);
    m_productiveSwitch->setChecked(model.showProductive());
    m_neutralSwitch->setChecked(model.showNeutral());
    m_distractiveSwitch->setChecked(model.showDistractive());

    m_periodSelectorController = new PeriodSelectorController(model.clock(), model.model().state(), this);
    m_periodSelectorContainer->layout()->addWidget(m_periodSelectorController);
    m_periodSelectorController->setOnTimeRangeSelected(
        [this](const TimeRange& range) { updateDisplayedDuration(range); });

    // The table comes first because the sort indicator and header titles set in the following
    // calls act on its header and header cells.
    setupTable();
    createPopovers();
    updateSortDescriptors();
    updateTableMode();
}

void DetailedHistoryController::createPopovers()
{
    // Each popover controller's callbacks apply the change through this screen and then store the
    // picks the user made, so the next edit starts from them.
    Model& model = viewModel()->model();
    m_activityEditingPopoverController = new ActivityEditingPopoverController(model.clock());
    m_activityEditingPopover = new CustomPopover(m_activityEditingPopoverController, this);
    m_activityEditingPopoverController->setState(model.state());
    m_activityEditingPopoverController->setCanSendSuggestions([&model] {
        const StatisticsSubmitter* submitter = model.statisticsSubmitter();
        return submitter && submitter->canSubmit();
    });
    m_activityEditingPopoverController->setOnActivitySettingsChanged(
        [this](const ActivityRecord& oldRecord, const std::optional<ActivityRecord>& newRecord,
               CategorySelectionViewModel& picks, bool submit) {
            onActivitySettingsChanged(oldRecord, newRecord, submit);
            saveLastUsedPicks(picks);
        });
    m_activityEditingPopoverController->setOnAppSettingsChanged(
        [this](const AppRecord& oldRecord, const AppRecord& newRecord, CategorySelectionViewModel& picks, bool submit) {
            onAppSettingsChanged(oldRecord, newRecord, submit);
            saveLastUsedPicks(picks);
        });
    m_activityEditingPopoverController->setOnAddCategoryCallback([this] { onAddCategoryFromPopover(); });
    m_activityEditingPopoverController->setOnViewAppWindowList(
        [this](const QString& bundleId) { onViewAppWindowList(bundleId); });
    attachEditor(m_activityEditingPopoverController);

    m_multipleActivitiesEditingPopoverController = new MultipleActivitiesEditingPopoverController(model.clock());
    m_multipleActivitiesEditingPopover = new CustomPopover(m_multipleActivitiesEditingPopoverController, this);
    m_multipleActivitiesEditingPopoverController->setOnMultipleActivitiesAndAppsSettingsChanged(
        [this](const QList<ActivityRecord>& oldRecords, const std::optional<QList<ActivityOrAppRecord>>& newRecords,
               CategorySelectionViewModel& picks) {
            onMultipleActivitiesAndAppsSettingsChanged(oldRecords, newRecords);
            saveLastUsedPicks(picks);
        });
    attachEditor(m_multipleActivitiesEditingPopoverController);

    m_categoryEditingPopoverController = new CategoryEditingPopoverController();
    m_categoryEditingPopover = new CustomPopover(m_categoryEditingPopoverController, this);
    m_categoryEditingPopoverController->setState(model.state());
    m_categoryEditingPopoverController->setOnCategorySettingsChanged(
        [this](const std::optional<CategoryRecord>& oldRecord, const std::optional<CategoryRecord>& newRecord) {
            onCategorySettingsChanged(oldRecord, newRecord);
        });
    attachEditor(m_categoryEditingPopoverController);
}

void DetailedHistoryController::setupTable()
{
    // The table model reads from the view model directly. Each reload then shows whatever the last
    // refilterData left there.
    m_tableModel = new DetailedHistoryTableModel(*viewModel(), m_mediumFont, this);
    QTableView* table = tableView();
    table->setModel(m_tableModel);
    m_emptyTableHint = new EmptyTableHint(table->viewport());
    // After every reset, the hint shows the view model's reason for an empty table. An empty
    // reason hides it.
    connect(m_tableModel, &QAbstractItemModel::modelReset, this, [this] {
        const QString reason = viewModel()->emptyTableText();
        m_emptyTableHint->setText(reason);
        m_emptyTableHint->setVisible(!reason.isEmpty());
    });
    m_cellDelegate = new DetailedTableCellDelegate(table);
    // A link click passes the cell's display text to onLinkBtn, which turns it into a URL.
    m_cellDelegate->setOnLinkClicked([this](const QModelIndex& index) { onLinkBtn(index.data().toString()); });
    table->setItemDelegate(m_cellDelegate);
    table->setIconSize(QSize(16, 16));
    table->setWordWrap(false);
    table->setTextElideMode(Qt::ElideRight);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->verticalHeader()->setDefaultSectionSize(rowHeight);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::SingleSelection);

    auto* header = static_cast<CustomTableHeaderView*>(table->horizontalHeader());
    for (int column = 0; column < DetailedHistoryViewModel::columnCount; ++column)
        header->setHeaderCell(
            column, std::make_unique<DetailedTableHeaderCell>(QString::fromLatin1(columnIdentifiers[column])));
    header->setSortIndicatorShown(true);
    header->setSectionsClickable(true);
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setSectionResizeMode(DetailedHistoryViewModel::activityColumn, QHeaderView::Stretch);
    table->setColumnWidth(DetailedHistoryViewModel::percentColumn, 84);
    table->setColumnWidth(DetailedHistoryViewModel::totalTimeColumn, 120);
    table->setColumnWidth(DetailedHistoryViewModel::categoryColumn, 210);
    connect(header, &QHeaderView::sectionClicked, this, &DetailedHistoryController::onHeaderClicked);
    connect(table, &QAbstractItemView::clicked, this, [this] { onTableClick(QGuiApplication::keyboardModifiers()); });
    // The table receives key events and the viewport receives mouse presses, both handled in
    // eventFilter.
    table->installEventFilter(this);
    table->viewport()->installEventFilter(this);
}

void DetailedHistoryController::showEvent(QShowEvent* event)
{
    TableContainerController::showEvent(event);
    // Every show reloads at once and starts the refresh timer again.
    refresh();
}

void DetailedHistoryController::hideEvent(QHideEvent* event)
{
    TableContainerController::hideEvent(event);
    m_refreshTodayTimer.stop();
}

void DetailedHistoryController::refresh()
{
    if (DetailedHistoryViewModel* model = viewModel()) {
        const TimeRange range = model->currentTimeRange();
        // When the totals must be recomputed, the range goes through updateDisplayedDuration.
        // Otherwise the selector is only resynced and the current data refiltered.
        if (model->shouldUpdateTotalsFor(range, range)) {
            updateDisplayedDuration(range);
        } else {
            m_periodSelectorController->setTimeRange(range);
            model->refilterData();
            reloadData();
        }
        // The timer only runs with a view model. refreshed is emitted either way.
        m_refreshTodayTimer.start();
    }
    emit refreshed();
}

void DetailedHistoryController::updateDisplayedDuration(const TimeRange& range)
{
    DetailedHistoryViewModel* model = viewModel();
    if (!model)
        return;
    TimeRange shown = range;
    // A range the clock rejects is replaced by today, so the selector and the view model never
    // hold an invalid range.
    if (!TimeTools::isValidTimeRange(shown, model->clock()))
        shown = TimeTools::rangeFromDisplayPeriod(DisplayPeriod::today, model->dayStartTime(), model->clock());
    m_periodSelectorController->setTimeRange(shown);
    model->changeTimeRange(shown);
    reloadData();
}

QList<int> DetailedHistoryController::selectedRows() const
{
    QList<int> rows;
    if (const QItemSelectionModel* selection = tableView()->selectionModel()) {
        for (const QModelIndex& index : selection->selectedRows())
            rows.append(index.row());
    }
    // Rows come back in ascending order, so the first entry is the topmost selected row.
    std::sort(rows.begin(), rows.end());
    return rows;
}

void DetailedHistoryController::reloadData()
{
    if (!viewModel())
        return;
    const bool uncategorized = viewModel()->tableMode() == DetailedHistoryViewModel::uncategorizedMode;
    QTableView* table = tableView();
    // Only the uncategorized mode allows several rows to be selected at once, for the
    // multiple-editing popover.
    table->setSelectionMode(uncategorized ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    m_hint->setText(uncategorized ? text("detailed-history.table.hint.multiple")
                                  : text("detailed-history.table.hint.main"));

    const QList<int> selected = selectedRows();
    // The topmost selected row is remembered before the reload, because the reset clears the
    // selection.
    qint64 keptRow = selected.isEmpty() ? -1 : selected.constFirst();
    m_tableModel->reload();
    if (keptRow != -1) {
        // The edited row left the uncategorized list: the row that took its place stays selected.
        if (uncategorized && m_removedRow != -1 && keptRow >= m_removedRow)
            --keptRow;
        if (keptRow >= 0 && keptRow < m_tableModel->rowCount())
            table->selectRow(static_cast<int>(keptRow));
    }
    // The removed row applies to one reload only.
    m_removedRow = -1;
}

void DetailedHistoryController::updateSortDescriptors()
{
    if (!viewModel())
        return;
    // The sort falls back to a single default rule on the percent column.
    m_sortColumn = DetailedHistoryViewModel::percentColumn;
    m_sortDescriptors = {viewModel()->sortDescriptorForColumn(m_sortColumn)};
    viewModel()->setSortDescriptors(m_sortDescriptors);
    showSortIndicator();
}

void DetailedHistoryController::showSortIndicator()
{
    const bool ascending = !m_sortDescriptors.isEmpty() && m_sortDescriptors.constFirst().ascending;
    tableView()->horizontalHeader()->setSortIndicator(m_sortColumn,
                                                      ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

void DetailedHistoryController::onHeaderClicked(int column)
{
    if (!viewModel() || column < 0 || column >= DetailedHistoryViewModel::columnCount)
        return;
    // A click on the column that sorts already turns its direction; another column's rule goes first
    // and the earlier rules decide between the rows it leaves equal.
    DetailedSortRule first = viewModel()->sortDescriptorForColumn(column);
    // For example, rules [A descending, B ascending] and a click on B give [B default, A
    // descending]. A second click on B gives [B flipped, A descending]. Each key appears at most
    // once.
    if (!m_sortDescriptors.isEmpty() && m_sortDescriptors.constFirst().key == first.key) {
        first = m_sortDescriptors.constFirst();
        first.ascending = !first.ascending;
    }
    m_sortDescriptors.removeIf([&first](const DetailedSortRule& rule) { return rule.key == first.key; });
    m_sortDescriptors.prepend(first);
    m_sortColumn = column;
    showSortIndicator();
    viewModel()->setSortDescriptors(m_sortDescriptors);
    viewModel()->refilterData();
    reloadData();
}

void DetailedHistoryController::onTypeSelectionChanged(int segment)
{
    DetailedHistoryViewModel* model = viewModel();
    if (!model)
        return;
    const qint64 oldMode = model->tableMode();
    // A mode the view model refuses leaves the segment's effect unapplied and returns.
    const qint64 newMode = segment + 1;
    if (!model->changeTableMode(newMode))
        return;
    // Between the activities, uncategorized and applications modes the user's sort stays.
    if (isCategoriesOrIgnored(oldMode) || isCategoriesOrIgnored(newMode))
        updateSortDescriptors();
    updateTableMode();
    model->refilterData();
    reloadData();
}

void DetailedHistoryController::switchTableMode(qint64 mode)
{
    const qint64 oldMode = viewModel()->tableMode();
    // Unlike onTypeSelectionChanged, this neither refilters nor reloads; its callers do so after
    // setting their filters. It expects a view model to be set.
    if (!viewModel()->changeTableMode(mode))
        return;
    if (isCategoriesOrIgnored(oldMode) || isCategoriesOrIgnored(mode))
        updateSortDescriptors();
    updateTableMode();
}

void DetailedHistoryController::updateTableMode()
{
    const bool categories = viewModel() && viewModel()->tableMode() == DetailedHistoryViewModel::categoriesMode;
    // Custom categories can only be added in categories mode, where the search field is hidden.
    m_searchField->setVisible(!categories);
    m_addCustomCategoryBtn->setVisible(categories);
    updateHeaderTitles();
}

void DetailedHistoryController::updateHeaderTitles()
{
    auto* header = static_cast<CustomTableHeaderView*>(tableView()->horizontalHeader());
    // Only the activity and category columns change their titles with the mode. Without a view
    // model, the activities titles are used.
    const qint64 mode = viewModel() ? viewModel()->tableMode() : DetailedHistoryViewModel::activitiesMode;
    for (const int column :
         {int(DetailedHistoryViewModel::activityColumn), int(DetailedHistoryViewModel::categoryColumn)}) {
        if (CustomTableHeaderCell* cell = header->headerCell(column))
            cell->setText(DetailedHistoryTableModel::columnTitle(column, mode));
    }
    header->viewport()->update();
}

void DetailedHistoryController::updateTypePopupButtonAndBackButton()
{
    // The screen counts as drilled down only for a non-empty app bundle filter. The back button
    // then replaces the mode segments.
    const bool drilledDown =
        viewModel() && viewModel()->appBundleFilter() && !viewModel()->appBundleFilter()->isEmpty();
    m_typeSelection->setVisible(!drilledDown);
    m_backBtn->setVisible(drilledDown);
    const std::optional<QString> appName = viewModel() ? viewModel()->drilledAppName() : std::nullopt;
    m_drillDownTitle->setText(appName ? text("detailed-history.drill-down.title").arg(*appName) : QString());
    // The title shows only while drilled down and when the view model knows the app's name.
    m_drillDownTitle->setVisible(drilledDown && appName.has_value());
}

void DetailedHistoryController::clearSearchField()
{
    // The blocker keeps the clearing from calling onSearchFieldUse, which would refilter and
    // reload in the middle of a mode switch.
    const QSignalBlocker blocker(m_searchField);
    m_searchField->clear();
}

void DetailedHistoryController::onViewAppWindowList(const QString& bundleId)
{
    DetailedHistoryViewModel* model = viewModel();
    if (!model)
        return;
    // The mode is remembered so that onBackBtn can return to it.
    m_previousTableMode = model->tableMode();
    switchTableMode(DetailedHistoryViewModel::activitiesMode);
    clearSearchField();
    model->setAppBundleFilter(bundleId);
    model->refilterData();
    updateTypePopupButtonAndBackButton();
    reloadData();
}

void DetailedHistoryController::onBackBtn()
{
    DetailedHistoryViewModel* model = viewModel();
    if (!model)
        return;
    // Reverses onViewAppWindowList: the remembered mode, no search text and no app filter.
    switchTableMode(m_previousTableMode);
    clearSearchField();
    model->setAppBundleFilter(std::nullopt);
    model->refilterData();
    updateTypePopupButtonAndBackButton();
    reloadData();
}

void DetailedHistoryController::onSearchFieldUse()
{
    if (!viewModel())
        return;
    viewModel()->changeSearchFilter(m_searchField->text());
    reloadData();
}

void DetailedHistoryController::onProductivitySelectionChanged()
{
    DetailedHistoryViewModel* model = viewModel();
    if (!model)
        return;
    model->setShowProductive(m_productiveSwitch->isChecked());
    model->setShowNeutral(m_neutralSwitch->isChecked());
    model->setShowDistractive(m_distractiveSwitch->isChecked());
    model->refilterData();
    reloadData();
}

void DetailedHistoryController::onUncategorizedCountUpdate(qint64 count)
{
    // The count appears in brackets after the name, for example "Name (12)".
    m_typeSelection->setLabel(QStringLiteral("%1 (%2)").arg(findUncategorizedName()).arg(count), 1);
}

QString DetailedHistoryController::findUncategorizedName()
{
    if (viewModel()) {
        for (const CategoryRecord& category : viewModel()->categories()) {
            // The uncategorized category is matched by its internal name. Its label is the display
            // name, empty if it has none.
            if (category.name() == QLatin1String("uncategorized"))
                return category.displayName().value_or(QString());
        }
    }
    // Used when there is no view model or no such category.
    return QStringLiteral("[Uncategorized]");
}

int DetailedHistoryController::findUncategorizedId()
{
    if (viewModel()) {
        for (const CategoryRecord& category : viewModel()->categories()) {
            if (category.name() == QLatin1String("uncategorized"))
                return category.databaseId();
        }
    }
    // -1 stands for no uncategorized category.
    return -1;
}

void DetailedHistoryController::onLinkBtn(const QString& text)
{
    // Texts of three characters or fewer are not turned into links.
    if (text.size() <= 3)
        return;
    const std::optional<QUrl> url = DetailedTableLinkedActivityCell::linkUrlForText(text);
    if (!url) {
        Log::error(QStringLiteral("Not opening \"%1\": it is not a host name").arg(Log::excerpt(text)));
        return;
    }
    // A missing open service and a failed open are logged the same way.
    if (!m_services.openUrl || !m_services.openUrl(*url))
        Log::error(QStringLiteral("Can't open %1").arg(Log::excerpt(url->toString())));
}

void DetailedHistoryController::onTableClick(Qt::KeyboardModifiers modifiers)
{
    // A click with Ctrl held extends the selection.
    if (modifiers & Qt::ControlModifier)
        return;
    openWhenNoPopoverIsActive([this] { showSingleRowPopover(); }, anyPopoverActive());
}

void DetailedHistoryController::onModifierKeysChanged()
{
    const qsizetype selected = selectedRows().size();
    // One selected row gets the single-row popover and two or more get the multiple-row popover.
    // With no selection, nothing opens.
    if (selected == 1)
        openWhenNoPopoverIsActive([this] { showSingleRowPopover(); }, anyPopoverActive());
    else if (selected >= 2)
        openWhenNoPopoverIsActive([this] { showMultipleRowsPopover(); }, anyPopoverActive());
}

bool DetailedHistoryController::anyPopoverActive() const
{
    return (m_activityEditingPopoverController && m_activityEditingPopoverController->active()) ||
           (m_multipleActivitiesEditingPopoverController && m_multipleActivitiesEditingPopoverController->active()) ||
           (m_categoryEditingPopoverController && m_categoryEditingPopoverController->active());
}

void DetailedHistoryController::openWhenNoPopoverIsActive(DelayedPopoverCall::Call opening, bool popoverActive)
{
    // While a popover is active, the opening is handed to setDelayedPopoverCall instead of running
    // now.
    if (popoverActive)
        setDelayedPopoverCall(std::move(opening));
    else
        opening();
}

bool DetailedHistoryController::eventFilter(QObject* watched, QEvent* event)
{
    // Several selected rows stay selected while their popover is open.
    if (watched == tableView()->viewport() && event->type() == QEvent::MouseButtonPress &&
        m_multipleActivitiesEditingPopoverController && m_multipleActivitiesEditingPopoverController->active() &&
        selectedRows().size() >= 2)
        return true;
    if (watched == tableView() && event->type() == QEvent::KeyRelease &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Control)
        onModifierKeysChanged();
    if (watched == tableView() && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Return and Enter open the single-row popover and are consumed, so the table does not act
        // on them too.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            showSingleRowPopover();
            return true;
        }
    }
    return TableContainerController::eventFilter(watched, event);
}

void DetailedHistoryController::onAddCustomCategoryBtn()
{
    // Only the activity and category popovers delay this opening; an open multiple-editing popover
    // does not.
    const bool popoverActive = (m_activityEditingPopoverController && m_activityEditingPopoverController->active()) ||
                               (m_categoryEditingPopoverController && m_categoryEditingPopoverController->active());
    openWhenNoPopoverIsActive([this] { showCategoryEditingPopoverNearButton(); }, popoverActive);
}

void DetailedHistoryController::onAddCategoryFromPopover()
{
    DetailedHistoryViewModel* model = viewModel();
    // If the view model refuses categories mode, no category popover opens.
    if (!model || !model->changeTableMode(DetailedHistoryViewModel::categoriesMode))
        return;
    clearSearchField();
    model->setAppBundleFilter(std::nullopt);
    updateTypePopupButtonAndBackButton();
    // Segments are the table mode minus one, so this keeps the segment control in line with the
    // mode set above.
    m_typeSelection->setSelectedSegment(DetailedHistoryViewModel::categoriesMode - 1);
    updateSortDescriptors();
    model->refilterData();
    updateTableMode();
    reloadData();
    // The activity popover that asked is still closing: the new category's popover follows it.
    openWhenNoPopoverIsActive([this] { showCategoryEditingPopoverNearButton(); }, anyPopoverActive());
}

QRect DetailedHistoryController::anchorForRow(int row) const
{
    // Popovers point at the row's category cell, in the viewport's coordinates.
    return tableView()->visualRect(m_tableModel->index(row, DetailedHistoryViewModel::categoryColumn));
}

void DetailedHistoryController::showSingleRowPopover()
{
    DetailedHistoryViewModel* model = viewModel();
    const QList<int> rows = selectedRows();
    if (!model || rows.size() != 1)
        return;
    const int row = rows.constFirst();
    // In categories mode the row is a category and opens the category popover. Every other mode
    // edits an activity.
    if (model->tableMode() == DetailedHistoryViewModel::categoriesMode) {
        const std::optional<CategoryRecord> category = model->categoryRecordForRow(row);
        if (!category)
            return;
        m_categoryEditingPopoverController->setupCategory(category);
        m_categoryEditingPopover->showRelativeToRect(anchorForRow(row), tableView()->viewport(),
                                                     CustomPopover::Edge::right);
        return;
    }
    const std::optional<ActivityRecord> activity = model->activityRecordForRow(row);
    if (!activity)
        return;
    // The row is recorded so that a later removal can be traced back to it in
    // onActivitySettingsChanged.
    m_editedRow = row;
    m_activityEditingPopoverController->setupActivity(*activity, model->categorySelectionViewModel());
    m_activityEditingPopover->showRelativeToRect(anchorForRow(row), tableView()->viewport(),
                                                 CustomPopover::Edge::right);
}

void DetailedHistoryController::showMultipleRowsPopover()
{
    DetailedHistoryViewModel* model = viewModel();
    const QList<int> rows = selectedRows();
    if (!model || rows.size() < 2)
        return;
    QList<ActivityRecord> activities;
    qint64 totalDuration = 0;
    for (const int row : rows) {
        // A single row without an activity record cancels the whole popover. Durations are summed
        // over all selected rows.
        const std::optional<ActivityRecord> activity = model->activityRecordForRow(row);
        if (!activity)
            return;
        activities.append(*activity);
        totalDuration += model->totalDurationForRow(row);
    }
    m_multipleActivitiesEditingPopoverController->setupActivities(
        activities, totalDuration, model->categorySelectionViewModel(), findUncategorizedId());
    // The popover anchors at the topmost selected row.
    m_multipleActivitiesEditingPopover->showRelativeToRect(anchorForRow(rows.constFirst()), tableView()->viewport(),
                                                           CustomPopover::Edge::right);
}

void DetailedHistoryController::showCategoryEditingPopoverNearButton()
{
    if (!viewModel())
        return;
    // No record means the popover creates a new category.
    m_categoryEditingPopoverController->setupCategory(std::nullopt);
    m_categoryEditingPopover->showRelativeToRect(m_addCustomCategoryBtn->rect(), m_addCustomCategoryBtn,
                                                 CustomPopover::Edge::right);
}

bool DetailedHistoryController::confirmDeletion(const QString& message, const QString& description) const
{
    return m_services.dialogs.confirmDeletion(message, description);
}

void DetailedHistoryController::saveLastUsedPicks(CategorySelectionViewModel& picks)
{
    if (viewModel())
        viewModel()->saveLastUsedProductivity(picks.selectedProductivity(), picks.selectedCategoryIds());
}

void DetailedHistoryController::submitChoice(const QString& item, int categoryId, bool isDomain)
{
    const QMap<int, CategoryRecord> categories = viewModel()->categories();
    const auto category = categories.constFind(categoryId);
    // A category deleted since the choice was made is logged, and nothing is submitted.
    if (category == categories.constEnd()) {
        Log::error(QStringLiteral("Category %1 is gone: the choice for \"%2\" is not submitted")
                       .arg(QString::number(categoryId), Log::excerpt(item)));
        return;
    }
    viewModel()->submitItem(item, category->name(), isDomain);
}

void DetailedHistoryController::onActivitySettingsChanged(const ActivityRecord& oldRecord,
                                                          const std::optional<ActivityRecord>& newRecord, bool submit)
{
    DetailedHistoryViewModel* model = viewModel();
    if (!model)
        return;
    // Activities are submitted as domains and applications, in onAppSettingsChanged, as bundle
    // ids. Submission happens before any deletion is confirmed.
    if (submit && newRecord)
        submitChoice(newRecord->title().text(), newRecord->categoryId(), true);
    // No new record means deletion, which needs the user's confirmation; a refusal leaves
    // everything unchanged.
    if (!newRecord &&
        !confirmDeletion(
            text("detailed-history.table.activities.delete.alert.message").arg(oldRecord.title().unicodeText()),
            text("detailed-history.table.activities.delete.alert.description")))
        return;
    // The row the popover was opened on is the one the edit may take out of the list, whichever
    // row the click that closed the popover selected since.
    m_removedRow = m_editedRow != -1 ? m_editedRow : (selectedRows().isEmpty() ? -1 : selectedRows().constFirst());
    // The edited row is cleared so that a later callback does not reuse it.
    m_editedRow = -1;
    model->overwriteActivityRecord(oldRecord, newRecord);
    reloadData();
}

void DetailedHistoryController::onAppSettingsChanged(const AppRecord& oldRecord, const AppRecord& newRecord,
                                                     bool submit)
{
    DetailedHistoryViewModel* model = viewModel();
    if (!model)
        return;
    if (submit)
        submitChoice(newRecord.bundleId(), newRecord.categoryId(), false);
    // No removed row is set, so the next reload keeps the selected row's index.
    m_editedRow = -1;
    model->overwriteAppRecord(oldRecord, newRecord);
    reloadData();
}

void DetailedHistoryController::onMultipleActivitiesAndAppsSettingsChanged(
    const QList<ActivityRecord>& oldRecords, const std::optional<QList<ActivityOrAppRecord>>& newRecords)
{
    DetailedHistoryViewModel* model = viewModel();
    if (!model)
        return;
    // No new records means deletion of the selection, confirmed once with a message counted for
    // the number of rows.
    if (!newRecords) {
        if (!confirmDeletion(
                Localizer::counted(QStringLiteral("detailed-history.table.activities.delete-multiple.alert.message"),
                                   oldRecords.size()),
                text("detailed-history.table.activities.delete-multiple.alert.description")))
            return;
        // Applications are never removed from here, only activities.
        for (const ActivityRecord& old : oldRecords) {
            if (old.title().source() != TitleSource::applicationName)
                model->overwriteActivityRecord(old, std::nullopt);
        }
        reloadData();
        return;
    }
    // Records are paired by index, so a count that differs would pair wrong rows. Nothing is
    // changed then.
    if (newRecords->size() != oldRecords.size()) {
        Log::error(QStringLiteral("%1 rows were edited but %2 records came back: nothing is changed")
                       .arg(oldRecords.size())
                       .arg(newRecords->size()));
        return;
    }
    for (qsizetype i = 0; i < oldRecords.size(); ++i) {
        const ActivityRecord& old = oldRecords.at(i);
        const ActivityOrAppRecord& changed = newRecords->at(i);
        // Application rows are only written back as applications, and activity rows only as
        // activities. A mismatch is logged and that row is skipped.
        if (old.title().source() == TitleSource::applicationName) {
            if (old.app() && std::holds_alternative<AppRecord>(changed))
                model->overwriteAppRecord(old.app(), std::get<AppRecord>(changed));
            else
                Log::error(
                    QStringLiteral("Application row %1 came back without its application").arg(old.databaseId()));
        } else if (std::holds_alternative<ActivityRecord>(changed)) {
            model->overwriteActivityRecord(old, std::get<ActivityRecord>(changed));
        } else {
            Log::error(QStringLiteral("Activity row %1 came back as an application").arg(old.databaseId()));
        }
    }
    reloadData();
}

void DetailedHistoryController::onCategorySettingsChanged(const std::optional<CategoryRecord>& oldRecord,
                                                          const std::optional<CategoryRecord>& newRecord)
{
    DetailedHistoryViewModel* model = viewModel();
    // A callback with neither record carries no change.
    if (!model || (!oldRecord && !newRecord))
        return;
    if (!newRecord &&
        !confirmDeletion(
            text("detailed-history.table.categories.delete.alert.message")
                .arg(oldRecord->displayName().value_or(QString())),
            text("detailed-history.table.categories.delete.alert.description").arg(findUncategorizedName())))
        return;
    // The categories are snapshotted only when a category is being added, so that the new one can
    // be found by its id.
    const QMap<int, CategoryRecord> before = oldRecord ? QMap<int, CategoryRecord>() : model->categories();
    model->overwriteCategoryRecord(oldRecord, newRecord);
    // A category is added visible; one the user asked to hide from the start is hidden next.
    if (!oldRecord && newRecord->isHidden()) {
        for (const CategoryRecord& made : model->categories()) {
            if (!before.contains(made.databaseId()))
                model->overwriteCategoryRecord(made, CategoryRecord(made.databaseId(), made.name(), made.displayName(),
                                                                    made.productivity(), made.canBeIdle(),
                                                                    made.isDefault(), true));
        }
    }
    reloadData();
}
