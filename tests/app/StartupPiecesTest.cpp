#include "FakeDialogs.h"
#include "TestNames.h"
#include "app/LogFilePlace.h"
#include "app/ManualTimeOffer.h"
#include "app/QuitConfirmation.h"
#include "app/RollingLog.h"
#include "app/StartupPresence.h"
#include "app/ToolTipStyle.h"
#include "core/Alert.h"

#include "core/Log.h"
#include "core/database/FilePermissions.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <spdlog/sinks/sink.h>
#include <spdlog/spdlog.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <limits>
#include <map>
#include <random>
#include <string>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using Decision = ManualTimeOffer::Decision;

TEST(ManualTimeOffer, DecisionTable)
{
    // Coming back after 20 idle minutes with the defaults, at 10 000 s, never offered before; the
    // tracker left the last 15 minutes before the return out.
    const ManualTimeOffer::Inputs base{.lastIdleDuration = 20 * 60};
    const TimeRange leftOut = TimeRange::withBounds(10000 - 15 * 60, 10000);
    struct Case {
        const char* name;
        std::function<void(ManualTimeOffer::Inputs&)> change;
        qint64 trackedToday;
        TimeRange stretch;
        Decision expected;
        bool asksForTotals;
        bool asksForStretch;
    };
    const Case cases[] = {
        {"defaults after 20 idle minutes", [](auto&) {}, 3600, leftOut, Decision::offer, true, true},
        {"still idle", [](auto& in) { in.idle = true; }, 3600, leftOut, Decision::stillIdle, false, false},
        {"private mode", [](auto& in) { in.inPrivateMode = true; }, 3600, leftOut, Decision::privateMode, false, false},
        {"outside observed hours", [](auto& in) { in.canObserveNow = false; }, 3600, leftOut,
         Decision::outsideObservedHours, false, false},
        {"offer switched off", [](auto& in) { in.offerAfterIdle = false; }, 3600, leftOut, Decision::offerDisabled,
         false, false},
        {"shown 59 s ago", [](auto& in) { in.secondsSinceLastOffer = 59; }, 3600, leftOut, Decision::offeredRecently,
         false, false},
        {"shown 60 s ago", [](auto& in) { in.secondsSinceLastOffer = 60; }, 3600, leftOut, Decision::offer, true, true},
        {"nothing tracked today", [](auto&) {}, 0, leftOut, Decision::nothingTrackedToday, true, false},
        {"nothing tracked, after night on", [](auto& in) { in.offerAfterNight = true; }, 0, leftOut, Decision::offer,
         true, true},
        {"14:59 idle", [](auto& in) { in.lastIdleDuration = 15 * 60 - 1; }, 3600, leftOut, Decision::idleTooShort, true,
         false},
        {"exactly 15 min", [](auto& in) { in.lastIdleDuration = 15 * 60; }, 3600, leftOut, Decision::offer, true, true},
        {"threshold 30, idle 20", [](auto& in) { in.idleMinutesBeforeOffer = 30; }, 3600, leftOut,
         Decision::idleTooShort, true, false},
        {"one second left out", [](auto&) {}, 3600, TimeRange::withBounds(9999, 10000), Decision::offer, true, true},
        {"all of it counted", [](auto&) {}, 3600, TimeRange::withBounds(10000, 10000), Decision::nothingLeftOut, true,
         true},
    };
    for (const Case& c : cases) {
        ManualTimeOffer::Inputs inputs = base;
        c.change(inputs);
        int totalsAsked = 0;
        int stretchAsked = 0;
        const Decision decision = ManualTimeOffer::decide(
            inputs,
            [&] {
                ++totalsAsked;
                return c.trackedToday;
            },
            [&] {
                ++stretchAsked;
                return c.stretch;
            });
        EXPECT_EQ(decision, c.expected) << c.name << ": " << ManualTimeOffer::describe(decision);
        EXPECT_EQ(totalsAsked, c.asksForTotals ? 1 : 0) << c.name;
        EXPECT_EQ(stretchAsked, c.asksForStretch ? 1 : 0) << c.name;
    }
}

