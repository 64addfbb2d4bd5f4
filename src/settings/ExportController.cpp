/*
 * Builds the export pane as two cards: a one-time export that asks for a file and writes it at
 * once, and a scheduled export whose settings start or stop a repeating job that writes into a
 * chosen folder. The constructor makes every widget, but the interval limits, the period selector
 * and the hours popover hook come only once a view model is set, and the contents are refreshed
 * from it on each show. The view model holds the scheduled job. updateScheduledState copies that
 * job into the scheduled controls and locks them while it runs, and the button handlers read the
 * controls back into configurations that the view model exports.
 */
#include "settings/ExportController.h"

#include "core/Localizer.h"
#include "core/Log.h"
#include "core/State.h"
#include "core/TimeTools.h"
#include "core/Tools.h"
#include "platform/Dialogs.h"
#include "shell/base/CustomPopover.h"
#include "shell/base/ProjectPopup.h"
#include "shell/base/ThemedLabel.h"
#include "shell/kit/Cards.h"
#include "shell/kit/FrameTools.h"
#include "shell/kit/NumberTextField.h"
#include "shell/kit/OnlyDigitsFormatter.h"
#include "shell/kit/StyledButton.h"
#include "shell/kit/StyledCheckbox.h"
#include "shell/kit/StyledPopUpButton.h"
#include "shell/kit/StyledTextField.h"
#include "shell/kit/ThemeManager.h"
#include "shell/selectors/HoursRangePopoverController.h"
#include "shell/selectors/PeriodSelection.h"
#include "shell/selectors/PeriodSelectorController.h"
#include "tracking/Model.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include <iterator>
#include <utility>

namespace {

// The width of the format, mode and project pop-ups and of the machine name field.
constexpr int popupWidth = 200;
// Extra width for the two hours buttons, applied on each appearance.
constexpr qint64 hoursButtonPadding = 28;
// The interval field holds four digits, so its range ends where they do.
constexpr int intervalDigits = 4;
constexpr qint64 largestInterval = 9999;

// The units of the scheduled export's interval, in their order in its pop-up.
constexpr std::pair<const char*, qint64> intervalUnits[] = {
    {"advanced.export.unit.minutes", ExportViewModel::minutesUnit},
    {"advanced.export.unit.hours", ExportViewModel::hoursUnit},
    {"advanced.export.unit.days", ExportViewModel::daysUnit}};

QString text(const char* key)
{
    return Localizer::text(QString::fromLatin1(key));
}

QLabel* formLabel(const char* key, QWidget* parent)
{
    auto* label = new QLabel(text(key), parent);
    ThemedLabel::style(*label, 13, ThemeManager::sharedInstance().generalText());
    return label;
}

// The theme's system font replaces the styled font only when the theme returns one.
QLabel* titleLabel(const char* key, QWidget* parent)
{
    auto* label = new QLabel(text(key), parent);
    ThemedLabel::style(*label, 15, ThemeManager::sharedInstance().generalText());
    if (const auto font = ThemeManager::sharedInstance().systemFontOfSize(15, 6))
        label->setFont(*font);
    return label;
}

QLabel* descriptionLabel(const char* key, QWidget* parent)
{
    auto* label = new QLabel(text(key), parent);
    ThemedLabel::style(*label, 12, ThemeManager::sharedInstance().secondaryText());
    label->setWordWrap(true);
    return label;
}

StyledPopUpButton* makeFormatPopup(QWidget* parent)
{
    auto* popup = new StyledPopUpButton(parent);
    popup->addItemWithTag(text("advanced.export.format.json"), ExportConfiguration::jsonFormat);
    popup->addItemWithTag(text("advanced.export.format.json-pretty"), ExportConfiguration::prettyJsonFormat);
    popup->addItemWithTag(text("advanced.export.format.csv"), ExportConfiguration::csvFormat);
    popup->setFixedWidth(popupWidth);
    return popup;
}

StyledPopUpButton* fixedWidthPopup(QWidget* parent, int width = popupWidth)
{
    auto* popup = new StyledPopUpButton(parent);
    popup->setFixedWidth(width);
    return popup;
}

StyledButton* titledButton(const QString& title, QWidget* parent)
{
    auto* button = new StyledButton(parent);
    button->setTitle(title);
    return button;
}

// A half of the pane: a card with a title, a line of explanation and a form of labelled rows.
struct Half {
    BorderedCard* card;
    QGridLayout* form;
    QVBoxLayout* column;
};

// The card's column ends with the form, and each caller then adds a stretch and its button, so the
// buttons of both cards sit at the bottom.
Half makeHalf(const char* titleKey, const char* descriptionKey, QWidget* parent)
{
    auto* card = new BorderedCard(parent);
    ShadowedCard::addShadow(card);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(20, 16, 20, 18);
    column->setSpacing(6);
    column->addWidget(titleLabel(titleKey, card));
    column->addWidget(descriptionLabel(descriptionKey, card));
    column->addSpacing(10);
    auto* form = new QGridLayout();
    form->setHorizontalSpacing(12);
    form->setVerticalSpacing(10);
    form->setColumnStretch(1, 1);
    column->addLayout(form);
    return {card, form, column};
}

// Each call appends a row below the rows already in use, so rows appear in the order of the calls.
void addRow(QGridLayout& form, QLabel* label, QWidget* field)
{
    const int row = form.rowCount();
    form.addWidget(label, row, 0, Qt::AlignLeft | Qt::AlignVCenter);
    form.addWidget(field, row, 1, Qt::AlignLeft | Qt::AlignVCenter);
}

// Fields aligned left keep their own width; unaligned ones take the whole row.
void addRow(QGridLayout& form, QLabel* label, QLayout* fields,
            Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter)
{
    const int row = form.rowCount();
    form.addWidget(label, row, 0, Qt::AlignLeft | Qt::AlignVCenter);
    form.addLayout(fields, row, 1, alignment);
}

// The trailing stretch keeps the widgets at their own widths on the left of the row.
QHBoxLayout* rowOf(std::initializer_list<QWidget*> widgets)
{
    auto* row = new QHBoxLayout();
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    for (QWidget* widget : widgets)
        row->addWidget(widget);
    row->addStretch(1);
    return row;
}

// A one-line label that shortens its text in the middle to the width it gets, as a long folder path
// needs; the whole text stays its text.
class MiddleElidedLabel : public QLabel {
public:
    using QLabel::QLabel;

