#pragma once

#include "settings/SettingsViewModel.h"
#include "shell/base/ScreenServices.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class HoursRangeSelectorController;
class StyledCheckbox;
class StyledCombobox;
class StyledDatePicker;

// The Settings section's Tracking pane: the minutes without input after which the user counts as
// idle, the time of day at which a day starts, the days of the week and the hours of the day that
// are recorded at all, and the switches of what the tracker reads. Every control writes straight
// into the settings store.
class SettingsTrackingController : public QWidget {
    Q_OBJECT
public:
    explicit SettingsTrackingController(const ScreenServices& services, QWidget* parent = nullptr);

    // Once, after creation: the view model the section shares with the App pane.
    void setViewModel(SettingsViewModel* viewModel);
    SettingsViewModel* viewModel() const { return m_viewModel; }

    void viewWillAppear();
    void updateViews();

    // The user's actions.
    void onIdleTimeChanged();
    void onDaysToObserveChanged(StyledCheckbox* box);
    void onDayStartChanged();
    void onHoursRangeWasUpdated();

    StyledCombobox* minutesUntilIdle() const { return m_minutesUntilIdle; }
    StyledDatePicker* dayStart() const { return m_dayStart; }
    const QList<StyledCheckbox*>& days() const { return m_days; }
    HoursRangeSelectorController* hoursRangeSelector() const { return m_hoursRangeSelector; }
    // The switches bound to the store, by property name.
    StyledCheckbox* boundSwitch(const QString& property) const;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void buildInterface();

    QPointer<SettingsViewModel> m_viewModel;
    StyledCombobox* m_minutesUntilIdle = nullptr;
    StyledDatePicker* m_dayStart = nullptr;
    QList<StyledCheckbox*> m_days;
    HoursRangeSelectorController* m_hoursRangeSelector = nullptr;
    QList<StyledCheckbox*> m_boundSwitches;
};
