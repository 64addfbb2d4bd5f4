#include "shell/kit/OnlyDigitsFormatter.h"

#include <QApplication>

#include <cmath>

namespace {

// A number read from the start of a text the way a text scanner reads one: leading white space,
// an optional sign, digits with an optional '.' fraction, an optional exponent.
struct ScannedNumber {
    double value = 0.0;
    bool wholeTextIsInteger = false; // the text is only an optionally signed run of digits
};

std::optional<ScannedNumber> scanNumber(const QString& text)
{
    qsizetype position = 0;
    while (position < text.size() && text.at(position).isSpace())
        ++position;
    const qsizetype start = position;
    if (position < text.size() && (text.at(position) == QLatin1Char('-') || text.at(position) == QLatin1Char('+')))
        ++position;
    const auto isDigit = [&text](qsizetype at) {
        return at < text.size() && text.at(at) >= QLatin1Char('0') && text.at(at) <= QLatin1Char('9');
    };
    qsizetype digits = 0;
    while (isDigit(position)) {
        ++position;
        ++digits;
    }
    const qsizetype integerEnd = position;
    if (position < text.size() && text.at(position) == QLatin1Char('.')) {
        qsizetype afterPoint = position + 1;
        while (isDigit(afterPoint)) {
            ++afterPoint;
            ++digits;
        }
        position = afterPoint;
    }
    if (digits == 0)
        return std::nullopt;
    if (position < text.size() && (text.at(position) == QLatin1Char('e') || text.at(position) == QLatin1Char('E'))) {
        qsizetype exponent = position + 1;
        if (exponent < text.size() && (text.at(exponent) == QLatin1Char('-') || text.at(exponent) == QLatin1Char('+')))
            ++exponent;
        if (isDigit(exponent)) {
            while (isDigit(exponent))
                ++exponent;
            position = exponent;
        }
    }
    ScannedNumber number;
    number.value = text.mid(start, position - start).toDouble();
    number.wholeTextIsInteger = start == 0 && integerEnd == text.size() && position == text.size();
    return number;
}

// A decimal number as sign and digit strings, exact at any length.
struct DecimalDigits {
    bool negative = false;
    QString integer;  // at least one digit, no leading zeros beyond one
    QString fraction; // may be empty

    static std::optional<DecimalDigits> parse(const QString& text, QChar point)
    {
        DecimalDigits number;
        qsizetype position = 0;
        if (position < text.size() &&
            (text.at(position) == QLatin1Char('-') || text.at(position) == QLatin1Char('+'))) {
            number.negative = text.at(position) == QLatin1Char('-');
            ++position;
        }
        bool seenPoint = false;
        for (; position < text.size(); ++position) {
            const QChar character = text.at(position);
            if (character == point && !seenPoint) {
                seenPoint = true;
            } else if (character >= QLatin1Char('0') && character <= QLatin1Char('9')) {
                (seenPoint ? number.fraction : number.integer).append(character);
            } else {
                return std::nullopt;
            }
        }
        if (number.integer.isEmpty() && number.fraction.isEmpty())
            return std::nullopt;
        number.normalizeInteger();
        return number;
    }

    void normalizeInteger()
    {
        qsizetype leading = 0;
        while (leading < integer.size() - 1 && integer.at(leading) == QLatin1Char('0'))
            ++leading;
        integer = integer.isEmpty() ? QStringLiteral("0") : integer.mid(leading);
    }

    bool isZero() const
    {
        const QString digits = integer + fraction;
        return std::all_of(digits.begin(), digits.end(), [](QChar c) { return c == QLatin1Char('0'); });
    }

    // Rounds away from zero to at most `maxDigits` fraction digits, then pads to `minDigits`.
    void round(int minDigits, int maxDigits)
    {
        if (fraction.size() > maxDigits) {
            const QString dropped = fraction.mid(maxDigits);
            fraction.truncate(maxDigits);
            const bool inexact =
                std::any_of(dropped.begin(), dropped.end(), [](QChar c) { return c != QLatin1Char('0'); });
            if (inexact)
                incrementMagnitude();
        }
        while (fraction.size() < minDigits)
            fraction.append(QLatin1Char('0'));
    }

    void incrementMagnitude()
    {
        QString digits = integer + fraction;
        qsizetype at = digits.size() - 1;
        for (; at >= 0; --at) {
            if (digits.at(at) == QLatin1Char('9')) {
                digits[at] = QLatin1Char('0');
            } else {
                digits[at] = QChar(digits.at(at).unicode() + 1);
                break;
            }
        }
        if (at < 0)
            digits.prepend(QLatin1Char('1'));
        const qsizetype integerDigits = digits.size() - fraction.size();
        integer = digits.left(integerDigits);
        fraction = digits.mid(integerDigits);
    }

