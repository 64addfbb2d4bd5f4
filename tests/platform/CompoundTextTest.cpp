// Titles in COMPOUND_TEXT that no program should write but a careless one may: unknown character sets,
// sequences cut short, characters a set does not hold. Each shows as U+FFFD or nothing, and the rest of the
// title is kept. (The titles programs really write are read from an X server in X11WindowSourceTest.)
#include "platform/CompoundText.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* name;
    QByteArray bytes;
    QString text;
};

void expectDecoded(std::initializer_list<Case> cases)
{
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(CompoundText::decode(row.bytes), row.text);
    }
}

TEST(CompoundTextTest, WhatCannotBeReadShowsAsAReplacementAndTheRestIsKept)
{
    expectDecoded({
        {"UnknownDoubleByteSet", "a\x1b$(Zbc", QStringLiteral("a\uFFFD")},
        {"UnknownRightHalf", "a\x1b-Z\xa1\xa2", QStringLiteral("a\uFFFD\uFFFD")},
        {"EscapeCutShort", "abc\x1b$(", QStringLiteral("abc")},
        {"HalfADoubleByteCharacter", "\x1b$(BF", QStringLiteral("\uFFFD")},
        {"DoubleByteCharacterTheSetLacks", "\x1b$(B\x29\x21z\x1b(Bz", QStringLiteral("\uFFFD\uFFFDz")},
        {"DirectionsShowNothing", "\x9b\x31]abc\x9b]", QStringLiteral("abc")},
        {"Utf8SegmentWithoutItsEnd", "a\x1b%G\xc3\xa9", QStringLiteral("aé")},
        {"InvalidUtf8InItsSegment", "a\x1b%G\xc3\x1b%@b", QStringLiteral("a\uFFFDb")},
        {"ExtendedSegmentLongerThanTheText", "\x1b%/1\x80\xffiso8859-7\x02\xe1\xe2", QStringLiteral("αβ")},
        {"ExtendedSegmentInAnUnknownEncoding", "\x1b%/1\x80\x85zzz\x02x!", QStringLiteral("\uFFFD!")},
        {"ExtendedSegmentWithoutItsName", "a\x1b%/1\x80\x83xyzb", QStringLiteral("a\uFFFDb")},
        {"ControlsKeptButC1Dropped", "a\tb\n\x85\x63", QStringLiteral("a\tb\nc")},
        {"AsciiBackInTheLeftHalf", "\x1b$(BF|\x1b(BF|", QStringLiteral("日F|")},
    });
}

// An extended segment is read in the encodings X11 names for them, whatever the case of the name; any
// other name (the C library has converters for hundreds) shows U+FFFD for each byte of its text.
TEST(CompoundTextTest, ExtendedSegmentsAreReadOnlyInTheEncodingsX11Names)
{
    expectDecoded({
        {"Latin9AsXlibWritesIt", "caf\xe9 \x1b%/1\x80\x8ciso8859-15\x02\xa4 ok", QStringLiteral("café € ok")},
        {"GreekNamedInCapitals", "\x1b%/1\x80\x8cISO8859-7\x02\xe1\xe2", QStringLiteral("αβ")},
        {"Utf8", "\x1b%/0\x80\x89utf-8\x02\xe2\x80\x94!", QStringLiteral("—!")},
        {"InvalidUtf8", "\x1b%/0\x80\x88UTF-8\x02\xc3\x28", QStringLiteral("\uFFFD(")},
        {"Ucs2", "\x1b%/2\x80\x8fiso10646-1\x02\x4e\x2d\x65\x87", QStringLiteral("中文")},
        // A converter that turns one byte into up to twelve of UTF-8, after an invalid byte.
        {"TsciiAfterAnInvalidByte", "\x1b%/1\x80\x08tscii\x02\x82\xa0", QStringLiteral("\uFFFD\uFFFD")},
        {"Big5", "\x1b%/2\x80\x8b\x62ig5-0\x02\xa4\xa4\xa4\xe5 ok", QStringLiteral("\uFFFD\uFFFD\uFFFD\uFFFD ok")},
        {"Koi8", "\x1b%/1\x80\x89koi8-r\x02\xc1\xc2", QStringLiteral("\uFFFD\uFFFD")},
        {"NoSuchIso8859Part", "\x1b%/1\x80\x8ciso8859-12\x02\xa4", QStringLiteral("\uFFFD")},
        {"Iso8859PartWithATail", "\x1b%/1\x80\x8diso8859-1//\x02\xe9", QStringLiteral("\uFFFD")},
    });
}

// ISO 10646 in an extended segment is two bytes a character: a unit the converter refuses (half of a
// surrogate pair) shows as one U+FFFD and the characters after it are read in step; a last byte without its
// pair is one U+FFFD.
TEST(CompoundTextTest, AnIso10646SegmentIsReadTwoBytesAtATime)
{
    expectDecoded({
        {"RefusedUnitFirst", QByteArray("\x1b%/2\x80\x91iso10646-1\x02\xd8\x00\x00\x41\x00\x42", 23),
         QStringLiteral("\uFFFDAB")},
        {"RefusedUnitBetween", QByteArray("\x1b%/2\x80\x91iso10646-1\x02\x00\x41\xdc\x00\x4e\x2d", 23),
         QStringLiteral("A\uFFFD中")},
        {"OddLastByte", QByteArray("\x1b%/2\x80\x8eiso10646-1\x02\x00\x41\x00", 20), QStringLiteral("A\uFFFD")},
        {"OddLastByteAfterARefusedUnit", QByteArray("\x1b%/2\x80\x8eiso10646-1\x02\xdb\xff\x41ok", 22),
         QStringLiteral("\uFFFD\uFFFDok")},
    });
}

} // namespace