    // A minimum width of 40 lets the layout squeeze the label far below the width of its text; the
    // paint event then shortens the text to fit.
    QSize minimumSizeHint() const override { return {40, QLabel::minimumSizeHint().height()}; }

protected:
    // Draws the text itself in place of QLabel's own painting, elided in the middle to the
    // contents width, so text() still returns the whole path.
    void paintEvent(QPaintEvent* /*event*/) override
    {
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::WindowText));
        const QRect area = contentsRect();
        painter.drawText(area, int(Qt::AlignLeft | Qt::AlignVCenter),
                         fontMetrics().elidedText(text(), Qt::ElideMiddle, area.width()));
    }
};

// Sets only the window-text role, the color in which the label's text is drawn, including in
// MiddleElidedLabel's own painting.
void setTextColor(QLabel& label, const QColor& color)
{
    QPalette palette = label.palette();
    palette.setColor(QPalette::WindowText, color);
    label.setPalette(palette);
}

} // namespace

ExportController::ExportController(const ScreenServices& services, QWidget* parent)
    : QWidget(parent), m_services(services)
{
    setProperty("identifier", QStringLiteral("export-root-view"));
    FrameTools::applyThemeBackground(*this);

    // Two cards of one height side by side, their buttons on one line at the bottom.
    auto* halves = new QHBoxLayout();
    halves->setSpacing(20);
    // Making the halves first creates every widget before any view model exists; the limits and
    // contents wait for setViewModel.
    halves->addWidget(createOneTimeHalf(), 1);
    halves->addWidget(createScheduledHalf(), 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 24);
    layout->addLayout(halves);
    layout->addStretch(1);
    resize(900, 540);
}

ExportController::~ExportController() = default;

