// What keeps the user's data private and single-handed: one copy per data folder, owner-only
// settings and log files, and the question asked about a damaged database.
#include "FakeDialogs.h"
#include "TestNames.h"
#include "TestSupport.h"

#include "app/DataFolderLock.h"
#include "app/ExitFlush.h"
#include "app/RollingLog.h"
#include "app/StorageQuestion.h"
#include "core/Localizer.h"
#include "core/Log.h"
#include "core/database/FilePermissions.h"
#include "platform/UserDefaults.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

#include <spdlog/spdlog.h>
#include <sys/stat.h>

namespace {

TEST(DataFolderLock, OneProcessHoldsTheFolderAtATime)
{
    QTemporaryDir home;
    const QString folder = home.filePath(QStringLiteral("data/Zentalo"));
    auto first = std::make_unique<DataFolderLock>(folder);
    EXPECT_EQ(first->tryLock(), DataFolderLock::Outcome::acquired);
    EXPECT_EQ(FilePermissions::mode(folder), 0700);
    EXPECT_EQ(FilePermissions::mode(first->path()), 0600);

    // Another opening of the lock file is another holder, just as another process is.
    DataFolderLock second(folder);
    EXPECT_EQ(second.tryLock(), DataFolderLock::Outcome::heldElsewhere);
    EXPECT_FALSE(second.isHeld());
    first.reset();
    EXPECT_EQ(second.tryLock(), DataFolderLock::Outcome::acquired);
}

TEST(PrivateFiles, TheSettingsFolderAndFileAreOwnerOnlyFromTheStart)
{
    const TestSupport::ScopedUmask open(0);
    QTemporaryDir home;
    const QString path = home.filePath(QStringLiteral("config/Zentalo/Zentalo.conf"));
    std::unique_ptr<QSettings> settings = UserDefaults::open(path);
    EXPECT_EQ(FilePermissions::mode(QFileInfo(path).absolutePath()), 0700);
    // The configuration folder made on the way is the user's alone too: nobody else can move the
    // settings folder away and put another in its place.
    EXPECT_EQ(FilePermissions::mode(home.filePath(QStringLiteral("config"))), 0700);
    EXPECT_EQ(FilePermissions::mode(path), 0600);
    settings->setValue(QStringLiteral("supportMailAddress"), QStringLiteral("me@example.org"));
    settings->sync();
    EXPECT_EQ(settings->status(), QSettings::NoError);
    EXPECT_EQ(FilePermissions::mode(path), 0600);

    // A file an earlier version left readable by others is narrowed.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0644), 0);
    settings = UserDefaults::open(path);
    EXPECT_EQ(FilePermissions::mode(path), 0600);
    EXPECT_EQ(settings->value(QStringLiteral("supportMailAddress")).toString(), QStringLiteral("me@example.org"));
}

TEST(PrivateFiles, TheLogFilesAreOwnerOnly)
{
    const TestSupport::ScopedUmask open(0);
    QTemporaryDir home;
    const QString folder = home.filePath(QStringLiteral("Logs"));
    std::shared_ptr<spdlog::logger> logger = RollingLog::create(folder);
    ASSERT_TRUE(logger);
    logger->info("a line");
    logger->flush();
    EXPECT_EQ(FilePermissions::mode(folder), 0700);
    const QStringList files = QDir(folder).entryList(QDir::Files);
    ASSERT_EQ(files.size(), 1);
    EXPECT_EQ(FilePermissions::mode(QDir(folder).filePath(files.first())), 0600);
}

StorageIssue damagedWithBackup()
{
    StorageIssue issue;
    issue.kind = StorageIssue::Kind::damaged;
    issue.finding = QStringLiteral("database disk image is malformed");
    issue.keptAsidePath =
        QStringLiteral("/home/ada/.local/share/Zentalo/UserDatabase_damaged_2026-03-10_11-00-00.sqlite");
    RestorableBackup backup;
    backup.path = QStringLiteral("/home/ada/.local/share/Zentalo/Backup.sqlite");
    backup.written = 1773100000;
    backup.latestSpanStart = 1773099000;
    issue.backup = backup;
    return issue;
}

TEST(StorageQuestion, OffersTheBackupWithItsDateAndWhatIsMissing)
{
    const StorageIssue issue = damagedWithBackup();
    const Alert alert = StorageQuestion::alertFor(issue);
    EXPECT_EQ(alert.message, Localizer::text(QStringLiteral("storage.damaged.message")));
    EXPECT_TRUE(alert.informativeText.contains(issue.keptAsidePath));
    EXPECT_TRUE(alert.informativeText.contains(
        QLocale().toString(QDateTime::fromSecsSinceEpoch(issue.backup->latestSpanStart), QLocale::ShortFormat)));
    EXPECT_EQ(StorageQuestion::choicesFor(issue),
              (QList<StorageQuestion::Choice>{StorageQuestion::Choice::restoreBackup,
                                              StorageQuestion::Choice::startEmpty, StorageQuestion::Choice::later}));
    ASSERT_EQ(alert.buttonTitles.size(), 3);
    EXPECT_EQ(alert.buttonTitles.at(2), Localizer::text(QStringLiteral("storage.later")));
    // Neither key takes a way that changes the files.
    EXPECT_EQ(alert.answerForKey(Qt::Key_Escape), AlertAnswer::thirdButton);
    EXPECT_EQ(alert.answerForKey(Qt::Key_Return), AlertAnswer::thirdButton);
}

TEST(StorageQuestion, WithoutASoundBackupOrAMovedFileLessIsOffered)
{
    StorageIssue issue = damagedWithBackup();
    issue.backup.reset();
    issue.damagedBackups = {QStringLiteral("/home/ada/.local/share/Zentalo/Backup.sqlite")};
    EXPECT_EQ(StorageQuestion::choicesFor(issue),
              (QList<StorageQuestion::Choice>{StorageQuestion::Choice::startEmpty, StorageQuestion::Choice::later}));
    EXPECT_TRUE(StorageQuestion::alertFor(issue).informativeText.contains(
        Localizer::text(QStringLiteral("storage.backup.damaged"))));
    // A damaged file still in its place is never replaced by an empty one.
    issue.keptAsidePath.clear();
    EXPECT_EQ(StorageQuestion::choicesFor(issue), QList<StorageQuestion::Choice>{StorageQuestion::Choice::later});
}

// The file a death test's child writes. The child runs the test again from its start, with a
// temporary folder of its own: the parent's path reaches it through the environment.
struct MarkerPath {
    explicit MarkerPath(const QTemporaryDir& folder)
    {
        const QByteArray inherited = qgetenv(variable);
        path = inherited.isEmpty() ? folder.filePath(QStringLiteral("written")) : QString::fromLocal8Bit(inherited);
        owner = inherited.isEmpty();
        if (owner)
            qputenv(variable, path.toLocal8Bit());
    }
    ~MarkerPath()
    {
        if (owner)
            qunsetenv(variable);
    }
    // What the flush under test does: it writes the file.
    std::function<void()> writer() const
    {
        return [target = path] {
            QFile file(target);
            if (file.open(QIODevice::WriteOnly))
                file.write("written");
        };
    }

