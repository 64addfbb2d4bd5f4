#pragma once

#include "settings/SettingsPaneController.h"
#include "shell/base/ScreenServices.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class HoursRangeSelectorController;
class QLabel;
class StyledCheckbox;
class StyledCombobox;
class StyledDatePicker;

// The Settings section's Tracking pane: the minutes without input after which the user counts as
// idle, the time of day at which a day starts, the days of the week and the hours of the day that
// are recorded at all, and the switches of what the tracker reads. Every control writes straight
// into the settings store.
class SettingsTrackingController : public SettingsPaneController {
    Q_OBJECT
public:
    explicit SettingsTrackingController(const ScreenServices& services, QWidget* parent = nullptr);

    void viewWillAppear() override;
    void updateViews();

    // The user's actions.
    void onIdleTimeChanged();
    void onDaysToObserveChanged(StyledCheckbox* box);
    void onDayStartChanged();
    void onHoursRangeWasUpdated();

    StyledCombobox* minutesUntilIdle() const { return m_minutesUntilIdle; }
    // The words after the idle minutes, in the form the number takes.
    QLabel* minutesUntilIdleUnit() const { return m_minutesUntilIdleUnit; }
    StyledDatePicker* dayStart() const { return m_dayStart; }
    const QList<StyledCheckbox*>& days() const { return m_days; }
    HoursRangeSelectorController* hoursRangeSelector() const { return m_hoursRangeSelector; }

private:
    void buildInterface() override;

    StyledCombobox* m_minutesUntilIdle = nullptr;
    QLabel* m_minutesUntilIdleUnit = nullptr;
    StyledDatePicker* m_dayStart = nullptr;
    QList<StyledCheckbox*> m_days;
    HoursRangeSelectorController* m_hoursRangeSelector = nullptr;
};
