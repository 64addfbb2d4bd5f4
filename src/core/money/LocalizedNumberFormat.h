#pragma once

#include "core/money/Decimal.h"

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
// Reading takes what the locale writes and what keyboards type besides:
// - the locale's digits and ASCII digits;
// - the locale's decimal point, and '.' wherever '.' is not the locale's group separator;
// - group separators between groups of two or three digits ending in a group of three: the locale's,
//   ',' wherever ',' is not the locale's decimal point, and any blank where the locale groups by a
//   blank (France groups by a narrow no-break space, which no keyboard types);
// - a leading minus sign: '-', U+2212 or the locale's own; a leading '+'.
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
    // The number at the start of a text, read leniently (group separators anywhere between digits);
    // none when the text does not begin with one.
    std::optional<LeadingNumber> readLeading(QStringView text) const;
    // The text without the marks that only set the writing direction.
    static QString withoutDirectionMarks(QStringView text);

private:
    // The text in ASCII: digits, '.' for a decimal point, ',' for a group separator, '-' and '+' for
    // signs; direction marks dropped; any other character kept as it is.
    QString plainText(QStringView text) const;

    QLocale m_locale;
    char32_t m_zeroDigit = U'0';
    QSet<char32_t> m_points;
    QSet<char32_t> m_groupSeparators;
    QSet<char32_t> m_minusSigns;
};
