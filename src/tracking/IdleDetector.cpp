#include "tracking/IdleDetector.h"

#include "core/Clock.h"
#include "core/Log.h"
#include "core/NexadorRequests.h"
#include "core/State.h"
#include "core/Tools.h"
#include "platform/InputSource.h"

#include <algorithm>

IdleDetector::IdleDetector(State& state, InputSource& input, const Clock& clock, Nexador& locator, QObject* parent)
    : QObject(parent), m_state(state), m_input(input), m_clock(clock), m_locator(locator),
      m_lastMouseLocationChange(clock.nowSeconds()), m_lastKeyboardUse(clock.nowSeconds())
{
    connect(&m_input, &InputSource::keyReleased, this, &IdleDetector::resetKeyboardLastUse);
}

IdleDetector::IdleDetector(State& state, InputSource& input, const Clock& clock)
    : IdleDetector(state, input, clock, Nexador::shared())
{
}

std::function<std::unique_ptr<IdleSource>(State&)> IdleDetector::factory(InputSource& input, const Clock& clock)
{
    return [&input, &clock](State& state) { return std::make_unique<IdleDetector>(state, input, clock); };
}

const QStringList& IdleDetector::idleApps()
{
    // A locker without a desktop entry is identified by its lower-case window class.
    return InputSource::screenLockerClasses();
}

bool IdleDetector::idle()
{
    const auto& record = m_state.currentRecord();
    if (!record)
        return true;
    if (m_input.isAlwaysIdle())
        return true;
    const auto& app = record->activityRecord().app();
    if (app && Tools::stringIsEqualToAny(app->bundleId().toLower(), idleApps()))
        return true;

    const auto category = m_locator.request(ReqCategoryRecord(record->activityRecord().categoryId()));
    if (!category) {
        Log::warn(QStringLiteral("NIL FROM LOCATOR"));
        return false;
    }
    return category->canBeIdle() && idleDuration() > qint64(m_state.minutesUntilIdle()) * 60;
}

qint64 IdleDetector::idleDuration()
{
    const qint64 duration = m_state.mouseKeyboardMode() ? mouseKeyboardIdleTime() : systemIdleTime();
    if (duration > 1)
        m_lastIdleDuration = duration;
    return duration;
}

qint64 IdleDetector::systemIdleTime() const
{
    return qint64(m_input.secondsSinceLastInput());
}

qint64 IdleDetector::mouseKeyboardIdleTime()
{
    const double now = m_clock.nowSeconds();
    if (const auto location = m_input.pointerLocation()) {
        const QPointF point(*location);
        if (Tools::distanceBetween(m_lastMouseLocation, point) > pointerJitter) {
            m_lastMouseLocation = point;
            m_lastMouseLocationChange = now;
        }
    }
    return std::min(qint64(now - m_lastKeyboardUse), qint64(now - m_lastMouseLocationChange));
}

void IdleDetector::resetKeyboardLastUse()
{
    m_lastKeyboardUse = m_clock.nowSeconds();
}
