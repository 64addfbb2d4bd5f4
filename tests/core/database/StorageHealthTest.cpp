// A database file's health as SQLite checks it, the files moved aside or copied whole, and what a
// failed write of history gives back to its caller.
#include "HistoryTestSupport.h"

#include "LogCapture.h"
#include "StorageFaults.h"
#include "TestSupport.h"
#include "core/database/DatabaseFiles.h"
#include "core/database/DatabaseTools.h"
#include "core/database/StorageHealth.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using StorageFaults::Damage;
using TestSupport::utcTime;

namespace {

QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class StorageHealthTest : public HistoryDatabaseTest {
protected:
    void SetUp() override
    {
        HistoryDatabaseTest::SetUp();
        app = addApp(QStringLiteral("org.example.editor"), QStringLiteral("Editor"));
        activity = addActivity(app, QStringLiteral("notes.txt"));
    }

    // Sixty days of minute spans over three months: enough pages that damage in the middle hits tables.
    void storeTwoMonths()
    {
        for (int day = 0; day < 60; ++day) {
            QList<SingleHistoryRecord> spans;
            for (int minute = 0; minute < 20; ++minute)
                spans.append(span(*activity, utcTime(2026, 1, 1, 9) + day * 86400 + minute * 60, 60));
            store(spans);
        }
    }

    AppRecord app;
    std::optional<ActivityRecord> activity;
};

TEST_F(StorageHealthTest, ASoundDatabaseTellsItsHistory)
{
    storeTwoMonths();
    EXPECT_TRUE(StorageHealth::quickCheck(user()).isSound());
    EXPECT_TRUE(StorageHealth::integrityCheck(user()).isSound());
    EXPECT_EQ(StorageHealth::historyTables(user()),
              (QStringList{QStringLiteral("z_HistoryLog_2026_1"), QStringLiteral("z_HistoryLog_2026_2"),
                           QStringLiteral("z_HistoryLog_2026_3")}));
    EXPECT_EQ(StorageHealth::hasHistory(user()), true);
    EXPECT_EQ(StorageHealth::historySeconds(user()), 60 * 20 * 60);
    EXPECT_EQ(StorageHealth::latestSpanStart(user()), utcTime(2026, 1, 1, 9) + 59 * 86400 + 19 * 60);
}

TEST_F(StorageHealthTest, ANewDatabaseHasNoHistory)
{
    EXPECT_EQ(StorageHealth::hasHistory(user()), false);
    EXPECT_EQ(StorageHealth::historySeconds(user()), 0);
    EXPECT_EQ(StorageHealth::latestSpanStart(user()), 0);
}

class DamagedFileTest : public StorageHealthTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedFileTest, IsFoundByTheQuickCheckAndReportedOnce)
{
    storeTwoMonths();
    manager->closeUserDatabase();
    ASSERT_TRUE(StorageFaults::damageFile(fixture.userPath(), GetParam()));
    DatabaseConnection damaged(fixture.userPath());
    ASSERT_TRUE(damaged.open());
    QStringList reports;
    damaged.setDamageHandler([&reports](const QString& finding) { reports.append(finding); });

    const StorageCheck check = StorageHealth::quickCheck(damaged);
    EXPECT_TRUE(check.isDamaged()) << check.finding.toStdString();
    EXPECT_FALSE(check.finding.isEmpty());
    EXPECT_FALSE(StorageHealth::historySeconds(damaged).has_value());
    // A statement that meets the damage reports it, with SQLite's words.
    EXPECT_FALSE(
        damaged.execute(QStringLiteral("INSERT INTO z_HistoryLog_2026_2(activity_id, start_time, duration) "
                                       "SELECT activity_id, start_time + 1, duration FROM z_HistoryLog_2026_2;")));
    EXPECT_TRUE(DatabaseConnection::isDamage(damaged.lastErrorCode())) << damaged.lastErrorCode();
    EXPECT_TRUE(DatabaseConnection::isStorageFailure(damaged.lastErrorCode()));
    EXPECT_FALSE(reports.isEmpty());
}

