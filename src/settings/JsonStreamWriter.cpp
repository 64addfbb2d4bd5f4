/*
 * Builds JSON text in a std::string buffer and tracks nesting with a stack of Level entries, one
 * per open object or array. beginValue and beginEntry place commas and indents, open and close
 * push and pop levels, and flushIfFull writes the buffer out once it reaches bufferBytes. The
 * check runs only after a container closes or a whole object is appended. After one failed write
 * the writer discards everything buffered, and finish reports the failure.
 */
#include "settings/JsonStreamWriter.h"

#include <QIODevice>

#include <charconv>

namespace {

// Written out in chunks of about this size.
constexpr std::size_t bufferBytes = 256 * 1024;
// Blanks per nesting level in the indented form.
constexpr qsizetype indentBlanks = 4;

} // namespace

JsonStreamWriter::JsonStreamWriter(QIODevice& device, QJsonDocument::JsonFormat format)
    : m_device(device), m_indented(format == QJsonDocument::Indented)
{
    // Headroom beyond the threshold covers what gets appended before the next flushIfFull check.
    m_buffer.reserve(bufferBytes + 4096);
}

void JsonStreamWriter::beginObject()
{
    beginValue();
    open('{', false);
}

void JsonStreamWriter::endObject()
{
    close('}');
}

void JsonStreamWriter::beginArray()
{
    beginValue();
    open('[', true);
}

void JsonStreamWriter::endArray()
{
    close(']');
}

void JsonStreamWriter::key(QLatin1String name)
{
    beginEntry();
    m_buffer += '"';
    m_buffer.append(name.data(), std::size_t(name.size()));
    // The indented form puts a blank after the colon and the compact form does not.
    m_buffer += m_indented ? "\": " : "\":";
}

void JsonStreamWriter::integer(qint64 value)
{
    beginValue();
    // 24 chars hold any qint64; the longest, the minimum value, is 20 chars with its sign, so
    // to_chars always succeeds.
    char digits[24];
    const auto written = std::to_chars(std::begin(digits), std::end(digits), value);
    m_buffer.append(digits, written.ptr);
}

void JsonStreamWriter::object(const QJsonObject& value)
{
    beginValue();
    QByteArray text = QJsonDocument(value).toJson(m_indented ? QJsonDocument::Indented : QJsonDocument::Compact);
    if (m_indented) {
        // The document stands alone at the left margin with a line break at its end; here it is
        // indented as deep as the value's own line.
        text.chop(1);
        // At depth 2, for example, every inner line break is followed by 8 blanks so the object's
        // lines line up with the value's line.
        text.replace("\n", QByteArray("\n") + QByteArray(indentBlanks * qsizetype(m_levels.size()), ' '));
    }
    m_buffer.append(text.constData(), std::size_t(text.size()));
    flushIfFull();
}

bool JsonStreamWriter::finish()
{
    if (m_indented)
        m_buffer += '\n';
    flush();
    return !m_failed;
}

void JsonStreamWriter::beginEntry()
{
    if (m_levels.empty())
        return;
    Level& level = m_levels.back();
    // A comma goes before every entry except the first of its level.
    if (level.hasMembers)
        m_buffer += m_indented ? ",\n" : ",";
    level.hasMembers = true;
    indent(qsizetype(m_levels.size()));
}

void JsonStreamWriter::beginValue()
{
    // A member's value follows its key; an array's element begins an entry of its own.
    if (!m_levels.empty() && m_levels.back().isArray)
        beginEntry();
}

void JsonStreamWriter::open(char bracket, bool isArray)
{
    m_buffer += bracket;
    if (m_indented)
        m_buffer += '\n';
    m_levels.push_back(Level{isArray, false});
}

void JsonStreamWriter::close(char bracket)
{
    if (m_levels.empty())
        return;
    // An empty container gets no line break before its closing bracket: at depth 0 an empty object
    // comes out as "{\n}".
    if (m_indented && m_levels.back().hasMembers)
        m_buffer += '\n';
    m_levels.pop_back();
    indent(qsizetype(m_levels.size()));
    m_buffer += bracket;
    flushIfFull();
}

void JsonStreamWriter::indent(qsizetype levels)
{
    if (m_indented)
        m_buffer.append(std::size_t(indentBlanks * levels), ' ');
}

void JsonStreamWriter::flushIfFull()
{
    // Only called after close and object, so keys and integers can push the buffer past the
    // threshold until then.
    if (m_buffer.size() >= bufferBytes)
        flush();
}

void JsonStreamWriter::flush()
{
    // After a failure nothing more is written, and m_written counts only writes the device fully
    // accepted.
    if (!m_failed && !m_buffer.empty()) {
        const auto size = qint64(m_buffer.size());
        if (m_device.write(m_buffer.data(), size) == size)
            m_written += size;
        else
            m_failed = true;
    }
    // Cleared even after a failure so the buffer stops growing.
    m_buffer.clear();
}
