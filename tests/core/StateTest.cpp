/*
 * Tests the settings store State through its setters, getters and Qt properties over a temporary
 * settings file. The StateTest fixture owns the file, a FakeClock set to a fixed local moment, a
 * NotificationCenter and the State. start() wires the clock and the center into the services and
 * builds the store; restart() drops the store and reopens the file to stand for a new launch.
 * Tests move the clock and run one tick by hand with checkPrivateModeAndIdle(). They then watch
 * notifications with QSignalSpy, the file with onDisk, and log lines with LogCapture.
 */
#include "FakeClock.h"
#include "FakeHttpClient.h"
#include "FakeLoginItem.h"
#include "LogCapture.h"
#include "SettingsFile.h"
#include "TestNames.h"
#include "TestSupport.h"

#include "RecordingUserNotifier.h"
#include "core/HttpClient.h"
#include "core/NotificationCenter.h"
#include "core/Notifications.h"
#include "core/State.h"
#include "core/StatisticsSubmitter.h"

#include <QMetaProperty>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// An IdleSource whose answers are public fields that the test changes between ticks;
// lastIdleDuration always answers 42, so the value the store passes on can be recognised.
class ScriptedIdle final : public IdleSource {
public:
    bool idle() override { return idleNow; }
    qint64 idleDuration() override { return 0; }
    qint64 lastIdleDuration() const override { return 42; }
    qint64 secondsBeforeIdleCanBegin() const override { return quietSeconds; }
    bool idleNow = false;
    qint64 quietSeconds = 0;
};

class StateTest : public ::testing::Test {
protected:
    // Monday, 3 March 2025, 10:00 in Berlin.
    StateTest() : clock(TestSupport::localTime(2025, 3, 3, 10) * 1000) {}

    // Whatever services the caller passes keep their other members, but clock and center are
    // always replaced with the fixture's own.
    State& start(StateServices services = {})
    {
        services.clock = &clock;
        services.notificationCenter = &center;
        state = std::make_unique<State>(file.settings(), std::move(services));
        return *state;
    }
    // Quits and starts again on the same settings file.
    State& restart(StateServices services = {})
    {
        // The old store is destroyed before the file is reopened, so there are never two stores
        // over the same file.
        state.reset();
        file.reopen();
        return start(std::move(services));
    }
    // The store with an idle detector whose answers the test sets.
    State& startWithScriptedIdle()
    {
        StateServices services;
        // The store calls this factory while it is being built, since the tests find scriptedIdle
        // set right after start. The store owns the detector through the returned unique_ptr, so
        // scriptedIdle is valid only while that store lives.
        services.idleDetectorFactory = [this](State&) {
            auto detector = std::make_unique<ScriptedIdle>();
            scriptedIdle = detector.get();
            return detector;
        };
        return start(std::move(services));
    }

    QStringList postedNames(const QSignalSpy& spy) const
    {
        QStringList names;
        // Each posted signal carries the notification name as its first argument.
        for (const QList<QVariant>& arguments : spy)
            names << arguments.at(0).toString();
        return names;
    }

    SettingsFile file;
    FakeClock clock;
    NotificationCenter center;
    std::unique_ptr<State> state;
    ScriptedIdle* scriptedIdle = nullptr;
};

// Qt moves a timer's wake-up by up to 5 % to group wake-ups.
int coarseTimerSlack(int milliseconds)
{
    // One twentieth is 5 %, and 50 ms more allows for scheduling: for 60000 ms the tolerance is
    // 3000 + 50 = 3050 ms.
    return milliseconds / 20 + 50;
}

} // namespace

TEST_F(StateTest, EmptyStoreGivesEveryDefault)
{
    // The spy is made before start, so notifications posted while the store is built are caught.
    QSignalSpy spy(&center, &NotificationCenter::posted);
    const State& s = start();
    const QList<QPair<const char*, QVariant>> defaults = {
        {"mouseKeyboardMode", true},
        {"startOnLogin", false},
        {"dynamicDockIconColor", true},
        {"dynamicMenuBarColor", true},
        {"menuBarItemOpensApp", true},
        {"showDurationsInOverview", true},
        {"showCategoriesInOverview", false},
        {"showHoursInsteadOfDays", false},
        {"iconMode", 2},
        {"minutesUntilIdle", 5},
        {"dayStartTime", 18000},
        {"trackUrls", true},
        {"ignorePrivateBrowsers", false},
        {"trackYoutube", true},
        {"trackReddit", true},
        {"trackChats", true},
        {"trackSlackChannels", true},
        {"trackOnlyRules", false},
        {"trackDomainsAsWindows", QStringList()},
        {"allowSubmissions", true},
        {"statisticsServiceAddress", QString()},
        {"supportMailAddress", QString()},
        {"menuBarTextMode", 2u},
        {"percentLowLimit", 30},
        {"percentMediumLimit", 60},
        {"timeLowLimit", 7200},
        {"timeMediumLimit", 14400},
        {"sixtyMinPercentLowLimit", 30},
        {"sixtyMinPercentMediumLimit", 60},
        {"sixtyMinTimeLowLimit", 1200},
        {"sixtyMinTimeMediumLimit", 2400},
        {"timeLowLimitFocus", 1800},
        {"timeMediumLimitFocus", 3600},
        {"backupDirectoryPath", QString()},
        {"backupFrequencyInHours", 24},
        {"showManualTimeWindowAfterIdle", true},
        {"idleMinutesBeforeManualTimeWindow", 15},
        {"showManualTimeWindowAfterNight", false},
        {"isInPrivateMode", false},
        {"privateModeEndTime", qint64(0)},
    };
    for (const auto& [name, value] : defaults)
        EXPECT_EQ(s.property(name), value) << name;
    EXPECT_EQ(s.hoursToObserve(), (TimeRange{0, 86399, 10, 0, 86399}));
    EXPECT_EQ(s.lastHardwareSubmission(), 0);

    // The observed days are built, written and announced; the menu-bar mode is not written.
    for (int day = 1; day <= 7; ++day)
        EXPECT_TRUE(s.daysToObserve().value(QString::number(day)).toBool()) << day;
    // Exactly seven keys, one for each weekday from 1 to 7.
    EXPECT_EQ(s.daysToObserve().size(), 7);
    EXPECT_TRUE(file.onDisk(QStringLiteral("daysToObserve/7")).toBool());
    // The only notification posted during construction is the one about the observed days.
    EXPECT_EQ(postedNames(spy), QStringList{Notifications::observingSettingsChanged});
    EXPECT_FALSE(file.onDiskContains(QStringLiteral("menuBarTextMode")));
}

