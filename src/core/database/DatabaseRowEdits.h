#pragma once

#include "core/database/DatabaseCursor.h"

#include <QString>
#include <QVariantList>

#include <optional>

class DatabaseConnection;

// The add and change steps every table store shares: write one row, then read it back by its id, so
// the caller builds its record from what the table really holds.
class DatabaseRowEdits {
public:
    // Runs the INSERT and gives a cursor on the row it added, or none after logging the failure line
    // ("%1" is filled with the database's error text).
    static std::optional<DatabaseCursor> insertAndReadBack(DatabaseConnection& database, const QString& table,
                                                           const QString& sql, const QVariantList& values,
                                                           const QString& failureLine);

    // Runs the UPDATE with the values followed by the id, then gives a cursor on the row with that id.
    // A failed statement logs updateFailureLine, a row that is gone afterwards readBackFailureLine; in
    // either, a "%1" is filled with the database's error text.
    static std::optional<DatabaseCursor> updateAndReadBack(DatabaseConnection& database, const QString& table,
                                                           qint64 id, const QString& sql, const QVariantList& values,
                                                           const QString& updateFailureLine,
                                                           const QString& readBackFailureLine);
};
