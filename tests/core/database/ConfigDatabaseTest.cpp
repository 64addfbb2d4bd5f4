#include "DatabaseTestSupport.h"

#include "core/database/DatabasePaths.h"
#include "core/database/FilePermissions.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class ConfigDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(config.open()) << config.lastErrorMessage().toStdString(); }

    QStringList column(const QString& sql)
    {
        QStringList values;
        DatabaseCursor cursor = config.query(sql);
        while (cursor.next())
            values.append(cursor.textValue(0).value_or(QString()));
        return values;
    }

    int count(const QString& sql)
    {
        DatabaseCursor cursor = config.query(sql);
        return cursor.next() ? cursor.intValue(0) : -1;
    }

    DatabaseConnection config{DatabaseFixture::configPath(), DatabaseConnection::OpenMode::ReadOnly};
};

TEST_F(ConfigDatabaseTest, HoldsTheTwentyFiveBuiltInCategoriesInTheirOrder)
{
    const QStringList expected = {"avproduction", "design",        "development", "documents", "finances",
                                  "general",      "management",    "reference",   "email",     "files",
                                  "food",         "health",        "home",        "search",    "travel",
                                  "utilities",    "uncategorized", "games",       "leisure",   "music",
                                  "news",         "shopping",      "social",      "sports",    "videos"};
    EXPECT_EQ(column(QStringLiteral("SELECT name FROM DefaultCategories ORDER BY _id")), expected);
    EXPECT_EQ(count(QStringLiteral("SELECT Count(*) FROM DefaultCategories WHERE productivity NOT IN (-1, 0, 1)")), 0);
    EXPECT_EQ(column(QStringLiteral("SELECT productivity FROM DefaultCategories WHERE name='development'")),
              QStringList{QStringLiteral("1")});
    EXPECT_EQ(column(QStringLiteral("SELECT productivity FROM DefaultCategories WHERE name='uncategorized'")),
              QStringList{QStringLiteral("0")});
    EXPECT_EQ(column(QStringLiteral("SELECT productivity FROM DefaultCategories WHERE name='videos'")),
              QStringList{QStringLiteral("-1")});
}

TEST_F(ConfigDatabaseTest, AppsAndDomainsAreManyLowerCaseAndFiledUnderExistingCategories)
{
    EXPECT_GE(count(QStringLiteral("SELECT Count(*) FROM DefaultApps")), 150);
    EXPECT_GE(count(QStringLiteral("SELECT Count(*) FROM DefaultDomains")), 300);
    EXPECT_EQ(count(QStringLiteral(
                  "SELECT Count(*) FROM DefaultApps WHERE bundle <> lower(bundle) COLLATE BINARY OR bundle = ''")),
              0);
    EXPECT_EQ(count(QStringLiteral(
                  "SELECT Count(*) FROM DefaultDomains WHERE host <> lower(host) COLLATE BINARY OR host NOT LIKE "
                  "'%_._%' OR host LIKE '%/%' OR host LIKE '% %'")),
              0);
    EXPECT_EQ(count(QStringLiteral("SELECT Count(*) FROM DefaultApps WHERE category_id NOT IN (SELECT _id FROM "
                                   "DefaultCategories)")),
              0);
    EXPECT_EQ(count(QStringLiteral("SELECT Count(*) FROM DefaultDomains WHERE category_id NOT IN (SELECT _id FROM "
                                   "DefaultCategories)")),
              0);
    // Every kind of application is there.
    const QSet<QString> categories = [&] {
        const QStringList used = column(QStringLiteral(
            "SELECT DISTINCT c.name FROM DefaultApps a JOIN DefaultCategories c ON c._id = a.category_id"));
        return QSet<QString>(used.begin(), used.end());
    }();
    for (const char* key : {"development", "documents", "email", "social", "music", "videos", "games", "utilities",
                            "design", "files", "avproduction"})
        EXPECT_TRUE(categories.contains(QString::fromLatin1(key))) << key;
}

