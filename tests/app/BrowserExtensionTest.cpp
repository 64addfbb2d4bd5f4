// The browser extension in a real browser from Debian, with the real program, under a real window
// manager: the browser, holding the extension built into the build tree and a fresh profile, opens a
// page the test serves; the program, which only learns the page from the extension, books the time to
// the page's domain under the browser in front. Then the page moves on to a second site, whose time
// is booked to that site. Another program comes in front and goes again, and each return to the
// browser is booked to its page, also a page with a long address and title. The browser reaches no
// other computer: every page goes through the test's server, which stands in for the whole web as the
// browser's proxy.
//
// Chromium keeps "Allow in Incognito" in its profile's checksummed preferences; the test lets the
// extension into private windows the way automation does: it loads the extension through the DevTools
// protocol on a pipe (--remote-debugging-pipe, --enable-unsafe-extension-debugging), asking for it to
// be enabled in incognito windows.
#include "ProgramUnderOpenbox.h"

#include "TestNames.h"

#include <QDateTime>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <functional>
#include <iostream>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <variant>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace {

const QString firstSite = QStringLiteral("docs.example.org");
const QString secondSite = QStringLiteral("news.example.org");
const QString privateSite = QStringLiteral("bank.example.org");
const QString workSite = QStringLiteral("work.example.org");
const QString longSite = QStringLiteral("long.example.org");

// The program's passes, a quarter of a second apart, so that a test sees to a fraction of the usual
// 3 s which page had the time.
constexpr qint64 passIntervalMs = 250;

// A page whose address holds its state (search results, tracking links and web applications do) and
// whose title is long and in a script of three bytes a character: 8,000 characters and 1,000.
QString longAddress()
{
    const QString start = QStringLiteral("http://%1/long?q=").arg(longSite);
    return start + QString(8000 - start.size(), QLatin1Char('x'));
}
const std::string longTitle = [] {
    std::string title;
    for (int i = 0; i < 1000; ++i)
        title += "\xE6\xBC\xA2";
    return title;
}();

// A page served at this path calls itself what a new incognito tab is called, for its first 3 s.
const std::string incognitoTitledPath = "/titled-like-a-new-incognito-tab";

bool endsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The web as the browser sees it: on 127.0.0.1 (a free port), the proxy of every address, answering
// each example.org host with a page titled after it (the long page with its long title). A page asks
// the server where to go next, which tells the test it has loaded, and goes there when the test says so.
class PageServer {
public:
    PageServer()
    {
        m_http.Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
            const std::string host = request.get_header_value("Host");
            if (!endsWith(host, ".example.org")) {
                response.status = 404;
                return;
            }
            if (endsWith(request.path, "/next")) {
                {
                    std::lock_guard lock(m_mutex);
                    m_loaded.insert(host);
                }
                response.set_content(nextAddress(host), "text/plain");
                return;
            }
            const std::string title = endsWith(request.path, "/long") ? longTitle : host + " \xE2\x80\x93 test page";
            response.set_content(request.path == incognitoTitledPath ? page(host, "New Incognito Tab", title)
                                                                     : page(host, title),
                                 "text/html; charset=utf-8");
        });
        m_port = m_http.bind_to_any_port("127.0.0.1");
        if (m_port > 0) {
            m_thread = std::thread([this] {
                m_http.listen_after_bind();
                m_listenEnded = true;
            });
            // A stop before the server runs is lost and leaves the thread listening for good, so the
            // destructor can stop it only once it runs.
            while (!m_http.is_running() && !m_listenEnded)
                std::this_thread::yield();
        }
    }

    ~PageServer()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_changed.notify_all();
        if (m_thread.joinable()) {
            m_http.stop();
            m_thread.join();
        }
    }

    int port() const { return m_port; }

    // Whether a page of the host has loaded (it asked where to go next).
    bool hasLoaded(const QString& host)
    {
        std::lock_guard lock(m_mutex);
        return m_loaded.count(host.toStdString()) > 0;
    }

    // The page in the browser goes to this address; with a host given, only that host's page does.
    void goTo(const QString& address, const QString& fromHost = {})
    {
        {
            std::lock_guard lock(m_mutex);
            m_next = address.toStdString();
            m_nextFrom = fromHost.toStdString();
        }
        m_changed.notify_all();
    }

