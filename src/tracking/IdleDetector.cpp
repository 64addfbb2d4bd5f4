#include "tracking/IdleDetector.h"

#include "core/Clock.h"
#include "core/Log.h"
#include "core/NexadorRequests.h"
#include "core/State.h"
#include "core/Tools.h"
#include "platform/InputSource.h"

#include <algorithm>
#include <cmath>
#include <limits>

IdleDetector::IdleDetector(State& state, InputSource& input, const Clock& clock, Nexador& locator, QObject* parent)
    : QObject(parent), m_state(state), m_input(input), m_clock(clock), m_locator(locator),
      m_lastMouseLocationChange(monotonicNow()), m_lastPointerLook(monotonicNow()), m_lastKeyboardUse(monotonicNow())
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
    m_idleCanBeginAt.reset();
    const auto& record = m_state.currentRecord();
    if (!record)
        return true;
    if (m_input.isAlwaysIdle())
        return true;
    const auto& app = record->activityRecord().app();
    if (app && Tools::stringIsEqualToAny(app->bundleId().toLower(), idleApps()))
        return true;

    const auto category = m_locator.request(ReqCategoryRecord(record->activityRecord().categoryId()));
    // Either way the user counts as at the computer without a measure: a time away is over unseen.
    if (!category || !category->canBeIdle())
        m_awaySince.reset();
    if (!category) {
        Log::warn(QStringLiteral("NIL FROM LOCATOR"));
        return false;
    }
    if (!category->canBeIdle()) {
        m_idleCanBeginAt = std::numeric_limits<double>::infinity();
        return false;
    }
    const qint64 limit = qint64(m_state.minutesUntilIdle()) * 60;
    // Asked by the store's check and at every pass: while the last input seen is recent enough, the
    // user cannot have been away for the limit yet, and the desktop need not be asked.
    const double now = monotonicNow();
    if (!m_inputSeenAt || now < *m_inputSeenAt || now - *m_inputSeenAt > double(limit)) {
        if (idleDuration() > limit)
            return true;
    }
    m_idleCanBeginAt = *m_inputSeenAt + double(limit);
    return false;
}

qint64 IdleDetector::secondsBeforeIdleCanBegin() const
{
    if (!m_idleCanBeginAt)
        return 0;
    if (std::isinf(*m_idleCanBeginAt))
        return std::numeric_limits<qint64>::max();
    return std::max<qint64>(0, qint64(std::ceil(*m_idleCanBeginAt - monotonicNow())));
}

qint64 IdleDetector::idleDuration()
{
    const qint64 duration = m_state.mouseKeyboardMode() ? mouseKeyboardIdleTime() : systemIdleTime();
    noteIdleDuration(monotonicNow(), duration);
    return duration;
}

void IdleDetector::noteIdleDuration(double now, qint64 duration)
{
    m_inputSeenAt = now - double(duration);
    const qint64 away = qint64(m_state.minutesUntilIdle()) * 60;
    if (duration > away) {
        // While the user counts as away the store's check and the passes measure every few seconds:
        // input in between would have shown. A desktop idle time that grew less than the monotonic
        // clock did not count a suspend.
        if (!m_awaySince)
            m_awaySince = m_inputSeenAt;
        m_lastIdleDuration = std::max(duration, qint64(now - *m_awaySince));
        return;
    }
    if (m_awaySince) {
        // Back: the time away runs from the input before it to the one that ended it.
        m_lastIdleDuration = std::max(m_lastIdleDuration, qint64(*m_inputSeenAt - *m_awaySince));
        m_awaySince.reset();
        return;
    }
    if (duration > 1)
        m_lastIdleDuration = duration;
}

qint64 IdleDetector::systemIdleTime() const
{
    return qint64(m_input.secondsSinceLastInput());
}

qint64 IdleDetector::mouseKeyboardIdleTime()
{
    const double now = monotonicNow();
    if (const auto location = m_input.pointerLocation()) {
        const QPointF point(*location);
        if (Tools::distanceBetween(m_lastMouseLocation, point) > pointerJitter) {
            m_lastMouseLocation = point;
            // A move found long after the last look happened no later than the desktop's last input
            // of any kind and no earlier than that look.
            double movedAt = now;
            if (now - m_lastPointerLook > pointerLookGap)
                movedAt = std::clamp(now - m_input.secondsSinceLastInput(), m_lastPointerLook, now);
            m_lastMouseLocationChange = movedAt;
        }
        m_lastPointerLook = now;
    }
    return std::min(qint64(now - m_lastKeyboardUse), qint64(now - m_lastMouseLocationChange));
}

void IdleDetector::resetKeyboardLastUse()
{
    m_lastKeyboardUse = monotonicNow();
}

double IdleDetector::monotonicNow() const
{
    return double(m_clock.monotonicMs()) / 1000.0;
}
