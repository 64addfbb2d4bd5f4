#pragma once

#include <QStringView>

// Where a text may be cut to fit a size so that a reader sees no character broken: between two
// characters as a reader sees them (Unicode's grapheme clusters, by the rules of the ICU the program
// links): a letter keeps its marks, an emoji its skin tone and the people a family joins, a flag both
// its halves. Qt's own boundary finder is not used: after some letters (Devanagari) it splits an emoji
// between its two UTF-16 halves.
class TextCut {
public:
    // How the size of a start of the text is measured.
    enum class Measure { utf16Units, utf8Bytes };

    // The length, in UTF-16 units, of the longest start of the text that takes at most `budget` in the
    // measure and ends between two characters as a reader sees them; the whole text when it fits. Where
    // even the first such character takes more, the longest start of it that ends between two code
    // points (a letter with more marks than fit keeps those that do). Never half of a surrogate pair.
    // In UTF-8 a lone surrogate counts as the one byte ("?") Qt writes for it.
    static qsizetype keptLength(QStringView text, qsizetype budget, Measure measure);
};
