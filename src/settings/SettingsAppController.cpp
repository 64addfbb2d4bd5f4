/*
 * Builds the App pane and keeps its controls in step with the settings store. buildInterface
 * creates every widget once and wires each to a handler. updateViews then reads the store and
 * pushes the stored values into all controls. Each handler writes into State and calls
 * updateViews, so a refused entry is replaced by the stored value on screen. The two limits belong
 * to the selected menu bar text mode: percent fields or time pickers are shown depending on the
 * mode, and storeLimit checks the edited pair through LimitPair::accepts before storing it.
 */
#include "settings/SettingsAppController.h"

#include "core/Alert.h"
#include "core/Localizer.h"
#include "core/Log.h"
#include "core/State.h"
#include "core/TimeTools.h"
#include "platform/Dialogs.h"
#include "settings/GlobalShortcutSetting.h"
#include "settings/SettingsControls.h"
#include "settings/ShortcutRecorder.h"
#include "shell/kit/StyledButton.h"
#include "shell/kit/StyledCheckbox.h"
#include "shell/kit/StyledCombobox.h"
#include "shell/kit/StyledDatePicker.h"
#include "shell/kit/StyledPopUpButton.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// Localizes a key given as a Latin-1 C string.
QString text(const char* key)
{
    return Localizer::text(QString::fromLatin1(key));
}

// The switches of this pane and their titles.
constexpr std::pair<const char*, const char*> appSwitches[] = {
    {"menuBarItemOpensApp", "settings.app.menu-bar-item-opens-app"},
    {"dynamicMenuBarColor", "settings.app.dynamic-menu-bar-color"},
    {"dynamicDockIconColor", "settings.app.dynamic-dock-icon-color"},
    {"showDurationsInOverview", "settings.app.show-durations-in-overview"},
    {"showCategoriesInOverview", "settings.app.show-categories-in-overview"},
    {"showHoursInsteadOfDays", "settings.app.show-hours-instead-of-days"},
    {"allowSubmissions", "settings.app.allow-submissions"},
};

// QVariant::toInt yields 0 when the named property is missing or not numeric.
int intProperty(const State& state, const char* name)
{
    return state.property(name).toInt();
}

// A typed percentage, with or without its sign, rounded to the whole percent the field shows; none
// for a text that is no number.
std::optional<qint64> typedPercent(QString text)
{
    // Far beyond any limit, so the rounded value fits and is refused by the bounds.
    constexpr double largest = 1e9;
    // Both the locale's percent sign and the ASCII one are removed, so "45 %" and "45%" read
    // alike; typedNumber trims the leftover space.
    text.remove(QLocale().percent()).remove(QLatin1Char('%'));
    const std::optional<double> value = SettingsControls::typedNumber(text);
    if (!value)
        return std::nullopt;
    // Example: "45.5%" gives 45.5, which std::round takes away from zero to 46.
    return static_cast<qint64>(std::clamp(std::round(*value), -largest, largest));
}

// Stores an entry into the low or the medium field when the pair, so changed, keeps to its bounds;
// otherwise the pair goes back to its defaults.
void storeLimit(State& state, const LimitPair& pair, bool lowField, qint64 value)
{
    // Both stored values are read so that the untouched one is checked together with the new
    // entry.
    const int low = intProperty(state, pair.lowKey);
    const int medium = intProperty(state, pair.mediumKey);
    // Example: with low 30 and medium 60, typing 70 into the low field asks accepts(70, 60); only
    // the edited key is written when the pair passes.
    if (lowField && pair.accepts(value, medium)) {
        state.setProperty(pair.lowKey, static_cast<int>(value));
    } else if (!lowField && pair.accepts(low, value)) {
        state.setProperty(pair.mediumKey, static_cast<int>(value));
    } else {
        state.setProperty(pair.lowKey, pair.defaultLow);
        state.setProperty(pair.mediumKey, pair.defaultMedium);
    }
}

// The list offers 10% to 90% in steps of ten, and each item's text is read back through
// typedPercent like typed text.
StyledCombobox* percentField(QWidget* parent)
{
    auto* field = new StyledCombobox(parent);
    for (const int percent : {10, 20, 30, 40, 50, 60, 70, 80, 90})
        field->addItem(QStringLiteral("%1%").arg(percent));
    field->setFixedWidth(80);
    return field;
}

} // namespace

// The services are held by value in m_services; the widgets are created later, in buildInterface.
SettingsAppController::SettingsAppController(const ScreenServices& services, QWidget* parent)
    : SettingsPaneController(QStringLiteral("settings-app-root-view"), parent), m_services(services)
{
}

