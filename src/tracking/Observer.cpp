#include "tracking/Observer.h"

#include "core/Clock.h"
#include "core/Localizer.h"
#include "core/Log.h"
#include "core/LogExcerpt.h"
#include "core/State.h"
#include "core/TimeTools.h"
#include "core/Tools.h"
#include "core/database/DatabaseApps.h"
#include "platform/ProcessInfo.h"
#include "platform/PropertyListReader.h"
#include "platform/Workspace.h"
#include "tracking/TitleParser.h"
#include "tracking/TrackingCache.h"

#include <array>
#include <cmath>
#include <limits>
#include <utility>

namespace {

const QString noName = QStringLiteral("<NO NAME>");

// The whole Unix second a moment lies in (rounded down, also before 1970, as Clock::now() rounds).
qint64 wholeSecondOf(double moment)
{
    return static_cast<qint64>(std::floor(moment));
}

// An identifier for an application that has none of its own.
QString ownBundleIdFor(const QString& name)
{
    return QStringLiteral("com.pelinor.zentalo.%1").arg(QString(name).remove(QLatin1Char(' ')));
}

// Which captured texts a rule of the source type is offered, in order, with the source code each is
// tested as. Other source types are offered nothing.
using Offer = std::pair<const std::optional<QString>*, int>;
std::array<Offer, 5> offersFor(int ruleSourceType, const CapturedTexts& texts, int& count)
{
    std::array<Offer, 5> offers{};
    count = 0;
    const auto offer = [&](const std::optional<QString>& text, int source) { offers[count++] = {&text, source}; };
    switch (ruleSourceType) {
    case RuleSourceType::pageUrl:
        offer(texts.url, RuleSourceType::pageUrl);
        break;
    case RuleSourceType::documentPath:
        offer(texts.documentPath, RuleSourceType::documentPath);
        break;
    case RuleSourceType::windowTitle:
        offer(texts.windowTitle, RuleSourceType::windowTitle);
        offer(texts.appName, RuleSourceType::windowTitle);
        break;
    case RuleSourceType::chatName:
        offer(texts.chatName, RuleSourceType::chatName);
        break;
    case RuleSourceType::anySource:
        offer(texts.url, RuleSourceType::pageUrl);
        offer(texts.documentPath, RuleSourceType::documentPath);
        offer(texts.windowTitle, RuleSourceType::windowTitle);
        offer(texts.appName, RuleSourceType::windowTitle);
        offer(texts.chatName, RuleSourceType::chatName);
        break;
    default:
        break;
    }
    return offers;
}

} // namespace

Observer::Observer(State& state, TrackingCache& cache, const ObserverServices& services, QObject* parent)
    : QObject(parent), m_state(state), m_cache(cache), m_workspace(*services.workspace), m_titles(*services.titles),
      m_processInfo(*services.processInfo), m_propertyLists(*services.propertyLists),
      m_clock(services.clock ? *services.clock : Clock::system()), m_prevRecordTimestamp(m_clock.nowSeconds()),
      m_prevPassMonotonicMs(m_clock.monotonicMs())
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(services.passIntervalMs);
    connect(&m_timer, &QTimer::timeout, this, &Observer::refreshCurrentApp);
    connect(&m_workspace, &Workspace::applicationActivated, this, &Observer::appDidChange);
    resetTimer();
}

void Observer::appDidChange()
{
    refreshCurrentApp();
}

void Observer::refreshCurrentApp()
{
    resetTimer();
    // One moment for the whole pass: the credit ends on its whole second and the next record starts
    // there. Read twice, a second that began in between (the crediting writes and logs, a busy machine
    // keeps the process waiting) would be in neither.
    const double now = m_clock.nowSeconds();
    recordTime(now);
    harvestAppInfo(now);
    emit passFinished();
}

void Observer::resetTimer()
{
    m_timer.start();
}

