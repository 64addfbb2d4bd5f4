/*
 * Tests periodic, corruption-guarded and time-stamped backups made through a DatabaseManager on a
 * fixture with a settable clock. The manager's settings provider returns the fixture's current
 * BackupSettings on each call, so a test can change the folder or frequency before a check. A
 * check returns Written, NotDue, Failed or DatabaseCorrupted. Backups go through a temporary file,
 * and the periodic time is kept in LastBackup. Backup files are read back through a separate
 * read-only connection. The last tests cover the scheduled-export time and its coverage, which are
 * stored together.
 */
#include "DatabaseTestSupport.h"

#include "RefusedRead.h"

#include "TestSupport.h"
#include "core/database/DatabaseBackups.h"
#include "core/database/DatabaseBookkeeping.h"
#include "core/database/DatabaseHistoryTables.h"
#include "core/database/DatabaseTools.h"
#include "core/database/FilePermissions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

using Outcome = DatabaseBackups::Outcome;

class DatabaseBackupsTest : public ::testing::Test {
protected:
    // The fixed local time names the time-stamped backups checked below. The provider lambda
    // copies the current settings on each call.
    void SetUp() override
    {
        fixture.clock().setNow(TestSupport::localTime(2024, 6, 15, 12));
        manager = fixture.openManager([this] { return settings; });
        ASSERT_TRUE(manager->isReady());
    }

    DatabaseConnection& user() { return manager->userDatabase(); }
    QString inFolder(const QString& name) const { return QDir(fixture.folder()).filePath(name); }
    QString periodicBackup() const { return inFolder(QStringLiteral("Backup.sqlite")); }

    // The value of the marker row in a backup file, or none when it cannot be read.
    static std::optional<QString> markerIn(const QString& path)
    {
        // Read-only, so looking inside a backup never changes it.
        DatabaseConnection copy(path, DatabaseConnection::OpenMode::ReadOnly);
        if (!copy.open())
            return std::nullopt;
        DatabaseCursor cursor = copy.query(QStringLiteral("SELECT text FROM Notes WHERE _id=1"));
        // A missing marker row gives nullopt, just as an unreadable file does.
        return cursor.next() ? cursor.textValue(0) : std::nullopt;
    }

    void setMarker(const QString& text)
    {
        // Replacing row 1 keeps a single marker, so each backup can be told apart by its text.
        ASSERT_TRUE(user().execute(
            QStringLiteral("INSERT OR REPLACE INTO Notes(_id, timestamp, text) VALUES(1, 0, :t)"), {text}));
    }

    void corruptDatabase()
    {
        // An index whose recorded definition no longer matches its content.
        ASSERT_TRUE(user().executeScript(QStringLiteral(
            "CREATE TABLE Junk(a, b); CREATE INDEX junk_a ON Junk(a); INSERT INTO Junk VALUES(1,2),(3,4);"
            "PRAGMA writable_schema=ON; UPDATE sqlite_master SET sql='CREATE INDEX junk_a ON Junk(b)' "
            "WHERE name='junk_a'; PRAGMA writable_schema=OFF;")));
        // Reopening makes the connection see the edited schema. The integrity check must fail
        // before a test relies on the corruption.
        ASSERT_TRUE(manager->reopenDatabase());
        ASSERT_FALSE(DatabaseTools::passesIntegrityCheck(user()));
    }

    // Declared first, so it is destroyed after the manager whose provider reads it.
    BackupSettings settings;
    DatabaseFixture fixture;
    std::unique_ptr<DatabaseManager> manager;
};

