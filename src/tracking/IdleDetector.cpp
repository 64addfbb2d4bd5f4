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
#include <utility>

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
    const double now = monotonicNow();
    look(now);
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
        m_away.reset();
    if (!category) {
        Log::warn(QStringLiteral("NIL FROM LOCATOR"));
        return false;
    }
    if (!category->canBeIdle()) {
        m_idleCanBeginAt = std::numeric_limits<double>::infinity();
        return false;
    }
    const double limit = limitSeconds();
    // Asked by the store's check and at every pass: while the last input seen is recent enough, the
    // user cannot have been away for the limit yet, and the desktop need not be asked.
    if (m_away || !m_inputSeenAt || now < *m_inputSeenAt || now - *m_inputSeenAt > limit) {
        measure(now);
        if (m_away)
            return true;
    }
    m_idleCanBeginAt = *m_inputSeenAt + limit;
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
    const double now = monotonicNow();
    look(now);
    const double seconds = measure(now);
    return qint64(m_away ? now - m_away->since : seconds);
}

void IdleDetector::look(double now)
{
    const std::optional<double> before = std::exchange(m_lastLookAt, now);
    if (!before || now - *before <= limitSeconds())
        return;
    if (m_away)
        m_away->foundAt = now;
    else
        beginAway(lastInputKnown(), now);
}

double IdleDetector::lastInputKnown() const
{
    return std::max({m_inputSeenAt.value_or(-std::numeric_limits<double>::infinity()), m_lastKeyboardUse,
                     m_lastMouseLocationChange});
}

void IdleDetector::beginAway(double since, double now)
{
    m_away = Away{since, now};
    m_lastIdleDuration = qint64(now - since);
}

void IdleDetector::endAway(double inputAt)
{
    // The time away runs from the input before it to the one that ended it.
    m_lastIdleDuration = std::max(m_lastIdleDuration, qint64(inputAt - m_away->since));
    m_lastTimeAway = MonotonicSpan{qint64(std::llround(m_away->since * 1000)), qint64(std::llround(inputAt * 1000))};
    m_away.reset();
}

double IdleDetector::measure(double now)
{
    const double seconds =
        m_state.mouseKeyboardMode() ? mouseKeyboardSecondsWithoutInput(now) : m_input.secondsSinceLastInput();
    noteSecondsWithoutInput(now, seconds);
    return seconds;
}

void IdleDetector::noteSecondsWithoutInput(double now, double seconds)
{
    const double inputAt = now - seconds;
    m_inputSeenAt = inputAt;
    const qint64 duration = qint64(seconds);
    if (m_away) {
        if (inputAt > m_away->foundAt) {
            endAway(inputAt);
            return;
        }
        // While the user counts as away the store's check and the passes measure every few seconds:
        // input in between would have shown. A desktop idle time that grew less than the monotonic
        // clock did not count a suspend.
        m_lastIdleDuration = std::max(duration, qint64(now - m_away->since));
        return;
    }
    if (duration > qint64(limitSeconds())) {
        beginAway(inputAt, now);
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
    return qint64(mouseKeyboardSecondsWithoutInput(monotonicNow()));
}

double IdleDetector::mouseKeyboardSecondsWithoutInput(double now)
{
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
    return std::min(now - m_lastKeyboardUse, now - m_lastMouseLocationChange);
}

void IdleDetector::resetKeyboardLastUse()
{
    const double now = monotonicNow();
    look(now);
    m_lastKeyboardUse = now;
    // A key release is dated as it comes, also right after a suspend.
    if (m_away)
        endAway(now);
}

double IdleDetector::monotonicNow() const
{
    return double(m_clock.monotonicMs()) / 1000.0;
}

double IdleDetector::limitSeconds() const
{
    return double(m_state.minutesUntilIdle()) * 60;
}
