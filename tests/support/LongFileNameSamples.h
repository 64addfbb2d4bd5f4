#pragma once

#include <QString>

#include <ostream>
#include <vector>

// Texts too long for a file name, and what of each a name made of it keeps with ".pdf": the start of the
// text that 255 bytes of UTF-8 hold with the extension, ending between two characters as a reader sees
// them. Both the helper that makes file names and the invoice window that proposes one go by them.
struct LongFileNameSample {
    const char* name;
    const char* head;
    // Repeated after the head, so many times; the name keeps the head, so many units and the tail.
    const char* unit;
    int units;
    int keptUnits;
    const char* keptTail = "";

    QString text() const { return QString::fromUtf8(head) + QString::fromUtf8(unit).repeated(units); }
    QString keptName() const
    {
        return QString::fromUtf8(head) + QString::fromUtf8(unit).repeated(keptUnits) + QString::fromUtf8(keptTail) +
               QStringLiteral(".pdf");
    }
};

inline void PrintTo(const LongFileNameSample& sample, std::ostream* out)
{
    *out << sample.name;
}

inline std::vector<LongFileNameSample> longFileNameSamples()
{
    return {
        // 251 letters and ".pdf" are 255 bytes.
        {"Ascii", "", "A", 300, 251},
        // Three bytes each: 83 of them and ".pdf" are 253 bytes; a count in characters would keep 251.
        {"Chinese", "", "\u6f22", 400, 83},
        {"JapaneseAfterLatin", "Rechnung ", "\u8acb\u6c42\u66f8", 100, 26, "\u8acb\u6c42"},
        // Four bytes and a surrogate pair each.
        {"Emoji", "AB", "\U0001F600", 70, 62},
        // A letter of three bytes and an emoji of four: Qt's boundary finder split the emoji into two
        // halves counted a byte each, and the name took 354 bytes. 35 pairs and a letter are 248 bytes.
        {"DevanagariLetterAndEmoji", "", "\u0909\U0001F600", 100, 35, "\u0909"},
        // A thumb with a skin tone is eight bytes and one character: 31 of them take 248 bytes.
        {"EmojiWithSkinTones", "", "\U0001F44D\U0001F3FD", 40, 31},
        // A family joined by three zero-width joiners is 25 bytes and one character.
        {"JoinedFamilies", "", "\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466", 20, 10},
        // A flag is two letters of four bytes: never half a flag.
        {"Flags", "INV-123", "\U0001F1E9\U0001F1EA", 40, 30},
        // A letter and its accent (three bytes) stay together: no bare "e" at the end.
        {"CombiningAccent", "A", "e\u0301", 100, 83},
        {"SeveralCombiningMarks", "", "a\u0300\u0301\u0302", 50, 35},
        // One letter with more marks than a name holds keeps the marks that fit (two bytes each).
        {"LetterWithEndlessMarks", "a", "\u0301", 300, 125},
    };
}
