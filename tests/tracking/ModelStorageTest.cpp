// No tracked second is lost to the disk: writes that fail keep their spans until they succeed, a
// damaged database is moved aside and the last sound backup offered back, and a database that lost
// its history never takes its backup with it.
#include "ModelFixture.h"

#include "LogCapture.h"
#include "StorageFaults.h"

#include "core/State.h"
#include "core/database/DatabaseConnection.h"
#include "core/database/DatabaseCursor.h"
#include "core/database/StorageHealth.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using StorageFaults::Damage;

namespace {

QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class ModelStorageTest : public ::testing::Test, public ModelFixture {
protected:
    // Keeps the application in front for the seconds, with a pass every three seconds: each pass
    // comes as another window of it (another process) comes to the front.
    void track(const QString& className, const QString& title, qint64 seconds)
    {
        desktop.activate(className, ++m_pid, title);
        for (qint64 done = 0; done < seconds; done += 3) {
            clock.advance(std::min<qint64>(3, seconds - done));
            desktop.activate(className, ++m_pid, title);
        }
        m_tracked += seconds;
    }

    // Seconds stored in the user database at the path (the program's own when empty).
    qint64 storedSeconds(const QString& path = {})
    {
        DatabaseConnection connection(path.isEmpty() ? userDatabasePath() : path);
        if (!connection.open())
            return -1;
        return StorageHealth::historySeconds(connection).value_or(-1);
    }

    // Tracks a while and writes it, so that the first periodic backup holds that history.
    void trackWithABackup()
    {
        track(QStringLiteral("Editor"), QStringLiteral("notes.txt"), 30);
        ASSERT_TRUE(model->saveCache());
        ASSERT_TRUE(QFileInfo::exists(backupPath()));
    }

    QString backupPath() const { return QDir(programFolder()).filePath(QStringLiteral("Backup.sqlite")); }
    QStringList filesLike(const QString& pattern) const
    {
        return QDir(programFolder()).entryList({pattern}, QDir::Files, QDir::Name);
    }

    qint64 m_tracked = 0;
    qint64 m_pid = 5000;
};

// Every way a write of history fails gives the same answer: the spans stay, and once the write can
// succeed again every second is stored.
enum class WriteFault { lockedElsewhere, readOnlyFolder, fullDisk };

class FailedWriteTest : public ModelStorageTest, public ::testing::WithParamInterface<WriteFault> {};

TEST_P(FailedWriteTest, KeepsEverySecondUntilTheWriteSucceeds)
{
    std::unique_ptr<StorageFaults::SmallDisk> disk;
    ModelServices made = services();
    if (GetParam() == WriteFault::fullDisk) {
        disk = std::make_unique<StorageFaults::SmallDisk>(8 * 1024 * 1024);
        if (!disk->isReady())
            GTEST_SKIP() << "a small disk needs the superuser";
        made.programFolder = QDir(disk->path()).filePath(QStringLiteral("Zentalo"));
    }
    start(std::move(made));
    const QString database = model->zentaloApplicationSupportPath() + QStringLiteral("/UserDatabase.sqlite");
    track(QStringLiteral("Editor"), QStringLiteral("notes.txt"), 12);
    ASSERT_TRUE(model->saveCache());

    {
        std::unique_ptr<DatabaseConnection> holder;
        std::unique_ptr<StorageFaults::ReadOnlyFolder> readOnly;
        switch (GetParam()) {
        case WriteFault::lockedElsewhere:
            holder = std::make_unique<DatabaseConnection>(database);
            ASSERT_TRUE(holder->open() && holder->beginExclusiveTransaction());
            break;
        case WriteFault::readOnlyFolder:
            readOnly = std::make_unique<StorageFaults::ReadOnlyFolder>(model->zentaloApplicationSupportPath());
            ASSERT_TRUE(readOnly->isReadOnly());
            break;
        case WriteFault::fullDisk:
            ASSERT_TRUE(disk->fill());
            break;
        }
        LogCapture log;
        // Windows never seen before: their applications and activities cannot be stored either.
        for (int minute = 0; minute < 3; ++minute) {
            track(QStringLiteral("Viewer"), QStringLiteral("plan %1.pdf").arg(minute), 21);
            track(QStringLiteral("Editor"), QStringLiteral("notes.txt"), 21);
            model->saveCache();
        }
        if (GetParam() == WriteFault::fullDisk)
            disk->free();
    }
    EXPECT_TRUE(model->saveCache());
    EXPECT_EQ(storedSeconds(database), m_tracked);
    // The new titles were stored with their time.
    DatabaseConnection check(database);
    ASSERT_TRUE(check.open());
    DatabaseCursor titles =
        check.query(QStringLiteral("SELECT COUNT(*) FROM Activities WHERE title LIKE 'plan %.pdf';"));
    ASSERT_TRUE(titles.next());
    EXPECT_EQ(titles.int64Value(0), 3);
}

INSTANTIATE_TEST_SUITE_P(ModelStorageTest, FailedWriteTest,
                         ::testing::Values(WriteFault::lockedElsewhere, WriteFault::readOnlyFolder,
                                           WriteFault::fullDisk),
                         [](const ::testing::TestParamInfo<WriteFault>& info) {
                             switch (info.param) {
                             case WriteFault::lockedElsewhere:
                                 return std::string("LockedElsewhere");
                             case WriteFault::readOnlyFolder:
                                 return std::string("ReadOnlyFolder");
                             case WriteFault::fullDisk:
                                 return std::string("FullDiskWithNewTitles");
                             }
                             return std::string("Unknown");
                         });

// A damaged database found at start: moved aside byte for byte, the backup offered and restored, and
// tracking goes on in the restored database.
class DamagedAtStartTest : public ModelStorageTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedAtStartTest, IsKeptAsideAndTheBackupRestored)
{
    start();
    trackWithABackup();
    const qint64 backedUp = storedSeconds();
    track(QStringLiteral("Editor"), QStringLiteral("notes.txt"), 9);
    stop();
    ASSERT_TRUE(StorageFaults::damageFile(userDatabasePath(), GetParam()));
    const QByteArray damaged = contentOf(userDatabasePath());

