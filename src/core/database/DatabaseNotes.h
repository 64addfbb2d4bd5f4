#pragma once

#include "core/TimeRange.h"
#include "core/records/NoteRecord.h"

#include <QList>
#include <QString>

#include <optional>

class DatabaseConnection;
class DatabaseCursor;

// The notes pinned to seconds of the timeline (table Notes, at most one note per second).
class DatabaseNotes {
public:
    explicit DatabaseNotes(DatabaseConnection& userDatabase);

    // The notes from the range's first to its last second, both included, by time. Empty on failure.
    QList<NoteRecord> findNotesForTimeRange(const TimeRange& range);
    static NoteRecord noteRecordFromResult(const DatabaseCursor& row);
    // The stored note with its new id; none when the insert fails (for example when the second already
    // holds a note, which stays as it was).
    std::optional<NoteRecord> addNewNote(const NoteRecord& note);
    // True also when the note was gone already.
    bool removeNote(const NoteRecord& note);
    // The note read back with its new text; none when the text is missing, the update fails or the note
    // is gone. A note's time is never changed in place.
    std::optional<NoteRecord> setNote(const NoteRecord& note, const QString& text);

private:
    DatabaseConnection& m_database;
};
