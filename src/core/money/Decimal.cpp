#include "core/money/Decimal.h"

#include "core/Log.h"

#include <QHashFunctions>

#include <algorithm>

namespace {

using Limb = std::uint32_t;
using Magnitude = std::vector<Limb>;

constexpr Limb limbBase = 1'000'000'000;
constexpr int limbDigits = 9;

void trim(Magnitude& value)
{
    while (!value.empty() && value.back() == 0)
        value.pop_back();
}

Magnitude fromUnsigned(quint64 value)
{
    Magnitude result;
    while (value != 0) {
        result.push_back(static_cast<Limb>(value % limbBase));
        value /= limbBase;
    }
    return result;
}

int compare(const Magnitude& a, const Magnitude& b)
{
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    for (size_t i = a.size(); i-- > 0;) {
        if (a[i] != b[i])
            return a[i] < b[i] ? -1 : 1;
    }
    return 0;
}

Magnitude add(const Magnitude& a, const Magnitude& b)
{
    Magnitude result;
    result.reserve(std::max(a.size(), b.size()) + 1);
    quint64 carry = 0;
    for (size_t i = 0; i < std::max(a.size(), b.size()) || carry != 0; ++i) {
        quint64 sum = carry;
        if (i < a.size())
            sum += a[i];
        if (i < b.size())
            sum += b[i];
        result.push_back(static_cast<Limb>(sum % limbBase));
        carry = sum / limbBase;
    }
    trim(result);
    return result;
}

// a - b for a >= b.
Magnitude subtract(const Magnitude& a, const Magnitude& b)
{
    Magnitude result(a);
    qint64 borrow = 0;
    for (size_t i = 0; i < result.size(); ++i) {
        qint64 difference = static_cast<qint64>(result[i]) - borrow - (i < b.size() ? b[i] : 0);
        borrow = difference < 0 ? 1 : 0;
        if (difference < 0)
            difference += limbBase;
        result[i] = static_cast<Limb>(difference);
    }
    trim(result);
    return result;
}

Magnitude multiply(const Magnitude& a, const Magnitude& b)
{
    if (a.empty() || b.empty())
        return {};
    std::vector<quint64> wide(a.size() + b.size(), 0);
    for (size_t i = 0; i < a.size(); ++i) {
        quint64 carry = 0;
        for (size_t j = 0; j < b.size(); ++j) {
            const quint64 current = wide[i + j] + static_cast<quint64>(a[i]) * b[j] + carry;
            wide[i + j] = current % limbBase;
            carry = current / limbBase;
        }
        wide[i + b.size()] += carry;
    }
    Magnitude result(wide.begin(), wide.end());
    trim(result);
    return result;
}

Magnitude multiplySmall(const Magnitude& a, Limb factor, Limb addend = 0)
{
    Magnitude result;
    result.reserve(a.size() + 1);
    quint64 carry = addend;
    for (const Limb limb : a) {
        const quint64 current = static_cast<quint64>(limb) * factor + carry;
        result.push_back(static_cast<Limb>(current % limbBase));
        carry = current / limbBase;
    }
    if (carry != 0)
        result.push_back(static_cast<Limb>(carry));
    trim(result);
    return result;
}

Magnitude powerOfTen(int exponent)
{
    Magnitude result(static_cast<size_t>(exponent / limbDigits), 0);
    Limb top = 1;
    for (int i = 0; i < exponent % limbDigits; ++i)
        top *= 10;
    result.push_back(top);
    return result;
}

Magnitude shiftLeftDecimal(const Magnitude& a, int digits)
{
    return digits <= 0 || a.empty() ? a : multiply(a, powerOfTen(digits));
}

// The digits of a magnitude, most significant first ("0" for zero).
std::string digitsOf(const Magnitude& value)
{
    if (value.empty())
        return "0";
    std::string text = std::to_string(value.back());
    for (size_t i = value.size() - 1; i-- > 0;) {
        const std::string limb = std::to_string(value[i]);
        text.append(static_cast<size_t>(limbDigits) - limb.size(), '0');
        text.append(limb);
    }
    return text;
}

// Digits (most significant first, '0'..'9' only) to a magnitude.
Magnitude fromDigits(const std::string& digits)
{
    Magnitude result;
    for (size_t end = digits.size(); end > 0;) {
        const size_t begin = end >= static_cast<size_t>(limbDigits) ? end - limbDigits : 0;
        Limb limb = 0;
        for (size_t i = begin; i < end; ++i)
            limb = limb * 10 + static_cast<Limb>(digits[i] - '0');
        result.push_back(limb);
        end = begin;
    }
    trim(result);
    return result;
}

// Schoolbook long division, one decimal digit of the quotient at a time; money values are short.
void divide(const Magnitude& numerator, const Magnitude& divisor, Magnitude& quotient, Magnitude& remainder)
{
    quotient.clear();
    remainder.clear();
    for (const char digit : digitsOf(numerator)) {
        remainder = multiplySmall(remainder, 10, static_cast<Limb>(digit - '0'));
        Limb count = 0;
        while (compare(remainder, divisor) >= 0) {
            remainder = subtract(remainder, divisor);
            ++count;
        }
        quotient = multiplySmall(quotient, 10, count);
    }
}

} // namespace

