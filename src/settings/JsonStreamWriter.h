#pragma once

#include <QJsonDocument>
#include <QJsonObject>
#include <QLatin1String>
#include <QtGlobal>

#include <string>
#include <vector>

class QIODevice;

// Writes a JSON document to a device as it is made, byte for byte as QJsonDocument::toJson writes the
// whole document (compact, or indented by four blanks with a line break at the end), so that a large
// document never has to be held in memory. Small values are given whole as objects; large ones are
// written member by member. The caller gives an object's members in the order QJsonObject keeps them:
// by key, as QString compares them.
class JsonStreamWriter {
public:
    JsonStreamWriter(QIODevice& device, QJsonDocument::JsonFormat format);

    // An object as the next value (the document itself, a member's value or an array's element).
    void beginObject();
    void endObject();
    void beginArray();
    void endArray();
    // The next member's name, plain ASCII that needs no escaping; its value follows.
    void key(QLatin1String name);
    void integer(qint64 value);
    // A whole object built in memory, as the next value.
    void object(const QJsonObject& value);
    // Ends the document (the line break of the indented form) and writes out what is buffered. False
    // when any write to the device failed.
    bool finish();

    // Bytes given to the device so far.
    qint64 bytesWritten() const { return m_written; }

private:
    struct Level {
        bool isArray = false;
        bool hasMembers = false;
    };

    // What comes before a member or an element: the comma after the one before it, then its indent.
    void beginEntry();
    void beginValue();
    void open(char bracket, bool isArray);
    void close(char bracket);
    void indent(qsizetype levels);
    void flushIfFull();
    void flush();

    QIODevice& m_device;
    const bool m_indented;
    std::vector<Level> m_levels;
    std::string m_buffer;
    qint64 m_written = 0;
    bool m_failed = false;
};
