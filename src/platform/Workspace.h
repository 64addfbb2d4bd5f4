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

signals:
    // Another application (or none) came to the front; switching windows inside one application is
    // not an activation.
    void applicationActivated();

private:
    void handleActiveWindowChanged();

    WindowSource& m_windows;
    const ApplicationIdentity& m_identity;
    std::optional<RunningApplication> m_lastActive;
};