TEST_F(StateTest, EverySettingIsWrittenUnderItsNameAndReadBackAfterRestart)
{
    const QList<QPair<const char*, QVariant>> changes = {
        {"mouseKeyboardMode", false},
        {"dynamicDockIconColor", false},
        {"dynamicMenuBarColor", false},
        {"menuBarItemOpensApp", false},
        {"showDurationsInOverview", false},
        {"showCategoriesInOverview", true},
        {"showHoursInsteadOfDays", true},
        {"iconMode", 1},
        {"minutesUntilIdle", 9},
        {"dayStartTime", 14400},
        {"trackUrls", false},
        {"ignorePrivateBrowsers", true},
        {"trackYoutube", false},
        {"trackReddit", false},
        {"trackChats", false},
        {"trackSlackChannels", false},
        {"allowSubmissions", false},
        {"statisticsServiceAddress", QStringLiteral("https://stats.example/")},
        {"supportMailAddress", QStringLiteral("help@zentalo.example")},
        {"menuBarTextMode", 7u},
        {"percentLowLimit", 11},
        {"percentMediumLimit", 12},
        {"timeLowLimit", 13},
        {"timeMediumLimit", 14},
        {"sixtyMinPercentLowLimit", 15},
        {"sixtyMinPercentMediumLimit", 16},
        {"sixtyMinTimeLowLimit", 17},
        {"sixtyMinTimeMediumLimit", 18},
        {"timeLowLimitFocus", 19},
        {"timeMediumLimitFocus", 20},
        {"backupDirectoryPath", QStringLiteral("/srv/backups")},
        {"backupFrequencyInHours", 6},
        {"showManualTimeWindowAfterIdle", false},
        {"idleMinutesBeforeManualTimeWindow", 30},
        {"showManualTimeWindowAfterNight", true},
    };
    State& s = start();
    // The table covers every writable property but the two with their own tests.
    QStringList writable;
    // Starting at propertyOffset skips the properties inherited from QObject, such as objectName.
    for (int i = s.metaObject()->propertyOffset(); i < s.metaObject()->propertyCount(); ++i) {
        if (s.metaObject()->property(i).isWritable())
            writable << QString::fromLatin1(s.metaObject()->property(i).name());
    }
    QStringList covered = {QStringLiteral("startOnLogin"), QStringLiteral("hoursToObserve")};
    for (const auto& change : changes)
        covered << QString::fromLatin1(change.first);
    writable.sort();
    covered.sort();
    // Sorting both lists makes the comparison ignore order; a new writable property fails here
    // until a row is added for it.
    EXPECT_EQ(writable, covered);

    QSignalSpy changed(&s, &State::settingChanged);
    for (const auto& [name, value] : changes) {
        // setProperty returns true when a declared property took the value; false means the name
        // or the value type did not match.
        ASSERT_TRUE(s.setProperty(name, value)) << name;
        EXPECT_EQ(s.property(name), value) << name;
        // Compared as text, because the type the file hands back may differ from the type that was
        // set.
        EXPECT_EQ(file.onDisk(QString::fromLatin1(name)).toString(), value.toString()) << name;
    }
    // One settingChanged per row: no setter stays silent and none emits twice.
    EXPECT_EQ(changed.count(), changes.size());

    const State& restarted = restart();
    for (const auto& [name, value] : changes)
        EXPECT_EQ(restarted.property(name), value) << name;
}

TEST_F(StateTest, ClampedValues)
{
    file.settings().setValue(QStringLiteral("minutesUntilIdle"), 0);
    file.settings().setValue(QStringLiteral("backupFrequencyInHours"), 48);
    State& s = start();
    // A stored 0 reads as 1 minute.
    EXPECT_EQ(s.minutesUntilIdle(), 1);
    // A stored frequency is not clamped; the setter keeps it within a day.
    EXPECT_EQ(s.backupFrequencyInHours(), 48);

    s.setMinutesUntilIdle(-3);
    // The setter turns -3 into 1 before it writes.
    EXPECT_EQ(file.onDisk(QStringLiteral("minutesUntilIdle")).toInt(), 1);
    s.setBackupFrequencyInHours(0);
    // A frequency of 0 becomes 1 hour.
    EXPECT_EQ(file.onDisk(QStringLiteral("backupFrequencyInHours")).toInt(), 1);
    s.setBackupFrequencyInHours(30);
    // A frequency of 30 becomes 24, both in the store and in the file.
    EXPECT_EQ(s.backupFrequencyInHours(), 24);
    EXPECT_EQ(file.onDisk(QStringLiteral("backupFrequencyInHours")).toInt(), 24);
}