private:
    // A page with its title, which it changes to the later title after 3 s when one is given.
    static std::string page(const std::string& host, const std::string& title, const std::string& laterTitle = {})
    {
        const std::string retitle = laterTitle.empty()
                                        ? std::string()
                                        : "setTimeout(() => { document.title = \"" + laterTitle + "\"; }, 3000);";
        return "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>" + title + "</title></head><body><h1>" +
               host + "</h1><script>" + retitle +
               "fetch(\"/next\").then(r => r.text()).then(a => { if (a) location.href = a; });"
               "</script></body></html>";
    }

    std::string nextAddress(const std::string& host)
    {
        std::unique_lock lock(m_mutex);
        const auto forThisPage = [&] { return !m_next.empty() && (m_nextFrom.empty() || m_nextFrom == host); };
        m_changed.wait_for(lock, std::chrono::minutes(5), [&] { return m_stopping || forThisPage(); });
        return forThisPage() ? std::exchange(m_next, std::string()) : std::string();
    }

    httplib::Server m_http;
    std::thread m_thread;
    std::atomic<bool> m_listenEnded = false;
    int m_port = -1;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::string m_next;
    std::string m_nextFrom;
    std::set<std::string> m_loaded;
    bool m_stopping = false;
};

// The DevTools protocol on the pipe a browser started with --remote-debugging-pipe reads on its file
// descriptor 3 and answers on 4: JSON messages, each ended by a NUL.
class DevToolsPipe {
public:
    DevToolsPipe()
    {
        // Kept clear of 3 and 4, so that putting the browser's ends there moves no other end.
        for (int* ends : {m_toBrowser, m_fromBrowser}) {
            int made[2] = {-1, -1};
            if (::pipe2(made, O_CLOEXEC) != 0)
                return;
            for (int index = 0; index < 2; ++index) {
                ends[index] = ::fcntl(made[index], F_DUPFD_CLOEXEC, 10);
                ::close(made[index]);
            }
        }
    }
    ~DevToolsPipe()
    {
        for (const int end : {m_toBrowser[0], m_toBrowser[1], m_fromBrowser[0], m_fromBrowser[1]}) {
            if (end >= 0)
                ::close(end);
        }
    }
    DevToolsPipe(const DevToolsPipe&) = delete;
    DevToolsPipe& operator=(const DevToolsPipe&) = delete;

    bool isOpen() const { return m_toBrowser[0] >= 0 && m_fromBrowser[1] >= 0; }

    // Between fork and exec: the browser's ends become its descriptors 3 and 4, left open by exec.
    void attachToChild() const
    {
        ::dup2(m_toBrowser[0], 3);
        ::dup2(m_fromBrowser[1], 4);
    }
    // Once the browser runs, only it holds its ends.
    void closeBrowserEnds()
    {
        for (int* end : {&m_toBrowser[0], &m_fromBrowser[1]}) {
            ::close(*end);
            *end = -1;
        }
    }

    // Sends a command and waits for its answer: the answer's "result", or an error text.
    std::variant<QJsonObject, QString> call(const QString& method, const QJsonObject& parameters, int timeoutMs)
    {
        const int id = ++m_lastId;
        const QByteArray message = QJsonDocument(QJsonObject{{QStringLiteral("id"), id},
                                                             {QStringLiteral("method"), method},
                                                             {QStringLiteral("params"), parameters}})
                                       .toJson(QJsonDocument::Compact) +
                                   '\0';
        if (::write(m_toBrowser[1], message.constData(), message.size()) != message.size())
            return QStringLiteral("the browser does not read its pipe");
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < timeoutMs) {
            const qsizetype end = m_received.indexOf('\0');
            if (end >= 0) {
                const QJsonObject answer = QJsonDocument::fromJson(m_received.left(end)).object();
                m_received.remove(0, end + 1);
                if (answer.value(QStringLiteral("id")).toInt() != id)
                    continue; // an event, or the answer to an earlier call
                if (answer.contains(QStringLiteral("error")))
                    return QString::fromUtf8(QJsonDocument(answer).toJson(QJsonDocument::Compact));
                return answer.value(QStringLiteral("result")).toObject();
            }
            pollfd readable{m_fromBrowser[0], POLLIN, 0};
            if (::poll(&readable, 1, 200) <= 0)
                continue;
            char buffer[4096];
            const ssize_t count = ::read(m_fromBrowser[0], buffer, sizeof buffer);
            if (count <= 0)
                return QStringLiteral("the browser closed its pipe");
            m_received.append(buffer, count);
        }
        return QStringLiteral("no answer to %1").arg(method);
    }

