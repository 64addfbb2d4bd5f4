#pragma once

#include "platform/X11Connection.h"

#include <QList>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

class X11EventWatcher;

// One key combination grabbed on the X server's root window, so pressing it in any application
// reaches this program. Only combinations with Ctrl, Alt or Super are taken: a bare key (or one with
// Shift alone) would be stolen from every other program. Works on X11 only, not under Wayland.
class X11GlobalShortcut : public QObject {
    Q_OBJECT
public:
    // What is grabbed: an X keysym and the X modifier mask.
    struct KeyGrab {
        quint32 keysym = 0;
        quint16 modifiers = 0;

        friend bool operator==(const KeyGrab&, const KeyGrab&) = default;
    };

    // An empty display name means the DISPLAY variable.
    explicit X11GlobalShortcut(const QString& displayName = {}, QObject* parent = nullptr);
    ~X11GlobalShortcut() override;

    // The grab for a combination with Ctrl, Alt or Super; none (with a log line naming it) otherwise.
    static std::optional<KeyGrab> keyGrabFor(QKeyCombination combination, const QString& name);

    // Releases the current combination and grabs the new one; none only releases. False (with a log
    // line naming it) when the combination is refused, no key produces it or another program holds it.
    bool bind(const std::optional<QKeyCombination>& combination, const QString& name);
    void unbind();
    bool isBound() const { return !m_grabbedKeycodes.isEmpty(); }

signals:
    void activated();

private:
    QList<quint8> keycodesFor(quint32 keysym) const;
    void onEvent(const xcb_generic_event_t& event);

    X11Connection m_connection;
    std::unique_ptr<X11EventWatcher> m_watcher;
    QList<quint8> m_grabbedKeycodes;
    quint16 m_grabbedModifiers = 0;
};
