/*
 * Unit tests of the Observer's pass, which credits the whole seconds since the previous pass to
 * the record in hand and then makes a new current record from the front application, its title,
 * captured texts and rules. ObserverRig bundles a hand-driven clock, fake workspace, window
 * source, title capture, process info, cache and State; tests set the clock, call
 * refreshCurrentApp, recordTime or activate, and then check cache.credits, the State's current
 * record and the console and log lines. Parameterised suites cover crediting gaps, moments with no
 * window in front (with and without the window system's own timestamps), naming applications from
 * executable paths and which captured texts each rule source type sees.
 */
#include "ObserverTestSupport.h"
#include "TestNames.h"

#include "LogCapture.h"

#include "core/TimeTools.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

const QString editorId = QStringLiteral("org.example.editor");
const QString editorName = QStringLiteral("Editor");

// A current record of the activity, started at the second.
SingleHistoryRecord recordStartingAt(qint64 start, const QString& title = QStringLiteral("notes.txt"))
{
    const AppRecord app(1, editorId, editorName, 1, true, false, false);
    SingleHistoryRecord record(
        ActivityRecord(2, *Title::titleWithText(title, TitleSource::windowTitle), app, 1, false));
    // The record starts on the given second and has no duration yet; recordTime credits from this
    // start.
    record.setTime(SingleTimeRecord(start));
    return record;
}

// The editor in front, its window titled "notes.txt", and a pass: the second its record starts on.
qint64 editorPassed(ObserverRig& rig)
{
    // The second is read before the pass, so it is the start the pass gives the record as long as
    // the clock does not move during the pass.
    const qint64 start = rig.clock.now();
    rig.workspace.front = runningApp(editorId, editorName);
    rig.titles.title = Title::titleWithText(QStringLiteral("notes.txt"), TitleSource::windowTitle);
    rig.observer->refreshCurrentApp();
    return start;
}

// The browser comes to the front at the moment, showing example.org: the second its record starts on.
std::optional<qint64> browserActivatedAt(ObserverRig& rig, qint64 ms)
{
    // The clock is set before activating because an activation runs a pass at once, and that pass
    // reads this time.
    rig.clock.setNowMs(ms);
    rig.titles.title = Title::titleWithText(QStringLiteral("example.org"), TitleSource::webDomain);
    rig.workspace.activate(runningApp(QStringLiteral("org.example.browser"), QStringLiteral("Browser")));
    const std::optional<SingleHistoryRecord>& record = rig.state->currentRecord();
    // Empty when the activation made no record, for example when the browser's app or activity
    // could not be looked up.
    return record && record->time() ? std::optional(record->time()->start()) : std::nullopt;
}

class ObserverTest : public ::testing::Test {
protected:
    // The editor in front, its window titled "notes.txt".
    void putEditorInFront(const CapturedTexts& texts = {})
    {
        rig.workspace.front = runningApp(editorId, editorName);
        rig.titles.title = Title::titleWithText(QStringLiteral("notes.txt"), TitleSource::windowTitle);
        // Defaults to no captured texts, so rules only see what a test passes in.
        rig.titles.texts = texts;
    }

    ObserverRig rig;
};

} // namespace

// Crediting

struct CreditCase {
    // Milliseconds of the wall clock for the previous pass and this one; recordStart and
    // expectedSeconds are in seconds.
    qint64 previousMs;
    qint64 nowMs;
    qint64 recordStart;
    qint64 expectedSeconds;
    // The console's line.
    const char* expectedLine;
};

class ObserverCrediting : public ::testing::TestWithParam<CreditCase> {};

TEST_P(ObserverCrediting, CreditsTheWholeSecondsSinceThePreviousPass)
{
    const CreditCase& c = GetParam();
    // The rig's clock starts at previousMs, and constructing the Observer takes that reading as
    // the previous pass.
    ObserverRig rig(c.previousMs);
    rig.state->setCurrentRecord(recordStartingAt(c.recordStart));

    rig.clock.setNowMs(c.nowMs);
    // recordTime is called directly, so only the crediting step runs and no new record is made.
    rig.observer->recordTime(rig.clock.nowSeconds());

    ASSERT_EQ(rig.cache.credits.size(), 1);
    EXPECT_EQ(rig.cache.credits[0].seconds, c.expectedSeconds);
    EXPECT_EQ(rig.cache.credits[0].record.time()->start(), c.recordStart);
    EXPECT_EQ(rig.lines(ConsoleMessageType::timeCredited), QStringList{QString::fromUtf8(c.expectedLine)});
    // The timestamp keeps its fractions (103.95 for the first case), so the next credit counts
    // seconds from this exact reading.
    EXPECT_DOUBLE_EQ(rig.observer->prevRecordTimestamp(), c.nowMs / 1000.0);
}

INSTANTIATE_TEST_SUITE_P(
    Gaps, ObserverCrediting,
    ::testing::Values(
        CreditCase{100900, 103950, 100, 3, "Logged 3 seconds for notes.txt (Editor)"},
        CreditCase{100990, 104040, 100, 4, "Logged 4 seconds for notes.txt (Editor)"},
        CreditCase{1781000000000, 1781000003050, 1781000000, 3, "Logged 3 seconds for notes.txt (Editor)"},
        CreditCase{1781000000500, 1781000029999, 1781000000, 29, "Logged 29 seconds for notes.txt (Editor)"},
        CreditCase{1781000000000, 1781000000400, 1781000000, 0, "Logged 0 seconds for notes.txt (Editor)"},
        CreditCase{1781000000000, 1781000001200, 1781000000, 1, "Logged 1 second for notes.txt (Editor)"},
        CreditCase{1781000000000, 1781000002100, 1781000000, 2, "Logged 2 seconds for notes.txt (Editor)"}),
    [](const ::testing::TestParamInfo<CreditCase>& info) {
        // Both millisecond values go into the name, which keeps every case's name distinct.
        return "From" + std::to_string(info.param.previousMs) + "MsTo" + std::to_string(info.param.nowMs) + "Ms";
    });

TEST(ObserverCreditingLimits, AGapOfThirtySecondsCreditsNothingAndIsLogged)
{
    // The gap is 130.000 − 100.000 = 30 s, which credits nothing; the only trace is the file log
    // line, and the timestamp still moves on so the next pass does not credit the gap.
    ObserverRig rig(100000);
    rig.state->setCurrentRecord(recordStartingAt(100));
    LogCapture log;

    rig.clock.setNowMs(130000);
    rig.observer->recordTime(rig.clock.nowSeconds());

    EXPECT_TRUE(rig.cache.credits.isEmpty());
    EXPECT_TRUE(rig.console.isEmpty());
    EXPECT_EQ(log.lines(), QStringList{QStringLiteral("~x~> Too much time since the last record: 30.000000")});
    EXPECT_DOUBLE_EQ(rig.observer->prevRecordTimestamp(), 130.0);
}

TEST(ObserverCreditingLimits, AClockSetBackCreditsAndSaysNothing)
{
    // The clock goes back 50 s: neither call credits or logs anything, and the timestamp follows
    // the clock back, so the second call sees a gap of zero.
    ObserverRig rig(200000);
    rig.state->setCurrentRecord(recordStartingAt(200));
    LogCapture log;

    rig.clock.setNowMs(150000);
    rig.observer->recordTime(rig.clock.nowSeconds());
    rig.observer->recordTime(rig.clock.nowSeconds());

    EXPECT_TRUE(rig.cache.credits.isEmpty());
    EXPECT_TRUE(rig.console.isEmpty());
    EXPECT_TRUE(log.lines().isEmpty());
    EXPECT_DOUBLE_EQ(rig.observer->prevRecordTimestamp(), 150.0);
}

