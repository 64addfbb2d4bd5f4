#pragma once

#include "platform/AxBackend.h"

#include <QHash>

struct xcb_connection_t;

// Element access on X11. An application's elements are its top-level windows: the application
// answers its focused window and its window list, a window its role, title (_NET_WM_NAME, else
// WM_NAME), position and size. Nothing deeper exists, so every other read is "not available" and
// applications are tracked by their window titles. Reading other windows needs no permission.
class X11AxBackend : public AxBackend {
public:
    // Connects to displayName, or to $DISPLAY when it is empty.
    explicit X11AxBackend(const QString& displayName = {});
    ~X11AxBackend() override;
    X11AxBackend(const X11AxBackend&) = delete;
    X11AxBackend& operator=(const X11AxBackend&) = delete;

    bool isConnected() const;

    bool isTrusted() const override { return true; }
    AxElementRef applicationElement(qint64 pid) override;
    AxRead attribute(const AxElementRef& element, const QString& name) override;
    AxRead attributeValues(const AxElementRef& element, const QString& name, int index, int maxCount) override;
    bool setAttribute(const AxElementRef&, const QString&, const AxValue&) override { return false; }

private:
    struct Element;

    QList<quint32> windowsOf(qint64 pid);
    std::optional<quint32> focusedWindowOf(qint64 pid);
    std::optional<qint64> pidOf(quint32 window);
    std::optional<QString> titleOf(quint32 window);
    AxRead geometryOf(quint32 window, bool wantPosition);
    quint32 atom(const char* name);
    QByteArray property(quint32 window, quint32 property, quint32 type, bool* exists = nullptr);

    xcb_connection_t* m_connection = nullptr;
    quint32 m_root = 0;
    QHash<QByteArray, quint32> m_atoms;
};
