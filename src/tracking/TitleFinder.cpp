#include "tracking/TitleFinder.h"

#include "core/InstalledData.h"
#include "core/Localizer.h"
#include "core/Log.h"
#include "core/State.h"
#include "core/UserNotifier.h"
#include "platform/WindowSource.h"
#include "tracking/TitleParser.h"
#include "tracking/profiles/ChromeBehaviours.h"
#include "tracking/profiles/OtherBehaviours.h"
#include "tracking/profiles/SafariBehaviours.h"

#include <QCoreApplication>

namespace {

template <typename Family> bool is(const CustomAppBehaviour& behaviour)
{
    return dynamic_cast<const Family*>(&behaviour) != nullptr;
}

// Browsers whose page only their extension can tell, wherever they run.
bool isFedByItsExtensionAlone(const CustomAppBehaviour& behaviour)
{
    return is<FirefoxCommonBehaviour>(behaviour) || is<YandexBehaviour>(behaviour) || is<VivaldiBehaviour>(behaviour);
}

bool isChat(const CustomAppBehaviour& behaviour)
{
    return is<SkypeBehaviour>(behaviour) || is<SkypeLifeBehaviour>(behaviour) || is<SlackBehaviour>(behaviour) ||
           is<TelegramBehaviour>(behaviour);
}

bool isEmpty(const std::optional<QString>& text)
{
    return !text || text->isEmpty();
}

QString trimmedOfBlanksAndTabs(const QString& text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    const auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    while (start < end && blank(text.at(start)))
        ++start;
    while (end > start && blank(text.at(end - 1)))
        --end;
    return text.mid(start, end - start);
}

// The last component of a path or file address; a trailing slash does not count.
QString lastPathComponent(const QString& path)
{
    QString trimmed = path;
    while (trimmed.size() > 1 && trimmed.endsWith(QLatin1Char('/')))
        trimmed.chop(1);
    const qsizetype slash = trimmed.lastIndexOf(QLatin1Char('/'));
    return slash < 0 || trimmed.size() == 1 ? trimmed : trimmed.mid(slash + 1);
}

const QStringList internalPageSchemes{QStringLiteral("chrome://"), QStringLiteral("chrome-extension://"),
                                      QStringLiteral("safari://"), QStringLiteral("safari-extension://")};

} // namespace

TitleFinder::TitleFinder(State& state, const TitleFinderServices& services)
    : m_state(&state), m_ax(*services.accessibility), m_windowSource(*services.windowSource),
      m_userNotifier(services.userNotifier), m_clock(services.clock ? *services.clock : Clock::system()),
      m_serverPort(services.serverPort), m_programDirectory(services.programDirectory),
      m_appleScripter(*services.scriptRunner), m_appsWithImportantWindowTitles{QStringLiteral("com.panic.coda2")},
      m_appsWithJunkWindowTitles{QStringLiteral("com.apple.notes"), QStringLiteral("com.apple.mail"),
                                 QStringLiteral("com.sublimetext.2"), QStringLiteral("com.sublimetext.3")},
      m_appsWithJunkDocumentNames{QStringLiteral("com.freron.mailmate")}
{
}

TitleFinder::~TitleFinder() = default;

bool TitleFinder::canPickWindowNamesForThisApp() const
{
    return !m_appsWithJunkWindowTitles.contains(m_bundleId);
}

std::optional<Title> TitleFinder::findAppActivityTitle(const RunningApplication& application)
{
    m_activityTitleText.reset();
    m_originalUrl.reset();
    m_originalDocumentPath.reset();
    m_originalWindowTitle.reset();
    m_originalChatName.reset();
    m_originalAppName = application.localizedName;
    m_foundSafariDevTools = false;
    if (!m_state)
        return std::nullopt;

    m_bundleId = application.bundleIdentifier.value_or(QString()).toLower();
    const std::shared_ptr<CustomAppBehaviour> behaviour = m_state->customAppBehaviours().value(m_bundleId);
    noteApplicationInFront(application.localizedName, behaviour.get());

    // The window with the focus is looked at first when it is the application's: the stacking order
    // puts windows that stay on top (a console, a palette) before the one the user works in. Most passes
    // end there, so the application's other windows are only read when it gives nothing.
    const std::optional<WindowInfo> focused = m_windowSource.activeWindow();
    const bool focusedIsOwn = focused && focused->processId == application.processId;
    if (focusedIsOwn) {
        if (std::optional<Title> found = titleFromWindow(application, *focused, behaviour.get(), true))
            return found;
    }
    // The list holds ordinary application windows only, so every one of them is a candidate.
    const auto windows = m_windowSource.windowList(application.processId);
    if (!windows)
        return std::nullopt;
    // Without a focused window of its own, the application's topmost window is taken as the one in front.
    bool inFront = !focusedIsOwn;
    for (const WindowInfo& window : *windows) {
        if (window.processId != application.processId || (focusedIsOwn && window.windowId == focused->windowId))
            continue;
        if (std::optional<Title> found = titleFromWindow(application, window, behaviour.get(), inFront))
            return found;
        inFront = false;
    }
    return Title::titleWithText(application.localizedName, TitleSource::applicationName);
}