QWidget* ExportController::createOneTimeHalf()
{
    Half half = makeHalf("advanced.export.one-time.title", "advanced.export.one-time.description", this);
    QWidget* card = half.card;
    m_formatPopup = makeFormatPopup(card);
    m_modePopup = fixedWidthPopup(card);
    m_projectPopup = fixedWidthPopup(card);
    // An empty holder; the period selector goes into its layout in viewDidLoad, once a view model
    // supplies a clock and a state.
    m_periodSelectorContainer = new QWidget(card);
    auto* container = new QHBoxLayout(m_periodSelectorContainer);
    container->setContentsMargins(0, 0, 0, 0);
    m_oneTimeExportBtn = titledButton(text("advanced.export.one-time.btn"), card);

    addRow(*half.form, formLabel("advanced.export.format.label", card), m_formatPopup);
    addRow(*half.form, formLabel("advanced.export.mode.label", card), m_modePopup);
    addRow(*half.form, formLabel("advanced.export.project.label", card), m_projectPopup);
    addRow(*half.form, formLabel("advanced.export.period.label", card), m_periodSelectorContainer);
    half.column->addStretch(1);
    half.column->addSpacing(16);
    half.column->addWidget(m_oneTimeExportBtn, 0, Qt::AlignRight);

    // activated fires only on a user's choice, so items selected in code do not rerun the mode
    // update.
    connect(m_formatPopup, &QComboBox::activated, this, &ExportController::onFormatChanged);
    connect(m_oneTimeExportBtn, &QAbstractButton::clicked, this, &ExportController::onOneTimeExportBtn);
    return card;
}

QWidget* ExportController::createScheduledHalf()
{
    Half half = makeHalf("advanced.export.scheduled.title", "advanced.export.scheduled.description", this);
    QWidget* card = half.card;
    m_schFormatPopup = makeFormatPopup(card);
    m_schModePopup = fixedWidthPopup(card);
    m_schMacNameLabel = formLabel("advanced.export.mac-name.label", card);
    m_schMacName = new StyledTextField(card);
    m_schMacName->setPlaceholderText(text("advanced.export.mac-name.placeholder"));
    m_schMacName->setFixedWidth(popupWidth);
    m_schExportIntervalLabel = formLabel("advanced.export.interval.label", card);
    m_schExportInterval = new NumberTextField(card);
    m_schExportInterval->setFixedWidth(56);
    m_schExportInterval->setAlignment(Qt::AlignRight);
    // The formatter's length and value limits are set in viewDidLoad.
    m_intervalFormatter = new OnlyDigitsFormatter(m_schExportInterval);
    m_schExportInterval->setValidator(m_intervalFormatter);
    m_schExportIntervalType = fixedWidthPopup(card, 136);
    for (const auto& [key, unit] : intervalUnits)
        m_schExportIntervalType->addItemWithTag(text(key), unit);
    // The units follow the number as it is typed: "1 hour", "2 hours".
    connect(m_schExportInterval, &QLineEdit::textChanged, this, &ExportController::updateIntervalUnits);
    m_schHoursLabel = formLabel("advanced.export.hours.label", card);
    // Only one of the two hours buttons shows at a time; updateScheduledState picks it by whether
    // the hours are narrowed.
    m_schHoursIntervalBtn = titledButton(text("period.hours.all-day"), card);
    m_schHoursPartIntervalBtn = titledButton(text("advanced.export.hours.part-day"), card);
    m_schHoursIntervalText = new QLabel(card);
    ThemedLabel::style(*m_schHoursIntervalText, 13, ThemeManager::sharedInstance().generalText());
    m_schPathLabel = formLabel("advanced.export.folder.label", card);
    m_schPathBtn = titledButton(text("advanced.export.folder.btn"), card);
    m_schPathText = new MiddleElidedLabel(card);
    ThemedLabel::style(*m_schPathText, 13, ThemeManager::sharedInstance().generalText());
    m_schReadableFileName = new StyledCheckbox(text("advanced.export.readable-names"), card);
    m_schStartStopBtn = titledButton(text("advanced.export.start.btn"), card);
    m_schStartStopBtn->setWidthPadding(40);

    m_schFormatLabel = formLabel("advanced.export.format.label", card);
    m_schModeLabel = formLabel("advanced.export.mode.label", card);
    addRow(*half.form, m_schFormatLabel, m_schFormatPopup);
    addRow(*half.form, m_schModeLabel, m_schModePopup);
    addRow(*half.form, m_schMacNameLabel, m_schMacName);
    addRow(*half.form, m_schExportIntervalLabel, rowOf({m_schExportInterval, m_schExportIntervalType}));
    addRow(*half.form, m_schHoursLabel,
           rowOf({m_schHoursIntervalBtn, m_schHoursPartIntervalBtn, m_schHoursIntervalText}));
    // The path takes what room the row has left.
    auto* folderRow = new QHBoxLayout();
    folderRow->setSpacing(8);
    folderRow->addWidget(m_schPathBtn);
    folderRow->addWidget(m_schPathText, 1);
    addRow(*half.form, m_schPathLabel, folderRow, Qt::Alignment());
    // The checkbox goes under the fields column and has no label of its own.
    half.form->addWidget(m_schReadableFileName, half.form->rowCount(), 1, Qt::AlignLeft);
    half.column->addStretch(1);
    half.column->addSpacing(16);
    half.column->addWidget(m_schStartStopBtn, 0, Qt::AlignRight);

    // The popover lives as long as this pane through its unique pointer; its controller gets a
    // starting range in viewDidLoad.
    m_schHoursRangePopoverController = new HoursRangePopoverController;
    m_schHoursRangePopover = std::make_unique<CustomPopover>(m_schHoursRangePopoverController);

    connect(m_schFormatPopup, &QComboBox::activated, this, &ExportController::onScheduledFormatChanged);
    connect(m_schPathBtn, &QAbstractButton::clicked, this, &ExportController::onScheduledExportPathBtn);
    connect(m_schHoursIntervalBtn, &QAbstractButton::clicked, this,
            [this] { onScheduledExportTimeBtn(m_schHoursIntervalBtn); });
    connect(m_schHoursPartIntervalBtn, &QAbstractButton::clicked, this,
            [this] { onScheduledExportTimeBtn(m_schHoursPartIntervalBtn); });
    connect(m_schStartStopBtn, &QAbstractButton::clicked, this, &ExportController::onScheduledExportStartStopBtn);
    return card;
}

