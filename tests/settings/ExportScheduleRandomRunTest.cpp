// Every tracked second stored since a scheduled export job began is in exactly one of its files,
// however the program runs. Each run plays a session at random on a real Model with the real engine:
// passes at any point of their seconds, window switches, moments with nothing in front (shorter and
// longer than a second), an ignored application in front for a pass, the clock set ahead and back (a
// little, past the job's start, past the twelve minutes the time-jump warning waits for), "Remove
// future history", kills and clean restarts over the same database, both ways of writing the history,
// and the Model's checks on their own minute and whenever an edit refreshes the totals. At the end the
// files are read back: each stored row since the job is in exactly one file with all its seconds, and
// each file's totals count the seconds of its history.
//
// A failing run prints its seed. ZENTALO_EXPORT_SEED and ZENTALO_EXPORT_RUNS play other runs (or one
// again): play some thousands after a change to the export or to how the tracker writes.
#include "ExportFixture.h"
#include "LogCapture.h"
#include "TestSupport.h"

#include "core/Title.h"
#include "tracking/Cache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <random>
#include <set>

namespace {

// A row of the history as the files name it: its activity and its start.
using RowKey = std::pair<qint64, qint64>;

struct Window {
    const char* className;
    const char* title;
};
constexpr std::array<Window, 3> windows{{{"Editor", "notes.txt"}, {"Terminal", "shell"}, {"Browser", "news"}}};
// Its application is ignored: nothing is tracked while it is in front.
constexpr Window locker{"Locker", "Locked"};

class RandomExportRun {
public:
    explicit RandomExportRun(quint32 seed) : m_random(seed) {}

    // Plays the session and compares the files with the history; the problems found, none when the
    // files hold every row as they should.
    QStringList play()
    {
        startSession();
        if (::testing::Test::HasFatalFailure())
            return {};
        const int events = int(between(120, 360));
        for (int event = 0; event < events && !::testing::Test::HasFatalFailure(); ++event)
            playEvent();
        finish();
        return ::testing::Test::HasFatalFailure() ? QStringList() : problems();
    }

    // What happened, the latest last.
    const QStringList& happenings() const { return m_happenings; }

private:
    qint64 between(qint64 low, qint64 high) { return std::uniform_int_distribution<qint64>(low, high)(m_random); }
    bool chance(int percent) { return between(0, 99) < percent; }
    qint64 monotonicMs() const { return m_world.clock.monotonicMs(); }
    void note(const QString& what)
    {
        m_happenings.append(QStringLiteral("%1.%2 %3")
                                .arg(m_world.clock.peekMs() / 1000)
                                .arg(m_world.clock.peekMs() % 1000, 3, 10, QLatin1Char('0'))
                                .arg(what));
    }

    void startSession()
    {
        // Anywhere in a month, or shortly before a new one (and its history table) begins.
        m_world.stop();
        if (chance(30))
            m_world.clock.setNow(TestSupport::utcTime(2026, 4, 1) - between(60, 900));
        else
            m_world.clock.setNowMs(ModelFixture::startTime * 1000 + between(0, 20 * 86400 * 1000LL));
        m_writtenEveryPass = chance(50);
        startProgram();
        ignoreLocker();
        m_front = 0;
        showFront();
        for (qint64 pass = between(0, 30); pass > 0; --pass)
            playPass();
        m_interval = std::array<qint64, 4>{60, 60, 120, 300}[between(0, 3)];
        const auto job =
            ExportConfiguration::create(m_world.exportFolder.path(), ExportConfiguration::jsonFormat, false,
                                        QStringLiteral("Desk"), ExportConfiguration::totalsAndHistoryMode,
                                        TimeRange{0, 0, DisplayPeriod::customRange, 0, 86399}, m_interval, -1);
        ASSERT_TRUE(job && m_world.engine().exportConfig(*job).done);
        m_jobStartMs = m_world.clock.peekMs();
        note(QStringLiteral("job every %1 s, written %2").arg(m_interval).arg(writing()));
        // The files begin with the row being tracked: those before it are older than the job.
        const qint64 firstFileStart = m_world.firstUnexportedSecond();
        for (const ExportFixture::Row& row : m_world.storedRows()) {
            if (row.start < firstFileStart)
                m_olderThanTheJob[{row.activityId, row.start}].append(row.duration);
        }
    }

    void ignoreLocker()
    {
        const std::optional<ActivityRecord> activity =
            ModelBuilder(*m_world.model)
                .activity(QString::fromLatin1(locker.className).toLower(), QString::fromLatin1(locker.className),
                          TitleSource::applicationName);
        ASSERT_TRUE(activity && activity->app());
        const AppRecord& app = *activity->app();
        ASSERT_TRUE(m_world.model->overwriteAppRecord(
            app, AppRecord(app.databaseId(), app.bundleId(), app.localizedName(), app.categoryId(), app.trackWindows(),
                           app.showWindowsAsActivities(), true)));
    }