// Both the percent fields and the time pickers are created here. updateViews shows one pair,
// depending on the mode.
QWidget* SettingsAppController::buildLimitsRow()
{
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    // Created without text; updateColorsHintText sets it to the normal or the inverted wording of
    // the current mode.
    m_lowLimitLabel = SettingsControls::formLabel({}, row);
    m_percentLowLimit = percentField(row);
    m_percentMediumLimit = percentField(row);
    m_timeLowLimit = SettingsControls::makeTimePicker(row);
    m_timeMediumLimit = SettingsControls::makeTimePicker(row);
    m_timeLowLimit->setFixedWidth(70);
    m_timeMediumLimit->setFixedWidth(70);
    layout->addWidget(m_lowLimitLabel);
    layout->addWidget(m_percentLowLimit);
    layout->addWidget(m_timeLowLimit);
    layout->addWidget(SettingsControls::formLabel(text("settings.medium-limit-label"), row));
    layout->addWidget(m_percentMediumLimit);
    layout->addWidget(m_timeMediumLimit);
    layout->addStretch();
    return row;
}

void SettingsAppController::buildInterface()
{
    // Without a view model or state the form is still built, but the shortcut binding and the
    // switch grid are skipped.
    State* state = m_viewModel ? m_viewModel->state() : nullptr;
    QVBoxLayout* layout = createPaneLayout();
    QGridLayout* form = createForm(10);
    form->setColumnStretch(1, 1);
    int row = 0;

    m_showMenuBarItem = new StyledCheckbox(text("settings.app.show-menu-bar-item"), this);
    m_showDockIcon = new StyledCheckbox(text("settings.app.show-dock-icon"), this);
    m_startOnLogin = new StyledCheckbox(text("settings.app.start-on-login"), this);
    auto* icons = new QVBoxLayout();
    icons->setSpacing(6);
    icons->addWidget(m_showMenuBarItem);
    icons->addWidget(m_showDockIcon);
    icons->addWidget(m_startOnLogin);
    form->addWidget(SettingsControls::formLabel(text("settings.app.presence"), this), row, 0, Qt::AlignTop);
    form->addLayout(icons, row++, 1);

    m_shortcutRecorderContainer = new QWidget(this);
    auto* shortcutLayout = new QHBoxLayout(m_shortcutRecorderContainer);
    shortcutLayout->setContentsMargins(0, 0, 0, 0);
    m_shortcutRecorder = new ShortcutRecorder(m_shortcutRecorderContainer);
    shortcutLayout->addWidget(m_shortcutRecorder);
    // The recorder shows and stores a shortcut only when a model exists. Whatever the store call
    // returns is handed back to the recorder.
    if (m_viewModel) {
        Model& model = m_viewModel->model();
        m_shortcutRecorder->showShortcut(GlobalShortcutSetting::stored(model));
        m_shortcutRecorder->setOnRecorded(
            [&model](const QKeySequence& sequence) { return GlobalShortcutSetting::store(model, sequence); });
    }
    form->addWidget(SettingsControls::formLabel(text("settings.app.shortcut"), this), row, 0);
    form->addWidget(m_shortcutRecorderContainer, row++, 1);

    m_menuBarTextMode = new StyledPopUpButton(this);
    // Each item is tagged with its mode's code, and selectedTag and selectItemWithTag read and
    // select by that code.
    for (const MenuBarTextMode& mode : MenuBarTextMode::all()) {
        m_menuBarTextMode->addItemWithTag(Localizer::text(mode.itemKey()), mode.code);
        if (mode.separatorAfter)
            m_menuBarTextMode->insertSeparator(m_menuBarTextMode->count());
    }
    m_menuBarTextMode->setFixedWidth(300);
    // Left empty here; updateTextModeValues fills it with the hint of the current mode.
    m_textModeHint = SettingsControls::hintLabel({}, this);
    auto* figure = new QVBoxLayout();
    figure->setSpacing(6);
    figure->addWidget(m_menuBarTextMode, 0, Qt::AlignLeft);
    figure->addWidget(m_textModeHint);
    figure->addWidget(buildLimitsRow());
    m_colorsHint = SettingsControls::hintLabel({}, this);
    figure->addWidget(m_colorsHint);
    form->addWidget(SettingsControls::formLabel(text("settings.app.menu-bar-figure"), this), row, 0, Qt::AlignTop);
    form->addLayout(figure, row++, 1);

    m_backupPathText = SettingsControls::hintLabel({}, this);
    // The backup path stays on one line; the full path is also set as the tooltip in updateViews.
    m_backupPathText->setWordWrap(false);
    m_backupPathBtn = new StyledButton(this);
    m_backupPathBtn->setTitle(text("settings.app.backup-path.btn"));
    m_backupFrequency = new StyledCombobox(this);
    // The list offers 1 to 24 hours; onBackupFrequencyChanged parses and clamps whatever text the
    // field ends up with.
    for (const int hours : {1, 2, 3, 4, 6, 8, 12, 24})
        m_backupFrequency->addItem(QString::number(hours));
    m_backupFrequency->setFixedWidth(80);
    auto* backups = new QVBoxLayout();
    backups->setSpacing(6);
    auto* pathRow = new QHBoxLayout();
    pathRow->addWidget(m_backupPathBtn);
    pathRow->addWidget(m_backupPathText, 1);
    backups->addLayout(pathRow);
    auto* frequencyRow = new QHBoxLayout();
    frequencyRow->addWidget(SettingsControls::formLabel(text("settings.app.backup-frequency"), this));
    frequencyRow->addWidget(m_backupFrequency);
    m_backupFrequencyUnit = SettingsControls::formLabel(text("settings.app.backup-frequency.hours"), this);
    frequencyRow->addWidget(m_backupFrequencyUnit);
    frequencyRow->addStretch();
    backups->addLayout(frequencyRow);
    form->addWidget(SettingsControls::formLabel(text("settings.app.backups"), this), row, 0, Qt::AlignTop);
    form->addLayout(backups, row++, 1);
    layout->addLayout(form);

    // m_boundSwitches collects the created boxes so they can be found again by property name.
    if (state) {
        QGridLayout* switches = SettingsControls::boundSwitchGrid(appSwitches, *state, this, m_boundSwitches);
        layout->addLayout(switches);
    }
    layout->addStretch();

    // The handlers are connected to clicked, which only user clicks emit, so the setChecked calls
    // in updateViews do not re-enter them.
    connect(m_showMenuBarItem, &QAbstractButton::clicked, this, &SettingsAppController::onIconModeChanged);
    connect(m_showDockIcon, &QAbstractButton::clicked, this, &SettingsAppController::onIconModeChanged);
    connect(m_startOnLogin, &QAbstractButton::clicked, this, &SettingsAppController::onStartOnLoginChanged);
    // activated is emitted only on user choice, not by selectItemWithTag in updateViews.
    connect(m_menuBarTextMode, &QComboBox::activated, this, &SettingsAppController::onProductivityDisplayChanged);
    // Each picker passes itself, so storeLimit knows whether the low or the medium key was edited.
    connect(m_timeLowLimit, &QDateTimeEdit::editingFinished, this, [this] { onTimeLimitsChanged(m_timeLowLimit); });
    connect(m_timeMediumLimit, &QDateTimeEdit::editingFinished, this,
            [this] { onTimeLimitsChanged(m_timeMediumLimit); });
    m_percentLowLimit->onComboboxTextChanged = [this] { onPercentLimitsChanged(m_percentLowLimit); };
    m_percentMediumLimit->onComboboxTextChanged = [this] { onPercentLimitsChanged(m_percentMediumLimit); };
    m_backupFrequency->onComboboxTextChanged = [this] { onBackupFrequencyChanged(); };
    connect(m_backupPathBtn, &QAbstractButton::clicked, this, &SettingsAppController::onBackupPathBtn);
}

