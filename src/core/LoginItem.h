#pragma once

// The operating system's "start this program at login" entry for the application.
class LoginItem {
public:
    virtual ~LoginItem() = default;

    virtual bool isActive() const = 0;
    // Both report whether the entry is now in the wanted state; a failure is logged by the implementation.
    virtual bool activate() = 0;
    virtual bool deactivate() = 0;
};