    LogCapture log;
    start();
    // Found as the database is opened, before anything reads it: told in one error line.
    ASSERT_TRUE(model->storageIssue());
    const QStringList errors = log.lines().filter(QRegularExpression(QStringLiteral("^~x~> ")));
    ASSERT_EQ(errors.size(), 1) << log.text();
    EXPECT_TRUE(errors.first().startsWith(QStringLiteral("~x~> The user database is damaged: "))) << log.text();
    const StorageIssue issue = *model->storageIssue();
    EXPECT_EQ(issue.kind, StorageIssue::Kind::damaged);
    EXPECT_FALSE(issue.finding.isEmpty());
    EXPECT_FALSE(model->isTracking());
    ASSERT_FALSE(issue.keptAsidePath.isEmpty());
    EXPECT_TRUE(QFileInfo(issue.keptAsidePath).fileName().startsWith(QStringLiteral("UserDatabase_damaged_")));
    EXPECT_EQ(contentOf(issue.keptAsidePath), damaged);
    ASSERT_TRUE(issue.backup);
    EXPECT_EQ(issue.backup->path, QFileInfo(backupPath()).canonicalFilePath());
    EXPECT_EQ(issue.backup->historySeconds, backedUp);
    const QString logged = log.lines().join(QLatin1Char('\n'));
    EXPECT_TRUE(logged.contains(QStringLiteral("damaged"))) << logged.toStdString();
    EXPECT_TRUE(logged.contains(issue.keptAsidePath)) << logged.toStdString();
    // Found once: the look after the window is up finds nothing new.
    QSignalSpy found(model.get(), &Model::storageIssueFound);
    model->inspectStorage();
    EXPECT_EQ(found.count(), 0);

    ASSERT_TRUE(model->restoreBackup());
    EXPECT_FALSE(model->storageIssue());
    EXPECT_TRUE(model->isTracking());
    EXPECT_EQ(storedSeconds(), backedUp);
    EXPECT_EQ(contentOf(issue.keptAsidePath), damaged);
    track(QStringLiteral("Editor"), QStringLiteral("notes.txt"), 15);
    ASSERT_TRUE(model->saveCache());
    EXPECT_EQ(storedSeconds(), backedUp + 15);
}

