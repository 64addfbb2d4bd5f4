#pragma once

#include "shell/base/PopoverContent.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>

class CustomPopover;
class QLabel;
class StyledButton;

// The content of the popover that asks for permission to read window details: a message and a
// button that opens the system's settings for it.
class AccessibilityPopoverController : public PopoverContent {
    Q_OBJECT
public:
    explicit AccessibilityPopoverController(QWidget* parent = nullptr);

    QLabel* message() const { return m_message; }
    StyledButton* showSettingsButton() const { return m_showSettingsButton; }
    // What opens the settings; its outcome is not checked.
    void setOnShowSettings(std::function<void()> callback) { m_onShowSettings = std::move(callback); }

    void onShowSettingsBtn();

private:
    QLabel* m_message;
    StyledButton* m_showSettingsButton;
    std::function<void()> m_onShowSettings;
};

// Shows the permission popover while the window backend says the program is not trusted, checks
// again every second, and closes the popover once the permission is granted. A backend that trusts
// the program from the start never shows it.
class AccessibilityPermissionWatcher : public QObject {
    Q_OBJECT
public:
    static constexpr int recheckIntervalMs = 1000;

    // The anchor gives the widget and rectangle the popover opens at.
    AccessibilityPermissionWatcher(std::function<bool()> isTrusted, CustomPopover* popover,
                                   std::function<std::pair<QWidget*, QRect>()> anchor, QObject* parent = nullptr);

    // Looks at the permission now; while it is missing, again after a second.
    void check();
    bool isWaiting() const { return m_recheck.isActive(); }

private:
    std::function<bool()> m_isTrusted;
    QPointer<CustomPopover> m_popover;
    std::function<std::pair<QWidget*, QRect>()> m_anchor;
    QTimer m_recheck;
};