void ExportController::setViewModel(std::unique_ptr<ExportViewModel> viewModel)
{
    KeepsViewModel<ExportViewModel>::setViewModel(std::move(viewModel));
    // Each new view model runs viewDidLoad, but that method does its work only while no period
    // selector exists yet.
    viewDidLoad();
}

void ExportController::viewDidLoad()
{
    ExportViewModel* model = viewModel();
    // The period selector marks that setup has run, so a later view model does not repeat the
    // setup.
    if (!model || m_periodSelectorController)
        return;
    m_intervalFormatter->setMaxLength(intervalDigits);
    m_intervalFormatter->setMaxValue(largestInterval);
    // The interval starts at 1, and the hours unit is selected at the end, so a new pane offers 1
    // hour.
    m_schExportInterval->setValue(Decimal(1));

    m_periodSelectorController =
        new PeriodSelectorController(model->clock(), model->model().state(), m_periodSelectorContainer);
    // The one-time period starts as today, counted from the view model's day start.
    m_periodSelectorController->setTimeRange(
        TimeTools::rangeFromDisplayPeriod(DisplayPeriod::today, model->dayStartTime(), model->clock()));
    m_periodSelectorContainer->layout()->addWidget(m_periodSelectorController);

    // The starting range of the scheduled hours; a running job's range replaces it in
    // updateScheduledState and when an hours button is pressed.
    m_schHoursRangePopoverController->setTimeRange(TimeRange{0, 0, DisplayPeriod::customRange, 0, 86399});
    // A guarded pointer, so the close callback does nothing if it runs after this pane has been
    // destroyed.
    QPointer<ExportController> self(this);
    // Closing the hours popover refreshes the hours buttons and their text from the popover's new
    // range.
    m_schHoursRangePopoverController->setOnViewWillDisappear([self] {
        if (self)
            self->updateScheduledState();
    });
    m_schExportIntervalType->selectItemWithTag(ExportViewModel::hoursUnit);
}

void ExportController::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Each show rereads the scheduled job, the folder and the project list from the view model.
    viewWillAppear();
}