TEST_F(ConfigDatabaseTest, KnownBrowsersAndChatAppsAreListedUnderTheirCaptureProfileIds)
{
    const QStringList profileIds = {"com.google.chrome",
                                    "com.google.chrome.canary",
                                    "org.chromium.chromium",
                                    "com.microsoft.edgemac",
                                    "com.brave.browser",
                                    "com.brave.browser.beta",
                                    "org.mozilla.firefox",
                                    "org.mozilla.firefoxdeveloperedition",
                                    "org.mozilla.firefox developer edition",
                                    "org.mozilla.nightly",
                                    "com.operasoftware.opera",
                                    "ru.yandex.desktop.yandex-browser",
                                    "com.vivaldi.vivaldi",
                                    "com.tinyspeck.slackmacgap"};
    for (const QString& id : profileIds) {
        DatabaseCursor cursor =
            config.query(QStringLiteral("SELECT category_id FROM DefaultApps WHERE bundle=:bundle"), {id});
        EXPECT_TRUE(cursor.next()) << id.toStdString();
    }
    // The WM_CLASS of a profiled browser is never listed on its own: the identity maps it to the id.
    EXPECT_EQ(count(QStringLiteral("SELECT Count(*) FROM DefaultApps WHERE bundle IN ('firefox', 'google-chrome', "
                                   "'chromium', 'brave-browser', 'slack')")),
              0);
}

TEST_F(ConfigDatabaseTest, ItIsNeverWritten)
{
    EXPECT_FALSE(config.execute(QStringLiteral("DELETE FROM DefaultApps")));
    EXPECT_GE(count(QStringLiteral("SELECT Count(*) FROM DefaultApps")), 150);
}

TEST(DatabasePaths, TheConfigDatabaseIsFoundBesideTheProgramOrInItsShareFolder)
{
    QTemporaryDir root;
    const QString bin = root.filePath(QStringLiteral("bin"));
    ASSERT_TRUE(QDir().mkpath(bin));
    EXPECT_EQ(DatabasePaths::findConfigDatabase(bin), std::nullopt);
    EXPECT_EQ(DatabasePaths::configDatabaseCandidates(bin),
              (QStringList{bin + QStringLiteral("/ConfigDB.sqlite"),
                           root.filePath(QStringLiteral("share/zentalo/ConfigDB.sqlite"))}));

    const QString installed = root.filePath(QStringLiteral("share/zentalo/ConfigDB.sqlite"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(installed).path()));
    ASSERT_TRUE(QFile::copy(DatabaseFixture::configPath(), installed));
    EXPECT_EQ(DatabasePaths::findConfigDatabase(bin), installed);

    const QString beside = bin + QStringLiteral("/ConfigDB.sqlite");
    ASSERT_TRUE(QFile::copy(DatabaseFixture::configPath(), beside));
    EXPECT_EQ(DatabasePaths::findConfigDatabase(bin), beside);
}

TEST(DatabasePaths, TheBuildTreeMirrorsTheInstalledLayout)
{
    // Test programs live one folder below the build root, like the program in bin/.
    EXPECT_EQ(DatabasePaths::findConfigDatabase(QCoreApplication::applicationDirPath()),
              QFileInfo(DatabaseFixture::configPath()).canonicalFilePath());
}

TEST(DatabasePaths, TheProgramFolderIsOwnerOnly)
{
    const QString folder = DatabasePaths::programFolder();
    EXPECT_TRUE(folder.endsWith(QStringLiteral("/Zentalo")));
    ASSERT_TRUE(DatabasePaths::createProgramFolder(folder));
    EXPECT_EQ(FilePermissions::mode(folder), 0700);
    EXPECT_EQ(DatabasePaths::userDatabasePath(folder), folder + QStringLiteral("/UserDatabase.sqlite"));
}

} // namespace