    // The Model starts over the database as it is, its minute beginning now (it checks at once).
    void startProgram()
    {
        m_world.startWithRealEngine();
        ASSERT_EQ(m_world.model->startupProblem(), Model::StartupProblem::none);
        m_world.cache->setWriteEveryCredit(m_writtenEveryPass);
        m_nextCheckMs = monotonicMs() + Model::refreshIntervalMs;
        noteFiles();
    }
    QString writing() const { return m_writtenEveryPass ? QStringLiteral("every pass") : QStringLiteral("a minute"); }

    // Time passes, and the Model's minute comes round whenever it is up.
    void letTimePass(qint64 ms)
    {
        const qint64 until = monotonicMs() + ms;
        while (m_nextCheckMs <= until) {
            m_world.clock.advanceMs(m_nextCheckMs - monotonicMs());
            check(QStringLiteral("minute"));
        }
        m_world.clock.advanceMs(until - monotonicMs());
    }
    void check(const QString& why)
    {
        note(QStringLiteral("check (%1)").arg(why));
        m_world.model->refreshTodayDynamicTotals();
        m_nextCheckMs = monotonicMs() + Model::refreshIntervalMs;
        noteFiles();
    }

    // A pass: the window manager names the window in front anew (the same window as another process
    // of its application, so the tracker passes as its timer would make it).
    void activate(const Window& window)
    {
        m_world.desktop.input->releaseKey();
        m_world.desktop.activate(QString::fromLatin1(window.className), ++m_pid, QString::fromLatin1(window.title));
    }
    void showFront()
    {
        note(QStringLiteral("pass, %1 in front").arg(QString::fromLatin1(windows[size_t(m_front)].className)));
        activate(windows[size_t(m_front)]);
    }
    void playPass()
    {
        // Mostly on the timer's beat, at any point of the second.
        letTimePass(chance(80) ? 3050 : between(100, 3050));
        showFront();
    }
    // Nothing in front, or an application that is not tracked, for a moment; a check may fall into it.
    void playMomentAway(bool ignoredApplication)
    {
        letTimePass(between(50, 3050));
        if (ignoredApplication) {
            note(QStringLiteral("pass, the ignored application in front"));
            activate(locker);
        } else {
            note(QStringLiteral("pass, nothing in front"));
            m_world.desktop.windows->activate(std::nullopt);
        }
        const qint64 moment = chance(60) ? between(20, 990) : between(1000, 8000);
        if (chance(50)) {
            const qint64 before = between(0, moment);
            letTimePass(before);
            check(QStringLiteral("an edit"));
            letTimePass(moment - before);
        } else {
            letTimePass(moment);
        }
        if (chance(40))
            m_front = int(between(0, qint64(windows.size()) - 1));
        showFront();
    }

    // The clock is set (a time service, the user): a little either way, back behind the job's start,
    // or far enough either way for the time-jump warning, which offers to remove the history from the
    // future.
    void stepClock()
    {
        const qint64 kind = between(0, 99);
        qint64 stepMs = 0;
        if (kind < 20)
            stepMs = -between(1, 999);
        else if (kind < 45)
            stepMs = -between(1000, 120000);
        else if (kind < 65)
            stepMs = between(1, 29000);
        else if (kind < 75)
            stepMs = -(m_world.clock.peekMs() - m_jobStartMs + between(1000, 600000));
        else if (kind < 90)
            stepMs = -between(721000, 3600000);
        else
            stepMs = between(721000, 7200000);
        setClockBy(stepMs);
        if (stepMs < -720000 && chance(60))
            removeFuture();
    }
    void setClockBy(qint64 ms)
    {
        note(QStringLiteral("clock set by %1 ms").arg(ms));
        m_world.clock.setNowMs(m_world.clock.peekMs() + ms);
    }

    void removeFuture()
    {
        note(QStringLiteral("remove future history"));
        const QList<ExportFixture::Row> before = m_world.storedRows();
        const bool removed = m_world.model->removeHistoryFromFuture();
        const QList<ExportFixture::Row> after = m_world.storedRows();
        for (const ExportFixture::Row& row : after) {
            if (removed && row.start > m_world.clock.now())
                m_foundOnTheWay.append(QStringLiteral("row at %1 from the future kept").arg(row.start));
        }
        std::set<RowKey>& taken = m_removed.emplace_back();
        for (const ExportFixture::Row& row : before) {
            if (!after.contains(row)) {
                taken.insert({row.activityId, row.start});
                m_olderThanTheJob.erase({row.activityId, row.start});
            }
        }
        // A time service may set the clock a little further back still.
        if (chance(40))
            setClockBy(-between(1000, 120000));
    }

