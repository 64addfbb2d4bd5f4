#include "settings/SettingsPaneController.h"

#include "settings/SettingsControls.h"

void SettingsPaneController::setViewModel(SettingsViewModel* viewModel)
{
    m_viewModel = viewModel;
    buildInterface();
}

StyledCheckbox* SettingsPaneController::boundSwitch(const QString& property) const
{
    return SettingsControls::boundCheckboxFor(m_boundSwitches, property);
}

void SettingsPaneController::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    viewWillAppear();
}

void SettingsPaneController::hideEvent(QHideEvent* event)
{
    SettingsControls::endEditingIn(*this);
    QWidget::hideEvent(event);
}