TEST_P(DamagedAtStartTest, ADamagedBackupIsNotOffered)
{
    start();
    trackWithABackup();
    stop();
    ASSERT_TRUE(StorageFaults::damageFile(userDatabasePath(), GetParam()));
    ASSERT_TRUE(StorageFaults::damageFile(backupPath(), Damage::text));

    start();
    model->inspectStorage();
    ASSERT_TRUE(model->storageIssue());
    EXPECT_FALSE(model->storageIssue()->backup);
    EXPECT_EQ(model->storageIssue()->damagedBackups, QStringList{QFileInfo(backupPath()).canonicalFilePath()});
    EXPECT_FALSE(model->restoreBackup());

    // Starting afresh keeps both damaged files and tracks into a new database with the defaults.
    ASSERT_TRUE(model->startWithEmptyDatabase());
    EXPECT_TRUE(model->isTracking());
    EXPECT_EQ(filesLike(QStringLiteral("UserDatabase_damaged_*")).size(), 1);
    EXPECT_FALSE(model->findContainers().isEmpty());
    track(QStringLiteral("Editor"), QStringLiteral("notes.txt"), 12);
    ASSERT_TRUE(model->saveCache());
    EXPECT_EQ(storedSeconds(), 12);
}

INSTANTIATE_TEST_SUITE_P(ModelStorageTest, DamagedAtStartTest,
                         ::testing::Values(Damage::middle, Damage::header, Damage::text),
                         [](const ::testing::TestParamInfo<Damage>& info) {
                             return StorageFaults::damageName(info.param).toStdString();
                         });

TEST_F(ModelStorageTest, UntilTheUserChoosesNothingIsTrackedAndNothingIsLost)
{
    start();
    trackWithABackup();
    stop();
    ASSERT_TRUE(StorageFaults::damageFile(userDatabasePath(), Damage::header));
    start();
    model->inspectStorage();
    ASSERT_TRUE(model->storageIssue());
    track(QStringLiteral("Editor"), QStringLiteral("notes.txt"), 30);
    EXPECT_FALSE(model->isTracking());
    EXPECT_TRUE(model->findRules().isEmpty());
    model->saveCache();
    EXPECT_TRUE(model->storageIssue());
    // Nothing was made where the damaged file was.
    EXPECT_FALSE(QFileInfo::exists(userDatabasePath()));
}

TEST_F(ModelStorageTest, DamageFoundByAWriteIsHandledOnceAndTheUnwrittenSecondsReachTheRestoredDatabase)
{
    start();
    trackWithABackup();
    const qint64 backedUp = storedSeconds();
    QSignalSpy found(model.get(), &Model::storageIssueFound);
    // The month's table now starts on a page the file does not have: every write into it fails. The
    // schema's version moves on, so the program's connection reads the schema again.
    const qint64 version = countRows(QStringLiteral("PRAGMA schema_version;"));
    ASSERT_GT(version, 0);
    ASSERT_TRUE(runOnUserDatabase(QStringLiteral("PRAGMA writable_schema=ON; UPDATE sqlite_master SET rootpage=99999 "
                                                 "WHERE name='z_HistoryLog_2026_3'; PRAGMA schema_version=%1; "
                                                 "PRAGMA writable_schema=OFF;")
                                      .arg(version + 1)));
    LogCapture log;
    track(QStringLiteral("Editor"), QStringLiteral("notes.txt"), 24);
    for (int flush = 0; flush < 3; ++flush)
        model->saveCache();
    ASSERT_TRUE(QTest::qWaitFor([&found] { return found.count() > 0; }, 5000));
    QTest::qWait(50);
    EXPECT_EQ(found.count(), 1);
    ASSERT_TRUE(model->storageIssue());
    EXPECT_FALSE(model->storageIssue()->keptAsidePath.isEmpty());
    int damageLines = 0;
    for (const QString& line : log.lines())
        damageLines += line.contains(QStringLiteral("The user database is damaged")) ? 1 : 0;
    EXPECT_EQ(damageLines, 1) << log.lines().join(QLatin1Char('\n')).toStdString();

    ASSERT_TRUE(model->restoreBackup());
    EXPECT_EQ(storedSeconds(), backedUp + 24);
}

