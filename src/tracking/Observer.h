#pragma once

#include "core/Clock.h"
#include "core/records/RuleRecord.h"
#include "core/records/SingleHistoryRecord.h"
#include "platform/ApplicationIdentity.h"
#include "tracking/TitleCapture.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QVariantMap>

#include <functional>
#include <optional>

class Clock;
class ProcessInfo;
class PropertyListReader;
class State;
class TrackingCache;
class Workspace;

// Kinds of tracker console lines: the second argument of the console closure.
namespace ConsoleMessageType {
inline constexpr int timeCredited = 1;
inline constexpr int notTracking = 2;
inline constexpr int ruleMatched = 3;
inline constexpr int capturedText = 4;
} // namespace ConsoleMessageType

// What the tracker reads besides the settings store and the history buffer. Everything must outlive it.
struct ObserverServices {
    // The application in front, and the news that another one came to the front.
    Workspace* workspace = nullptr;
    TitleCapture* titles = nullptr;
    const ProcessInfo* processInfo = nullptr;
    // The bundle description of applications started through the shared Java launcher.
    const PropertyListReader* propertyLists = nullptr;
    // The system clock when none.
    const Clock* clock = nullptr;
    // Time between passes (3.05 s, the nearest whole millisecond); shorter only where a test of the
    // whole program cannot wait seconds.
    int passIntervalMs = 3050;
};

// Turns "which application is in front, and what does it show" into recorded time. A tracking pass runs
// whenever another application comes to the front, and otherwise 3.05 s after the previous one. It first
// credits the seconds since the previous pass to the record that was current during them, then
// determines the current record afresh: application, activity title, matching rules. It tells the
// console in plain sentences what it credited and why it is not tracking.
class Observer : public QObject {
    Q_OBJECT
public:
    using LogCallback = std::function<void(const QString& message, int type)>;

    // Gaps this long or longer (sleep, a blocked event loop) are not credited.
    static constexpr double longestCreditedGap = 30.0;
    // Nothing in front for less than this (seconds) is a moment between two windows, as a window manager
    // names while it moves the focus: the window that comes next is credited from where the last credit
    // ended, so no second is left between the two.
    static constexpr double momentBetweenWindows = 1.0;
    // The shared Java launcher's identifier; its applications are named from their bundle description.
    static constexpr const char* javaLauncherBundle = "net.java.openjdk.cmd";

    // Starts tracking at once: the first pass comes with the first application switch or after 3.05 s.
    // The store and the cache must outlive the tracker.
    Observer(State& state, TrackingCache& cache, const ObserverServices& services, QObject* parent = nullptr);

    const LogCallback& logCallback() const { return m_logCallback; }
    void setLogCallback(LogCallback callback) { m_logCallback = std::move(callback); }

    // Another application came to the front.
    void appDidChange();
    // One tracking pass: re-arms the timer, credits the elapsed time, determines the new current record.
    // The clock is read once: the credit ends and the new record starts on that moment's whole second.
    void refreshCurrentApp();
    void resetTimer();
    // Credits the current record's seconds up to the moment's whole second (the moment in Unix seconds
    // with their fraction), by the pass's rules: nothing while idle, across a gap of 30 s or more, or
    // after the clock was set back.
    void recordTime(double now);
    // Makes the current record afresh, starting on the moment's whole second, or, after nothing was in
    // front only for a moment between windows, where the last credit ended: on the second in which the
    // first of the passes before that found nothing in front ran.
    void harvestAppInfo(double moment);
    // The program stops: a last crediting up to this moment, by the pass's rules (nothing while idle,
    // nothing across a gap of 30 s or more) and nothing during a pause. Afterwards no pass runs and no
    // record is current, so a second call credits nothing.
    void stop();
    bool isStopped() const { return m_stopped; }
    // Where the tracker next credits from: the start of the record in hand, whose seconds up to the next
    // pass that pass credits unless the user is idle then; while nothing is in front for what may still
    // be a moment between windows, where the last credit ended, the start of the next window's record.
    // None when it credits nothing begun before its next pass: no record in hand, tracking stopped, or
    // the previous pass 30 s ago or longer.
    std::optional<qint64> nextCreditStart() const;
    // On the monotonic clock, the last stretch the tracker credited to no record: from the end of a
    // credit (the beginning of time before the first) to the start of the next one, or of the record
    // in hand when its next pass credits it (to now when not). None while every credit so far
    // continued the one before.
    std::optional<MonotonicSpan> lastStretchLeftOut() const;