void ExportController::viewWillAppear()
{
    if (!viewModel())
        return;
    updateScheduledState();
    // With keepSelection false, the one-time mode goes back to the first mode of its format on
    // every show.
    updateMode(*m_modePopup, *m_formatPopup, false);
    // The project pop-up is usable only while CSV is the one-time format; onFormatChanged keeps
    // this up to date.
    m_projectPopup->setEnabled(m_formatPopup->selectedTag() == ExportConfiguration::csvFormat);
    updateProjectPopup();
    m_schHoursIntervalBtn->setWidthPadding(hoursButtonPadding);
    m_schHoursPartIntervalBtn->setWidthPadding(hoursButtonPadding);
}

void ExportController::updateProjectPopup()
{
    // The project chosen before the refill is selected again if the new menu still has it, and
    // otherwise the first item is; with nothing chosen, the all-projects tag is tried.
    const qint64 kept = m_projectPopup->selectedTag().value_or(ExportConfiguration::allProjects);
    ProjectPopup::fill(*m_projectPopup, viewModel()->createProjectPopupMenu());
    if (!m_projectPopup->selectItemWithTag(kept))
        m_projectPopup->setCurrentIndex(0);
}

void ExportController::updateMode(StyledPopUpButton& modePopup, const StyledPopUpButton& formatPopup,
                                  bool keepSelection)
{
    // Example: with keepSelection true and mode tag 2 chosen, the list is rebuilt for the format
    // and 2 is chosen again if the format still offers it; otherwise, or with keepSelection false,
    // the first mode is chosen.
    const std::optional<qint64> kept = modePopup.selectedTag();
    modePopup.clear();
    // No selected format counts as format tag 0.
    for (const ExportModeItem& item : ExportViewModel::modeItemsForFormat(formatPopup.selectedTag().value_or(0)))
        modePopup.addItemWithTag(item.title, item.tag);
    // An empty list leaves nothing selected.
    if (!(keepSelection && kept && modePopup.selectItemWithTag(*kept)) && modePopup.count() > 0)
        modePopup.setCurrentIndex(0);
}

void ExportController::onFormatChanged()
{
    updateMode(*m_modePopup, *m_formatPopup, false);
    m_projectPopup->setEnabled(m_formatPopup->selectedTag() == ExportConfiguration::csvFormat);
}

void ExportController::onScheduledFormatChanged()
{
    // The scheduled card has no project pop-up to enable.
    updateMode(*m_schModePopup, *m_schFormatPopup, false);
}

qint64 ExportController::repeatInterval() const
{
    // An interval with no whole value counts as 0, and a missing unit counts as hours.
    const qint64 value = m_schExportInterval->wholeValue().value_or(0);
    return ExportViewModel::repeatInterval(value,
                                           m_schExportIntervalType->selectedTag().value_or(ExportViewModel::hoursUnit));
}

std::optional<ExportConfiguration> ExportController::createOneTimeConfigurationWithPath(const QString& path) const
{
    // Before any view model there is no period selector, and the range is then an empty TimeRange.
    return ExportViewModel::createOneTimeConfiguration(
        path, m_formatPopup->selectedTag().value_or(0), m_modePopup->selectedTag().value_or(0),
        m_periodSelectorController ? m_periodSelectorController->timeRange() : TimeRange{},
        qint32(m_projectPopup->selectedTag().value_or(ExportConfiguration::allProjects)));
}

std::optional<ExportConfiguration> ExportController::createScheduledConfigurationWithPath(const QString& folder) const
{
    // The machine name is trimmed of surrounding blanks; the hours come from the popover, which
    // holds a job's range or the user's last choice.
    return ExportViewModel::createScheduledConfiguration(
        folder, m_schFormatPopup->selectedTag().value_or(0), m_schModePopup->selectedTag().value_or(0),
        m_schReadableFileName->isChecked(), m_schMacName->text().trimmed(),
        m_schHoursRangePopoverController->timeRange(), repeatInterval());
}

