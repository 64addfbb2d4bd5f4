// Window titles as any X client may write them, in each X11 text type, through the decoders the tracker
// reads them with. A title never makes a decoder read or write past a buffer, and never gives more
// characters than it has bytes.
#include "RandomInput.h"
#include "X11Harness.h"
#include "XvfbServer.h"

#include "platform/CompoundText.h"
#include "platform/X11Connection.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cstdio>

namespace {

// Every converter name the C library knows ("iconv -l"), as an extended segment may name it.
std::vector<QByteArray> converterNames()
{
    std::vector<QByteArray> names;
    if (FILE* list = ::popen("iconv -l 2>/dev/null", "r")) {
        QByteArray text;
        char buffer[4096];
        while (const size_t count = std::fread(buffer, 1, sizeof buffer, list))
            text.append(buffer, static_cast<qsizetype>(count));
        ::pclose(list);
        for (QByteArray name : text.replace('\n', ',').split(',')) {
            name = name.trimmed();
            if (name.endsWith("//"))
                name.chop(2);
            if (!name.isEmpty())
                names.push_back(name);
        }
    }
    // The names X11 registers, and converters that turn one byte into many, whatever the list says.
    for (const char* name : {"iso8859-1", "ISO8859-15", "iso8859-16", "utf-8", "iso10646-1", "TSCII", "BIG5-HKSCS",
                             "UTF-7", "ISO-2022-JP-3", "EUC-JISX0213", "UTF-16", "UTF-32", "CP1255", "CP1258"})
        names.push_back(name);
    return names;
}

// Whether an extended segment of that name is read; any other shows U+FFFD for each byte of its text.
bool isRegisteredSegmentName(const QByteArray& name)
{
    static const QRegularExpression registered(QStringLiteral("^(iso8859-([1-9]|1[03-6])|utf-8|iso10646-1)$"),
                                               QRegularExpression::CaseInsensitiveOption);
    return registered.match(QString::fromLatin1(name)).hasMatch();
}

QByteArray extendedSegment(char octetsPerCharacter, const QByteArray& name, const QByteArray& text)
{
    const qsizetype length = name.size() + 1 + text.size();
    return QByteArray("\x1b%/") + octetsPerCharacter + static_cast<char>(0x80 | (length >> 7 & 0x7f)) +
           static_cast<char>(0x80 | (length & 0x7f)) + name + '\x02' + text;
}

// At most one character for each byte (at least one for a segment that shows U+FFFD): a title cannot
// grow in memory.
void expectBoundedBy(const QByteArray& bytes, const QString& text)
{
    EXPECT_LE(text.size(), std::max<qsizetype>(1, bytes.size())) << bytes.toHex().left(200).constData();
}

// Titles programs really write, and a few careless ones.
std::vector<QByteArray> validTitles()
{
    return {
        "Caf\xe9 \x1b-L\xbf\xe0\xd8\xd2\xd5\xe2",
        "xterm \x1b$(BF|K\\\x1b(B notes \x1b%G\xe2\x80\x94\x1b%@ caf\xe9",
        "\x1b$(AHU1>\x1b$(B8l",
        "\x1b$)A\xd6\xd0\xce\xc4",
        "\xa5\x1b)I\xb1",
        "\x1b$(D\x30\x21\x1b$)D\xb0\xa1",
        "\x1b-T\xa1 \x1b-f\xba\xfe \x1b-H\xf9\xec",
        "\x9b\x31]abc\x9b]",
        "caf\xe9 \x1b%/1\x80\x8ciso8859-15\x02\xa4 ok",
        "\x1b%/0\x80\x89utf-8\x02\xe2\x80\x94!",
        "\x1b%/2\x80\x8fiso10646-1\x02\x4e\x2d\x65\x87",
        "\x1b%/1\x80\x08tscii\x02\x82\xa0",
        "\x1b%/2\x80\x8b\x62ig5-0\x02\xa4\xa4\xa4\xe5 ok",
    };
}

std::vector<QByteArray> titleTokens()
{
    return {"\x1b",
            "\x1b%G",
            "\x1b%@",
            "\x1b%/0",
            "\x1b%/1\x80\x88",
            "\x1b%/2\xff\xff",
            "\x1b$(B",
            "\x1b$)A",
            "\x1b$(D",
            "\x1b(J",
            "\x1b)I",
            "\x1b-L",
            "\x1b-Z",
            "\x1b$(Z",
            "\x9b",
            "\x02",
            QByteArray(1, '\0'),
            "iso8859-15\x02",
            "utf-8\x02",
            "tscii\x02",
            "big5-0\x02",
            "\xc3",
            "\xe2\x80",
            "\xf0\x9f\x98",
            "\xff\xfe"};
}

// The title that wrote past a buffer: an extended segment in a converter that turns one byte into up
// to twelve of UTF-8, after an invalid byte. Then every converter the C library has, in segments of one
// and of two bytes a character, with an invalid byte at every place of their text.
TEST(HostileWindowTitles, EveryConverterNameInAnExtendedSegment)
{
    const QByteArray reported("\x1b\x25\x2f\x31\x80\x08tscii\x02\x82\xa0", 14);
    EXPECT_EQ(CompoundText::decode(reported), QStringLiteral("\uFFFD\uFFFD"));

    const QByteArray text("\xa0\xa1\xa5\xaa\xb5\xc0\xd5\xe0\xe9\xf0\xfe\xff\x41", 13);
    const QString unread(text.size() + 1, QChar(0xFFFD));
    const std::vector<QByteArray> names = converterNames();
    ASSERT_GT(names.size(), 100u) << "iconv -l listed too few converters";
    for (const QByteArray& name : names) {
        SCOPED_TRACE(name.constData());
        const bool registered = isRegisteredSegmentName(name);
        for (const char width : {'1', '2'}) {
            for (qsizetype place = 0; place <= text.size(); ++place) {
                for (const char invalid : {'\x82', '\xff'}) {
                    QByteArray segmentText = text;
                    segmentText.insert(place, invalid);
                    const QByteArray title = extendedSegment(width, name, segmentText);
                    const QString decoded = CompoundText::decode(title);
                    expectBoundedBy(title, decoded);
                    if (!registered) {
                        ASSERT_EQ(decoded, unread);
                    }
                }
            }
        }
    }
}

// Extended segments as long as their length field allows, filled with the bytes.
QByteArray longestSegments(char octetsPerCharacter, const QByteArray& name, const QByteArray& fill)
{
    const qsizetype longest = 0x3fff - name.size() - 1;
    return extendedSegment(octetsPerCharacter, name, fill.repeated(longest / fill.size() + 1).left(longest))
        .repeated(16);
}

// Titles of 256 KB (the most the tracker reads of a property), titles cut at every byte, and segment
// lengths past the end of the title.
TEST(HostileWindowTitles, LongCutShortAndOverlongTitles)
{
    RandomInput random({}, {});
    const qsizetype big = 256 * 1024;
    const QByteArray noise = random.randomBytes(4096);
    std::vector<QByteArray> titles = {
        random.randomBytes(big),
        QByteArray(big, '\x1b'),
        QByteArray(big, '\x9b'),
        QByteArray(big, '\xff'),
        "\x1b%G" + QByteArray(big, '\xc3'),
        "\x1b$(B" + QByteArray(big, '\x21'),
        "\x1b$)A" + QByteArray(big - 1, '\xb0'),
        QByteArray("\x1b%/1").repeated(big / 4),
        longestSegments('1', "iso8859-7", noise),
        longestSegments('0', "utf-8", noise),
        longestSegments('2', "iso10646-1", noise),
        longestSegments('1', "tscii", "\xa0"),
        "\x1b%/1\xff\xffiso8859-1\x02" + random.randomBytes(100),
        "\x1b%/1\xff\xff",
        "\x1b%/1\xff",
        "\x1b%/1",
        "\x1b%/",
    };
    for (const QByteArray& valid : validTitles()) {
        for (qsizetype length = 0; length <= valid.size(); ++length)
            titles.push_back(valid.left(length));
    }
    for (const QByteArray& title : titles)
        expectBoundedBy(title, CompoundText::decode(title));
}

// ISO 10646 segments of random bytes and lengths, the name in either case: two bytes give one character
// (U+FFFD for a unit the converter refuses), and a last odd byte one more.
TEST(HostileWindowTitles, Iso10646SegmentsAreReadInStep)
{
    RandomInput random({}, {});
    for (int round = 0; round < 2000; ++round) {
        const QByteArray text = random.randomBytes(random.below(64));
        const QByteArray name = random.below(2) ? "iso10646-1" : "ISO10646-1";
        const QString decoded = CompoundText::decode(extendedSegment('2', name, text));
        ASSERT_EQ(decoded.size(), (text.size() + 1) / 2) << text.toHex().constData();
    }
}

TEST(HostileWindowTitles, RandomTitles)
{
    RandomInput input(validTitles(), titleTokens());
    const int count = runRandomInputs(input, std::chrono::seconds(3), 400000, [](const QByteArray& title) {
        expectBoundedBy(title, CompoundText::decode(title));
    });
    EXPECT_GT(count, 0);
}

// Each of the X11 text types, and class hints, as a real X server hands them over: hand-written titles
// and random ones, written by a client and read the way the tracker reads them.
TEST(HostileWindowTitles, EachTextTypeFromARealServer)
{
    XvfbServer server;
    ASSERT_TRUE(server.start());
    X11Harness client(server.display());
    ASSERT_TRUE(client.isConnected());
    X11Harness::WindowSpec spec;
    spec.withClassHint = false;
    const xcb_window_t window = client.createWindow(spec);
    X11Connection tracker(server.display());
    ASSERT_TRUE(tracker.isConnected());
    const X11Connection::Atoms& atoms = tracker.atoms();
    xcb_connection_t* connection = tracker.handle();

    const auto readBack = [&](const QByteArray& bytes) {
        for (const char* type : {"UTF8_STRING", "STRING", "COMPOUND_TEXT"}) {
            client.setTextProperty(window, "_NET_WM_NAME", type, bytes);
            client.setTextProperty(window, "WM_NAME", type, bytes);
            const auto netName = X11Property::reply(
                connection, X11Property::request(connection, window, atoms.netWmName, atoms.utf8String));
            const auto name =
                X11Property::reply(connection, X11Property::request(connection, window, XCB_ATOM_WM_NAME));
            const std::optional<QString> title = X11Property::title(netName.get(), name.get(), atoms);
            ASSERT_TRUE(title);
            expectBoundedBy(bytes, *title);
        }
        client.setTextProperty(window, "WM_CLASS", "STRING", bytes);
        const auto hint = X11Property::reply(
            connection, X11Property::request(connection, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING));
        const auto classHint = X11Property::classHint(hint.get());
        ASSERT_TRUE(classHint);
        EXPECT_LE(classHint->instance.size() + classHint->className.size(), bytes.size());
    };

    std::vector<QByteArray> titles = validTitles();
    titles.push_back(QByteArray(256 * 1024, '\xa0'));
    titles.push_back(QByteArray("\0\0\0", 3));
    titles.push_back(QByteArray());
    for (const QByteArray& title : titles)
        readBack(title);
    RandomInput input(validTitles(), titleTokens());
    EXPECT_GT(runRandomInputs(input, std::chrono::seconds(2), 20000, readBack), 0);

    // Properties of other formats are no text.
    const uint32_t numbers[] = {0x41424344, 0x1b252f31};
    for (const uint8_t format : {16, 32}) {
        xcb_change_property(client.connection(), XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME,
                            client.atom("COMPOUND_TEXT"), format, 32 / format * 2, numbers);
        client.roundTrip();
        const auto name = X11Property::reply(connection, X11Property::request(connection, window, XCB_ATOM_WM_NAME));
        EXPECT_FALSE(X11Property::text(name.get(), atoms));
        EXPECT_FALSE(X11Property::classHint(name.get()));
    }
}

} // namespace
