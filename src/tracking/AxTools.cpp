#include "tracking/AxTools.h"

#include <cmath>

namespace {

constexpr int maxWindowsRead = 999;
constexpr float windowMatchTolerance = 4.0f;

template <typename T> std::optional<T> valueAs(const AxRead& read)
{
    if (read.error != AxError::success)
        return std::nullopt;
    if (const auto* value = std::get_if<T>(&read.value))
        return *value;
    return std::nullopt;
}

std::optional<QString> nonEmpty(const std::optional<QString>& text)
{
    if (text && !text->isEmpty())
        return text;
    return std::nullopt;
}

} // namespace

std::optional<QString> AxTools::text(const AxElementRef& target, const QString& name) const
{
    if (!target)
        return std::nullopt;
    return valueAs<QString>(m_backend.attribute(target, name));
}

std::optional<bool> AxTools::flag(const AxElementRef& target, const QString& name) const
{
    if (!target)
        return std::nullopt;
    return valueAs<bool>(m_backend.attribute(target, name));
}

AxElementRef AxTools::element(const AxElementRef& target, const QString& name) const
{
    if (!target)
        return nullptr;
    return valueAs<AxElementRef>(m_backend.attribute(target, name)).value_or(nullptr);
}

std::optional<AxElementList> AxTools::elements(const AxElementRef& target, const QString& name) const
{
    if (!target)
        return std::nullopt;
    return valueAs<AxElementList>(m_backend.attribute(target, name));
}

AxElementRef AxTools::createAxApp(qint64 pid) const
{
    return m_backend.applicationElement(pid);
}

void AxTools::switchElectronManualAccessibility(const AxElementRef& application, bool on) const
{
    if (application)
        m_backend.setAttribute(application, AxAttribute::manualAccessibility, on);
}

AxElementRef AxTools::findFocusedAXWindow(const AxElementRef& application) const
{
    return element(application, AxAttribute::focusedWindow);
}

AxElementRef AxTools::findAXWindowBySizeAndTitle(const AxElementRef& application, const std::optional<QString>& title,
                                                 const QRectF& bounds) const
{
    if (!application)
        return nullptr;
    const auto windows =
        valueAs<AxElementList>(m_backend.attributeValues(application, AxAttribute::windows, 0, maxWindowsRead));
    if (!windows)
        return nullptr;
    const auto near = [](double a, double b) {
        return std::fabs(static_cast<float>(a) - static_cast<float>(b)) < windowMatchTolerance;
    };
    for (const AxElementRef& window : *windows) {
        if (!checkIfElement(window, AxRole::window))
            continue;
        const auto windowTitle = text(window, AxAttribute::title);
        const auto position = valueAs<QPointF>(m_backend.attribute(window, AxAttribute::position));
        const auto size = valueAs<QSizeF>(m_backend.attribute(window, AxAttribute::size));
        // A window that cannot describe itself ends the search: the list is not trusted further.
        if (!windowTitle || !position || !size)
            return nullptr;
        const bool sameFrame = near(std::fabs(position->x()), std::fabs(bounds.x())) &&
                               near(std::fabs(position->y()), std::fabs(bounds.y())) &&
                               near(size->width(), bounds.width()) && near(size->height(), bounds.height());
        if (sameFrame && title && *title == *windowTitle)
            return window;
    }
    return nullptr;
}

AxElementRef AxTools::copyInnerElementFrom(const AxElementRef& start, const AxPath& hierarchy) const
{
    if (hierarchy.isEmpty() || !start)
        return nullptr;
    AxElementRef current = start;
    for (const AxPathStep& step : hierarchy) {
        const auto children = elements(current, AxAttribute::children);
        if (!children)
            return nullptr;
        const qsizetype count = children->size();
        if (step.levelCount && *step.levelCount != count)
            return nullptr;
        int skip = step.skipSiblings;
        AxElementRef taken;
        for (qsizetype i = 0; i < count && !taken; ++i) {
            if (step.previousNeighborRole &&
                (i == 0 || !checkIfElement(children->at(i - 1), *step.previousNeighborRole)))
                continue;
            if (step.nextNeighborRole && i != count - 1 && !checkIfElement(children->at(i + 1), *step.nextNeighborRole))
                continue;
            if (!checkIfElement(children->at(i), step.role))
                continue;
            if (skip == 0)
                taken = children->at(i);
            else
                --skip;
        }
        if (!taken)
            return nullptr;
        current = taken;
    }
    return current;
}

std::optional<QString> AxTools::titleFromContainer(const AxElementRef& target) const
{
    return nonEmpty(text(target, AxAttribute::title));
}

std::optional<QString> AxTools::labelFromContainer(const AxElementRef& target) const
{
    return nonEmpty(text(target, AxAttribute::description));
}

bool AxTools::checkIfElement(const AxElementRef& target, const QString& role) const
{
    const auto actual = text(target, AxAttribute::role);
    return actual && *actual == role;
}
