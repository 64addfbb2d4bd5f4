/*
 * Turns presses of the owned X11 grab into a "showMainWindow" notification and re-grabs the stored
 * shortcut each time the setting posts its change notification. Construction binds once, so the
 * stored shortcut is grabbed before any change arrives.
 */
#include "settings/GlobalShortcutBinder.h"

#include "core/NotificationCenter.h"
#include "core/Notifications.h"
#include "platform/X11GlobalShortcut.h"
#include "settings/GlobalShortcutSetting.h"
#include "tracking/Model.h"

GlobalShortcutBinder::GlobalShortcutBinder(Model& model, std::unique_ptr<X11GlobalShortcut> shortcut, QObject* parent)
    : QObject(parent), m_model(model), m_shortcut(std::move(shortcut))
{
    // Posted through the Model's notification centre, so the binder never touches the window
    // itself.
    connect(m_shortcut.get(), &X11GlobalShortcut::activated, this,
            [this] { m_model.notificationCenter().post(Notifications::showMainWindow); });
    m_model.notificationCenter().observe(GlobalShortcutSetting::changedNotification, this,
                                         [this](const Notification&) { bindStored(); });
    // Binds at start as well, since the change notification only arrives when a new shortcut is
    // stored later.
    bindStored();
}

GlobalShortcutBinder::~GlobalShortcutBinder() = default;

void GlobalShortcutBinder::bindStored()
{
    GlobalShortcutSetting::bind(*m_shortcut, GlobalShortcutSetting::stored(m_model));
}
