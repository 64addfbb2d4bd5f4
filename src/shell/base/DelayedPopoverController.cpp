#include "shell/base/DelayedPopoverController.h"

#include <QLineEdit>

DelayedPopoverController::DelayedPopoverController(QWidget* parent)
    : PopoverContent(parent), m_workaround(new QLineEdit(this))
{
    // Out of sight but able to take the focus.
    m_workaround->setGeometry(-100, -100, 1, 1);
    m_workaround->setFocusPolicy(Qt::StrongFocus);
    m_workaround->setAccessibleName(QStringLiteral("focus holder"));
}

void DelayedPopoverController::closeWithButton()
{
    m_wasClosedWithButton = true;
    closePopover();
}

void DelayedPopoverController::viewWillAppear()
{
    switchToDummyField();
    m_wasClosedWithButton = false;
    m_active = true;
}

void DelayedPopoverController::viewWillDisappear()
{
    switchToDummyField();
    if (m_onViewWillDisappear)
        m_onViewWillDisappear();
}

void DelayedPopoverController::viewDidDisappear()
{
    m_active = false;
    if (m_onViewDidDisappear)
        m_onViewDidDisappear();
}

void DelayedPopoverController::switchToDummyField()
{
    m_workaround->setFocus(Qt::OtherFocusReason);
}
