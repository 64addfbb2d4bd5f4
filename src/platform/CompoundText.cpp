#include "platform/CompoundText.h"

#include <QByteArray>

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <memory>

namespace {

constexpr char escape = '\x1b';
constexpr unsigned char controlSequenceIntroducer = 0x9b;
const QByteArray replacementUtf8 = QByteArrayLiteral("\xef\xbf\xbd");

// A character set as it sits in GL or GR, and how the C library's converters read its characters: in the
// 8-bit or EUC form of an encoding that holds the set (bytes with the high bit set, after a single shift
// where EUC-JP needs one), or with the high bit cleared (the ISO 646 sets).
struct CharacterSet {
    // None: ASCII, kept as it is, or a set nothing here reads (its characters become U+FFFD).
    const char* encoding = nullptr;
    // Bytes per character.
    int width = 1;
    bool highBit = true;
    // Put before each character.
    char singleShift = 0;
    bool readable = true;

    bool operator==(const CharacterSet&) const = default;
};

const CharacterSet ascii{nullptr, 1, false};
const CharacterSet latin1RightHalf{"ISO-8859-1"};
const CharacterSet unreadable{nullptr, 1, true, 0, false};
const CharacterSet unreadableDouble{nullptr, 2, true, 0, false};

// The 94-character sets by their final byte (ESC ( F into GL, ESC ) F into GR).
CharacterSet set94(char final)
{
    switch (final) {
    case 'B':
        return ascii;
    case 'J':
        return {"JIS_C6220-1969-RO", 1, false};
    case 'I':
        return {"EUC-JP", 1, true, '\x8e'};
    default:
        return unreadable;
    }
}

// The 96-character sets by their final byte (ESC - F, into GR): the ISO 8859 right halves and Thai.
struct RightHalf {
    char final;
    const char* encoding;
};
constexpr RightHalf rightHalves[] = {
    {'A', "ISO-8859-1"},  {'B', "ISO-8859-2"},  {'C', "ISO-8859-3"},  {'D', "ISO-8859-4"},  {'F', "ISO-8859-7"},
    {'G', "ISO-8859-6"},  {'H', "ISO-8859-8"},  {'L', "ISO-8859-5"},  {'M', "ISO-8859-9"},  {'T', "TIS-620"},
    {'V', "ISO-8859-10"}, {'Y', "ISO-8859-13"}, {'_', "ISO-8859-14"}, {'b', "ISO-8859-15"}, {'f', "ISO-8859-16"}};

CharacterSet set96(char final)
{
    for (const auto& set : rightHalves) {
        if (set.final == final)
            return {set.encoding};
    }
    return unreadable;
}

// The 94x94 sets by their final byte (ESC $ ( F into GL, ESC $ ) F into GR), read in their EUC form.
CharacterSet set94x94(char final)
{
    switch (final) {
    case 'A':
        return {"EUC-CN", 2};
    case 'B':
        return {"EUC-JP", 2};
    case 'C':
        return {"EUC-KR", 2};
    case 'D':
        return {"EUC-JP", 2, true, '\x8f'};
    default:
        return unreadableDouble;
    }
}

// How an extended segment's text is read, by the segment's name.
enum class SegmentText { unreadable, utf8, converted };

struct SegmentEncoding {
    SegmentText text = SegmentText::unreadable;
    // For converted text: the converter's name and the bytes of each character.
    QByteArray encoding;
    int characterBytes = 1;
};

// An extended segment names its encoding as X11 names character sets (registry and encoding, in either
// case). Read are the ISO 8859 parts the designations above read ("iso8859-15", as Xlib writes the
// parts it has no designation for), UTF-8, and ISO 10646 as two bytes a character. Any other name is
// not passed on to the C library: it holds converters for hundreds of encodings no X client writes,
// and any program can put any name into its own title.
SegmentEncoding segmentEncoding(const QByteArray& lowerCaseName)
{
    if (lowerCaseName == "utf-8")
        return {SegmentText::utf8, {}, 1};
    if (lowerCaseName == "iso10646-1")
        return {SegmentText::converted, "UCS-2BE", 2};
    const QByteArrayView prefix("iso8859-");
    if (!lowerCaseName.startsWith(prefix))
        return {};
    const QByteArray part = "ISO-8859-" + lowerCaseName.sliced(prefix.size());
    for (const auto& set : rightHalves) {
        if (part == set.encoding)
            return {SegmentText::converted, part, 1};
    }
    return {};
}

// UTF-8 as it is, with U+FFFD in place of what is not UTF-8.
QByteArray validUtf8(QByteArrayView bytes)
{
    return QString::fromUtf8(bytes).toUtf8();
}

struct IconvClose {
    void operator()(void* handle) const { iconv_close(static_cast<iconv_t>(handle)); }
};

// The bytes in the encoding, as UTF-8; a character the converter cannot read (a gap in the set, cut
// short) becomes U+FFFD and is skipped by its width, or by one byte where characters vary in width.
// The converter writes into a small buffer that it is told the room of, and what it wrote is appended,
// so no character, however many bytes of UTF-8 it takes, is written past an end.
QByteArray utf8From(const char* encoding, QByteArrayView bytes, int characterBytes)
{
    const iconv_t handle = iconv_open("UTF-8", encoding);
    if (handle == reinterpret_cast<iconv_t>(-1))
        return replacementUtf8.repeated(std::max<qsizetype>(1, bytes.size() / characterBytes));
    const std::unique_ptr<void, IconvClose> owner(handle);
    QByteArray out;
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = static_cast<size_t>(bytes.size());
    char converted[256];
    while (inLeft > 0) {
        char* at = converted;
        size_t room = sizeof converted;
        const size_t result = iconv(handle, &in, &inLeft, &at, &room);
        const int error = errno;
        out.append(converted, at - converted);
        if (result != static_cast<size_t>(-1))
            break;
        // Out of room: go on with the next characters, as long as any went in.
        if (error == E2BIG && at != converted)
            continue;
        if (error != EILSEQ && error != EINVAL)
            break;
        out += replacementUtf8;
        const size_t skipped = std::min(inLeft, static_cast<size_t>(characterBytes));
        in += skipped;
        inLeft -= skipped;
    }
    return out;
}

class Decoder {
public:
    explicit Decoder(QByteArrayView bytes) : m_bytes(bytes) {}

