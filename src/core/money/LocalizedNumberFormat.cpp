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

bool isApostrophe(char32_t character)
{
    return character == U'\'' || character == 0x2019;
}

constexpr char32_t persianZero = 0x06F0;
constexpr char32_t arabicZero = 0x0660;
// Three digits to a group, as keyboards type and most locales write.
constexpr qsizetype thousandsGroup = 3;

// The sizes of the digit runs between the group separators of a text, left to right.
QList<qsizetype> groupRuns(const QString& text, char32_t separator)
{
    QList<qsizetype> runs{0};
    for (const uint character : LocalizedNumberFormat::withoutDirectionMarks(text).toUcs4()) {
        if (char32_t(character) == separator)
            runs.append(0);
        else
            ++runs.last();
    }
    return runs;
}

// Sign, integer digits cut into groups, point and fraction digits from the start of a plain text (as
// Writing::plainText gives it), up to the first character that does not go on with the number. A
// group separator counts only between two digits.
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
    bool isWholeInteger(const QString& plain) const { return end == plain.size() && groupSizes.isEmpty() && !hasPoint; }

    // The groups stand where a writing puts them: the last of its group size, those before it of its
    // upper size, the first of one digit up to that size and not beginning with 0.
    bool groupsPlacedAs(qsizetype groupSize, qsizetype upperGroupSize) const
    {
        if (groupSizes.isEmpty())
            return true;
        if (groupSize == 0 || integerDigits.startsWith(u'0') || groupSizes.last() != groupSize)
            return false;
        for (qsizetype index = 1; index + 1 < groupSizes.size(); ++index) {
            if (groupSizes.at(index) != upperGroupSize)
                return false;
        }
        const qsizetype first = groupSizes.first();
        return first >= 1 && first <= upperGroupSize;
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
    char32_t zero = U'0';
    std::optional<char32_t> point;
    std::optional<char32_t> group;
    std::optional<char32_t> minus;
    if (U_FAILURE(status)) {
        Log::error(QStringLiteral("Can't read how the locale %1 writes numbers: %2")
                       .arg(tag, QString::fromLatin1(u_errorName(status))));
    } else {
        const std::optional<char32_t> localeZero =
            singleCharacter(fromIcu(symbols.getSymbol(icu::DecimalFormatSymbols::kZeroDigitSymbol)));
        // Digits of a numbering system are consecutive characters from its zero on.
        if (localeZero && symbols.getSymbol(icu::DecimalFormatSymbols::kNineDigitSymbol) ==
                              icu::UnicodeString(UChar32(*localeZero + 9)))
            zero = *localeZero;
        point = singleCharacter(fromIcu(symbols.getSymbol(icu::DecimalFormatSymbols::kDecimalSeparatorSymbol)));
        group = singleCharacter(fromIcu(symbols.getSymbol(icu::DecimalFormatSymbols::kGroupingSeparatorSymbol)));
        minus = singleCharacter(fromIcu(symbols.getSymbol(icu::DecimalFormatSymbols::kMinusSignSymbol)));
    }
    const char32_t localePoint = point.value_or(U'.');
    QSet<char32_t> minusSigns{U'-', 0x2212};
    if (minus)
        minusSigns.insert(*minus);

    Writing& written = m_localeWriting;
    written.zeroDigits = {zero};
    if (zero == persianZero)
        written.zeroDigits.append(arabicZero);
    if (zero != U'0')
        written.zeroDigits.append(U'0');
    written.points = {localePoint};
    if (group != U'.')
        written.points.insert(U'.');
    if (locale.language() == QLocale::Persian)
        written.points.insert(U'/');
    if (group && *group != localePoint)
        written.groupSeparators.insert(*group);
    if (localePoint != U',')
        written.groupSeparators.insert(U',');
    if (group && QChar::isSpace(*group))
        written.groupSeparators.unite(QSet<char32_t>{U' ', 0x00A0, 0x2009, 0x202F});
    if (group && isApostrophe(*group))
        written.groupSeparators.unite(QSet<char32_t>{U'\'', 0x2019});
    written.minusSigns = minusSigns;
    // The group sizes as ICU writes a number long enough to show them.
    const QList<qsizetype> runs =
        group ? groupRuns(format(Decimal(1234567890), Style{}, locale), *group) : QList<qsizetype>();
    written.groupSize = runs.size() > 1 ? runs.last() : thousandsGroup;
    written.upperGroupSize = runs.size() > 2 ? runs.at(runs.size() - 2) : written.groupSize;

    m_keyboardWriting.zeroDigits = {U'0'};
    m_keyboardWriting.points = {U'.'};
    m_keyboardWriting.minusSigns = minusSigns;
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
    if (const std::optional<Decimal> value = m_localeWriting.read(text))
        return value;
    return m_keyboardWriting.read(text);
}

std::optional<LocalizedNumberFormat::LeadingNumber> LocalizedNumberFormat::readLeading(QStringView text) const
{
    const QString plain = m_localeWriting.plainText(text);
    const ScannedNumber number = ScannedNumber::scan(plain);
    if (const std::optional<Decimal> value = read(text))
        return LeadingNumber{*value, number.isWholeInteger(plain)};
    if (!number.hasDigits())
        return std::nullopt;
    return LeadingNumber{number.value(), false};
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

std::optional<Decimal> LocalizedNumberFormat::Writing::read(QStringView text) const
{
    const QString plain = plainText(text);
    const ScannedNumber number = ScannedNumber::scan(plain);
    if (number.end != plain.size() || !number.hasDigits())
        return std::nullopt;
    // India's groups of two above the thousands, or groups of three throughout as elsewhere.
    if (!number.groupsPlacedAs(groupSize, upperGroupSize) && !number.groupsPlacedAs(groupSize, groupSize))
        return std::nullopt;
    return number.value();
}

QString LocalizedNumberFormat::Writing::plainText(QStringView text) const
{
    QString plain;
    for (const uint each : withoutDirectionMarks(text).trimmed().toUcs4()) {
        const auto character = char32_t(each);
        const auto zero = std::find_if(zeroDigits.cbegin(), zeroDigits.cend(), [character](char32_t first) {
            return character >= first && character <= first + 9;
        });
        if (zero != zeroDigits.cend())
            plain.append(QChar(u'0' + (character - *zero)));
        else if (points.contains(character))
            plain.append(u'.');
        else if (groupSeparators.contains(character))
            plain.append(u',');
        else if (minusSigns.contains(character))
            plain.append(u'-');
        else
            plain.append(QString::fromUcs4(&character, 1));
    }
    return plain;
}