void Observer::recordTime(double now)
{
    const qint64 passMs = m_clock.monotonicMs();
    const double gap = now - m_prevRecordTimestamp;
    const bool idle = m_state.idle();
    const std::optional<SingleHistoryRecord>& current = m_state.currentRecord();
    if (current && !idle) {
        if (gap >= longestCreditedGap) {
            Log::error(QString::asprintf("Too much time since the last record: %f", gap));
        } else if (gap >= 0) {
            // From the record's start, the previous pass's whole second (a fraction carried over from
            // there would otherwise be lost at every pass), or the second a moment with nothing in front
            // began, to this moment's whole second, where the pass starts the next record.
            const qint64 seconds =
                current->time() ? wholeSecondOf(now) - current->time()->start() : static_cast<qint64>(gap);
            // A pass in the same millisecond as the previous one (the clock reads whole ones) has nothing
            // to credit, unless the record began on the earlier second a moment with nothing in front began.
            if (gap > 0 || seconds > 0) {
                const SingleHistoryRecord credited = *current;
                m_cache.addToHistory(credited, seconds);
                noteCredit(current->time() ? monotonicMsOfSecondNearPreviousPass(current->time()->start())
                                           : m_prevPassMonotonicMs,
                           passMs - std::llround((now - std::floor(now)) * 1000));
                logHistory(credited, seconds);
            }
        }
    } else if (current) {
        // Idle with a record in hand is the user's own: no input for longer than the limit, or a
        // locker in front. Without a record the user only counts as idle, however recent the input;
        // the pass that made no record has said why (a pause, an ignored application), and an idle
        // time here would contradict it.
        const qint64 idleSeconds = m_state.idleDuration();
        if (idleSeconds > 0) {
            logMessage(
                QStringLiteral("Not tracking – idle for %1").arg(TimeTools::localizedDurationStringFor(idleSeconds, 4)),
                ConsoleMessageType::notTracking);
        }
    }
    m_prevRecordTimestamp = now;
    m_prevPassMonotonicMs = passMs;
}

qint64 Observer::monotonicMsOfSecondNearPreviousPass(qint64 second) const
{
    return m_prevPassMonotonicMs + std::llround((double(second) - m_prevRecordTimestamp) * 1000);
}

void Observer::noteCredit(qint64 fromMs, qint64 toMs)
{
    if (!m_creditedUntilMs || fromMs > *m_creditedUntilMs)
        m_lastStretchLeftOut = MonotonicSpan{m_creditedUntilMs.value_or(std::numeric_limits<qint64>::min()), fromMs};
    m_creditedUntilMs = toMs;
}

void Observer::stop()
{
    if (m_stopped)
        return;
    m_stopped = true;
    m_timer.stop();
    disconnect(&m_workspace, &Workspace::applicationActivated, this, &Observer::appDidChange);
    // Nothing is credited during a pause: the user asked not to be tracked now.
    const double now = m_clock.nowSeconds();
    if (wholeSecondOf(now) >= m_state.privateModeEndTime())
        recordTime(now);
    m_state.setCurrentRecord(std::nullopt);
}

std::optional<qint64> Observer::nextCreditStart() const
{
    if (m_stopped)
        return std::nullopt;
    const double now = m_clock.nowSeconds();
    if (now - m_prevRecordTimestamp >= longestCreditedGap)
        return std::nullopt;
    const std::optional<SingleHistoryRecord>& current = m_state.currentRecord();
    if (current && current->time())
        return current->time()->start();
    if (m_nothingInFront && nothingInFrontOnlyBriefly(*m_nothingInFront, now))
        return wholeSecondOf(m_nothingInFront->since);
    return std::nullopt;
}

bool Observer::nothingInFrontOnlyBriefly(const NothingInFront& nothing, double moment) const
{
    const double sinceFirst = moment - nothing.since;
    // The clock was set back in between: the moments tell nothing.
    if (sinceFirst < 0)
        return false;
    // A loaded machine runs the passes late, seconds apart around a far shorter moment: the window
    // system's own times of its stretches without an active window tell, when it timed every one from
    // the stretch the first pass saw. Not across a gap that is not credited either: the window system's
    // clock may stand still while the computer sleeps.
    if (nothing.stretch && sinceFirst < longestCreditedGap) {
        if (const auto stretches = m_workspace.noActiveWindowStretches().since(*nothing.stretch)) {
            // One that goes on may still end in time.
            return stretches->longestEndedMs < momentBetweenWindows * 1000;
        }
    }
    return sinceFirst < momentBetweenWindows;
}

std::optional<MonotonicSpan> Observer::lastStretchLeftOut() const
{
    const std::optional<qint64> nextStart = nextCreditStart();
    const qint64 resumesMs = nextStart ? monotonicMsOfSecondNearPreviousPass(*nextStart) : m_clock.monotonicMs();
    if (!m_creditedUntilMs || resumesMs > *m_creditedUntilMs)
        return MonotonicSpan{m_creditedUntilMs.value_or(std::numeric_limits<qint64>::min()), resumesMs};
    return m_lastStretchLeftOut;
}

