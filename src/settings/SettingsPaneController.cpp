#include "settings/SettingsPaneController.h"

#include "settings/SettingsControls.h"
#include "shell/kit/FrameTools.h"

#include <QGridLayout>
#include <QVBoxLayout>

namespace {

constexpr int paneMargin = 30;

} // namespace

SettingsPaneController::SettingsPaneController(const QString& identifier, QWidget* parent) : QWidget(parent)
{
    setProperty("identifier", identifier);
    FrameTools::applyClearBackground(*this);
    resize(760, 460);
}

void SettingsPaneController::setViewModel(SettingsViewModel* viewModel)
{
    m_viewModel = viewModel;
    buildInterface();
}

QVBoxLayout* SettingsPaneController::createPaneLayout()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(paneMargin, 10, paneMargin, paneMargin);
    layout->setSpacing(14);
    return layout;
}

QGridLayout* SettingsPaneController::createForm(int rowSpacing)
{
    auto* form = new QGridLayout();
    form->setHorizontalSpacing(12);
    form->setVerticalSpacing(rowSpacing);
    form->setColumnMinimumWidth(0, 170);
    return form;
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
