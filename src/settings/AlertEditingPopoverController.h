#pragma once

#include "core/records/AlertRecord.h"
#include "shell/base/CategorySelectionViewModel.h"
#include "shell/base/DelayedPopoverController.h"

#include <QList>

#include <functional>
#include <memory>
#include <optional>

class CategorySelectionController;
class QLabel;
class StyledButton;
class StyledCheckbox;
class StyledDatePicker;
class StyledSegmentedControl;

// The popover that adds, changes and deletes one alert: what it watches (a whole productivity or one
// category, through the category picker), the threshold, today or the last 60 minutes, and the days.
// A change to a shown alert is reported when the popover closes by a click outside, and by the event
// button before the event editor opens on the alert as changed; the main button adds the new alert or
// deletes the shown one. Reports come after the popover has gone.
class AlertEditingPopoverController : public DelayedPopoverController {
    Q_OBJECT
public:
    // Old and new record: no old record means add, no new record delete.
    using AlertChanged =
        std::function<void(const std::optional<AlertRecord>& oldRecord, const std::optional<AlertRecord>& newRecord,
                           const std::shared_ptr<CategorySelectionViewModel>& categories)>;
    using AlertCallback = std::function<void(const AlertRecord& alert)>;

    static constexpr qint64 defaultThreshold = 3600;
    // The longest threshold for the last-60-minutes period: 00:59.
    static constexpr qint64 longestSixtyMinuteThreshold = 3540;

    explicit AlertEditingPopoverController(QWidget* parent = nullptr);

    // For the next showing: the alert (none for a new one) and a fresh picker model.
    void setupAlert(const std::optional<AlertRecord>& alert, std::shared_ptr<CategorySelectionViewModel> categories);
    void setOnAlertChanged(AlertChanged callback) { m_onAlertChanged = std::move(callback); }
    void setOnAddEditEvents(AlertCallback callback) { m_onAddEditEvents = std::move(callback); }

    AlertRecord createAlertFromInput();
    bool settingsWereChanged() const;
    // In the last-60-minutes period a threshold above 59:59 becomes 00:59.
    void checkTreshhold();
    qint64 tresholdValue() const;

    void onAlertTresholdChanged();
    void onPeriodTypeChanged();
    void onAddEditEventBtn();
    void onSaveDeleteAlertBtn();

    void viewWillAppear() override;
    void viewWillDisappear() override;

    QLabel* actionTitle() const { return m_actionTitle; }
    CategorySelectionController* categoryController() const { return m_categoryController; }
    StyledDatePicker* alertTreshold() const { return m_alertTreshold; }
    StyledSegmentedControl* periodTypes() const { return m_periodTypes; }
    const QList<StyledCheckbox*>& alertDaysBtns() const { return m_alertDaysBtns; }
    StyledButton* addEditEventBtn() const { return m_addEditEventBtn; }
    StyledButton* saveDeleteAlertBtn() const { return m_saveDeleteAlertBtn; }

private:
    enum class Pending { none, report, events };

    std::optional<AlertRecord> m_alertRecord;
    std::shared_ptr<CategorySelectionViewModel> m_categorySelectionViewModel;
    AlertChanged m_onAlertChanged;
    AlertCallback m_onAddEditEvents;
    // What a button asked for, reported once the popover has gone.
    Pending m_pending = Pending::none;
    std::optional<AlertRecord> m_pendingNewRecord;

    QLabel* m_actionTitle;
    CategorySelectionController* m_categoryController;
    StyledDatePicker* m_alertTreshold;
    StyledSegmentedControl* m_periodTypes;
    QList<StyledCheckbox*> m_alertDaysBtns;
    StyledButton* m_addEditEventBtn;
    StyledButton* m_saveDeleteAlertBtn;
};
