#include "platform/XdgAutostartLoginItem.h"
#include "core/NotificationCenter.h"
#include "core/State.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The autostart folder of the test run: the test main points XDG_CONFIG_HOME at a private folder.
QString autostartEntry()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/autostart/zentalo.desktop");
}

QString readEntry()
{
    QFile file(autostartEntry());
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

class XdgAutostartTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(qEnvironmentVariable("XDG_CONFIG_HOME").startsWith(QDir::tempPath()));
        QFile::remove(autostartEntry());
    }
    void TearDown() override { QFile::remove(autostartEntry()); }

    std::unique_ptr<State> startState(const QString& applicationId)
    {
        StateServices services;
        services.loginItem = std::make_unique<XdgAutostartLoginItem>(QStringLiteral("/opt/zentalo/bin/zentalo"));
        services.applicationId = applicationId;
        services.notificationCenter = &center;
        return std::make_unique<State>(settings, std::move(services));
    }

    QTemporaryDir dir;
    QSettings settings{dir.filePath(QStringLiteral("Zentalo.conf")), QSettings::IniFormat};
    NotificationCenter center;
};

} // namespace

TEST_F(XdgAutostartTest, ActivateWritesTheEntryAndDeactivateRemovesIt)
{
    XdgAutostartLoginItem item(QStringLiteral("/opt/zentalo/bin/zentalo"));
    EXPECT_EQ(item.entryPath(), autostartEntry());
    EXPECT_FALSE(item.isActive());
    ASSERT_TRUE(item.activate());
    EXPECT_TRUE(item.isActive());
    const QString entry = readEntry();
    EXPECT_TRUE(entry.startsWith(QStringLiteral("[Desktop Entry]\n"))) << entry.toStdString();
    EXPECT_TRUE(entry.contains(QStringLiteral("\nType=Application\n")));
    EXPECT_TRUE(entry.contains(QStringLiteral("\nExec=\"/opt/zentalo/bin/zentalo\"\n")));
    ASSERT_TRUE(item.deactivate());
    EXPECT_FALSE(QFile::exists(autostartEntry()));
    EXPECT_FALSE(item.isActive());
    // Removing what is not there is no failure.
    EXPECT_TRUE(item.deactivate());
}

TEST_F(XdgAutostartTest, HiddenEntryCountsAsOff)
{
    XdgAutostartLoginItem item(QStringLiteral("/usr/bin/zentalo"));
    QDir().mkpath(QFileInfo(autostartEntry()).path());
    QFile file(autostartEntry());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Desktop Entry]\nType=Application\nExec=zentalo\nHidden=true\n");
    file.close();
    EXPECT_FALSE(item.isActive());
}

TEST(XdgAutostartExec, PathsAreQuotedAndEscaped)
{
    const struct {
        const char* path;
        const char* exec;
    } cases[] = {
        {"/usr/bin/zentalo", R"("/usr/bin/zentalo")"},
        {"/home/a b/zentalo", R"("/home/a b/zentalo")"},
        {"/opt/$HOME/z", R"("/opt/\\$HOME/z")"},
        {"/opt/say \"hi\"/z", R"("/opt/say \\"hi\\"/z")"},
        {"/opt/100%/z", R"("/opt/100%%/z")"},
        {"/opt/back\\slash/z", R"("/opt/back\\\\slash/z")"},
        {"/opt/two\nlines/z", R"("/opt/two\nlines/z")"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(XdgAutostartLoginItem::execValue(QString::fromUtf8(c.path)), QString::fromUtf8(c.exec)) << c.path;
}

TEST_F(XdgAutostartTest, ReleaseBuildMakesAndRemovesTheEntry)
{
    auto state = startState(BuildInfo::releaseApplicationId());
    // On by default: the entry is made at start.
    EXPECT_TRUE(state->startOnLogin());
    EXPECT_TRUE(QFile::exists(autostartEntry()));
    state->setStartOnLogin(false);
    EXPECT_FALSE(QFile::exists(autostartEntry()));
    state.reset();
    // Off is remembered: a restart does not bring the entry back.
    state = startState(BuildInfo::releaseApplicationId());
    EXPECT_FALSE(state->startOnLogin());
    EXPECT_FALSE(QFile::exists(autostartEntry()));
    state->setStartOnLogin(true);
    EXPECT_TRUE(QFile::exists(autostartEntry()));
}

TEST_F(XdgAutostartTest, OtherBuildsNeverTouchTheEntry)
{
    auto state = startState(BuildInfo::applicationId());
    EXPECT_FALSE(state->startOnLogin());
    EXPECT_FALSE(QFile::exists(autostartEntry()));
    state->setStartOnLogin(true);
    EXPECT_FALSE(QFile::exists(autostartEntry()));

    // An entry the release build made stays when a development build is switched off.
    XdgAutostartLoginItem(QStringLiteral("/usr/bin/zentalo")).activate();
    state->setStartOnLogin(false);
    EXPECT_TRUE(QFile::exists(autostartEntry()));
}