private:
    int m_toBrowser[2] = {-1, -1};
    int m_fromBrowser[2] = {-1, -1};
    int m_lastId = 0;
    QByteArray m_received;
};

// How a browser is started: on a fresh profile folder (made empty), with the test's proxy, on a
// first address, in a normal or a private window (the extension then allowed to run there).
struct BrowserLaunch {
    QString profile;
    int proxyPort = 0;
    QString address;
    bool privateWindow = false;
};

// One browser: its program, the identifier the program files it under, and how a fresh profile with
// the extension is made and the browser started on it.
struct BrowserCase {
    std::string name;
    QString executable;
    QString bundleId;
    // Fills the profile folder with the extension and the settings, and gives the arguments.
    std::function<QStringList(const BrowserLaunch&)> arguments;
    // The extension's folder, when the browser loads it through the DevTools pipe once started; none
    // when the profile holds it already.
    std::function<QString()> extensionLoadedByDevTools;
};

QString extensionFolder()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../share/zentalo/browser-extension"));
}

// A fresh Firefox profile: the extension in its extensions folder (allowed unsigned, enabled without
// asking), every page through the test's proxy, and nothing that runs on a first start or reaches out
// on its own.
QStringList firefoxArguments(const BrowserLaunch& launch)
{
    const QDir profile(launch.profile);
    profile.mkpath(QStringLiteral("extensions"));
    QFile::copy(QDir(extensionFolder()).filePath(QStringLiteral("zentalo-firefox.xpi")),
                profile.filePath(QStringLiteral("extensions/zentalo@pelinor.com.xpi")));
    if (launch.privateWindow) {
        // What "Run in Private Windows" on the add-on's page writes.
        QFile permissions(profile.filePath(QStringLiteral("extension-preferences.json")));
        if (permissions.open(QIODevice::WriteOnly))
            permissions.write(
                R"({"zentalo@pelinor.com":{"permissions":["internal:privateBrowsingAllowed"],"origins":[]}})");
    }
    const QByteArray port = QByteArray::number(launch.proxyPort);
    const std::pair<QByteArray, QByteArray> prefs[] = {
        // The extension, unsigned, from the profile's folder, enabled without asking.
        {"xpinstall.signatures.required", "false"},
        {"extensions.autoDisableScopes", "0"},
        // Nothing of a first start.
        {"browser.shell.checkDefaultBrowser", "false"},
        {"browser.startup.homepage_override.mstone", "\"ignore\""},
        {"startup.homepage_welcome_url", "\"\""},
        {"startup.homepage_welcome_url.additional", "\"\""},
        {"browser.aboutwelcome.enabled", "false"},
        {"trailhead.firstrun.didSeeAboutWelcome", "true"},
        {"datareporting.policy.dataSubmissionPolicyBypassNotification", "true"},
        {"browser.sessionstore.resume_from_crash", "false"},
        {"toolkit.startup.max_resumed_crashes", "-1"},
        {"browser.translations.automaticallyPopup", "false"},
        // Nothing that reaches out on its own.
        {"extensions.update.enabled", "false"},
        {"extensions.getAddons.cache.enabled", "false"},
        {"app.update.auto", "false"},
        {"app.update.disabledForTesting", "true"},
        {"datareporting.policy.dataSubmissionEnabled", "false"},
        {"datareporting.healthreport.uploadEnabled", "false"},
        {"toolkit.telemetry.server", "\"\""},
        {"browser.newtabpage.enabled", "false"},
        {"browser.safebrowsing.malware.enabled", "false"},
        {"browser.safebrowsing.phishing.enabled", "false"},
        {"browser.safebrowsing.downloads.enabled", "false"},
        {"browser.region.update.enabled", "false"},
        {"media.gmp-manager.updateEnabled", "false"},
        {"network.captive-portal-service.enabled", "false"},
        {"network.connectivity-service.enabled", "false"},
        {"network.dns.disablePrefetch", "true"},
        {"network.prefetch-next", "false"},
        {"network.trr.mode", "5"},
        // Every page through the test's proxy, as plain http; the extension's reports go straight to
        // the program on this computer.
        {"dom.security.https_first", "false"},
        {"dom.security.https_first_schemeless", "false"},
        {"network.proxy.type", "1"},
        {"network.proxy.http", "\"127.0.0.1\""},
        {"network.proxy.http_port", port},
        {"network.proxy.ssl", "\"127.0.0.1\""},
        {"network.proxy.ssl_port", port},
        {"network.proxy.allow_hijacking_localhost", "false"},
    };
    QFile userPrefs(profile.filePath(QStringLiteral("user.js")));
    if (userPrefs.open(QIODevice::WriteOnly)) {
        for (const auto& [name, value] : prefs)
            userPrefs.write("user_pref(\"" + name + "\", " + value + ");\n");
    }
    QStringList arguments{QStringLiteral("--profile"), launch.profile, QStringLiteral("--no-remote"),
                          QStringLiteral("--new-instance")};
    if (launch.privateWindow)
        arguments.append(QStringLiteral("--private-window"));
    arguments.append(launch.address);
    return arguments;
}