TEST_F(ModelStorageTest, DamageTheBackupCheckFindsIsHandledToo)
{
    start();
    trackWithABackup();
    track(QStringLiteral("Editor"), QStringLiteral("notes.txt"), 12);
    // An index that no longer matches its table: only the full check before a backup sees it.
    ASSERT_TRUE(runOnUserDatabase(
        QStringLiteral("CREATE TABLE Junk(a, b); CREATE INDEX junk_a ON Junk(a); INSERT INTO Junk VALUES(1,2),(3,4);"
                       "PRAGMA writable_schema=ON; UPDATE sqlite_master SET sql='CREATE INDEX junk_a ON Junk(b)' "
                       "WHERE name='junk_a'; PRAGMA writable_schema=OFF;")));
    clock.advance(2 * 86400);
    QSignalSpy found(model.get(), &Model::storageIssueFound);
    model->saveCache();
    ASSERT_TRUE(QTest::qWaitFor([&found] { return found.count() > 0; }, 5000));
    EXPECT_EQ(model->storageIssue()->kind, StorageIssue::Kind::damaged);
}

// The issue's first finding: the database emptied or deleted while its backup holds the history.
enum class Loss { emptied, deleted };

class MissingHistoryTest : public ModelStorageTest, public ::testing::WithParamInterface<Loss> {
protected:
    void loseTheDatabase()
    {
        stop();
        if (GetParam() == Loss::deleted) {
            ASSERT_TRUE(QFile::remove(userDatabasePath()));
        } else {
            QFile file(userDatabasePath());
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        }
        start();
        model->inspectStorage();
    }
};

TEST_P(MissingHistoryTest, IsReportedAndTheBackupCanBeRestored)
{
    start();
    trackWithABackup();
    const qint64 backedUp = storedSeconds();
    loseTheDatabase();
    ASSERT_TRUE(model->storageIssue());
    EXPECT_EQ(model->storageIssue()->kind, StorageIssue::Kind::historyMissing);
    ASSERT_TRUE(model->storageIssue()->backup);
    EXPECT_FALSE(model->isTracking());
    ASSERT_TRUE(model->restoreBackup());
    EXPECT_EQ(storedSeconds(), backedUp);
}

TEST_P(MissingHistoryTest, AFreshStartKeepsTheBackupWithTheHistory)
{
    start();
    trackWithABackup();
    const qint64 backedUp = storedSeconds();
    loseTheDatabase();
    ASSERT_TRUE(model->storageIssue());
    ASSERT_TRUE(model->startWithEmptyDatabase());
    // A day later the new database is backed up: the old history is still there under its date.
    clock.advance(2 * 86400);
    desktop.input->releaseKey();
    track(QStringLiteral("Editor"), QStringLiteral("notes.txt"), 9);
    ASSERT_TRUE(model->saveCache());
    const QStringList kept = filesLike(QStringLiteral("Backup_*.sqlite"));
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(storedSeconds(QDir(programFolder()).filePath(kept.first())), backedUp);
    EXPECT_EQ(storedSeconds(backupPath()), 9);
    // And the next start asks nothing.
    stop();
    start();
    model->inspectStorage();
    EXPECT_FALSE(model->storageIssue());
}

INSTANTIATE_TEST_SUITE_P(ModelStorageTest, MissingHistoryTest, ::testing::Values(Loss::emptied, Loss::deleted),
                         [](const ::testing::TestParamInfo<Loss>& info) {
                             return std::string(info.param == Loss::emptied ? "Emptied" : "Deleted");
                         });

TEST_F(ModelStorageTest, ANewUserIsAskedNothing)
{
    start();
    model->inspectStorage();
    EXPECT_FALSE(model->storageIssue());
    EXPECT_TRUE(model->isTracking());
}

} // namespace
