#include "IdleTestSupport.h"

#include "LogCapture.h"

#include "FakeInputSource.h"
#include "TestNames.h"

#include "core/Notifications.h"

#include <gtest/gtest.h>

namespace {

constexpr int workCategory = 7;
constexpr int meetingCategory = 8;
constexpr int unknownCategory = 99;

class IdleDetectorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        rig.categories.add(workCategory, true);
        rig.categories.add(meetingCategory, false);
        ASSERT_NE(rig.detector, nullptr);
    }

    void useSystemIdleTime() { rig.state->setMouseKeyboardMode(false); }
    // At work in the idle mode, taken as idle after five minutes without input; every change the
    // store's check relays is noted with the idle state it then finds.
    void workWatchingChanges(bool mouseKeyboardMode)
    {
        rig.state->setMouseKeyboardMode(mouseKeyboardMode);
        rig.state->setMinutesUntilIdle(5);
        rig.trackActivity(workCategory);
        rig.center.observe(Notifications::idleStateChanged, &changeObserver,
                           [this](const Notification&) { changes.append(rig.state->idle()); });
    }

    FakeInputSource input;
    IdleRig rig{input};
    QObject changeObserver;
    QList<bool> changes;
};

} // namespace

TEST_F(IdleDetectorTest, WithoutACurrentRecordTheUserIsIdle)
{
    EXPECT_TRUE(rig.detector->idle());
    EXPECT_TRUE(rig.state->idle());
    rig.clock.advance(42);
    EXPECT_EQ(rig.state->idleDuration(), 42);
}

TEST_F(IdleDetectorTest, ALockedScreenMakesTheUserIdleAtOnce)
{
    useSystemIdleTime();
    rig.trackActivity(workCategory);
    EXPECT_FALSE(rig.detector->idle());
    input.setAlwaysIdle(true);
    EXPECT_TRUE(rig.detector->idle());
}

TEST_F(IdleDetectorTest, AScreenLockerInFrontMakesTheUserIdleAtOnce)
{
    for (const QString& bundleId : {QStringLiteral("i3lock"), QStringLiteral("XScreenSaver")}) {
        SCOPED_TRACE(bundleId.toStdString());
        rig.trackActivity(meetingCategory, bundleId);
        EXPECT_TRUE(rig.detector->idle());
    }
}