TEST_F(StateTest, MenuBarTextModeZeroBecomesTwoAndIsAnnounced)
{
    State& s = start();
    QSignalSpy spy(&center, &NotificationCenter::posted);
    // Mode 0 is replaced by 2 in the store and in the file, and the change is announced.
    s.setMenuBarTextMode(0);
    EXPECT_EQ(s.menuBarTextMode(), 2u);
    EXPECT_EQ(file.onDisk(QStringLiteral("menuBarTextMode")).toUInt(), 2u);
    // The name ends in a blank.
    EXPECT_EQ(postedNames(spy), QStringList{QStringLiteral("productivityDisplayStateChanged ")});
}

TEST_F(StateTest, MenuBarTextModeUsesPercents)
{
    State& s = start();
    for (uint mode = 1; mode <= 11; ++mode) {
        s.setMenuBarTextMode(mode);
        // Modes 1, 2 and 4 count as percent based; 3 and 5 to 11 do not.
        EXPECT_EQ(s.menuBarTextModeUsesPercents(), mode == 1 || mode == 2 || mode == 4) << mode;
    }
}

struct LegacyMenuBarCase {
    const char* name;
    // Keys written to the file before start, in the old format, a new one, or both.
    QVariantMap stored;
    uint mode;
};

class StateLegacyMenuBarTest : public StateTest, public ::testing::WithParamInterface<LegacyMenuBarCase> {};

TEST_P(StateLegacyMenuBarTest, IsMigratedOnceAndWrittenBack)
{
    const LegacyMenuBarCase& c = GetParam();
    for (auto entry = c.stored.cbegin(); entry != c.stored.cend(); ++entry)
        file.settings().setValue(entry.key(), entry.value());
    // The migration happens while the store is built, so the first read already gives the new
    // mode.
    EXPECT_EQ(start().menuBarTextMode(), c.mode);
    EXPECT_FALSE(file.onDiskContains(QStringLiteral("showMenuBarText")));
    EXPECT_FALSE(file.onDiskContains(QStringLiteral("percentBasedProductivity")));
    // Without the legacy keys a restart must still find the migrated mode.
    EXPECT_EQ(file.onDisk(QStringLiteral("menuBarTextMode")).toUInt(), c.mode);
    EXPECT_EQ(restart().menuBarTextMode(), c.mode);
}

// Precedence by row: a hidden text flag gives 1, even when the percent flag is true. A percent
// flag of false gives 3 and overrides a stored mode of 7. A stored mode of 5 wins over a hidden
// text flag.
INSTANTIATE_TEST_SUITE_P(
    Cases, StateLegacyMenuBarTest,
    ::testing::Values(
        LegacyMenuBarCase{"HiddenTextGivesNoText", {{QStringLiteral("showMenuBarText"), false}}, 1},
        LegacyMenuBarCase{"ShownTextGivesDefault", {{QStringLiteral("showMenuBarText"), true}}, 2},
        LegacyMenuBarCase{"StoredModeWinsOverHiddenText",
                          {{QStringLiteral("showMenuBarText"), false}, {QStringLiteral("menuBarTextMode"), 5}},
                          5},
        LegacyMenuBarCase{"DurationFlagIgnoresStoredMode",
                          {{QStringLiteral("percentBasedProductivity"), false}, {QStringLiteral("menuBarTextMode"), 7}},
                          3},
        LegacyMenuBarCase{"PercentFlagGivesPercent", {{QStringLiteral("percentBasedProductivity"), true}}, 2},
        LegacyMenuBarCase{
            "HiddenTextWinsOverPercentFlag",
            {{QStringLiteral("showMenuBarText"), false}, {QStringLiteral("percentBasedProductivity"), true}},
            1}),
    [](const ::testing::TestParamInfo<LegacyMenuBarCase>& info) { return std::string(info.param.name); });

struct ObservedHoursCase {
    const char* name;
    QVariantMap stored;
    TimeRange expected;
};

class StateObservedHoursTest : public StateTest, public ::testing::WithParamInterface<ObservedHoursCase> {};

TEST_P(StateObservedHoursTest, AreReadFromTheirTwoKeys)
{
    const ObservedHoursCase& c = GetParam();
    for (auto entry = c.stored.cbegin(); entry != c.stored.cend(); ++entry)
        file.settings().setValue(entry.key(), entry.value());
    // Only the two keys are stored; the other three fields of the expected range come from the
    // store.
    EXPECT_EQ(start().hoursToObserve(), c.expected);
}

