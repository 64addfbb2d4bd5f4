#pragma once

#include "settings/MenuBarTextModes.h"
#include "settings/SettingsPaneController.h"
#include "shell/base/ScreenServices.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class QLabel;
class ShortcutRecorder;
class StyledButton;
class StyledCheckbox;
class StyledCombobox;
class StyledDatePicker;
class StyledPopUpButton;

// The Settings section's App pane: whether the program shows a tray item, a window icon or both,
// whether it starts at login, the figure the tray item shows with the two limits that colour it, the
// backup folder and frequency, and the switches of how it presents itself. Every control writes
// straight into the settings store.
class SettingsAppController : public SettingsPaneController {
    Q_OBJECT
public:
    explicit SettingsAppController(const ScreenServices& services, QWidget* parent = nullptr);

    void viewWillAppear() override;
    void updateViews();
    void updateTextModeValues();
    void updateColorsHintText();

    // The user's actions.
    void onIconModeChanged();
    void onStartOnLoginChanged();
    void onProductivityDisplayChanged();
    void onPercentLimitsChanged(StyledCombobox* field);
    void onTimeLimitsChanged(StyledDatePicker* picker);
    void onBackupPathBtn();
    void onBackupFrequencyChanged();

    StyledCheckbox* showMenuBarItem() const { return m_showMenuBarItem; }
    StyledCheckbox* showDockIcon() const { return m_showDockIcon; }
    StyledCheckbox* startOnLogin() const { return m_startOnLogin; }
    StyledPopUpButton* menuBarTextMode() const { return m_menuBarTextMode; }
    QLabel* textModeHint() const { return m_textModeHint; }
    QLabel* lowLimitLabel() const { return m_lowLimitLabel; }
    StyledCombobox* percentLowLimit() const { return m_percentLowLimit; }
    StyledCombobox* percentMediumLimit() const { return m_percentMediumLimit; }
    StyledDatePicker* timeLowLimit() const { return m_timeLowLimit; }
    StyledDatePicker* timeMediumLimit() const { return m_timeMediumLimit; }
    QLabel* colorsHint() const { return m_colorsHint; }
    QLabel* backupPathText() const { return m_backupPathText; }
    StyledButton* backupPathBtn() const { return m_backupPathBtn; }
    StyledCombobox* backupFrequency() const { return m_backupFrequency; }
    // The word after the backup frequency, in the form the number takes.
    QLabel* backupFrequencyUnit() const { return m_backupFrequencyUnit; }
    QWidget* shortcutRecorderContainer() const { return m_shortcutRecorderContainer; }
    ShortcutRecorder* shortcutRecorder() const { return m_shortcutRecorder; }

private:
    void buildInterface() override;
    QWidget* buildLimitsRow();
    std::optional<MenuBarTextMode> currentMode() const;
    void showRestartAppAlert();

    ScreenServices m_services;
    StyledCheckbox* m_showMenuBarItem = nullptr;
    StyledCheckbox* m_showDockIcon = nullptr;
    StyledCheckbox* m_startOnLogin = nullptr;
    QWidget* m_shortcutRecorderContainer = nullptr;
    ShortcutRecorder* m_shortcutRecorder = nullptr;
    StyledPopUpButton* m_menuBarTextMode = nullptr;
    QLabel* m_textModeHint = nullptr;
    QLabel* m_lowLimitLabel = nullptr;
    StyledCombobox* m_percentLowLimit = nullptr;
    StyledCombobox* m_percentMediumLimit = nullptr;
    StyledDatePicker* m_timeLowLimit = nullptr;
    StyledDatePicker* m_timeMediumLimit = nullptr;
    QLabel* m_colorsHint = nullptr;
    QLabel* m_backupPathText = nullptr;
    StyledButton* m_backupPathBtn = nullptr;
    StyledCombobox* m_backupFrequency = nullptr;
    QLabel* m_backupFrequencyUnit = nullptr;
};