std::optional<Title> TitleFinder::titleFromWindow(const RunningApplication& application, const WindowInfo& window,
                                                  const CustomAppBehaviour* behaviour, bool inFront)
{
    const QRectF bounds(window.bounds);
    m_examinedWindow = ExaminedWindow{window.processId, window.windowId, window.title, inFront};
    if (inFront)
        noteWindowInFront(window);
    // The examined window's own title; the title read from an earlier window when the list has none.
    m_activityTitleText = window.title.isEmpty() ? m_originalWindowTitle : std::optional<QString>(window.title);
    if (behaviour) {
        const auto* browser = dynamic_cast<const BrowserBehaviour*>(behaviour);
        // Noted whatever the settings say: a window seen private stays private once the user asks to
        // leave private windows out.
        if (browser && browser->titleMarksPrivateWindow(window.title))
            m_privacy.noteTitleMark(examinedWindow());
        if (browser && m_state->trackUrls()) {
            // Where the extension feeds the browser, its report may outweigh a mark in the title.
            if (isExtensionFed(*browser))
                return titleFromExtensionFedBrowser(application.localizedName, *browser);
            if (m_privacy.isPrivate(examinedWindow()) && m_state->ignorePrivateBrowsers())
                return hidePrivateWindow(application.localizedName);
        }
        return findCustomTitleIn(application, bounds, *behaviour);
    }
    if (m_appsWithImportantWindowTitles.contains(m_bundleId))
        return Title::titleWithText(m_activityTitleText.value_or(QString()), TitleSource::windowTitle);
    if (!m_appsWithJunkDocumentNames.contains(m_bundleId)) {
        if (auto document = documentTitleFrom(application, bounds))
            return document;
        // A list without titles: the title the window itself just gave.
        if (isEmpty(m_activityTitleText))
            m_activityTitleText = m_originalWindowTitle;
    }
    if (!isEmpty(m_activityTitleText) && canPickWindowNamesForThisApp())
        return TitleParser::titleFromWindowName(*m_activityTitleText);
    return std::nullopt;
}

Server& TitleFinder::ensureServer()
{
    if (m_server)
        return *m_server;
    m_server = std::make_unique<Server>(m_clock, m_serverPort);
    // Browser tracking is off for this run: said once, with the reason, instead of only in the log.
    if (!m_server->isListening() && m_userNotifier)
        m_userNotifier->deliver(Localizer::text(QStringLiteral("notifications.endpoint-unavailable.title")),
                                Localizer::text(QStringLiteral("notifications.endpoint-unavailable.text"))
                                    .arg(m_serverPort)
                                    .arg(m_server->listenError()));
    return *m_server;
}

void TitleFinder::noteApplicationInFront(const QString& appName, const CustomAppBehaviour* behaviour)
{
    const auto* browser = dynamic_cast<const BrowserBehaviour*>(behaviour);
    if (!browser || !m_state->trackUrls() || !isExtensionFed(*browser)) {
        m_extensionSilence.noteOtherInFront();
        return;
    }
    const Server& server = ensureServer();
    const BrowserFamily family = browser->browserFamily();
    m_extensionSilence.noteInFront(family, server.hasHeardFrom(family), m_clock.monotonicMs());
    // Reports cannot arrive while the endpoint does not listen; the user has been told so instead.
    if (server.isListening() && m_extensionSilence.seemsMissing(family))
        suggestExtension(appName);
}

