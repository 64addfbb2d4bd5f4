// The browser extension in a real browser from Debian, with the real program, under a real window
// manager: the browser, holding the extension built into the build tree and a fresh profile, opens a
// page the test serves; the program, which only learns the page from the extension, books the time to
// the page's domain under the browser in front. Then the page moves on to a second site, whose time
// is booked to that site. The browser reaches no other computer: every page goes through the test's
// server, which stands in for the whole web as the browser's proxy.
#include "ProgramUnderOpenbox.h"

#include "TestNames.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace {

const QString firstSite = QStringLiteral("docs.example.org");
const QString secondSite = QStringLiteral("news.example.org");
const QString privateSite = QStringLiteral("bank.example.org");

// The web as the browser sees it: on 127.0.0.1 (a free port), the proxy of every address, answering
// each example.org host with a page titled after it. A page asks the server where to go next and goes
// there when the test says so.
class PageServer {
public:
    PageServer()
    {
        m_http.Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
            const std::string host = request.get_header_value("Host");
            if (host.size() < 12 || host.compare(host.size() - 12, 12, ".example.org") != 0) {
                response.status = 404;
                return;
            }
            if (request.path.size() >= 5 && request.path.compare(request.path.size() - 5, 5, "/next") == 0) {
                response.set_content(nextAddress(), "text/plain");
                return;
            }
            response.set_content(page(host), "text/html; charset=utf-8");
        });
        m_port = m_http.bind_to_any_port("127.0.0.1");
        if (m_port > 0)
            m_thread = std::thread([this] { m_http.listen_after_bind(); });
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

    // The page in the browser goes to this address.
    void goTo(const QString& address)
    {
        {
            std::lock_guard lock(m_mutex);
            m_next = address.toStdString();
        }
        m_changed.notify_all();
    }

private:
    static std::string page(const std::string& host)
    {
        return "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>" + host +
               " \xE2\x80\x93 test page</title></head><body><h1>" + host +
               "</h1><script>fetch(\"/next\").then(r => r.text()).then(a => { if (a) location.href = a; });"
               "</script></body></html>";
    }

    std::string nextAddress()
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait_for(lock, std::chrono::minutes(5), [this] { return m_stopping || !m_next.empty(); });
        return std::exchange(m_next, std::string());
    }

    httplib::Server m_http;
    std::thread m_thread;
    int m_port = -1;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::string m_next;
    bool m_stopping = false;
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

const BrowserCase browserCases[] = {
    {"Firefox", QStringLiteral("firefox-esr"), QStringLiteral("org.mozilla.firefox"), firefoxArguments},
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
        environment.insert(QStringLiteral("ZENTALO_PASS_INTERVAL_MS"), QStringLiteral("250"));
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

    void launchBrowser(const QString& address, bool privateWindow = false)
    {
        const QString profile = home.filePath(QStringLiteral("browser-profile"));
        ASSERT_TRUE(QDir().mkpath(profile));
        QProcessEnvironment browserEnvironment = environment;
        // Away from the desktop the tests run on, and without questions after an unclean end.
        browserEnvironment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                                  QStringLiteral("unix:path=") + home.filePath(QStringLiteral("no-session-bus")));
        browserEnvironment.insert(QStringLiteral("MOZ_CRASHREPORTER_DISABLE"), QStringLiteral("1"));
        browserEnvironment.insert(QStringLiteral("MOZ_DISABLE_AUTO_SAFE_MODE"), QStringLiteral("1"));
        browser = std::make_unique<QProcess>();
        browser->setProcessEnvironment(browserEnvironment);
        browser->setProcessChannelMode(QProcess::MergedChannels);
        browser->start(QStandardPaths::findExecutable(GetParam().executable),
                       GetParam().arguments({profile, pages.port(), address, privateWindow}));
        ASSERT_TRUE(browser->waitForStarted(10000));
    }

    qint64 siteSeconds(const QString& site) { return storedSeconds(GetParam().bundleId, site); }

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

// With "Ignore private browser windows" on, a private window the extension may run in is booked to the
// browser's private time: its page's address and title never reach the history.
TEST_P(BrowserExtensionTest, APrivateWindowIsBookedAsPrivateWithoutItsPage)
{
    QFile settings(home.filePath(QStringLiteral("config/Zentalo/Zentalo.conf")));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(settings).path()));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write("[General]\nignorePrivateBrowsers=true\n");
    settings.close();

    program = launch();
    ASSERT_TRUE(program->waitForStarted(5000));
    ASSERT_TRUE(waitForLog(QStringLiteral("Started in"), 30000)) << story();
    launchBrowser(QStringLiteral("http://%1/").arg(privateSite), true);
    const auto privateSeconds = [this] {
        const QMap<QString, qint64> seconds = secondsByActivity(GetParam().bundleId);
        qint64 total = 0;
        for (auto activity = seconds.cbegin(); activity != seconds.cend(); ++activity) {
            if (activity.key().endsWith(QStringLiteral(" \u2013 Private")))
                total += activity.value();
        }
        return total;
    };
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

} // namespace
