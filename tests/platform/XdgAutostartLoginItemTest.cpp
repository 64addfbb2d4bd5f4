#include "platform/XdgAutostartLoginItem.h"
#include "LogCapture.h"
#include "TestNames.h"
#include "TestSupport.h"
#include "core/NotificationCenter.h"
#include "core/State.h"
#include "core/database/FilePermissions.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The autostart folder of the test run: the test main points XDG_CONFIG_HOME at a private folder.
QString autostartEntry()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/autostart/zentalo.desktop");
}

QString readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QString readEntry()
{
    return readFile(autostartEntry());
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

namespace {

bool makeFolder(const QString& path, mode_t mode)
{
    const QByteArray native = QFile::encodeName(path);
    return ::mkdir(native.constData(), mode) == 0 && ::chmod(native.constData(), mode) == 0;
}

bool writeFile(const QString& path, const QByteArray& contents, mode_t mode)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size() && file.flush() &&
           ::chmod(QFile::encodeName(path).constData(), mode) == 0;
}

// Permission bits as ls and chmod write them ("700"), so that a failure reads at a glance.
std::string octalMode(const QString& path)
{
    return QString::number(FilePermissions::mode(path), 8).toStdString();
}

struct UmaskCase {
    const char* name;
    mode_t mask;
};

void PrintTo(const UmaskCase& umask, std::ostream* out)
{
    *out << umask.name << " (" << std::oct << umask.mask << std::dec << ")";
}

class AutostartEntryModes : public ::testing::TestWithParam<UmaskCase> {
protected:
    const TestSupport::ScopedUmask umask{GetParam().mask};
    QTemporaryDir home;
};

} // namespace

// The entry runs at every login: whatever the umask, only its user can change it or what holds it.
TEST_P(AutostartEntryModes, NewFoldersAre0700AndTheEntry0600)
{
    const QString config = home.filePath(QStringLiteral("config"));
    const QString folder = config + QStringLiteral("/autostart");
    XdgAutostartLoginItem item(QStringLiteral("/opt/zentalo/bin/zentalo"), folder);
    ASSERT_TRUE(item.activate());
    EXPECT_EQ(octalMode(config), "700");
    EXPECT_EQ(octalMode(folder), "700");
    EXPECT_EQ(octalMode(item.entryPath()), "600");
    EXPECT_TRUE(readFile(item.entryPath()).contains(QStringLiteral("\nExec=\"/opt/zentalo/bin/zentalo\"\n")));
}

// A folder the user or the desktop made keeps the modes they gave it; an entry an earlier version left
// open to others is replaced by an owner-only one.
TEST_P(AutostartEntryModes, AnExistingFolderKeepsItsModesAndAnOpenEntryIsNarrowed)
{
    const QString folder = home.filePath(QStringLiteral("autostart"));
    ASSERT_TRUE(makeFolder(folder, 0755));
    XdgAutostartLoginItem item(QStringLiteral("/opt/zentalo/bin/zentalo"), folder);
    ASSERT_TRUE(writeFile(item.entryPath(), "[Desktop Entry]\nExec=zentalo\n", 0666));
    ASSERT_TRUE(item.activate());
    EXPECT_EQ(octalMode(folder), "755");
    EXPECT_EQ(octalMode(item.entryPath()), "600");
    EXPECT_TRUE(readFile(item.entryPath()).contains(QStringLiteral("\nExec=\"/opt/zentalo/bin/zentalo\"\n")));
}

INSTANTIATE_TEST_SUITE_P(Umasks, AutostartEntryModes,
                         ::testing::Values(UmaskCase{"none", 0000}, UmaskCase{"usual", 0022},
                                           UmaskCase{"ownerOnly", 0077}, UmaskCase{"noOwnerWrite", 0277}),
                         TestNames::ByName());

namespace {

// What happens in a folder, by name, as inotify tells it.
class FolderEvents {
public:
    explicit FolderEvents(const QString& folder) : m_descriptor(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        constexpr uint32_t watched =
            IN_CREATE | IN_OPEN | IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE;
        m_watching =
            m_descriptor >= 0 && ::inotify_add_watch(m_descriptor, QFile::encodeName(folder).constData(), watched) >= 0;
    }
    ~FolderEvents()
    {
        if (m_descriptor >= 0)
            ::close(m_descriptor);
    }
    FolderEvents(const FolderEvents&) = delete;
    FolderEvents& operator=(const FolderEvents&) = delete;

