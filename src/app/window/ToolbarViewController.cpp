#include "app/window/ToolbarViewController.h"

#include "app/window/ToolbarButton.h"
#include "app/window/WindowNavigation.h"
#include "shell/kit/ThemeManager.h"

#include <QPainter>

ToolbarViewController::ToolbarViewController(QWidget* parent) : QWidget(parent)
{
    resize(viewWidth, viewHeight);
    // Each button's place depends on the widths of those before it, so they are made one by one.
    float left = firstButtonLeft;
    for (size_t index = 0; index < m_buttons.size(); ++index) {
        auto* button = new ToolbarButton(WindowNavigation::toolbarIdentifier(WindowScreen(index)), int(left), this);
        m_buttons[index] = button;
        left += float(button->buttonWidth()) + buttonSpacing;
        connect(button, &QAbstractButton::clicked, this, [this, button] { onButtonWasToggled(button); });
    }
    // A new button is off, so this only turns the dashboard button on; the window shows its first
    // screen by itself.
    onButtonWasToggled(dashboardBtn());
}

int ToolbarViewController::buttonsExtent() const
{
    const QRect last = m_buttons.back()->geometry();
    return last.left() + last.width() + firstButtonLeft;
}

void ToolbarViewController::onButtonWasToggled(ToolbarButton* button)
{
    if (!button)
        return;
    if (button->isChecked())
        switchButton(button);
    else
        button->setChecked(true);
}

void ToolbarViewController::switchButton(ToolbarButton* button)
{
    for (ToolbarButton* each : m_buttons)
        each->setChecked(each == button);
    if (m_onToggledCallback)
        m_onToggledCallback(button);
}

void ToolbarViewController::gotoToDashboard()
{
    switchButton(dashboardBtn());
}

void ToolbarViewController::gotoDetails()
{
    switchButton(historyBtn());
}

void ToolbarViewController::gotoTimesheet()
{
    switchButton(timesheetBtn());
}

void ToolbarViewController::gotoAdvanced()
{
    switchButton(advancedBtn());
}

void ToolbarViewController::gotoSettings()
{
    switchButton(settingsBtn());
}

void ToolbarViewController::paintEvent(QPaintEvent* /*event*/)
{
    QPainter(this).fillRect(rect(), ThemeManager::sharedInstance().toolbarBackground());
}