TEST_P(DamagedFileTest, IsOpenedWithoutTouchingItsSchemaAndTheDamageToldOnce)
{
    storeTwoMonths();
    manager->closeUserDatabase();
    ASSERT_TRUE(StorageFaults::damageFile(fixture.userPath(), GetParam()));
    const QByteArray damaged = contentOf(fixture.userPath());

    LogCapture log;
    const std::unique_ptr<DatabaseManager> reopened = fixture.openManager();
    EXPECT_TRUE(reopened->isReady());
    ASSERT_TRUE(reopened->openDamage().has_value());
    EXPECT_FALSE(reopened->openDamage()->isEmpty());
    // Not a line per table or category the schema check would have failed on: the Model tells it.
    EXPECT_TRUE(log.lines().isEmpty()) << log.text();
    reopened->closeUserDatabase();
    EXPECT_EQ(contentOf(fixture.userPath()), damaged);
}

INSTANTIATE_TEST_SUITE_P(StorageHealthTest, DamagedFileTest,
                         ::testing::Values(Damage::middle, Damage::header, Damage::text),
                         [](const ::testing::TestParamInfo<Damage>& info) {
                             return StorageFaults::damageName(info.param).toStdString();
                         });

TEST_F(StorageHealthTest, AFileMovedAsideTakesItsCompanionsAndKeepsEveryByte)
{
    storeTwoMonths();
    manager->closeUserDatabase();
    for (const QString& suffix : DatabaseFiles::companionSuffixes()) {
        QFile companion(fixture.userPath() + suffix);
        ASSERT_TRUE(companion.open(QIODevice::WriteOnly));
        companion.write(suffix.toUtf8());
    }
    const QByteArray before = contentOf(fixture.userPath());
    const QDateTime stamp(QDate(2026, 3, 1), QTime(10, 15, 30));
    const QString aside = DatabaseFiles::datedPath(fixture.folder(), QStringLiteral("UserDatabase_damaged"), stamp);
    EXPECT_EQ(QFileInfo(aside).fileName(), QStringLiteral("UserDatabase_damaged_2026-03-01_10-15-30.sqlite"));

    ASSERT_TRUE(DatabaseFiles::moveWithCompanions(fixture.userPath(), aside));
    EXPECT_FALSE(QFileInfo::exists(fixture.userPath()));
    EXPECT_EQ(contentOf(aside), before);
    for (const QString& suffix : DatabaseFiles::companionSuffixes()) {
        EXPECT_FALSE(QFileInfo::exists(fixture.userPath() + suffix)) << suffix.toStdString();
        EXPECT_EQ(contentOf(aside + suffix), suffix.toUtf8());
    }
    // The same name again gets a number: nothing is ever overwritten.
    EXPECT_EQ(
        QFileInfo(DatabaseFiles::datedPath(fixture.folder(), QStringLiteral("UserDatabase_damaged"), stamp)).fileName(),
        QStringLiteral("UserDatabase_damaged_2026-03-01_10-15-30_2.sqlite"));
    EXPECT_FALSE(DatabaseFiles::moveWithCompanions(fixture.userPath(), aside));
}

TEST_F(StorageHealthTest, ACopyOfABackupIsAWholeDatabase)
{
    storeTwoMonths();
    const QString backup = QDir(fixture.folder()).filePath(QStringLiteral("Backup.sqlite"));
    ASSERT_EQ(DatabaseTools::backup(user(), backup), SQLITE_OK);
    const QString restored = QDir(fixture.folder()).filePath(QStringLiteral("Restored.sqlite"));
    QString failure;
    ASSERT_TRUE(DatabaseFiles::copyDatabase(backup, restored, &failure)) << failure.toStdString();
    DatabaseConnection copy(restored, DatabaseConnection::OpenMode::ReadOnly);
    ASSERT_TRUE(copy.open());
    EXPECT_TRUE(StorageHealth::integrityCheck(copy).isSound());
    EXPECT_EQ(StorageHealth::historySeconds(copy), 60 * 20 * 60);
    EXPECT_FALSE(QFileInfo::exists(restored + QStringLiteral("_copy_temp")));
    // A damaged source gives no copy at all.
    ASSERT_TRUE(StorageFaults::damageFile(backup, Damage::text));
    const QString other = QDir(fixture.folder()).filePath(QStringLiteral("Other.sqlite"));
    EXPECT_FALSE(DatabaseFiles::copyDatabase(backup, other, &failure));
    EXPECT_FALSE(QFileInfo::exists(other));
}

