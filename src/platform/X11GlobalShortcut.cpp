#include "platform/X11GlobalShortcut.h"

#include "core/Log.h"
#include "platform/X11EventWatcher.h"

namespace {

// Lock and NumLock change no shortcut, so each grab is made with every mix of them.
constexpr quint16 ignoredModifiers[] = {0, XCB_MOD_MASK_LOCK, XCB_MOD_MASK_2, XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2};
constexpr quint16 relevantModifiers = XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_4;

std::optional<quint32> keysymFor(int key)
{
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return static_cast<quint32>('a' + (key - Qt::Key_A));
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return static_cast<quint32>('0' + (key - Qt::Key_0));
    if (key >= Qt::Key_F1 && key <= Qt::Key_F35)
        return 0xffbeU + static_cast<quint32>(key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Space:
        return 0x20U;
    case Qt::Key_Return:
        return 0xff0dU;
    case Qt::Key_Tab:
        return 0xff09U;
    case Qt::Key_Escape:
        return 0xff1bU;
    case Qt::Key_Home:
        return 0xff50U;
    case Qt::Key_End:
        return 0xff57U;
    case Qt::Key_Insert:
        return 0xff63U;
    case Qt::Key_Delete:
        return 0xffffU;
    default:
        return std::nullopt;
    }
}

} // namespace

X11GlobalShortcut::X11GlobalShortcut(const QString& displayName, QObject* parent)
    : QObject(parent), m_connection(displayName)
{
    if (!m_connection.isConnected()) {
        Log::error(QStringLiteral("No X server for the global shortcut"));
        return;
    }
    m_watcher = std::make_unique<X11EventWatcher>(m_connection, QStringLiteral("the global shortcut"),
                                                  [this](const xcb_generic_event_t& event) { onEvent(event); });
}

X11GlobalShortcut::~X11GlobalShortcut()
{
    unbind();
}

std::optional<X11GlobalShortcut::KeyGrab> X11GlobalShortcut::keyGrabFor(QKeyCombination combination,
                                                                        const QString& name)
{
    const Qt::KeyboardModifiers modifiers = combination.keyboardModifiers();
    if (!(modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
        Log::error(QStringLiteral("A global shortcut needs Ctrl, Alt or Super: \"%1\"").arg(name));
        return std::nullopt;
    }
    const std::optional<quint32> keysym = keysymFor(combination.key());
    if (!keysym) {
        Log::error(QStringLiteral("This key cannot be a global shortcut: \"%1\"").arg(name));
        return std::nullopt;
    }
    KeyGrab grab;
    grab.keysym = *keysym;
    if (modifiers & Qt::ShiftModifier)
        grab.modifiers |= XCB_MOD_MASK_SHIFT;
    if (modifiers & Qt::ControlModifier)
        grab.modifiers |= XCB_MOD_MASK_CONTROL;
    if (modifiers & Qt::AltModifier)
        grab.modifiers |= XCB_MOD_MASK_1;
    if (modifiers & Qt::MetaModifier)
        grab.modifiers |= XCB_MOD_MASK_4;
    return grab;
}

QList<quint8> X11GlobalShortcut::keycodesFor(quint32 keysym) const
{
    QList<quint8> keycodes;
    xcb_connection_t* connection = m_connection.handle();
    const xcb_setup_t* setup = xcb_get_setup(connection);
    const quint8 first = setup->min_keycode;
    const quint8 count = setup->max_keycode - setup->min_keycode + 1;
    const XcbReply<xcb_get_keyboard_mapping_reply_t> mapping{
        xcb_get_keyboard_mapping_reply(connection, xcb_get_keyboard_mapping(connection, first, count), nullptr)};
    if (!mapping)
        return keycodes;
    const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(mapping.get());
    const int perKeycode = mapping->keysyms_per_keycode;
    const int total = xcb_get_keyboard_mapping_keysyms_length(mapping.get());
    for (int index = 0; index < total; ++index) {
        const auto keycode = static_cast<quint8>(first + index / perKeycode);
        if (keysyms[index] == keysym && !keycodes.contains(keycode))
            keycodes.append(keycode);
    }
    return keycodes;
}

bool X11GlobalShortcut::bind(const std::optional<QKeyCombination>& combination, const QString& name)
{
    unbind();
    if (!combination)
        return true;
    const std::optional<KeyGrab> grab = keyGrabFor(*combination, name);
    if (!grab || !m_connection.isConnected())
        return false;
    const QList<quint8> keycodes = keycodesFor(grab->keysym);
    if (keycodes.isEmpty()) {
        Log::error(QStringLiteral("No key of this keyboard gives the global shortcut \"%1\"").arg(name));
        return false;
    }
    xcb_connection_t* connection = m_connection.handle();
    m_grabbedModifiers = grab->modifiers;
    bool refused = false;
    for (const quint8 keycode : keycodes) {
        m_grabbedKeycodes.append(keycode);
        for (const quint16 ignored : ignoredModifiers) {
            const XcbReply<xcb_generic_error_t> error{xcb_request_check(
                connection, xcb_grab_key_checked(connection, 1, m_connection.root(), grab->modifiers | ignored, keycode,
                                                 XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC))};
            refused = refused || error != nullptr;
        }
    }
    if (refused) {
        Log::error(QStringLiteral("Another program holds the global shortcut \"%1\"").arg(name));
        unbind();
        return false;
    }
    Log::info(QStringLiteral("Global shortcut \"%1\" bound").arg(name));
    return true;
}

void X11GlobalShortcut::unbind()
{
    if (m_grabbedKeycodes.isEmpty() || !m_connection.isConnected()) {
        m_grabbedKeycodes.clear();
        return;
    }
    xcb_connection_t* connection = m_connection.handle();
    for (const quint8 keycode : std::as_const(m_grabbedKeycodes)) {
        for (const quint16 ignored : ignoredModifiers)
            xcb_ungrab_key(connection, keycode, m_connection.root(), m_grabbedModifiers | ignored);
    }
    xcb_flush(connection);
    m_grabbedKeycodes.clear();
}

void X11GlobalShortcut::onEvent(const xcb_generic_event_t& event)
{
    if ((event.response_type & 0x7f) != XCB_KEY_PRESS)
        return;
    const auto& press = reinterpret_cast<const xcb_key_press_event_t&>(event);
    if (m_grabbedKeycodes.contains(press.detail) && (press.state & relevantModifiers) == m_grabbedModifiers)
        emit activated();
}