TEST(ObserverCreditingLimits, IdleTimeIsNotCreditedAndTheConsoleSaysForHowLong)
{
    ObserverRig rig(100000);
    rig.state->setCurrentRecord(recordStartingAt(100));
    // The idle source says the user is idle, so the 3.05 s gap credits nothing; the console
    // reports the 421 s without input, formatted by TimeTools.
    rig.idleSource->userIdle = true;
    rig.idleSource->secondsWithoutInput = 421;

    rig.clock.setNowMs(103050);
    rig.observer->recordTime(rig.clock.nowSeconds());

    EXPECT_TRUE(rig.cache.credits.isEmpty());
    EXPECT_EQ(
        rig.lines(ConsoleMessageType::notTracking),
        QStringList{QStringLiteral("Not tracking – idle for %1").arg(TimeTools::localizedDurationStringFor(421, 4))});
    // The separator must be the en dash U+2013, as in every not-tracking line.
    EXPECT_TRUE(rig.lines(ConsoleMessageType::notTracking).first().contains(QChar(0x2013)));
    EXPECT_DOUBLE_EQ(rig.observer->prevRecordTimestamp(), 103.05);
}

TEST(ObserverCreditingLimits, WithoutARecordNothingIsCreditedAndNoIdleTimeIsTold)
{
    // Without a record the user counts as idle whatever the input says; the pass that made no record
    // has told why already.
    ObserverRig rig(100000);
    // With no current record, none of the three 3.05 s gaps credits anything, and no idle line
    // appears whatever the input idle time is.
    for (const qint64 secondsWithoutInput : {0, 4, 600}) {
        rig.idleSource->secondsWithoutInput = secondsWithoutInput;
        rig.clock.advanceMs(3050);
        rig.observer->recordTime(rig.clock.nowSeconds());
    }
    EXPECT_TRUE(rig.cache.credits.isEmpty());
    EXPECT_TRUE(rig.console.isEmpty());
}

TEST(ObserverCreditingLimits, NoConsoleClosureMeansNoLinesAndNoHarm)
{
    ObserverRig rig(100000);
    // An empty callback stops console output only; the credit still reaches the cache.
    rig.observer->setLogCallback({});
    rig.state->setCurrentRecord(recordStartingAt(100));
    rig.clock.setNowMs(103050);
    rig.observer->recordTime(rig.clock.nowSeconds());
    EXPECT_EQ(rig.cache.credits.size(), 1);
    EXPECT_TRUE(rig.console.isEmpty());
}

// The pass

TEST_F(ObserverTest, ConstructionArmsThePreciseTimerWithoutAPass)
{
    const QTimer& timer = rig.observer->timer();
    EXPECT_TRUE(timer.isActive());
    EXPECT_TRUE(timer.isSingleShot());
    // The interval is 3050 ms, the spacing every other test uses between passes.
    EXPECT_EQ(timer.interval(), 3050);
    EXPECT_EQ(timer.timerType(), Qt::PreciseTimer);
    // Construction captures no title, so the first pass comes from the timer or an activation.
    EXPECT_EQ(rig.titles.calls, 0);
    EXPECT_DOUBLE_EQ(rig.observer->prevRecordTimestamp(), rig.clock.nowSeconds());
}

TEST_F(ObserverTest, AnActivationRunsAPassAtOnceAndPostponesTheTimedOne)
{
    QSignalSpy passes(rig.observer.get(), &Observer::passFinished);
    putEditorInFront();

    // The activation runs a pass at once; the timer is armed again, so more than 3000 of its 3050
    // ms remain.
    rig.workspace.activate(rig.workspace.front);

    EXPECT_EQ(passes.count(), 1);
    EXPECT_EQ(rig.titles.calls, 1);
    EXPECT_TRUE(rig.observer->timer().isActive());
    EXPECT_GT(rig.observer->timer().remainingTime(), 3000);
    ASSERT_TRUE(rig.state->currentRecord());
}

TEST_F(ObserverTest, ThePassMakesTheCurrentRecordAndTheNextOneCreditsIt)
{
    putEditorInFront();
    rig.observer->refreshCurrentApp();

    const auto& record = rig.state->currentRecord();
    ASSERT_TRUE(record);
    EXPECT_EQ(record->activityRecord().title().text(), QStringLiteral("notes.txt"));
    EXPECT_EQ(record->activityRecord().title().source(), TitleSource::windowTitle);
    EXPECT_EQ(record->activityRecord().app()->bundleId(), editorId);
    EXPECT_EQ(record->time()->start(), rig.clock.now());
    // −1 means no project: no rule assigned one.
    EXPECT_EQ(record->projectDatabaseId(), -1);
    ASSERT_TRUE(rig.titles.lastApplication);
    EXPECT_EQ(*rig.titles.lastApplication, runningApp(editorId, editorName));
    EXPECT_TRUE(rig.cache.credits.isEmpty());

    // 3.05 s later the second pass credits the first record its 3 whole seconds and starts a new
    // record on the current second, so the credit ends exactly where the new record begins.
    rig.clock.advanceMs(3050);
    rig.observer->refreshCurrentApp();
    ASSERT_EQ(rig.cache.credits.size(), 1);
    EXPECT_EQ(rig.cache.credits[0].seconds, 3);
    EXPECT_EQ(rig.cache.credits[0].record.time()->start(), rig.clock.now() - 3);
    EXPECT_EQ(rig.state->currentRecord()->time()->start(), rig.clock.now());
}

// A second that begins while a pass runs (a busy machine keeps the tracker waiting between two steps)
// is the next record's: the credit ends where that record starts, whatever the pass does in between.
TEST_F(ObserverTest, ThePassEndsTheCreditWhereItStartsTheNextRecordWhileTheClockRunsOn)
{
    putEditorInFront();
    // Every clock reading now moves the clock on 1 ms, so a pass that reads it several times can
    // cross into the next second between two readings.
    rig.clock.moveOnAtEveryReading(1);
    rig.observer->refreshCurrentApp();
    for (qint64 msBefore = 1; msBefore <= 3; ++msBefore) {
        // Up to three readings away from a second's end.
        rig.clock.runToBeforeASecond(3, msBefore);
        const qint64 from = rig.state->currentRecord()->time()->start();
        rig.cache.credits.clear();
        rig.observer->refreshCurrentApp();
        ASSERT_EQ(rig.cache.credits.size(), 1);
        EXPECT_EQ(rig.cache.credits[0].record.time()->start(), from);
        // Credit start plus seconds must equal the new record's start: the seconds neither overlap
        // nor leave a gap, whichever reading of the pass fell after the second boundary.
        EXPECT_EQ(from + rig.cache.credits[0].seconds, rig.state->currentRecord()->time()->start())
            << msBefore << " ms before a second";
    }
}

