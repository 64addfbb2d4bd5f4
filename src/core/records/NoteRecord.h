#pragma once

#include <QString>
#include <QtGlobal>

// A note placed on the timeline at one second.
class NoteRecord {
public:
    NoteRecord() = default;
    // A missing text is kept as the empty text.
    NoteRecord(int databaseId, qint64 timestamp, const QString& text)
        : m_databaseId(databaseId), m_timestamp(timestamp), m_text(text.isNull() ? QStringLiteral("") : text)
    {
    }

    int databaseId() const { return m_databaseId; }
    // The Unix second the note is attached to; unique among notes.
    qint64 timestamp() const { return m_timestamp; }
    const QString& text() const { return m_text; }

    friend bool operator==(const NoteRecord&, const NoteRecord&) = default;

private:
    int m_databaseId = -1;
    qint64 m_timestamp = 0;
    QString m_text = QStringLiteral("");
};
