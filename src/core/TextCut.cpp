#include "core/TextCut.h"

#include <unicode/brkiter.h>
#include <unicode/utext.h>

#include <algorithm>
#include <limits>
#include <memory>

namespace {

// The units and the measured size of the code point that begins at a position.
struct CodePointSize {
    qsizetype units = 1;
    qsizetype size = 1;
};

CodePointSize codePointAt(QStringView text, qsizetype position, TextCut::Measure measure)
{
    const QChar first = text[position];
    const bool pair = first.isHighSurrogate() && position + 1 < text.size() && text[position + 1].isLowSurrogate();
    const qsizetype units = pair ? 2 : 1;
    if (measure == TextCut::Measure::utf16Units)
        return {units, units};
    if (pair)
        return {2, 4};
    const char16_t unit = first.unicode();
    if (unit < 0x80 || first.isSurrogate())
        return {1, 1};
    return {1, unit < 0x800 ? 2 : 3};
}

// The longest start within the budget that ends between two code points.
qsizetype codePointsWithin(QStringView text, qsizetype budget, TextCut::Measure measure)
{
    qsizetype position = 0;
    qsizetype size = 0;
    while (position < text.size()) {
        const CodePointSize next = codePointAt(text, position, measure);
        if (size + next.size > budget)
            break;
        size += next.size;
        position += next.units;
    }
    return position;
}

struct UTextCloser {
    void operator()(UText* text) const { utext_close(text); }
};

} // namespace

qsizetype TextCut::keptLength(QStringView text, qsizetype budget, Measure measure)
{
    if (budget <= 0)
        return 0;
    if (measure == Measure::utf16Units && text.size() <= budget)
        return text.size();
    // No cut lies past the budget in UTF-16 units (a unit takes at least one byte), so ICU never needs
    // more of a text than its first units; a text from another program may be megabytes long.
    const qsizetype looked = std::min<qsizetype>({text.size(), budget + 2, std::numeric_limits<int32_t>::max()});
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<icu::BreakIterator> characters(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    const std::unique_ptr<UText, UTextCloser> source(
        utext_openUChars(nullptr, reinterpret_cast<const UChar*>(text.utf16()), static_cast<int64_t>(looked), &status));
    if (characters && U_SUCCESS(status))
        characters->setText(source.get(), status);
    if (!characters || U_FAILURE(status))
        return codePointsWithin(text, budget, measure);

    qsizetype kept = 0;
    qsizetype position = 0;
    qsizetype size = 0;
    for (int32_t end = characters->next(); end != icu::BreakIterator::DONE; end = characters->next()) {
        while (position < end) {
            const CodePointSize next = codePointAt(text, position, measure);
            size += next.size;
            position += next.units;
        }
        if (size > budget)
            break;
        kept = end;
    }
    return kept > 0 ? kept : codePointsWithin(text, budget, measure);
}