    QString canonicalText() const
    {
        QString trimmed = fraction;
        while (trimmed.endsWith(QLatin1Char('0')))
            trimmed.chop(1);
        QString text = (negative && !isZero()) ? QStringLiteral("-") : QString();
        text += integer;
        if (!trimmed.isEmpty())
            text += QLatin1Char('.') + trimmed;
        return text;
    }
};

} // namespace

OnlyDigitsFormatter::OnlyDigitsFormatter(QObject* parent) : QValidator(parent) {}

void OnlyDigitsFormatter::setMinimumFractionDigits(int digits)
{
    m_minimumFractionDigits = qMax(0, digits);
    m_maximumFractionDigits = qMax(m_maximumFractionDigits, m_minimumFractionDigits);
}

void OnlyDigitsFormatter::setMaximumFractionDigits(int digits)
{
    m_maximumFractionDigits = qMax(0, digits);
    m_minimumFractionDigits = qMin(m_minimumFractionDigits, m_maximumFractionDigits);
}

bool OnlyDigitsFormatter::canGrowIntoRange(double value, qsizetype digitsLeft) const
{
    if (value <= 0)
        return false;
    // Appending k digits turns v into a number from v * 10^k to v * 10^k + 10^k - 1.
    double scale = 1;
    for (qsizetype k = 1; k <= qMin<qsizetype>(digitsLeft, 18); ++k) {
        scale *= 10;
        const double lowest = value * scale;
        const double highest = lowest + scale - 1;
        if (lowest > static_cast<double>(m_maxValue))
            return false;
        if (highest >= static_cast<double>(m_minValue))
            return true;
    }
    return false;
}

bool OnlyDigitsFormatter::isPartialStringValid(const QString& partial) const
{
    if (partial.size() > m_maxLength)
        return false;
    const std::optional<ScannedNumber> number = scanNumber(partial);
    if (!number)
        return true;
    const float value = static_cast<float>(number->value);
    if (value > static_cast<float>(m_maxValue))
        return false;
    if (value < static_cast<float>(m_minValue))
        return number->wholeTextIsInteger && canGrowIntoRange(number->value, m_maxLength - partial.size());
    return true;
}

QString OnlyDigitsFormatter::stringForDecimal(const QString& decimal) const
{
    std::optional<DecimalDigits> number = DecimalDigits::parse(decimal.trimmed(), QLatin1Char('.'));
    if (!number)
        return {};
    number->round(m_minimumFractionDigits, m_maximumFractionDigits);
    QString integer = number->integer;
    if (m_usesGroupingSeparator) {
        const QString separator = m_locale.groupSeparator();
        for (qsizetype at = integer.size() - 3; at > 0; at -= 3)
            integer.insert(at, separator);
    }
    QString text = (number->negative && !number->isZero()) ? m_locale.negativeSign() : QString();
    text += integer;
    if (!number->fraction.isEmpty())
        text += m_locale.decimalPoint() + number->fraction;
    return text;
}

std::optional<QString> OnlyDigitsFormatter::decimalForString(const QString& text) const
{
    QString plain = text.trimmed();
    if (m_usesGroupingSeparator)
        plain.remove(m_locale.groupSeparator());
    plain.replace(m_locale.negativeSign(), QStringLiteral("-"));
    const QString point = m_locale.decimalPoint();
    if (point.size() != 1)
        return std::nullopt;
    std::optional<DecimalDigits> number = DecimalDigits::parse(plain, point.at(0));
    if (!number)
        return std::nullopt;
    number->round(0, m_maximumFractionDigits);
    return number->canonicalText();
}

QValidator::State OnlyDigitsFormatter::validate(QString& input, int& position) const
{
    Q_UNUSED(position)
    if (!isPartialStringValid(input)) {
        QApplication::beep();
        return Invalid;
    }
    if (input.trimmed().isEmpty())
        return Acceptable;
    const std::optional<QString> decimal = decimalForString(input);
    if (!decimal)
        return Intermediate;
    const double value = decimal->toDouble();
    if (value < static_cast<double>(m_minValue) || value > static_cast<double>(m_maxValue))
        return Intermediate;
    return stringForDecimal(*decimal) == input ? Acceptable : Intermediate;
}

void OnlyDigitsFormatter::fixup(QString& input) const
{
    const std::optional<QString> decimal = decimalForString(input);
    if (!decimal) {
        input.clear();
        return;
    }
    const double value = decimal->toDouble();
    if (value < static_cast<double>(m_minValue))
        input = stringForDecimal(QString::number(m_minValue));
    else if (value > static_cast<double>(m_maxValue))
        input = stringForDecimal(QString::number(m_maxValue));
    else
        input = stringForDecimal(*decimal);
}