TEST_F(StorageHealthTest, BackupFilesAreListedNewestFirstWithoutTemporaryOnes)
{
    const QDir folder(fixture.folder());
    const QDateTime now = QDateTime::currentDateTime();
    const QList<QPair<QString, int>> files{{QStringLiteral("Backup.sqlite"), 10},
                                           {QStringLiteral("Backup_2026-01-01_10-00-00.sqlite"), 300},
                                           {QStringLiteral("Backup_2026-02-01_10-00-00.sqlite"), 100},
                                           {QStringLiteral("Backup_temp.sqlite"), 1},
                                           {QStringLiteral("Notes.sqlite"), 1}};
    for (const auto& [name, age] : files) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
        file.close();
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(now.addSecs(-age), QFileDevice::FileModificationTime));
    }
    QStringList names;
    for (const DatabaseFiles::BackupFile& file : DatabaseFiles::backupFiles({fixture.folder(), fixture.folder()}))
        names << QFileInfo(file.path).fileName();
    EXPECT_EQ(names, (QStringList{QStringLiteral("Backup.sqlite"), QStringLiteral("Backup_2026-02-01_10-00-00.sqlite"),
                                  QStringLiteral("Backup_2026-01-01_10-00-00.sqlite")}));
}

// What the batch write of history gives back when a step fails.
TEST_F(StorageHealthTest, ASpanTheSchemaRefusesIsDroppedAndTheBatchGoesOn)
{
    const qint64 start = utcTime(2026, 3, 10, 9);
    store({span(*activity, start - 600, 60)});
    ASSERT_TRUE(user().executeScript(
        QStringLiteral("CREATE TRIGGER refuse_long BEFORE INSERT ON z_HistoryLog_2026_3 WHEN NEW.duration = 42 "
                       "BEGIN SELECT RAISE(ABORT, 'refused'); END;")));
    EXPECT_TRUE(history->recordActivityHistory({span(*activity, start, 42), span(*activity, start + 60, 60)}, false));
    EXPECT_EQ(allRows().size(), 2);
}

TEST_F(StorageHealthTest, ALockHeldElsewhereFailsTheWholeBatchAndStoresNothing)
{
    const qint64 start = utcTime(2026, 3, 10, 9);
    store({span(*activity, start - 600, 60)});
    {
        DatabaseConnection holder(fixture.userPath());
        ASSERT_TRUE(holder.open());
        ASSERT_TRUE(holder.beginExclusiveTransaction());
        EXPECT_FALSE(
            history->recordActivityHistory({span(*activity, start, 30), span(*activity, start + 60, 60)}, false));
        EXPECT_TRUE(DatabaseConnection::isStorageFailure(user().lastErrorCode()));
        holder.rollback();
    }
    EXPECT_EQ(allRows().size(), 1);
    EXPECT_TRUE(history->recordActivityHistory({span(*activity, start, 30), span(*activity, start + 60, 60)}, false));
    EXPECT_EQ(allRows().size(), 3);
}

TEST_F(StorageHealthTest, AnActivityTheTrackerCouldNotStoreIsStoredWithItsSpans)
{
    // Met while the disk was full: neither the application nor the activity has a row.
    const AppRecord newApp(-1, QStringLiteral("org.example.viewer"), QStringLiteral("Viewer"), app.categoryId(), true,
                           false, false);
    const ActivityRecord newActivity(-1, *Title::titleWithText(QStringLiteral("plan.pdf"), TitleSource::windowTitle),
                                     newApp, app.categoryId(), false);
    const qint64 start = utcTime(2026, 3, 10, 9);
    ASSERT_TRUE(history->recordActivityHistory({span(newActivity, start, 40), span(*activity, start + 40, 20)}, false));
    DatabaseCursor stored = user().query(
        QStringLiteral("SELECT a.title, p.bundle FROM z_HistoryLog_2026_3 h JOIN Activities a ON a._id = h.activity_id "
                       "JOIN Apps p ON p._id = a.app_id WHERE h.start_time = :start;"),
        {start});
    ASSERT_TRUE(stored.next());
    EXPECT_EQ(stored.textValue(0), QStringLiteral("plan.pdf"));
    EXPECT_EQ(stored.textValue(1), QStringLiteral("org.example.viewer"));
    EXPECT_EQ(allRows().size(), 2);
}

} // namespace
