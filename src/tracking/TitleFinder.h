#pragma once

#include "core/Title.h"
#include "platform/ApplicationIdentity.h"
#include "tracking/AppleScripter.h"
#include "tracking/AxTools.h"
#include "tracking/BrowserWindowPrivacy.h"
#include "tracking/ExtensionSilence.h"
#include "tracking/Server.h"
#include "tracking/profiles/CustomAppBehaviour.h"

#include <QHash>
#include <QPointer>
#include <QRectF>
#include <QStringList>

#include <memory>
#include <optional>

class AxBackend;
class Clock;
class ScriptRunner;
class State;
class UserNotifier;
class WindowSource;

// What the title finder reads and asks besides the settings store. Everything must outlive it.
struct TitleFinderServices {
    AxBackend* accessibility = nullptr;
    // The application's windows, front to back.
    WindowSource* windowSource = nullptr;
    ScriptRunner* scriptRunner = nullptr;
    // Tells the user once that browsers need the extension; none tells nobody.
    UserNotifier* userNotifier = nullptr;
    const Clock* clock = nullptr;
    // Where the endpoint for browser extensions listens; 0 picks a free port (tests).
    quint16 serverPort = Server::defaultPort;
    // The folder the program runs from, where its installed data (the browser extension the notice
    // names) is found; empty: the running program's.
    QString programDirectory;
};

// Answers, once per tracking pass, what the frontmost application is working on: a page's domain,
// a video, a forum page, a chat, a document or window name, or else the application's name. Keeps
// the raw texts it captured on the way for the pass to log and match rules against.
class TitleFinder {
public:
    // How long a browser family's report describes the window in front. Its extension repeats the report
    // every 5 s while the browser has the focus and sends nothing for a window it may not see (a private
    // one), so a report older than two repeats and a little is about a window no longer in front.
    static constexpr qint64 reportLifetimeMs = 12'000;
    // How long a browser window new to the front may wait for its extension's first report before its
    // window title is taken, while private windows are left out: a repeat and a little.
    static constexpr qint64 firstReportWaitMs = 6'000;
    // What the extension says of a window's privacy is kept for the window's life only from a report
    // surely looked at while the window was in front. A report that does not say when its extension looked
    // counts, for that, as looked this long before it arrived: a look and its report take a few
    // milliseconds, and a few hundred on a busy machine.
    static constexpr qint64 undatedLookBeforeArrivalMs = 500;
    // And a look within this of the window's first pass in front is not known to be after the window came
    // there: the extension's clock and ours are read apart, a browser that resists fingerprinting rounds
    // its clock to tens of milliseconds, and a browser learns of a focus change a little after the window
    // manager made it.
    static constexpr qint64 lookPrecisionMs = 100;

    TitleFinder(State& state, const TitleFinderServices& services);
    ~TitleFinder();
    TitleFinder(const TitleFinder&) = delete;
    TitleFinder& operator=(const TitleFinder&) = delete;

    std::optional<Title> findAppActivityTitle(const RunningApplication& application);

    // Only a report this browser can have sent counts.
    std::optional<Title> customTitleFromBrowserExtensionForAppName(const QString& appName,
                                                                   const BrowserBehaviour& browser);
    std::optional<Title> findCustomTitleIn(const RunningApplication& application, const QRectF& windowBounds,
                                           const CustomAppBehaviour& behaviour);
    std::optional<QString> customTitleTextFromWindow(const AxElementRef& window, const CustomAppBehaviour& behaviour);
    std::optional<Title> chooseCustomTitleFromResult(const std::optional<QString>& result,
                                                     const CustomAppBehaviour& behaviour, const QString& appName);
    Title privateTabTitleForAppName(const QString& appName) const;
    std::optional<Title> documentTitleFrom(const RunningApplication& application, const QRectF& windowBounds);
    bool canPickWindowNamesForThisApp() const;

    const std::optional<QString>& originalUrl() const { return m_originalUrl; }
    const std::optional<QString>& originalDocumentPath() const { return m_originalDocumentPath; }
    const std::optional<QString>& originalAppName() const { return m_originalAppName; }
    const std::optional<QString>& originalWindowTitle() const { return m_originalWindowTitle; }
    const std::optional<QString>& originalChatName() const { return m_originalChatName; }