// The pane is refreshed from the store each time it appears.
void SettingsAppController::viewWillAppear()
{
    updateViews();
}

// Returns no mode when there is no state or when the stored code matches no MenuBarTextMode.
std::optional<MenuBarTextMode> SettingsAppController::currentMode() const
{
    const State* state = m_viewModel ? m_viewModel->state() : nullptr;
    return state ? MenuBarTextMode::forCode(state->menuBarTextMode()) : std::nullopt;
}

void SettingsAppController::updateViews()
{
    State* state = m_viewModel ? m_viewModel->state() : nullptr;
    // m_startOnLogin stays null until buildInterface has run, so this check also covers calls made
    // before the form exists.
    if (!state || !m_startOnLogin)
        return;
    m_startOnLogin->setChecked(state->startOnLogin());
    m_backupFrequency->setEditText(QString::number(state->backupFrequencyInHours()));
    // The unit word takes the plural form that fits the stored count, for example the singular for
    // 1 and the plural for 6.
    m_backupFrequencyUnit->setText(
        Localizer::plural(QStringLiteral("settings.app.backup-frequency.hours"), state->backupFrequencyInHours()));
    m_backupPathText->setText(m_viewModel->backupPath());
    m_backupPathText->setToolTip(m_viewModel->backupPath());

    // Storing the mode again lets the tray item redraw with the limits just edited.
    state->setMenuBarTextMode(state->menuBarTextMode());
    m_menuBarTextMode->selectItemWithTag(state->menuBarTextMode());
    // The mode decides which pair of limit fields is visible; the hidden pair is not updated by
    // updateTextModeValues.
    const bool percents = state->menuBarTextModeUsesPercents();
    m_percentLowLimit->setVisible(percents);
    m_percentMediumLimit->setVisible(percents);
    m_timeLowLimit->setVisible(!percents);
    m_timeMediumLimit->setVisible(!percents);
    updateTextModeValues();
    updateColorsHintText();

    // 2 means both icons, 1 means the menu bar item only, and 0 means the dock icon only. In modes
    // 1 and 0 the only checked box is disabled, so the user cannot clear both. Any other value
    // leaves the boxes as they are.
    switch (state->iconMode()) {
    case 2:
        m_showMenuBarItem->setChecked(true);
        m_showMenuBarItem->setEnabled(true);
        m_showDockIcon->setChecked(true);
        m_showDockIcon->setEnabled(true);
        break;
    case 1:
        m_showMenuBarItem->setChecked(true);
        m_showMenuBarItem->setEnabled(false);
        m_showDockIcon->setChecked(false);
        m_showDockIcon->setEnabled(true);
        break;
    case 0:
        m_showMenuBarItem->setChecked(false);
        m_showMenuBarItem->setEnabled(true);
        m_showDockIcon->setChecked(true);
        m_showDockIcon->setEnabled(false);
        break;
    default:
        break;
    }
}

