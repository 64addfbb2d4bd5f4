#pragma once

#include "platform/InputSource.h"

// An input source whose answers tests set directly.
class FakeInputSource final : public InputSource {
    Q_OBJECT
public:
    using InputSource::InputSource;

    double secondsSinceLastInput() const override { return m_secondsSinceLastInput; }
    std::optional<QPoint> pointerLocation() const override { return m_pointerLocation; }
    bool isAlwaysIdle() const override { return m_alwaysIdle; }

    void setSecondsSinceLastInput(double seconds) { m_secondsSinceLastInput = seconds; }
    void setPointerLocation(std::optional<QPoint> location) { m_pointerLocation = location; }
    void setAlwaysIdle(bool alwaysIdle) { m_alwaysIdle = alwaysIdle; }
    // Behaves as if the user released a key in some application.
    void releaseKey() { emit keyReleased(); }

private:
    double m_secondsSinceLastInput = 0;
    std::optional<QPoint> m_pointerLocation = QPoint(0, 0);
    bool m_alwaysIdle = false;
};
