// When alerts and reminders may fire: the days of their masks read for the user's day, once per user
// day or per hour, reminders by their interval, and the bookkeeping that carries this across passes,
// restarts and edits.
#include "AlertEngineFixture.h"

namespace {

// Turns the Latin-1 key constants into QStrings for settings lookups and group paths.
QString key(const char* name)
{
    return QString::fromLatin1(name);
}

// An alert whose figure is already reached (threshold 0) and a reminder whose interval has passed both
// fire exactly when the mask allows the user's day.
struct DayCase {
    // hour and minute are a wall-clock time in zone, and dayStartSec is seconds after midnight, so
    // 18000 is 05:00.
    const char* name;
    const char* zone;
    const char* locale;
    int year, month, day, hour, minute;
    int dayStartSec;
    // Seven characters, one per day, counted from the first day of the locale's week: Tuesday is
    // "0010000" in a Sunday-first week and "0100000" in a Monday-first week.
    const char* mask;
    bool fires;
};

// Each row builds its own zone and locale scope, so the wall-clock times are read in that row's
// zone.
const DayCase dayCases[] = {
    // Tuesday 10 March 2026.
    {"SundayFirstWeekTuesday", "Europe/Berlin", ScopedLocale::sundayFirst, 2026, 3, 10, 11, 0, 18000, "0010000", true},
    {"SundayFirstWeekOtherDay", "Europe/Berlin", ScopedLocale::sundayFirst, 2026, 3, 10, 11, 0, 18000, "0100000",
     false},
    {"MondayFirstWeekTuesday", "Europe/Berlin", ScopedLocale::mondayFirst, 2026, 3, 10, 11, 0, 18000, "0100000", true},
    {"MondayFirstWeekOtherDay", "Europe/Berlin", ScopedLocale::mondayFirst, 2026, 3, 10, 11, 0, 18000, "0010000",
     false},
    // 03:00 before a 05:00 day start still belongs to Monday.
    {"BeforeTheDayStartIsYesterday", "Europe/Berlin", ScopedLocale::mondayFirst, 2026, 3, 10, 3, 0, 18000, "1000000",
     true},
    {"BeforeTheDayStartIsNotToday", "Europe/Berlin", ScopedLocale::mondayFirst, 2026, 3, 10, 3, 0, 18000, "0100000",
     false},
    {"MidnightDayStartIsToday", "Europe/Berlin", ScopedLocale::mondayFirst, 2026, 3, 10, 3, 0, 0, "0100000", true},
    // Sunday 29 March 2026: the clocks go forward at 02:00.
    {"DaylightSavingNightStillSaturday", "Europe/Berlin", ScopedLocale::mondayFirst, 2026, 3, 29, 3, 30, 18000,
     "0000010", true},
    {"DaylightSavingMorningIsSunday", "Europe/Berlin", ScopedLocale::mondayFirst, 2026, 3, 29, 6, 30, 18000, "0000001",
     true},
    // The day begins when the clock shows 05:00, also on the days the clocks change.
    {"DaylightSavingAtFiveThirtyIsSunday", "Europe/Berlin", ScopedLocale::mondayFirst, 2026, 3, 29, 5, 30, 18000,
     "0000001", true},
    {"DaylightSavingAtFiveThirtyIsNotSaturday", "Europe/Berlin", ScopedLocale::mondayFirst, 2026, 3, 29, 5, 30, 18000,
     "0000010", false},
    // Sunday 25 October 2026: the clocks go back at 03:00; 04:30 is still Saturday's.
    {"ClocksBackAtFourThirtyStillSaturday", "Europe/Berlin", ScopedLocale::mondayFirst, 2026, 10, 25, 4, 30, 18000,
     "0000010", true},
    {"ClocksBackAtFourThirtyNotYetSunday", "Europe/Berlin", ScopedLocale::mondayFirst, 2026, 10, 25, 4, 30, 18000,
     "0000001", false},
    {"HalfHourZoneJustBeforeTheDayStart", "Asia/Kolkata", ScopedLocale::mondayFirst, 2026, 3, 10, 4, 59, 18000,
     "1000000", true},
    {"HalfHourZoneAtTheDayStart", "Asia/Kolkata", ScopedLocale::mondayFirst, 2026, 3, 10, 5, 0, 18000, "0100000", true},
    {"NoDayNeverFires", "Europe/Berlin", ScopedLocale::sundayFirst, 2026, 3, 10, 11, 0, 18000, "0000000", false},
    {"EveryDayAlwaysFires", "Asia/Kolkata", ScopedLocale::sundayFirst, 2026, 3, 10, 11, 0, 18000, "1111111", true},
};

class AlertDays : public ::testing::TestWithParam<DayCase>, public AlertEngineFixture {};

TEST_P(AlertDays, FollowTheUsersDayInTheLocalesWeek)
{
    const DayCase& test = GetParam();
    TestSupport::ScopedTimeZone zone(test.zone);
    ScopedLocale locale(test.locale);
    const QDateTime now = local(test.year, test.month, test.day, test.hour, test.minute);
    // The reminder is made two hours before now, so by now its 3600 s interval has passed by more
    // than the interval.
    clock.setNow(now.toSecsSinceEpoch() - 7200);
    Model& started = startEngine();
    // The row's day start is set before anything is made, so every pass reads the user's day with
    // it.
    started.state()->setDayStartTime(test.dayStartSec);
    userIsActive();
    const QString mask = QString::fromLatin1(test.mask);
    ASSERT_TRUE(build().reminder(3600, QStringLiteral("Reminder"), mask));
    // An empty mask lets the threshold-0 alert be created without firing in any case.
    ASSERT_TRUE(build().productivityAlert(0, 1, AlertRecord::periodToday, QStringLiteral("0000000")));
    const AlertRecord alert = started.findAlertsAndReminders().alerts.value(0);
    // Drops whatever the passes run while setting up may have delivered, so only the pass at 705
    // is judged.
    notifier->messages.clear();

    clock.setNow(now.toSecsSinceEpoch());
    userIsActive();
    // Arguments after the id: threshold 0, period today, productivity 1 and the row's mask. The
    // overwrite runs a pass at now, in which the alert comes before the reminder, matching the
    // expected order.
    started.overwriteAlertRecord(alert, AlertRecord::productivityAlert(alert.databaseId(), 0, 0, 1, mask));

    const QStringList expected =
        test.fires ? QStringList{QStringLiteral("Productive time"), QStringLiteral("Reminder")} : QStringList();
    EXPECT_EQ(titles(), expected);
}

// Each row's name becomes its test name.
INSTANTIATE_TEST_SUITE_P(Days, AlertDays, ::testing::ValuesIn(dayCases),
                         [](const ::testing::TestParamInfo<DayCase>& info) { return std::string(info.param.name); });

class AlertSchedule : public ::testing::Test, public AlertEngineFixture {};

TEST_F(AlertSchedule, ATodayAlertFiresOncePerUserDayAndAgainAfterTheDayStart)
{
    startEngine();
    const std::optional<AlertRecord> alert = build().productivityAlert(600, 1);
    ASSERT_TRUE(alert);
    const QString id = QString::number(alert->databaseId());
    track(QStringLiteral("development"), tuesday(10), 600);
    // 600 s from 10:00 reaches the threshold, and the pass at 11:00 records the alert's id along
    // with that pass's time as the day stamp.
    refreshAt(tuesday(11));
    EXPECT_EQ(notifier->messages.size(), 1u);
    EXPECT_EQ(stored(key(AlertBookkeeping::usedAlertsIdsKey)).toStringList(), QStringList{id});
    EXPECT_EQ(stored(key(AlertBookkeeping::usedAlertsDayTimestampKey)).toLongLong(), tuesday(11).toSecsSinceEpoch());

    // The figure grows; the user's day lasts until Wednesday 05:00.
    track(QStringLiteral("development"), tuesday(12), 3600);
    // Both passes fall in Tuesday's user day, since 04:59 Wednesday is before the 05:00 start; the
    // id is still listed, so the larger figure fires nothing.
    refreshAt(tuesday(14));
    refreshAt(local(2026, 3, 11, 4, 59));
    EXPECT_EQ(notifier->messages.size(), 1u);

    // A new day: the list goes at the first pass, the alert waits for its figure.
    refreshAt(local(2026, 3, 11, 5, 0));
    EXPECT_FALSE(settingsFile.onDiskContains(key(AlertBookkeeping::usedAlertsIdsKey)));
    EXPECT_EQ(notifier->messages.size(), 1u);
    // 600 s from 05:00 reaches the threshold by the 05:10 pass, which fires the alert for the
    // second time.
    track(QStringLiteral("development"), local(2026, 3, 11, 5, 0), 600);
    refreshAt(local(2026, 3, 11, 5, 10));
    EXPECT_EQ(notifier->messages.size(), 2u);
}

TEST_F(AlertSchedule, BeforeTheDayStartAlertsThatFiredSinceYesterdaysStartStaySilent)
{
    startEngine();
    ASSERT_TRUE(build().productivityAlert(1200, -1));
    // 21:00-21:30 on Monday gives 1800 distracting seconds, above the 1200 threshold, so the
    // Monday 22:00 pass fires.
    track(QStringLiteral("videos"), local(2026, 3, 9, 21), 1800);
    refreshAt(local(2026, 3, 9, 22));
    EXPECT_EQ(notifier->messages.size(), 1u);

    // Tuesday 03:00 is still Monday's user day, with the same figure.
    refreshAt(tuesday(3));
    EXPECT_EQ(notifier->messages.size(), 1u);
}

TEST_F(AlertSchedule, ALastHourAlertFiresAtMostOncePerHourAndOnlyWhileTheHourHoldsItsFigure)
{
    startEngine();
    const std::optional<AlertRecord> alert = build().productivityAlert(1800, 1, AlertRecord::periodLastSixtyMinutes);
    ASSERT_TRUE(alert);
    const QString entry =
        key(AlertBookkeeping::used60minAlertIdsKey) + QLatin1Char('/') + QString::number(alert->databaseId());
    // 10:00-10:40 puts 2400 s in the hour 09:45-10:45, over 1800. The firing time is stored under
    // the alert's id in the last-hour group.
    track(QStringLiteral("development"), tuesday(10), 2400);
    refreshAt(tuesday(10, 45));
    EXPECT_EQ(notifier->messages.size(), 1u);
    EXPECT_EQ(stored(entry).toLongLong(), tuesday(10, 45).toSecsSinceEpoch());

    track(QStringLiteral("development"), tuesday(10, 50), 2400);
    // 11:44:59 is one second short of an hour after the first firing, so the alert waits, though
    // its window holds enough.
    refreshAt(tuesday(11, 44, 59));
    EXPECT_EQ(notifier->messages.size(), 1u);
    // An hour after the first firing the last 60 minutes hold 40 minutes.
    refreshAt(tuesday(11, 45));
    EXPECT_EQ(notifier->messages.size(), 2u);

    // Two hours on, nothing was tracked in the last hour.
    refreshAt(tuesday(13, 45));
    EXPECT_EQ(notifier->messages.size(), 2u);
}

TEST_F(AlertSchedule, ARemindersIntervalMustHaveMoreThanPassed)
{
    startEngine();
    userIsActive();
    clock.setNow(tuesday(10).toSecsSinceEpoch());
    const std::optional<ReminderRecord> reminder = build().reminder(3600, QStringLiteral("Stand up"));
    ASSERT_TRUE(reminder);
    const QString entry =
        key(AlertBookkeeping::remindersLastTimesKey) + QLatin1Char('/') + QString::number(reminder->databaseId());
    // The last time is stored as the text of the seconds since the epoch, set when the reminder is
    // made.
    EXPECT_EQ(stored(entry).toString(), QString::number(tuesday(10).toSecsSinceEpoch()));

    // At 11:00 exactly 3600 s have passed, which is not more than the interval; 11:01 is.
    refreshAt(tuesday(11));
    EXPECT_TRUE(notifier->messages.empty());
    refreshAt(tuesday(11, 1));
    ASSERT_EQ(notifier->messages.size(), 1u);
    EXPECT_EQ(notifier->messages[0].title, QStringLiteral("Stand up"));
    EXPECT_TRUE(notifier->messages[0].text.isEmpty());
    EXPECT_FALSE(notifier->messages[0].sound.has_value());
    // Firing moves the last time to the pass's time, so the next firing needs more than an hour
    // from 11:01, which is 12:02.
    EXPECT_EQ(stored(entry).toString(), QString::number(tuesday(11, 1).toSecsSinceEpoch()));

    refreshAt(tuesday(12, 1));
    EXPECT_EQ(notifier->messages.size(), 1u);
    refreshAt(tuesday(12, 2));
    EXPECT_EQ(notifier->messages.size(), 2u);
}

TEST_F(AlertSchedule, WhileIdleRemindersWaitAndKeepTheirEntriesButAlertsFire)
{
    startEngine();
    // The input is idle throughout, so only the alert can fire at 11:00.
    desktop.input->setAlwaysIdle(true);
    clock.setNow(tuesday(9).toSecsSinceEpoch());
    const std::optional<ReminderRecord> reminder = build().reminder(600, QStringLiteral("Drink water"));
    ASSERT_TRUE(reminder);
    ASSERT_TRUE(build().productivityAlert(600, -1));
    const QString entry =
        key(AlertBookkeeping::remindersLastTimesKey) + QLatin1Char('/') + QString::number(reminder->databaseId());
    track(QStringLiteral("videos"), tuesday(9, 30), 600);

    refreshAt(tuesday(11));
    EXPECT_EQ(titles(), QStringList{QStringLiteral("Distracting time")});
    // An idle pass leaves the reminder's last time at 09:00 instead of advancing it.
    EXPECT_EQ(stored(entry).toString(), QString::number(tuesday(9).toSecsSinceEpoch()));

    // Back at the keyboard, the reminder that waited fires at once.
    userIsActive();
    // By 11:01, 2 h 1 min have passed since 09:00, well over 600 s, so the reminder fires in the
    // first active pass.
    refreshAt(tuesday(11, 1));
    EXPECT_EQ(titles(), (QStringList{QStringLiteral("Distracting time"), QStringLiteral("Drink water")}));
}

TEST_F(AlertSchedule, ARemovedRemindersEntryIsGoneAfterTheNextPass)
{
    Model& started = startEngine();
    const std::optional<ReminderRecord> kept = build().reminder(600, QStringLiteral("Kept"));
    const std::optional<ReminderRecord> removed = build().reminder(600, QStringLiteral("Removed"));
    ASSERT_TRUE(kept && removed);
    // An entry left behind by a reminder removed while the program was not running.
    settings().setValue(key(AlertBookkeeping::remindersLastTimesKey) + QStringLiteral("/999"), QStringLiteral("12"));

    // Removing a reminder runs a pass, which leaves entries only for reminders that still exist.
    started.overwriteReminderRecord(removed, std::nullopt);

    // childKeys lists only keys directly in the group; the entries for removed and for 999 must
    // both be gone. beginGroup must be paired with endGroup.
    settings().beginGroup(key(AlertBookkeeping::remindersLastTimesKey));
    EXPECT_EQ(settings().childKeys(), QStringList{QString::number(kept->databaseId())});
    settings().endGroup();
}

TEST_F(AlertSchedule, EditingAnAlertLetsItFireAgainAtOnce)
{
    Model& started = startEngine();
    ASSERT_TRUE(build().productivityAlert(1200, -1, AlertRecord::periodLastSixtyMinutes));
    ASSERT_TRUE(build().productivityAlert(1200, -1));
    // 10:30-10:50 gives 1200 s both today and in the last hour, so the pass at 10:50 fires both
    // alerts.
    track(QStringLiteral("videos"), tuesday(10, 30), 1800);
    refreshAt(tuesday(10, 50));
    ASSERT_EQ(notifier->messages.size(), 2u);

    // Ten minutes later both are still marked; each edit clears the mark and the pass after it fires.
    clock.setNow(tuesday(11).toSecsSinceEpoch());
    const QList<AlertRecord> alerts = started.findAlertsAndReminders().alerts;
    // Each edit keeps its alert's period and mask and raises the threshold to 1500. By 11:00 the
    // 30 minutes tracked hold 1800 s, so the pass after each reset fires it, bringing the count to
    // 4.
    for (const AlertRecord& alert : alerts) {
        started.overwriteAlertRecord(
            alert, AlertRecord::productivityAlert(alert.databaseId(), 1500, alert.periodType(), -1, alert.daysMask()));
    }
    EXPECT_EQ(notifier->messages.size(), 4u);
}

TEST_F(AlertSchedule, SavingEventsDoesNotLetAFiredAlertFireAgain)
{
    Model& started = startEngine();
    ASSERT_TRUE(build().productivityAlert(600, -1));
    track(QStringLiteral("videos"), tuesday(10), 600);
    refreshAt(tuesday(11));
    ASSERT_EQ(notifier->messages.size(), 1u);

    // Only a script is added, and the alert's firing stays recorded, so the pass at 11:01 fires
    // nothing.
    started.updateEventsForAlert(started.findAlertsAndReminders().alerts.value(0), std::nullopt,
                                 AlertScript(-1, 1, QStringLiteral("true")));
    refreshAt(tuesday(11, 1));
    EXPECT_EQ(notifier->messages.size(), 1u);
}

TEST_F(AlertSchedule, WhatFiredSurvivesARestart)
{
    startEngine();
    userIsActive();
    clock.setNow(tuesday(10).toSecsSinceEpoch());
    ASSERT_TRUE(build().reminder(1800, QStringLiteral("Break")));
    ASSERT_TRUE(build().productivityAlert(600, 1));
    ASSERT_TRUE(build().productivityAlert(600, 1, AlertRecord::periodLastSixtyMinutes));
    // 10:10-10:30 gives 1200 s, over both thresholds of 600. At 10:40 the reminder is 40 minutes
    // past 10:00, over 1800 s, so all three fire.
    track(QStringLiteral("development"), tuesday(10, 10), 1200);
    refreshAt(tuesday(10, 40));
    EXPECT_EQ(notifier->messages.size(), 3u);

    stop();
    // The Model is stopped and the settings are read back from the file, so only what reached the
    // disk survives.
    settingsFile.reopen();
    notifier->messages.clear();
    clock.setNow(tuesday(10, 50).toSecsSinceEpoch());
    startEngine();
    userIsActive();
    // At 11:00 the reminder is 20 minutes past 10:40, the last-hour alert fired less than an hour
    // ago, and the today alert is still listed.
    refreshAt(tuesday(11));
    EXPECT_TRUE(notifier->messages.empty());

    // The reminder's interval and the hour count from before the restart.
    refreshAt(tuesday(11, 11));
    EXPECT_EQ(titles(), QStringList{QStringLiteral("Break")});
}

// Editing an alert in the minute after the day start, before the pass that drops yesterday's list,
// must not carry yesterday's firings into the new day.
TEST_F(AlertSchedule, AnEditJustAfterTheDayStartDoesNotCarryYesterdaysFiringsOver)
{
    Model& started = startEngine();
    ASSERT_TRUE(build().productivityAlert(600, 1));
    ASSERT_TRUE(build().productivityAlert(600, -1));
    track(QStringLiteral("development"), tuesday(10), 600);
    track(QStringLiteral("videos"), tuesday(10), 600);
    refreshAt(tuesday(11));
    ASSERT_EQ(notifier->messages.size(), 2u);

    // Wednesday 05:00:30: the edit's reset comes before the first pass of the new day.
    clock.setNow(local(2026, 3, 11, 5, 0, 30).toSecsSinceEpoch());
    // Index 1 is the distracting alert. If this reset carried Tuesday's remaining id into a list
    // stamped on Wednesday, the productive alert would stay silent and the count would be 3.
    started.alertManager()->resetAlert(started.findAlertsAndReminders().alerts.value(1).databaseId());
    track(QStringLiteral("development"), local(2026, 3, 11, 5, 1), 600);
    track(QStringLiteral("videos"), local(2026, 3, 11, 5, 1), 600);
    // 600 s from 05:01 reaches each threshold by 05:12, so both alerts fire once more in the new
    // day.
    refreshAt(local(2026, 3, 11, 5, 12));
    EXPECT_EQ(notifier->messages.size(), 4u);
}

TEST_F(AlertSchedule, ResettingAnAlertWritesBackOnlyWhatHeldIt)
{
    Model& started = startEngine();
    ASSERT_TRUE(build().productivityAlert(600, 1));
    track(QStringLiteral("development"), tuesday(10), 600);
    refreshAt(tuesday(11));
    const qint64 stamp = stored(key(AlertBookkeeping::usedAlertsDayTimestampKey)).toLongLong();

    clock.setNow(tuesday(11, 30).toSecsSinceEpoch());
    // 4242 matches no alert, so nothing is written and the day stamp stays at 11:00.
    started.alertManager()->resetAlert(4242);
    EXPECT_EQ(stored(key(AlertBookkeeping::usedAlertsDayTimestampKey)).toLongLong(), stamp);
    // Resetting a listed alert rewrites the list without it and stamps it with the current time,
    // 11:30.
    started.alertManager()->resetAlert(started.findAlertsAndReminders().alerts.value(0).databaseId());
    EXPECT_EQ(stored(key(AlertBookkeeping::usedAlertsDayTimestampKey)).toLongLong(),
              tuesday(11, 30).toSecsSinceEpoch());
    // The join accepts either an empty list or a list holding only an empty string.
    EXPECT_TRUE(stored(key(AlertBookkeeping::usedAlertsIdsKey)).toStringList().join(QString()).isEmpty());
}

struct DefaultAlertsCase {
    const char* name;
    const char* locale;
    // The expected mask: Monday to Friday, positioned in the locale's week.
    const char* weekdays;
};

class DefaultAlerts : public ::testing::TestWithParam<DefaultAlertsCase>, public AlertEngineFixture {
public:
    // Passing true leaves out the first-launch marker, so starting seeds the defaults.
    DefaultAlerts() : AlertEngineFixture(true) {}
};

TEST_P(DefaultAlerts, AFirstLaunchGetsTwoWeekdayAlertsInTheLocalesWeek)
{
    ScopedLocale locale(GetParam().locale);
    Model& started = startEngine();
    const QList<AlertRecord> alerts = started.findAlertsAndReminders().alerts;
    const QString weekdays = QString::fromLatin1(GetParam().weekdays);
    ASSERT_EQ(alerts.size(), 2);
    // One string per alert, so a failed comparison shows every field at once. The defaults
    // expected are 14400 s productive and 7200 s distracting, both for today, with no category and
    // no events.
    const auto describe = [](const AlertRecord& alert) {
        return QStringLiteral("%1 s, productivity %2, period %3, %4, category %5, events %6")
            .arg(alert.thresholdSec())
            .arg(alert.productivity())
            .arg(alert.periodType())
            .arg(alert.daysMask())
            .arg(alert.isSpecificCategory())
            .arg(alert.hasEvents());
    };
    EXPECT_EQ(describe(alerts[0]),
              QStringLiteral("14400 s, productivity 1, period 0, %1, category 0, events 0").arg(weekdays));
    EXPECT_EQ(describe(alerts[1]),
              QStringLiteral("7200 s, productivity -1, period 0, %1, category 0, events 0").arg(weekdays));
}

INSTANTIATE_TEST_SUITE_P(Weeks, DefaultAlerts,
                         ::testing::Values(DefaultAlertsCase{"SundayFirst", ScopedLocale::sundayFirst, "0111110"},
                                           DefaultAlertsCase{"MondayFirst", ScopedLocale::mondayFirst, "1111100"}),
                         [](const ::testing::TestParamInfo<DefaultAlertsCase>& info) {
                             return std::string(info.param.name);
                         });

// This fixture writes the first-launch marker, so starting seeds nothing. A single reminder is
// enough for addDefaultAlerts to add no alerts.
TEST_F(AlertSchedule, DefaultAlertsAreAddedOnlyWhenThereIsNothingAtAll)
{
    Model& started = startEngine();
    ASSERT_TRUE(build().reminder(600, QStringLiteral("Only this")));
    started.alertManager()->addDefaultAlerts();
    EXPECT_TRUE(started.findAlertsAndReminders().alerts.isEmpty());
}

} // namespace