// A fresh Chromium profile: the unpacked extension loaded from the build tree, every page through the
// test's proxy (the extension's reports to 127.0.0.1 bypass it, as loopback addresses always do), and
// nothing that runs on a first start or reaches out on its own. The tests run as root, which Chromium's
// sandbox refuses.
QStringList chromiumArguments(const BrowserLaunch& launch)
{
    QStringList arguments{QStringLiteral("--no-sandbox"),
                          QStringLiteral("--user-data-dir=") + launch.profile,
                          QStringLiteral("--remote-debugging-pipe"),
                          QStringLiteral("--enable-unsafe-extension-debugging"),
                          QStringLiteral("--no-first-run"),
                          QStringLiteral("--no-default-browser-check"),
                          QStringLiteral("--disable-background-networking"),
                          QStringLiteral("--disable-component-update"),
                          QStringLiteral("--disable-sync"),
                          QStringLiteral("--password-store=basic"),
                          QStringLiteral("--proxy-server=127.0.0.1:%1").arg(launch.proxyPort)};
    // Incognito windows try HTTPS first and stop at a warning for a plain-http site like the test's.
    arguments.append(QStringLiteral("--disable-features=HttpsFirstModeIncognito"));
    if (launch.privateWindow)
        arguments.append(QStringLiteral("--incognito"));
    arguments.append(launch.address);
    return arguments;
}

QString chromiumExtension()
{
    return QFileInfo(QDir(extensionFolder()).filePath(QStringLiteral("chromium"))).absoluteFilePath();
}

const BrowserCase browserCases[] = {
    {"Firefox", QStringLiteral("firefox-esr"), QStringLiteral("org.mozilla.firefox"), firefoxArguments, {}},
    {"Chromium", QStringLiteral("chromium"), QStringLiteral("org.chromium.chromium"), chromiumArguments,
     chromiumExtension},
};