// A start without an end falls back to the whole day. 0 to 86400 keeps its end of 86400 but gets
// 10 as its third field, like the whole day, while 09:00 to 17:00 gets 11.
INSTANTIATE_TEST_SUITE_P(Cases, StateObservedHoursTest,
                         ::testing::Values(ObservedHoursCase{"StartWithoutEndGivesWholeDay",
                                                             {{QStringLiteral("hoursToObserveStart"), 32400}},
                                                             TimeRange{0, 86399, 10, 0, 86399}},
                                           ObservedHoursCase{"PartOfTheDayIsCustomRange",
                                                             {{QStringLiteral("hoursToObserveStart"), 32400},
                                                              {QStringLiteral("hoursToObserveEnd"), 61200}},
                                                             TimeRange{32400, 61200, 11, 0, 86399}},
                                           ObservedHoursCase{"MidnightToMidnightIsCustomDay",
                                                             {{QStringLiteral("hoursToObserveStart"), 0},
                                                              {QStringLiteral("hoursToObserveEnd"), 86400}},
                                                             TimeRange{0, 86400, 10, 0, 86399}}),
                         [](const ::testing::TestParamInfo<ObservedHoursCase>& info) {
                             return std::string(info.param.name);
                         });

// Hours that leave no time to observe would stop tracking all day without a word; the store keeps
// the hours it has and says why.
struct RefusedHoursCase {
    const char* name;
    // Seconds from midnight, as stored under hoursToObserveStart and hoursToObserveEnd.
    qint64 start, end;
};

class StateRefusedHoursTest : public StateTest, public ::testing::WithParamInterface<RefusedHoursCase> {};

TEST_P(StateRefusedHoursTest, KeepTheHoursBeforeWithOneLogLine)
{
    const RefusedHoursCase& c = GetParam();
    State& s = start();
    // A valid range is set first, so the refused one has hours to keep.
    ASSERT_TRUE(s.setHoursToObserve(TimeRange{32400, 61200, 11, 0, 86399}));
    QSignalSpy posted(&center, &NotificationCenter::posted);
    LogCapture log;
    // setHoursToObserve returns false when it refuses the range.
    EXPECT_FALSE(s.setHoursToObserve(TimeRange{c.start, c.end, 11, 0, 86399}));
    EXPECT_EQ(s.hoursToObserve(), (TimeRange{32400, 61200, 11, 0, 86399}));
    // Nothing changed, so nothing is posted.
    EXPECT_EQ(posted.count(), 0);
    EXPECT_EQ(file.onDisk(QStringLiteral("hoursToObserveStart")).toLongLong(), 32400);
    EXPECT_EQ(file.onDisk(QStringLiteral("hoursToObserveEnd")).toLongLong(), 61200);
    const QStringList lines = log.lines().filter(QStringLiteral("Observed hours"));
    ASSERT_EQ(lines.size(), 1) << log.text();
    // The log line shows the refused start and end, for example "32400 to 32400".
    EXPECT_TRUE(lines.first().contains(QStringLiteral("%1 to %2").arg(c.start).arg(c.end))) << log.text();
    // Noon on Tuesday lies inside the kept 09:00 to 17:00, so observing still runs.
    clock.setNow(TestSupport::localTime(2025, 3, 4, 12));
    EXPECT_TRUE(s.canObserveThisDayAndTime());
}

// An end of 86400 is accepted elsewhere, while 86401 here is refused, as are an end equal to its
// start, an end before its start (35400 before 36000), and a start before midnight.
INSTANTIATE_TEST_SUITE_P(Hours, StateRefusedHoursTest,
                         ::testing::Values(RefusedHoursCase{"EndAtTheStart", 32400, 32400},
                                           RefusedHoursCase{"BothAtMidnight", 0, 0},
                                           RefusedHoursCase{"EndBeforeTheStart", 36000, 35400},
                                           RefusedHoursCase{"StartBeforeMidnight", -600, 61200},
                                           RefusedHoursCase{"EndAfterTheDay", 32400, 86401}),
                         TestNames::ByName{});

TEST_F(StateTest, ObservedHoursKeepOnlyStartAndEnd)
{
    // The last two fields, 5 and 6, are held in memory for this launch.
    start().setHoursToObserve(TimeRange{32400, 61200, 11, 5, 6});
    EXPECT_EQ(state->hoursToObserve(), (TimeRange{32400, 61200, 11, 5, 6}));
    EXPECT_EQ(file.onDisk(QStringLiteral("hoursToObserveStart")).toInt(), 32400);
    EXPECT_EQ(file.onDisk(QStringLiteral("hoursToObserveEnd")).toInt(), 61200);
    // Only start and end are written, so after a restart the last two fields read as 0 and 86399.
    EXPECT_EQ(restart().hoursToObserve(), (TimeRange{32400, 61200, 11, 0, 86399}));
}