void TitleFinder::suggestExtension(const QString& appName)
{
    if (m_extensionSuggestionOffered || m_state->uiState().browserExtensionSuggested() || !m_userNotifier)
        return;
    m_extensionSuggestionOffered = true;
    // Marked as given only once the user saw it: a notice nobody showed is given at the next start.
    const QString programDirectory =
        m_programDirectory.isEmpty() ? QCoreApplication::applicationDirPath() : m_programDirectory;
    const QString extensionFolder = InstalledData::folder(QStringLiteral("browser-extension"), programDirectory);
    m_userNotifier->deliverNotice(
        Localizer::text(QStringLiteral("notifications.extension-required.title")),
        Localizer::text(QStringLiteral("notifications.extension-required.text")).arg(appName, extensionFolder),
        [state = m_state](bool shown) {
            if (shown && state)
                state->uiState().setBrowserExtensionSuggested(true);
            else if (!shown)
                Log::warn(QStringLiteral("The browser extension notice was not shown; it is given at the next start"));
        });
}

bool TitleFinder::isExtensionFed(const BrowserBehaviour& browser) const
{
    return isFedByItsExtensionAlone(browser) || readsItsExtensionForWantOfScripting(browser);
}

bool TitleFinder::readsItsExtensionForWantOfScripting(const BrowserBehaviour& browser) const
{
    return is<ChromeCommonBehaviour>(browser) && !m_appleScripter.isAvailable();
}

BrowserWindowPrivacy::Window TitleFinder::examinedWindow() const
{
    if (!m_examinedWindow)
        return {};
    return {m_examinedWindow->processId, m_examinedWindow->windowId};
}

Title TitleFinder::hidePrivateWindow(const QString& appName)
{
    forgetWindowTexts();
    return privateTabTitleForAppName(appName);
}

void TitleFinder::forgetWindowTexts()
{
    // Neither the page nor the window's title may reach the history, the rules or the log.
    m_originalUrl.reset();
    m_originalWindowTitle.reset();
    m_activityTitleText.reset();
}

void TitleFinder::noteWindowTitle(const std::optional<QString>& title, bool isBrowser)
{
    m_originalWindowTitle = title;
    m_activityTitleText = m_originalWindowTitle;
    if (isBrowser && m_activityTitleText)
        m_activityTitleText = TitleParser::cleanYouTubeTitle(*m_activityTitleText);
    if (m_activityTitleText == QStringLiteral("Window"))
        m_activityTitleText.reset();
}

std::optional<Title> TitleFinder::titleFromExtensionFedBrowser(const QString& appName, const BrowserBehaviour& browser)
{
    // What the window shows, for the rules, the console and the domains tracked as window titles.
    noteWindowTitle(m_activityTitleText, true);
    if (auto reported = customTitleFromBrowserExtensionForAppName(appName, browser))
        return reported;
    // Without a page from its own family's report, a browser that other systems read from its window
    // keeps its window title; the others their name.
    if (!readsItsExtensionForWantOfScripting(browser))
        return std::nullopt;
    // The title of a window that may be a private one is kept back until its report tells.
    if (m_state->ignorePrivateBrowsers() && awaitsFirstReport(browser)) {
        forgetWindowTexts();
        return Title::titleWithText(appName, TitleSource::applicationName);
    }
    return Title::titleWithText(m_activityTitleText.value_or(QString()), TitleSource::windowTitle);
}

void TitleFinder::noteWindowInFront(const WindowInfo& window)
{
    if (m_windowInFront && m_windowInFront->processId == window.processId &&
        m_windowInFront->windowId == window.windowId)
        return;
    m_windowInFront = WindowInFront{window.processId, window.windowId, m_clock.monotonicMs()};
}

bool TitleFinder::describesWindowInFront(const TabReport& report) const
{
    if (m_clock.monotonicMs() - report.receivedAtMs > reportLifetimeMs)
        return false;
    if (!m_examinedWindow)
        return true;
    // The extension reports the focused window only: a report says nothing of the browser's other windows.
    if (!m_examinedWindow->inFront)
        return false;
    // Arrived since the window came to the front: the extension speaks of this window, even while the
    // window title still shows the page before.
    if (wasReceivedSinceTheWindowCameToTheFront(report))
        return true;
    // Looked at before: about this window only when the window shows the reported page's title. A window
    // the extension may not see (a private one) gets no report of its own, and must not take the last tab
    // of the window before it.
    const QString& windowTitle = m_examinedWindow->title;
    return windowTitle.isEmpty() || (!isEmpty(report.title) && windowTitle.contains(*report.title));
}

bool TitleFinder::wasReceivedSinceTheWindowCameToTheFront(const TabReport& report) const
{
    return m_windowInFront && report.receivedAtMs >= m_windowInFront->sinceMs;
}

