#include "platform/ApplicationIdentity.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

WindowInfo windowWithClass(const QString& instance, const QString& className)
{
    WindowInfo window;
    window.hasClassHint = true;
    window.classInstance = instance;
    window.className = className;
    window.processId = 321;
    window.windowId = 0x400001;
    return window;
}

void writeFile(const QString& path, const QByteArray& contents)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(contents);
}

ApplicationIdentity builtInIdentity()
{
    return ApplicationIdentity(ApplicationIdentity::loadWindowClassTable(ApplicationIdentity::defaultTablePath()),
                               DesktopEntries(QStringList()));
}

struct KnownWindow {
    const char* instance;
    const char* className;
    const char* identifier;
};

} // namespace

TEST(ApplicationIdentity, KnownBrowsersAndChatAppsGetTheirProfileIdentifiers)
{
    const ApplicationIdentity identity = builtInIdentity();
    // The class hints these applications really set on Linux.
    const KnownWindow table[] = {
        {"Navigator", "firefox", "org.mozilla.firefox"},
        {"Navigator", "Firefox", "org.mozilla.firefox"},
        {"Navigator", "firefox-esr", "org.mozilla.firefox"},
        {"Navigator", "firefox-beta", "org.mozilla.firefox"},
        {"Navigator", "firefox_firefox", "org.mozilla.firefox"},
        {"Navigator", "firefox-aurora", "org.mozilla.firefoxdeveloperedition"},
        {"Navigator", "firefox-dev", "org.mozilla.firefoxdeveloperedition"},
        {"Navigator", "firefoxdeveloperedition", "org.mozilla.firefoxdeveloperedition"},
        {"Navigator", "firefox-nightly", "org.mozilla.nightly"},
        {"chromium", "Chromium", "org.chromium.chromium"},
        {"chromium-browser", "Chromium-browser", "org.chromium.chromium"},
        {"chromium-browser-chromium", "Chromium-browser-chromium", "org.chromium.chromium"},
        {"google-chrome", "Google-chrome", "com.google.chrome"},
        {"crx_nckgahadagoaajjgafhacjanaoiihapd", "Google-chrome", "com.google.chrome"},
        // Channels without a profile of their own are applications of their own, named by their class.
        {"google-chrome-beta", "Google-chrome-beta", "google-chrome-beta"},
        {"google-chrome-unstable", "Google-chrome-unstable", "google-chrome-unstable"},
        {"google-chrome-dev", "Google-chrome-dev", "google-chrome-dev"},
        {"google-chrome-canary", "Google-chrome-canary", "com.google.chrome.canary"},
        {"brave-browser", "Brave-browser", "com.brave.browser"},
        {"brave", "Brave", "com.brave.browser"},
        {"brave-browser-dev", "Brave-browser-dev", "brave-browser-dev"},
        {"brave-browser-nightly", "Brave-browser-nightly", "brave-browser-nightly"},
        {"brave-browser-beta", "Brave-browser-beta", "com.brave.browser.beta"},
        {"vivaldi-stable", "Vivaldi-stable", "com.vivaldi.vivaldi"},
        {"vivaldi-snapshot", "Vivaldi-snapshot", "vivaldi-snapshot"},
        {"opera", "Opera", "com.operasoftware.opera"},
        {"opera-beta", "Opera-beta", "opera-beta"},
        {"opera-developer", "Opera-developer", "opera-developer"},
        {"yandex-browser", "Yandex-browser", "ru.yandex.desktop.yandex-browser"},
        {"yandex-browser-beta", "Yandex-browser-beta", "yandex-browser-beta"},
        {"microsoft-edge", "Microsoft-edge", "com.microsoft.edgemac"},
        {"microsoft-edge-beta", "Microsoft-edge-beta", "microsoft-edge-beta"},
        {"microsoft-edge-dev", "Microsoft-edge-dev", "microsoft-edge-dev"},
        {"slack", "Slack", "com.tinyspeck.slackmacgap"},
        {"telegram-desktop", "TelegramDesktop", "ru.keepcoder.telegram"},
        {"skype", "Skype", "com.skype.skype"},
    };
    for (const KnownWindow& known : table) {
        SCOPED_TRACE(known.className);
        EXPECT_EQ(identity.bundleIdentifier(
                      windowWithClass(QString::fromLatin1(known.instance), QString::fromLatin1(known.className))),
                  QString::fromLatin1(known.identifier));
    }
}