Decimal::Decimal(qint64 value)
    : m_negative(value < 0),
      m_magnitude(fromUnsigned(value < 0 ? 0 - static_cast<quint64>(value) : static_cast<quint64>(value)))
{
}

Decimal::Decimal(bool negative, Magnitude magnitude, int scale)
    : m_negative(negative), m_magnitude(std::move(magnitude)), m_scale(scale)
{
    normalize();
}

void Decimal::normalize()
{
    trim(m_magnitude);
    if (m_scale < 0) {
        m_magnitude = shiftLeftDecimal(m_magnitude, -m_scale);
        m_scale = 0;
    }
    // A limb is a multiple of 10 exactly when the whole number is, since the base is a power of ten.
    while (m_scale > 0 && !m_magnitude.empty() && m_magnitude.front() % 10 == 0) {
        Limb carry = 0;
        for (size_t i = m_magnitude.size(); i-- > 0;) {
            const quint64 current = static_cast<quint64>(carry) * limbBase + m_magnitude[i];
            m_magnitude[i] = static_cast<Limb>(current / 10);
            carry = static_cast<Limb>(current % 10);
        }
        trim(m_magnitude);
        --m_scale;
    }
    if (m_magnitude.empty()) {
        m_negative = false;
        m_scale = 0;
    }
}

std::optional<Decimal> Decimal::fromString(QStringView text)
{
    const QStringView trimmed = text.trimmed();
    qsizetype position = 0;
    const bool negative = trimmed.startsWith(u'-');
    if (negative)
        ++position;
    std::string digits;
    int scale = 0;
    bool seenPoint = false;
    for (; position < trimmed.size(); ++position) {
        const QChar character = trimmed.at(position);
        if (character == u'.' && !seenPoint) {
            seenPoint = true;
        } else if (character >= u'0' && character <= u'9') {
            digits.push_back(static_cast<char>(character.unicode()));
            if (seenPoint)
                ++scale;
        } else {
            return std::nullopt;
        }
    }
    if (digits.empty())
        return std::nullopt;
    return Decimal(negative, fromDigits(digits), scale);
}

QString Decimal::toString() const
{
    return toString(m_scale);
}

