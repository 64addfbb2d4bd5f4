#include "settings/SettingsTrackingController.h"

#include "core/Localizer.h"
#include "core/State.h"
#include "core/TimeRange.h"
#include "core/WeekdayTools.h"
#include "settings/SettingsControls.h"
#include "shell/kit/StyledCheckbox.h"
#include "shell/kit/StyledCombobox.h"
#include "shell/kit/StyledDatePicker.h"
#include "shell/selectors/HoursRangeSelectorController.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QString text(const char* key)
{
    return Localizer::text(QString::fromLatin1(key));
}

// The switches of this pane and their titles.
constexpr std::pair<const char*, const char*> trackingSwitches[] = {
    {"trackUrls", "settings.tracking.track-urls"},
    {"ignorePrivateBrowsers", "settings.tracking.ignore-private-browsers"},
    {"trackYoutube", "settings.tracking.track-youtube"},
    {"trackReddit", "settings.tracking.track-reddit"},
    {"trackChats", "settings.tracking.track-chats"},
    {"trackSlackChannels", "settings.tracking.track-slack-channels"},
    {"mouseKeyboardMode", "settings.tracking.mouse-keyboard-mode"},
};

} // namespace

SettingsTrackingController::SettingsTrackingController(const ScreenServices& /*services*/, QWidget* parent)
    : SettingsPaneController(QStringLiteral("settings-tracking-root-view"), parent)
{
}

void SettingsTrackingController::buildInterface()
{
    State* state = m_viewModel ? m_viewModel->state() : nullptr;
    QVBoxLayout* layout = createPaneLayout();
    QGridLayout* form = createForm(12);

    m_minutesUntilIdle = new StyledCombobox(this);
    for (const int minutes : {1, 2, 3, 5, 10, 15, 30})
        m_minutesUntilIdle->addItem(QString::number(minutes));
    m_minutesUntilIdle->setFixedWidth(80);
    auto* idleRow = new QHBoxLayout();
    idleRow->addWidget(m_minutesUntilIdle);
    m_minutesUntilIdleUnit = SettingsControls::formLabel(text("settings.tracking.idle.minutes"), this);
    idleRow->addWidget(m_minutesUntilIdleUnit);
    idleRow->addStretch();
    form->addWidget(SettingsControls::formLabel(text("settings.tracking.idle"), this), 0, 0);
    form->addLayout(idleRow, 0, 1);

    m_dayStart = SettingsControls::makeTimePicker(this);
    m_dayStart->setFixedWidth(70);
    auto* dayStartRow = new QHBoxLayout();
    dayStartRow->addWidget(m_dayStart);
    dayStartRow->addWidget(SettingsControls::hintLabel(text("settings.tracking.day-start.hint"), this), 1);
    form->addWidget(SettingsControls::formLabel(text("settings.tracking.day-start"), this), 1, 0);
    form->addLayout(dayStartRow, 1, 1);

    m_days = SettingsControls::makeDayCheckboxes(this, false);
    auto* daysGrid = new QGridLayout();
    daysGrid->setHorizontalSpacing(16);
    daysGrid->setVerticalSpacing(6);
    for (int i = 0; i < m_days.size(); ++i)
        daysGrid->addWidget(m_days[i], i / 4, i % 4);
    form->addWidget(SettingsControls::formLabel(text("settings.tracking.days"), this), 2, 0, Qt::AlignTop);
    form->addLayout(daysGrid, 2, 1);

    m_hoursRangeSelector = new HoursRangeSelectorController(this);
    m_hoursRangeSelector->setFixedWidth(HoursRangeSelectorController::preferredWidth + 60);
    form->addWidget(SettingsControls::formLabel(text("settings.tracking.hours"), this), 3, 0, Qt::AlignTop);
    form->addWidget(m_hoursRangeSelector, 3, 1, Qt::AlignLeft);
    layout->addLayout(form);

    if (state) {
        QGridLayout* switches = SettingsControls::boundSwitchGrid(trackingSwitches, *state, this, m_boundSwitches);
        layout->addWidget(SettingsControls::formLabel(text("settings.tracking.what"), this, 15));
        layout->addLayout(switches);
    }
    layout->addStretch();

    m_hoursRangeSelector->setOnRangeWasUpdated([this] { onHoursRangeWasUpdated(); });
    m_minutesUntilIdle->onComboboxTextChanged = [this] { onIdleTimeChanged(); };
    connect(m_dayStart, &QDateTimeEdit::editingFinished, this, &SettingsTrackingController::onDayStartChanged);
    for (StyledCheckbox* box : m_days)
        connect(box, &QAbstractButton::clicked, this, [this, box] { onDaysToObserveChanged(box); });
}

void SettingsTrackingController::viewWillAppear()
{
    const State* state = m_viewModel ? m_viewModel->state() : nullptr;
    if (!state)
        return;
    WeekdayTools::updateDayCheckboxes(m_days, state->daysToObserve());
    updateViews();
}

void SettingsTrackingController::updateViews()
{
    const State* state = m_viewModel ? m_viewModel->state() : nullptr;
    if (!state || !m_hoursRangeSelector)
        return;
    const TimeRange hours = state->hoursToObserve();
    m_hoursRangeSelector->setupWithDuration(86400, 0, 600, true, hours.start, hours.end);
    const QSignalBlocker block(m_dayStart);
    SettingsControls::showSeconds(*m_dayStart, state->dayStartTime());
    m_minutesUntilIdle->setEditText(QString::number(state->minutesUntilIdle()));
    m_minutesUntilIdleUnit->setText(
        Localizer::plural(QStringLiteral("settings.tracking.idle.minutes"), state->minutesUntilIdle()));
}

void SettingsTrackingController::onIdleTimeChanged()
{
    State* state = m_viewModel ? m_viewModel->state() : nullptr;
    if (!state)
        return;
    // Idle time is counted in whole minutes: a fraction, like a text that is no number, changes nothing
    // and the field shows the stored minutes again.
    if (const std::optional<qint64> minutes = SettingsControls::typedWholeNumber(m_minutesUntilIdle->currentText()))
        state->setMinutesUntilIdle(static_cast<int>(std::clamp<qint64>(*minutes, 1, State::mostMinutesUntilIdle)));
    updateViews();
}

void SettingsTrackingController::onDaysToObserveChanged(StyledCheckbox* box)
{
    State* state = m_viewModel ? m_viewModel->state() : nullptr;
    const int place = static_cast<int>(m_days.indexOf(box));
    if (!state || place < 0)
        return;
    state->changeDayToObserve(WeekdayTools::weekdayAtPlace(place), box->isChecked());
}

void SettingsTrackingController::onDayStartChanged()
{
    if (State* state = m_viewModel ? m_viewModel->state() : nullptr)
        state->setDayStartTime(static_cast<int>(SettingsControls::secondsOf(*m_dayStart)));
}

void SettingsTrackingController::onHoursRangeWasUpdated()
{
    State* state = m_viewModel ? m_viewModel->state() : nullptr;
    if (!state)
        return;
    // Handles that meet or cross observe nothing: they go back to the hours kept.
    if (!state->setHoursToObserve(
            TimeRange::withBounds(m_hoursRangeSelector->leftTime(), m_hoursRangeSelector->rightTime())))
        updateViews();
}