TEST(ApplicationIdentity, TableNamesOnlyCaptureProfileIdentifiers)
{
    const QSet<QString> profiles = {QStringLiteral("org.mozilla.firefox"),
                                    QStringLiteral("org.mozilla.firefoxdeveloperedition"),
                                    QStringLiteral("org.mozilla.nightly"),
                                    QStringLiteral("org.chromium.chromium"),
                                    QStringLiteral("com.google.chrome"),
                                    QStringLiteral("com.google.chrome.canary"),
                                    QStringLiteral("com.brave.browser"),
                                    QStringLiteral("com.brave.browser.beta"),
                                    QStringLiteral("com.vivaldi.vivaldi"),
                                    QStringLiteral("com.operasoftware.opera"),
                                    QStringLiteral("ru.yandex.desktop.yandex-browser"),
                                    QStringLiteral("com.microsoft.edgemac"),
                                    QStringLiteral("com.tinyspeck.slackmacgap"),
                                    QStringLiteral("ru.keepcoder.telegram"),
                                    QStringLiteral("com.skype.skype")};
    const auto table = ApplicationIdentity::loadWindowClassTable(ApplicationIdentity::defaultTablePath());
    ASSERT_FALSE(table.isEmpty());
    for (auto entry = table.cbegin(); entry != table.cend(); ++entry) {
        SCOPED_TRACE(entry.key().toStdString());
        EXPECT_TRUE(profiles.contains(entry.value()));
    }
}

TEST(ApplicationIdentity, MatchesTheInstanceWhenTheClassIsUnknown)
{
    const ApplicationIdentity identity = builtInIdentity();
    EXPECT_EQ(identity.bundleIdentifier(windowWithClass(QStringLiteral("Slack"), QStringLiteral("SomethingElse"))),
              QStringLiteral("com.tinyspeck.slackmacgap"));
}

TEST(ApplicationIdentity, OtherWindowsGetTheirLowerCaseClass)
{
    const ApplicationIdentity identity = builtInIdentity();
    EXPECT_EQ(identity.bundleIdentifier(
                  windowWithClass(QStringLiteral("gnome-terminal-server"), QStringLiteral("Gnome-terminal"))),
              QStringLiteral("gnome-terminal"));
    EXPECT_EQ(identity.bundleIdentifier(windowWithClass(QStringLiteral("OnlyInstance"), QString())),
              QStringLiteral("onlyinstance"));
}

TEST(ApplicationIdentity, WindowWithoutClassHintHasNoIdentifier)
{
    const ApplicationIdentity identity = builtInIdentity();
    WindowInfo bare;
    bare.processId = 77;
    EXPECT_FALSE(identity.bundleIdentifier(bare));
    EXPECT_FALSE(identity.bundleIdentifier(windowWithClass(QString(), QString())));
    const RunningApplication application = identity.applicationFor(bare);
    EXPECT_FALSE(application.bundleIdentifier);
    EXPECT_TRUE(application.localizedName.isEmpty());
    EXPECT_EQ(application.processId, 77);
}

TEST(ApplicationIdentity, BrokenOrMissingTableLoadsEmpty)
{
    QTemporaryDir folder;
    const QString broken = folder.filePath(QStringLiteral("broken.json"));
    writeFile(broken, "[1, 2");
    EXPECT_TRUE(ApplicationIdentity::loadWindowClassTable(broken).isEmpty());
    EXPECT_TRUE(ApplicationIdentity::loadWindowClassTable(folder.filePath(QStringLiteral("absent.json"))).isEmpty());

    const QString mixed = folder.filePath(QStringLiteral("mixed.json"));
    writeFile(mixed, R"({"Some-App": "com.example.some", "bad": 3})");
    const auto table = ApplicationIdentity::loadWindowClassTable(mixed);
    EXPECT_EQ(table.size(), 1);
    EXPECT_EQ(table.value(QStringLiteral("some-app")), QStringLiteral("com.example.some"));
}

class DesktopEntriesTest : public ::testing::Test {
protected:
    QString applications(int index) const { return folders[index].filePath(QStringLiteral("applications")); }

    QTemporaryDir folders[2];
};