class BrowserExtensionTest : public ProgramUnderOpenbox, public ::testing::WithParamInterface<BrowserCase> {
protected:
    void SetUp() override
    {
        if (QStandardPaths::findExecutable(GetParam().executable).isEmpty())
            GTEST_SKIP() << GetParam().executable.toStdString() << " is not installed (scripts/test installs it)";
        ProgramUnderOpenbox::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(QFile::exists(extensionFolder()))
            << "the extension is not built: " << extensionFolder().toStdString();
        ASSERT_GT(pages.port(), 0);
        environment.insert(QStringLiteral("ZENTALO_PASS_INTERVAL_MS"), QString::number(passIntervalMs));
        environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"),
                           QStringLiteral("unix:path=") + home.filePath(QStringLiteral("no-system-bus")));
    }

    void TearDown() override
    {
        for (QProcess* process : {browser.get(), program.get()}) {
            if (process && process->state() != QProcess::NotRunning) {
                ::kill(static_cast<pid_t>(process->processId()), SIGTERM);
                if (!process->waitForFinished(15000))
                    process->kill();
                process->waitForFinished(5000);
            }
        }
        ProgramUnderOpenbox::TearDown();
    }

    QString browserProfile() const { return home.filePath(QStringLiteral("browser-profile")); }

    QProcessEnvironment browserEnvironment() const
    {
        QProcessEnvironment made = environment;
        // Away from the desktop the tests run on, and without questions after an unclean end.
        made.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                    QStringLiteral("unix:path=") + home.filePath(QStringLiteral("no-session-bus")));
        made.insert(QStringLiteral("MOZ_CRASHREPORTER_DISABLE"), QStringLiteral("1"));
        made.insert(QStringLiteral("MOZ_DISABLE_AUTO_SAFE_MODE"), QStringLiteral("1"));
        return made;
    }

    void launchBrowser(const QString& address, bool privateWindow = false)
    {
        const QString profile = browserProfile();
        ASSERT_TRUE(QDir().mkpath(profile));
        browser = std::make_unique<QProcess>();
        browser->setProcessEnvironment(browserEnvironment());
        browser->setProcessChannelMode(QProcess::MergedChannels);
        if (GetParam().extensionLoadedByDevTools) {
            devTools = std::make_unique<DevToolsPipe>();
            ASSERT_TRUE(devTools->isOpen());
            browser->setChildProcessModifier([pipe = devTools.get()] { pipe->attachToChild(); });
        }
        browser->start(QStandardPaths::findExecutable(GetParam().executable),
                       GetParam().arguments({profile, pages.port(), address, privateWindow}));
        ASSERT_TRUE(browser->waitForStarted(10000));
        if (devTools) {
            devTools->closeBrowserEnds();
            // Loaded as "Load unpacked" does, and let into private windows as "Allow in Incognito" does.
            const auto loaded =
                devTools->call(QStringLiteral("Extensions.loadUnpacked"),
                               QJsonObject{{QStringLiteral("path"), GetParam().extensionLoadedByDevTools()},
                                           {QStringLiteral("enableInIncognito"), true}},
                               60000);
            ASSERT_TRUE(std::holds_alternative<QJsonObject>(loaded)) << std::get<QString>(loaded).toStdString();
        }
    }

    qint64 siteSeconds(const QString& site) { return storedSeconds(GetParam().bundleId, site); }

    // The seconds stored for the site that lie between two moments (milliseconds since the epoch).
    qint64 siteSecondsWithin(const QString& site, qint64 fromMs, qint64 toMs)
    {
        return StoredHistory::secondsWithin(QDir(programFolder()).filePath(QStringLiteral("UserDatabase.sqlite")),
                                            GetParam().bundleId, site, fromMs / 1000, (toMs + 999) / 1000);
    }

    // Leaves private windows out, as "Ignore private browser windows" does; before the program starts.
    void leavePrivateWindowsOut()
    {
        QFile settings(home.filePath(QStringLiteral("config/Zentalo/Zentalo.conf")));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(settings).path()));
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
        settings.write("[General]\nignorePrivateBrowsers=true\n");
    }

    // The seconds booked to the browser's private windows.
    qint64 privateSeconds()
    {
        const QMap<QString, qint64> seconds = secondsByActivity(GetParam().bundleId);
        qint64 total = 0;
        for (auto activity = seconds.cbegin(); activity != seconds.cend(); ++activity) {
            if (activity.key().endsWith(QStringLiteral(" \u2013 Private")))
                total += activity.value();
        }
        return total;
    }

    // Every byte of every file in the program's data folder: the database, its write-ahead log, the
    // backups, the log.
    QByteArray dataFolderBytes() const
    {
        QByteArray bytes;
        QDirIterator files(programFolder(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            if (file.open(QIODevice::ReadOnly))
                bytes += file.readAll();
        }
        return bytes;
    }

    // The window the window manager manages whose title holds the text.
    std::optional<xcb_window_t> windowTitled(const QString& part)
    {
        for (const uint32_t window : cardinals(harness->root(), "_NET_CLIENT_LIST", XCB_ATOM_WINDOW)) {
            if (QString::fromUtf8(text(window, "_NET_WM_NAME", harness->atom("UTF8_STRING"))).contains(part))
                return window;
        }
        return std::nullopt;
    }

    // A window of another program (this test's own), to put in front of the browser.
    xcb_window_t otherProgramWindow()
    {
        X11Harness::WindowSpec spec;
        spec.instance = QStringLiteral("notes");
        spec.className = QStringLiteral("Notes");
        spec.pid = static_cast<uint32_t>(::getpid());
        spec.utf8Title = QStringLiteral("plans.txt \u2014 Notes");
        spec.x = 200;
        spec.y = 150;
        spec.width = 640;
        spec.height = 480;
        return harness->createWindow(spec);
    }

    // Brings the window to the front as a click on it would, and waits until it is there.
    bool activate(xcb_window_t window)
    {
        sendToWindowManager(window, "_NET_ACTIVE_WINDOW", {2, XCB_CURRENT_TIME, 0, 0, 0});
        return QTest::qWaitFor([&] { return activeWindow() == window; }, 10000);
    }

    // What went wrong, for a failure's message.
    std::string story()
    {
        const QByteArray browserOutput = browser ? browser->readAll().right(4000) : QByteArray();
        return "Program log:\n" + logText().right(6000).toStdString() + "\nBrowser output:\n" +
               browserOutput.toStdString();
    }

    PageServer pages;
    std::unique_ptr<QProcess> program;
    std::unique_ptr<QProcess> browser;
    std::unique_ptr<DevToolsPipe> devTools;
};

