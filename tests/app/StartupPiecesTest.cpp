#include "FakeDialogs.h"
#include "app/ManualTimeOffer.h"
#include "app/QuitConfirmation.h"
#include "app/RollingLog.h"
#include "app/StartupPresence.h"
#include "app/ToolTipStyle.h"
#include "core/Alert.h"

#include "core/Log.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <spdlog/spdlog.h>

#include <gtest/gtest.h>

using Decision = ManualTimeOffer::Decision;

TEST(ManualTimeOffer, DecisionTable)
{
    // Coming back after 20 idle minutes with the defaults, at 10 000 s, never offered before.
    const ManualTimeOffer::Inputs base{.now = 10000, .lastDisplay = 0, .lastIdleDuration = 20 * 60};
    struct Case {
        const char* name;
        std::function<void(ManualTimeOffer::Inputs&)> change;
        qint64 trackedToday;
        Decision expected;
        bool asksForTotals;
    };
    const Case cases[] = {
        {"defaults after 20 idle minutes", [](auto&) {}, 3600, Decision::offer, true},
        {"still idle", [](auto& in) { in.idle = true; }, 3600, Decision::stillIdle, false},
        {"private mode", [](auto& in) { in.inPrivateMode = true; }, 3600, Decision::privateMode, false},
        {"outside observed hours", [](auto& in) { in.canObserveNow = false; }, 3600, Decision::outsideObservedHours,
         false},
        {"offer switched off", [](auto& in) { in.offerAfterIdle = false; }, 3600, Decision::offerDisabled, false},
        {"shown 59 s ago", [](auto& in) { in.lastDisplay = 10000 - 59; }, 3600, Decision::offeredRecently, false},
        {"shown 60 s ago", [](auto& in) { in.lastDisplay = 10000 - 60; }, 3600, Decision::offer, true},
        {"nothing tracked today", [](auto&) {}, 0, Decision::nothingTrackedToday, true},
        {"nothing tracked, after night on", [](auto& in) { in.offerAfterNight = true; }, 0, Decision::offer, true},
        {"14:59 idle", [](auto& in) { in.lastIdleDuration = 15 * 60 - 1; }, 3600, Decision::idleTooShort, true},
        {"exactly 15 min", [](auto& in) { in.lastIdleDuration = 15 * 60; }, 3600, Decision::offer, true},
        {"threshold 30, idle 20", [](auto& in) { in.idleMinutesBeforeOffer = 30; }, 3600, Decision::idleTooShort, true},
    };
    for (const Case& c : cases) {
        ManualTimeOffer::Inputs inputs = base;
        c.change(inputs);
        int totalsAsked = 0;
        const Decision decision = ManualTimeOffer::decide(inputs, [&] {
            ++totalsAsked;
            return c.trackedToday;
        });
        EXPECT_EQ(decision, c.expected) << c.name << ": " << ManualTimeOffer::describe(decision);
        EXPECT_EQ(totalsAsked, c.asksForTotals ? 1 : 0) << c.name;
    }
}

TEST(StartupPresence, IconModesUptimeAndTrayHost)
{
    struct Case {
        int iconMode;
        bool trayAvailable;
        std::optional<double> uptime;
        bool windowIcon;
        bool trayItem;
        bool showWindow;
        bool logsReason;
    };
    const Case cases[] = {
        // Right after login the window stays closed while a tray item is visible.
        {2, true, 30.0, true, true, false, false},
        {2, true, 60.0, true, true, false, false},
        {2, true, 60.5, true, true, true, false},
        {1, true, 30.0, false, true, false, false},
        {1, true, 3600.0, false, true, true, false},
        // Without a visible tray item the window always opens.
        {0, true, 30.0, true, false, true, true},
        {0, false, 3600.0, true, false, true, true},
        {1, false, 30.0, false, true, true, true},
        {2, false, 30.0, true, true, true, true},
        {7, true, 30.0, false, false, true, true},
        {-1, true, 3600.0, false, false, true, true},
        // An unreadable uptime counts as a long one.
        {2, true, std::nullopt, true, true, true, false},
    };
    for (const Case& c : cases) {
        const StartupPresence presence = StartupPresence::decide(c.iconMode, c.trayAvailable, c.uptime);
        const std::string name = "mode " + std::to_string(c.iconMode) + " tray " + std::to_string(c.trayAvailable) +
                                 " uptime " + std::to_string(c.uptime.value_or(-1));
        EXPECT_EQ(presence.windowIcon, c.windowIcon) << name;
        EXPECT_EQ(presence.trayItem, c.trayItem) << name;
        EXPECT_EQ(presence.showMainWindow, c.showWindow) << name;
        EXPECT_EQ(!presence.reason.isEmpty(), c.logsReason) << name;
    }
}

