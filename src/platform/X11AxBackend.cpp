#include "platform/X11AxBackend.h"

#include "platform/WindowSource.h"

struct X11AxBackend::Element : AxElement {
    qint64 pid = 0;
    // None for the application itself.
    std::optional<WindowInfo> window;
};

namespace {

AxElementRef windowElement(qint64 pid, const WindowInfo& window)
{
    auto element = std::make_shared<X11AxBackend::Element>();
    element->pid = pid;
    element->window = window;
    return element;
}

} // namespace

AxElementRef X11AxBackend::applicationElement(qint64 pid)
{
    if (pid <= 0 || !m_windows.isAvailable())
        return nullptr;
    auto element = std::make_shared<Element>();
    element->pid = pid;
    return element;
}

AxRead X11AxBackend::attribute(const AxElementRef& element, const QString& name)
{
    const auto target = std::dynamic_pointer_cast<Element>(element);
    if (!target)
        return {{}, AxError::invalidElement};
    if (!target->window) {
        if (name == AxAttribute::role)
            return {AxRole::application};
        if (name == AxAttribute::focusedWindow) {
            const auto active = m_windows.activeWindow();
            if (active && active->processId == target->pid)
                return {windowElement(target->pid, *active)};
            const auto windows = m_windows.windowList(target->pid);
            if (!windows || windows->isEmpty())
                return {{}, AxError::noValue};
            return {windowElement(target->pid, windows->first())};
        }
        if (name == AxAttribute::windows) {
            const auto windows = m_windows.windowList(target->pid);
            if (!windows)
                return {{}, AxError::notAvailable};
            AxElementList elements;
            for (const WindowInfo& window : *windows)
                elements << windowElement(target->pid, window);
            return {elements};
        }
        return {{}, AxError::notAvailable};
    }
    const WindowInfo& window = *target->window;
    if (name == AxAttribute::role)
        return {AxRole::window};
    if (name == AxAttribute::title)
        return window.title.isEmpty() ? AxRead{{}, AxError::noValue} : AxRead{window.title};
    if (name == AxAttribute::position)
        return {QPointF(window.bounds.topLeft())};
    if (name == AxAttribute::size)
        return {QSizeF(window.bounds.size())};
    return {{}, AxError::notAvailable};
}

AxRead X11AxBackend::attributeValues(const AxElementRef& element, const QString& name, int index, int maxCount)
{
    return sliceOfList(attribute(element, name), index, maxCount);
}
