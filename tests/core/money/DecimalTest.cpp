/*
 * Tests for Decimal, an exact decimal number. They check parsing and printing of plain text,
 * rejection of other text, printing with a fixed number of fraction digits, and exact sums,
 * differences and products. They also check four rounding modes, equality, order and hashing that
 * ignore trailing zeros, division to a scale, moving the point, the integer part, and
 * DecimalRounding, which pairs a scale with a mode. Most cases are gtest parameter tables, each
 * named from its input text.
 */
#include "core/money/Decimal.h"
#include "MoneyTestSupport.h"
#include "TestNames.h"

#include <QHash>

#include <gtest/gtest.h>

namespace {

// Input text and the canonical text it must print as.
struct TextCase {
    const char* input;
    const char* printed;
};

void PrintTo(const TextCase& c, std::ostream* out)
{
    *out << '"' << c.input << '"';
}

} // namespace

class DecimalTextRoundTrip : public ::testing::TestWithParam<TextCase> {};

// Besides the printed form, parsing the printed text again must give an equal value.
TEST_P(DecimalTextRoundTrip, ParsesAndPrintsPlainText)
{
    const TextCase& c = GetParam();
    const std::optional<Decimal> value = Decimal::fromString(QString::fromLatin1(c.input));
    ASSERT_TRUE(value.has_value()) << c.input;
    EXPECT_EQ(value->toString(), QString::fromLatin1(c.printed));
    EXPECT_EQ(Decimal::fromString(value->toString()), value);
}

// "-0" prints without a sign, and trailing zeros are dropped ("7.50" to "7.5"). A bare leading or
// trailing point is accepted, surrounding blanks are trimmed, and 38 integer plus 9 fraction
// digits, or 42 fraction digits, survive intact.
INSTANTIATE_TEST_SUITE_P(
    Table, DecimalTextRoundTrip,
    ::testing::Values(TextCase{"0", "0"}, TextCase{"-0", "0"}, TextCase{"0.000", "0"}, TextCase{"7.5", "7.5"},
                      TextCase{"7.50", "7.5"}, TextCase{"1250", "1250"}, TextCase{"-12.25", "-12.25"},
                      TextCase{"0.01", "0.01"}, TextCase{"-0.001", "-0.001"}, TextCase{".5", "0.5"},
                      TextCase{"5.", "5"}, TextCase{"  42  ", "42"}, TextCase{"000120.0300", "120.03"},
                      TextCase{"1000000000", "1000000000"}, TextCase{"999999999.999999999", "999999999.999999999"},
                      TextCase{"12345678901234567890123456789012345678.123456789",
                               "12345678901234567890123456789012345678.123456789"},
                      TextCase{"-0.000000000000000000000000000000000000000001",
                               "-0.000000000000000000000000000000000000000001"}),
    [](const ::testing::TestParamInfo<TextCase>& info) { return "Text" + TestNames::from(info.param.input); });

// Texts that must not parse.
class DecimalRejectedText : public ::testing::TestWithParam<const char*> {};

TEST_P(DecimalRejectedText, GivesNone)
{
    EXPECT_FALSE(Decimal::fromString(QString::fromUtf8(GetParam())).has_value()) << GetParam();
}

// Rejected are empty or blank text, a lone sign or point, exponents, commas and digit grouping, a
// leading plus, doubled signs or points, letters, hex, non-ASCII digits, NaN and inf.
INSTANTIATE_TEST_SUITE_P(Table, DecimalRejectedText,
                         ::testing::Values("", " ", "-", ".", "-.", "1e5", "1E-2", "1,5", "1,000", "1 000", "+1", "--1",
                                           "1.2.3", "abc", "12a", "0x10", "١٢", "NaN", "inf"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return TestNames::from(info.param); });

