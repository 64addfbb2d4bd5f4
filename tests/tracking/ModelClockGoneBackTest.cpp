// The computer's clock goes back behind the stored history: the tracker leaves that history as it is,
// drops the seconds that would lie before it, and tells the user once for each time the clock goes back.
#include "ModelFixture.h"
#include "StoredHistory.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class ModelClockGoneBackTest : public ::testing::Test, public ModelFixture {
protected:
    void SetUp() override
    {
        start();
        center.observe(Notifications::timeJumpNotification, &observer, [this](const Notification& notification) {
            warnings.append(notification.userInfo.value(Notifications::timestampKey).toLongLong());
        });
    }

    // Every stored row of history, as "id activity start duration".
    QStringList storedRows()
    {
        DatabaseConnection connection(userDatabasePath(), DatabaseConnection::OpenMode::ReadOnly);
        EXPECT_TRUE(connection.open());
        QStringList rows;
        StoredHistory::queryEveryMonth(
            connection, QStringLiteral("SELECT _id, activity_id, start_time, duration FROM \"%1\" ORDER BY _id;"), {},
            [&rows](const DatabaseCursor& row) {
                rows.append(QStringLiteral("%1 %2 %3 %4")
                                .arg(row.int64Value(0))
                                .arg(row.int64Value(1))
                                .arg(row.int64Value(2))
                                .arg(row.int64Value(3)));
            });
        return rows;
    }
    qint64 latestStart()
    {
        DatabaseConnection connection(userDatabasePath(), DatabaseConnection::OpenMode::ReadOnly);
        EXPECT_TRUE(connection.open());
        qint64 latest = 0;
        StoredHistory::queryEveryMonth(
            connection, QStringLiteral("SELECT max(start_time) FROM \"%1\";"), {},
            [&latest](const DatabaseCursor& row) { latest = std::max(latest, row.int64Value(0)); });
        return latest;
    }

    QObject observer;
    // The latest stored start each warning named.
    QList<qint64> warnings;
};

TEST_F(ModelClockGoneBackTest, EachJumpIsToldOnceAndTheStoredHistoryStaysAsItIs)
{
    trackEditor(120);
    const qint64 latest = latestStart();
    ASSERT_GT(latest, startTime);
    const QStringList stored = storedRows();

    // An hour back, then minutes of passes that each would write.
    clock.setNow(clock.now() - 3600);
    trackEditor(60);
    EXPECT_EQ(warnings, QList<qint64>{latest});
    trackEditor(600);
    EXPECT_EQ(warnings, QList<qint64>{latest});
    EXPECT_EQ(storedRows(), stored);

    // Back again while still behind: a new jump.
    clock.setNow(clock.now() - 300);
    trackEditor(30);
    EXPECT_EQ(warnings, (QList<qint64>{latest, latest}));
    EXPECT_EQ(storedRows(), stored);

    // Put right, the clock is tracked again after the stored history; going back later is a new jump.
    clock.setNow(latest + 60);
    trackEditor(30);
    const qint64 later = latestStart();
    ASSERT_GT(later, latest);
    clock.setNow(later - 3600);
    trackEditor(30);
    EXPECT_EQ(warnings, (QList<qint64>{latest, latest, later}));
}

} // namespace