TEST_F(DatabaseBackupsTest, TheFirstCheckWritesACompleteOwnerOnlyBackupIntoTheDatabaseFolder)
{
    setMarker(QStringLiteral("first"));
    // The first check is due because no backup time has been stored yet.
    EXPECT_EQ(manager->checkForBackup(), Outcome::Written);
    EXPECT_EQ(manager->lastBackupTime(), fixture.clock().now());
    ASSERT_TRUE(QFileInfo::exists(periodicBackup()));
    EXPECT_FALSE(QFileInfo::exists(inFolder(QStringLiteral("Backup_temp.sqlite"))));
    // The periodic file gets mode 0600, readable and writable by the owner only.
    EXPECT_EQ(FilePermissions::mode(periodicBackup()), 0600);
    EXPECT_EQ(markerIn(periodicBackup()), QStringLiteral("first"));

    DatabaseConnection copy(periodicBackup(), DatabaseConnection::OpenMode::ReadOnly);
    ASSERT_TRUE(copy.open());
    // Identical schema and a passing integrity check show the copy is complete, not only present.
    EXPECT_EQ(schemaDump(copy), schemaDump(user()));
    EXPECT_TRUE(DatabaseTools::passesIntegrityCheck(copy));
}

TEST_F(DatabaseBackupsTest, TheBackupTableGetsItsRowOnFirstRead)
{
    // The LastBackup row is created lazily. Reading the time makes it with value 0.
    EXPECT_EQ(DatabaseTools::countRowsInTable(QStringLiteral("LastBackup"), user()), 0);
    EXPECT_EQ(manager->lastBackupTime(), 0);
    EXPECT_EQ(DatabaseTools::countRowsInTable(QStringLiteral("LastBackup"), user()), 1);
}

TEST_F(DatabaseBackupsTest, ABackupIsDueOncePerConfiguredPeriodOfAtLeastAnHour)
{
    struct Case {
        int hours;
        qint64 period;
    };
    // Hours of 0 or below are raised to one hour (3600 s). Otherwise the period is hours times
    // 3600, so 24 gives 86400.
    for (const Case& entry : {Case{0, 3600}, Case{-5, 3600}, Case{1, 3600}, Case{24, 86400}}) {
        settings.frequencyInHours = entry.hours;
        const qint64 last = fixture.clock().now();
        ASSERT_TRUE(user().execute(QStringLiteral("UPDATE LastBackup SET timestamp=:t WHERE _id=1"), {last}));
        // On the first round the previous UPDATE found no row, so the row is made here and the
        // time is set again.
        manager->lastBackupTime(); // makes the row on the first round
        ASSERT_TRUE(user().execute(QStringLiteral("UPDATE LastBackup SET timestamp=:t WHERE _id=1"), {last}));
        // At last plus period minus 1 the check is not due. At exactly last plus period it writes,
        // and the stored time becomes the new clock value.
        fixture.clock().advance(entry.period - 1);
        EXPECT_EQ(manager->checkForBackup(), Outcome::NotDue) << entry.hours;
        fixture.clock().advance(1);
        EXPECT_EQ(manager->checkForBackup(), Outcome::Written) << entry.hours;
        EXPECT_EQ(manager->lastBackupTime(), last + entry.period);
    }
}

TEST_F(DatabaseBackupsTest, ALastBackupTimeInTheFutureDoesNotHoldOffBackups)
{
    manager->lastBackupTime();
    const qint64 nextYear = fixture.clock().now() + 365 * 86400;
    // A time a year ahead would otherwise postpone backups. The check writes anyway and stores the
    // current time, so the next check is not due.
    ASSERT_TRUE(user().execute(QStringLiteral("UPDATE LastBackup SET timestamp=:t WHERE _id=1"), {nextYear}));
    EXPECT_EQ(manager->checkForBackup(), Outcome::Written);
    EXPECT_EQ(manager->lastBackupTime(), fixture.clock().now());
    EXPECT_EQ(manager->checkForBackup(), Outcome::NotDue);
}

