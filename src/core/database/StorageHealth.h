#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class DatabaseConnection;

// What SQLite's own check of a database file found.
struct StorageCheck {
    enum class Verdict {
        // The check answered "ok".
        sound,
        // The check answered anything else, or found the file damaged or no database at all.
        damaged,
        // The check could not run for another reason (a lock held elsewhere, an I/O error).
        notChecked,
    };

    Verdict verdict = Verdict::notChecked;
    // The check's first answer, or why it could not run.
    QString finding;

    bool isSound() const { return verdict == Verdict::sound; }
    bool isDamaged() const { return verdict == Verdict::damaged; }
};

// Looks at a database file as a whole: is it sound, how much history does it hold.
namespace StorageHealth {

// "PRAGMA quick_check": the structure of every page, without the slower index cross-checks.
StorageCheck quickCheck(DatabaseConnection& database);
// "PRAGMA integrity_check": everything the quick check looks at, and the indexes against their tables.
StorageCheck integrityCheck(DatabaseConnection& database);

// The monthly history tables of the file, whatever the index of tables says (a backup of another
// version, a file with a damaged index).
QStringList historyTables(DatabaseConnection& database);
// Whether any monthly table holds a span; none when that cannot be read. Reads one row per table.
std::optional<bool> hasHistory(DatabaseConnection& database);
// Seconds of history in all monthly tables together; none when they cannot be read.
std::optional<qint64> historySeconds(DatabaseConnection& database);
// The start of the latest span in any monthly table; 0 without history, none when unreadable.
std::optional<qint64> latestSpanStart(DatabaseConnection& database);

} // namespace StorageHealth