// An observer of each notification already reads the new value from the store, while the file
// still has the old one: assign, post, then write.
TEST_F(StateTest, NotificationsComeAfterTheAssignmentAndBeforeTheWrite)
{
    struct Case {
        QString notification;
        std::function<void(State&)> change;
        std::function<QVariant(const State&)> read;
        QString key;
        QVariant newValue;
    };
    const std::vector<Case> cases = {
        {Notifications::dynamicDockIconColorStateChanged, [](State& s) { s.setDynamicDockIconColor(false); },
         [](const State& s) { return QVariant(s.dynamicDockIconColor()); }, QStringLiteral("dynamicDockIconColor"),
         false},
        {Notifications::dynamicMenuBarColorStateChanged, [](State& s) { s.setDynamicMenuBarColor(false); },
         [](const State& s) { return QVariant(s.dynamicMenuBarColor()); }, QStringLiteral("dynamicMenuBarColor"),
         false},
        {Notifications::productivityDisplayStateChanged, [](State& s) { s.setMenuBarTextMode(6); },
         [](const State& s) { return QVariant(s.menuBarTextMode()); }, QStringLiteral("menuBarTextMode"), 6u},
        {Notifications::observingSettingsChanged,
         [](State& s) {
             s.setHoursToObserve({3600, 7200, 11, 0, 86399});
         },
         [](const State& s) { return QVariant(s.hoursToObserve().start); }, QStringLiteral("hoursToObserveStart"),
         qint64(3600)},
        {Notifications::observingSettingsChanged, [](State& s) { s.changeDayToObserve(3, false); },
         [](const State& s) { return s.daysToObserve().value(QStringLiteral("3")); }, QStringLiteral("daysToObserve/3"),
         false},
    };
    State& s = start();
    for (const Case& c : cases) {
        QObject context;
        QVariant seenInStore;
        QVariant seenOnDisk;
        int calls = 0;
        center.observe(c.notification, &context, [&](const Notification&) {
            ++calls;
            seenInStore = c.read(s);
            seenOnDisk = file.onDisk(c.key);
        });
        // Because calls is 1 as soon as the change returns, the observer has run inside the
        // setter.
        c.change(s);
        EXPECT_EQ(calls, 1) << c.key.toStdString();
        EXPECT_EQ(seenInStore, c.newValue) << c.key.toStdString();
        // While the observer ran, the file still held the old value.
        EXPECT_NE(seenOnDisk.toString(), c.newValue.toString()) << c.key.toStdString();
        // Once the setter has returned, the file holds the new value.
        EXPECT_EQ(file.onDisk(c.key).toString(), c.newValue.toString()) << c.key.toStdString();
    }
}

TEST_F(StateTest, ChangingOneDayKeepsTheOthers)
{
    State& s = start();
    // Days 1 and 7 are switched off and the rest are left alone; each day is its own key, so the
    // restart finds 2 to 6.
    s.changeDayToObserve(1, false);
    s.changeDayToObserve(7, false);
    const State& restarted = restart();
    QStringList observed;
    for (int day = 1; day <= 7; ++day) {
        if (restarted.daysToObserve().value(QString::number(day)).toBool())
            observed << QString::number(day);
    }
    EXPECT_EQ(observed, (QStringList{"2", "3", "4", "5", "6"}));
}

TEST_F(StateTest, BeforeTheDayStartThePreviousDayDecides)
{
    State& s = start();
    // Monday 02:00 with the day starting at 05:00 still belongs to Sunday (weekday 1).
    clock.setNow(TestSupport::localTime(2025, 3, 3, 2));
    // With Sunday switched off, Monday at 02:00 is not observed.
    s.changeDayToObserve(1, false);
    EXPECT_FALSE(s.canObserveThisDayAndTime());
    s.changeDayToObserve(1, true);
    // With Sunday on and Monday off, the same 02:00 is observed, because it still counts as
    // Sunday.
    s.changeDayToObserve(2, false);
    EXPECT_TRUE(s.canObserveThisDayAndTime());
    // From 05:00 the moment belongs to Monday, which is switched off.
    clock.setNow(TestSupport::localTime(2025, 3, 3, 5));
    EXPECT_FALSE(s.canObserveThisDayAndTime());
}

// Whether tracking may run at moments of 2026 in Berlin, by the local clock.
struct ObservedMoment {
    int month, dayOfMonth, hour, minute;
    bool observed;
};

class StateObservedMomentsTest : public StateTest {
protected:
    // Sets the clock to each local moment in turn and checks whether observing is allowed then.
    void expectObserved(const State& s, std::initializer_list<ObservedMoment> moments)
    {
        for (const ObservedMoment& c : moments) {
            clock.setNow(TestSupport::localTime(2026, c.month, c.dayOfMonth, c.hour, c.minute));
            EXPECT_EQ(s.canObserveThisDayAndTime(), c.observed)
                << c.month << "/" << c.dayOfMonth << " " << c.hour << ":" << c.minute;
        }
    }
};

TEST_F(StateObservedMomentsTest, OnTheDaysTheClocksChangeTheDayBeginsAtTheDayStartOnTheClock)
{
    // Berlin, 29 March 2026: 02:00 becomes 03:00. With the day starting at 05:00, 04:59 summer time
    // is still Saturday (weekday 7) and 05:00 Sunday (weekday 1); on 25 October, when 03:00 becomes
    // 02:00, 04:30 winter time is still Saturday.
    State& s = start();
    // Only weekday 1, Sunday, is switched off.
    s.changeDayToObserve(1, false);
    // Monday 30 March at 00:30 still counts as Sunday, before the day start, so it is not
    // observed; from 05:00 it is Monday and observed.
    expectObserved(s, {{3, 29, 4, 59, true},
                       {3, 29, 5, 0, false},
                       {3, 29, 5, 30, false},
                       {3, 30, 0, 30, false},
                       {3, 30, 5, 0, true},
                       {10, 25, 4, 30, true},
                       {10, 25, 5, 0, false}});
}