TEST_F(IdleDetectorTest, IdleOnlyAfterMoreThanTheIdleMinutesInACategoryThatCanBeIdle)
{
    useSystemIdleTime();
    rig.state->setMinutesUntilIdle(5);
    struct Row {
        int category;
        double secondsWithoutInput;
        bool idle;
    };
    const Row rows[] = {
        {workCategory, 0, false},        {workCategory, 300, false}, {workCategory, 300.9, false},
        {workCategory, 301, true},       {workCategory, 7200, true}, {meetingCategory, 301, false},
        {meetingCategory, 86400, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(QStringLiteral("category %1, %2 s").arg(row.category).arg(row.secondsWithoutInput).toStdString());
        // Each row on a detector of its own, so the input an earlier row measured says nothing.
        IdleRig fresh{input};
        fresh.categories.add(workCategory, true);
        fresh.categories.add(meetingCategory, false);
        fresh.state->setMouseKeyboardMode(false);
        fresh.state->setMinutesUntilIdle(5);
        fresh.trackActivity(row.category);
        input.setSecondsSinceLastInput(row.secondsWithoutInput);
        EXPECT_EQ(fresh.detector->idle(), row.idle);
    }
}

// The question comes every second and at every pass; while the input last measured is less than the
// limit ago the answer is known without asking the desktop. The fake's idle time is set out of step
// with the clock here to show when it is asked.
TEST_F(IdleDetectorTest, UntilTheLimitHasPassedSinceTheLastInputSeenTheDesktopIsNotAsked)
{
    for (const bool systemMode : {true, false}) {
        SCOPED_TRACE(systemMode ? "system idle time" : "mouse and keyboard");
        rig.state->setMouseKeyboardMode(!systemMode);
        rig.state->setMinutesUntilIdle(1);
        rig.trackActivity(workCategory);
        input.setSecondsSinceLastInput(0);
        input.releaseKey();
        EXPECT_FALSE(rig.detector->idle());

        rig.clock.advance(60);
        input.setSecondsSinceLastInput(10000);
        EXPECT_FALSE(rig.detector->idle()) << "the desktop was asked before the limit";
        // A clock set back proves nothing about the input: the desktop is asked.
        rig.clock.advance(-120);
        EXPECT_EQ(rig.detector->idle(), systemMode);
        rig.clock.advance(181);
        EXPECT_TRUE(rig.detector->idle());
        rig.clock.advance(86400);
    }
}

// The store's check sleeps as long as nothing but time passing could make the user idle; the answer of
// not idle says how long that is, the answer of idle leaves nothing to foresee.
TEST_F(IdleDetectorTest, TheTimeBeforeIdleCanBeginFollowsTheLastAnswer)
{
    useSystemIdleTime();
    rig.state->setMinutesUntilIdle(5);
    rig.trackActivity(workCategory);
    input.setSecondsSinceLastInput(100);
    EXPECT_FALSE(rig.detector->idle());
    EXPECT_EQ(rig.detector->secondsBeforeIdleCanBegin(), 200);
    rig.clock.advance(50);
    EXPECT_EQ(rig.detector->secondsBeforeIdleCanBegin(), 150);
    rig.clock.advance(200);
    EXPECT_EQ(rig.detector->secondsBeforeIdleCanBegin(), 0);

    input.setSecondsSinceLastInput(400);
    EXPECT_TRUE(rig.detector->idle());
    EXPECT_EQ(rig.detector->secondsBeforeIdleCanBegin(), 0);

    // A category that cannot be idle keeps the user active however long the wait.
    rig.trackActivity(meetingCategory);
    EXPECT_FALSE(rig.detector->idle());
    EXPECT_GE(rig.detector->secondsBeforeIdleCanBegin(), 86400);

    rig.state->setCurrentRecord(std::nullopt);
    EXPECT_TRUE(rig.detector->idle());
    EXPECT_EQ(rig.detector->secondsBeforeIdleCanBegin(), 0);
}

// Looks at the pointer come seconds apart or minutes apart; a move found after a long gap happened no
// later than the desktop's last input and no earlier than the last look.
TEST_F(IdleDetectorTest, APointerMoveFoundLateIsDatedByTheDesktopsLastInput)
{
    input.setPointerLocation(QPoint(100, 100));
    rig.detector->mouseKeyboardIdleTime();
    input.releaseKey();
    struct Row {
        const char* what;
        double secondsSinceLastLook;
        double desktopIdleSeconds;
        qint64 idleSeconds;
    };
    const Row rows[] = {
        {"a look a second later dates the move now", 1, 0.5, 0},
        {"a late look dates it by the desktop", 200, 150, 150},
        {"never before the last look", 200, 1000, 200},
        {"never after now", 200, -5, 0},
    };
    int step = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        rig.clock.advance(86400);
        input.releaseKey();
        rig.detector->mouseKeyboardIdleTime();
        rig.clock.advanceMs(qint64(row.secondsSinceLastLook * 1000));
        input.setSecondsSinceLastInput(row.desktopIdleSeconds);
        input.setPointerLocation(QPoint(100 + 50 * (++step % 2), 100));
        EXPECT_EQ(rig.detector->mouseKeyboardIdleTime(), row.idleSeconds);
    }
}

TEST_F(IdleDetectorTest, ACategoryTheLocatorCannotGiveCountsAsActive)
{
    useSystemIdleTime();
    input.setSecondsSinceLastInput(100000);
    rig.trackActivity(unknownCategory);
    LogCapture log;
    EXPECT_FALSE(rig.detector->idle());
    EXPECT_TRUE(log.lines().contains(QStringLiteral("NIL FROM LOCATOR")));
}

TEST_F(IdleDetectorTest, SystemModeTakesTheDesktopIdleTimeInWholeSeconds)
{
    useSystemIdleTime();
    input.setSecondsSinceLastInput(12.8);
    EXPECT_EQ(rig.detector->systemIdleTime(), 12);
    EXPECT_EQ(rig.detector->idleDuration(), 12);
}

TEST_F(IdleDetectorTest, PointerMovesOfMoreThanFivePixelsResetTheMouseIdleTime)
{
    input.setPointerLocation(QPoint(100, 100));
    rig.detector->mouseKeyboardIdleTime(); // the first sample is a move away from the origin
    rig.clock.advance(100);
    EXPECT_EQ(rig.detector->mouseKeyboardIdleTime(), 100);

    input.setPointerLocation(QPoint(105, 100));
    rig.clock.advance(10);
    EXPECT_EQ(rig.detector->mouseKeyboardIdleTime(), 110) << "5 px is jitter";
    input.setPointerLocation(QPoint(103, 104));
    EXPECT_EQ(rig.detector->mouseKeyboardIdleTime(), 110) << "5 px diagonally is jitter too";

    // Distances are measured from where the pointer last counted as moved, so creeping adds up.
    input.setPointerLocation(QPoint(106, 100));
    EXPECT_EQ(rig.detector->mouseKeyboardIdleTime(), 0);
    rig.clock.advance(30);
    EXPECT_EQ(rig.detector->mouseKeyboardIdleTime(), 30);
}