// The next pass credits the record in hand from its start, unless 30 s or more lie since the pass that
// made it (the computer slept) or tracking stopped: then it credits nothing begun before it.
TEST_F(ObserverTest, TheNextPassCreditsFromTheStartOfTheRecordInHand)
{
    EXPECT_FALSE(rig.observer->nextCreditStart());
    putEditorInFront();
    rig.observer->refreshCurrentApp();
    const qint64 madeAt = rig.clock.now();
    // 29.9 s after the pass that made the record, the next pass would still credit from the
    // record's start.
    rig.clock.advanceMs(29900);
    EXPECT_EQ(rig.observer->nextCreditStart(), std::optional<qint64>(madeAt));

    // At 30 s the record is too old: this pass credits nothing and makes a record on the current
    // second, from which the following pass would credit.
    rig.clock.advanceMs(100);
    EXPECT_FALSE(rig.observer->nextCreditStart());
    rig.observer->refreshCurrentApp();
    EXPECT_TRUE(rig.cache.credits.isEmpty());
    EXPECT_EQ(rig.observer->nextCreditStart(), std::optional<qint64>(rig.clock.now()));

    // After stop there is no record in hand, so nothing would be credited.
    rig.observer->stop();
    EXPECT_FALSE(rig.observer->nextCreditStart());
}