// On the monotonic clock: the part of the time away in the stretch the tracker credited to no record.
TEST(ManualTimeOffer, WhatTheTrackerLeftOutOfTheTimeAway)
{
    const qint64 origin = 5'000'000;
    const auto span = [origin](qint64 fromMs, qint64 toMs) {
        return std::optional<MonotonicSpan>(MonotonicSpan{origin + fromMs, origin + toMs});
    };
    struct Case {
        const char* name;
        std::optional<MonotonicSpan> timeAway;
        std::optional<MonotonicSpan> leftOut;
        qint64 seconds;
    };
    const Case cases[] = {
        {"credited the first minute and from the pass before the return", span(0, 150'000), span(60'000, 147'000), 87},
        {"nothing credited before the user left", span(600'000, 1'800'000), span(0, 1'797'000), 1197},
        {"nothing credited since the start", span(600'000, 1'800'000),
         MonotonicSpan{std::numeric_limits<qint64>::min(), origin + 1'801'000}, 1200},
        {"to the nearest second", span(0, 150'000), span(60'400, 147'000), 87},
        {"left out before the time away", span(600'000, 1'800'000), span(100'000, 590'000), 0},
        {"no time away", std::nullopt, span(60'000, 147'000), 0},
        {"nothing left out", span(0, 150'000), std::nullopt, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ManualTimeOffer::secondsLeftOutOfTimeAway(c.timeAway, c.leftOut), c.seconds) << c.name;
}

// The stretch the tracker left out has wall-clock ends: a clock set ahead while the user was away
// stretches it by the step, and what is offered is cut to what the tracker left out of the time away.
TEST(ManualTimeOffer, TheStretchOfferedIsNoLongerThanWhatTheTrackerLeftOut)
{
    const qint64 back = 1796158800;
    struct Case {
        const char* name;
        TimeRange stretch;
        qint64 secondsLeftOut;
        TimeRange offered;
    };
    const Case cases[] = {
        {"left out after the first minutes away", TimeRange::withBounds(back - 15 * 60, back), 20 * 60,
         TimeRange::withBounds(back - 15 * 60, back)},
        {"as long as the time away", TimeRange::withBounds(back - 20 * 60, back), 20 * 60,
         TimeRange::withBounds(back - 20 * 60, back)},
        {"a clock set four hours ahead while away", TimeRange::withBounds(back - 4 * 3600 - 15 * 60, back), 20 * 60,
         TimeRange::withBounds(back - 20 * 60, back)},
        {"a whole day stretched by a step", TimeRange::withBounds(back - 86400 - 600, back), 86400,
         TimeRange::withBounds(back - 86400, back)},
        {"nothing left out", TimeRange::withBounds(back, back), 20 * 60, TimeRange::withBounds(back, back)},
        {"nothing of the time away left out", TimeRange::withBounds(back - 600, back), 0,
         TimeRange::withBounds(back, back)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ManualTimeOffer::withinTimeAway(c.stretch, c.secondsLeftOut), c.offered) << c.name;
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

// The newest files stay, as many as fit both the count and the bytes; the day and the part of the day in
// their names tell their age (part 10 is newer than part 2); the file in use stays whatever its age.
TEST(RollingLog, SweepKeepsTheNewestFilesWithinTheCountAndTheBytes)
{
    QTemporaryDir dir;
    const auto write = [&dir](const QString& name, qsizetype bytes) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(bytes, 'x'));
    };
    write(QStringLiteral("Zentalo_2026-03-01.log"), 100);
    write(QStringLiteral("Zentalo_2026-03-02.log"), 100);
    write(QStringLiteral("Zentalo_2026-03-02.2.log"), 100);
    write(QStringLiteral("Zentalo_2026-03-02.10.log"), 100);
    write(QStringLiteral("Zentalo_2026-03-03.log"), 250);
    write(QStringLiteral("notes.txt"), 10000);
    EXPECT_EQ(RollingLog::sweep(dir.path(), 7, 400), 3);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files, QDir::Name),
              (QStringList{QStringLiteral("Zentalo_2026-03-02.10.log"), QStringLiteral("Zentalo_2026-03-03.log"),
                           QStringLiteral("notes.txt")}));

    // A file from before the limits, larger than all the bytes, goes however new it is; the one in use stays.
    write(QStringLiteral("Zentalo_2026-03-04.log"), 1000);
    write(QStringLiteral("Zentalo_2020-01-01.log"), 10);
    EXPECT_EQ(RollingLog::sweep(dir.path(), 7, 400, QStringLiteral("Zentalo_2020-01-01.log")), 3);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files, QDir::Name),
              (QStringList{QStringLiteral("Zentalo_2020-01-01.log"), QStringLiteral("notes.txt")}));
}

namespace {

qint64 bytesOf(const QString& folder, const QStringList& names)
{
    qint64 bytes = 0;
    for (const QString& name : names)
        bytes += QFileInfo(QDir(folder).filePath(name)).size();
    return bytes;
}

// The days the log files of these names hold, oldest first.
QStringList daysOf(const QStringList& names)
{
    QStringList days;
    for (const QString& name : names) {
        if (const std::optional<LogFilePlace> place = LogFilePlace::fromFileName(name))
            days.append(place->day.toString(Qt::ISODate));
    }
    days.sort();
    days.removeDuplicates();
    return days;
}

qint64 folderBytes(const QString& folder)
{
    qint64 bytes = 0;
    for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files))
        bytes += file.size();
    return bytes;
}

QByteArray fileText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Writes a line as the logger would at that local time.
void logAt(spdlog::logger& logger, const QDateTime& moment, const std::string& text)
{
    const spdlog::log_clock::time_point time{std::chrono::milliseconds(moment.toMSecsSinceEpoch())};
    logger.sinks().front()->log(spdlog::details::log_msg(time, {}, "zentalo-file", spdlog::level::info, text));
}

} // namespace

// A log that grows fast (a program changing its long window title at every pass) rolls over to the next
// part of the day each time a file would pass its share, and the folder keeps the newest files within its
// bytes at every line, as many as fit; a line longer than a whole file is cut to fit one, and says so.
TEST(RollingLog, AFileGrowingPastItsShareRollsOverAndTheFolderStaysWithinItsBytes)
{
    QTemporaryDir dir;
    const RollingLog::Limits limits{3, 4096};
    std::shared_ptr<spdlog::logger> logger = RollingLog::create(dir.path(), limits);
    ASSERT_TRUE(logger);
    for (int line = 0; line < 400; ++line) {
        logger->info("line {} {}", line, std::string(100, 'x'));
        ASSERT_LE(folderBytes(dir.path()), limits.folderBytes()) << line;
        for (const QFileInfo& file : QDir(dir.path()).entryInfoList(QDir::Files))
            ASSERT_LE(file.size(), limits.fileBytes) << file.fileName().toStdString();
    }
    logger->info("{}", std::string(10000, 'y'));
    logger->info("the last line");
    logger->flush();

    const QDate today = QDate::currentDate();
    const QStringList files = QDir(dir.path()).entryList(QDir::Files, QDir::Name);
    EXPECT_LE(folderBytes(dir.path()), limits.folderBytes());
    // A file goes only when it does not fit beside the newer ones.
    EXPECT_GT(folderBytes(dir.path()), limits.folderBytes() - limits.fileBytes) << files.join(' ').toStdString();
    EXPECT_FALSE(files.contains(RollingLog::fileName(today)));
    int lastPart = 0;
    while (lastPart < 1000 && !files.contains(RollingLog::fileName(today, lastPart)))
        ++lastPart;
    while (files.contains(RollingLog::fileName(today, lastPart + 1)))
        ++lastPart;
    const QString newest = dir.filePath(RollingLog::fileName(today, lastPart));
    EXPECT_TRUE(fileText(newest).endsWith("the last line\n")) << files.join(' ').toStdString();
    const QByteArray cut = fileText(dir.filePath(RollingLog::fileName(today, lastPart - 1)));
    EXPECT_EQ(cut.size(), limits.fileBytes);
    EXPECT_TRUE(cut.endsWith("yyy\xE2\x80\xA6 [line cut to fit the log file]\n")) << cut.right(100).toStdString();

    // A new start goes on in the latest part of the day while it has room.
    logger.reset();
    logger = RollingLog::create(dir.path(), limits);
    ASSERT_TRUE(logger);
    logger->info("after the restart");
    logger->flush();
    EXPECT_TRUE(fileText(newest).endsWith("after the restart\n"));
}

// Each day's lines go to the day's file, also when the program runs through midnight.
TEST(RollingLog, EachDayHasItsOwnFile)
{
    QTemporaryDir dir;
    std::shared_ptr<spdlog::logger> logger = RollingLog::create(dir.path());
    ASSERT_TRUE(logger);
    const QDateTime beforeMidnight(QDate(2031, 5, 6), QTime(23, 59, 59));
    for (const QDateTime& moment : {beforeMidnight, beforeMidnight.addSecs(2)})
        logAt(*logger, moment, moment.toString(Qt::ISODate).toStdString());
    logger->flush();
    EXPECT_TRUE(fileText(dir.filePath(RollingLog::fileName(QDate(2031, 5, 6)))).contains("2031-05-06T23:59:59"));
    EXPECT_TRUE(fileText(dir.filePath(RollingLog::fileName(QDate(2031, 5, 7)))).contains("2031-05-07T00:00:01"));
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

namespace {

// A file of that many bytes, with holes: a large one takes no room on the disk.
void writeSparse(const QString& path, qint64 bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(file.resize(bytes));
}

// Files beside the log's own whose names look alike, and their sizes: the log never counts nor removes them.
const QList<std::pair<QString, qint64>> othersFiles{
    {QStringLiteral("Zentalo_1.log"), 10},
    {QStringLiteral("Zentalo_notes.log"), 10},
    {QStringLiteral("Zentalo_export.log"), 60 * 1024 * 1024},
    {QStringLiteral("Zentalo_2026-02-30.log"), 10},
    {QStringLiteral("Zentalo_2026-3-9.log"), 10},
    {QStringLiteral("Zentalo_2026-03-09.0.log"), 10},
    {QStringLiteral("Zentalo_2026-03-09.01.log"), 10},
    {QStringLiteral("Zentalo_2026-03-09.x.log"), 10},
    {QStringLiteral("Zentalo_2026-03-09.-1.log"), 10},
    {QStringLiteral("Zentalo_2026-03-09T10.log"), 10},
};

void writeOthersFiles(const QString& folder)
{
    for (const auto& [name, bytes] : othersFiles)
        writeSparse(QDir(folder).filePath(name), bytes);
}

void expectOthersFilesUntouched(const QString& folder)
{
    for (const auto& [name, bytes] : othersFiles)
        EXPECT_EQ(QFileInfo(QDir(folder).filePath(name)).size(), bytes) << name.toStdString();
}

// The files of the folder but those named, by name.
QStringList filesBesides(const QString& folder, const QStringList& others)
{
    QStringList files = QDir(folder).entryList(QDir::Files | QDir::System | QDir::Hidden, QDir::Name);
    files.removeIf([&](const QString& name) { return others.contains(name); });
    return files;
}

// The log's own files in the folder, by name.
QStringList ownLogFiles(const QString& folder)
{
    QStringList others;
    for (const auto& [name, bytes] : othersFiles)
        others.append(name);
    return filesBesides(folder, others);
}

} // namespace

// Only the names the log writes count as its files, read as a day and a part: a file of another name in the
// folder (a 60 MiB one too) neither takes a place nor bytes of the log's, and is never removed.
TEST(RollingLog, SweepCountsAndRemovesOnlyTheFilesItNames)
{
    QTemporaryDir dir;
    for (int day = 1; day <= 9; ++day)
        writeSparse(dir.filePath(RollingLog::fileName(QDate(2026, 3, day))), 100);
    writeSparse(dir.filePath(RollingLog::fileName(QDate(2026, 3, 9), 1)), 100);
    writeOthersFiles(dir.path());

    EXPECT_EQ(RollingLog::sweep(dir.path()), 2);
    expectOthersFilesUntouched(dir.path());
    EXPECT_EQ(ownLogFiles(dir.path()),
              (QStringList{QStringLiteral("Zentalo_2026-03-03.log"), QStringLiteral("Zentalo_2026-03-04.log"),
                           QStringLiteral("Zentalo_2026-03-05.log"), QStringLiteral("Zentalo_2026-03-06.log"),
                           QStringLiteral("Zentalo_2026-03-07.log"), QStringLiteral("Zentalo_2026-03-08.log"),
                           QStringLiteral("Zentalo_2026-03-09.1.log"), QStringLiteral("Zentalo_2026-03-09.log")}));

    // Within bytes too: the log's own files alone count.
    EXPECT_EQ(RollingLog::sweep(dir.path(), 7, 400), 4);
    expectOthersFilesUntouched(dir.path());
    EXPECT_EQ(ownLogFiles(dir.path()),
              (QStringList{QStringLiteral("Zentalo_2026-03-07.log"), QStringLiteral("Zentalo_2026-03-08.log"),
                           QStringLiteral("Zentalo_2026-03-09.1.log"), QStringLiteral("Zentalo_2026-03-09.log")}));
}

// The running log beside other files: its own files keep their count and bytes, as many as the limits
// allow, and the others stay as they were.
TEST(RollingLog, TheLogKeepsItsBoundBesideOtherFiles)
{
    QTemporaryDir dir;
    writeOthersFiles(dir.path());
    const RollingLog::Limits limits{3, 4096};
    std::shared_ptr<spdlog::logger> logger = RollingLog::create(dir.path(), limits);
    ASSERT_TRUE(logger);
    for (int line = 0; line < 400; ++line) {
        logger->info("line {} {}", line, std::string(100, 'x'));
        const QStringList own = ownLogFiles(dir.path());
        ASSERT_LE(bytesOf(dir.path(), own), limits.folderBytes()) << line;
        for (const QString& name : own)
            ASSERT_LE(QFileInfo(dir.filePath(name)).size(), limits.fileBytes) << name.toStdString();
    }
    logger->flush();
    EXPECT_GT(bytesOf(dir.path(), ownLogFiles(dir.path())), limits.folderBytes() - limits.fileBytes)
        << ownLogFiles(dir.path()).join(' ').toStdString();
    expectOthersFilesUntouched(dir.path());
}

// After the clock went back a day, the day's file is opened again: a line that would take it past its bytes
// begins the day's next part, as it does while the day goes on.
TEST(RollingLog, ADayOpenedAgainIsCheckedBeforeItsFirstLine)
{
    QTemporaryDir dir;
    const RollingLog::Limits limits{7, 4096};
    std::shared_ptr<spdlog::logger> logger = RollingLog::create(dir.path(), limits);
    ASSERT_TRUE(logger);
    const QDateTime morning(QDate(2031, 5, 6), QTime(9, 0));
    logAt(*logger, morning, std::string(3000, 'x'));
    logAt(*logger, morning.addDays(1), "the next day");
    // The clock goes back a day.
    logAt(*logger, morning.addSecs(60), std::string(2000, 'y'));
    logAt(*logger, morning.addSecs(120), "after it");
    logger->flush();

    const QString day = dir.filePath(RollingLog::fileName(morning.date()));
    const QString nextPart = dir.filePath(RollingLog::fileName(morning.date(), 1));
    EXPECT_LE(QFileInfo(day).size(), limits.fileBytes);
    EXPECT_FALSE(fileText(day).contains("yyy"));
    EXPECT_TRUE(fileText(nextPart).contains(QByteArray(2000, 'y')));
    EXPECT_TRUE(fileText(nextPart).endsWith("after it\n"));
    EXPECT_TRUE(fileText(dir.filePath(RollingLog::fileName(morning.date().addDays(1)))).endsWith("the next day\n"));
}

namespace {

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Five megabytes the user keeps outside the log's folder.
QByteArray usersFileBytes()
{
    QByteArray bytes(5 * 1024 * 1024, '\0');
    for (qsizetype at = 0; at < bytes.size(); ++at)
        bytes[at] = static_cast<char>(at % 251);
    return bytes;
}

// What a path holds, told so that any change shows: where a link leads, or a file's bytes, mode and names.
std::string stateOf(const QString& path)
{
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return "nothing";
    if (S_ISLNK(info.st_mode))
        return "a link to " + QFileInfo(path).symLinkTarget().toStdString();
    const QByteArray bytes = fileText(path);
    return QStringLiteral("%1 bytes (%2), mode %3, %4 names")
        .arg(bytes.size())
        .arg(QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex()))
        .arg(info.st_mode & 07777, 0, 8)
        .arg(info.st_nlink)
        .toStdString();
}

std::map<QString, std::string> statesOf(const QStringList& paths)
{
    std::map<QString, std::string> states;
    for (const QString& path : paths)
        states[path] = stateOf(path);
    return states;
}

} // namespace

// Names someone else put into the log's folder are never the log's, nor what they lead to: parts of today
// past the last the log writes (as full as a part gets, one numbered as the largest int) and a link named as
// yesterday's file to five megabytes elsewhere. A second name of such a file as the day before's is a log
// file like any other: its five megabytes count, and it goes by its name in the folder, its other name left
// with its bytes. Each start goes on filling parts of the day, and the log's own files keep their count and
// bytes; it writes no part with a number of its own making past them, and the others stay as they were.
TEST(RollingLog, TheLogKeepsItsBoundWhateverNamesAndLinksTheFolderHolds)
{
    QTemporaryDir dir;
    QTemporaryDir outside;
    const QDate today = QDate::currentDate();
    const RollingLog::Limits limits{2, 1000};
    const QStringList pastTheLast{RollingLog::fileName(today, INT_MAX),
                                  RollingLog::fileName(today, LogFilePlace::lastPart + 1),
                                  RollingLog::fileName(today, 999999999),
                                  QStringLiteral("Zentalo_%1.99999999999.log").arg(today.toString(Qt::ISODate))};
    for (const QString& name : pastTheLast)
        writeFile(dir.filePath(name), QByteArray(limits.fileBytes, 'p'));
    const QString video = outside.filePath(QStringLiteral("video.bin"));
    const QString archive = outside.filePath(QStringLiteral("archive.bin"));
    writeFile(video, usersFileBytes());
    writeFile(archive, usersFileBytes());
    const QString yesterday = RollingLog::fileName(today.addDays(-1));
    const QString dayBefore = RollingLog::fileName(today.addDays(-2));
    ASSERT_TRUE(QFile::link(video, dir.filePath(yesterday)));
    ASSERT_EQ(::link(QFile::encodeName(archive).constData(), QFile::encodeName(dir.filePath(dayBefore)).constData()),
              0);

    const QStringList others = pastTheLast + QStringList{yesterday};
    QStringList othersPaths{video};
    for (const QString& name : others)
        othersPaths.append(dir.filePath(name));
    const std::map<QString, std::string> before = statesOf(othersPaths);

    for (int run = 0; run < 4; ++run) {
        std::shared_ptr<spdlog::logger> logger = RollingLog::create(dir.path(), limits);
        ASSERT_TRUE(logger) << run;
        for (int line = 0; line < 30; ++line)
            logger->info("run {} line {} {}", run, line, std::string(100, 'x'));
        logger->flush();
        logger.reset();

        const QStringList own = filesBesides(dir.path(), others);
        EXPECT_LE(daysOf(own).size(), limits.days) << run << ": " << own.join(' ').toStdString();
        EXPECT_LE(bytesOf(dir.path(), own), limits.folderBytes()) << run;
        for (const QString& name : own) {
            EXPECT_TRUE(LogFilePlace::fromFileName(name).has_value()) << name.toStdString();
            EXPECT_FALSE(name.contains(QStringLiteral(".-"))) << name.toStdString();
        }
        EXPECT_EQ(statesOf(othersPaths), before) << run;
        EXPECT_FALSE(own.contains(dayBefore)) << run;
        EXPECT_EQ(fileText(archive), usersFileBytes()) << run;
    }
    const QStringList own = filesBesides(dir.path(), others);
    ASSERT_FALSE(own.isEmpty());
    EXPECT_TRUE(fileText(dir.filePath(own.constLast())).endsWith("run 3 line 29 " + QByteArray(100, 'x') + "\n"))
        << own.join(' ').toStdString();
}

namespace {

struct LinkCase {
    const char* name;
    bool symbolic;

    friend void PrintTo(const LinkCase& link, std::ostream* out) { *out << link.name; }
};

// A link named as a log file, to a file of the user's outside the log's folder: a symbolic link, or a second
// name of the file (a hard link).
class LinkNamedAsALogFileTest : public ::testing::TestWithParam<LinkCase> {
protected:
    void link(const QString& target, const QString& path) const
    {
        if (GetParam().symbolic)
            ASSERT_TRUE(QFile::link(target, path));
        else
            ASSERT_EQ(::link(QFile::encodeName(target).constData(), QFile::encodeName(path).constData()), 0);
    }

    QTemporaryDir m_folder;
    QTemporaryDir m_outside;
    const QDate m_today = QDate::currentDate();
};

} // namespace

// A symbolic link takes neither a place nor the bytes of its target among the log's files: the older files
// stay within the limits, and the link and its target are left as they are. A second name (a hard link) is
// the log's file by that name: it takes its place and bytes, and only that name goes.
TEST_P(LinkNamedAsALogFileTest, TakesAPlaceOnlyAsASecondNameAndOnlyThatNameGoes)
{
    for (int day = 2; day <= 8; ++day)
        writeSparse(m_folder.filePath(RollingLog::fileName(m_today.addDays(-day))), 100);
    const QString target = m_outside.filePath(QStringLiteral("video.bin"));
    writeFile(target, usersFileBytes());
    const QString linkPath = m_folder.filePath(RollingLog::fileName(m_today.addDays(-1)));
    link(target, linkPath);
    const std::map<QString, std::string> before = statesOf({target, linkPath});

    if (GetParam().symbolic) {
        EXPECT_EQ(RollingLog::sweep(m_folder.path(), 8, 2000), 0);
        EXPECT_EQ(QDir(m_folder.path()).entryList(QDir::Files | QDir::System).size(), 8);
        EXPECT_EQ(statesOf({target, linkPath}), before);
        return;
    }
    // Five megabytes are more than the bound: the second name goes, and every older file with it.
    EXPECT_EQ(RollingLog::sweep(m_folder.path(), 8, 2000), 8);
    EXPECT_TRUE(QDir(m_folder.path()).isEmpty());
    EXPECT_EQ(fileText(target), usersFileBytes());
}

// With today's name taken by the link, the log writes the day's next part and never into the other file.
TEST_P(LinkNamedAsALogFileTest, TodaysNameIsNeverWrittenThrough)
{
    const QString target = m_outside.filePath(QStringLiteral("notes.txt"));
    writeFile(target, "my own notes\n");
    ASSERT_TRUE(
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
    const QString linkPath = m_folder.filePath(RollingLog::fileName(m_today));
    link(target, linkPath);
    const std::map<QString, std::string> before = statesOf({target, linkPath});
    {
        std::shared_ptr<spdlog::logger> logger = RollingLog::create(m_folder.path());
        ASSERT_TRUE(logger);
        logger->info("a line of the log");
        logger->flush();
    }
    EXPECT_EQ(statesOf({target, linkPath}), before);
    const QString nextPart = m_folder.filePath(RollingLog::fileName(m_today, 1));
    EXPECT_TRUE(fileText(nextPart).endsWith("a line of the log\n"));
    EXPECT_EQ(FilePermissions::mode(nextPart), 0600);
}

INSTANTIATE_TEST_SUITE_P(Links, LinkNamedAsALogFileTest,
                         ::testing::Values(LinkCase{"SymbolicLink", true}, LinkCase{"SecondName", false}),
                         TestNames::ByName());

// Once the day's last part is full it begins again, and says so: no part past it is ever written.
TEST(RollingLog, TheDaysLastPartBeginsAgainOnceFull)
{
    QTemporaryDir dir;
    const QDate today = QDate::currentDate();
    const RollingLog::Limits limits{3, 1000};
    const QString last = RollingLog::fileName(today, LogFilePlace::lastPart);
    writeFile(dir.filePath(last), QByteArray(limits.fileBytes, 'o'));
    std::shared_ptr<spdlog::logger> logger = RollingLog::create(dir.path(), limits);
    ASSERT_TRUE(logger);
    for (int line = 0; line < 20; ++line)
        logger->info("line {} {}", line, std::string(100, 'x'));
    logger->flush();

    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::System), QStringList{last});
    const QByteArray text = fileText(dir.filePath(last));
    EXPECT_LE(text.size(), limits.fileBytes);
    EXPECT_TRUE(
        text.contains("[error] ~x~> No further log file can be begun on " + today.toString(Qt::ISODate).toUtf8()))
        << text.toStdString();
    EXPECT_TRUE(text.endsWith("line 19 " + QByteArray(100, 'x') + "\n")) << text.toStdString();
}

// Sizes are held against the bytes left, never added up past what a number holds: a file as large as a
// file can be (with holes, where the file system allows one) counts as that large, also when it is in use.
TEST(RollingLog, AFileAsLargeAsAFileCanBeCountsInFull)
{
    QTemporaryDir dir(QStringLiteral("/dev/shm/zentalo-log-XXXXXX"));
    if (!dir.isValid())
        GTEST_SKIP() << "no /dev/shm";
    const QString huge = RollingLog::fileName(QDate(2026, 3, 5));
    {
        QFile file(dir.filePath(huge));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        if (!file.resize(std::numeric_limits<qint64>::max()))
            GTEST_SKIP() << "the file system holds no file that large";
    }
    writeSparse(dir.filePath(RollingLog::fileName(QDate(2026, 3, 4))), 100);
    writeSparse(dir.filePath(RollingLog::fileName(QDate(2026, 3, 6))), 100);

    EXPECT_EQ(RollingLog::sweep(dir.path(), 7, 400, huge), 2);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{huge});

    writeSparse(dir.filePath(RollingLog::fileName(QDate(2026, 3, 6))), 100);
    EXPECT_EQ(RollingLog::sweep(dir.path(), 7, 400), 1);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{RollingLog::fileName(QDate(2026, 3, 6))});
}

namespace {

// A copy of the folder's files the way a backup tool keeps snapshots (cp -al): a second name of each file
// in the other folder. Gives the bytes each name there holds.
std::map<QString, QByteArray> linkIntoSnapshot(const QString& folder, const QString& snapshot)
{
    std::map<QString, QByteArray> held;
    for (const QString& name : QDir(folder).entryList(QDir::Files)) {
        const QString copy = QDir(snapshot).filePath(name);
        EXPECT_EQ(
            ::link(QFile::encodeName(QDir(folder).filePath(name)).constData(), QFile::encodeName(copy).constData()), 0);
        held[copy] = fileText(copy);
    }
    return held;
}

std::map<QString, QByteArray> textsOf(const std::map<QString, QByteArray>& files)
{
    std::map<QString, QByteArray> texts;
    for (const auto& [path, bytes] : files)
        texts[path] = fileText(path);
    return texts;
}

} // namespace

// The log's files with a second name in a backup tool's snapshot, ten old ones and today's part in use: they
// count and go by their names in the log's folder, so each start that fills parts of the day leaves the
// folder within its bound; today's part is never written through (the log goes on in the next part), and the
// snapshot's names keep their bytes.
TEST(RollingLog, FilesWithASecondNameElsewhereKeepTheBoundAndTheirOtherNames)
{
    QTemporaryDir dir;
    QTemporaryDir snapshot;
    const QDate today = QDate::currentDate();
    const RollingLog::Limits limits{2, 1000};
    for (int day = 3; day <= 12; ++day)
        writeFile(dir.filePath(RollingLog::fileName(today.addDays(-day))), QByteArray(900, 'o'));
    writeFile(dir.filePath(RollingLog::fileName(today)), "the morning's lines\n");
    const std::map<QString, QByteArray> snapshotBefore = linkIntoSnapshot(dir.path(), snapshot.path());
    ASSERT_EQ(snapshotBefore.size(), 11u);

    for (int run = 0; run < 3; ++run) {
        std::shared_ptr<spdlog::logger> logger = RollingLog::create(dir.path(), limits);
        ASSERT_TRUE(logger) << run;
        for (int line = 0; line < 20; ++line)
            logger->info("run {} line {} {}", run, line, std::string(100, 'x'));
        logger->flush();
        logger.reset();

        const QStringList own = QDir(dir.path()).entryList(QDir::Files, QDir::Name);
        EXPECT_LE(daysOf(own).size(), limits.days) << run << ": " << own.join(' ').toStdString();
        EXPECT_LE(folderBytes(dir.path()), limits.folderBytes()) << run;
        EXPECT_EQ(textsOf(snapshotBefore), snapshotBefore) << run;
        const auto newest = std::max_element(own.cbegin(), own.cend(), [](const QString& a, const QString& b) {
            return LogFilePlace::fromFileName(a).value_or(LogFilePlace{}) <
                   LogFilePlace::fromFileName(b).value_or(LogFilePlace{});
        });
        ASSERT_NE(newest, own.cend()) << run;
        EXPECT_TRUE(fileText(dir.filePath(*newest))
                        .endsWith("run " + QByteArray::number(run) + " line 19 " + QByteArray(100, 'x') + "\n"))
            << own.join(' ').toStdString();
    }
}

namespace {

struct PartInUseCase {
    const char* name;
    // The part of today the log writes when the backup is made.
    int part;

    friend void PrintTo(const PartInUseCase& inUse, std::ostream* out) { *out << inUse.name; }
};

// The log writing today's part, which holds the morning's lines.
class LinkedWhileInUseTest : public ::testing::TestWithParam<PartInUseCase> {
protected:
    void SetUp() override
    {
        writeFile(m_inUse, "the morning's lines\n");
        m_logger = RollingLog::create(m_dir.path(), RollingLog::Limits{3, 4096});
        ASSERT_TRUE(m_logger);
        m_logger->info("before the backup");
    }

    bool isTheDaysLastPart() const { return GetParam().part == LogFilePlace::lastPart; }

    // What the file the log goes on in once the part in use is linked holds: the day's next part, or for
    // the day's last part a new file under its name.
    QByteArray goneOnIn() const
    {
        const int part = GetParam().part;
        return fileText(m_dir.filePath(RollingLog::fileName(m_today, isTheDaysLastPart() ? part : part + 1)));
    }

    QTemporaryDir m_dir;
    QTemporaryDir m_snapshot;
    const QDate m_today = QDate::currentDate();
    const QString m_inUse = m_dir.filePath(RollingLog::fileName(m_today, GetParam().part));
    std::shared_ptr<spdlog::logger> m_logger;
};

} // namespace

// A backup tool links the log's folder (cp -al) while the log writes today's part: the snapshot's names keep
// the lines written before, none waiting to be written, and the lines after go to the day's next part, the
// part linked staying in the folder; the day's last part has no next one, so its name in the folder begins
// again with a new file.
TEST_P(LinkedWhileInUseTest, TheLinesAfterTheLinkGoOnInTheNextPart)
{
    const std::map<QString, QByteArray> snapshotBefore = linkIntoSnapshot(m_dir.path(), m_snapshot.path());
    ASSERT_EQ(snapshotBefore.size(), 1u);
    EXPECT_TRUE(snapshotBefore.cbegin()->second.endsWith("before the backup\n"));

    for (int line = 0; line < 3; ++line)
        m_logger->info("after the backup {}", line);
    m_logger->flush();
    m_logger.reset();

    EXPECT_EQ(textsOf(snapshotBefore), snapshotBefore);
    const QByteArray goneOn = goneOnIn();
    EXPECT_TRUE(goneOn.contains("after the backup 0")) << goneOn.toStdString();
    EXPECT_TRUE(goneOn.endsWith("after the backup 2\n")) << goneOn.toStdString();
    if (isTheDaysLastPart())
        EXPECT_FALSE(goneOn.contains("the morning's lines")) << goneOn.toStdString();
    else
        EXPECT_EQ(fileText(m_inUse), snapshotBefore.cbegin()->second);
}

INSTANTIATE_TEST_SUITE_P(Parts, LinkedWhileInUseTest,
                         ::testing::Values(PartInUseCase{"TheDaysFirstPart", 0},
                                           PartInUseCase{"TheDaysLastPart", LogFilePlace::lastPart}),
                         TestNames::ByName());

namespace {

struct ForeignNameCase {
    const char* name;
    // Another user's file; else one of the user's own that the user may not write.
    bool anotherUsers;

    friend void PrintTo(const ForeignNameCase& named, std::ostream* out) { *out << named.name; }
};

// A file the log cannot open as its own under a log file's name: another user's (left by a run under
// sudo), which only root can make here, or the user's own without permission, which only root can open.
class UnopenableLogNameTest : public ::testing::TestWithParam<ForeignNameCase> {
protected:
    static constexpr uid_t otherUser = 65534;

    void SetUp() override
    {
        if (GetParam().anotherUsers && ::geteuid() != 0)
            GTEST_SKIP() << "only root can give a file to another user";
        if (!GetParam().anotherUsers && ::geteuid() == 0)
            GTEST_SKIP() << "root opens every file";
    }

    void plant(const QString& path, const QByteArray& bytes) const
    {
        writeFile(path, bytes);
        if (GetParam().anotherUsers) {
            ASSERT_EQ(::chown(QFile::encodeName(path).constData(), otherUser, otherUser), 0);
            ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0600), 0);
        } else {
            ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0), 0);
        }
    }

    static uid_t ownerOf(const QString& path)
    {
        struct stat info {};
        return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_uid : uid_t(-1);
    }

    QTemporaryDir m_folder;
    const QDate m_today = QDate::currentDate();
};

} // namespace