    static constexpr const char* variable = "ZENTALO_TEST_EXIT_MARKER";
    QString path;
    bool owner = false;
};

// Qt ends the process with exit() when the display goes away; what was buffered is written first.
TEST(ExitFlushDeathTest, AnExitFromInsideTheProgramWritesFirst)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    QTemporaryDir folder;
    const MarkerPath marker(folder);
    EXPECT_EXIT(
        {
            const ExitFlush flush(marker.writer());
            std::exit(1);
        },
        ::testing::ExitedWithCode(1), "");
    EXPECT_TRUE(QFileInfo::exists(marker.path));
}

TEST(ExitFlushDeathTest, AnOrdinaryEndRunsNothing)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    QTemporaryDir folder;
    const MarkerPath marker(folder);
    EXPECT_EXIT(
        {
            {
                const ExitFlush flush(marker.writer());
            }
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_FALSE(QFileInfo::exists(marker.path));
}

} // namespace

// Qt warns that the display connection broke right before its exit(); the flush runs at that warning,
// while everything it uses is whole. Any other warning leaves it to the exit.
struct WarningCase {
    const char* name;
    const char* warning;
    // 3: the file was written before the exit; 1: not yet.
    int exitCode;
};

class ExitFlushWarningDeathTest : public ::testing::TestWithParam<WarningCase> {};

TEST_P(ExitFlushWarningDeathTest, OnlyTheBrokenDisplayWarningWritesBeforeTheExit)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    QTemporaryDir folder;
    const MarkerPath marker(folder);
    const char* warning = GetParam().warning;
    EXPECT_EXIT(
        {
            const ExitFlush flush(marker.writer());
            qWarning("%s", warning);
            std::exit(QFileInfo::exists(marker.path) ? 3 : 1);
        },
        ::testing::ExitedWithCode(GetParam().exitCode), "");
    // At the exit at the latest.
    EXPECT_TRUE(QFileInfo::exists(marker.path));
}

INSTANTIATE_TEST_SUITE_P(
    Warnings, ExitFlushWarningDeathTest,
    ::testing::Values(WarningCase{"BrokenDisplay", "The X11 connection broke (error 1). Did the X11 server die?", 3},
                      WarningCase{"OtherWarning", "QXcbConnection: XCB error: 3 (BadWindow)", 1}),
    TestNames::ByName());
