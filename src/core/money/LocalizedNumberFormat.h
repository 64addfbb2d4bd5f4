#pragma once

#include "core/money/Decimal.h"

#include <QList>
#include <QLocale>
#include <QSet>
#include <QString>
#include <QStringView>

#include <optional>

// Numbers as a locale writes them, and read back as people type them in it, exactly: no value passes
// through binary floating point on either way.
//
// Writing goes through ICU: the locale's digits, decimal point, minus sign and grouping, its group
// sizes included (India groups by two above the thousands). Money labels and number fields write
// through here, so a field shows a value as the label beside it does.
//
// Reading first takes the text as the locale writes it:
// - the locale's digits and ASCII digits; where the locale writes Persian digits (Extended
//   Arabic-Indic), the Arabic-Indic ones too, which many Persian keyboards type;
// - the locale's decimal point, '.' wherever '.' is not the locale's group separator, and in Persian
//   '/', which Persian keyboards type for it;
// - group separators in the places the locale puts them: the last group of the locale's size (three
//   digits), those before it of its size above the thousands (two in India, where groups of three
//   throughout are read too), the first of one digit up to that size and never beginning with 0
//   (no locale writes "0,125" or "0.500" for a number). Separators read are the locale's, ',' wherever
//   ',' is not the locale's decimal point, any blank where the locale groups by a blank (France
//   groups by a narrow no-break space, which no keyboard types), and the ASCII apostrophe where the
//   locale groups by an apostrophe (Switzerland writes U+2019, Swiss keyboards type U+0027);
// - a leading minus sign: '-', U+2212 or the locale's own; a leading '+'.
// Where that reading fails, the text is read as most keyboards type numbers: ASCII digits with '.' as
// the decimal point and no group separators, so in Germany "12.5" is 12.5 and "0.125" is 0.125 while
// "1.234" stays 1234, as a German reader means it.
// Marks that only set the writing direction (Arabic and Persian numbers carry them) are skipped, and
// blanks around the number too. Anything else makes the text unreadable: it is never guessed at.
class LocalizedNumberFormat {
public:
    struct Style {
        int minimumFractionDigits = 0;
        int maximumFractionDigits = 0;
        // How digits beyond the maximum are dropped.
        Decimal::Rounding rounding = Decimal::Rounding::HalfEven;
        bool grouping = true;
    };

    // The number a text begins with, for checks made while it is still being typed.
    struct LeadingNumber {
        Decimal value;
        // The text is nothing but an optionally signed run of digits.
        bool wholeTextIsInteger = false;
    };

    // Reads as the locale writes (see above).
    explicit LocalizedNumberFormat(const QLocale& locale = QLocale());

    const QLocale& locale() const { return m_locale; }

    // The value as the locale writes it in that style.
    static QString format(const Decimal& value, const Style& style, const QLocale& locale);
    // The exact value of a whole text; none for a text that holds no number or more than one.
    std::optional<Decimal> read(QStringView text) const;
    // The value of a whole text when it reads; otherwise the number at its start, read leniently
    // (group separators anywhere between digits), which is never less than the value the text can
    // still grow into by typing on. None when the text does not begin with a number.
    std::optional<LeadingNumber> readLeading(QStringView text) const;
    // The text without the marks that only set the writing direction.
    static QString withoutDirectionMarks(QStringView text);

private:
    // One way of writing numbers: the characters it uses and where its groups go.
    struct Writing {
        // The zero of each set of digits read; the nine digits after it follow it.
        QList<char32_t> zeroDigits;
        QSet<char32_t> points;
        QSet<char32_t> groupSeparators;
        QSet<char32_t> minusSigns;
        // The digits of the last group, and of each group before it; 0 for a writing without groups.
        qsizetype groupSize = 0;
        qsizetype upperGroupSize = 0;

        // The text in ASCII: digits, '.' for a decimal point, ',' for a group separator, '-' and '+'
        // for signs; direction marks dropped; any other character kept as it is.
        QString plainText(QStringView text) const;
        std::optional<Decimal> read(QStringView text) const;
    };

    QLocale m_locale;
    Writing m_localeWriting;
    Writing m_keyboardWriting;
};