// Today's name is taken by such a file: the log goes on in the day's next part, also at the next start, and
// the file stays as it was.
TEST_P(UnopenableLogNameTest, TheLogGoesOnInTheDaysNextPartAndLeavesTheFile)
{
    const QString taken = m_folder.filePath(RollingLog::fileName(m_today));
    ASSERT_NO_FATAL_FAILURE(plant(taken, "lines of a run under sudo\n"));
    const std::string before = stateOf(taken);
    const uid_t owner = ownerOf(taken);
    const QString nextPart = m_folder.filePath(RollingLog::fileName(m_today, 1));
    for (const char* line : {"a line of the log", "after the restart"}) {
        std::shared_ptr<spdlog::logger> logger = RollingLog::create(m_folder.path());
        ASSERT_TRUE(logger) << line;
        logger->info(line);
        logger->flush();
        EXPECT_TRUE(fileText(nextPart).endsWith(QByteArray(line) + "\n")) << fileText(nextPart).toStdString();
    }
    EXPECT_EQ(stateOf(taken), before);
    EXPECT_EQ(ownerOf(taken), owner);
    EXPECT_EQ(QDir(m_folder.path()).entryList(QDir::Files).size(), 2);
}

// The sweep decides by the owner: another user's file is not the log's, so it is neither counted nor
// removed, however old; the user's own file is the log's whatever its permissions, and goes when old.
TEST_P(UnopenableLogNameTest, TheSweepTakesTheUsersOwnFilesOnly)
{
    const QString oldest = m_folder.filePath(RollingLog::fileName(m_today.addDays(-9)));
    ASSERT_NO_FATAL_FAILURE(plant(oldest, "lines of a run under sudo\n"));
    const std::string before = stateOf(oldest);
    for (int day = 1; day <= 3; ++day)
        writeFile(m_folder.filePath(RollingLog::fileName(m_today.addDays(-day))), "the log's own\n");

    if (GetParam().anotherUsers) {
        EXPECT_EQ(RollingLog::sweep(m_folder.path(), 2), 1);
        EXPECT_EQ(stateOf(oldest), before);
    } else {
        EXPECT_EQ(RollingLog::sweep(m_folder.path(), 2), 2);
        EXPECT_FALSE(QFile::exists(oldest));
    }
    EXPECT_TRUE(QFile::exists(m_folder.filePath(RollingLog::fileName(m_today.addDays(-1)))));
    EXPECT_TRUE(QFile::exists(m_folder.filePath(RollingLog::fileName(m_today.addDays(-2)))));
}