    QString decode()
    {
        qsizetype at = 0;
        while (at < m_bytes.size()) {
            const auto byte = static_cast<unsigned char>(m_bytes[at]);
            if (byte == static_cast<unsigned char>(escape))
                at = escapeSequence(at);
            else if (byte == controlSequenceIntroducer)
                at = controlSequence(at);
            else if (byte >= 0x21 && byte <= 0x7e)
                at = character(at, m_left, 0x21, 0x7e);
            else if (byte >= 0xa0)
                at = character(at, m_right, 0xa0, 0xff);
            else if (byte >= 0x80)
                ++at; // other C1 controls show nothing
            else
                at = asIs(at);
        }
        flush();
        return QString::fromUtf8(m_text);
    }

private:
    // Blank, tab, newline and the other C0 controls.
    qsizetype asIs(qsizetype at)
    {
        flush();
        m_text += m_bytes[at];
        return at + 1;
    }

    // One character of the set in GL or GR, of the given byte range; one that is cut short shows as
    // U+FFFD.
    qsizetype character(qsizetype at, const CharacterSet& set, unsigned char first, unsigned char last)
    {
        if (!(set == m_runSet))
            flush();
        m_runSet = set;
        QByteArray character;
        for (int index = 0; index < set.width; ++index) {
            const qsizetype position = at + index;
            const auto byte = position < m_bytes.size() ? static_cast<unsigned char>(m_bytes[position]) : 0;
            if (byte < first || byte > last) {
                flush();
                m_text += replacementUtf8;
                return std::max(at + 1, position);
            }
            character += static_cast<char>(set.highBit ? byte | 0x80 : byte & 0x7f);
        }
        if (set.singleShift)
            m_run += set.singleShift;
        m_run += character;
        return at + set.width;
    }

