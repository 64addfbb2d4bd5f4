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

// An in-memory login item that counts what it was asked to do.
class FakeLoginItem final : public LoginItem {
public:
    explicit FakeLoginItem(bool active = false) : m_active(active) {}

    bool isActive() const override { return m_active; }
    bool activate() override
    {
        ++activations;
        m_active = true;
        return true;
    }
    bool deactivate() override
    {
        ++deactivations;
        m_active = false;
        return true;
    }

    int activations = 0;
    int deactivations = 0;

private:
    bool m_active;
};
