#pragma once

#include "core/Log.h"
#include "core/database/DatabaseTransaction.h"

#include <QString>

#include <functional>
#include <optional>

// Calls a store setter for each field that differs, until one fails: the fields after a failed one
// are not tried, since the whole edit is undone anyway.
template <typename Record> class FieldWriter {
public:
    template <typename Value, typename Setter>
    void writeIfChanged(const Value& oldValue, const Value& newValue, Setter setter)
    {
        if (m_failed || oldValue == newValue)
            return;
        std::optional<Record> answer = setter();
        if (!answer) {
            m_failed = true;
            return;
        }
        m_stored = std::move(answer);
    }
    bool failed() const { return m_failed; }
    // The record as the last setter stored it; none when no field differed.
    const std::optional<Record>& stored() const { return m_stored; }

private:
    std::optional<Record> m_stored;
    bool m_failed = false;
};

// How one record kind is added, removed and changed field by field.
template <typename Record> struct RecordEdit {
    // Names the kind in log lines ("rule").
    QString kind;
    std::function<bool(const Record& added)> add;
    std::function<bool(const Record& removed)> remove;
    std::function<void(FieldWriter<Record>& writer, const Record& oldRecord, const Record& newRecord)> writeFields;
};

template <typename Record> struct OverwriteOutcome {
    // The edit is stored whole (an empty edit counts as stored).
    bool stored = true;
    // After a field edit that changed something: the record as stored.
    std::optional<Record> changed;
};

// Adds when the old record is none, removes when the new one is none, else writes the changed fields
// as one: all of them, or (a setter failed) none, so a record is never left half edited.
template <typename Record>
OverwriteOutcome<Record> overwriteRecord(DatabaseConnection& database, const std::optional<Record>& oldRecord,
                                         const std::optional<Record>& newRecord, const RecordEdit<Record>& edit)
{
    OverwriteOutcome<Record> outcome;
    if (!oldRecord) {
        outcome.stored = !newRecord || edit.add(*newRecord);
        return outcome;
    }
    if (!newRecord) {
        outcome.stored = edit.remove(*oldRecord);
        return outcome;
    }
    Savepoint savepoint(database);
    if (!savepoint.isActive()) {
        Log::error(QStringLiteral("The %1 %2 is kept as it was: its edit could not begin")
                       .arg(edit.kind)
                       .arg(oldRecord->databaseId()));
        outcome.stored = false;
        return outcome;
    }
    FieldWriter<Record> writer;
    edit.writeFields(writer, *oldRecord, *newRecord);
    if (writer.failed() || !savepoint.release()) {
        savepoint.rollback();
        Log::error(QStringLiteral("The %1 %2 is kept as it was: a field of its edit could not be stored")
                       .arg(edit.kind)
                       .arg(oldRecord->databaseId()));
        outcome.stored = false;
        return outcome;
    }
    outcome.changed = writer.stored();
    return outcome;
}