INSTANTIATE_TEST_SUITE_P(Files, UnopenableLogNameTest,
                         ::testing::Values(ForeignNameCase{"AnotherUsersFile", true},
                                           ForeignNameCase{"OwnFileWithoutPermission", false}),
                         TestNames::ByName());

// All parts of a day count as that one day among the days kept: a backup tool that links the folder often
// makes many small ones, and the days before stay.
TEST(RollingLog, TheDaysPartsCountAsOneDay)
{
    QTemporaryDir dir;
    const QDate today(2026, 3, 20);
    for (int day = 1; day <= 8; ++day)
        writeSparse(dir.filePath(RollingLog::fileName(today.addDays(-day))), 100);
    for (int part = 0; part < 20; ++part)
        writeSparse(dir.filePath(RollingLog::fileName(today, part)), 100);

    EXPECT_EQ(RollingLog::sweep(dir.path(), 7, 10000), 2);
    const QStringList left = QDir(dir.path()).entryList(QDir::Files);
    EXPECT_EQ(left.size(), 26) << left.join(' ').toStdString();
    EXPECT_EQ(daysOf(left).constFirst(), today.addDays(-6).toString(Qt::ISODate));
    // The bytes still count file by file: the oldest go first, the parts of a day too.
    EXPECT_EQ(RollingLog::sweep(dir.path(), 7, 1500), 11);
    EXPECT_EQ(daysOf(QDir(dir.path()).entryList(QDir::Files)), QStringList{today.toString(Qt::ISODate)});
    EXPECT_FALSE(QFile::exists(dir.filePath(RollingLog::fileName(today, 4))));
    EXPECT_TRUE(QFile::exists(dir.filePath(RollingLog::fileName(today, 5))));
}

