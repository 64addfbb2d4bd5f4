#include "platform/Workspace.h"

namespace {

bool sameApplication(const std::optional<RunningApplication>& a, const std::optional<RunningApplication>& b)
{
    if (!a || !b)
        return !a && !b;
    return a->bundleIdentifier == b->bundleIdentifier && a->processId == b->processId;
}

} // namespace

Workspace::Workspace(WindowSource& windows, const ApplicationIdentity& identity, QObject* parent)
    : QObject(parent), m_windows(windows), m_identity(identity)
{
    connect(&m_windows, &WindowSource::activeWindowChanged, this, &Workspace::handleActiveWindowChanged);
    m_lastNamed = applicationInFront();
}

std::optional<RunningApplication> Workspace::frontmostApplication()
{
    m_lastNamed = applicationInFront();
    return m_lastNamed;
}

std::optional<RunningApplication> Workspace::applicationInFront()
{
    const std::optional<WindowInfo> window = m_windows.activeWindow();
    if (!window)
        return std::nullopt;
    return m_identity.applicationFor(*window);
}

void Workspace::handleActiveWindowChanged()
{
    std::optional<RunningApplication> active = applicationInFront();
    const bool changed = !sameApplication(active, m_lastNamed);
    m_lastNamed = std::move(active);
    if (changed)
        emit applicationActivated();
}
