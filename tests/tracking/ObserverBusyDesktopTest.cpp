// The tracker on a busy desktop of a loaded machine, by random runs of a fixed seed: windows come to the
// front one after another, the window manager names no window for moments short and long between them
// (and now and then a window for an instant between two such moments), and the tracker hears of every
// change late, its timer late too, as on a machine that keeps it waiting. Every second from the first
// pass to the stop is in exactly one credit, except around a moment with nothing in front of a second or
// more: a hole begins at most where nothing is in front and ends at most as late as the tracker heard of
// the change after it.
#include "ObserverTestSupport.h"
#include "TestNames.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <random>

namespace {

// What the window manager names active from a moment on (ms since the run began): a window (its index)
// or none.
struct Change {
    qint64 atMs;
    std::optional<int> window;
};

// A moment with no window active (ms since the run began, end excluded).
struct NothingActive {
    qint64 fromMs;
    qint64 toMs;
};

struct BusyDesktopCase {
    const char* name;
    quint32 seed;
    // How late the tracker hears of a change, and how late its timer fires, at most.
    qint64 longestDelayMs;
    friend void PrintTo(const BusyDesktopCase& sample, std::ostream* out) { *out << sample.name; }
};

constexpr qint64 runMs = 60 * 60 * 1000;
constexpr int windowCount = 3;

class Random {
public:
    explicit Random(quint32 seed) : m_engine(seed) {}
    qint64 between(qint64 low, qint64 high) { return std::uniform_int_distribution<qint64>(low, high)(m_engine); }

private:
    std::mt19937 m_engine;
};

// The desktop's changes over the run: windows for a few seconds, switches straight from one to the next,
// moments with nothing in front under a second (most), of a second and more, and an instant of a window
// between two such moments.
std::vector<Change> desktopChanges(Random& random)
{
    std::vector<Change> changes{{0, 0}};
    qint64 at = 0;
    int window = 0;
    const auto nothing = [&](qint64 ms) {
        changes.push_back({at, std::nullopt});
        at += ms;
    };
    const auto toWindow = [&] {
        window = static_cast<int>((window + random.between(1, windowCount)) % windowCount);
        changes.push_back({at, window});
    };
    while (at < runMs) {
        at += random.between(300, 6000);
        const qint64 kind = random.between(0, 99);
        if (kind < 25) {
            window = (window + 1) % windowCount;
            changes.push_back({at, window});
            continue;
        }
        if (kind < 80) {
            nothing(random.between(5, 990));
        } else if (kind < 90) {
            nothing(random.between(1000, 4000));
        } else {
            nothing(random.between(5, 600));
            toWindow();
            // Openbox passes a window on its way, often within a millisecond: the tracker can see it,
            // and nothing again, at one reading of its clock.
            at += random.between(0, 1) ? 0 : random.between(10, 400);
            nothing(random.between(5, 600));
        }
        toWindow();
    }
    return changes;
}

std::vector<NothingActive> nothingActive(const std::vector<Change>& changes)
{
    std::vector<NothingActive> moments;
    for (size_t index = 0; index < changes.size(); ++index) {
        if (changes[index].window)
            continue;
        const qint64 to = index + 1 < changes.size() ? changes[index + 1].atMs : runMs;
        moments.push_back({changes[index].atMs, to});
    }
    return moments;
}

WindowInfo windowNumber(int index)
{
    static const char* const classes[windowCount] = {"Alpha", "Beta", "Gamma"};
    WindowInfo window;
    window.windowId = static_cast<quint32>(100 + index);
    window.processId = 5000 + index;
    window.hasClassHint = true;
    window.className = QString::fromLatin1(classes[index]);
    window.classInstance = window.className.toLower();
    return window;
}

std::optional<WindowInfo> windowOf(const Change& change)
{
    return change.window ? std::optional<WindowInfo>(windowNumber(*change.window)) : std::nullopt;
}

class ObserverBusyDesktopTest : public ::testing::TestWithParam<BusyDesktopCase> {
protected:
    ObserverBusyDesktopTest() : random(GetParam().seed), rig(1781000000000 + random.between(0, 999))
    {
        runStartMs = rig.clock.peekMs();
        rig.titles.title = Title::titleWithText(QStringLiteral("page"), TitleSource::windowTitle);
    }

    // The window system's clock counts round in the middle of the run.
    static quint32 serverMs(qint64 runMsAt) { return static_cast<quint32>(runMsAt - runMs / 2); }

