#include "shell/base/UpdatableController.h"

#include "core/NotificationCenter.h"
#include "core/Notifications.h"

UpdatableController::UpdatableController(QWidget* parent) : QWidget(parent) {}

void UpdatableController::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    NotificationCenter& center = NotificationCenter::defaultCenter();
    center.removeObserver(this);
    center.observe(Notifications::updateViews, this, [this](const Notification&) { updateView(); });
}

void UpdatableController::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    NotificationCenter::defaultCenter().removeObserver(this);
}