TEST(StartupPresence, UptimeFromProcFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("uptime"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("12345.67 54321.00\n");
    file.close();
    ASSERT_TRUE(systemUptimeSeconds(path).has_value());
    EXPECT_DOUBLE_EQ(*systemUptimeSeconds(path), 12345.67);
    EXPECT_FALSE(systemUptimeSeconds(dir.filePath(QStringLiteral("missing"))).has_value());
    EXPECT_TRUE(systemUptimeSeconds().has_value());
}

TEST(QuitConfirmation, QuitFirstCancelSecondEscapeCancels)
{
    const Alert alert = QuitConfirmation::alert();
    EXPECT_EQ(alert.buttonTitles, (QStringList{QStringLiteral("Quit Zentalo"), QStringLiteral("Cancel")}));
    EXPECT_FALSE(alert.message.isEmpty());
    EXPECT_EQ(alert.answerForKey(Qt::Key_Escape), AlertAnswer::secondButton);

    FakeDialogs dialogs;
    dialogs.queueAlertAnswer(AlertAnswer::firstButton);
    EXPECT_TRUE(QuitConfirmation::confirm(dialogs));
    dialogs.queueAlertAnswer(AlertAnswer::secondButton);
    EXPECT_FALSE(QuitConfirmation::confirm(dialogs));
    // Nothing queued: dismissed as with Escape.
    EXPECT_FALSE(QuitConfirmation::confirm(dialogs));
    EXPECT_EQ(dialogs.shownAlerts().size(), 3);
}

TEST(ToolTipStyle, ToolTipsWakeAfterATenthOfASecond)
{
    ToolTipStyle style;
    EXPECT_EQ(style.styleHint(QStyle::SH_ToolTip_WakeUpDelay), 100);
}

namespace {

void touch(const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

} // namespace

TEST(RollingLog, SweepKeepsTheNewestSevenLogFiles)
{
    QTemporaryDir dir;
    for (int day = 1; day <= 10; ++day)
        touch(dir.filePath(QStringLiteral("Zentalo_2026-03-%1.log").arg(day, 2, 10, QLatin1Char('0'))));
    touch(dir.filePath(QStringLiteral("notes.txt")));
    EXPECT_EQ(RollingLog::sweep(dir.path()), 3);
    const QStringList left = QDir(dir.path()).entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(left, (QStringList{QStringLiteral("Zentalo_2026-03-04.log"), QStringLiteral("Zentalo_2026-03-05.log"),
                                 QStringLiteral("Zentalo_2026-03-06.log"), QStringLiteral("Zentalo_2026-03-07.log"),
                                 QStringLiteral("Zentalo_2026-03-08.log"), QStringLiteral("Zentalo_2026-03-09.log"),
                                 QStringLiteral("Zentalo_2026-03-10.log"), QStringLiteral("notes.txt")}));
    EXPECT_EQ(RollingLog::sweep(dir.path()), 0);
}

TEST(RollingLog, FileLoggerWritesTodaysFileAndLeavesSevenAtMost)
{
    QTemporaryDir dir;
    const QString logs = dir.filePath(QStringLiteral("Logs"));
    QDir().mkpath(logs);
    for (int day = 1; day <= 9; ++day)
        touch(QDir(logs).filePath(QStringLiteral("Zentalo_2020-01-%1.log").arg(day, 2, 10, QLatin1Char('0'))));
    {
        auto logger = RollingLog::create(logs);
        ASSERT_TRUE(logger);
        logger->info("hello file");
        logger->flush();
    }
    const QString today = QStringLiteral("Zentalo_%1.log").arg(QDate::currentDate().toString(Qt::ISODate));
    const QStringList files = QDir(logs).entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(files.size(), 7);
    ASSERT_TRUE(files.contains(today));
    EXPECT_FALSE(files.contains(QStringLiteral("Zentalo_2020-01-03.log")));
    QFile written(QDir(logs).filePath(today));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.readAll().contains("hello file"));
}