bool TitleFinder::wasSurelyLookedAtSinceTheWindowCameToTheFront(const TabReport& report) const
{
    if (!m_windowInFront)
        return false;
    // A report that says when its extension looked, at a moment the wall clock cannot place (it was set
    // while the report was on its way), may have looked at any time: never surely since then.
    if (report.saysWhenLooked && !report.lookedAtMs)
        return false;
    // The earliest moment the look can have been: the wall clock set near it leaves several.
    const qint64 lookedAt = report.lookedAtMs.value_or(report.receivedAtMs - undatedLookBeforeArrivalMs);
    return lookedAt >= m_windowInFront->sinceMs + lookPrecisionMs;
}

bool TitleFinder::isBorneOutByExaminedWindow(const TabReport& report) const
{
    return m_examinedWindow && m_examinedWindow->inFront && !isEmpty(report.title) &&
           m_examinedWindow->title.contains(*report.title);
}

bool TitleFinder::awaitsFirstReport(const BrowserBehaviour& browser) const
{
    if (!m_examinedWindow || !m_examinedWindow->inFront || !m_windowInFront || m_privacy.hasReport(examinedWindow()))
        return false;
    // Without the extension no report comes: the window keeps its title as it always did.
    if (m_extensionSilence.seemsMissing(browser.browserFamily()))
        return false;
    return m_clock.monotonicMs() - m_windowInFront->sinceMs < firstReportWaitMs;
}

bool TitleFinder::isReportFrom(const TabReport& report, const BrowserBehaviour& browser) const
{
    if (report.family != browser.browserFamily())
        return false;
    const QString ownToken = browser.userAgentToken();
    if (!ownToken.isEmpty())
        return report.userAgent.contains(ownToken);
    for (const auto& profile : m_state->customAppBehaviours()) {
        const auto* other = dynamic_cast<const BrowserBehaviour*>(profile.get());
        if (other && !other->userAgentToken().isEmpty() && report.userAgent.contains(other->userAgentToken()))
            return false;
    }
    return true;
}

std::optional<Title> TitleFinder::customTitleFromBrowserExtensionForAppName(const QString& appName,
                                                                            const BrowserBehaviour& browser)
{
    TabReport report = ensureServer().lastTab();
    // A report from another browser says nothing about this one, nor one about another window.
    if (!isReportFrom(report, browser) || !describesWindowInFront(report))
        report = TabReport{};
    // A report looked at before the window came to the front may be about the window before, on a page of
    // the same title: it is not kept, and leaves the window out only in the passes that read it.
    else if (wasSurelyLookedAtSinceTheWindowCameToTheFront(report) && isBorneOutByExaminedWindow(report))
        m_privacy.noteReport(examinedWindow(), report.isPrivate);
    // What the window is known to be counts whatever the age of the report that told it.
    if ((report.isPrivate || m_privacy.isPrivate(examinedWindow())) && m_state->ignorePrivateBrowsers())
        return hidePrivateWindow(appName);
    m_originalUrl = report.url;
    if (!m_originalUrl)
        return std::nullopt;
    std::optional<Title> title =
        TitleParser::titleFromUrl(*m_originalUrl, m_state->trackReddit(), m_state->trackYoutube());
    if (title && title->source() == TitleSource::youtubeVideo && !isEmpty(report.title) &&
        !report.title->contains(QLatin1String("://")) && *report.title != QLatin1String("undefined"))
        title = Title::titleWithText(*report.title, TitleSource::youtubeVideo);
    return title;
}

AxElementRef TitleFinder::windowToRead(const AxElementRef& application, const QRectF& windowBounds) const
{
    if (AxElementRef focused = m_ax.findFocusedAXWindow(application))
        return focused;
    return m_ax.findAXWindowBySizeAndTitle(application, m_activityTitleText, windowBounds);
}

