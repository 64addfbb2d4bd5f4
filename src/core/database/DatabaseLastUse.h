#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QVariantList>

#include <optional>

class DatabaseConnection;

// What the stores of applications and activities share: rows that note when they were last used, are
// found by that time and removed in chunks when cleanup asks.
class DatabaseLastUse {
public:
    // `table` is the table's name ("Apps"), `record` what one row is called in log lines ("app").
    DatabaseLastUse(DatabaseConnection& database, QString table, QString record);

    // The ids of the rows last used at or before the time that no row of another table refers to
    // through a foreign key (such a row could not be removed); `condition` narrows them further (an SQL
    // condition with ":name" parameters taken from `values` after the time).
    QSet<int> idsLastUsedBy(qint64 time, const QString& condition = {}, const QVariantList& values = {}) const;
    // Removes the rows in one transaction. A row that cannot go (still referred to) is logged and kept
    // while the others go. False only when the transaction fails as a whole: then none of them goes.
    // True for no ids.
    bool removeRows(const QList<int>& ids) const;
    // Stamps the rows as used at the time, in one transaction; rows that cannot be stamped are logged.
    // When the transaction fails at its end, every stamp is undone and the answer is SQLite's reason
    // (the store logs its own line for it); none otherwise.
    std::optional<QString> stampLastUse(const QList<int>& ids, qint64 time) const;

private:
    // " AND _id NOT IN (...)" for every column of another table that refers to this one.
    QString notReferencedCondition() const;

    DatabaseConnection& m_database;
    QString m_table;
    QString m_record;
};
