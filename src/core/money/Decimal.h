#pragma once

#include <QString>
#include <QStringView>

#include <compare>
#include <cstdint>
#include <optional>
#include <vector>

// An exact decimal number for money: rates, amounts, discounts and taxes.
//
// Debian 12 packages no decimal arithmetic library for C++, and binary floating point cannot hold
// amounts such as 0.1 exactly, so the program carries its own: an arbitrary-precision integer
// (base 10^9 limbs) and a count of digits after the decimal point. Addition, subtraction and
// multiplication are exact with no digit limit; division takes an explicit scale and rounding mode.
//
// Values are kept normalized (no trailing zeros after the point), so 50 and 50.00 are the same
// value and compare, hash and print alike. Text is always a plain number with a period: an optional
// minus, digits, an optional fraction; never an exponent or grouping, and never the process locale.
class Decimal {
public:
    enum class Rounding {
        HalfAwayFromZero, // 2.5 -> 3, -2.5 -> -3 ("plain" rounding of money)
        HalfEven,         // 2.5 -> 2, 3.5 -> 4 (the formatter default)
        TowardZero,       // truncation
        AwayFromZero,     // 2.01 -> 3, -2.01 -> -3 (any dropped digit lifts the last one kept)
    };

    Decimal() = default;
    Decimal(qint64 value); // NOLINT: integers convert implicitly, as they do to any number type

    // Parses "-12.5", "7", "0.25", ".5" or "5." (surrounding blanks ignored). Anything else, an
    // exponent, a grouping separator, a comma or a plus sign included, gives none.
    static std::optional<Decimal> fromString(QStringView text);

    // The shortest plain text: "12.5", "-3", "0". No exponent, no grouping.
    QString toString() const;
    // Text with exactly fractionDigits digits after the period (rounded half away from zero when
    // the value has more), e.g. 60 with 2 digits gives "60.00".
    QString toString(int fractionDigits) const;

    bool isZero() const { return m_magnitude.empty(); }
    bool isNegative() const { return m_negative; }
    // Digits after the decimal point of the normalized value (0 for integers).
    int scale() const { return m_scale; }

    Decimal operator-() const;
    Decimal operator+(const Decimal& other) const;
    Decimal operator-(const Decimal& other) const;
    Decimal operator*(const Decimal& other) const;
    Decimal& operator+=(const Decimal& other) { return *this = *this + other; }
    Decimal& operator-=(const Decimal& other) { return *this = *this - other; }
    Decimal& operator*=(const Decimal& other) { return *this = *this * other; }

    // Exact division by 10^digits (dividing by 100 is movePointLeft(2)).
    Decimal movePointLeft(int digits) const;
    // The quotient rounded to `scale` digits after the point. A zero divisor logs an error and gives 0.
    Decimal divided(const Decimal& divisor, int scale, Rounding rounding) const;
    // The value with at most `scale` digits after the point; values with fewer are unchanged.
    Decimal rounded(int scale, Rounding rounding) const;
    // The integer part (rounded toward zero): 0.99 -> 0, -1.5 -> -1.
    Decimal integerPart() const { return rounded(0, Rounding::TowardZero); }

    bool operator==(const Decimal& other) const = default;
    std::strong_ordering operator<=>(const Decimal& other) const;

    friend size_t qHash(const Decimal& value, size_t seed) noexcept;

private:
    using Magnitude = std::vector<std::uint32_t>; // little-endian limbs of base 10^9

    Decimal(bool negative, Magnitude magnitude, int scale);
    void normalize();
    Magnitude magnitudeAtScale(int scale) const;
    static Magnitude roundMagnitude(const Magnitude& value, const Magnitude& divisor, Rounding rounding);

    bool m_negative = false;
    Magnitude m_magnitude; // empty for zero
    int m_scale = 0;
};

size_t qHash(const Decimal& value, size_t seed = 0) noexcept;

// How money in one currency is rounded: a number of fraction digits and a rounding mode. Item
// amounts on an invoice are rounded with it; no rounding at all is expressed as an absent value.
struct DecimalRounding {
    int scale = 2;
    Decimal::Rounding mode = Decimal::Rounding::HalfAwayFromZero;

    Decimal apply(const Decimal& value) const { return value.rounded(scale, mode); }
    bool operator==(const DecimalRounding& other) const = default;
};