TEST_F(IdleDetectorTest, KeyReleasesResetTheKeyboardIdleTime)
{
    input.setPointerLocation(QPoint(0, 0));
    rig.clock.advance(100);
    EXPECT_EQ(rig.state->idleDuration(), 100);
    input.releaseKey();
    EXPECT_EQ(rig.state->idleDuration(), 0);
    rig.clock.advanceMs(7500);
    EXPECT_EQ(rig.state->idleDuration(), 7);
}

TEST_F(IdleDetectorTest, AnUnreadablePointerCountsAsNotMoved)
{
    input.setPointerLocation(std::nullopt);
    rig.clock.advance(60);
    EXPECT_EQ(rig.detector->mouseKeyboardIdleTime(), 60);
}

TEST_F(IdleDetectorTest, MouseAndKeyboardModeIgnoresTheDesktopIdleTime)
{
    rig.trackActivity(workCategory);
    rig.state->setMinutesUntilIdle(1);
    input.setSecondsSinceLastInput(0);
    rig.clock.advance(61);
    EXPECT_TRUE(rig.detector->idle());
    input.setSecondsSinceLastInput(5000);
    input.releaseKey();
    EXPECT_FALSE(rig.detector->idle());
}

TEST_F(IdleDetectorTest, LastIdleDurationKeepsTheLastValueAboveOneSecond)
{
    useSystemIdleTime();
    // Short of the time after which the user counts as away.
    rig.state->setMinutesUntilIdle(10);
    EXPECT_EQ(rig.detector->lastIdleDuration(), 0);
    input.setSecondsSinceLastInput(1.9);
    rig.detector->idleDuration();
    EXPECT_EQ(rig.detector->lastIdleDuration(), 0);
    input.setSecondsSinceLastInput(420);
    rig.detector->idleDuration();
    input.setSecondsSinceLastInput(1);
    EXPECT_EQ(rig.detector->idleDuration(), 1);
    input.setSecondsSinceLastInput(0);
    EXPECT_EQ(rig.detector->idleDuration(), 0);
    EXPECT_EQ(rig.state->lastIdleDuration(), 420);
}

namespace {

// The wall clock is set ahead or back by four hours (a time service, a resumed virtual machine) while
// the user types, or while they are away; the monotonic clock and the desktop's idle time move on with
// real time alone.
struct ClockStepCase {
    const char* name;
    bool mouseKeyboardMode;
    qint64 stepSeconds;
    bool whileAway;
    friend void PrintTo(const ClockStepCase& step, std::ostream* out) { *out << step.name; }
};

class IdleDetectorClockStep : public IdleDetectorTest, public ::testing::WithParamInterface<ClockStepCase> {
protected:
    // A second of real time: the store's check (which relays a change of the idle state), then the
    // input of that second, if any.
    void second(bool typing)
    {
        rig.clock.advance(1);
        secondsSinceKey = typing ? 0 : secondsSinceKey + 1;
        input.setSecondsSinceLastInput(typing ? 0.4 : double(secondsSinceKey));
        rig.state->checkPrivateModeAndIdle();
        if (typing)
            input.releaseKey();
    }

    qint64 secondsSinceKey = 0;
};

} // namespace

TEST_P(IdleDetectorClockStep, AStepIsNeitherTimeAwayNorInput)
{
    const ClockStepCase& step = GetParam();
    workWatchingChanges(step.mouseKeyboardMode);

    for (int typed = 0; typed < 20; ++typed) {
        if (typed == 10 && !step.whileAway)
            rig.clock.stepWall(step.stepSeconds);
        second(true);
        ASSERT_TRUE(changes.isEmpty()) << "a step while typing counted as time away at second " << typed;
    }
    EXPECT_LE(rig.detector->lastIdleDuration(), 1);

    // Away for ten minutes: idle once more than five minutes passed since the last key, not earlier.
    for (int away = 1; away <= 600; ++away) {
        if (away == 120 && step.whileAway)
            rig.clock.stepWall(step.stepSeconds);
        second(false);
        ASSERT_EQ(changes.size(), away > 300 ? 1 : 0) << "after " << away << " s away";
    }
    EXPECT_EQ(changes, QList<bool>{true});
    second(true);
    second(true);
    EXPECT_EQ(changes, (QList<bool>{true, false}));
    // The time away as the offer of manual time reads it: ten minutes, not four hours more or less.
    EXPECT_GE(rig.state->lastIdleDuration(), 600);
    EXPECT_LE(rig.state->lastIdleDuration(), 601);
}