TEST_F(StateObservedMomentsTest, ObservedHoursAreReadOffTheClockOnTheDaysItChanges)
{
    // 09:00 to 17:00 by the clock, also on the 25-hour day when 03:00 becomes 02:00 (16:30 is then
    // 17.5 hours after midnight) and on the 23-hour day when 02:00 becomes 03:00.
    State& s = start();
    // 32400 to 61200 is 09:00 to 17:00; the checks below read these as times on the clock, not as
    // seconds since midnight.
    s.setHoursToObserve(TimeRange{32400, 61200, 11, 0, 86399});
    expectObserved(s, {{10, 25, 8, 30, false},
                       {10, 25, 9, 0, true},
                       {10, 25, 16, 30, true},
                       {10, 25, 17, 1, false},
                       {3, 29, 8, 59, false},
                       {3, 29, 9, 0, true},
                       {3, 29, 17, 0, true},
                       {3, 29, 17, 30, false}});
}

TEST_F(StateTest, TheLastObservedMinuteCountsWhole)
{
    State& s = start();
    s.setHoursToObserve(TimeRange{32400, 61200, 11, 0, 86399});
    const struct {
        int hour, minute, second;
        bool observed;
    } cases[] = {{8, 59, 59, false}, {9, 0, 0, true}, {17, 0, 59, true}, {17, 1, 0, false}};
    for (const auto& c : cases) {
        clock.setNow(TestSupport::localTime(2025, 3, 4, c.hour, c.minute, c.second));
        EXPECT_EQ(s.canObserveThisDayAndTime(), c.observed) << c.hour << ":" << c.minute << ":" << c.second;
    }
}

TEST_F(StateTest, PauseEndsOnceAtTheFirstTickAfterItsEnd)
{
    auto notifier = std::make_shared<RecordingUserNotifier>();
    StateServices services;
    services.userNotifier = notifier;
    State& s = start(std::move(services));
    // clock.now() is in seconds here, since a 15-minute pause ends at begin + 900.
    const qint64 begin = clock.now();

    QSignalSpy spy(&center, &NotificationCenter::posted);
    s.enterPrivateModeFor(15);
    EXPECT_TRUE(s.isInPrivateMode());
    EXPECT_EQ(s.privateModeEndTime(), begin + 900);
    EXPECT_EQ(file.onDisk(QStringLiteral("privateModeEndTime")).toLongLong(), begin + 900);
    EXPECT_EQ(postedNames(spy), QStringList{Notifications::privateModeStateChanged});

    // Ticks at 899, 900 and 901 seconds: the pause holds at 899, and the list of notifications
    // below shows that it ends only once.
    clock.advance(899);
    s.checkPrivateModeAndIdle();
    EXPECT_TRUE(s.isInPrivateMode());
    clock.advance(1);
    s.checkPrivateModeAndIdle();
    clock.advance(1);
    s.checkPrivateModeAndIdle();

    EXPECT_FALSE(s.isInPrivateMode());
    EXPECT_EQ(postedNames(spy),
              (QStringList{Notifications::privateModeStateChanged, Notifications::privateModeStateChanged}));
    // Exactly one message, for the single end of the pause.
    ASSERT_EQ(notifier->messages.size(), 1u);
    EXPECT_EQ(notifier->messages[0].title, QStringLiteral("Pause ended"));
    EXPECT_FALSE(notifier->messages[0].text.isEmpty());
    // Ended by the timer, the pause is cleared like one ended by the user.
    EXPECT_EQ(s.privateModeEndTime(), 0);
    EXPECT_FALSE(file.onDiskContains(QStringLiteral("privateModeEndTime")));
    EXPECT_FALSE(restart().isInPrivateMode());
}

TEST_F(StateTest, ExitingAPauseRemovesItsEnd)
{
    State& s = start();
    s.enterPrivateModeFor(5);
    QSignalSpy spy(&center, &NotificationCenter::posted);
    s.exitPrivateMode();
    EXPECT_FALSE(s.isInPrivateMode());
    EXPECT_EQ(s.privateModeEndTime(), 0);
    // Leaving the pause removes the key from the file rather than writing 0.
    EXPECT_FALSE(file.onDiskContains(QStringLiteral("privateModeEndTime")));
    EXPECT_EQ(postedNames(spy), QStringList{Notifications::privateModeStateChanged});
}

TEST_F(StateTest, RestartResumesAPauseForItsWholeMinutesLeft)
{
    start().enterPrivateModeFor(15);
    const qint64 end = state->privateModeEndTime();
    clock.advance(130); // 770 s left: 12 whole minutes
    QSignalSpy spy(&center, &NotificationCenter::posted);
    State& s = restart();
    EXPECT_TRUE(s.isInPrivateMode());
    // 720 s is 12 whole minutes counted from the restart, so the resumed end falls before the
    // stored one, which was 770 s away.
    EXPECT_EQ(s.privateModeEndTime(), clock.now() + 720);
    EXPECT_LT(s.privateModeEndTime(), end);
    // The resumed pause is announced while the store is built.
    EXPECT_TRUE(postedNames(spy).contains(Notifications::privateModeStateChanged));

    // Less than a minute left resumes with nothing left; the next tick ends it.
    clock.setNow(s.privateModeEndTime() - 30);
    State& again = restart();
    EXPECT_TRUE(again.isInPrivateMode());
    // Zero whole minutes left puts the end at the current moment.
    EXPECT_EQ(again.privateModeEndTime(), clock.now());
    again.checkPrivateModeAndIdle();
    EXPECT_FALSE(again.isInPrivateMode());
}