TEST_P(BrowserExtensionTest, ThePageInFrontIsBookedToItsDomainUnderTheBrowser)
{
    QElapsedTimer running;
    running.start();
    program = launch();
    ASSERT_TRUE(program->waitForStarted(5000));
    ASSERT_TRUE(waitForLog(QStringLiteral("Started in"), 30000)) << story();

    // The browser's window comes in front; the program starts its endpoint when it first sees the
    // browser there, and learns the page from the extension's next report.
    launchBrowser(QStringLiteral("http://%1/").arg(firstSite));
    ASSERT_TRUE(QTest::qWaitFor([&] { return siteSeconds(firstSite) >= 4; }, 180000)) << story();
    saveScreen(QString::fromStdString("browser-extension-" + GetParam().name + ".png"));

    pages.goTo(QStringLiteral("http://%1/").arg(secondSite));
    ASSERT_TRUE(QTest::qWaitFor([&] { return siteSeconds(secondSite) >= 4; }, 60000)) << story();

    ::kill(static_cast<pid_t>(program->processId()), SIGTERM);
    ASSERT_TRUE(program->waitForFinished(15000));
    const qint64 runningSeconds = running.elapsed() / 1000 + 1;
    const qint64 first = siteSeconds(firstSite);
    const qint64 second = siteSeconds(secondSite);
    EXPECT_GE(first, 4) << story();
    EXPECT_GE(second, 4) << story();
    // Nothing counted twice.
    EXPECT_LE(storedSeconds(GetParam().bundleId), runningSeconds);
}