    void restart(bool crash)
    {
        note(crash ? QStringLiteral("killed") : QStringLiteral("quit"));
        if (!crash)
            m_world.model->stopTracking();
        m_world.stop();
        m_world.clock.advanceMs(between(0, 180000));
        if (chance(20))
            m_world.clock.setNowMs(m_world.clock.peekMs() + between(-900000, 900000));
        if (chance(20))
            m_writtenEveryPass = !m_writtenEveryPass;
        startProgram();
        note(QStringLiteral("started, written %1").arg(writing()));
        showFront();
    }

    enum class Event {
        pass,
        windowSwitch,
        nothingInFront,
        ignoredInFront,
        edit,
        clockStep,
        removal,
        kill,
        quit,
        sleep
    };
    Event pickEvent()
    {
        // How often each happens, per thousand events.
        static constexpr std::array<std::pair<Event, int>, 10> weights{{{Event::pass, 500},
                                                                        {Event::windowSwitch, 150},
                                                                        {Event::nothingInFront, 130},
                                                                        {Event::ignoredInFront, 50},
                                                                        {Event::edit, 50},
                                                                        {Event::clockStep, 35},
                                                                        {Event::removal, 20},
                                                                        {Event::kill, 25},
                                                                        {Event::quit, 15},
                                                                        {Event::sleep, 20}}};
        qint64 pick = between(0, 999);
        for (const auto& [event, weight] : weights) {
            if (pick < weight)
                return event;
            pick -= weight;
        }
        return Event::pass;
    }
    void playEvent()
    {
        switch (pickEvent()) {
        case Event::pass:
            return playPass();
        case Event::windowSwitch:
            letTimePass(between(50, 3050));
            m_front = int((m_front + between(1, qint64(windows.size()) - 1)) % qint64(windows.size()));
            return showFront();
        case Event::nothingInFront:
            return playMomentAway(false);
        case Event::ignoredInFront:
            return playMomentAway(true);
        case Event::edit:
            letTimePass(between(0, 3000));
            return check(QStringLiteral("an edit"));
        case Event::clockStep:
            stepClock();
            return showFront();
        case Event::removal:
            return removeFuture();
        case Event::kill:
            return restart(true);
        case Event::quit:
            return restart(false);
        case Event::sleep:
            // No timer fires until the machine wakes.
            note(QStringLiteral("asleep"));
            m_world.clock.advanceMs(between(30000, 600000));
            letTimePass(0);
            return showFront();
        }
    }

    // The user quits; later, once the clock has passed everything stored, the last file is written.
    void finish()
    {
        note(QStringLiteral("quit"));
        m_world.model->stopTracking();
        qint64 latest = m_world.firstUnexportedSecond();
        for (const ExportFixture::Row& row : m_world.storedRows())
            latest = std::max(latest, row.start + row.duration);
        m_world.clock.setNow(std::max(m_world.clock.now(), latest) + m_interval + 1);
        check(QStringLiteral("the last"));
        ASSERT_EQ(m_world.firstUnexportedSecond(), m_world.clock.now()) << "the last file was not written";
    }

    // Every file as it was last written, with the number of removals of future history before that.
    struct SeenFile {
        QByteArray bytes;
        int removalsBefore = 0;
    };
    void noteFiles()
    {
        for (const QString& name : m_world.exportedFiles()) {
            const QByteArray bytes = ExportFixture::contents(m_world.exportPath(name));
            SeenFile& seen = m_files[name];
            if (seen.bytes != bytes)
                seen = {bytes, int(m_removed.size())};
        }
    }

