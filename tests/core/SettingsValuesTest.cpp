// Stored settings that cannot be read, or lie outside what the program works with, read as their
// defaults, each with one log line; good values are read as stored.
#include "FakeClock.h"
#include "LogCapture.h"
#include "SettingsFile.h"
#include "TestNames.h"
#include "TestSupport.h"

#include "core/NotificationCenter.h"
#include "core/SettingsValues.h"
#include "core/State.h"

#include <QDir>

#include <gtest/gtest.h>

#include <climits>
#include <functional>

namespace {

// A fixed "now" (early March 2025).
constexpr qint64 now = 1741000000;

// One row of the bad-value table: key is written with stored, a State is started, and read turns
// the property into a QVariant that is compared with expected.
struct BadValueCase {
    const char* name;
    QString key;
    QVariant stored;
    // What the store reads instead, as the property would give it.
    std::function<QVariant(const State&)> read;
    // Written in the type that read returns, such as 2u for the menu-bar mode and quint64 for the
    // sorting mode, so the two QVariants compare equal.
    QVariant expected;
};

// Wraps the int getters so each int row yields an int QVariant, the same type as the int literal
// given as expected.
QVariant intOf(int value)
{
    return QVariant(value);
}

// The store as it reads a settings file at the fixed "now".
struct StoreReading {
    // Builds a State on the file's settings with the fake clock and this object's own notification
    // center. state is declared after clock and center, so it is destroyed first and never
    // outlives the services it points to.
    explicit StoreReading(SettingsFile& file)
    {
        StateServices services;
        services.clock = &clock;
        services.notificationCenter = &center;
        state = std::make_unique<State>(file.settings(), std::move(services));
    }

    // The fake clock is given milliseconds, hence now times 1000.
    FakeClock clock{now * 1000};
    NotificationCenter center;
    std::unique_ptr<State> state;
};

class BadSettingsValueTest : public ::testing::TestWithParam<BadValueCase> {
protected:
    // The State is built only when a test calls this, so the row's value can be written and the
    // file reopened before the store reads it.
    State& start()
    {
        StateServices services;
        services.clock = &clock;
        services.notificationCenter = &center;
        state = std::make_unique<State>(file.settings(), std::move(services));
        return *state;
    }

