#pragma once

#include "platform/AxBackend.h"
#include "tracking/AxPath.h"

#include <QRectF>

// Reads other applications' element trees for the tracker: the application and window to read,
// the walk of a path below a window, titles and labels.
class AxTools {
public:
    explicit AxTools(AxBackend& backend) : m_backend(backend) {}

    AxBackend& backend() const { return m_backend; }

    AxElementRef createAxApp(qint64 pid) const;
    // Applications built on a web-runtime shell expose their tree only when asked to.
    void switchElectronManualAccessibility(const AxElementRef& application, bool on) const;
    AxElementRef findFocusedAXWindow(const AxElementRef& application) const;
    // The first window whose title is title and whose position and size are within 4 points of bounds.
    AxElementRef findAXWindowBySizeAndTitle(const AxElementRef& application, const std::optional<QString>& title,
                                            const QRectF& bounds) const;
    // The element the path reaches below start, never start itself; nullptr when a step finds nothing.
    AxElementRef copyInnerElementFrom(const AxElementRef& start, const AxPath& hierarchy) const;
    // The element's "AXTitle" when it is a text of at least one character.
    std::optional<QString> titleFromContainer(const AxElementRef& element) const;
    // The element's "AXDescription" when it is a text of at least one character.
    std::optional<QString> labelFromContainer(const AxElementRef& element) const;
    bool checkIfElement(const AxElementRef& element, const QString& role) const;

    // Small typed reads: nothing when the attribute cannot be read or has another kind.
    std::optional<QString> text(const AxElementRef& element, const QString& name) const;
    std::optional<bool> flag(const AxElementRef& element, const QString& name) const;
    AxElementRef element(const AxElementRef& element, const QString& name) const;
    std::optional<AxElementList> elements(const AxElementRef& element, const QString& name) const;

private:
    AxBackend& m_backend;
};