// On X11 Chromium does not always tell its extension that its window has the focus again. Every return to
// the browser, after 10 s in another program and after 40 s (longer than an idle service worker of the
// Chromium family lives), is booked to the page in front once the extension tells it: from the first pass
// that books it there, every second until the browser leaves the front goes to that page, with an address
// of 8,000 characters and a title of 1,000 CJK characters, to its own domain, while the page before it
// keeps no more than a pass. How soon the extension tells of a return is its own test's matter (it looks
// every 2 s); here each return's wait for it is printed.
TEST_P(BrowserExtensionTest, EveryReturnToTheBrowserIsBookedToThePageInFront)
{
    constexpr qint64 staySeconds = 8;
    constexpr int awaySeconds[] = {10, 40};
    program = launch();
    ASSERT_TRUE(program->waitForStarted(5000));
    ASSERT_TRUE(waitForLog(QStringLiteral("Started in"), 30000)) << story();
    const xcb_window_t elsewhere = otherProgramWindow();
    launchBrowser(QStringLiteral("http://%1/").arg(firstSite));
    std::optional<xcb_window_t> window;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (window = windowTitled(firstSite)).has_value(); }, 120000)) << story();
    ASSERT_TRUE(activate(*window)) << story();
    // The program starts its endpoint once it sees the browser in front, and books the page once the
    // extension's next report reaches it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return siteSeconds(firstSite) >= 2; }, 120000)) << story();

    // A stretch of the browser in front: from the return (the first from the moment the page was
    // first booked), from when the page was seen booked in it, to the switch to the other program.
    struct Stretch {
        qint64 fromMs;
        qint64 bookedFromMs;
        qint64 toMs;
    };
    std::vector<Stretch> inFront;
    const auto now = [] { return QDateTime::currentMSecsSinceEpoch(); };
    pages.goTo(longAddress());
    ASSERT_TRUE(QTest::qWaitFor([&] { return siteSeconds(longSite) > 0; }, 60000)) << story();
    const qint64 bookedBeforeTheStretches = siteSeconds(longSite);
    qint64 from = now();
    for (size_t stretch = 0; stretch <= std::size(awaySeconds); ++stretch) {
        SCOPED_TRACE(stretch);
        qint64 bookedFrom = 0;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                bookedFrom = now();
                return siteSecondsWithin(longSite, from, bookedFrom) > 0;
            },
            60000))
            << story();
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return siteSecondsWithin(longSite, bookedFrom, now()) >= staySeconds; }, 60000))
            << story();
        const bool last = stretch == std::size(awaySeconds);
        if (last)
            saveScreen(QString::fromStdString("browser-extension-" + GetParam().name + "-long-page.png"));
        ASSERT_TRUE(activate(elsewhere));
        inFront.push_back({from, bookedFrom, now()});
        if (last)
            break;
        QTest::qWait(awaySeconds[stretch] * 1000);
        ASSERT_TRUE(activate(*window));
        from = now();
    }
    // A pass has booked the other program: the browser's time is booked up to the switch.
    const qint64 elsewhereBefore = storedSeconds(QStringLiteral("notes"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return storedSeconds(QStringLiteral("notes")) > elsewhereBefore; }, 30000))
        << story();
    ::kill(static_cast<pid_t>(program->processId()), SIGTERM);
    ASSERT_TRUE(program->waitForFinished(15000));

    qint64 inFrontMs = 0;
    for (const Stretch& stretch : inFront) {
        inFrontMs += stretch.toMs - stretch.fromMs;
        const qint64 bookedMs = stretch.toMs - stretch.bookedFromMs;
        const qint64 booked = siteSecondsWithin(longSite, stretch.bookedFromMs, stretch.toMs);
        const qint64 bookedBefore = siteSecondsWithin(firstSite, stretch.fromMs, stretch.toMs);
        std::cout << GetParam().name << " in front " << stretch.toMs - stretch.fromMs << " ms from " << stretch.fromMs
                  << ", the page seen booked after " << stretch.bookedFromMs - stretch.fromMs << " ms: " << booked
                  << " s of the " << bookedMs << " ms since to " << longSite.toStdString() << ", " << bookedBefore
                  << " s to " << firstSite.toStdString() << "\n";
        // Every pass since the page was booked, but the one the stretch ends in and the second it falls in;
        // the page before, which the browser tells its extension of at once, keeps no more than the pass.
        EXPECT_GE(booked * 1000, bookedMs - passIntervalMs - 1000) << story();
        EXPECT_LE(bookedBefore * 1000, passIntervalMs + 1000);
    }
    // Nothing booked to the page while the browser was not in front.
    EXPECT_LE((siteSeconds(longSite) - bookedBeforeTheStretches) * 1000,
              inFrontMs + 2000 * static_cast<qint64>(inFront.size()));
}

// With "Ignore private browser windows" on, a private window the extension may run in is booked to the
// browser's private time: its page's address and title never reach the history.
TEST_P(BrowserExtensionTest, APrivateWindowIsBookedAsPrivateWithoutItsPage)
{
    leavePrivateWindowsOut();
    program = launch();
    ASSERT_TRUE(program->waitForStarted(5000));
    ASSERT_TRUE(waitForLog(QStringLiteral("Started in"), 30000)) << story();
    launchBrowser(QStringLiteral("http://%1/").arg(privateSite), true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return privateSeconds() >= 4; }, 180000)) << story();
    saveScreen(QString::fromStdString("browser-extension-" + GetParam().name + "-private.png"));

    ::kill(static_cast<pid_t>(program->processId()), SIGTERM);
    ASSERT_TRUE(program->waitForFinished(15000));
    EXPECT_GE(privateSeconds(), 4);
    const QMap<QString, qint64> seconds = secondsByActivity(GetParam().bundleId);
    for (const QString& title : seconds.keys())
        EXPECT_FALSE(title.contains(QStringLiteral("example.org"))) << title.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Browsers, BrowserExtensionTest, ::testing::ValuesIn(browserCases), TestNames::ByName());

