#include "core/database/DatabaseNotes.h"

#include "core/Log.h"
#include "core/database/DatabaseConnection.h"
#include "core/database/DatabaseTools.h"

DatabaseNotes::DatabaseNotes(DatabaseConnection& userDatabase) : m_database(userDatabase) {}

QList<NoteRecord> DatabaseNotes::findNotesForTimeRange(const TimeRange& range)
{
    QList<NoteRecord> notes;
    DatabaseCursor row = m_database.query(QStringLiteral("SELECT * FROM Notes WHERE timestamp >= :time_range_start AND "
                                                         "timestamp <= :time_range_end ORDER BY timestamp ASC;"),
                                          {range.start, range.end});
    while (row.next())
        notes.append(noteRecordFromResult(row));
    return notes;
}

NoteRecord DatabaseNotes::noteRecordFromResult(const DatabaseCursor& row)
{
    return NoteRecord(row.intValue(QStringLiteral("_id")), row.int64Value(QStringLiteral("timestamp")),
                      row.textValue(QStringLiteral("text")).value_or(QString()));
}

std::optional<NoteRecord> DatabaseNotes::addNewNote(const NoteRecord& note)
{
    const std::optional<qint64> id =
        m_database.insert(QStringLiteral("INSERT INTO Notes(timestamp, text)VALUES(:timestamp, :text);"),
                          {note.timestamp(), note.text()});
    if (!id) {
        Log::error(QStringLiteral("Can't insert new note: %1").arg(m_database.lastErrorMessage()));
        return std::nullopt;
    }
    const std::optional<DatabaseCursor> row =
        DatabaseTools::rowWithId(QStringLiteral("Notes"), QStringLiteral("_id"), *id, m_database);
    if (!row)
        return std::nullopt;
    return noteRecordFromResult(*row);
}

bool DatabaseNotes::removeNote(const NoteRecord& note)
{
    if (m_database.execute(QStringLiteral("DELETE FROM Notes WHERE _id=:id;"), {note.databaseId()}))
        return true;
    Log::error(QStringLiteral("Can't remove note %1: %2").arg(note.databaseId()).arg(m_database.lastErrorMessage()));
    return false;
}

std::optional<NoteRecord> DatabaseNotes::setNote(const NoteRecord& note, const QString& text)
{
    if (text.isNull())
        return std::nullopt;
    if (!m_database.execute(QStringLiteral("UPDATE Notes SET text=:text WHERE _id=:id;"), {text, note.databaseId()})) {
        Log::error(QStringLiteral("Can't update note text: %1").arg(m_database.lastErrorMessage()));
        return std::nullopt;
    }
    DatabaseCursor row = m_database.query(QStringLiteral("SELECT * FROM Notes WHERE _id=:id;"), {note.databaseId()});
    if (!row.next()) {
        Log::error(QStringLiteral("Can't get changed note (text) from the table!"));
        return std::nullopt;
    }
    return noteRecordFromResult(row);
}