std::optional<Title> TitleFinder::findCustomTitleIn(const RunningApplication& application, const QRectF& windowBounds,
                                                    const CustomAppBehaviour& behaviour)
{
    const auto* browser = dynamic_cast<const BrowserBehaviour*>(&behaviour);
    if (!m_state->trackChats() && isChat(behaviour))
        return std::nullopt;
    if (browser && !m_state->trackUrls())
        return std::nullopt;
    const AxElementRef axApp = m_ax.createAxApp(application.processId);
    if (!axApp)
        return std::nullopt;
    if (behaviour.needsElectronAccessibility())
        m_ax.switchElectronManualAccessibility(axApp, true);
    const AxElementRef window = windowToRead(axApp, windowBounds);
    if (!window)
        return std::nullopt;

    noteWindowTitle(m_ax.titleFromContainer(window), browser != nullptr);

    const QString& appName = application.localizedName;
    if (browser && browser->isPrivateWindow(window, m_ax) && m_state->ignorePrivateBrowsers())
        return hidePrivateWindow(appName);
    if (is<SlackBehaviour>(behaviour))
        return chooseCustomTitleFromResult(m_originalWindowTitle, behaviour, appName);

    const auto text = customTitleTextFromWindow(window, behaviour);
    if (!isEmpty(text))
        return chooseCustomTitleFromResult(text, behaviour, appName);

    std::optional<Title> fallback;
    if (is<ChromeCommonBehaviour>(behaviour)) {
        if (m_activityTitleText && m_activityTitleText->contains(QLatin1String("Developer Tools")))
            return Title::titleWithText(QStringLiteral("Chrome Developer Tools"), TitleSource::windowTitle);
        const auto mode = m_appleScripter.windowModeForAppBundleId(m_bundleId);
        if (!mode) {
            fallback = fallbackForBrowser(*browser, appName);
        } else if (*mode == QLatin1String("incognito")) {
            fallback = hidePrivateWindow(appName);
        } else if (m_ax.flag(window, AxAttribute::fullScreen).value_or(false)) {
            const auto url = m_appleScripter.urlForAppBundleId(m_bundleId);
            if (!isEmpty(url))
                fallback = chooseCustomTitleFromResult(url, behaviour, appName);
        } else {
            fallback = Title::titleWithText(m_activityTitleText.value_or(QString()), TitleSource::windowTitle);
        }
    } else if (m_foundSafariDevTools) {
        const auto cleaned = TitleParser::cleanSafariDevToolsTitle(m_originalWindowTitle.value_or(QString()));
        if (cleaned)
            fallback = Title::titleWithText(*cleaned, TitleSource::windowTitle);
    } else if (browser) {
        fallback = fallbackForBrowser(*browser, appName);
    }
    if (fallback)
        return fallback;
    return Title::titleWithText(appName, TitleSource::applicationName);
}

std::optional<Title> TitleFinder::fallbackForBrowser(const BrowserBehaviour& browser, const QString& appName)
{
    if (auto reported = customTitleFromBrowserExtensionForAppName(appName, browser))
        return reported;
    if (m_appleScripter.isAvailable())
        return std::nullopt;
    return Title::titleWithText(m_activityTitleText.value_or(QString()), TitleSource::windowTitle);
}

std::optional<QString> TitleFinder::customTitleTextFromWindow(const AxElementRef& window,
                                                              const CustomAppBehaviour& behaviour)
{
    for (const AxPath& path : behaviour.titlePaths().value_or(QList<AxPath>{})) {
        if (path.isEmpty())
            continue;
        const AxElementRef element = isWindowItselfPath(path) ? window : m_ax.copyInnerElementFrom(window, path);
        if (!element)
            continue;
        const AxPathStep& last = path.last();
        if (last.attribute.isEmpty())
            continue;
        std::optional<QString> value = readPathValue(element, last, behaviour);
        if (value && !last.resultMustContain.isEmpty()) {
            const bool containsOne = std::any_of(last.resultMustContain.cbegin(), last.resultMustContain.cend(),
                                                 [&value](const QString& word) { return value->contains(word); });
            if (!containsOne)
                value.reset();
        }
        if (value)
            return value;
    }
    return std::nullopt;
}

std::optional<QString> TitleFinder::readPathValue(const AxElementRef& element, const AxPathStep& last,
                                                  const CustomAppBehaviour& behaviour)
{
    const QString& attribute = last.attribute;
    if (attribute == AxAttribute::url) {
        std::optional<QString> value;
        const AxRead read = m_ax.backend().attribute(element, AxAttribute::url);
        if (const auto* url = std::get_if<QUrl>(&read.value); url && read.error == AxError::success) {
            const QString text = url->toString(QUrl::FullyEncoded);
            if (text.contains(QLatin1String("file:///System")) || text.contains(QLatin1String("file:///Applications")))
                m_foundSafariDevTools = true;
            else
                value = text;
        }
        if (isEmpty(m_activityTitleText) && is<SafariCommonBehaviour>(behaviour))
            m_activityTitleText = m_ax.labelFromContainer(element);
        return value;
    }
    if (attribute == AxAttribute::help)
        return m_ax.text(element, AxAttribute::help);
    if (attribute == AxAttribute::title || last.role == AxRole::window)
        return m_ax.text(element, AxAttribute::title);
    if (last.role == AxRole::textField) {
        // A field being typed in holds the user's draft, not the page's address.
        if (m_ax.flag(element, AxAttribute::focused) != std::optional<bool>(false))
            return std::nullopt;
        return m_ax.text(element, AxAttribute::value);
    }
    return m_ax.text(element, AxAttribute::value);
}