namespace {

using FileIdentity = std::pair<dev_t, ino_t>;

FileIdentity identityOf(const QString& path)
{
    struct stat info {};
    EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &info), 0) << path.toStdString();
    return {info.st_dev, info.st_ino};
}

QByteArray sha1Of(const QString& path)
{
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Sha1);
    if (file.open(QIODevice::ReadOnly))
        hash.addData(&file);
    return hash.result().toHex();
}

// The snapshots a backup tool makes of the log's folder (cp -al, say every ten seconds): each a folder of
// second names of the folder's files. Remembers the bytes (their sha1) each file held when first linked;
// a file linked again is the same file, hashed once.
class Snapshots {
public:
    void take(const QString& folder)
    {
        const QString snapshot = m_root.filePath(QString::number(m_taken++));
        ASSERT_TRUE(QDir().mkpath(snapshot));
        for (const QString& name : QDir(folder).entryList(QDir::Files)) {
            const QString copy = QDir(snapshot).filePath(name);
            ASSERT_EQ(
                ::link(QFile::encodeName(QDir(folder).filePath(name)).constData(), QFile::encodeName(copy).constData()),
                0);
            const FileIdentity file = identityOf(copy);
            m_names[copy] = file;
            if (!m_held.contains(file))
                m_held[file] = sha1Of(copy);
        }
    }