// Writes the current mode's two stored limits into the visible fields and sets the mode's hint
// text.
void SettingsAppController::updateTextModeValues()
{
    const State* state = m_viewModel ? m_viewModel->state() : nullptr;
    if (!state)
        return;
    const std::optional<MenuBarTextMode> mode = currentMode();
    // An unknown stored mode is logged and leaves the fields as they are.
    if (!mode) {
        Log::error(QStringLiteral("Incorrect menu bar text mode in Settings!"));
        return;
    }
    const int low = intProperty(*state, mode->limits->lowKey);
    const int medium = intProperty(*state, mode->limits->mediumKey);
    if (mode->usesPercents()) {
        // Example: a stored low limit of 30 shows as "30%".
        m_percentLowLimit->setEditText(QStringLiteral("%1%").arg(low));
        m_percentMediumLimit->setEditText(QStringLiteral("%1%").arg(medium));
    } else {
        // The pickers' signals are blocked while their times are set, so showing the stored values
        // emits none of them.
        const QSignalBlocker blockLow(m_timeLowLimit);
        const QSignalBlocker blockMedium(m_timeMediumLimit);
        SettingsControls::showSeconds(*m_timeLowLimit, low);
        SettingsControls::showSeconds(*m_timeMediumLimit, medium);
    }
    m_textModeHint->setText(Localizer::text(mode->hintKey()));
}

// Example in percent mode with low 30 and medium 60: the hint gets "0-30%", "30-60%" and "60%" as
// its three arguments.
void SettingsAppController::updateColorsHintText()
{
    const State* state = m_viewModel ? m_viewModel->state() : nullptr;
    const std::optional<MenuBarTextMode> mode = currentMode();
    if (!state || !mode)
        return;
    const int low = intProperty(*state, mode->limits->lowKey);
    const int medium = intProperty(*state, mode->limits->mediumKey);
    QString lowText;
    QString middleText;
    QString highText;
    if (mode->usesPercents()) {
        lowText = QStringLiteral("0-%1%").arg(low);
        middleText = QStringLiteral("%1-%2%").arg(low).arg(medium);
        highText = QStringLiteral("%1%").arg(medium);
    } else {
        // In time mode the stored limits are seconds, shown as localized durations.
        const QString lowDuration = TimeTools::localizedDurationStringFor(low, 3);
        const QString mediumDuration = TimeTools::localizedDurationStringFor(medium, 3);
        lowText = lowDuration;
        middleText = QStringLiteral("%1 - %2").arg(lowDuration, mediumDuration);
        highText = mediumDuration;
    }
    // The hint text fills the three placeholders %1, %2 and %3 with the low, middle and high
    // ranges.
    m_colorsHint->setText(Localizer::text(QString::fromLatin1(mode->colorsHintKey)).arg(lowText, middleText, highText));
    // Inverted modes use a different low-limit wording.
    m_lowLimitLabel->setText(mode->isInverted() ? text("settings.low-limit-label.inverted")
                                                : text("settings.low-limit-label.normal"));
}