void Observer::harvestAppInfo(double moment)
{
    m_state.setCurrentRecord(std::nullopt);
    // A window manager names no window active for a moment while it moves the focus from one window
    // to the next. A pass in that moment would leave its second untracked between the two windows'
    // records: the window that comes next within the moment starts where the last credit ended.
    const std::optional<NothingInFront> nothingInFrontBefore = std::exchange(m_nothingInFront, std::nullopt);
    const qint64 now = wholeSecondOf(moment);
    if (now < m_state.privateModeEndTime()) {
        logMessage(QStringLiteral("Not tracking – paused"), ConsoleMessageType::notTracking);
        return;
    }
    if (!m_state.canObserveThisDayAndTime())
        return;

    const std::optional<RunningApplication> front = m_workspace.frontmostApplication();
    if (!front) {
        // Further passes in the same moment keep the first one's: the last credit ended there.
        if (nothingInFrontBefore && moment >= nothingInFrontBefore->since)
            m_nothingInFront = nothingInFrontBefore;
        else
            m_nothingInFront = NothingInFront{moment, m_workspace.noActiveWindowStretches().current()};
        return;
    }
    const qint64 start = nothingInFrontBefore && nothingInFrontOnlyBriefly(*nothingInFrontBefore, moment)
                             ? wholeSecondOf(nothingInFrontBefore->since)
                             : now;
    const std::optional<Identity> identity = identify(*front);
    if (!identity)
        return;

    std::optional<AppRecord> app = m_cache.findApp(identity->bundleId, identity->name);
    if (!app)
        return;
    if (app->isIgnored()) {
        logMessage(QStringLiteral("Not tracking – app is ignored: %1").arg(app->bundleId()),
                   ConsoleMessageType::notTracking);
        return;
    }

    std::optional<Title> title;
    if (app->trackWindows()) {
        title = m_titles.findAppActivityTitle(*front);
        m_capturedTexts = m_titles.capturedTexts();
        if (title && title->source() == TitleSource::youtubeVideo)
            app = m_cache.findApp(QString::fromLatin1(DatabaseApps::youtubeBundle), QStringLiteral("YouTube"));
        else if (title && title->source() == TitleSource::redditPage)
            app = m_cache.findApp(QString::fromLatin1(DatabaseApps::redditBundle), QStringLiteral("Reddit"));
        if (!app)
            return;
    } else {
        title = Title::titleWithText(identity->name, TitleSource::applicationName);
        // The finder did not run: what it noted belongs to an earlier pass, possibly to another
        // application, and must not decide this one's rules.
        m_capturedTexts = CapturedTexts{};
        m_capturedTexts.appName = identity->name;
    }
    if (!title) {
        Log::info(QStringLiteral("Can't get activity title for %1 (%2)")
                      .arg(Log::excerpt(identity->bundleId), Log::excerpt(identity->name)));
        return;
    }

    const std::optional<RuleRecord> containerRule = findMatchingRuleForTargetType(RuleTargetType::container);
    const std::optional<RuleRecord> projectRule = findMatchingRuleForTargetType(RuleTargetType::project);
    logActivityOriginals();
    if (m_state.trackOnlyRules() && !containerRule && !projectRule) {
        logMessage(QStringLiteral("No matching rule, ignoring %1").arg(title->text()), ConsoleMessageType::notTracking);
        return;
    }

    std::optional<ActivityRecord> activity;
    if (containerRule) {
        activity = m_cache.findContainerActivity(containerRule->targetDatabaseId());
        if (!activity || activity->title().source() != TitleSource::container) {
            Log::error(QStringLiteral("Missing container activity or not a container!"));
            return;
        }
    } else {
        if (title->source() == TitleSource::webDomain && m_state.trackDomainsAsWindows().contains(title->text()))
            title = Title::titleWithText(m_capturedTexts.windowTitle.value_or(QString()), TitleSource::windowTitle);
        if (!title)
            return;
        activity = m_cache.findActivity(*title, *app);
        if (!activity)
            return;
    }
    if (activity->isIgnored()) {
        logMessage(QStringLiteral("Not tracking – activity is ignored: %1").arg(activity->title().text()),
                   ConsoleMessageType::notTracking);
        return;
    }

    SingleHistoryRecord record(*activity);
    record.setTime(SingleTimeRecord(start));
    if (projectRule)
        record.setProjectDatabaseId(projectRule->targetDatabaseId());
    m_state.setCurrentRecord(record);
    logMatchedRule(containerRule);
    logMatchedRule(projectRule);
}

std::optional<Observer::Identity> Observer::identify(const RunningApplication& application)
{
    Identity identity{application.bundleIdentifier.value_or(QString()), application.localizedName};
    if (!application.bundleIdentifier) {
        const std::optional<QString> path = pathForProcess(application.processId);
        if (!path) {
            logMessage(QStringLiteral("Not tracking – can't get path from a process ID"),
                       ConsoleMessageType::notTracking);
            return std::nullopt;
        }
        if (!application.localizedName.isEmpty() && Tools::stringEndsWith(*path, QStringLiteral("jre/bin/java"))) {
            identity.bundleId = ownBundleIdFor(application.localizedName);
        } else {
            const std::optional<Title> named = TitleParser::titleFromExecutablePath(*path);
            if (!named) {
                logMessage(QStringLiteral("Not tracking – can't find activity from path: %1").arg(*path),
                           ConsoleMessageType::notTracking);
                return std::nullopt;
            }
            identity.bundleId = ownBundleIdFor(named->text());
            identity.name = named->text();
        }
    }
    if (identity.bundleId == QLatin1String(javaLauncherBundle))
        applyJavaBundle(application, identity);
    return identity;
}

