#include "core/money/LocalizedNumberFormat.h"

#include "core/Log.h"

#include <unicode/dcfmtsym.h>
#include <unicode/locid.h>
#include <unicode/numberformatter.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <map>
#include <tuple>

namespace {

icu::Locale icuLocale(const QString& tag)
{
    UErrorCode status = U_ZERO_ERROR;
    const QByteArray latin = tag.toLatin1();
    const icu::Locale locale =
        icu::Locale::forLanguageTag(icu::StringPiece(latin.constData(), int(latin.size())), status);
    return U_FAILURE(status) ? icu::Locale::getRoot() : locale;
}

QString fromIcu(const icu::UnicodeString& text)
{
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

// A number formatter of ICU for a locale and a style, made once per thread and kept: making one costs
// several times what formatting with it does.
const icu::number::LocalizedNumberFormatter& numberFormatter(const QString& localeTag, int minimumFractionDigits,
                                                             int maximumFractionDigits, bool grouping)
{
    using Key = std::tuple<QString, int, int, bool>;
    thread_local std::map<Key, icu::number::LocalizedNumberFormatter> formatters;
    const Key key{localeTag, minimumFractionDigits, maximumFractionDigits, grouping};
    auto found = formatters.find(key);
    if (found == formatters.end()) {
        found = formatters
                    .emplace(key, icu::number::NumberFormatter::withLocale(icuLocale(localeTag))
                                      .precision(icu::number::Precision::minMaxFraction(minimumFractionDigits,
                                                                                        maximumFractionDigits))
                                      .roundingMode(UNUM_ROUND_HALFEVEN)
                                      .grouping(grouping ? UNUM_GROUPING_AUTO : UNUM_GROUPING_OFF))
                    .first;
    }
    return found->second;
}

bool isDirectionMark(char32_t character)
{
    return character == 0x200E || character == 0x200F || character == 0x061C ||
           (character >= 0x202A && character <= 0x202E) || (character >= 0x2066 && character <= 0x2069);
}

bool isAsciiDigit(QChar character)
{
    return character >= u'0' && character <= u'9';
}

// One character of a symbol, its direction marks left out; none for a longer or empty symbol.
std::optional<char32_t> singleCharacter(const QString& symbol)
{
    const QList<uint> characters = LocalizedNumberFormat::withoutDirectionMarks(symbol).toUcs4();
    if (characters.size() != 1)
        return std::nullopt;
    return char32_t(characters.first());
}

// Sign, integer digits cut into groups, point and fraction digits from the start of a plain text (as
// LocalizedNumberFormat::plainText gives it), up to the first character that does not go on with the
// number. A group separator counts only between two digits.
struct ScannedNumber {
    bool negative = false;
    QString integerDigits;
    QList<qsizetype> groupSizes; // the digit runs the separators cut the integer into; empty without one
    bool hasPoint = false;
    QString fractionDigits;
    qsizetype end = 0;

    static ScannedNumber scan(const QString& plain)
    {
        ScannedNumber number;
        qsizetype at = 0;
        if (at < plain.size() && (plain.at(at) == u'-' || plain.at(at) == u'+')) {
            number.negative = plain.at(at) == u'-';
            ++at;
        }
        qsizetype run = 0;
        for (; at < plain.size(); ++at) {
            const QChar character = plain.at(at);
            if (isAsciiDigit(character)) {
                number.integerDigits.append(character);
                ++run;
            } else if (character == u',' && run > 0 && at + 1 < plain.size() && isAsciiDigit(plain.at(at + 1))) {
                number.groupSizes.append(run);
                run = 0;
            } else {
                break;
            }
        }
        if (!number.groupSizes.isEmpty())
            number.groupSizes.append(run);
        if (at < plain.size() && plain.at(at) == u'.') {
            number.hasPoint = true;
            for (++at; at < plain.size() && isAsciiDigit(plain.at(at)); ++at)
                number.fractionDigits.append(plain.at(at));
        }
        number.end = at;
        return number;
    }

    bool hasDigits() const { return !integerDigits.isEmpty() || !fractionDigits.isEmpty(); }

    // Groups of one to three digits first, then of two or three, the last of exactly three: how
    // every locale groups, whether by threes or by twos above the thousands.
    bool groupsWellPlaced() const
    {
        for (qsizetype index = 0; index < groupSizes.size(); ++index) {
            const qsizetype size = groupSizes.at(index);
            const bool first = index == 0;
            const bool last = index == groupSizes.size() - 1;
            if (last ? size != 3 : (size > 3 || size < (first ? 1 : 2)))
                return false;
        }
        return true;
    }

    Decimal value() const
    {
        QString text = negative ? QStringLiteral("-") : QString();
        text += integerDigits.isEmpty() ? QStringLiteral("0") : integerDigits;
        if (!fractionDigits.isEmpty())
            text += u'.' + fractionDigits;
        return Decimal::fromString(text).value_or(Decimal());
    }
};

} // namespace

LocalizedNumberFormat::LocalizedNumberFormat(const QLocale& locale) : m_locale(locale)
{
    const QString tag = locale.bcp47Name();
    UErrorCode status = U_ZERO_ERROR;
    const icu::DecimalFormatSymbols symbols(icuLocale(tag), status);
    std::optional<char32_t> point;
    std::optional<char32_t> group;
    std::optional<char32_t> minus;
    if (U_FAILURE(status)) {
        Log::error(QStringLiteral("Can't read how the locale %1 writes numbers: %2")
                       .arg(tag, QString::fromLatin1(u_errorName(status))));
    } else {
        const std::optional<char32_t> zero =
            singleCharacter(fromIcu(symbols.getSymbol(icu::DecimalFormatSymbols::kZeroDigitSymbol)));
        // Digits of a numbering system are consecutive characters from its zero on.
        if (zero &&
            symbols.getSymbol(icu::DecimalFormatSymbols::kNineDigitSymbol) == icu::UnicodeString(UChar32(*zero + 9)))
            m_zeroDigit = *zero;
        point = singleCharacter(fromIcu(symbols.getSymbol(icu::DecimalFormatSymbols::kDecimalSeparatorSymbol)));
        group = singleCharacter(fromIcu(symbols.getSymbol(icu::DecimalFormatSymbols::kGroupingSeparatorSymbol)));
        minus = singleCharacter(fromIcu(symbols.getSymbol(icu::DecimalFormatSymbols::kMinusSignSymbol)));
    }
    const char32_t localePoint = point.value_or(U'.');
    m_points = {localePoint};
    if (group != U'.')
        m_points.insert(U'.');
    if (group && *group != localePoint)
        m_groupSeparators.insert(*group);
    if (localePoint != U',')
        m_groupSeparators.insert(U',');
    if (group && QChar::isSpace(*group))
        m_groupSeparators.unite(QSet<char32_t>{U' ', 0x00A0, 0x2009, 0x202F});
    m_minusSigns = {U'-', 0x2212};
    if (minus)
        m_minusSigns.insert(*minus);
}

QString LocalizedNumberFormat::format(const Decimal& value, const Style& style, const QLocale& locale)
{
    const QString tag = locale.bcp47Name();
    const int maximum = std::max(style.maximumFractionDigits, 0);
    const int minimum = std::clamp(style.minimumFractionDigits, 0, maximum);
    // ICU reads the decimal text itself: the value never passes through a binary number.
    const QString plain = value.rounded(maximum, style.rounding).toString();
    const QByteArray digits = plain.toLatin1();
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString text = numberFormatter(tag, minimum, maximum, style.grouping)
                                        .formatDecimal(icu::StringPiece(digits.constData(), int(digits.size())), status)
                                        .toString(status);
    if (U_FAILURE(status)) {
        Log::error(QStringLiteral("Can't write the number %1 in the locale %2: %3")
                       .arg(plain, tag, QString::fromLatin1(u_errorName(status))));
        return plain;
    }
    return fromIcu(text);
}

std::optional<Decimal> LocalizedNumberFormat::read(QStringView text) const
{
    const QString plain = plainText(text);
    const ScannedNumber number = ScannedNumber::scan(plain);
    if (number.end != plain.size() || !number.hasDigits() || !number.groupsWellPlaced())
        return std::nullopt;
    return number.value();
}

std::optional<LocalizedNumberFormat::LeadingNumber> LocalizedNumberFormat::readLeading(QStringView text) const
{
    const QString plain = plainText(text);
    const ScannedNumber number = ScannedNumber::scan(plain);
    if (!number.hasDigits())
        return std::nullopt;
    return LeadingNumber{number.value(), number.end == plain.size() && number.groupSizes.isEmpty() && !number.hasPoint};
}

QString LocalizedNumberFormat::withoutDirectionMarks(QStringView text)
{
    QString kept;
    kept.reserve(text.size());
    for (const QChar character : text) {
        if (!isDirectionMark(character.unicode()))
            kept.append(character);
    }
    return kept;
}

QString LocalizedNumberFormat::plainText(QStringView text) const
{
    QString plain;
    for (const uint each : withoutDirectionMarks(text).trimmed().toUcs4()) {
        const auto character = char32_t(each);
        if (character >= m_zeroDigit && character <= m_zeroDigit + 9)
            plain.append(QChar(u'0' + (character - m_zeroDigit)));
        else if (character >= U'0' && character <= U'9')
            plain.append(QChar(character));
        else if (m_points.contains(character))
            plain.append(u'.');
        else if (m_groupSeparators.contains(character))
            plain.append(u',');
        else if (m_minusSigns.contains(character))
            plain.append(u'-');
        else
            plain.append(QString::fromUcs4(&character, 1));
    }
    return plain;
}