    // The snapshots' names whose file changed since linked: another file, or other bytes.
    QStringList changed() const
    {
        std::map<FileIdentity, QByteArray> now;
        QStringList changed;
        for (const auto& [copy, file] : m_names) {
            if (!now.contains(file))
                now[file] = sha1Of(copy);
            if (identityOf(copy) != file || now[file] != m_held.at(file))
                changed.append(copy);
        }
        return changed;
    }

private:
    QTemporaryDir m_root;
    int m_taken = 0;
    std::map<QString, FileIdentity> m_names;
    std::map<FileIdentity, QByteArray> m_held;
};

// How often each line's mark ("<pass>.<line>;") is in the files of the folder named.
std::map<QByteArray, int> marksIn(const QString& folder, const QStringList& names)
{
    std::map<QByteArray, int> marks;
    for (const QString& name : names) {
        for (const QByteArray& line : fileText(QDir(folder).filePath(name)).split('\n')) {
            const qsizetype at = line.indexOf("mark ");
            const qsizetype end = line.indexOf(';', at);
            if (at >= 0 && end > at)
                ++marks[line.mid(at + 5, end - at - 5)];
        }
    }
    return marks;
}

} // namespace

// A backup tool links the log's folder (cp -al) again and again while the log writes, each link beginning
// a part of the day; the folder holds several earlier days of a whole share each and a nearly full file of
// today. The log keeps the same days as a twin folder nobody links, written the same lines, and stays within
// its bytes at every pass; the snapshots keep the bytes they linked, and every line is in exactly one of the
// folder's files. Randomized (seeded): the sizes of the files, the lines of each pass and the passes that link.
TEST(RollingLog, ABackupToolLinkingTheFolderOftenCostsNoDays)
{
    // Six earlier days and today's file leave less than a file's share: the bytes take the oldest day.
    for (const auto& [seed, earlierDays] : {std::pair{20260318u, 5}, {7u, 6}, {4242u, 3}}) {
        SCOPED_TRACE("seed " + std::to_string(seed) + ", " + std::to_string(earlierDays) + " earlier days");
        std::mt19937 random(seed);
        const auto below = [&random](int bound) { return std::uniform_int_distribution<int>(0, bound - 1)(random); };
        const RollingLog::Limits limits;
        const QDate today = QDate::currentDate();
        const QDateTime noon(today, QTime(12, 0));
        QTemporaryDir linked;
        QTemporaryDir twin;
        std::map<QString, qint64> files{{RollingLog::fileName(today), limits.fileBytes - 1000 - below(2000)}};
        for (int day = 1; day <= earlierDays; ++day)
            files[RollingLog::fileName(today.addDays(-day))] = limits.fileBytes - below(50);
        for (const auto& [name, bytes] : files) {
            writeSparse(linked.filePath(name), bytes);
            writeSparse(twin.filePath(name), bytes);
        }
        std::shared_ptr<spdlog::logger> logger = RollingLog::create(linked.path(), limits);
        std::shared_ptr<spdlog::logger> twinLogger = RollingLog::create(twin.path(), limits);
        ASSERT_TRUE(logger && twinLogger);

        Snapshots snapshots;
        int lines = 0;
        for (int pass = 0; pass < 40; ++pass) {
            if (below(4) > 0) {
                ASSERT_NO_FATAL_FAILURE(snapshots.take(linked.path()));
            }
            for (int line = below(5); line > 0; --line, ++lines) {
                const std::string text =
                    "mark " + std::to_string(pass) + "." + std::to_string(line) + "; " + std::string(below(400), 'x');
                logAt(*logger, noon.addSecs(pass), text);
                logAt(*twinLogger, noon.addSecs(pass), text);
            }
            const QStringList own = QDir(linked.path()).entryList(QDir::Files);
            ASSERT_LE(folderBytes(linked.path()), limits.folderBytes()) << pass;
            ASSERT_EQ(daysOf(own), daysOf(QDir(twin.path()).entryList(QDir::Files))) << pass;
            if (earlierDays < 6) {
                ASSERT_EQ(daysOf(own).size(), earlierDays + 1) << pass;
            }
        }
        EXPECT_EQ(snapshots.changed(), QStringList());
        const QStringList own = QDir(linked.path()).entryList(QDir::Files);
        const std::map<QByteArray, int> marks =
            marksIn(linked.path(),
                    QDir(linked.path())
                        .entryList({QStringLiteral("Zentalo_%1*").arg(today.toString(Qt::ISODate))}, QDir::Files));
        EXPECT_EQ(std::ssize(marks), lines);
        for (const auto& [mark, count] : marks)
            EXPECT_EQ(count, 1) << mark.toStdString();
        EXPECT_EQ(bytesOf(linked.path(), own), folderBytes(twin.path()));
        EXPECT_EQ(daysOf(own).size(), std::min(earlierDays + 1, 6));
    }
}