void Observer::applyJavaBundle(const RunningApplication& application, Identity& identity)
{
    const std::optional<QString> path = pathForProcess(application.processId);
    if (!path)
        return;
    if (!m_javaAppsBundleCache.contains(*path)) {
        // A failed read is not remembered: the next pass tries again.
        if (const std::optional<QVariantMap> plist = appPlistFromPath(*path)) {
            m_javaAppsBundleCache.insert(*path, plist->value(QStringLiteral("CFBundleIdentifier")).toString());
            m_javaAppsNameCache.insert(*path, plist->value(QStringLiteral("CFBundleName")).toString());
        }
    }
    const auto cached = m_javaAppsBundleCache.constFind(*path);
    if (cached == m_javaAppsBundleCache.cend())
        return;
    identity.bundleId = *cached;
    identity.name = m_javaAppsNameCache.value(*path);
}

std::optional<RuleRecord> Observer::findMatchingRuleForTargetType(int targetType)
{
    const QList<RuleRecord> rules = m_cache.rules();
    for (const RuleRecord& candidate : rules) {
        if (candidate.targetType() != targetType)
            continue;
        // The rule remembers what it matched; the cached list keeps its own copies untouched.
        RuleRecord rule = candidate;
        int count = 0;
        const auto offers = offersFor(rule.sourceType(), m_capturedTexts, count);
        for (int index = 0; index < count; ++index) {
            if (rule.ruleAppliesFor(*offers[index].first, offers[index].second))
                return rule;
        }
    }
    return std::nullopt;
}

std::optional<QString> Observer::pathForProcess(qint64 processId) const
{
    QString errorText;
    std::optional<QString> path = m_processInfo.executablePath(processId, &errorText);
    if (!path || path->isEmpty()) {
        if (processId != m_unreadableProcess) {
            m_unreadableProcess = processId;
            Log::info(QStringLiteral("Can't read the executable of process %1: %2").arg(processId).arg(errorText));
        }
        return std::nullopt;
    }
    return path;
}

std::optional<QVariantMap> Observer::appPlistFromPath(const QString& path) const
{
    const QStringList parts = path.split(QStringLiteral(".app/Contents/"));
    if (parts.size() < 2)
        return std::nullopt;
    return m_propertyLists.read(QStringLiteral("%1.app/Contents/Info.plist").arg(parts.first()));
}

void Observer::logMessage(const QString& message, int type) const
{
    if (m_logCallback)
        m_logCallback(message, type);
}

void Observer::logHistory(const SingleHistoryRecord& record, qint64 duration) const
{
    if (!m_logCallback)
        return;
    const ActivityRecord& activity = record.activityRecord();
    const QString appName = activity.app() ? activity.app()->localizedName() : noName;
    logMessage(
        Localizer::counted(QStringLiteral("console.time-credited"), duration).arg(activity.title().text(), appName),
        ConsoleMessageType::timeCredited);
}

void Observer::logMatchedRule(const std::optional<RuleRecord>& rule)
{
    if (!rule || !m_logCallback)
        return;
    QString kind;
    std::optional<QString> targetTitle;
    if (rule->targetType() == RuleTargetType::project) {
        kind = QStringLiteral("project");
        if (const auto project = m_cache.findProject(rule->targetDatabaseId()))
            targetTitle = project->title();
    } else if (rule->targetType() == RuleTargetType::container) {
        kind = QStringLiteral("container");
        if (const auto container = m_cache.findContainerActivity(rule->targetDatabaseId()))
            targetTitle = container->title().text();
    }
    logMessage(QStringLiteral("Matched %1: %2 | %3: %4")
                   .arg(kind, targetTitle.value_or(noName),
                        RuleRecord::nameForSourceType(rule->lastMatchedSourceType()),
                        rule->lastMatchedSourceString().value_or(noName)),
               ConsoleMessageType::ruleMatched);
}

void Observer::logActivityOriginals() const
{
    const std::array<std::pair<const char*, const std::optional<QString>*>, 4> lines{{
        {"[Activity] URL: %1", &m_capturedTexts.url},
        {"[Activity] Document: %1", &m_capturedTexts.documentPath},
        {"[Activity] Window: %1", &m_capturedTexts.windowTitle},
        {"[Activity] Chat: %1", &m_capturedTexts.chatName},
    }};
    for (const auto& [format, text] : lines) {
        if (*text)
            logMessage(QString::fromLatin1(format).arg(**text), ConsoleMessageType::capturedText);
    }
}