TEST_F(DatabaseBackupsTest, ANewBackupReplacesTheOldOneAndALeftoverTemporaryFile)
{
    setMarker(QStringLiteral("old"));
    ASSERT_EQ(manager->checkForBackup(), Outcome::Written);
    // Junk left at the temporary path must not stop the next backup, and it is gone afterwards.
    QFile leftover(inFolder(QStringLiteral("Backup_temp.sqlite")));
    ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
    leftover.write("not a database");
    leftover.close();

    setMarker(QStringLiteral("new"));
    fixture.clock().advance(86400);
    EXPECT_EQ(manager->checkForBackup(), Outcome::Written);
    EXPECT_EQ(markerIn(periodicBackup()), QStringLiteral("new"));
    EXPECT_FALSE(QFileInfo::exists(leftover.fileName()));
}

TEST_F(DatabaseBackupsTest, AFailedCopyLeavesThePreviousBackupInPlace)
{
    setMarker(QStringLiteral("good"));
    ASSERT_EQ(manager->checkForBackup(), Outcome::Written);
    // Something that cannot be removed or written sits where the temporary file goes.
    ASSERT_TRUE(QDir(fixture.folder()).mkdir(QStringLiteral("Backup_temp.sqlite")));
    // A non-empty directory at the temporary path cannot be removed or opened as a file, so the
    // copy fails.
    ASSERT_TRUE(QFile::copy(periodicBackup(), inFolder(QStringLiteral("Backup_temp.sqlite/keep"))));

    setMarker(QStringLiteral("unsaved"));
    fixture.clock().advance(86400);
    EXPECT_EQ(manager->checkForBackup(), Outcome::Failed);
    // The earlier backup still holds the old marker.
    EXPECT_EQ(markerIn(periodicBackup()), QStringLiteral("good"));
}

TEST_F(DatabaseBackupsTest, ACorruptDatabaseNeverReplacesABackup)
{
    setMarker(QStringLiteral("sound"));
    ASSERT_EQ(manager->checkForBackup(), Outcome::Written);
    const qint64 backupTime = manager->lastBackupTime();
    // Captures the backup's bytes, or an empty array if it cannot be opened, to compare after the
    // refused checks.
    const QByteArray before = [&] {
        QFile file(periodicBackup());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    corruptDatabase();

    fixture.clock().advance(86400);
    // The time-stamped backup is refused as well, so a damaged database reaches no backup file.
    EXPECT_EQ(manager->checkForBackup(), Outcome::DatabaseCorrupted);
    EXPECT_FALSE(manager->createTimestampBackup());
    QFile after(periodicBackup());
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), before);
    // The time stays, so the next write of history tries again.
    EXPECT_EQ(manager->lastBackupTime(), backupTime);
    // The file filter excludes the temporary-path tests' directories. No dated or temporary backup
    // was left behind.
    EXPECT_EQ(QDir(fixture.folder()).entryList({QStringLiteral("Backup_*")}, QDir::Files), QStringList());
}

// Another process holds the database exclusively: SQLite's online backup cannot read it.
class ExclusiveLock {
public:
    explicit ExclusiveLock(const QString& path) : m_holder(path)
    {
        // Each step runs only if the previous one succeeded, so m_held is true only when the
        // exclusive transaction has written a row and the lock is taken. The tests rely on the
        // lock ending with the object's scope.
        m_held = m_holder.open() && m_holder.execute(QStringLiteral("PRAGMA locking_mode=EXCLUSIVE;")) &&
                 m_holder.beginExclusiveTransaction() &&
                 m_holder.execute(QStringLiteral("INSERT INTO Notes(timestamp, text) VALUES(99, 'held');"));
    }
    bool isHeld() const { return m_held; }

private:
    DatabaseConnection m_holder;
    bool m_held = false;
};

TEST_F(DatabaseBackupsTest, ABackupOfADatabaseLockedElsewhereFailsInsteadOfCopyingPart)
{
    // The rollback journal a database on a network file system keeps: a lock held elsewhere stops readers.
    ASSERT_TRUE(user().execute(QStringLiteral("PRAGMA journal_mode=DELETE;")));
    setMarker(QStringLiteral("locked"));
    const ExclusiveLock lock(fixture.userPath());
    ASSERT_TRUE(lock.isHeld());
    // Calls the copy routine directly and expects a busy or locked SQLite code instead of a
    // partial file.
    const int code = DatabaseTools::backup(user(), inFolder(QStringLiteral("copy.sqlite")));
    EXPECT_TRUE(code == SQLITE_BUSY || code == SQLITE_LOCKED) << code;
}

