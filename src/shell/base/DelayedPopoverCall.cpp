#include "shell/base/DelayedPopoverCall.h"

#include <QMetaObject>

DelayedPopoverCall::DelayedPopoverCall(QObject* parent) : QObject(parent) {}

void DelayedPopoverCall::request(Call opening, bool popoverActive)
{
    if (!opening)
        return;
    if (popoverActive) {
        m_pending = std::move(opening);
        return;
    }
    opening();
}

void DelayedPopoverCall::onPopoverViewDisappeared()
{
    if (!m_pending) {
        if (m_onNothingPending)
            m_onNothingPending();
        return;
    }
    // Cleared before it runs, so it runs once even if it opens another popover at once.
    Call opening = std::move(m_pending);
    m_pending = nullptr;
    QMetaObject::invokeMethod(this, std::move(opening), Qt::QueuedConnection);
}