TEST_F(StateTest, IdleChangesAreRelayedOncePerChange)
{
    State& s = startWithScriptedIdle();
    ScriptedIdle* idle = scriptedIdle;
    ASSERT_NE(idle, nullptr);
    QSignalSpy spy(&center, &NotificationCenter::posted);
    // The first tick finds the user not idle and posts nothing.
    s.checkPrivateModeAndIdle();
    EXPECT_EQ(spy.count(), 0);
    idle->idleNow = true;
    s.checkPrivateModeAndIdle();
    // Two ticks while idle post a single change.
    s.checkPrivateModeAndIdle();
    idle->idleNow = false;
    s.checkPrivateModeAndIdle();
    // Two notifications, one for becoming idle and one for leaving idle.
    EXPECT_EQ(postedNames(spy), (QStringList{Notifications::idleStateChanged, Notifications::idleStateChanged}));
    // The store passes on the detector's lastIdleDuration, which answers 42.
    EXPECT_EQ(s.lastIdleDuration(), 42);
}

// Nothing is left to check while only time passing could not make the user idle: the check sleeps
// until then, at most a minute, never past a pause's end, and every second while the user is idle.
TEST_F(StateTest, TheCheckSleepsUntilSomethingCanChange)
{
    State& s = startWithScriptedIdle();
    ScriptedIdle* idle = scriptedIdle;
    ASSERT_NE(idle, nullptr);
    struct Row {
        bool idle;
        qint64 quietSeconds;
        int expectedMs;
    };
    // Traced: not idle with 0 quiet seconds gives 1 s; 30 quiet seconds give 30 s; an hour is
    // capped at 60 s; while idle the check runs every second whatever the quiet time.
    const Row rows[] = {{false, 0, 1000}, {false, 30, 30000}, {false, 3600, 60000}, {true, 3600, 1000}};
    for (const Row& row : rows) {
        SCOPED_TRACE(QStringLiteral("idle %1, quiet %2 s").arg(row.idle).arg(row.quietSeconds).toStdString());
        idle->idleNow = row.idle;
        idle->quietSeconds = row.quietSeconds;
        s.checkPrivateModeAndIdle();
        EXPECT_NEAR(s.millisecondsUntilNextCheck(), row.expectedMs, coarseTimerSlack(row.expectedMs));
    }
    idle->idleNow = false;
    idle->quietSeconds = 3600;
    // A 1-minute pause with 50 s gone leaves 10 s, so the check sleeps 10 s even though an hour of
    // quiet remains.
    s.enterPrivateModeFor(1);
    clock.advance(50);
    s.checkPrivateModeAndIdle();
    EXPECT_NEAR(s.millisecondsUntilNextCheck(), 10000, coarseTimerSlack(10000));
}

// A pass asks at every turn and may be the first to find a change (a locker in front): the check then
// runs at once instead of when it was due.
TEST_F(StateTest, AChangeFoundByAnyQuestionIsRelayedAtOnce)
{
    State& s = startWithScriptedIdle();
    ScriptedIdle* idle = scriptedIdle;
    ASSERT_NE(idle, nullptr);
    idle->quietSeconds = 3600;
    s.checkPrivateModeAndIdle();
    // The check now sleeps for more than 50 s.
    ASSERT_GT(s.millisecondsUntilNextCheck(), 50000);

    QSignalSpy spy(&center, &NotificationCenter::posted);
    idle->idleNow = true;
    // Asking idle() directly finds the change before the sleeping check would.
    EXPECT_TRUE(s.idle());
    // qWaitFor runs the event loop for at most 500 ms, far less than the long sleep, so the
    // notification must come from a check run at once.
    ASSERT_TRUE(QTest::qWaitFor([&spy] { return spy.count() > 0; }, 500));
    EXPECT_EQ(postedNames(spy), QStringList{Notifications::idleStateChanged});
}

TEST_F(StateTest, WithoutAnIdleDetectorTheUserIsNeverIdle)
{
    State& s = start();
    // With no detector factory given, the user is never idle and the idle duration is 0.
    EXPECT_FALSE(s.idle());
    EXPECT_EQ(s.idleDuration(), 0);
}

TEST_F(StateTest, HardwareStatisticsOnlyWhenAllowedAndAddressed)
{
    FakeHttpClient http;
    StatisticsSubmitter submitter(http, clock);
    StateServices services;
    services.submitter = &submitter;
    State& s = start(std::move(services));

    // No address configured (the default): nothing is sent and nothing is stamped.
    s.checkPrivateModeAndIdle();
    EXPECT_TRUE(http.sent.empty());
    EXPECT_EQ(s.lastHardwareSubmission(), 0);

    s.setStatisticsServiceAddress(QStringLiteral("https://stats.example/zentalo"));
    s.setAllowSubmissions(false);
    s.checkPrivateModeAndIdle();
    // An address without permission sends nothing either.
    EXPECT_TRUE(http.sent.empty());

    s.setAllowSubmissions(true);
    s.checkPrivateModeAndIdle();
    ASSERT_EQ(http.sent.size(), 1u);
    // The address gets stats/ and the clock's date with underscores: 3 March 2025 gives
    // 2025_03_03.json.
    EXPECT_EQ(http.sent[0].request.url.toString(),
              QStringLiteral("https://stats.example/zentalo/stats/2025_03_03.json"));
    EXPECT_EQ(s.lastHardwareSubmission(), clock.now());
    // The submission time is kept in the store and written to the file.
    EXPECT_EQ(file.onDisk(QStringLiteral("lastHardwareSubmission")).toLongLong(), clock.now());

    // Not again within 30 days; again once more than 30 days have passed.
    clock.advance(State::hardwareStatsInterval);
    s.checkPrivateModeAndIdle();
    EXPECT_EQ(http.sent.size(), 1u);
    clock.advance(1);
    s.checkPrivateModeAndIdle();
    EXPECT_EQ(http.sent.size(), 2u);
}

