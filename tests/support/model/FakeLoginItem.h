#pragma once

#include "core/LoginItem.h"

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
