#pragma once

#include "platform/AxBackend.h"

class WindowSource;

// Element access on X11, answered from the window system's own knowledge: an application's
// elements are its top-level windows. The application answers its focused window (the active
// window when it owns it, else its frontmost one) and its window list; a window answers its role,
// title (_NET_WM_NAME, else WM_NAME), position and size. Nothing deeper exists, so every other read
// is "not available" and applications are tracked by their window titles. Reading windows needs
// no permission.
class X11AxBackend : public AxBackend {
public:
    // windows is borrowed and must outlive the backend.
    explicit X11AxBackend(WindowSource& windows) : m_windows(windows) {}

    bool isTrusted() const override { return true; }
    AxElementRef applicationElement(qint64 pid) override;
    AxRead attribute(const AxElementRef& element, const QString& name) override;
    AxRead attributeValues(const AxElementRef& element, const QString& name, int index, int maxCount) override;
    bool setAttribute(const AxElementRef&, const QString&, const AxValue&) override { return false; }

    // One window, or the application itself.
    struct Element;

private:
    WindowSource& m_windows;
};