    void flush()
    {
        if (m_run.isEmpty())
            return;
        if (!m_runSet.readable)
            m_text += replacementUtf8.repeated(m_run.size() / m_runSet.width);
        else if (!m_runSet.encoding)
            m_text += m_run;
        else
            m_text += utf8From(m_runSet.encoding, m_run, m_runSet.width + (m_runSet.singleShift ? 1 : 0));
        m_run.clear();
    }

    // ESC, intermediate bytes, a final byte: a designation, a UTF-8 or extended segment, or nothing
    // shown. One cut short at the end of the text is dropped.
    qsizetype escapeSequence(qsizetype at)
    {
        qsizetype end = at + 1;
        while (end < m_bytes.size() && m_bytes[end] >= 0x20 && m_bytes[end] <= 0x2f)
            ++end;
        if (end >= m_bytes.size())
            return m_bytes.size();
        const QByteArrayView intermediates = m_bytes.sliced(at + 1, end - at - 1);
        const char final = m_bytes[end];
        if (intermediates == "%" && final == 'G')
            return utf8Segment(end + 1);
        if (intermediates == "%/" && final >= '0' && final <= '4')
            return extendedSegment(end + 1);
        if (intermediates == "(")
            m_left = set94(final);
        else if (intermediates == ")")
            m_right = set94(final);
        else if (intermediates == "-")
            m_right = set96(final);
        else if (intermediates == "$(" || (intermediates == "$" && final >= '@' && final <= 'B'))
            m_left = set94x94(final);
        else if (intermediates == "$)")
            m_right = set94x94(final);
        return end + 1;
    }

    // UTF-8 up to ESC % @ (or the end).
    qsizetype utf8Segment(qsizetype start)
    {
        flush();
        const qsizetype end = m_bytes.indexOf(QByteArrayView("\x1b%@"), start);
        const qsizetype stop = end < 0 ? m_bytes.size() : end;
        m_text += validUtf8(m_bytes.sliced(start, stop - start));
        return end < 0 ? m_bytes.size() : end + 3;
    }

    // Two length bytes, the encoding's name, STX, then that many bytes in it.
    qsizetype extendedSegment(qsizetype start)
    {
        flush();
        if (start + 2 > m_bytes.size())
            return m_bytes.size();
        const int length = (m_bytes[start] & 0x7f) * 128 + (m_bytes[start + 1] & 0x7f);
        const QByteArrayView segment =
            m_bytes.sliced(start + 2).first(std::min<qsizetype>(length, m_bytes.size() - start - 2));
        const qsizetype nameEnd = segment.indexOf('\x02');
        if (nameEnd < 0) {
            m_text += replacementUtf8;
            return start + 2 + segment.size();
        }
        const QByteArrayView text = segment.sliced(nameEnd + 1);
        const SegmentEncoding encoding = segmentEncoding(segment.first(nameEnd).toByteArray().toLower());
        switch (encoding.text) {
        case SegmentText::utf8:
            m_text += validUtf8(text);
            break;
        case SegmentText::converted:
            // Read a character at a time: a unit the converter refuses is skipped whole, so the rest stays
            // in step.
            m_text += utf8From(encoding.encoding.constData(), text, encoding.characterBytes);
            break;
        case SegmentText::unreadable:
            m_text += replacementUtf8.repeated(std::max<qsizetype>(1, text.size()));
            break;
        }
        return start + 2 + segment.size();
    }

    // CSI, parameters, intermediates, a final byte: the text's direction, which shows nothing.
    qsizetype controlSequence(qsizetype at)
    {
        qsizetype end = at + 1;
        while (end < m_bytes.size() && m_bytes[end] >= 0x20 && m_bytes[end] <= 0x3f)
            ++end;
        return std::min(end + 1, m_bytes.size());
    }

    const QByteArrayView m_bytes;
    CharacterSet m_left = ascii;
    CharacterSet m_right = latin1RightHalf;
    QByteArray m_text;
    // Characters of one set waiting to be converted together.
    QByteArray m_run;
    CharacterSet m_runSet = ascii;
};

} // namespace

namespace CompoundText {

QString decode(QByteArrayView bytes)
{
    return Decoder(bytes).decode();
}

} // namespace CompoundText