// The day's last part has a second name in a snapshot when the program starts: it has no next part, so a
// new file takes its name in the folder and the log writes the day, the snapshot keeping its bytes.
TEST(RollingLog, TheDaysLastPartLinkedBeforeAStartIsBegunAgain)
{
    QTemporaryDir dir;
    QTemporaryDir snapshot;
    const QDate today = QDate::currentDate();
    const QString last = dir.filePath(RollingLog::fileName(today, LogFilePlace::lastPart));
    writeFile(last, "the lines before the backup\n");
    const std::map<QString, QByteArray> snapshotBefore = linkIntoSnapshot(dir.path(), snapshot.path());

    std::shared_ptr<spdlog::logger> logger = RollingLog::create(dir.path(), RollingLog::Limits{3, 4096});
    ASSERT_TRUE(logger);
    logger->info("after the start");
    logger->flush();

    EXPECT_EQ(textsOf(snapshotBefore), snapshotBefore);
    EXPECT_TRUE(fileText(last).endsWith("after the start\n")) << fileText(last).toStdString();
    EXPECT_FALSE(fileText(last).contains("before the backup"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QFileInfo(last).fileName()});
}

namespace {

// No file can be opened while it lives, also in place of one closed meanwhile: no descriptor is within
// the limit of open files.
class NoFileOpens {
public:
    NoFileOpens()
    {
        ::getrlimit(RLIMIT_NOFILE, &m_before);
        rlimit lowered = m_before;
        lowered.rlim_cur = 0;
        m_lowered = ::setrlimit(RLIMIT_NOFILE, &lowered) == 0;
    }
    ~NoFileOpens() { ::setrlimit(RLIMIT_NOFILE, &m_before); }
    NoFileOpens(const NoFileOpens&) = delete;
    NoFileOpens& operator=(const NoFileOpens&) = delete;