    SettingsFile file;
    FakeClock clock{now * 1000};
    NotificationCenter center;
    std::unique_ptr<State> state;
};

TEST_P(BadSettingsValueTest, ReadsTheDefaultAndSaysSoOnce)
{
    const BadValueCase& row = GetParam();
    // The value is set through the settings object and reopen() reads it back from disk, so the
    // store finds it as an earlier launch would have left it.
    file.settings().setValue(row.key, row.stored);
    file.reopen();
    // The capture starts before the store is built, so lines logged while the settings are read
    // are caught.
    LogCapture log;
    const State& s = start();
    EXPECT_EQ(row.read(s), row.expected);
    int mentions = 0;
    // Only lines that name this key are counted, so the check holds that the bad value is reported
    // exactly once whatever else is logged.
    for (const QString& line : log.lines())
        mentions += line.contains(row.key) ? 1 : 0;
    // On failure the whole log is printed to show what was said instead.
    EXPECT_EQ(mentions, 1) << log.lines().join(QLatin1Char('\n')).toStdString();
}

// The rows cover text where a number or flag is wanted, numbers outside their range, a relative
// folder, and rectangles without a size or with an edge at INT_MIN. Each must read as the
// property's default: minutesUntilIdle stored as 5000 reads as 5, while 12 reads as stored in the
// good-values test below. The last lambda turns each row's name into the test name.
INSTANTIATE_TEST_SUITE_P(
    StoredSettingsTest, BadSettingsValueTest,
    ::testing::Values(
        BadValueCase{"MinutesUntilIdleNotANumber", QStringLiteral("minutesUntilIdle"), QStringLiteral("abc"),
                     [](const State& s) { return intOf(s.minutesUntilIdle()); }, 5},
        BadValueCase{"MinutesUntilIdleBeyondADay", QStringLiteral("minutesUntilIdle"), 5000,
                     [](const State& s) { return intOf(s.minutesUntilIdle()); }, 5},
        BadValueCase{"IconModeNotANumber", QStringLiteral("iconMode"), QStringLiteral("foo"),
                     [](const State& s) { return intOf(s.iconMode()); }, 2},
        BadValueCase{"IconModeUnknown", QStringLiteral("iconMode"), 7,
                     [](const State& s) { return intOf(s.iconMode()); }, 2},
        BadValueCase{"FlagNotAFlag", QStringLiteral("trackUrls"), QStringLiteral("perhaps"),
                     [](const State& s) { return QVariant(s.trackUrls()); }, true},
        BadValueCase{"DayStartAfterTheDay", QStringLiteral("dayStartTime"), 90000,
                     [](const State& s) { return intOf(s.dayStartTime()); }, 18000},
        BadValueCase{"MenuBarTextUnknownMode", QStringLiteral("menuBarTextMode"), 42,
                     [](const State& s) { return QVariant(s.menuBarTextMode()); }, 2u},
        BadValueCase{"PercentAboveAHundred", QStringLiteral("percentLowLimit"), 250,
                     [](const State& s) { return intOf(s.percentLowLimit()); }, 30},
        BadValueCase{"TimeLimitNegative", QStringLiteral("timeMediumLimit"), -5,
                     [](const State& s) { return intOf(s.timeMediumLimit()); }, 14400},
        BadValueCase{"SixtyMinuteLimitBeyondAnHour", QStringLiteral("sixtyMinTimeLowLimit"), 7200,
                     [](const State& s) { return intOf(s.sixtyMinTimeLowLimit()); }, 1200},
        BadValueCase{"BackupEveryTwoBillionHours", QStringLiteral("backupFrequencyInHours"), 2147483647,
                     [](const State& s) { return intOf(s.backupFrequencyInHours()); }, 24},
        BadValueCase{"BackupFrequencyNotANumber", QStringLiteral("backupFrequencyInHours"), QStringLiteral("daily"),
                     [](const State& s) { return intOf(s.backupFrequencyInHours()); }, 24},
        BadValueCase{"RelativeBackupFolder", QStringLiteral("backupDirectoryPath"), QStringLiteral("backups/zentalo"),
                     [](const State& s) { return QVariant(s.backupDirectoryPath()); }, QString()},
        BadValueCase{"PauseEndAtTheLargestInteger", QStringLiteral("privateModeEndTime"),
                     QStringLiteral("9223372036854775807"),
                     [](const State& s) { return QVariant(s.isInPrivateMode()); }, false},
        BadValueCase{"IdleMinutesBeforeOfferNotANumber", QStringLiteral("idleMinutesBeforeManualTimeWindow"),
                     QStringLiteral("15m"), [](const State& s) { return intOf(s.idleMinutesBeforeManualTimeWindow()); },
                     15},
        BadValueCase{"UnreadableObservedDay", QStringLiteral("daysToObserve/3"), QStringLiteral("sometimes"),
                     [](const State& s) { return s.daysToObserve().value(QStringLiteral("3")); }, true},
        BadValueCase{
            "WindowPlaceNotARectangle", QStringLiteral("mainWindowGeometry"), QStringLiteral("centre"),
            [](const State& s) { return QVariant(s.uiState().windowGeometry(SavedWindow::main).value_or(QRect())); },
            QRect()},
        BadValueCase{
            "WindowPlaceWithoutASize", QStringLiteral("consoleWindowGeometry"), QRect(100, 100, 0, 360),
            [](const State& s) { return QVariant(s.uiState().windowGeometry(SavedWindow::console).value_or(QRect())); },
            QRect()},
        BadValueCase{
            "WindowPlaceLeftAtTheLeastInteger", QStringLiteral("invoiceWindowGeometry"), QRect(INT_MIN, 99, 900, 600),
            [](const State& s) { return QVariant(s.uiState().windowGeometry(SavedWindow::invoice).value_or(QRect())); },
            QRect()},
        BadValueCase{
            "WindowPlaceUpAtTheLeastInteger", QStringLiteral("mainWindowGeometry"), QRect(99, INT_MIN, 900, 600),
            [](const State& s) { return QVariant(s.uiState().windowGeometry(SavedWindow::main).value_or(QRect())); },
            QRect()},
        BadValueCase{"ProjectsSortedByAnUnknownMode", QStringLiteral("projectsListSortingMode"), 9,
                     [](const State& s) { return QVariant(s.uiState().projectsListSortingMode()); },
                     QVariant(quint64(1))}),
    [](const ::testing::TestParamInfo<BadValueCase>& info) { return std::string(info.param.name); });

// A pair of limits is read as a pair: each limit within its bounds, then the low one below the medium
// one. A pair that breaks the order reads as its defaults, with a line that names both keys.
struct LimitPairCase {
    const char* name;
    const char* lowKey;
    const char* mediumKey;
    QVariant storedLow;
    QVariant storedMedium;
    // What the low and the medium key must read as once the store has started.
    int low;
    int medium;
};

// Lets gtest print a row by its name when it shows a parameter, instead of dumping the bytes of
// the struct.
void PrintTo(const LimitPairCase& sample, std::ostream* out)
{
    *out << sample.name;
}

class StoredLimitPairTest : public ::testing::TestWithParam<LimitPairCase> {};

TEST_P(StoredLimitPairTest, IsReadAsAPair)
{
    const LimitPairCase& row = GetParam();
    SettingsFile file;
    // The keys are C strings, turned into QString here for the file and passed unchanged to
    // property() below.
    file.settings().setValue(QString::fromLatin1(row.lowKey), row.storedLow);
    file.settings().setValue(QString::fromLatin1(row.mediumKey), row.storedMedium);
    file.reopen();
    LogCapture log;
    const StoreReading reading(file);
    // property() looks the key up as a Qt property name, so each key must also be the name of a
    // State property.
    EXPECT_EQ(reading.state->property(row.lowKey).toInt(), row.low);
    EXPECT_EQ(reading.state->property(row.mediumKey).toInt(), row.medium);
    // A row whose expected pair equals its stored pair is one the store keeps, and only then must
    // the log say nothing of the low key. PercentsInOrder stores 45 and 100 and expects 45 and
    // 100, so no line is wanted; PercentLowAbove95 stores 96 and expects 30, so a line naming
    // percentLowLimit must appear.
    const bool storedPairKept = row.storedLow.toInt() == row.low && row.storedMedium.toInt() == row.medium;
    EXPECT_EQ(log.lines().filter(QString::fromLatin1(row.lowKey)).isEmpty(), storedPairKept) << log.text();
}

// Traced: PercentsOutOfOrder has 70 and 50, each within bounds but low not below medium, so both
// read 30 and 60. SixtyMinuteMediumBeyondAnHour has medium 5400, which reads as 2400; low 3000 is
// then not below 2400, so the whole pair reads 1200 and 2400. DayTimeLowAfter23 only loses its low
// 84000, which reads 7200, while 86400 is kept.
INSTANTIATE_TEST_SUITE_P(
    StoredSettingsTest, StoredLimitPairTest,
    ::testing::Values(
        LimitPairCase{"PercentsInOrder", "percentLowLimit", "percentMediumLimit", 45, 100, 45, 100},
        LimitPairCase{"PercentsOutOfOrder", "percentLowLimit", "percentMediumLimit", 70, 50, 30, 60},
        LimitPairCase{"PercentsEqual", "sixtyMinPercentLowLimit", "sixtyMinPercentMediumLimit", 50, 50, 30, 60},
        // The medium limit beyond its bound reads as 60, below the low one: the pair goes back whole.
        LimitPairCase{"PercentMediumAboveAHundred", "percentLowLimit", "percentMediumLimit", 70, 150, 30, 60},
        // A limit beyond its bound alone reads as its default, the other limit as stored.
        LimitPairCase{"PercentLowAbove95", "percentLowLimit", "percentMediumLimit", 96, 100, 30, 100},
        LimitPairCase{"SixtyMinuteMediumBeyondAnHour", "sixtyMinTimeLowLimit", "sixtyMinTimeMediumLimit", 3000, 5400,
                      1200, 2400},
        LimitPairCase{"SixtyMinuteTimesInOrder", "sixtyMinTimeLowLimit", "sixtyMinTimeMediumLimit", 3000, 3600, 3000,
                      3600},
        LimitPairCase{"DayTimeLowAfter23", "timeLowLimit", "timeMediumLimit", 84000, 86400, 7200, 86400},
        LimitPairCase{"FocusTimesOutOfOrder", "timeLowLimitFocus", "timeMediumLimitFocus", 7200, 3600, 1800, 3600}),
    TestNames::ByName());

TEST(StoredSettingsTest, ObservedHoursOutsideTheDayObserveTheWholeDay)
{
    // Start and end in seconds from midnight: an end past 86400, a negative start, a start given
    // as text, and a start later than its end.
    const QList<QPair<QVariant, QVariant>> rows{
        {0, 90000}, {-5, 3600}, {QStringLiteral("nine"), 61200}, {61200, 32400}};
    for (const auto& [start, end] : rows) {
        SCOPED_TRACE(start.toString().toStdString() + " " + end.toString().toStdString());
        SettingsFile file;
        file.settings().setValue(QStringLiteral("hoursToObserveStart"), start);
        file.settings().setValue(QStringLiteral("hoursToObserveEnd"), end);
        file.reopen();
        LogCapture log;
        const StoreReading reading(file);
        // Every row reads as the same whole-day range that an empty file gives.
        EXPECT_EQ(reading.state->hoursToObserve(), (TimeRange{0, 86399, 10, 0, 86399}));
        // The start key is looked for in the log even in the rows where only the end is bad.
        EXPECT_TRUE(log.lines().join(QLatin1Char('\n')).contains(QStringLiteral("hoursToObserveStart")));
    }
}

// Settings that would leave no day to observe stop all tracking for good: they are refused like any
// other value that cannot be used, with one line that names the key and what it holds.
struct UnobservedWeekCase {
    const char* name;
    QVariantMap stored;
    // The key the one log line must name; loggedValue is text that this same line must contain.
    const char* loggedKey;
    const char* loggedValue;
};

class UnobservedWeekTest : public ::testing::TestWithParam<UnobservedWeekCase> {};

TEST_P(UnobservedWeekTest, IsRefusedWithOneLogLineAndEveryDayIsObserved)
{
    const UnobservedWeekCase& row = GetParam();
    SettingsFile file;
    for (auto entry = row.stored.cbegin(); entry != row.stored.cend(); ++entry)
        file.settings().setValue(entry.key(), entry.value());
    file.reopen();
    LogCapture log;
    const StoreReading reading(file);
    const State& state = *reading.state;

    // Refusing the stored week brings back the whole day and all seven days, so observing is
    // allowed again at the fixed now.
    EXPECT_EQ(state.hoursToObserve(), (TimeRange{0, 86399, 10, 0, 86399}));
    for (int day = 1; day <= 7; ++day)
        EXPECT_TRUE(state.daysToObserve().value(QString::number(day)).toBool()) << day;
    EXPECT_TRUE(state.canObserveThisDayAndTime());
    const QStringList lines = log.lines().filter(QString::fromLatin1(row.loggedKey));
    // ASSERT stops the test here, so first() is never called on an empty list.
    ASSERT_EQ(lines.size(), 1) << log.text();
    EXPECT_TRUE(lines.first().contains(QString::fromLatin1(row.loggedValue))) << lines.first().toStdString();
    // What the file holds is left for the user to see and mend.
    for (auto entry = row.stored.cbegin(); entry != row.stored.cend(); ++entry)
        EXPECT_EQ(file.onDisk(entry.key()).toString(), entry.value().toString()) << entry.key().toStdString();
}

// Stores false under each of the seven keys daysToObserve/1 to daysToObserve/7, so no day of the
// week is left to observe.
QVariantMap noWeekday()
{
    QVariantMap days;
    for (int day = 1; day <= 7; ++day)
        days.insert(QStringLiteral("daysToObserve/%1").arg(day), false);
    return days;
}

// Which key is named differs by row: midnight to midnight names the start key, while 09:00 to
// 09:00 names the end key; the no-weekday row names the group and lists 1=false.
INSTANTIATE_TEST_SUITE_P(Settings, UnobservedWeekTest,
                         ::testing::Values(UnobservedWeekCase{"HoursEndAtMidnightWhereTheyStart",
                                                              {{QStringLiteral("hoursToObserveStart"), 0},
                                                               {QStringLiteral("hoursToObserveEnd"), 0}},
                                                              "hoursToObserveStart",
                                                              "\"0\" and \"0\""},
                                           UnobservedWeekCase{"HoursEndAtNineWhereTheyStart",
                                                              {{QStringLiteral("hoursToObserveStart"), 32400},
                                                               {QStringLiteral("hoursToObserveEnd"), 32400}},
                                                              "hoursToObserveEnd",
                                                              "\"32400\" and \"32400\""},
                                           UnobservedWeekCase{"NoWeekdayObserved", noWeekday(), "daysToObserve",
                                                              "1=false"}),
                         TestNames::ByName{});

TEST(StoredSettingsTest, GoodValuesAreReadAsStoredWithoutALogLine)
{
    SettingsFile file;
    file.settings().setValue(QStringLiteral("minutesUntilIdle"), 12);
    file.settings().setValue(QStringLiteral("backupFrequencyInHours"), 48);
    file.settings().setValue(QStringLiteral("backupDirectoryPath"), QDir::tempPath());
    file.settings().setValue(QStringLiteral("trackUrls"), false);
    // Ten minutes after the fixed now marks a pause that is still running, so isInPrivateMode
    // reads true.
    file.settings().setValue(QStringLiteral("privateModeEndTime"), now + 600);
    file.reopen();
    FakeClock clock(now * 1000);
    NotificationCenter center;
    StateServices services;
    services.clock = &clock;
    services.notificationCenter = &center;
    LogCapture log;
    // The capture starts before the State is built, and the empty log shows that none of these
    // values was refused.
    const State state(file.settings(), std::move(services));
    EXPECT_EQ(state.minutesUntilIdle(), 12);
    EXPECT_EQ(state.backupFrequencyInHours(), 48);
    EXPECT_EQ(state.backupDirectoryPath(), QDir::tempPath());
    EXPECT_FALSE(state.trackUrls());
    EXPECT_TRUE(state.isInPrivateMode());
    EXPECT_TRUE(log.lines().isEmpty()) << log.lines().join(QLatin1Char('\n')).toStdString();
}

TEST(StoredSettingsTest, ARelativeBackupFolderIsRefused)
{
    SettingsFile file;
    FakeClock clock(now * 1000);
    NotificationCenter center;
    StateServices services;
    services.clock = &clock;
    services.notificationCenter = &center;
    State state(file.settings(), std::move(services));
    // An absolute folder is set first, so the refused relative path has a value to leave in place.
    state.setBackupDirectoryPath(QDir::tempPath());
    state.setBackupDirectoryPath(QStringLiteral("relative/folder"));
    // The refused path changes neither the store nor the file; both still hold the absolute
    // folder.
    EXPECT_EQ(state.backupDirectoryPath(), QDir::tempPath());
    EXPECT_EQ(file.onDisk(QStringLiteral("backupDirectoryPath")).toString(), QDir::tempPath());
}

// toBool takes "TRUE" whatever its case, and "0", but gives nullopt for other text. toInteger
// trims spaces and refuses fractions and hex.
TEST(SettingsValues, ReadsFlagsAndWholeNumbersOnly)
{
    EXPECT_EQ(SettingsValues::toBool(QStringLiteral("TRUE")), true);
    EXPECT_EQ(SettingsValues::toBool(QStringLiteral("0")), false);
    EXPECT_EQ(SettingsValues::toBool(QStringLiteral("yes please")), std::nullopt);
    EXPECT_EQ(SettingsValues::toInteger(QStringLiteral(" 42 ")), 42);
    EXPECT_EQ(SettingsValues::toInteger(QStringLiteral("4.5")), std::nullopt);
    EXPECT_EQ(SettingsValues::toInteger(QStringLiteral("0x10")), std::nullopt);
    // A whole number past 32 bits, here 2 to the 40th, is kept as it is.
    EXPECT_EQ(SettingsValues::toInteger(QVariant(qint64(1) << 40)), qint64(1) << 40);
}

} // namespace
