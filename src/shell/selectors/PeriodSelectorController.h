#pragma once

#include "core/TimeRange.h"

#include <QWidget>

#include <functional>

class Clock;
class CustomPopover;
class HoursRangePopoverController;
class PeriodPopoverController;
class State;
class StyledButton;
class StyledPopUpButton;

// The period control at the top of every report screen: a popup of display periods, previous and
// next buttons that step the range, and a button that narrows the hours counted within each day.
// It owns one range and reports every range the user chooses; setting a range from code reports
// nothing. Custom days and ranges come from the calendar popover, hours from the hours popover;
// both report after they have closed.
class PeriodSelectorController : public QWidget {
    Q_OBJECT
public:
    // Without a settings store, the shared one is asked for.
    explicit PeriodSelectorController(const Clock& clock, State* state = nullptr, QWidget* parent = nullptr);
    ~PeriodSelectorController() override;

    TimeRange timeRange() const { return m_timeRange; }
    void setTimeRange(const TimeRange& range);
    bool daysOnlyMode() const { return m_daysOnlyMode; }
    void setDaysOnlyMode(bool daysOnlyMode);
    bool noHoursRange() const { return m_noHoursRange; }
    void setNoHoursRange(bool noHoursRange);
    void setOnTimeRangeSelected(std::function<void(const TimeRange&)> callback)
    {
        m_onTimeRangeSelected = std::move(callback);
    }

    StyledPopUpButton* periodPopup() const { return m_periodPopup; }
    StyledButton* leftBtn() const { return m_leftBtn; }
    StyledButton* rightBtn() const { return m_rightBtn; }
    StyledButton* hoursBtn() const { return m_hoursBtn; }
    StyledButton* hoursPartBtn() const { return m_hoursPartBtn; }
    PeriodPopoverController* periodPopoverController() const { return m_periodPopoverController; }
    CustomPopover* periodPopover() const { return m_periodPopover.get(); }
    HoursRangePopoverController* hoursRangePopoverController() const { return m_hoursRangePopoverController; }
    CustomPopover* hoursRangePopover() const { return m_hoursRangePopover.get(); }

    // The user's actions.
    void onPopupValueChanged(int index);
    void onLeftBtn();
    void onRightBtn();
    void onHoursButton(StyledButton* button);
    void menuWillOpen();
    void menuDidClose();

    QString tooltipForCurrentTimeRange() const;

private:
    void chooseRange(const TimeRange& range);
    void updateControl();
    void updateHoursButtons();
    void updateValueFromPeriodPopover();
    void updateValueFromHoursRangePopover();
    qint64 dayStartTime() const;

    const Clock& m_clock;
    State* m_state;
    TimeRange m_timeRange;
    bool m_daysOnlyMode = false;
    bool m_noHoursRange = false;
    std::function<void(const TimeRange&)> m_onTimeRangeSelected;

    StyledPopUpButton* m_periodPopup;
    StyledButton* m_leftBtn;
    StyledButton* m_rightBtn;
    StyledButton* m_hoursBtn;
    StyledButton* m_hoursPartBtn;
    PeriodPopoverController* m_periodPopoverController;
    std::unique_ptr<CustomPopover> m_periodPopover;
    HoursRangePopoverController* m_hoursRangePopoverController;
    std::unique_ptr<CustomPopover> m_hoursRangePopover;
};
