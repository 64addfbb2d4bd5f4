// Titles in COMPOUND_TEXT that no program should write but a careless one may: unknown character sets,
// sequences cut short, characters a set does not hold. Each shows as U+FFFD or nothing, and the rest of the
// title is kept. (The titles programs really write are read from an X server in X11WindowSourceTest.)
#include "platform/CompoundText.h"

#include <gtest/gtest.h>

namespace {

TEST(CompoundTextTest, WhatCannotBeReadShowsAsAReplacementAndTheRestIsKept)
{
    const struct {
        const char* name;
        QByteArray bytes;
        QString text;
    } cases[] = {
        {"UnknownDoubleByteSet", "a\x1b$(Zbc", QStringLiteral("a\uFFFD")},
        {"UnknownRightHalf", "a\x1b-Z\xa1\xa2", QStringLiteral("a\uFFFD\uFFFD")},
        {"EscapeCutShort", "abc\x1b$(", QStringLiteral("abc")},
        {"HalfADoubleByteCharacter", "\x1b$(BF", QStringLiteral("\uFFFD")},
        {"DoubleByteCharacterTheSetLacks", "\x1b$(B\x29\x21z\x1b(Bz", QStringLiteral("\uFFFD\uFFFDz")},
        {"DirectionsShowNothing", "\x9b\x31]abc\x9b]", QStringLiteral("abc")},
        {"Utf8SegmentWithoutItsEnd", "a\x1b%G\xc3\xa9", QStringLiteral("aé")},
        {"InvalidUtf8InItsSegment", "a\x1b%G\xc3\x1b%@b", QStringLiteral("a\uFFFDb")},
        {"ExtendedSegmentLongerThanTheText", "\x1b%/2\x80\xff\x62ig5-0\x02\xa4\xa4", QStringLiteral("中")},
        {"ExtendedSegmentInAnUnknownEncoding", "\x1b%/1\x80\x85zzz\x02x!", QStringLiteral("\uFFFD!")},
        {"ControlsKeptButC1Dropped", "a\tb\n\x85\x63", QStringLiteral("a\tb\nc")},
        {"AsciiBackInTheLeftHalf", "\x1b$(BF|\x1b(BF|", QStringLiteral("日F|")},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(CompoundText::decode(row.bytes), row.text);
    }
}

} // namespace
