#pragma once

#include "platform/ApplicationIdentity.h"
#include "platform/WindowSource.h"

#include <QObject>

// The application in front and the news that another one came to the front.
class Workspace : public QObject {
    Q_OBJECT
public:
    // Both are borrowed and must outlive the workspace.
    Workspace(WindowSource& windows, const ApplicationIdentity& identity, QObject* parent = nullptr);

    // None when no application is in front (or the window system is gone). Virtual so that tests can
    // put any application in front, also ones no window could describe.
    virtual std::optional<RunningApplication> frontmostApplication();
    // The stretches in which the window manager named no window active, timed on the window system's
    // clock.
    const NoActiveWindowStretches& noActiveWindowStretches() const { return m_windows.noActiveWindowStretches(); }

signals:
    // Another application (or none) came to the front than the one last named, to whoever asked (the
    // tracker's pass) or on the window system's report before; switching windows inside one application
    // is not an activation.
    void applicationActivated();

private:
    std::optional<RunningApplication> applicationInFront();
    void handleActiveWindowChanged();

    WindowSource& m_windows;
    const ApplicationIdentity& m_identity;
    // A pass may find none in front in a moment whose report comes only after the window is back: the
    // window's return is news to the pass, though the report finds the window it found before.
    std::optional<RunningApplication> m_lastNamed;
};