// Chromium puts no mark on an incognito window that the program could see (chromium 156 on X11): only the
// extension tells it, and it tells nothing on a return to the window before its next report. With private
// windows left out, what it once told holds for the window's whole life: after every return, the window's
// title and address reach none of the program's files. A page in a normal window that calls itself what a
// new incognito tab is called takes nothing from its site for good.
class IncognitoWindowTest : public BrowserExtensionTest {};

TEST_P(IncognitoWindowTest, LeavesNothingBehindAfterEveryReturnAndAPageCannotPassForIt)
{
    const QByteArray secret = privateSite.toUtf8();
    leavePrivateWindowsOut();
    program = launch();
    ASSERT_TRUE(program->waitForStarted(5000));
    ASSERT_TRUE(waitForLog(QStringLiteral("Started in"), 30000)) << story();
    launchBrowser(QStringLiteral("http://%1/").arg(firstSite));
    ASSERT_TRUE(QTest::qWaitFor([&] { return siteSeconds(firstSite) >= 2; }, 180000)) << story();
    const std::optional<xcb_window_t> normalWindow = windowTitled(firstSite);
    ASSERT_TRUE(normalWindow);

    // Opened straight on its address, as "Open link in incognito window" does: a second start of the
    // browser hands the window to the running one.
    QProcess opener;
    opener.setProcessEnvironment(browserEnvironment());
    opener.start(QStandardPaths::findExecutable(GetParam().executable),
                 {QStringLiteral("--no-sandbox"), QStringLiteral("--user-data-dir=") + browserProfile(),
                  QStringLiteral("--incognito"), QStringLiteral("http://%1/agenda").arg(privateSite)});
    ASSERT_TRUE(opener.waitForFinished(30000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return windowTitled(privateSite).has_value(); }, 30000)) << story();
    const xcb_window_t incognito = *windowTitled(privateSite);
    ASSERT_TRUE(activate(incognito));
    ASSERT_TRUE(QTest::qWaitFor([&] { return privateSeconds() >= 2; }, 30000)) << story();

    const xcb_window_t notes = otherProgramWindow();
    for (int away = 0; away < 3; ++away) {
        SCOPED_TRACE(away);
        ASSERT_TRUE(activate(notes));
        QTest::qWait(20000);
        const qint64 before = privateSeconds();
        ASSERT_TRUE(activate(incognito));
        ASSERT_TRUE(QTest::qWaitFor([&] { return privateSeconds() >= before + 3; }, 30000)) << story();
        EXPECT_FALSE(dataFolderBytes().contains(secret));
    }
    saveScreen(QStringLiteral("browser-extension-Chromium-incognito.png"));

    // The normal window's page calls itself "New Incognito Tab" for 3 s, then takes its own title.
    ASSERT_TRUE(activate(*normalWindow));
    const qint64 privateBefore = privateSeconds();
    pages.goTo(QStringLiteral("http://%1%2").arg(workSite, QString::fromStdString(incognitoTitledPath)), firstSite);
    ASSERT_TRUE(QTest::qWaitFor([&] { return windowTitled(workSite).has_value(); }, 30000)) << story();
    const qint64 workBefore = siteSeconds(workSite);
    ASSERT_TRUE(QTest::qWaitFor([&] { return siteSeconds(workSite) >= workBefore + 5; }, 30000)) << story();
    // At most the seconds the page showed the mark before its report came.
    EXPECT_LE(privateSeconds() - privateBefore, 3);

    ::kill(static_cast<pid_t>(program->processId()), SIGTERM);
    ASSERT_TRUE(program->waitForFinished(15000));
    EXPECT_GE(privateSeconds(), 11);
    const QByteArray stored = dataFolderBytes();
    EXPECT_FALSE(stored.contains(secret));
    EXPECT_TRUE(stored.contains(workSite.toUtf8()));
}

INSTANTIATE_TEST_SUITE_P(Browsers, IncognitoWindowTest, ::testing::Values(browserCases[1]), TestNames::ByName());

} // namespace