    QStringList problems()
    {
        QStringList found = m_foundOnTheWay;
        // The rows of the files, but those of rows removed with the history from the future after the
        // file was written.
        std::map<RowKey, QList<qint64>> exported;
        for (const auto& [name, seen] : m_files) {
            const QJsonObject file = QJsonDocument::fromJson(seen.bytes).object();
            const QList<ExportFixture::Row> rows = ExportFixture::historyRowsIn(file);
            qint64 logSeconds = 0;
            for (const ExportFixture::Row& row : rows) {
                logSeconds += row.duration;
                const RowKey key{row.activityId, row.start};
                const bool removedSince =
                    std::any_of(m_removed.cbegin() + seen.removalsBefore, m_removed.cend(),
                                [&key](const std::set<RowKey>& removed) { return removed.contains(key); });
                if (!removedSince)
                    exported[key].append(row.duration);
            }
            const QJsonObject totals = file.value(QStringLiteral("totals")).toObject();
            const qint64 totalSeconds = totals.value(QStringLiteral("productive_duration")).toInteger() +
                                        totals.value(QStringLiteral("neutral_duration")).toInteger() +
                                        totals.value(QStringLiteral("distracting_duration")).toInteger();
            if (totalSeconds != logSeconds)
                found.append(
                    QStringLiteral("%1: totals of %2 s, history of %3 s").arg(name).arg(totalSeconds).arg(logSeconds));
        }
        std::map<RowKey, QList<qint64>> stored;
        for (const ExportFixture::Row& row : m_world.storedRows())
            stored[{row.activityId, row.start}].append(row.duration);

        qint64 seconds = 0;
        qint64 inNoFile = 0;
        qint64 inTwo = 0;
        std::map<RowKey, QList<qint64>> keys = stored;
        keys.insert(exported.cbegin(), exported.cend());
        for (const auto& [key, unused] : keys) {
            QList<qint64> since = stored[key];
            // Rows older than the job, as they were then, are in no file.
            for (const qint64 older : m_olderThanTheJob[key])
                since.removeOne(older);
            QList<qint64> inFiles = exported[key];
            std::sort(since.begin(), since.end());
            std::sort(inFiles.begin(), inFiles.end());
            qint64 storedSeconds = 0;
            for (const qint64 duration : since)
                storedSeconds += duration;
            qint64 exportedSeconds = 0;
            for (const qint64 duration : inFiles)
                exportedSeconds += duration;
            seconds += storedSeconds;
            inNoFile += std::max<qint64>(0, storedSeconds - exportedSeconds);
            inTwo += std::max<qint64>(0, exportedSeconds - storedSeconds);
            if (since != inFiles)
                found.append(QStringLiteral("row of activity %1 at %2: stored %3 s, in the files %4 s")
                                 .arg(key.first)
                                 .arg(key.second)
                                 .arg(joined(since), joined(inFiles)));
        }
        if (!found.isEmpty())
            found.prepend(QStringLiteral("%1 of %2 s stored since the job are in no file, %3 s in more than one")
                              .arg(inNoFile)
                              .arg(seconds)
                              .arg(inTwo));
        return found;
    }
    static QString joined(const QList<qint64>& durations)
    {
        QStringList texts;
        for (const qint64 duration : durations)
            texts.append(QString::number(duration));
        return texts.isEmpty() ? QStringLiteral("none") : texts.join(QStringLiteral(" + "));
    }

    std::mt19937 m_random;
    ExportFixture m_world;
    bool m_writtenEveryPass = true;
    qint64 m_interval = 60;
    qint64 m_jobStartMs = 0;
    qint64 m_nextCheckMs = 0;
    qint64 m_pid = 7000;
    // The window the user works in, as an index into `windows`.
    int m_front = 0;
    std::map<RowKey, QList<qint64>> m_olderThanTheJob;
    // The rows each removal of future history took, in order.
    std::vector<std::set<RowKey>> m_removed;
    std::map<QString, SeenFile> m_files;
    // What was found wrong before the end.
    QStringList m_foundOnTheWay;
    QStringList m_happenings;
};

quint32 environmentNumber(const char* name, quint32 fallback)
{
    bool ok = false;
    const quint32 value = qEnvironmentVariable(name).toUInt(&ok);
    return ok ? value : fallback;
}

// The last lines of the list, one a line.
std::string lastOf(const QStringList& lines, qsizetype count)
{
    return lines.mid(std::max<qsizetype>(0, lines.size() - count)).join(u'\n').toStdString();
}

TEST(ExportScheduleRandomRunTest, EveryStoredTrackedSecondSinceTheJobIsInExactlyOneFile)
{
    const quint32 firstSeed = environmentNumber("ZENTALO_EXPORT_SEED", 1);
    const quint32 runs = environmentNumber("ZENTALO_EXPORT_RUNS", 8);
    for (quint32 seed = firstSeed; seed < firstSeed + runs; ++seed) {
        SCOPED_TRACE(::testing::Message() << "seed " << seed << " (ZENTALO_EXPORT_SEED=" << seed
                                          << " ZENTALO_EXPORT_RUNS=1 plays it again)");
        const LogCapture log;
        RandomExportRun run(seed);
        const QStringList problems = run.play();
        ASSERT_FALSE(::testing::Test::HasFatalFailure()) << "what happened last:\n" << lastOf(run.happenings(), 40);
        ASSERT_TRUE(problems.isEmpty()) << lastOf(problems.mid(0, 12), 12) << "\nwhat happened last:\n"
                                        << lastOf(run.happenings(), 60) << "\nthe log's last lines:\n"
                                        << lastOf(log.lines(), 30);
    }
}

} // namespace