TEST_F(DesktopEntriesTest, NamesComeFromStartupWmClassThenFileName)
{
    writeFile(applications(0) + QStringLiteral("/org.telegram.desktop.desktop"),
              "[Desktop Entry]\nType=Application\nName=Telegram Desktop\nStartupWMClass=TelegramDesktop\n"
              "[Desktop Action quit]\nName=Quit Telegram\n");
    writeFile(applications(0) + QStringLiteral("/gedit.desktop"), "[Desktop Entry]\nName=Text\\sEditor\n");
    const DesktopEntries entries({applications(0)});

    EXPECT_EQ(entries.nameForWindowClass(QStringLiteral("telegram-desktop"), QStringLiteral("telegramdesktop")),
              QStringLiteral("Telegram Desktop"));
    EXPECT_EQ(entries.nameForWindowClass(QStringLiteral("gedit"), QStringLiteral("Gedit")),
              QStringLiteral("Text Editor"));
    EXPECT_FALSE(entries.nameForWindowClass(QStringLiteral("unknown"), QStringLiteral("Unknown")));
}

TEST_F(DesktopEntriesTest, PrefersTheLocalizedName)
{
    writeFile(applications(0) + QStringLiteral("/viewer.desktop"),
              "[Desktop Entry]\nName=Viewer\nName[en]=Picture Viewer\nName[de]=Bildbetrachter\n");
    const DesktopEntries entries({applications(0)});
    EXPECT_EQ(entries.nameForWindowClass(QString(), QStringLiteral("Viewer")), QStringLiteral("Picture Viewer"));
}

TEST_F(DesktopEntriesTest, EarlierFolderWinsAndHiddenEntriesHideLaterOnes)
{
    writeFile(applications(0) + QStringLiteral("/editor.desktop"), "[Desktop Entry]\nName=My Editor\n");
    writeFile(applications(1) + QStringLiteral("/editor.desktop"), "[Desktop Entry]\nName=System Editor\n");
    writeFile(applications(0) + QStringLiteral("/removed.desktop"), "[Desktop Entry]\nName=Removed\nHidden=true\n");
    writeFile(applications(1) + QStringLiteral("/removed.desktop"), "[Desktop Entry]\nName=Still There\n");
    writeFile(applications(1) + QStringLiteral("/kde/sub.desktop"), "[Desktop Entry]\nName=Nested\n");
    const DesktopEntries entries({applications(0), applications(1)});

    EXPECT_EQ(entries.nameForWindowClass(QString(), QStringLiteral("editor")), QStringLiteral("My Editor"));
    EXPECT_FALSE(entries.nameForWindowClass(QString(), QStringLiteral("removed")));
    EXPECT_EQ(entries.nameForWindowClass(QString(), QStringLiteral("kde-sub")), QStringLiteral("Nested"));
}

TEST_F(DesktopEntriesTest, StandardLocationsStartWithXdgDataHome)
{
    const QByteArray savedHome = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", folders[0].path().toUtf8());
    writeFile(applications(0) + QStringLiteral("/zentalo-test-app.desktop"),
              "[Desktop Entry]\nName=Zentalo Test App\nStartupWMClass=ZentaloTestWindow\n");
    const DesktopEntries entries = DesktopEntries::fromStandardLocations();
    qputenv("XDG_DATA_HOME", savedHome);

    EXPECT_EQ(entries.nameForWindowClass(QString(), QStringLiteral("zentalotestwindow")),
              QStringLiteral("Zentalo Test App"));
}

TEST_F(DesktopEntriesTest, DisplayNameFallsBackToTheWindowClass)
{
    writeFile(applications(0) + QStringLiteral("/firefox.desktop"), "[Desktop Entry]\nName=Firefox Web Browser\n");
    const ApplicationIdentity identity(
        ApplicationIdentity::loadWindowClassTable(ApplicationIdentity::defaultTablePath()),
        DesktopEntries({applications(0)}));

    const RunningApplication browser =
        identity.applicationFor(windowWithClass(QStringLiteral("Navigator"), QStringLiteral("firefox")));
    EXPECT_EQ(browser.bundleIdentifier, QStringLiteral("org.mozilla.firefox"));
    EXPECT_EQ(browser.localizedName, QStringLiteral("Firefox Web Browser"));
    EXPECT_EQ(browser.processId, 321);
    EXPECT_EQ(browser.windowId, 0x400001u);

    EXPECT_EQ(identity.localizedName(windowWithClass(QStringLiteral("xterm"), QStringLiteral("XTerm"))),
              QStringLiteral("XTerm"));
}