void ExportController::onOneTimeExportBtn()
{
    // Both checks stop a click made before setup.
    if (!viewModel() || !m_periodSelectorController)
        return;
    const QString extension =
        ExportConfiguration::fileExtensionFromExportFileFormat(m_formatPopup->selectedTag().value_or(0));
    // The save panel is offered a name built from the range plus a dot and the format's extension,
    // and that extension as its only file type.
    const QString name = QStringLiteral("%1.%2").arg(
        ExportViewModel::fileNameFromTimeRange(m_periodSelectorController->timeRange()), extension);
    const std::optional<QString> path = m_services.dialogs.runSavePanel(
        SavePanelRequest{name, QStringList{extension}, text("advanced.export.save-panel.title")});
    // A cancelled panel exports nothing.
    if (!path)
        return;
    const std::optional<ExportConfiguration> config = createOneTimeConfigurationWithPath(*path);
    // When the view model gives no configuration, the click ends without any message.
    if (!config)
        return;
    const ExportResult result = viewModel()->exportConfig(*config);
    // Only a failed write is reported; a successful one shows nothing.
    if (!result.done)
        reportFailedExport(*path, result.failure);
}

// The message fills the localized description with the path and then the failure text; Close is
// its only button and answers both Return and Escape.
void ExportController::reportFailedExport(const QString& path, const QString& failure)
{
    Alert alert;
    alert.style = AlertStyle::critical;
    alert.message = text("advanced.export.failed.message");
    alert.informativeText = text("advanced.export.failed.description").arg(path, failure);
    alert.buttonTitles = {Localizer::text(QStringLiteral("common.alert.close"))};
    alert.returnButton = 0;
    alert.escapeButton = 0;
    m_services.dialogs.runAlert(alert);
}

void ExportController::onScheduledExportStartStopBtn()
{
    ExportViewModel* model = viewModel();
    if (!model)
        return;
    // A running job turns the button into Stop, and stopping needs no checks because the controls
    // stay locked while the job runs.
    if (model->scheduledConfig()) {
        model->stopScheduledExport();
    } else {
        // An interval typed that is not used would start the export at another one.
        if (m_schExportInterval->holdsUnusableText()) {
            // The log says only that the interval could not be used, not what was typed; the alert
            // shows the typed text to the user.
            Log::warn(QStringLiteral("The scheduled export was not started: its interval holds no number it can use"));
            m_services.dialogs.runAlert(
                Tools::createNoticeAlert(text("advanced.export.interval.unusable.message"),
                                         m_intervalFormatter->refusalNotice(text("advanced.export.interval.label"),
                                                                            m_schExportInterval->text())));
            // The focus goes back to the field so the user can correct it, and nothing starts.
            m_schExportInterval->setFocus(Qt::OtherFocusReason);
            return;
        }
        const qint64 unit = m_schExportIntervalType->selectedTag().value_or(ExportViewModel::hoursUnit);
        const qint64 typed = m_schExportInterval->wholeValue().value_or(0);
        // The view model may move the typed value to one it can start with; the field is rewritten
        // with that value, so the number shown is the one that runs.
        const qint64 startable = ExportViewModel::startableIntervalValue(typed, unit);
        if (startable != typed)
            m_schExportInterval->replaceValue(Decimal(startable));
        // The job writes into the folder the view model keeps, which is the one chosen through the
        // folder button.
        if (const auto config = createScheduledConfigurationWithPath(model->scheduledExportPath())) {
            const ExportResult result = model->exportConfig(*config);
            // A refused start is reported with the path the configuration holds.
            if (!result.done)
                reportFailedExport(config->path(), result.failure);
        }
    }
    // Runs after both branches, so the button title and the locked controls follow the job's new
    // state.
    updateScheduledState();
}

void ExportController::onScheduledExportPathBtn()
{
    const std::optional<QString> folder = m_services.dialogs.openDirectorySelectionPanel();
    // A cancelled folder panel changes nothing.
    if (!folder || !viewModel())
        return;
    // The folder is stored in the view model and is used only on the next Start.
    viewModel()->setScheduledExportPath(*folder);
    updateScheduledState();
}

void ExportController::onScheduledExportTimeBtn(StyledButton* button)
{
    if (!viewModel())
        return;
    // While a job runs, the popover opens on the job's hours; otherwise it opens on whatever range
    // it held last.
    if (const auto job = viewModel()->scheduledConfig())
        m_schHoursRangePopoverController->setTimeRange(job->timeRange());
    // The popover opens above the pressed button, whichever of the two is showing.
    m_schHoursRangePopover->showRelativeToRect(button->rect(), button, CustomPopover::Edge::above);
}