// Maps the two boxes to icon mode 2, 1 or 0. With neither checked nothing is stored, and
// updateViews restores the boxes from the stored mode.
void SettingsAppController::onIconModeChanged()
{
    State* state = m_viewModel ? m_viewModel->state() : nullptr;
    if (!state)
        return;
    const bool menuBar = m_showMenuBarItem->isChecked();
    const bool dock = m_showDockIcon->isChecked();
    if (menuBar && dock)
        state->setIconMode(2);
    else if (menuBar)
        state->setIconMode(1);
    else if (dock)
        state->setIconMode(0);
    updateViews();
    // The alert is shown after every click, because the icon change needs a restart.
    showRestartAppAlert();
}

// The single close button, at index 0, answers both Return and Escape.
void SettingsAppController::showRestartAppAlert()
{
    Alert alert;
    alert.message = text("settings.restart-app.alert.message");
    alert.informativeText = text("settings.restart-app.alert.description");
    alert.buttonTitles = {text("common.alert.close")};
    alert.returnButton = 0;
    alert.escapeButton = 0;
    m_services.dialogs.runAlert(alert);
}

void SettingsAppController::onStartOnLoginChanged()
{
    if (State* state = m_viewModel ? m_viewModel->state() : nullptr)
        state->setStartOnLogin(m_startOnLogin->isChecked());
}

// Nothing is stored when there is no state or no item is selected. updateViews then swaps in the
// limit fields of the new mode.
void SettingsAppController::onProductivityDisplayChanged()
{
    State* state = m_viewModel ? m_viewModel->state() : nullptr;
    const std::optional<qint64> tag = m_menuBarTextMode->selectedTag();
    if (!state || !tag)
        return;
    state->setMenuBarTextMode(static_cast<uint>(*tag));
    updateViews();
}

void SettingsAppController::onPercentLimitsChanged(StyledCombobox* field)
{
    State* state = m_viewModel ? m_viewModel->state() : nullptr;
    const std::optional<MenuBarTextMode> mode = currentMode();
    // Edits are ignored unless the current mode uses percents, so a hidden field cannot write into
    // a time mode's limits.
    if (!state || !mode || !mode->usesPercents())
        return;
    // A text that is no number changes nothing: the field shows the stored limit again.
    if (const std::optional<qint64> value = typedPercent(field->currentText()))
        storeLimit(*state, *mode->limits, field == m_percentLowLimit, *value);
    // The refresh runs even when nothing was stored, so the field shows the stored value again.
    updateViews();
}

void SettingsAppController::onTimeLimitsChanged(StyledDatePicker* picker)
{
    State* state = m_viewModel ? m_viewModel->state() : nullptr;
    const std::optional<MenuBarTextMode> mode = currentMode();
    // Only time modes accept picker edits; in percent modes the pickers are hidden and ignored.
    if (!state || !mode || mode->usesPercents())
        return;
    // Example: a picker showing 01:30 gives 5400 seconds.
    storeLimit(*state, *mode->limits, picker == m_timeLowLimit, SettingsControls::secondsOf(*picker));
    updateViews();
}

void SettingsAppController::onBackupPathBtn()
{
    if (!m_viewModel)
        return;
    // A cancelled panel returns no folder, and the path stays unchanged.
    if (const std::optional<QString> folder = m_services.dialogs.openDirectorySelectionPanel()) {
        m_viewModel->setBackupPath(*folder);
        updateViews();
    }
}

void SettingsAppController::onBackupFrequencyChanged()
{
    State* state = m_viewModel ? m_viewModel->state() : nullptr;
    if (!state)
        return;
    // Backups are made on whole hours: a fraction, like a text that is no number, changes nothing and
    // the field shows the stored frequency again. Whole numbers are kept within the store's hours.
    if (const std::optional<qint64> hours = SettingsControls::typedWholeNumber(m_backupFrequency->currentText())) {
        // Example: a typed "0" is stored as State::fewestHoursBetweenBackups.
        state->setBackupFrequencyInHours(static_cast<int>(
            std::clamp<qint64>(*hours, State::fewestHoursBetweenBackups, State::mostHoursBetweenBackups)));
    }
    updateViews();
}