    bool lowered() const { return m_lowered; }

private:
    rlimit m_before{};
    bool m_lowered = false;
};

class RefusedFileTest : public LinkedWhileInUseTest {};

} // namespace

// A backup tool links the part in use, and the file the log goes on in cannot be opened (too many open
// files): the day's next part, or for the day's last part a new file under its name. The snapshot keeps its
// bytes, no line goes into it, the failure is told once however many lines are lost, and once a file opens
// again the log goes on where it was.
TEST_P(RefusedFileTest, NoLineGoesIntoTheLinkedFileAndTheFailureIsToldOnce)
{
    QStringList told;
    m_logger->set_error_handler([&told](const std::string& failure) { told.append(QString::fromStdString(failure)); });
    const std::map<QString, QByteArray> snapshotBefore = linkIntoSnapshot(m_dir.path(), m_snapshot.path());
    {
        const NoFileOpens refused;
        ASSERT_TRUE(refused.lowered());
        for (int line = 0; line < 5; ++line)
            m_logger->info("while no file opens {}", line);
    }
    m_logger->info("once files open again");
    m_logger->flush();

    EXPECT_EQ(textsOf(snapshotBefore), snapshotBefore);
    ASSERT_EQ(told.size(), 1) << told.join('\n').toStdString();
    EXPECT_TRUE(told.front().contains(QString::fromLocal8Bit(std::strerror(EMFILE)))) << told.front().toStdString();
    EXPECT_TRUE(goneOnIn().endsWith("once files open again\n")) << goneOnIn().toStdString();
    for (const QString& name : QDir(m_dir.path()).entryList(QDir::Files))
        EXPECT_FALSE(fileText(m_dir.filePath(name)).contains("while no file opens")) << name.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Parts, RefusedFileTest,
                         ::testing::Values(PartInUseCase{"TheDaysFirstPart", 0},
                                           PartInUseCase{"TheDaysLastPart", LogFilePlace::lastPart}),
                         TestNames::ByName());