TEST_F(StateTest, LaunchAtLoginIsTouchedOnlyByTheReleaseBuild)
{
    {
        auto item = std::make_unique<FakeLoginItem>(true);
        FakeLoginItem* login = item.get();
        StateServices services;
        services.loginItem = std::move(item);
        // An id other than the release one: a stored true reads as false, and the setter writes
        // the file but never touches the login item, which stays active.
        services.applicationId = QStringLiteral("com.pelinor.zentalo.dev");
        file.settings().setValue(QStringLiteral("startOnLogin"), true);
        State& s = start(std::move(services));
        EXPECT_FALSE(s.startOnLogin());
        s.setStartOnLogin(false);
        EXPECT_EQ(login->activations + login->deactivations, 0);
        EXPECT_TRUE(login->isActive());
        EXPECT_FALSE(file.onDisk(QStringLiteral("startOnLogin")).toBool());
    }
    {
        auto item = std::make_unique<FakeLoginItem>(false);
        FakeLoginItem* login = item.get();
        StateServices services;
        services.loginItem = std::move(item);
        services.applicationId = BuildInfo::releaseApplicationId();
        // The key is removed before the restart, so the default is what gets read.
        file.settings().remove(QStringLiteral("startOnLogin"));
        State& s = restart(std::move(services));
        // Absent key: on by default, and the entry is made at start.
        EXPECT_TRUE(s.startOnLogin());
        // The release build reads true and makes the entry once, at start.
        EXPECT_EQ(login->activations, 1);
        s.setStartOnLogin(true);
        // Setting true again does not make a second entry.
        EXPECT_EQ(login->activations, 1);
        s.setStartOnLogin(false);
        EXPECT_EQ(login->deactivations, 1);
        EXPECT_FALSE(login->isActive());
    }
}

TEST_F(StateTest, CustomAppBehavioursAreFoundWithoutRegardToCase)
{
    StateServices services;
    // The lookup works on the key alone; a null value is enough to be found.
    services.customAppBehaviours.insert(QStringLiteral("org.mozilla.firefox"), nullptr);
    const State& s = start(std::move(services));
    // The lookup ignores case, so a mixed-case id finds the lower-case key.
    EXPECT_TRUE(s.isCustomAppBehaviour(QStringLiteral("org.Mozilla.Firefox")));
    EXPECT_FALSE(s.isCustomAppBehaviour(QStringLiteral("org.gnome.terminal")));
}

TEST_F(StateTest, ReadOnlySettingsAreReadAsStored)
{
    file.settings().setValue(QStringLiteral("trackOnlyRules"), true);
    file.settings().setValue(QStringLiteral("trackDomainsAsWindows"),
                             QStringList{QStringLiteral("intranet.example"), QStringLiteral("wiki.example")});
    const State& s = start();
    // These two properties have no setters; the store gives what the file holds.
    EXPECT_TRUE(s.trackOnlyRules());
    EXPECT_EQ(s.trackDomainsAsWindows(),
              (QStringList{QStringLiteral("intranet.example"), QStringLiteral("wiki.example")}));
}

TEST_F(StateTest, EmptyBackupFolderRemovesTheKey)
{
    State& s = start();
    s.setBackupDirectoryPath(QStringLiteral("/srv/backups"));
    EXPECT_TRUE(file.onDiskContains(QStringLiteral("backupDirectoryPath")));
    // An empty path removes the key instead of storing an empty string.
    s.setBackupDirectoryPath(QString());
    EXPECT_TRUE(s.backupDirectoryPath().isEmpty());
    EXPECT_FALSE(file.onDiskContains(QStringLiteral("backupDirectoryPath")));
}

TEST_F(StateTest, CurrentRecordIsHeldUntilCleared)
{
    State& s = start();
    EXPECT_FALSE(s.currentRecord());
    // Without a current record the mutable accessor gives nullptr.
    EXPECT_EQ(s.mutableCurrentRecord(), nullptr);
    const ActivityRecord activity(3, *Title::titleWithText(QStringLiteral("example.com"), TitleSource::webDomain),
                                  std::nullopt, 2, false);
    s.setCurrentRecord(SingleHistoryRecord(activity));
    ASSERT_TRUE(s.currentRecord());
    // The pointer reaches into the held record, so the change shows through currentRecord.
    s.mutableCurrentRecord()->setTime(SingleTimeRecord(100));
    EXPECT_EQ(s.currentRecord()->time()->start(), 100);
    // The category id is the 2 passed as the record's fourth argument.
    EXPECT_EQ(s.currentRecord()->activityRecord().categoryId(), 2);
    // Passing nullopt clears the held record.
    s.setCurrentRecord(std::nullopt);
    EXPECT_FALSE(s.currentRecord());
}