    Random random;
    ObserverRig rig;
    qint64 runStartMs = 0;
};

TEST_P(ObserverBusyDesktopTest, EverySecondIsInOneCreditExceptAroundNothingInFrontForASecondOrMore)
{
    const qint64 longestDelayMs = GetParam().longestDelayMs;
    const std::vector<Change> changes = desktopChanges(random);
    SCOPED_TRACE(testing::Message() << "seed " << GetParam().seed << ", " << changes.size() << " changes");

    rig.windows.setActiveWindowAt(windowOf(changes.front()), serverMs(0));
    Workspace workspace(rig.windows, rig.identity);
    rig.makeObserver(&workspace);
    const int passIntervalMs = rig.observer->timer().interval();
    qint64 nowMs = 0;
    qint64 timerAt = passIntervalMs;
    QObject::connect(rig.observer.get(), &Observer::passFinished,
                     [&] { timerAt = nowMs + passIntervalMs + random.between(0, longestDelayMs); });

    // The tracker's event loop hears of the changes in their order, each at most the delay late.
    std::deque<qint64> reportsDue;
    qint64 lastReport = 0;
    size_t next = 1;
    for (;;) {
        const qint64 changeAt = next < changes.size() ? changes[next].atMs : runMs;
        const qint64 reportAt = reportsDue.empty() ? runMs : reportsDue.front();
        nowMs = std::min({changeAt, reportAt, timerAt});
        if (nowMs >= runMs)
            break;
        rig.clock.setNowMs(runStartMs + nowMs);
        // Within one millisecond the tracker may hear of a change before the next one is made.
        const bool heardFirst = reportAt == changeAt && random.between(0, 1);
        if (nowMs == changeAt && !heardFirst) {
            rig.windows.setActiveWindowAt(windowOf(changes[next]), serverMs(nowMs));
            lastReport = std::max(lastReport, nowMs + random.between(0, longestDelayMs));
            reportsDue.push_back(lastReport);
            ++next;
        } else if (nowMs == reportAt) {
            reportsDue.pop_front();
            rig.windows.reportActiveWindowChange();
        } else {
            rig.observer->refreshCurrentApp();
        }
    }
    rig.clock.setNowMs(runStartMs + runMs);
    rig.observer->stop();

    std::map<qint64, int> credits;
    for (const FakeTrackingCache::Credit& credit : rig.cache.credits) {
        for (qint64 second = credit.record.time()->start(); second < credit.record.time()->start() + credit.seconds;
             ++second)
            ++credits[second];
    }
    ASSERT_FALSE(credits.empty());
    const std::vector<NothingActive> moments = nothingActive(changes);
    // A second untracked lies at most from where nothing is in front to as late as the tracker heard of
    // the change after it.
    const auto excused = [&](qint64 second) {
        const qint64 from = second * 1000 - runStartMs;
        for (const NothingActive& moment : moments) {
            if (moment.fromMs < from + 1000 && from < moment.toMs + longestDelayMs)
                return true;
        }
        return false;
    };
    // A hole always has a moment of a second or more with nothing in front in it.
    const auto holeHasALongMoment = [&](qint64 first, qint64 end) {
        const qint64 fromMs = first * 1000 - runStartMs;
        const qint64 toMs = end * 1000 - runStartMs;
        for (const NothingActive& moment : moments) {
            if (moment.toMs - moment.fromMs >= 1000 && moment.fromMs < toMs && moment.toMs > fromMs)
                return true;
        }
        return false;
    };
    QStringList wrong;
    std::optional<qint64> holeStart;
    const qint64 first = credits.begin()->first;
    const qint64 end = credits.rbegin()->first + 1;
    for (qint64 second = first; second < end; ++second) {
        const auto found = credits.find(second);
        const int count = found == credits.end() ? 0 : found->second;
        const qint64 runSecond = second - first;
        if (count > 1)
            wrong.append(QStringLiteral("%1 s: in %2 credits").arg(runSecond).arg(count));
        if (count == 0 && !excused(second))
            wrong.append(QStringLiteral("%1 s: in no credit with a window in front").arg(runSecond));
        if (count == 0 && !holeStart)
            holeStart = second;
        if (count > 0 && holeStart) {
            if (!holeHasALongMoment(*holeStart, second))
                wrong.append(QStringLiteral("%1 s to %2 s: a hole without a moment of a second or more with nothing "
                                            "in front")
                                 .arg(*holeStart - first)
                                 .arg(runSecond));
            holeStart.reset();
        }
    }
    EXPECT_GT(end - first, runMs / 1000 - 10);
    EXPECT_TRUE(wrong.isEmpty()) << wrong.size() << " faults in " << end - first << " s:\n"
                                 << wrong.mid(0, 10).join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Runs, ObserverBusyDesktopTest,
                         ::testing::Values(BusyDesktopCase{"IdleMachine", 20260311, 0},
                                           BusyDesktopCase{"BusyMachine", 4111, 400},
                                           BusyDesktopCase{"LoadedMachine", 77, 2500},
                                           BusyDesktopCase{"LoadedMachineAgain", 9001, 2500}),
                         TestNames::ByName());

} // namespace