std::optional<Title> TitleFinder::chooseCustomTitleFromResult(const std::optional<QString>& result,
                                                              const CustomAppBehaviour& behaviour,
                                                              const QString& appName)
{
    const QString text = result.value_or(QString());
    if (is<BrowserBehaviour>(behaviour)) {
        const QString trimmed = trimmedOfBlanksAndTabs(text);
        for (const QString& scheme : internalPageSchemes) {
            if (trimmed.contains(scheme))
                return Title::titleWithText(m_activityTitleText.value_or(QString()), TitleSource::windowTitle);
        }
        if (trimmed.contains(QLatin1String("chromewebdata")) || trimmed.contains(QLatin1String("file:///")))
            return Title::titleWithText(appName, TitleSource::applicationName);
        m_originalUrl = trimmed;
        const auto parsed = TitleParser::titleFromUrl(trimmed, m_state->trackReddit(), m_state->trackYoutube());
        if (parsed && parsed->source() == TitleSource::youtubeVideo && !isEmpty(m_activityTitleText) &&
            trimmed.contains(QLatin1String("v=")))
            return Title::titleWithText(*m_activityTitleText, TitleSource::youtubeVideo);
        return parsed;
    }
    if (is<SkypeBehaviour>(behaviour) || is<SkypeLifeBehaviour>(behaviour)) {
        m_originalChatName = result;
        return Title::titleWithText(text, TitleSource::skypeChat);
    }
    if (is<SlackBehaviour>(behaviour)) {
        m_originalChatName = result;
        const auto cleaned = TitleParser::cleanSlackTitle(text, m_state->trackSlackChannels());
        return Title::titleWithText(cleaned.value_or(QString()), TitleSource::slackChannel);
    }
    if (is<TelegramBehaviour>(behaviour)) {
        m_originalChatName = result;
        return Title::titleWithText(text, TitleSource::telegramChat);
    }
    Log::error(QStringLiteral("Custom behaviour that is not chat or browser?"));
    return std::nullopt;
}

Title TitleFinder::privateTabTitleForAppName(const QString& appName) const
{
    const QString text = QStringLiteral("%1 – %2").arg(appName, Localizer::text(QStringLiteral("activity.private")));
    return *Title::titleWithText(text, TitleSource::windowTitle);
}

std::optional<Title> TitleFinder::documentTitleFrom(const RunningApplication& application, const QRectF& windowBounds)
{
    const AxElementRef axApp = m_ax.createAxApp(application.processId);
    if (!axApp)
        return std::nullopt;
    const AxElementRef window = windowToRead(axApp, windowBounds);
    if (!window)
        return std::nullopt;
    m_originalWindowTitle = m_ax.titleFromContainer(window);
    std::optional<QString> document = m_ax.text(window, AxAttribute::document);
    if (!document) {
        const AxRead read = m_ax.backend().attribute(window, AxAttribute::document);
        if (const auto* url = std::get_if<QUrl>(&read.value); url && read.error == AxError::success)
            document = url->toString(QUrl::FullyEncoded);
    }
    if (!m_bundleId.isEmpty()) {
        if (document) {
            m_originalDocumentPath = document;
            QHash<QString, QString>& paths = m_cachedDocumentPathsByApp[m_bundleId];
            if (m_originalWindowTitle)
                paths.insert(*m_originalWindowTitle, *document);
        } else {
            const auto cached = m_cachedDocumentPathsByApp.constFind(m_bundleId);
            if (m_originalWindowTitle && cached != m_cachedDocumentPathsByApp.constEnd() &&
                cached->contains(*m_originalWindowTitle))
                m_originalDocumentPath = cached->value(*m_originalWindowTitle);
            else
                m_originalDocumentPath = m_appleScripter.documentPathForAppBundleId(m_bundleId);
        }
    }
    if (!m_originalDocumentPath)
        return std::nullopt;
    return Title::titleWithText(lastPathComponent(*m_originalDocumentPath), TitleSource::windowTitle);
}