void ExportController::updateIntervalUnits()
{
    const qint64 count = m_schExportInterval->wholeValue().value_or(0);
    // Each unit's text is replaced, by index, with the localizer's plural form for the typed
    // count, so the pop-up items must stay in intervalUnits order; the tags are not touched, so
    // the selection stays.
    for (int index = 0; index < int(std::size(intervalUnits)); ++index) {
        m_schExportIntervalType->setItemText(index,
                                             Localizer::plural(QString::fromLatin1(intervalUnits[index].first), count));
    }
}

void ExportController::updateScheduledState()
{
    ExportViewModel* model = viewModel();
    if (!model)
        return;
    // The section follows the view model's job: while one exists, its settings are shown and the
    // controls locked; without one, the user's choices stay and only the title, mode list and
    // folder are refreshed.
    const std::optional<ExportConfiguration> job = model->scheduledConfig();
    if (job) {
        m_schMacName->setText(job->macName());
        // The stored repeat interval is split back into a value and a unit by the view model.
        const ExportInterval interval = ExportViewModel::intervalInLargestUnit(job->repeatInterval());
        m_schExportInterval->setValue(Decimal(interval.value));
        m_schExportIntervalType->selectItemWithTag(interval.unit);
        m_schReadableFileName->setChecked(job->readableFileName());
        m_schFormatPopup->selectItemWithTag(job->fileFormat());
        // The mode list is rebuilt for the job's format before the job's mode is selected in it.
        updateMode(*m_schModePopup, *m_schFormatPopup, false);
        m_schModePopup->selectItemWithTag(job->mode());
        m_schHoursRangePopoverController->setTimeRange(job->timeRange());
        m_schStartStopBtn->setTitle(text("advanced.export.stop.btn"));
        showPathText(job->path());
    } else {
        m_schStartStopBtn->setTitle(text("advanced.export.start.btn"));
        // The mode the user chose stays while the format does not change.
        updateMode(*m_schModePopup, *m_schFormatPopup, true);
        showPathText(model->scheduledExportPath());
    }

    // In both cases the popover's range, a job's or the user's, decides which hours button shows
    // and what text stands beside it.
    const TimeRange hours = m_schHoursRangePopoverController->timeRange();
    const bool narrowed = PeriodSelection::hoursNarrowed(hours);
    m_schHoursPartIntervalBtn->setVisible(narrowed);
    m_schHoursIntervalBtn->setVisible(!narrowed);
    m_schHoursIntervalText->setText(HoursRangePopoverController::tooltipForHoursRange(hours));
    // The controls are locked while a job runs, so the shown settings cannot be edited away from
    // the job's own.
    setScheduledControlsEnabled(!job);
    // Without a folder there is nowhere to start a job to.
    m_schStartStopBtn->setEnabled(job || !model->scheduledExportPath().isEmpty());
}

void ExportController::setScheduledControlsEnabled(bool enabled)
{
    // The start/stop button is left out of this list because it must stay usable to stop a job;
    // its state is set in updateScheduledState.
    for (QWidget* control : std::initializer_list<QWidget*>{
             m_schMacName, m_schExportInterval, m_schExportIntervalType, m_schFormatPopup, m_schModePopup,
             m_schHoursIntervalBtn, m_schHoursPartIntervalBtn, m_schPathBtn, m_schReadableFileName})
        control->setEnabled(enabled);
    // The labels themselves are never disabled, so they are greyed by color: the theme's text
    // color when enabled, the palette's disabled text color otherwise.
    const QColor color = enabled ? ThemeManager::sharedInstance().generalText()
                                 : palette().color(QPalette::Disabled, QPalette::WindowText);
    for (QLabel* label : {m_schFormatLabel, m_schModeLabel, m_schMacNameLabel, m_schExportIntervalLabel,
                          m_schHoursLabel, m_schHoursIntervalText, m_schPathLabel, m_schPathText})
        setTextColor(*label, color);
}

// The tooltip keeps the full path, empty when there is none, while the label shows a localized
// placeholder for an empty path.
void ExportController::showPathText(const QString& path)
{
    m_schPathText->setToolTip(path);
    m_schPathText->setText(path.isEmpty() ? text("advanced.export.folder.none") : path);
}
