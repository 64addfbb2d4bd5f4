#pragma once

#include "core/IdleSource.h"

#include <QObject>
#include <QPointF>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class Clock;
class InputSource;
class Nexador;
class State;

// Decides whether the user counts as idle and for how long there has been no input. In
// mouse-and-keyboard mode (the setting mouseKeyboardMode) it watches key releases in any application
// and pointer moves of more than 5 px itself; otherwise it takes the desktop's own idle time. The
// category of the activity in front decides whether being idle counts at all: a category that cannot
// be idle (a video, a meeting) keeps the user active however long there is no input.
//
// Input is timed on the monotonic clock (the desktop's own idle time is counted on the X server's), never
// on the wall clock: a time service or a resumed virtual machine that sets the clock ahead or back is no
// time away and no input.
class IdleDetector final : public QObject, public IdleSource {
    Q_OBJECT
public:
    // Pointer moves up to this many pixels are jitter, not use.
    static constexpr double pointerJitter = 5.0;

    // The store owns the detector; the input source, the clock and the locator must outlive it.
    IdleDetector(State& state, InputSource& input, const Clock& clock, Nexador& locator, QObject* parent = nullptr);
    IdleDetector(State& state, InputSource& input, const Clock& clock);

    // What the settings store is given to make its detector.
    static std::function<std::unique_ptr<IdleSource>(State&)> factory(InputSource& input, const Clock& clock);

    // The application identifiers in front of which the user is idle at once: the screen lockers.
    static const QStringList& idleApps();

    // True without a current record, with the screen locked, the screen saver running or a locker in
    // front, and when the current activity's category can be idle and the user is away: there was no
    // input for longer than the store's minutesUntilIdle, or the computer slept since the last input
    // (see look()). Until that long has passed since the input last measured, it answers without asking
    // the desktop.
    bool idle() override;
    // Seconds without input by the mode's measure; while the user is away, from the input before they
    // left, so time the desktop's idle time leaves out (a suspend) still counts. Remembered as the last
    // idle duration when above 1; the input that ends a time away makes that the whole time from the
    // input before it to that one.
    qint64 idleDuration() override;
    qint64 lastIdleDuration() const override { return m_lastIdleDuration; }
    std::optional<MonotonicSpan> lastTimeAway() const override { return m_lastTimeAway; }
    // From the last answer: the input last measured plus the limit; without end when the category
    // in front cannot be idle. A new window in front or a locker is seen by the next question.
    qint64 secondsBeforeIdleCanBegin() const override;

    // Whole seconds since the desktop last saw input of any kind.
    qint64 systemIdleTime() const;
    // Whole seconds since the last key release or pointer move of more than 5 px, whichever is later.
    // Samples the pointer: a move is only seen when this is asked.
    qint64 mouseKeyboardIdleTime();

    void resetKeyboardLastUse();

private:
    // The user is away from the input before they left; input seen later than the moment that was
    // found ends it.
    struct Away {
        double since;
        double foundAt;
    };

    // Seconds on the monotonic clock: every moment below is one of them.
    double monotonicNow() const;
    double limitSeconds() const;
    // Every question and every key release shows the program running; the tracker asks every few
    // seconds. Nothing seen for longer than the limit on the monotonic clock, which counts a suspend,
    // means the computer slept (or the program was held): the user counts as away from the last input
    // before it. The desktop's idle time leaves a suspend out and cannot date input against it, so
    // only input later than this look ends the time away.
    void look(double now);
    // The latest input known: the last measure's, the last key release, the last pointer move seen.
    double lastInputKnown() const;
    void beginAway(double since, double now);
    void endAway(double inputAt);
    // Measures the seconds without input by the mode (with their fraction) and notes them: the user
    // goes away, comes back, or the last idle duration.
    double measure(double now);
    void noteSecondsWithoutInput(double now, double seconds);
    double mouseKeyboardSecondsWithoutInput(double now);

    State& m_state;
    InputSource& m_input;
    const Clock& m_clock;
    Nexador& m_locator;
    // Looks at the pointer further apart than this date a move they find by the desktop's idle time.
    static constexpr double pointerLookGap = 1.5;

    QPointF m_lastMouseLocation;
    double m_lastMouseLocationChange;
    double m_lastPointerLook;
    // When the user last gave input as last measured; none before the first measure.
    std::optional<double> m_inputSeenAt;
    // None while the user is at the computer.
    std::optional<Away> m_away;
    // The last question or key release; none before the first.
    std::optional<double> m_lastLookAt;
    std::optional<MonotonicSpan> m_lastTimeAway;
    // When idle time could begin at the earliest, as the last answer of not idle found it.
    std::optional<double> m_idleCanBeginAt;
    double m_lastKeyboardUse;
    qint64 m_lastIdleDuration = 0;
};