    bool isWatching() const { return m_watching; }

    struct Event {
        uint32_t mask;
        uint32_t cookie;
        QString name;
    };
    // The events queued so far, in the order they happened.
    std::vector<Event> read() const
    {
        std::vector<Event> events;
        alignas(inotify_event) char buffer[16384];
        ssize_t length;
        while ((length = ::read(m_descriptor, buffer, sizeof buffer)) > 0) {
            for (ssize_t offset = 0; offset < length;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
                events.push_back({event->mask, event->cookie, QFile::decodeName(event->len ? event->name : "")});
                offset += ssize_t(sizeof(inotify_event) + event->len);
            }
        }
        return events;
    }

private:
    int m_descriptor;
    bool m_watching = false;
};

} // namespace

// A login that reads the entry while it is being replaced finds the old entry or the new one, never a
// part: the new entry is written whole under another name in the same folder and then renamed over it.
TEST(XdgAutostartReplacement, TheEntryIsNeverWrittenInPlace)
{
    QTemporaryDir home;
    const QString folder = home.filePath(QStringLiteral("autostart"));
    ASSERT_TRUE(makeFolder(folder, 0700));
    XdgAutostartLoginItem item(QStringLiteral("/opt/zentalo/bin/zentalo"), folder);
    const QByteArray old = "[Desktop Entry]\nType=Application\nExec=\"/usr/bin/zentalo\"\n";
    ASSERT_TRUE(writeFile(item.entryPath(), old, 0600));
    QFile oldEntry(item.entryPath());
    ASSERT_TRUE(oldEntry.open(QIODevice::ReadOnly));

    const FolderEvents events(folder);
    ASSERT_TRUE(events.isWatching());
    ASSERT_TRUE(item.activate());

    QString temporary;
    bool writtenWhole = false;
    bool renamedOver = false;
    for (const FolderEvents::Event& event : events.read()) {
        if (event.name == QStringLiteral("zentalo.desktop")) {
            // The entry's name is only ever given to a finished file.
            EXPECT_EQ(event.mask & ~IN_ISDIR, uint32_t(IN_MOVED_TO)) << "event " << std::hex << event.mask;
            renamedOver = true;
            EXPECT_TRUE(writtenWhole);
            continue;
        }
        if (event.mask & IN_CREATE)
            temporary = event.name;
        EXPECT_EQ(event.name, temporary);
        if (event.mask & IN_CLOSE_WRITE)
            writtenWhole = true;
    }
    EXPECT_TRUE(renamedOver);
    EXPECT_TRUE(temporary.startsWith(QLatin1Char('.')) && !temporary.endsWith(QStringLiteral(".desktop")))
        << temporary.toStdString();

    // The old file was never touched: a reader that opened it still reads it whole.
    EXPECT_EQ(oldEntry.readAll(), old);
    EXPECT_TRUE(readFile(item.entryPath()).contains(QStringLiteral("\nExec=\"/opt/zentalo/bin/zentalo\"\n")));
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("zentalo.desktop")});
}

// When the entry cannot be put in place, the failure is logged, what was there stays and no temporary
// file is left behind.
TEST(XdgAutostartReplacement, AFailedReplacementLeavesNothingBehind)
{
    QTemporaryDir home;
    const QString folder = home.filePath(QStringLiteral("autostart"));
    ASSERT_TRUE(makeFolder(folder, 0700));
    XdgAutostartLoginItem item(QStringLiteral("/opt/zentalo/bin/zentalo"), folder);
    // A folder where the entry should be: nothing can be renamed over it.
    ASSERT_TRUE(makeFolder(item.entryPath(), 0700));

    const LogCapture log;
    EXPECT_FALSE(item.activate());
    EXPECT_TRUE(log.lines().filter(QStringLiteral("~x~> Can't write autostart entry: ") + item.entryPath()).size() == 1)
        << log.text();
    EXPECT_TRUE(QFileInfo(item.entryPath()).isDir());
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("zentalo.desktop")});
}