TEST_F(DatabaseBackupsTest, ABusyDatabaseKeepsTheLastGoodBackupAndIsNotCalledCorrupt)
{
    ASSERT_TRUE(user().execute(QStringLiteral("PRAGMA journal_mode=DELETE;")));
    setMarker(QStringLiteral("good"));
    ASSERT_EQ(manager->checkForBackup(), Outcome::Written);
    // Without a new backup, this marker stays only in the live database.
    setMarker(QStringLiteral("unsaved"));
    fixture.clock().advance(86400);
    {
        const ExclusiveLock lock(fixture.userPath());
        ASSERT_TRUE(lock.isHeld());
        // A lock is reported as Failed, not DatabaseCorrupted, and the temporary file is removed.
        EXPECT_EQ(manager->checkForBackup(), Outcome::Failed);
    }
    EXPECT_EQ(markerIn(periodicBackup()), QStringLiteral("good"));
    EXPECT_FALSE(QFileInfo::exists(inFolder(QStringLiteral("Backup_temp.sqlite"))));
    // Once the lock is gone the backup is made.
    EXPECT_EQ(manager->checkForBackup(), Outcome::Written);
    EXPECT_EQ(markerIn(periodicBackup()), QStringLiteral("unsaved"));
}

TEST_F(DatabaseBackupsTest, ABackupWithMoreHistoryIsKeptUnderItsDateInsteadOfReplaced)
{
    // Adds one app, one activity for it and count one-minute spans in the history table for the
    // current time, starting an hour back.
    const auto addSpans = [this](int count) {
        std::optional<QString> table = manager->historyTables()->historyTableFor(fixture.clock().now());
        ASSERT_TRUE(table);
        ASSERT_TRUE(user().execute(
            QStringLiteral("INSERT INTO Apps(bundle, localized_name, category_id, track_windows, "
                           "show_windows_as_activities, is_ignored, latest_use) "
                           "VALUES('org.example.editor', 'Editor', (SELECT min(_id) FROM Categories), 1, 0, 0, 0);")));
        ASSERT_TRUE(
            user().execute(QStringLiteral("INSERT INTO Activities(title, source, app_id, category_id, "
                                          "auto_category, is_ignored, latest_use) VALUES('notes', 111, 1, (SELECT "
                                          "min(_id) FROM Categories), 1, 0, 0);")));
        for (int span = 0; span < count; ++span)
            ASSERT_TRUE(user().execute(QStringLiteral("INSERT INTO %1(activity_id, start_time, duration) "
                                                      "VALUES(1, :start, 60);")
                                           .arg(*table),
                                       {fixture.clock().now() - 3600 + span * 60}));
    };
    addSpans(30);
    setMarker(QStringLiteral("history"));
    ASSERT_EQ(manager->checkForBackup(), Outcome::Written);
    // The kept copy is named after the file's modification time, not the clock.
    const QDateTime firstWritten = QFileInfo(periodicBackup()).lastModified();

    // The history goes (the file emptied and made again, say); the next backup must not replace the
    // only copy of it.
    ASSERT_TRUE(user().executeScript(
        QStringLiteral("DELETE FROM %1; DELETE FROM Notes;").arg(manager->historyTables()->allTableNames().value(0))));
    setMarker(QStringLiteral("empty"));
    fixture.clock().advance(86400);
    ASSERT_EQ(manager->checkForBackup(), Outcome::Written);
    EXPECT_EQ(markerIn(periodicBackup()), QStringLiteral("empty"));
    const QString kept =
        inFolder(QStringLiteral("Backup_%1.sqlite").arg(firstWritten.toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss"))));
    EXPECT_EQ(markerIn(kept), QStringLiteral("history"));

    // A backup with no more history than the database is replaced as usual.
    setMarker(QStringLiteral("later"));
    fixture.clock().advance(86400);
    ASSERT_EQ(manager->checkForBackup(), Outcome::Written);
    EXPECT_EQ(markerIn(periodicBackup()), QStringLiteral("later"));
    // The third backup had no more history than the database, so it simply replaced the periodic
    // file. Only the dated copy matches Backup_*.
    EXPECT_EQ(QDir(fixture.folder()).entryList({QStringLiteral("Backup_*")}, QDir::Files).size(), 1);
}

TEST_F(DatabaseBackupsTest, TheChosenFolderIsUsedAndCreatedWhenMissing)
{
    settings.directoryPath = inFolder(QStringLiteral("chosen/backups"));
    EXPECT_EQ(manager->checkForBackup(), Outcome::Written);
    EXPECT_TRUE(QFileInfo::exists(inFolder(QStringLiteral("chosen/backups/Backup.sqlite"))));
    // The missing folders are created with mode 0700.
    EXPECT_EQ(FilePermissions::mode(settings.directoryPath), 0700);
    EXPECT_FALSE(QFileInfo::exists(periodicBackup()));
}

TEST_F(DatabaseBackupsTest, AnUnusableChosenFolderFallsBackToTheDatabaseFolderForThisBackupOnly)
{
    QFile file(inFolder(QStringLiteral("a-file")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // Both a path that is a file and a path beneath a file are unusable. Each round builds its own
    // DatabaseBackups to ask which folder it would use.
    for (const QString& unusable : {file.fileName(), file.fileName() + QStringLiteral("/below")}) {
        settings.directoryPath = unusable;
        DatabaseBookkeeping bookkeeping(user());
        DatabaseBackups backups(
            user(), bookkeeping, [this] { return settings; }, fixture.clock());
        EXPECT_EQ(backups.backupFolder(), fixture.folder()) << unusable.toStdString();
    }
    EXPECT_EQ(manager->checkForBackup(), Outcome::Written);
    EXPECT_TRUE(QFileInfo::exists(periodicBackup()));
    // The provider's value is what the user set; nothing here writes it back.
    EXPECT_EQ(settings.directoryPath, file.fileName() + QStringLiteral("/below"));
}

TEST_F(DatabaseBackupsTest, TimeStampedBackupsAreNamedByLocalTimeAndLeaveThePeriodicTimeAlone)
{
    DatabaseBookkeeping bookkeeping(user());
    DatabaseBackups backups(
        user(), bookkeeping, [this] { return settings; }, fixture.clock());
    setMarker(QStringLiteral("one"));
    const std::optional<QString> first = backups.createTimestampBackup();
    ASSERT_TRUE(first.has_value());
    // The name comes from the fixed local clock.
    EXPECT_EQ(*first, inFolder(QStringLiteral("Backup_2024-06-15_12-00-00.sqlite")));
    EXPECT_EQ(markerIn(*first), QStringLiteral("one"));
    EXPECT_EQ(FilePermissions::mode(*first), 0600);

    // A second one in the same second replaces the first.
    setMarker(QStringLiteral("two"));
    // Within the same second the same path is returned and overwritten with the new marker.
    EXPECT_EQ(backups.createTimestampBackup(), first);
    EXPECT_EQ(markerIn(*first), QStringLiteral("two"));

    fixture.clock().advance(61);
    EXPECT_TRUE(manager->createTimestampBackup());
    // 61 seconds later the name moves on by one minute and one second.
    EXPECT_TRUE(QFileInfo::exists(inFolder(QStringLiteral("Backup_2024-06-15_12-01-01.sqlite"))));
    EXPECT_EQ(QDir(fixture.folder()).entryList({QStringLiteral("*_temp.sqlite")}, QDir::Files), QStringList());
    // Time-stamped backups leave the periodic time at its initial 0, and no temporary files
    // remain.
    EXPECT_EQ(manager->lastBackupTime(), 0);
}

TEST_F(DatabaseBackupsTest, TheScheduledExportTimeIsStoredOnlyOnceItsRowExists)
{
    manager->saveScheduledExportMark(fixture.clock().now(), std::nullopt);
    // The first save only creates the row, so the time stays 0. The second save stores it.
    EXPECT_EQ(manager->scheduledExportMark().value().firstUnexported, 0);
    manager->saveScheduledExportMark(fixture.clock().now(), std::nullopt);
    EXPECT_EQ(manager->scheduledExportMark().value().firstUnexported, fixture.clock().now());
}

// The time of the scheduled files and the latest start they cover are stored together, and the start
// counts only while the time is the one it was stored with: a build that keeps the time alone may have
// moved it since.
TEST_F(DatabaseBackupsTest, TheScheduledExportTimeAndWhatTheFilesCoverAreStoredTogether)
{
    const qint64 now = fixture.clock().now();
    // Fresh database: no time yet, and no coverage known.
    ASSERT_EQ(manager->scheduledExportMark()->firstUnexported, 0);
    EXPECT_FALSE(manager->scheduledExportMark()->coverageKnown);

    ASSERT_TRUE(manager->saveScheduledExportMark(now, now - 300));
    std::optional<ScheduledExportMark> mark = manager->scheduledExportMark();
    ASSERT_TRUE(mark);
    EXPECT_EQ(mark->firstUnexported, now);
    EXPECT_TRUE(mark->coverageKnown);
    EXPECT_EQ(mark->latestCoveredStart, now - 300);
    // Saving without a start still counts as known. Known with no start differs from unknown.
    ASSERT_TRUE(manager->saveScheduledExportMark(now + 60, std::nullopt));
    mark = manager->scheduledExportMark();
    EXPECT_TRUE(mark->coverageKnown);
    EXPECT_EQ(mark->latestCoveredStart, std::nullopt);

    // An earlier build moved the time on.
    ASSERT_TRUE(user().execute(QStringLiteral("UPDATE LastScheduledExport SET timestamp=:timestamp WHERE _id=1;"),
                               {now + 600}));
    mark = manager->scheduledExportMark();
    EXPECT_EQ(mark->firstUnexported, now + 600);
    EXPECT_FALSE(mark->coverageKnown);

    // Both or neither: a refused write of the start leaves the time as it was.
    ASSERT_TRUE(user().execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON ScheduledExportCoverage BEGIN "
                                              "SELECT RAISE(ABORT, 'refused'); END;")));
    EXPECT_FALSE(manager->saveScheduledExportMark(now + 1200, now));
    EXPECT_EQ(manager->scheduledExportMark().value().firstUnexported, now + 600);
    ASSERT_TRUE(user().execute(QStringLiteral("DROP TRIGGER refuse;")));

    // A failed read is no time at all, and makes no second row.
    {
        // Refusing reads of either table makes the whole mark unreadable instead of giving a
        // partial value.
        RefusedRead refusal(user().handle(), {QStringLiteral("LastScheduledExport")});
        EXPECT_FALSE(manager->scheduledExportMark().has_value());
        EXPECT_TRUE(refusal.refused());
    }
    {
        RefusedRead refusal(user().handle(), {QStringLiteral("ScheduledExportCoverage")});
        EXPECT_FALSE(manager->scheduledExportMark().has_value());
        EXPECT_TRUE(refusal.refused());
    }
    // Failed reads made no extra row, and the stored time is intact.
    EXPECT_EQ(DatabaseTools::countRowsInTable(QStringLiteral("LastScheduledExport"), user()), 1);
    EXPECT_EQ(manager->scheduledExportMark()->firstUnexported, now + 600);
}

} // namespace