// The stretch credited to no record is measured on the monotonic clock: a step of the wall clock while
// the user is idle neither stretches nor shortens it.
TEST_F(ObserverTest, TheStretchLeftOutIsMeasuredOnTheMonotonicClock)
{
    // The wall clock stays, jumps 2 hours ahead or 30 minutes back in the middle of the idle
    // passes; the span left out must be the same each time.
    for (const qint64 step : {qint64(0), qint64(7200), qint64(-1800)}) {
        SCOPED_TRACE(step);
        ObserverRig stepped;
        stepped.workspace.front = runningApp(editorId, editorName);
        stepped.titles.title = Title::titleWithText(QStringLiteral("notes.txt"), TitleSource::windowTitle);
        const auto pass = [&stepped](qint64 ms) {
            stepped.clock.advanceMs(ms);
            stepped.observer->refreshCurrentApp();
        };
        // A pass 100 ms in makes the record, and one 3000 ms later credits it 3 s.
        pass(100);
        pass(3000);
        ASSERT_EQ(stepped.cache.credits.size(), 1);
        // The credit ended on the second boundary 100 ms before this monotonic reading.
        const qint64 creditedUntilMs = stepped.clock.monotonicMs() - 100;
        // Idle for 30 passes; the wall clock is set in the middle.
        stepped.idleSource->userIdle = true;
        for (int idlePass = 1; idlePass <= 30; ++idlePass) {
            if (idlePass == 15)
                stepped.clock.stepWall(step);
            // Passes 3 s apart stay under the 30 s limit, so only idleness keeps them from
            // crediting.
            pass(3000);
        }
        stepped.idleSource->userIdle = false;
        ASSERT_EQ(stepped.cache.credits.size(), 1);
        // The record in hand began on the last idle pass's whole second; its next pass credits it.
        const std::optional<MonotonicSpan> open = stepped.observer->lastStretchLeftOut();
        // 30 idle passes of 3000 ms make 90,000 ms of monotonic time, so the span left out runs
        // from the credit's end to 90 s later whatever the wall clock did.
        EXPECT_EQ(open, std::optional<MonotonicSpan>(MonotonicSpan{creditedUntilMs, creditedUntilMs + 90'000}));
        pass(3000);
        ASSERT_EQ(stepped.cache.credits.size(), 2);
        // The next credit after idleness leaves the recorded span unchanged.
        EXPECT_EQ(stepped.observer->lastStretchLeftOut(), open);
    }
}

TEST_F(ObserverTest, APauseStopsTrackingAndEveryPassSaysPausedAndNothingElse)
{
    putEditorInFront();
    rig.observer->refreshCurrentApp();
    // The pass after the pause still credits the 3 s before it, then drops the current record.
    rig.state->enterPrivateModeFor(5);

    rig.clock.advanceMs(3050);
    rig.observer->refreshCurrentApp();
    EXPECT_FALSE(rig.state->currentRecord());
    EXPECT_EQ(rig.cache.credits.size(), 1);
    EXPECT_EQ(rig.lines(ConsoleMessageType::notTracking), QStringList{QStringLiteral("Not tracking – paused")});

    // The user is at the keyboard (4 s since the last key) while the pause goes on.
    rig.idleSource->secondsWithoutInput = 4;
    // With input 4 s ago, each of these passes still only says paused: no new credit and, as the
    // call count shows, no new title capture.
    for (int pass = 0; pass < 2; ++pass) {
        rig.clock.advanceMs(3050);
        rig.observer->refreshCurrentApp();
    }
    EXPECT_EQ(rig.lines(ConsoleMessageType::notTracking), QStringList(3, QStringLiteral("Not tracking – paused")));
    EXPECT_EQ(rig.cache.credits.size(), 1);
    EXPECT_EQ(rig.titles.calls, 1);
}

TEST_F(ObserverTest, UnobservedHoursEndThePassSilently)
{
    putEditorInFront();
    const qint64 secondsIntoDay = TimeTools::secondsFromDayStart(QDateTime::fromSecsSinceEpoch(rig.clock.now()));
    // The observed hours start one hour after the current time of day, wrapped past midnight with
    // % 86400, and last at most 600 s, so the current moment is outside them.
    const qint64 start = (secondsIntoDay + 3600) % 86400;
    rig.state->setHoursToObserve(TimeRange{start, std::min<qint64>(start + 600, 86399), 10, 0, 86399});
    ASSERT_FALSE(rig.state->canObserveThisDayAndTime());

    rig.observer->refreshCurrentApp();

    // The pass ends before any title capture or application lookup, and writes no console line.
    EXPECT_FALSE(rig.state->currentRecord());
    EXPECT_TRUE(rig.console.isEmpty());
    EXPECT_EQ(rig.titles.calls, 0);
    EXPECT_TRUE(rig.cache.appLookups.isEmpty());
}

TEST_F(ObserverTest, NoApplicationInFrontMeansNoRecord)
{
    putEditorInFront();
    rig.observer->refreshCurrentApp();
    ASSERT_TRUE(rig.state->currentRecord());

    // Activating nothing runs a pass that drops the record without a not-tracking line.
    rig.workspace.activate(std::nullopt);

    EXPECT_FALSE(rig.state->currentRecord());
    EXPECT_TRUE(rig.lines(ConsoleMessageType::notTracking).isEmpty());
}

// A window manager names no window active for a moment while it moves the focus from the editor to the
// browser (openbox does at every switch). A moment shorter than a second leaves no second between the two
// records, wherever a second begins; nothing in front for longer stays untracked. Several passes can fall
// into one such moment (a switch reported, a timed pass): the first one's second is where the last credit
// ended.
struct NothingInFrontCase {
    const char* name;
    // After the editor's record began on a whole second: the passes that found nothing in front, and when
    // the browser came to the front.
    std::vector<qint64> nothingMs;
    // Milliseconds after the editor's record began on a whole second; nothingMs.front() / 1000 is
    // the whole seconds the editor is expected to be credited.
    qint64 browserMs;
    // Where the browser's record starts, after the editor's.
    qint64 browserStart;
    friend void PrintTo(const NothingInFrontCase& sample, std::ostream* out) { *out << sample.name; }
};

class ObserverNothingInFront : public ::testing::TestWithParam<NothingInFrontCase> {};

TEST_P(ObserverNothingInFront, AMomentWithoutAWindowLeavesNoSecondBetweenTwoRecords)
{
    const NothingInFrontCase& sample = GetParam();
    ObserverRig rig;
    const qint64 editorStart = editorPassed(rig);

    for (const qint64 nothingMs : sample.nothingMs) {
        rig.clock.setNowMs(editorStart * 1000 + nothingMs);
        rig.workspace.activate(std::nullopt);
        ASSERT_FALSE(rig.state->currentRecord());
    }
    const std::optional<qint64> browserStart = browserActivatedAt(rig, editorStart * 1000 + sample.browserMs);
    ASSERT_TRUE(browserStart);
    EXPECT_EQ(*browserStart, editorStart + sample.browserStart);

    // A pass 3.05 s after the browser came up credits the browser's record up to the current
    // second.
    rig.clock.setNowMs(editorStart * 1000 + sample.browserMs + 3050);
    rig.observer->refreshCurrentApp();
    ASSERT_EQ(rig.cache.credits.size(), 2);
    EXPECT_EQ(rig.cache.credits[0].record.time()->start(), editorStart);
    EXPECT_EQ(rig.cache.credits[0].seconds, sample.nothingMs.front() / 1000);
    EXPECT_EQ(rig.cache.credits[1].record.time()->start(), *browserStart);
    EXPECT_EQ(*browserStart + rig.cache.credits[1].seconds, rig.clock.now());
}

// WithinASecond: nothing at 2.40 s, browser at 2.45 s, so the editor gets 2 s and the browser
// starts at +2. ForASecondAndMore: nothing from 2.99 s to 4.01 s, 1.02 s, so the browser starts at
// +4 and seconds +2 and +3 stay untracked. ForNearlyASecond: 0.95 s still counts as a moment, so
// the browser starts at +2.
INSTANTIATE_TEST_SUITE_P(Switches, ObserverNothingInFront,
                         ::testing::Values(NothingInFrontCase{"WithinASecond", {2400}, 2450, 2},
                                           NothingInFrontCase{"AcrossTheStartOfASecond", {2990}, 3010, 2},
                                           NothingInFrontCase{"ForNearlyASecond", {2100}, 3050, 2},
                                           NothingInFrontCase{"ForASecondAndMore", {2990}, 4010, 4},
                                           NothingInFrontCase{"ForSeconds", {2500}, 9500, 9},
                                           NothingInFrontCase{
                                               "TwoPassesAcrossTheStartOfASecond", {2700, 3200}, 3500, 2},
                                           NothingInFrontCase{"ThreePassesWithinASecond", {2100, 2500, 3050}, 3090, 2},
                                           NothingInFrontCase{"PassesForASecondAndMore", {2500, 3200, 3900}, 4100, 4}),
                         TestNames::ByName());

// The window system dates its reports: how long nothing was in front is known by its clock, however
// late the passes run on a loaded machine. The browser is credited from where the editor's credit ended
// when nothing was in front for less than a second, also when the pass that finds it comes seconds later.
struct DatedNothingInFrontCase {
    // The window system's clock is a 32-bit millisecond count, so the reports here can wrap
    // around.
    const char* name;
    // After the editor's record began on a whole second: the pass that found nothing in front.
    qint64 nothingPassMs;
    // The window manager's reports on the window system's clock (ms): nothing active from the first on,
    // then a window and nothing in turn, the browser last.
    std::vector<quint32> reportsMs;
    // The pass that finds the browser, and where the browser's record starts.
    qint64 browserPassMs;
    qint64 browserStart;
    friend void PrintTo(const DatedNothingInFrontCase& sample, std::ostream* out) { *out << sample.name; }
};

class ObserverDatedNothingInFront : public ::testing::TestWithParam<DatedNothingInFrontCase> {};

TEST_P(ObserverDatedNothingInFront, TheWindowSystemsClockTellsHowLongNothingWasInFront)
{
    const DatedNothingInFrontCase& sample = GetParam();
    ObserverRig rig;
    const qint64 editorStart = editorPassed(rig);

    WindowInfo someWindow;
    someWindow.windowId = 9;
    rig.clock.setNowMs(editorStart * 1000 + sample.nothingPassMs);
    rig.windows.setActiveWindowAt(std::nullopt, sample.reportsMs.front());
    rig.workspace.activate(std::nullopt);
    // Odd reports name a window and even ones name none; the last one is the window that the
    // browser pass then finds.
    for (size_t report = 1; report < sample.reportsMs.size(); ++report) {
        const bool windowActive = report % 2 == 1;
        rig.windows.setActiveWindowAt(windowActive ? std::optional(someWindow) : std::nullopt,
                                      sample.reportsMs[report]);
    }
    EXPECT_EQ(browserActivatedAt(rig, editorStart * 1000 + sample.browserPassMs),
              std::optional<qint64>(editorStart + sample.browserStart));
}

// AShortMomentFoundLate: the window system shows 300 ms with nothing in front, so the browser,
// found at 4.8 s, still starts at +2. The wrap case spans 196 ms, from 4294967200 through 2^32 to
// 100. A moment of 1.5 s starts the browser on its own pass's second even though the passes are
// 0.6 s apart, and the 40 s gap before a pass at 42.4 s credits nothing across it.
INSTANTIATE_TEST_SUITE_P(
    Moments, ObserverDatedNothingInFront,
    ::testing::Values(
        DatedNothingInFrontCase{"AShortMomentFoundLate", 2400, {10000, 10300}, 4800, 2},
        DatedNothingInFrontCase{"AShortMomentFoundLateAcrossTheClockCountingRound", 2400, {4294967200u, 100}, 5600, 2},
        DatedNothingInFrontCase{"AWindowForAnInstantBetweenShortMoments", 2400, {10000, 10400, 10600, 10900}, 4500, 2},
        DatedNothingInFrontCase{"AMomentOfASecondOrMoreFoundWithinASecond", 2700, {10000, 11500}, 3300, 3},
        DatedNothingInFrontCase{
            "AMomentOfASecondOrMoreAfterAnInstantOfAWindow", 2400, {10000, 10300, 10500, 12000}, 5000, 5},
        // The computer slept between the passes; the window system's clock may stand still meanwhile.
        DatedNothingInFrontCase{"AShortMomentAcrossAGapThatIsNotCredited", 2400, {10000, 10300}, 42400, 42}),
    TestNames::ByName());

// While nothing is in front for what may still be a moment between windows, the tracker may still credit
// the next window from where the last credit ended: manual time offered now must end there.
TEST_F(ObserverTest, WhileNothingIsInFrontForAMomentTheNextCreditMayStartWhereTheLastEnded)
{
    const qint64 editorStart = editorPassed(rig);

    rig.clock.setNowMs(editorStart * 1000 + 2400);
    rig.workspace.activate(std::nullopt);
    // 2.4 s in, nothing is in front: the next credit may still start where the editor's 2 s credit
    // ended.
    EXPECT_EQ(rig.observer->nextCreditStart(), std::optional<qint64>(editorStart + 2));
    rig.clock.setNowMs(editorStart * 1000 + 3300);
    // At 3.3 s nothing has been in front for 0.9 s, still under a second.
    EXPECT_EQ(rig.observer->nextCreditStart(), std::optional<qint64>(editorStart + 2));
    rig.clock.setNowMs(editorStart * 1000 + 3500);
    // At 3.5 s the moment has lasted 1.1 s, so no credit can reach back any more.
    EXPECT_FALSE(rig.observer->nextCreditStart());

    // Timed by the window system: while its stretch goes on, the moment may still end in time.
    putEditorInFront();
    rig.workspace.activate(rig.workspace.front);
    rig.clock.setNowMs(editorStart * 1000 + 6400);
    // Nothing in front from 6.4 s, dated 20000 on the window system's clock; 2.6 s of wall time
    // later the window system has not yet reported its moment as ended.
    rig.windows.setActiveWindowAt(std::nullopt, 20000);
    rig.workspace.activate(std::nullopt);
    rig.clock.setNowMs(editorStart * 1000 + 9000);
    EXPECT_EQ(rig.observer->nextCreditStart(), std::optional<qint64>(editorStart + 6));
    WindowInfo someWindow;
    someWindow.windowId = 9;
    // A window reported at 21200 closes a 1200 ms moment by the window system's clock: too long,
    // so no credit reaches back to +6.
    rig.windows.setActiveWindowAt(someWindow, 21200);
    EXPECT_FALSE(rig.observer->nextCreditStart());
}

// Openbox can name a window active and none again within a millisecond, as the passes read the clock:
// a record that started on the second its moment without a window began is still credited up to the pass.
TEST_F(ObserverTest, APassInTheSameMillisecondAsTheLastCreditsTheSecondsSinceTheRecordsStart)
{
    const qint64 editorStart = editorPassed(rig);
    rig.clock.setNowMs(editorStart * 1000 + 2700);
    rig.workspace.activate(std::nullopt);
    rig.clock.setNowMs(editorStart * 1000 + 3266);
    putEditorInFront();
    // 0.566 s after nothing came up, the editor's new record starts at +2, where the previous
    // credit ended.
    rig.workspace.activate(rig.workspace.front);
    ASSERT_TRUE(rig.state->currentRecord());
    ASSERT_EQ(rig.state->currentRecord()->time()->start(), editorStart + 2);
    // This pass, in the same millisecond as the record's, credits it 1 s, from +2 to +3.
    rig.workspace.activate(std::nullopt);

    // The browser 3 ms later follows a moment of 3 ms, so it starts at +3, where that 1 s credit
    // ended.
    EXPECT_EQ(browserActivatedAt(rig, editorStart * 1000 + 3269), std::optional<qint64>(editorStart + 3));
    ASSERT_EQ(rig.cache.credits.size(), 2);
    EXPECT_EQ(rig.cache.credits[0].record.time()->start(), editorStart);
    EXPECT_EQ(rig.cache.credits[0].seconds, 2);
    EXPECT_EQ(rig.cache.credits[1].record.time()->start(), editorStart + 2);
    EXPECT_EQ(rig.cache.credits[1].seconds, 1);
}

TEST_F(ObserverTest, IgnoredOrMissingApplicationsAreNotTracked)
{
    putEditorInFront();
    // An ignored application ends the pass before any title capture.
    rig.cache.ignoredApps.insert(editorId);
    rig.observer->refreshCurrentApp();
    EXPECT_FALSE(rig.state->currentRecord());
    EXPECT_EQ(rig.lines(ConsoleMessageType::notTracking),
              QStringList{QStringLiteral("Not tracking – app is ignored: org.example.editor")});
    EXPECT_EQ(rig.titles.calls, 0);

    rig.workspace.front = runningApp(QStringLiteral("org.example.broken"), QStringLiteral("Broken"));
    rig.cache.unavailableApps.insert(QStringLiteral("org.example.broken"));
    rig.observer->refreshCurrentApp();
    EXPECT_FALSE(rig.state->currentRecord());
    // The count stays at one, so the unavailable application adds no not-tracking line of its own.
    EXPECT_EQ(rig.lines(ConsoleMessageType::notTracking).size(), 1);
}

TEST_F(ObserverTest, AMissingTitleIsLoggedToTheFileOnly)
{
    putEditorInFront();
    rig.titles.title.reset();
    LogCapture log;

    rig.observer->refreshCurrentApp();

    EXPECT_FALSE(rig.state->currentRecord());
    EXPECT_TRUE(rig.console.isEmpty());
    // Without a title there is no record; the reason goes only to the file log, never to the
    // console.
    EXPECT_EQ(log.lines(), QStringList{QStringLiteral("Can't get activity title for org.example.editor (Editor)")});
}

TEST_F(ObserverTest, IgnoredOrMissingActivitiesAreNotTracked)
{
    putEditorInFront();
    rig.cache.ignoredTitles.insert(QStringLiteral("notes.txt"));
    rig.observer->refreshCurrentApp();
    EXPECT_FALSE(rig.state->currentRecord());
    EXPECT_EQ(rig.lines(ConsoleMessageType::notTracking),
              QStringList{QStringLiteral("Not tracking – activity is ignored: notes.txt")});

    rig.cache.ignoredTitles.clear();
    rig.cache.activities.clear();
    rig.cache.failActivities = true;
    rig.observer->refreshCurrentApp();
    EXPECT_FALSE(rig.state->currentRecord());
    // A failed activity lookup likewise ends the pass without another not-tracking line.
    EXPECT_EQ(rig.lines(ConsoleMessageType::notTracking).size(), 1);
}

TEST_F(ObserverTest, VideosAndForumPagesGoToTheirPseudoApplications)
{
    putEditorInFront();
    rig.titles.title = Title::titleWithText(QStringLiteral("youtube.com"), TitleSource::youtubeVideo);
    rig.observer->refreshCurrentApp();
    ASSERT_TRUE(rig.state->currentRecord());
    // A YouTube-video title is recorded under the YouTube pseudo application, looked up by bundle
    // id and display name.
    EXPECT_EQ(rig.state->currentRecord()->activityRecord().app()->bundleId(),
              QStringLiteral("com.pelinor.zentalo.youtube"));
    EXPECT_EQ(rig.cache.appLookups.last(),
              std::make_pair(QStringLiteral("com.pelinor.zentalo.youtube"), QStringLiteral("YouTube")));

    rig.titles.title = Title::titleWithText(QStringLiteral("/r/cpp"), TitleSource::redditPage);
    rig.observer->refreshCurrentApp();
    ASSERT_TRUE(rig.state->currentRecord());
    EXPECT_EQ(rig.cache.appLookups.last(),
              std::make_pair(QStringLiteral("com.pelinor.zentalo.reddit"), QStringLiteral("Reddit")));

    // If the pseudo application can't be provided, the pass makes no record.
    rig.cache.unavailableApps.insert(QStringLiteral("com.pelinor.zentalo.reddit"));
    rig.observer->refreshCurrentApp();
    EXPECT_FALSE(rig.state->currentRecord());
}

TEST_F(ObserverTest, TheCapturedTextsAreShownInOrderWithoutTheApplicationName)
{
    putEditorInFront({QStringLiteral("https://example.com/a"), QStringLiteral("/home/u/notes.txt"),
                      QStringLiteral("notes.txt – Editor"), editorName, QStringLiteral("#general")});
    rig.observer->refreshCurrentApp();
    // The texts appear in the order URL, document, window, chat; the app name, though captured, is
    // left out.
    EXPECT_EQ(rig.lines(ConsoleMessageType::capturedText),
              (QStringList{QStringLiteral("[Activity] URL: https://example.com/a"),
                           QStringLiteral("[Activity] Document: /home/u/notes.txt"),
                           QStringLiteral("[Activity] Window: notes.txt – Editor"),
                           QStringLiteral("[Activity] Chat: #general")}));

    rig.console.clear();
    rig.titles.texts = CapturedTexts{};
    // A window title holding "%1" must appear literally in both console lines, not be replaced as
    // a format argument.
    rig.titles.texts.windowTitle = QStringLiteral("100%1 done");
    rig.titles.title = Title::titleWithText(QStringLiteral("100%1 done"), TitleSource::windowTitle);
    rig.observer->refreshCurrentApp();
    rig.clock.advanceMs(3050);
    rig.observer->recordTime(rig.clock.nowSeconds());
    EXPECT_EQ(rig.lines(ConsoleMessageType::capturedText),
              QStringList{QStringLiteral("[Activity] Window: 100%1 done")});
    EXPECT_EQ(rig.lines(ConsoleMessageType::timeCredited),
              QStringList{QStringLiteral("Logged 3 seconds for 100%1 done (Editor)")});
}

TEST_F(ObserverTest, WithoutWindowTrackingTheApplicationNameIsTheTitleAndTheOnlyCapturedText)
{
    // A browser pass notes a private address...
    rig.workspace.front = runningApp(QStringLiteral("org.mozilla.firefox"), QStringLiteral("Firefox"));
    rig.titles.title = Title::titleWithText(QStringLiteral("bank.example"), TitleSource::webDomain);
    rig.titles.texts.url = QStringLiteral("https://bank.example/account");
    rig.titles.texts.windowTitle = QStringLiteral("Account – Firefox");
    rig.observer->refreshCurrentApp();
    ASSERT_TRUE(rig.state->currentRecord());

    // ...and the next application records no windows: neither that address nor that window title may
    // decide its rules.
    rig.cache.windowTrackingByDefault = false;
    rig.cache.addProject(5, QStringLiteral("Banking"));
    rig.cache.addRule(RuleSourceType::pageUrl, RuleMatchType::contains, QStringLiteral("bank.example"),
                      RuleTargetType::project, 5);
    rig.cache.addRule(RuleSourceType::anySource, RuleMatchType::contains, QStringLiteral("Account"),
                      RuleTargetType::project, 5);
    rig.console.clear();
    putEditorInFront();

    rig.observer->refreshCurrentApp();

    // Still one call: the editor's pass captured no title at all.
    EXPECT_EQ(rig.titles.calls, 1);
    const auto& record = rig.state->currentRecord();
    ASSERT_TRUE(record);
    EXPECT_EQ(record->activityRecord().title().text(), editorName);
    EXPECT_EQ(record->activityRecord().title().source(), TitleSource::applicationName);
    EXPECT_EQ(record->projectDatabaseId(), -1);
    CapturedTexts onlyName;
    onlyName.appName = editorName;
    // The captured texts shrink to the app name alone, and no text is shown on the console.
    EXPECT_EQ(rig.observer->capturedTexts(), onlyName);
    EXPECT_TRUE(rig.lines(ConsoleMessageType::capturedText).isEmpty());
    EXPECT_TRUE(rig.lines(ConsoleMessageType::ruleMatched).isEmpty());

    // The application's name is still offered to window-title rules.
    rig.cache.addRule(RuleSourceType::windowTitle, RuleMatchType::equals, editorName, RuleTargetType::project, 5);
    rig.observer->refreshCurrentApp();
    ASSERT_TRUE(rig.state->currentRecord());
    EXPECT_EQ(rig.state->currentRecord()->projectDatabaseId(), 5);
}

// Naming applications without an identifier of their own

TEST_F(ObserverTest, AJavaProgramWithoutIdentifierIsNamedAfterItsWindowName)
{
    rig.workspace.front = runningApp(std::nullopt, QStringLiteral("My App"), 77);
    rig.processInfo.setExecutablePath(77, QStringLiteral("/usr/lib/jvm/java-8/jre/bin/java"));
    rig.titles.title = Title::titleWithText(QStringLiteral("Main"), TitleSource::windowTitle);

    rig.observer->refreshCurrentApp();

    ASSERT_FALSE(rig.cache.appLookups.isEmpty());
    // With no bundle id and a Java executable, the id is built from the window name with its space
    // removed, and the name is kept as shown.
    EXPECT_EQ(rig.cache.appLookups.first(),
              std::make_pair(QStringLiteral("com.pelinor.zentalo.MyApp"), QStringLiteral("My App")));
    ASSERT_TRUE(rig.state->currentRecord());
}

struct PathNamingCase {
    const char* label;
    QString name;
    QString path;
    // Empty when no name can be found from the path: then the pass looks up no application.
    std::optional<QString> expectedBundleId;
    QString expectedName;
};

class ObserverPathNaming : public ::testing::TestWithParam<PathNamingCase> {};

TEST_P(ObserverPathNaming, NamesFromTheExecutablePath)
{
    const PathNamingCase& c = GetParam();
    ObserverRig rig;
    rig.workspace.front = runningApp(std::nullopt, c.name, 77);
    rig.processInfo.setExecutablePath(77, c.path);
    rig.titles.title = Title::titleWithText(QStringLiteral("Main"), TitleSource::windowTitle);

    rig.observer->refreshCurrentApp();

    if (!c.expectedBundleId) {
        EXPECT_TRUE(rig.cache.appLookups.isEmpty());
        EXPECT_FALSE(rig.state->currentRecord());
        EXPECT_EQ(rig.lines(ConsoleMessageType::notTracking),
                  QStringList{QStringLiteral("Not tracking – can't find activity from path: %1").arg(c.path)});
        return;
    }
    ASSERT_EQ(rig.cache.appLookups.size(), 1);
    EXPECT_EQ(rig.cache.appLookups.first(), std::make_pair(*c.expectedBundleId, c.expectedName));
    EXPECT_TRUE(rig.state->currentRecord());
}

// A Steam game takes the folder under common, "Half Life", as its name and the same without the
// space in its bundle id. The Java rule needs a window name and a path ending exactly in bin/java,
// so java8 is not taken.
INSTANTIATE_TEST_SUITE_P(
    Paths, ObserverPathNaming,
    ::testing::Values(PathNamingCase{"WineBinary", QString(), QStringLiteral("/usr/bin/wine"),
                                     QStringLiteral("com.pelinor.zentalo.Wine"), QStringLiteral("Wine")},
                      PathNamingCase{"SteamGameWithBlank", QString(),
                                     QStringLiteral("/home/u/.steam/steamapps/common/Half Life/hl_linux"),
                                     QStringLiteral("com.pelinor.zentalo.HalfLife"), QStringLiteral("Half Life")},
                      // The Java rule needs a name; without one the path decides.
                      PathNamingCase{"JavaWithoutName", QString(), QStringLiteral("/usr/lib/jvm/java-8/jre/bin/java"),
                                     std::nullopt, QString()},
                      // Exact ending only.
                      PathNamingCase{"JavaEndingMustBeExact", QStringLiteral("Tool"),
                                     QStringLiteral("/opt/jre/bin/java8"), std::nullopt, QString()},
                      PathNamingCase{"UnknownPath", QStringLiteral("Tool"), QStringLiteral("/usr/bin/foo"),
                                     std::nullopt, QString()}),
    TestNames::ByLabel{});

TEST_F(ObserverTest, AProcessWithoutPathIsNotTrackedAndItsReasonIsLoggedOnce)
{
    LogCapture log;
    ::testing::internal::CaptureStderr();
    // Process 12 has no executable path in the fake process info.
    rig.workspace.front = runningApp(std::nullopt, QStringLiteral("Ghost"), 12);
    rig.observer->refreshCurrentApp();
    EXPECT_FALSE(rig.state->currentRecord());
    EXPECT_EQ(rig.lines(ConsoleMessageType::notTracking),
              QStringList{QStringLiteral("Not tracking – can't get path from a process ID")});
    // The next passes in front of the same process say nothing more, neither in the log nor on stderr.
    rig.observer->refreshCurrentApp();
    rig.observer->refreshCurrentApp();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(log.lines(), QStringList{QStringLiteral("Can't read the executable of process 12: No such process")});
    EXPECT_EQ(rig.lines(ConsoleMessageType::notTracking).size(), 3);
    // Process 0 yields no path.
    EXPECT_FALSE(rig.observer->pathForProcess(0));
}

TEST_F(ObserverTest, TheJavaLauncherTakesTheBundleDescriptionOnceAndRetriesFailedReads)
{
    const QString launcher = QString::fromLatin1(Observer::javaLauncherBundle);
    rig.workspace.front = runningApp(launcher, QStringLiteral("java"), 80);
    // The executable lies inside a .app bundle; its Info.plist is looked for under Contents.
    rig.processInfo.setExecutablePath(80, QStringLiteral("/opt/Modeler.app/Contents/Home/bin/java"));
    rig.titles.title = Title::titleWithText(QStringLiteral("Main"), TitleSource::windowTitle);

    // No description yet: the launcher keeps its own name, and the next pass reads again.
    rig.observer->refreshCurrentApp();
    rig.observer->refreshCurrentApp();
    // While the description can't be read, every pass reads again and the launcher keeps its own
    // id and name.
    EXPECT_EQ(rig.propertyLists.readCount(), 2);
    EXPECT_EQ(rig.cache.appLookups.last(), std::make_pair(launcher, QStringLiteral("java")));

    rig.propertyLists.setFile(QStringLiteral("/opt/Modeler.app/Contents/Info.plist"),
                              {{QStringLiteral("CFBundleIdentifier"), QStringLiteral("org.example.modeler")},
                               {QStringLiteral("CFBundleName"), QStringLiteral("Modeler")}});
    rig.observer->refreshCurrentApp();
    rig.observer->refreshCurrentApp();
    // Once read, the description is kept: two more passes add only one read, and both use the
    // bundle's id and name.
    EXPECT_EQ(rig.propertyLists.readCount(), 3);
    EXPECT_EQ(rig.cache.appLookups.last(),
              std::make_pair(QStringLiteral("org.example.modeler"), QStringLiteral("Modeler")));

    // A path outside any bundle reads nothing.
    EXPECT_FALSE(rig.observer->appPlistFromPath(QStringLiteral("/usr/bin/java")));
    EXPECT_EQ(rig.propertyLists.readCount(), 3);
}

// Rules

struct OfferCase {
    int ruleSourceType;
    // Which captured text carries the matching word: 0 url, 1 document, 2 window, 3 app name, 4 chat.
    int carrier;
    bool applies;
    // Expected source type reported by the matched rule; 0 where no rule applies.
    int matchedSourceType;
};

class ObserverRuleOffers : public ::testing::TestWithParam<OfferCase> {};

TEST_P(ObserverRuleOffers, EachSourceTypeSeesItsOwnTexts)
{
    const OfferCase& c = GetParam();
    ObserverRig rig;
    CapturedTexts texts{QStringLiteral("https://a.example"), QStringLiteral("/b/doc"), QStringLiteral("win"),
                        QStringLiteral("App"), QStringLiteral("chat")};
    // Pointers to the five texts in carrier order, so the carrier index picks which one holds the
    // marker.
    std::optional<QString>* fields[] = {&texts.url, &texts.documentPath, &texts.windowTitle, &texts.appName,
                                        &texts.chatName};
    *fields[c.carrier] = QStringLiteral("zz-marker-zz");
    rig.workspace.front = runningApp(editorId, editorName);
    rig.titles.title = Title::titleWithText(QStringLiteral("x"), TitleSource::windowTitle);
    rig.titles.texts = texts;
    rig.cache.addProject(5, QStringLiteral("P"));
    // One rule for each match type, all aimed at project 5 and all matching the marker.
    for (int matchType : {RuleMatchType::contains, RuleMatchType::equals, RuleMatchType::regex}) {
        rig.cache.addRule(c.ruleSourceType, matchType,
                          matchType == RuleMatchType::regex ? QStringLiteral("^zz-\\w+-zz$")
                                                            : QStringLiteral("zz-marker-zz"),
                          RuleTargetType::project, 5);
    }

    rig.observer->refreshCurrentApp();

    // The rule found when the target is a project, or empty when the rule's source type doesn't
    // see the carrier.
    const std::optional<RuleRecord> rule = rig.observer->findMatchingRuleForTargetType(RuleTargetType::project);
    ASSERT_EQ(rule.has_value(), c.applies);
    EXPECT_EQ(rig.state->currentRecord()->projectDatabaseId(), c.applies ? 5 : -1);
    if (!c.applies)
        return;
    EXPECT_EQ(rule->databaseId(), 100);
    EXPECT_EQ(rule->lastMatchedSourceType(), c.matchedSourceType);
    EXPECT_EQ(rule->lastMatchedSourceString(), QStringLiteral("zz-marker-zz"));
    EXPECT_EQ(rig.lines(ConsoleMessageType::ruleMatched),
              QStringList{QStringLiteral("Matched project: P | %1: zz-marker-zz")
                              .arg(RuleRecord::nameForSourceType(c.matchedSourceType))});
}

// The table expects type 41 to see only the URL, 42 only the document, 43 both the window title
// and the app name, and 44 only the chat; 49 sees every carrier and reports the type that saw it,
// with the app name reported as 43. Types 45, 0 and 82 see none.
INSTANTIATE_TEST_SUITE_P(
    SourceTypes, ObserverRuleOffers,
    ::testing::Values(OfferCase{41, 0, true, 41}, OfferCase{41, 2, false, 0}, OfferCase{42, 1, true, 42},
                      OfferCase{42, 0, false, 0}, OfferCase{43, 2, true, 43}, OfferCase{43, 3, true, 43},
                      OfferCase{43, 4, false, 0}, OfferCase{44, 4, true, 44}, OfferCase{44, 3, false, 0},
                      OfferCase{49, 0, true, 41}, OfferCase{49, 1, true, 42}, OfferCase{49, 2, true, 43},
                      OfferCase{49, 3, true, 43}, OfferCase{49, 4, true, 44}, OfferCase{45, 2, false, 0},
                      OfferCase{0, 0, false, 0}, OfferCase{82, 3, false, 0}),
    [](const ::testing::TestParamInfo<OfferCase>& info) {
        return "Rule" + std::to_string(info.param.ruleSourceType) + "Carrier" + std::to_string(info.param.carrier);
    });

TEST_F(ObserverTest, ListOrderAloneDecidesAndAbsentTextsNeverApply)
{
    CapturedTexts texts;
    texts.windowTitle = QStringLiteral("Quarterly report – Editor");
    putEditorInFront(texts);
    rig.cache.addProject(5, QStringLiteral("First"));
    rig.cache.addProject(6, QStringLiteral("Second"));
    // An empty regular expression would match anything offered: an absent address must not be offered.
    rig.cache.addRule(RuleSourceType::pageUrl, RuleMatchType::regex, QStringLiteral(".*"), RuleTargetType::project, 5);
    rig.cache.addRule(RuleSourceType::windowTitle, RuleMatchType::contains, QStringLiteral("report"),
                      RuleTargetType::project, 6);
    rig.cache.addRule(RuleSourceType::windowTitle, RuleMatchType::contains, QStringLiteral("quarterly report"),
                      RuleTargetType::project, 5);

    rig.observer->refreshCurrentApp();

    ASSERT_TRUE(rig.state->currentRecord());
    // The "report" rule comes before the more specific "quarterly report" one in the list and
    // wins, giving project 6.
    EXPECT_EQ(rig.state->currentRecord()->projectDatabaseId(), 6);
}

TEST_F(ObserverTest, AContainerRuleDecidesTheActivityAndAProjectRuleTheProject)
{
    CapturedTexts texts;
    texts.windowTitle = QStringLiteral("invoice.odt");
    texts.appName = editorName;
    putEditorInFront(texts);
    rig.cache.addContainer(40, QStringLiteral("Paperwork"));
    rig.cache.addProject(5, QStringLiteral("Office"));
    rig.cache.addRule(RuleSourceType::windowTitle, RuleMatchType::contains, QStringLiteral("invoice"),
                      RuleTargetType::project, 5);
    rig.cache.addRule(RuleSourceType::windowTitle, RuleMatchType::equals, editorName, RuleTargetType::container, 40);

    rig.observer->refreshCurrentApp();

    const auto& record = rig.state->currentRecord();
    ASSERT_TRUE(record);
    // The container rule swaps the activity for container 40, recorded with container as the title
    // source; the project rule applies independently.
    EXPECT_EQ(record->activityRecord().databaseId(), 40);
    EXPECT_EQ(record->activityRecord().title().source(), TitleSource::container);
    EXPECT_EQ(record->projectDatabaseId(), 5);
    const QString windowSource = RuleRecord::nameForSourceType(RuleSourceType::windowTitle);
    EXPECT_EQ(rig.lines(ConsoleMessageType::ruleMatched),
              (QStringList{QStringLiteral("Matched container: Paperwork | %1: Editor").arg(windowSource),
                           QStringLiteral("Matched project: Office | %1: invoice.odt").arg(windowSource)}));
}

TEST_F(ObserverTest, AMissingOrWrongContainerEndsThePass)
{
    putEditorInFront();
    // Rule target 40 has no activity yet: the first pass ends with no record.
    rig.cache.addRule(RuleSourceType::anySource, RuleMatchType::contains, editorName, RuleTargetType::container, 40);
    rig.titles.texts.appName = editorName;
    LogCapture log;

    rig.observer->refreshCurrentApp();
    EXPECT_FALSE(rig.state->currentRecord());

    // Activity 40 now exists but is a window-title activity, not a container, so the pass ends
    // too; both passes log the same line.
    rig.cache.addContainer(40, QStringLiteral("Not a container"), TitleSource::windowTitle);
    rig.observer->refreshCurrentApp();
    EXPECT_FALSE(rig.state->currentRecord());
    EXPECT_EQ(log.lines(), QStringList(2, QStringLiteral("~x~> Missing container activity or not a container!")));
}

TEST_F(ObserverTest, AMatchedProjectThatIsNoLongerActivePrintsWithoutAName)
{
    rig.titles.texts.appName = editorName;
    putEditorInFront(rig.titles.texts);
    // Project 9 was never added to the cache: the record still gets its id, and the console shows
    // the name as <NO NAME>.
    rig.cache.addRule(RuleSourceType::windowTitle, RuleMatchType::equals, editorName, RuleTargetType::project, 9);

    rig.observer->refreshCurrentApp();

    EXPECT_EQ(rig.state->currentRecord()->projectDatabaseId(), 9);
    EXPECT_EQ(rig.lines(ConsoleMessageType::ruleMatched),
              QStringList{QStringLiteral("Matched project: <NO NAME> | %1: Editor")
                              .arg(RuleRecord::nameForSourceType(RuleSourceType::windowTitle))});
}

TEST_F(ObserverTest, TrackOnlyRulesIgnoresUnmatchedActivitiesButTracksProjectMatches)
{
    // trackOnlyRules keeps only activities some rule matches.
    rig.restartWithSettings({{QStringLiteral("trackOnlyRules"), true}});
    putEditorInFront();

    rig.observer->refreshCurrentApp();
    EXPECT_FALSE(rig.state->currentRecord());
    EXPECT_EQ(rig.lines(ConsoleMessageType::notTracking),
              QStringList{QStringLiteral("No matching rule, ignoring notes.txt")});

    rig.cache.addProject(5, QStringLiteral("Writing"));
    // A project rule matching the app name is enough: the activity keeps its own title and gets
    // the project.
    rig.cache.addRule(RuleSourceType::anySource, RuleMatchType::equals, editorName, RuleTargetType::project, 5);
    rig.titles.texts.appName = editorName;
    rig.observer->refreshCurrentApp();
    ASSERT_TRUE(rig.state->currentRecord());
    EXPECT_EQ(rig.state->currentRecord()->activityRecord().title().text(), QStringLiteral("notes.txt"));
    EXPECT_EQ(rig.state->currentRecord()->projectDatabaseId(), 5);
}

TEST_F(ObserverTest, DomainsListedAsWindowsAreRecordedByTheirWindowTitleExactlyAsListed)
{
    rig.restartWithSettings({{QStringLiteral("trackDomainsAsWindows"), QStringList{QStringLiteral("mail.example")}}});
    rig.workspace.front = runningApp(QStringLiteral("org.chromium.chromium"), QStringLiteral("Chromium"));
    rig.titles.texts.windowTitle = QStringLiteral("Inbox (3) – Chromium");

    rig.titles.title = Title::titleWithText(QStringLiteral("mail.example"), TitleSource::webDomain);
    rig.observer->refreshCurrentApp();
    // The domain on the list is replaced by the window title, recorded as a window-title activity.
    ASSERT_TRUE(rig.state->currentRecord());
    EXPECT_EQ(rig.state->currentRecord()->activityRecord().title(),
              *Title::titleWithText(QStringLiteral("Inbox (3) – Chromium"), TitleSource::windowTitle));

    // Listed domains match case-sensitively: "Mail.example" is recorded as a domain.
    rig.titles.title = Title::titleWithText(QStringLiteral("Mail.example"), TitleSource::webDomain);
    rig.observer->refreshCurrentApp();
    ASSERT_TRUE(rig.state->currentRecord());
    EXPECT_EQ(rig.state->currentRecord()->activityRecord().title(),
              *Title::titleWithText(QStringLiteral("Mail.example"), TitleSource::webDomain));

    // No window title to fall back on: nothing to record.
    rig.titles.texts.windowTitle.reset();
    rig.titles.title = Title::titleWithText(QStringLiteral("mail.example"), TitleSource::webDomain);
    rig.observer->refreshCurrentApp();
    // A listed domain with no window title ends the pass with no record.
    EXPECT_FALSE(rig.state->currentRecord());
}