    // The first rule of the target type (project or container) that one of this pass's captured texts
    // satisfies, in the rules' order.
    std::optional<RuleRecord> findMatchingRuleForTargetType(int targetType);
    // The executable of the process; on failure two lines on standard error and none.
    std::optional<QString> pathForProcess(qint64 processId) const;
    // The description of the bundle an executable lies in ("<bundle>.app/Contents/Info.plist").
    std::optional<QVariantMap> appPlistFromPath(const QString& path) const;

    void logMessage(const QString& message, int type) const;
    void logHistory(const SingleHistoryRecord& record, qint64 duration) const;
    void logMatchedRule(const std::optional<RuleRecord>& rule);
    void logActivityOriginals() const;

    // The texts this pass's rules are matched against.
    const CapturedTexts& capturedTexts() const { return m_capturedTexts; }
    // When the previous pass credited (or declined to credit) time; Unix seconds.
    double prevRecordTimestamp() const { return m_prevRecordTimestamp; }
    const QTimer& timer() const { return m_timer; }

signals:
    // A tracking pass has ended, whatever it found.
    void passFinished();

private:
    struct Identity {
        QString bundleId;
        QString name;
    };
    // Steps that name the application: from its executable when it has no identifier, from its bundle
    // description when the Java launcher runs it. None ends the pass.
    std::optional<Identity> identify(const RunningApplication& application);
    void applyJavaBundle(const RunningApplication& application, Identity& identity);
    // A whole Unix second near the previous pass on the monotonic clock, in its milliseconds.
    qint64 monotonicMsOfSecondNearPreviousPass(qint64 second) const;
    // Notes a credit on the monotonic clock, and the stretch left out before it.
    void noteCredit(qint64 fromMs, qint64 toMs);

    State& m_state;
    TrackingCache& m_cache;
    Workspace& m_workspace;
    TitleCapture& m_titles;
    const ProcessInfo& m_processInfo;
    const PropertyListReader& m_propertyLists;
    const Clock& m_clock;
    QTimer m_timer;
    double m_prevRecordTimestamp;
    // The previous pass on the monotonic clock, where the last credit ended, and the last stretch
    // credited to no record: a time away and what the tracker left out of it are compared there, where
    // a step of the wall clock does not move them.
    qint64 m_prevPassMonotonicMs;
    std::optional<qint64> m_creditedUntilMs;
    std::optional<MonotonicSpan> m_lastStretchLeftOut;
    QHash<QString, QString> m_javaAppsBundleCache;
    QHash<QString, QString> m_javaAppsNameCache;
    // The last process whose path could not be read; its reason is logged once, not on every pass.
    mutable qint64 m_unreadableProcess = 0;
    bool m_stopped = false;
    // The first of the latest passes in a row that found nothing in front.
    struct NothingInFront {
        // When it ran (Unix seconds with their fraction): the last credit ended on that whole second.
        double since = 0;
        // The window system's stretch without an active window it saw, when the window system times it.
        std::optional<quint64> stretch;
    };
    // Whether nothing has been in front only for a moment between windows from the first of those passes
    // to the moment.
    bool nothingInFrontOnlyBriefly(const NothingInFront& nothing, double moment) const;

    // None when the last pass found something in front or ended before looking.
    std::optional<NothingInFront> m_nothingInFront;
    CapturedTexts m_capturedTexts;
    LogCallback m_logCallback;
};