QString Decimal::toString(int fractionDigits) const
{
    fractionDigits = std::max(fractionDigits, 0);
    const Decimal value = rounded(fractionDigits, Rounding::HalfAwayFromZero);
    std::string digits = digitsOf(value.m_magnitude);
    if (digits.size() <= static_cast<size_t>(value.m_scale))
        digits.insert(0, static_cast<size_t>(value.m_scale) + 1 - digits.size(), '0');
    std::string integerDigits = digits.substr(0, digits.size() - static_cast<size_t>(value.m_scale));
    std::string fraction = digits.substr(integerDigits.size());
    fraction.append(static_cast<size_t>(fractionDigits) - fraction.size(), '0');

    std::string text = value.m_negative ? "-" : "";
    text += integerDigits;
    if (!fraction.empty())
        text += "." + fraction;
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

Decimal Decimal::operator-() const
{
    Decimal result(*this);
    if (!result.isZero())
        result.m_negative = !result.m_negative;
    return result;
}

Decimal::Magnitude Decimal::magnitudeAtScale(int scale) const
{
    return shiftLeftDecimal(m_magnitude, scale - m_scale);
}

Decimal Decimal::operator+(const Decimal& other) const
{
    const int scale = std::max(m_scale, other.m_scale);
    const Magnitude a = magnitudeAtScale(scale);
    const Magnitude b = other.magnitudeAtScale(scale);
    if (m_negative == other.m_negative)
        return Decimal(m_negative, add(a, b), scale);
    if (compare(a, b) >= 0)
        return Decimal(m_negative, subtract(a, b), scale);
    return Decimal(other.m_negative, subtract(b, a), scale);
}

Decimal Decimal::operator-(const Decimal& other) const
{
    return *this + -other;
}

Decimal Decimal::operator*(const Decimal& other) const
{
    return Decimal(m_negative != other.m_negative, multiply(m_magnitude, other.m_magnitude), m_scale + other.m_scale);
}

Decimal Decimal::movePointLeft(int digits) const
{
    return Decimal(m_negative, m_magnitude, m_scale + digits);
}

// Every mode is symmetric around zero, so the sign plays no part.
Decimal::Magnitude Decimal::roundMagnitude(const Magnitude& value, const Magnitude& divisor, Rounding rounding)
{
    Magnitude quotient;
    Magnitude remainder;
    divide(value, divisor, quotient, remainder);
    if (remainder.empty() || rounding == Rounding::TowardZero)
        return quotient;
    if (rounding == Rounding::AwayFromZero)
        return add(quotient, fromUnsigned(1));
    const int half = compare(multiplySmall(remainder, 2), divisor);
    const bool quotientIsOdd = !quotient.empty() && quotient.front() % 2 == 1;
    const bool up = half > 0 || (half == 0 && (rounding == Rounding::HalfAwayFromZero || quotientIsOdd));
    return up ? add(quotient, fromUnsigned(1)) : quotient;
}

Decimal Decimal::divided(const Decimal& divisor, int scale, Rounding rounding) const
{
    if (divisor.isZero()) {
        Log::error(QStringLiteral("Division by zero of %1, the result is 0").arg(toString()));
        return Decimal();
    }
    // this / divisor = (A / B) x 10^(divisor.scale - this.scale); scaled by 10^scale and made whole.
    const int exponent = scale + divisor.m_scale - m_scale;
    const Magnitude numerator = shiftLeftDecimal(m_magnitude, exponent);
    const Magnitude denominator = shiftLeftDecimal(divisor.m_magnitude, -exponent);
    const bool negative = m_negative != divisor.m_negative;
    return Decimal(negative, roundMagnitude(numerator, denominator, rounding), scale);
}

Decimal Decimal::rounded(int scale, Rounding rounding) const
{
    if (m_scale <= scale)
        return *this;
    return Decimal(m_negative, roundMagnitude(m_magnitude, powerOfTen(m_scale - scale), rounding), scale);
}

std::strong_ordering Decimal::operator<=>(const Decimal& other) const
{
    if (m_negative != other.m_negative)
        return m_negative ? std::strong_ordering::less : std::strong_ordering::greater;
    const int scale = std::max(m_scale, other.m_scale);
    const int order = compare(magnitudeAtScale(scale), other.magnitudeAtScale(scale));
    const int signedOrder = m_negative ? -order : order;
    return signedOrder < 0 ? std::strong_ordering::less
                           : (signedOrder > 0 ? std::strong_ordering::greater : std::strong_ordering::equal);
}

size_t qHash(const Decimal& value, size_t seed) noexcept
{
    QtPrivate::QHashCombine combine;
    seed = combine(seed, value.m_negative);
    seed = combine(seed, value.m_scale);
    for (const Limb limb : value.m_magnitude)
        seed = combine(seed, limb);
    return seed;
}