INSTANTIATE_TEST_SUITE_P(FourHours, IdleDetectorClockStep,
                         ::testing::Values(ClockStepCase{"AheadWhileTypingMouseKeyboard", true, 4 * 3600, false},
                                           ClockStepCase{"BackWhileTypingMouseKeyboard", true, -4 * 3600, false},
                                           ClockStepCase{"AheadWhileAwayMouseKeyboard", true, 4 * 3600, true},
                                           ClockStepCase{"BackWhileAwayMouseKeyboard", true, -4 * 3600, true},
                                           ClockStepCase{"AheadWhileTypingSystem", false, 4 * 3600, false},
                                           ClockStepCase{"BackWhileTypingSystem", false, -4 * 3600, false},
                                           ClockStepCase{"AheadWhileAwaySystem", false, 4 * 3600, true},
                                           ClockStepCase{"BackWhileAwaySystem", false, -4 * 3600, true}),
                         TestNames::ByName());

namespace {

// The lid is closed some time after the last key and opened an hour later. The monotonic clock counts
// the hour, the desktop's idle time does not (the X server counts on a clock that stops with the
// computer), and nothing runs while the computer sleeps. The user comes back with a key or the pointer,
// after the first check since waking or before it. The user is taken as idle after five minutes.
struct SuspendCase {
    const char* name;
    bool mouseKeyboardMode;
    // Seconds from the last key to the suspend.
    int closedAfter;
    // The store's check runs once after waking before the user is back.
    bool checkFirst;
    bool backWithAKey;
    friend void PrintTo(const SuspendCase& suspend, std::ostream* out) { *out << suspend.name; }
};

class IdleDetectorSuspend : public IdleDetectorTest, public ::testing::WithParamInterface<SuspendCase> {};

} // namespace

TEST_P(IdleDetectorSuspend, TheTimeAwayRunsFromTheLastKeyToTheReturnAndTheCheckTellsOfTheReturn)
{
    const SuspendCase& suspend = GetParam();
    workWatchingChanges(suspend.mouseKeyboardMode);
    input.setPointerLocation(QPoint(200, 200));
    input.setSecondsSinceLastInput(0);
    input.releaseKey();
    const qint64 lastKeyMs = rig.clock.monotonicMs();
    rig.state->checkPrivateModeAndIdle();
    for (int second = 1; second <= suspend.closedAfter; ++second) {
        rig.clock.advance(1);
        input.setSecondsSinceLastInput(second);
        rig.state->checkPrivateModeAndIdle();
    }
    // An hour asleep; the desktop's idle time goes on from where it stopped.
    rig.clock.advance(3600);
    if (suspend.checkFirst) {
        rig.clock.advance(1);
        input.setSecondsSinceLastInput(suspend.closedAfter + 1);
        rig.state->checkPrivateModeAndIdle();
        EXPECT_EQ(changes, QList<bool>{true}) << "the check after waking finds the user away";
    }
    rig.clock.advance(1);
    input.setSecondsSinceLastInput(0);
    if (suspend.backWithAKey)
        input.releaseKey();
    else
        input.setPointerLocation(QPoint(300, 200));
    const qint64 backMs = rig.clock.monotonicMs();
    rig.state->checkPrivateModeAndIdle();

    ASSERT_FALSE(changes.isEmpty()) << "the return was never told";
    EXPECT_FALSE(changes.last());
    EXPECT_FALSE(rig.state->idle());
    EXPECT_EQ(rig.state->lastTimeAway(), std::optional<MonotonicSpan>(MonotonicSpan{lastKeyMs, backMs}));
    EXPECT_EQ(rig.state->lastIdleDuration(), (backMs - lastKeyMs) / 1000);
    // Told once: the next checks find nothing new.
    const qsizetype told = changes.size();
    for (int second = 0; second < 3; ++second) {
        rig.clock.advance(1);
        input.releaseKey();
        rig.state->checkPrivateModeAndIdle();
    }
    EXPECT_EQ(changes.size(), told);
}

INSTANTIATE_TEST_SUITE_P(
    AnHourAsleep, IdleDetectorSuspend,
    ::testing::Values(SuspendCase{"BeforeTheLimitKeyFirstMouseKeyboard", true, 120, false, true},
                      SuspendCase{"BeforeTheLimitKeyFirstSystem", false, 120, false, true},
                      SuspendCase{"BeforeTheLimitCheckFirstMouseKeyboard", true, 120, true, true},
                      SuspendCase{"BeforeTheLimitCheckFirstSystem", false, 120, true, true},
                      SuspendCase{"BeforeTheLimitCheckFirstPointerMouseKeyboard", true, 120, true, false},
                      SuspendCase{"BeforeTheLimitCheckFirstPointerSystem", false, 120, true, false},
                      SuspendCase{"AfterTheLimitKeyFirstMouseKeyboard", true, 400, false, true},
                      SuspendCase{"AfterTheLimitKeyFirstSystem", false, 400, false, true},
                      SuspendCase{"AfterTheLimitCheckFirstPointerSystem", false, 400, true, false}),
    TestNames::ByName());