    // The endpoint, once a browser has needed it.
    const Server* server() const { return m_server.get(); }

private:
    // What one of the application's windows gives: a title, or none to go on with the next window.
    // inFront: the window the user works in (the focused one, or the topmost when none of the
    // application's has the focus).
    std::optional<Title> titleFromWindow(const RunningApplication& application, const WindowInfo& window,
                                         const CustomAppBehaviour* behaviour, bool inFront);
    // Starts the endpoint on first use; tells the user when it cannot listen.
    Server& ensureServer();
    // Counts how long an extension-fed browser's family is in front without a report from its
    // extension, and suggests the extension, once ever, when that has gone on too long.
    void noteApplicationInFront(const QString& appName, const CustomAppBehaviour* behaviour);
    void suggestExtension(const QString& appName);
    // The window to read: the focused one, else the one with this frame and title.
    AxElementRef windowToRead(const AxElementRef& application, const QRectF& windowBounds) const;
    // For a browser whose window gave no address: the extension's report, else its window title
    // where the system offers no scripting.
    std::optional<Title> fallbackForBrowser(const BrowserBehaviour& browser, const QString& appName);
    // The report came from this browser's family and carries no other browser's User-Agent mark.
    bool isReportFrom(const TabReport& report, const BrowserBehaviour& browser) const;
    // Notes when the window came to the front; a window already there keeps its time.
    void noteWindowInFront(const WindowInfo& window);
    // The report is fresh and speaks of the window examined: looked at since it came to the front, or
    // naming the page its title shows.
    bool describesWindowInFront(const TabReport& report) const;
    // Browsers whose page comes from their extension's report: the Firefox family, Yandex and Vivaldi
    // everywhere, and the Chromium family where the system offers no browser scripting (X11), as
    // nothing else tells its page there.
    bool isExtensionFed(const BrowserBehaviour& browser) const;
    bool readsItsExtensionForWantOfScripting(const BrowserBehaviour& browser) const;
    // The report of the browser's own family, else (for the Chromium family) the window title.
    std::optional<Title> titleFromExtensionFedBrowser(const QString& appName, const BrowserBehaviour& browser);
    // Whether the report arrived since the pass that first saw the window in front. Which page is booked
    // goes by arrival: the extension looks at once when the browser comes to the front, often before
    // that pass, and its report must count for the window; a report of the window before that arrives
    // late costs at most the pass that reads it.
    bool wasReceivedSinceTheWindowCameToTheFront(const TabReport& report) const;
    // The same, beyond doubt: what decides is when the extension looked, never the arrival alone.
    bool wasSurelyLookedAtSinceTheWindowCameToTheFront(const TabReport& report) const;
    // The examined window, as the private-window knowledge knows it.
    BrowserWindowPrivacy::Window examinedWindow() const;
    // A report about the window in front that the window's title bears out: it shows the reported page's
    // title. What the extension says of a window's privacy is kept only for such a report surely looked at
    // since the window came to the front, so that a report on its way while the user switched windows is
    // never taken for the next window's.
    bool isBorneOutByExaminedWindow(const TabReport& report) const;
    // A window in front that no report looked at while it was in front has spoken of yet, new to the front,
    // while the family's extension seems to be there: whether it is private is not known before the report
    // arrives.
    bool awaitsFirstReport(const BrowserBehaviour& browser) const;
    // The private-window title, with the page and the window title captured so far forgotten.
    Title hidePrivateWindow(const QString& appName);
    // Forgets the page and the window title captured so far.
    void forgetWindowTexts();
    // Notes the window's title, and the working text made from it (a browser's without its video
    // decorations; none for the placeholder "Window").
    void noteWindowTitle(const std::optional<QString>& title, bool isBrowser);
    std::optional<QString> readPathValue(const AxElementRef& element, const AxPathStep& last,
                                         const CustomAppBehaviour& behaviour);

    QPointer<State> m_state;
    AxTools m_ax;
    WindowSource& m_windowSource;
    UserNotifier* m_userNotifier;
    const Clock& m_clock;
    quint16 m_serverPort;
    QString m_programDirectory;
    std::unique_ptr<Server> m_server;
    AppleScripter m_appleScripter;

    QString m_bundleId;
    std::optional<QString> m_activityTitleText;
    bool m_foundSafariDevTools = false;
    QHash<QString, QHash<QString, QString>> m_cachedDocumentPathsByApp;
    BrowserWindowPrivacy m_privacy;
    ExtensionSilence m_extensionSilence;
    // Offered in this run already (it is given again at the next start when nobody saw it).
    bool m_extensionSuggestionOffered = false;
    struct ExaminedWindow {
        qint64 processId = 0;
        quint32 windowId = 0;
        QString title;
        bool inFront = false;
    };
    std::optional<ExaminedWindow> m_examinedWindow;
    struct WindowInFront {
        qint64 processId = 0;
        quint32 windowId = 0;
        // On the monotonic clock.
        qint64 sinceMs = 0;
    };
    std::optional<WindowInFront> m_windowInFront;
    const QStringList m_appsWithImportantWindowTitles;
    const QStringList m_appsWithJunkWindowTitles;
    const QStringList m_appsWithJunkDocumentNames;

    std::optional<QString> m_originalUrl;
    std::optional<QString> m_originalDocumentPath;
    std::optional<QString> m_originalAppName;
    std::optional<QString> m_originalWindowTitle;
    std::optional<QString> m_originalChatName;
};