// 10^27 and 10^-30 print in full, never in exponent form.
TEST(Decimal, PrintsNoExponentOrGroupingForLargeAndTinyValues)
{
    const Decimal large = Decimal(1'000'000'000) * Decimal(1'000'000'000) * Decimal(1'000'000'000);
    EXPECT_EQ(large.toString(), QStringLiteral("1000000000000000000000000000"));
    const Decimal tiny = Decimal(1).movePointLeft(30);
    EXPECT_EQ(tiny.toString(), QStringLiteral("0.000000000000000000000000000001"));
}

// toString(n) rounds half away from zero (2.345 to 2.35, -2.345 to -2.35, 2.5 to 3) and pads with
// zeros (0.05 to 0.050). A negative value that rounds to zero, -0.004, prints without a minus.
TEST(Decimal, PrintsAFixedNumberOfFractionDigits)
{
    EXPECT_EQ(Decimal(60).toString(2), QStringLiteral("60.00"));
    EXPECT_EQ(dec("1.5").toString(2), QStringLiteral("1.50"));
    EXPECT_EQ(dec("-0.5").toString(2), QStringLiteral("-0.50"));
    EXPECT_EQ(dec("2.345").toString(2), QStringLiteral("2.35"));
    EXPECT_EQ(dec("-2.345").toString(2), QStringLiteral("-2.35"));
    EXPECT_EQ(dec("-0.004").toString(2), QStringLiteral("0.00"));
    EXPECT_EQ(dec("2.5").toString(0), QStringLiteral("3"));
    EXPECT_EQ(dec("0.05").toString(3), QStringLiteral("0.050"));
}

// Two operands with their expected sum, difference and product as canonical text.
struct ArithmeticCase {
    const char* a;
    const char* b;
    const char* sum;
    const char* difference;
    const char* product;
};

void PrintTo(const ArithmeticCase& c, std::ostream* out)
{
    *out << c.a << " and " << c.b;
}

class DecimalArithmetic : public ::testing::TestWithParam<ArithmeticCase> {};

// Checks results through their printed text, so trailing zeros in a result don't matter.
TEST_P(DecimalArithmetic, IsExact)
{
    const ArithmeticCase& c = GetParam();
    EXPECT_EQ((dec(c.a) + dec(c.b)).toString(), QString::fromLatin1(c.sum));
    EXPECT_EQ((dec(c.a) - dec(c.b)).toString(), QString::fromLatin1(c.difference));
    EXPECT_EQ((dec(c.a) * dec(c.b)).toString(), QString::fromLatin1(c.product));
}

// 0.1 + 0.2 is exactly 0.3 here. The large product keeps 8 + 8 = 16 fraction digits, and adding 1
// to 38 nines carries into a 39th digit.
INSTANTIATE_TEST_SUITE_P(
    Table, DecimalArithmetic,
    ::testing::Values(ArithmeticCase{"0.1", "0.2", "0.3", "-0.1", "0.02"},
                      ArithmeticCase{"1.5", "-1.5", "0", "3", "-2.25"},
                      ArithmeticCase{"-3", "-4.25", "-7.25", "1.25", "12.75"},
                      ArithmeticCase{"999999999", "1", "1000000000", "999999998", "999999999"},
                      ArithmeticCase{"1000000000", "0.000000001", "1000000000.000000001", "999999999.999999999", "1"},
                      ArithmeticCase{"0", "-5.5", "-5.5", "5.5", "0"},
                      ArithmeticCase{"12345678901234567890.12345678", "98765432109876543210.87654321",
                                     "111111111011111111100.99999999", "-86419753208641975320.75308643",
                                     "1219326311370217952260478584348574912223.6092059022374638"},
                      ArithmeticCase{
                          "99999999999999999999999999999999999999", "1", "100000000000000000000000000000000000000",
                          "99999999999999999999999999999999999998", "99999999999999999999999999999999999999"}),
    [](const ::testing::TestParamInfo<ArithmeticCase>& info) {
        return TestNames::from(info.param.a) + "And" + TestNames::from(info.param.b);
    });

// A value and a scale, with the expected result in each of the four modes.
struct RoundingCase {
    const char* value;
    int scale;
    const char* halfAwayFromZero;
    const char* halfEven;
    const char* towardZero;
    const char* awayFromZero;
};

void PrintTo(const RoundingCase& c, std::ostream* out)
{
    *out << c.value << " to " << c.scale;
}

class DecimalRoundingModes : public ::testing::TestWithParam<RoundingCase> {};

// Each value is rounded to the same scale in all four modes, and the results are compared as
// values.
TEST_P(DecimalRoundingModes, RoundsPositiveAndNegativeHalves)
{
    const RoundingCase& c = GetParam();
    const Decimal value = dec(c.value);
    EXPECT_EQ(value.rounded(c.scale, Decimal::Rounding::HalfAwayFromZero), dec(c.halfAwayFromZero));
    EXPECT_EQ(value.rounded(c.scale, Decimal::Rounding::HalfEven), dec(c.halfEven));
    EXPECT_EQ(value.rounded(c.scale, Decimal::Rounding::TowardZero), dec(c.towardZero));
    EXPECT_EQ(value.rounded(c.scale, Decimal::Rounding::AwayFromZero), dec(c.awayFromZero));
}

// -0.004 to 2 places is 0 except away from zero, which gives -0.01. 999999999.9999999995 to 9
// places carries all the way to 1000000000. Rounding 7.5 to 3 places or 60 to 2 places leaves the
// value unchanged.
INSTANTIATE_TEST_SUITE_P(
    Table, DecimalRoundingModes,
    ::testing::Values(
        RoundingCase{"2.5", 0, "3", "2", "2", "3"}, RoundingCase{"-2.5", 0, "-3", "-2", "-2", "-3"},
        RoundingCase{"3.5", 0, "4", "4", "3", "4"}, RoundingCase{"-3.5", 0, "-4", "-4", "-3", "-4"},
        RoundingCase{"0.125", 2, "0.13", "0.12", "0.12", "0.13"},
        RoundingCase{"-0.125", 2, "-0.13", "-0.12", "-0.12", "-0.13"},
        RoundingCase{"0.135", 2, "0.14", "0.14", "0.13", "0.14"},
        RoundingCase{"1.2349", 2, "1.23", "1.23", "1.23", "1.24"},
        RoundingCase{"1.2351", 2, "1.24", "1.24", "1.23", "1.24"}, RoundingCase{"-0.004", 2, "0", "0", "0", "-0.01"},
        RoundingCase{"0.995", 2, "1", "1", "0.99", "1"},
        RoundingCase{"999999999.9999999995", 9, "1000000000", "1000000000", "999999999.999999999", "1000000000"},
        RoundingCase{"7.5", 3, "7.5", "7.5", "7.5", "7.5"}, RoundingCase{"60", 2, "60", "60", "60", "60"}),
    [](const ::testing::TestParamInfo<RoundingCase>& info) {
        return TestNames::from(info.param.value) + "To" + std::to_string(info.param.scale);
    });

// 50 and 50.00 are equal and hash alike, and -0.00 equals 0. Order is numeric, not textual: 10.1 >
// 9.99.
TEST(Decimal, EqualityAndOrderIgnoreTrailingZeros)
{
    EXPECT_EQ(dec("50"), dec("50.00"));
    EXPECT_EQ(qHash(dec("50")), qHash(dec("50.000")));
    EXPECT_NE(dec("50"), dec("50.01"));
    EXPECT_LT(dec("-1"), dec("-0.5"));
    EXPECT_LT(dec("-0.5"), Decimal(0));
    EXPECT_LT(dec("0.99"), Decimal(1));
    EXPECT_GT(dec("10.1"), dec("9.99"));
    EXPECT_GT(dec("1000000000"), dec("999999999.999999999"));
    EXPECT_EQ(dec("-0.00"), Decimal(0));

    // Because hash and equality agree, 50 and 50.00 land on one key, counted twice.
    QHash<Decimal, int> counts;
    counts[dec("50")]++;
    counts[dec("50.00")]++;
    EXPECT_EQ(counts.size(), 1);
    EXPECT_EQ(counts.value(Decimal(50)), 2);
}

// divided(divisor, scale, mode) rounds the exact quotient to scale digits. 18/3600 = 0.005 gives
// 0.01 half away from zero, but 0.00 half to even. 2/3 toward zero gives -0.66666 for -2. Dividing
// by a fraction can grow the value: 1/-0.004 = -250. Division by zero gives 0.
TEST(Decimal, DividesToAScaleWithTheGivenRounding)
{
    using R = Decimal::Rounding;
    EXPECT_EQ(Decimal(5400).divided(Decimal(3600), 2, R::HalfAwayFromZero), dec("1.5"));
    EXPECT_EQ(Decimal(120).divided(Decimal(3600), 2, R::HalfAwayFromZero), dec("0.03"));
    EXPECT_EQ(Decimal(60).divided(Decimal(3600), 2, R::HalfAwayFromZero), dec("0.02"));
    EXPECT_EQ(Decimal(18).divided(Decimal(3600), 2, R::HalfAwayFromZero), dec("0.01"));
    EXPECT_EQ(Decimal(-18).divided(Decimal(3600), 2, R::HalfAwayFromZero), dec("-0.01"));
    EXPECT_EQ(Decimal(18).divided(Decimal(3600), 2, R::HalfEven), Decimal(0));
    EXPECT_EQ(Decimal(1).divided(Decimal(3), 5, R::HalfAwayFromZero), dec("0.33333"));
    EXPECT_EQ(Decimal(2).divided(Decimal(3), 5, R::HalfAwayFromZero), dec("0.66667"));
    EXPECT_EQ(Decimal(-2).divided(Decimal(3), 5, R::TowardZero), dec("-0.66666"));
    EXPECT_EQ(dec("7.5").divided(dec("0.25"), 0, R::HalfAwayFromZero), Decimal(30));
    EXPECT_EQ(dec("1").divided(dec("-0.004"), 1, R::HalfAwayFromZero), Decimal(-250));
    EXPECT_EQ(dec("123456789012345678901234567890").divided(Decimal(10), 0, R::HalfEven),
              dec("12345678901234567890123456789"));
    EXPECT_EQ(Decimal(7).divided(Decimal(0), 2, R::HalfAwayFromZero), Decimal(0));
}

// A negative count moves the point right.
TEST(Decimal, MovesThePointExactly)
{
    EXPECT_EQ(dec("7.5").movePointLeft(2), dec("0.075"));
    EXPECT_EQ(Decimal(150).movePointLeft(2), dec("1.5"));
    EXPECT_EQ(dec("1.5").movePointLeft(-2), Decimal(150));
}

// integerPart truncates toward zero: -1.5 gives -1, not -2. The most negative qint64 converts
// without overflow.
TEST(Decimal, IntegerPartAndConversion)
{
    EXPECT_EQ(dec("0.99").integerPart(), Decimal(0));
    EXPECT_EQ(dec("-1.5").integerPart(), Decimal(-1));
    EXPECT_EQ(Decimal(std::numeric_limits<qint64>::min()).toString(), QStringLiteral("-9223372036854775808"));
}

// apply rounds to the stored scale with the stored mode: 1.005 to 1.01 and -1.005 to -1.01.
TEST(Decimal, RoundingBehaviourAppliesItsScaleAndMode)
{
    const DecimalRounding cents{2, Decimal::Rounding::HalfAwayFromZero};
    EXPECT_EQ(cents.apply(dec("1.005")), dec("1.01"));
    EXPECT_EQ(cents.apply(dec("-1.005")), dec("-1.01"));
    const DecimalRounding wholeUnits{0, Decimal::Rounding::HalfAwayFromZero};
    EXPECT_EQ(wholeUnits.apply(dec("2.5")), Decimal(3));
}
