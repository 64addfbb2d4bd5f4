/*
 * Checks two Qt validators through their own methods and through a real QLineEdit: HoursFormatter
 * completes typed digits to hours and minutes and stops the text at six characters, and
 * OnlyDigitsFormatter bounds typed text by length, range and locale, converts exactly to and from
 * Decimal, and tidies finished text in fixup. Most tests call validate, then fixup, then validate
 * again, as a line edit does when editing ends. The field tests send keystrokes through QTest so
 * the line edit asks the validator on each one. The parameterised suite runs one body over locale,
 * length and range cases named through TestNames::ByName.
 */
#include "TestNames.h"

#include "core/money/Decimal.h"
#include "shell/kit/HoursFormatter.h"
#include "shell/kit/OnlyDigitsFormatter.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

TEST(HoursFormatter, CompletesTypingToHoursAndMinutes)
{
    // Each pair is typed text and its completed text. One or two digits are hours; three to five
    // digits keep the last two as minutes, so "930" gives 09:30 and "10030" gives 100:30. Minutes
    // above 59 are capped, as "12:75" gives 12:59. Text of no such shape becomes 00:00: a
    // one-digit minute part, a leading colon, two colons, a letter or six digits.
    const std::pair<const char*, const char*> cases[] = {
        {"", "00:00"},        {"7", "07:00"},       {"5", "05:00"},     {"12", "12:00"},     {"59", "59:00"},
        {"930", "09:30"},     {"123", "01:23"},     {"1245", "12:45"},  {"10030", "100:30"}, {"9:30", "09:30"},
        {"12:45", "12:45"},   {"100:30", "100:30"}, {"12:75", "12:59"}, {"975", "09:59"},    {"0960", "09:59"},
        {"999:99", "999:59"}, {"12:3", "00:00"},    {":123", "00:00"},  {"1:2:3", "00:00"},  {"12a", "00:00"},
        {"123456", "00:00"},  {"12::5", "00:00"},
    };
    // Streaming the input names the failing case in the report.
    for (const auto& [input, expected] : cases)
        EXPECT_EQ(HoursFormatter::formatString(QString::fromLatin1(input)), QString::fromLatin1(expected)) << input;
}

TEST(HoursFormatter, RefusesTheSeventhCharacterWhileTyping)
{
    HoursFormatter formatter;
    int position = 0;
    QString six = QStringLiteral("100:30");
    QString seven = QStringLiteral("100:300");
    QString partial = QStringLiteral("93");
    EXPECT_EQ(formatter.validate(six, position), QValidator::Acceptable);
    // Invalid, not Intermediate, is what makes a line edit drop the keystroke instead of keeping
    // it for fixup.
    EXPECT_EQ(formatter.validate(seven, position), QValidator::Invalid);
    // Digits that fixup could still complete count as Intermediate rather than Acceptable.
    EXPECT_EQ(formatter.validate(partial, position), QValidator::Intermediate);
}

TEST(HoursFormatter, LineEditCompletesTheTextWhenEditingEnds)
{
    QLineEdit field;
    HoursFormatter formatter;
    field.setValidator(&formatter);
    // setText does not pass through validate's refusal, so the field holds the raw digits, and
    // hasAcceptableInput is false because they are only Intermediate.
    field.setText(QStringLiteral("930"));
    EXPECT_FALSE(field.hasAcceptableInput());
    QString text = field.text();
    // fixup is called by hand here on a copy of the text; the field's own text is not changed by
    // it.
    formatter.fixup(text);
    EXPECT_EQ(text, QStringLiteral("09:30"));
}

TEST(OnlyDigitsFormatter, PartialTextBoundsFromTheRules)
{
    struct Case {
        qint64 maxLength, minValue, maxValue;
        const char* partial;
        bool accepted;
    };
    // The largest qint32, large enough not to bind in the rows that test another rule.
    const qint64 big = 2147483647;
    // Each row is length limit, minimum, maximum, partial text and whether it may be typed. Text
    // that is no number, such as "abc", and the empty text pass; "-5" passes only once the minimum
    // allows it, and a lone "-" passes with a minimum of -99. "-99.5" fits five characters but
    // falls below -99, while "99.00" fits five and equals the maximum.
    const Case cases[] = {
        {2, 0, big, "12", true},   {2, 0, big, "123", false},    {big, 0, 31, "31", true},
        {big, 0, 31, "32", false}, {big, 1, big, "0", false},    {big, 0, big, "abc", true},
        {big, 0, big, "", true},   {big, 0, big, "-5", false},   {big, -5, big, "-5", true},
        {big, -99, 99, "-", true}, {5, -99, 99, "-99.5", false}, {5, 0, 99, "99.00", true},
    };
    for (const Case& c : cases) {
        // A fresh formatter per row keeps one row's limits out of the next.
        OnlyDigitsFormatter formatter;
        formatter.setMaxLength(c.maxLength);
        formatter.setMinValue(c.minValue);
        formatter.setMaxValue(c.maxValue);
        EXPECT_EQ(formatter.isPartialStringValid(QString::fromLatin1(c.partial)), c.accepted)
            << c.partial << " min " << c.minValue << " max " << c.maxValue << " length " << c.maxLength;
    }
}

TEST(OnlyDigitsFormatter, MinimumOfTenOrMoreCanStillBeTyped)
{
    OnlyDigitsFormatter formatter;
    formatter.setMinValue(10);
    formatter.setMaxValue(60);
    formatter.setMaxLength(2);
    // Each keystroke of "10" and "60" must pass.
    EXPECT_TRUE(formatter.isPartialStringValid(QStringLiteral("1")));
    EXPECT_TRUE(formatter.isPartialStringValid(QStringLiteral("10")));
    EXPECT_TRUE(formatter.isPartialStringValid(QStringLiteral("6")));
    EXPECT_TRUE(formatter.isPartialStringValid(QStringLiteral("60")));
    // No second digit can lift 7 to at most 60, and 9 has no room left to grow.
    EXPECT_FALSE(formatter.isPartialStringValid(QStringLiteral("7")));
    // Any second digit after 0 gives at most 9, still below the minimum of 10.
    EXPECT_FALSE(formatter.isPartialStringValid(QStringLiteral("0")));
    // With room for one character only, "1" can never reach 10, so a prefix passes only while
    // there is room left to grow into the range.
    formatter.setMaxLength(1);
    EXPECT_FALSE(formatter.isPartialStringValid(QStringLiteral("1")));

    // A number left below the minimum is pulled up when editing ends.
    formatter.setMaxLength(2);
    QString text = QStringLiteral("1");
    int position = 1;
    // Below the minimum but able to grow, the text is Intermediate, which is what leads a line
    // edit to call fixup.
    EXPECT_EQ(formatter.validate(text, position), QValidator::Intermediate);
    formatter.fixup(text);
    EXPECT_EQ(text, QStringLiteral("10"));
}

TEST(OnlyDigitsFormatter, ConvertsToExactDecimalsAndBack)
{
    // Dereferences the optional from Decimal::fromString, so every literal passed here must parse.
    const auto dec = [](const char* text) { return *Decimal::fromString(QString::fromLatin1(text)); };
    OnlyDigitsFormatter formatter;
    formatter.setGeneratesDecimalNumbers(true);
    formatter.setUsesGroupingSeparator(true);
    formatter.setMinimumFractionDigits(2);
    formatter.setMaximumFractionDigits(2);
    // Grouping in threes and a padded second fraction digit: 1234567.5 prints as 1,234,567.50.
    EXPECT_EQ(formatter.stringForDecimal(dec("1234567.5")), QStringLiteral("1,234,567.50"));
    // Rounding goes away from zero at the last fraction digit.
    EXPECT_EQ(formatter.stringForDecimal(dec("0.001")), QStringLiteral("0.01"));
    // Rounding -9.999 away from zero carries into a new integer digit, giving -10.00.
    EXPECT_EQ(formatter.stringForDecimal(dec("-9.999")), QStringLiteral("-10.00"));
    EXPECT_EQ(formatter.decimalForString(QStringLiteral("1,234.50")), dec("1234.5"));
    // Surrounding spaces are ignored, and reading also rounds to two digits, 0.105 to 0.11.
    EXPECT_EQ(formatter.decimalForString(QStringLiteral(" 0.105 ")), dec("0.11"));
    // Beyond double precision the value is still exact.
    EXPECT_EQ(formatter.decimalForString(QStringLiteral("12345678901234567.89")), dec("12345678901234567.89"));
    EXPECT_EQ(formatter.stringForDecimal(dec("12345678901234567.89")), QStringLiteral("12,345,678,901,234,567.89"));
    // Trailing letters make the whole text unreadable rather than reading the leading digits;
    // empty text yields no value as well.
    EXPECT_FALSE(formatter.decimalForString(QStringLiteral("12abc")));
    EXPECT_FALSE(formatter.decimalForString(QStringLiteral("")));
    // Yet empty text is usable while "12abc" is not, so isUsable and decimalForString part ways on
    // empty input.
    EXPECT_TRUE(formatter.isUsable(QStringLiteral("")));
    EXPECT_FALSE(formatter.isUsable(QStringLiteral("12abc")));

    OnlyDigitsFormatter whole;
    // Default settings write no fraction digits, so 1234.2 rounds away from zero to 1235; reading
    // drops leading zeros.
    EXPECT_EQ(whole.stringForDecimal(dec("1234.2")), QStringLiteral("1235"));
    EXPECT_EQ(whole.decimalForString(QStringLiteral("0012")), dec("12"));

    // The German locale swaps group and decimal separators for writing and reading alike.
    formatter.setLocale(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(formatter.stringForDecimal(dec("1234.5")), QStringLiteral("1.234,50"));
    EXPECT_EQ(formatter.decimalForString(QStringLiteral("1.234,5")), dec("1234.5"));
}

TEST(OnlyDigitsFormatter, FinishedEditPullsIntoRangeAndKeepsTextThatIsNoNumber)
{
    OnlyDigitsFormatter formatter;
    formatter.setMinValue(-99);
    formatter.setMaxValue(99);
    formatter.setMaximumFractionDigits(2);
    formatter.setMinimumFractionDigits(2);
    QString text = QStringLiteral("12.5");
    int position = 0;
    // In range but short of the two required fraction digits, "12.5" is Intermediate until fixup
    // pads it to 12.50.
    EXPECT_EQ(formatter.validate(text, position), QValidator::Intermediate);
    formatter.fixup(text);
    EXPECT_EQ(text, QStringLiteral("12.50"));
    EXPECT_EQ(formatter.validate(text, position), QValidator::Acceptable);

    QString junk = QStringLiteral("abc");
    // Text that is no number is Intermediate, not Invalid, and fixup leaves it as typed instead of
    // replacing it.
    EXPECT_EQ(formatter.validate(junk, position), QValidator::Intermediate);
    formatter.fixup(junk);
    EXPECT_EQ(junk, QStringLiteral("abc"));
}

// While typing, the range is checked on the number as the locale writes it, whatever its digits.
TEST(OnlyDigitsFormatter, PartialTextIsReadInTheLocaleDigits)
{
    OnlyDigitsFormatter formatter;
    // Egyptian Arabic writes its own digits and decimal separator, so the range check must read
    // those.
    formatter.setLocale(QLocale(QStringLiteral("ar_EG")));
    formatter.setMaxValue(99);
    formatter.setMaxLength(5);
    EXPECT_TRUE(formatter.isPartialStringValid(QString::fromUtf8("٩٨٫٥")));
    // The same shape one unit higher exceeds the maximum of 99.
    EXPECT_FALSE(formatter.isPartialStringValid(QString::fromUtf8("٩٩٫٥")));
    EXPECT_FALSE(formatter.isPartialStringValid(QString::fromUtf8("١٢٣")));
    // Latin 123 is refused too; with a maximum of 99 it would be refused whether or not Latin
    // digits are read here.
    EXPECT_FALSE(formatter.isPartialStringValid(QStringLiteral("123")));
    // Before setMinValue(-99) below, a negative value is refused.
    EXPECT_FALSE(formatter.isPartialStringValid(QString::fromUtf8("-٥")));
    // The marks that keep a number's direction in Arabic text take no room.
    formatter.setMinValue(-99);
    EXPECT_TRUE(formatter.isPartialStringValid(QString::fromUtf8("\u061C-٩٫٥٠")));
}

TEST(OnlyDigitsFormatter, TypingIntoAFieldRefusesOnlyWhatCanNeverFit)
{
    QLineEdit field;
    OnlyDigitsFormatter formatter;
    formatter.setMinValue(10);
    formatter.setMaxValue(60);
    formatter.setMaxLength(2);
    field.setValidator(&formatter);
    // keyClicks sends one character at a time, so the validator judges "1" and then "10".
    QTest::keyClicks(&field, QStringLiteral("10"));
    EXPECT_EQ(field.text(), QStringLiteral("10"));
    // A third character exceeds the length of two, so the keystroke is dropped and the text stays
    // 10.
    QTest::keyClicks(&field, QStringLiteral("5"));
    EXPECT_EQ(field.text(), QStringLiteral("10"));
    field.clear();
    // 7 could only grow to 70 and more.
    QTest::keyClicks(&field, QStringLiteral("7"));
    EXPECT_EQ(field.text(), QString());
    // 4 can still grow into 40 to 49, so both keystrokes are kept and 45 ends Acceptable.
    QTest::keyClicks(&field, QStringLiteral("45"));
    EXPECT_EQ(field.text(), QStringLiteral("45"));
    EXPECT_TRUE(field.hasAcceptableInput());
}

namespace {

// A value at or near an end of a field's range, as the locale shows it, in a field whose own length
// limit is shorter than that text and whose range wins: an invoice amount (12 characters, 0 to
// 2147483647, the currency's fraction digits) or tax (5 characters, -99 to 99, two fraction digits).
struct ShownValueCase {
    const char* name;
    const char* locale;
    // Length limit in characters, shorter than the shown text in the cases below, with
    // setLengthHoldsRange set so the range decides.
    qint64 maxLength;
    qint64 minValue;
    qint64 maxValue;
    int fractionDigits;
    // Text as typed, which validate must not refuse outright.
    const char* typed;
    // Text expected after fixup, which must then be Acceptable.
    const char* shown;
};

// Gives gtest the case's name in its output instead of a byte dump of the struct.
void PrintTo(const ShownValueCase& sample, std::ostream* out)
{
    *out << sample.name;
}

class ShownValueTest : public ::testing::TestWithParam<ShownValueCase> {};

constexpr qint64 amountLength = 12;
constexpr qint64 percentLength = 5;
// The largest qint32, the top of an invoice amount's range.
constexpr qint64 largestAmount = 2147483647;

// Grouped with cents, in the length of an invoice amount field, whose range wins over that length.
void makeInvoiceAmountFormatter(OnlyDigitsFormatter& formatter)
{
    formatter.setUsesGroupingSeparator(true);
    formatter.setMinimumFractionDigits(2);
    formatter.setMaximumFractionDigits(2);
    formatter.setMaxLength(amountLength);
    formatter.setLengthHoldsRange(true);
}

} // namespace

TEST_P(ShownValueTest, IsTakenWhateverTheLengthLimitAndEndsItsEdit)
{
    const ShownValueCase& sample = GetParam();
    OnlyDigitsFormatter formatter;
    formatter.setLocale(QLocale(QString::fromLatin1(sample.locale)));
    formatter.setGeneratesDecimalNumbers(true);
    formatter.setUsesGroupingSeparator(true);
    formatter.setMinimumFractionDigits(sample.fractionDigits);
    formatter.setMaximumFractionDigits(sample.fractionDigits);
    formatter.setMaxLength(sample.maxLength);
    formatter.setLengthHoldsRange(true);
    formatter.setMinValue(sample.minValue);
    formatter.setMaxValue(sample.maxValue);

    // Typed, then tidied as the edit ends: the field takes the text the locale writes.
    QString text = QString::fromUtf8(sample.typed);
    // The cursor is put at the end, as after typing the whole text.
    int position = int(text.size());
    // Not Invalid is enough here: typed text may be only Intermediate before fixup groups and pads
    // it.
    EXPECT_NE(formatter.validate(text, position), QValidator::Invalid);
    formatter.fixup(text);
    EXPECT_EQ(text, QString::fromUtf8(sample.shown));
    // The position is reset because fixup changes the text's length.
    position = int(text.size());
    EXPECT_EQ(formatter.validate(text, position), QValidator::Acceptable);
}

// The cases cover US and Indian grouping, German separators, three fraction digits, and Egyptian
// and Iranian digits with their direction marks and minus signs, each at or near an end of the
// amount or tax range.
INSTANTIATE_TEST_SUITE_P(
    Fields, ShownValueTest,
    ::testing::Values(
        ShownValueCase{"TenMillions", "en_US", amountLength, 0, largestAmount, 2, "12345678", "12,345,678.00"},
        ShownValueCase{"TenMillionsAsShown", "en_US", amountLength, 0, largestAmount, 2, "12,345,678.00",
                       "12,345,678.00"},
        ShownValueCase{"IndiaTenMillions", "en_IN", amountLength, 0, largestAmount, 2, "1,23,45,678.00",
                       "1,23,45,678.00"},
        ShownValueCase{"LargestAmount", "en_US", amountLength, 0, largestAmount, 2, "2147483647", "2,147,483,647.00"},
        ShownValueCase{"IndiaLargestAmount", "en_IN", amountLength, 0, largestAmount, 2, "2147483647",
                       "2,14,74,83,647.00"},
        ShownValueCase{"LargestAmountInDinars", "en_US", amountLength, 0, largestAmount, 3, "2147483647",
                       "2,147,483,647.000"},
        ShownValueCase{"GermanyLargestAmount", "de_DE", amountLength, 0, largestAmount, 2, "2147483646,5",
                       "2.147.483.646,50"},
        ShownValueCase{"EgyptLargestAmount", "ar_EG", amountLength, 0, largestAmount, 2, "٢١٤٧٤٨٣٦٤٧",
                       "٢٬١٤٧٬٤٨٣٬٦٤٧٫٠٠"},
        ShownValueCase{"WithholdingTax", "en_US", percentLength, -99, 99, 2, "-15", "-15.00"},
        ShownValueCase{"LowestTax", "en_US", percentLength, -99, 99, 2, "-99", "-99.00"},
        ShownValueCase{"EgyptWithholdingTax", "ar_EG", percentLength, -99, 99, 2, "-١٥", "\u061C-١٥٫٠٠"},
        ShownValueCase{"IranWithholdingTax", "fa_IR", percentLength, -99, 99, 2, "-۱۵", "\u200E\u2212۱۵٫۰۰"}),
    TestNames::ByName{});

// Outside the range nothing is taken: a keystroke that would leave it is refused, and a text set
// outside it is left as it is when the edit ends, never pulled to the nearest end.
TEST(OnlyDigitsFormatter, AnAmountOutsideTheRangeIsRefusedAndNeverPulledIn)
{
    OnlyDigitsFormatter formatter;
    makeInvoiceAmountFormatter(formatter);
    // Each text is above the largest amount, whether grouped as shown, grouped oddly or bare, and
    // each is refused outright.
    for (const char* over : {"2,147,483,648.00", "999,12,345,678.00", "2147483648"}) {
        QString text = QString::fromLatin1(over);
        int position = int(text.size());
        EXPECT_EQ(formatter.validate(text, position), QValidator::Invalid) << over;
    }
    QString set = QStringLiteral("3,000,000,000.00");
    formatter.fixup(set);
    EXPECT_EQ(set, QStringLiteral("3,000,000,000.00"));
    int position = int(set.size());
    // EXPECT_NE allows Intermediate or Invalid for text that was set rather than typed.
    EXPECT_NE(formatter.validate(set, position), QValidator::Acceptable);
}

// Once a long amount shows, each further keystroke is still checked against the range.
TEST(OnlyDigitsFormatter, KeysTypedBeforeALongAmountAreStillChecked)
{
    QLineEdit field;
    OnlyDigitsFormatter formatter;
    makeInvoiceAmountFormatter(formatter);
    field.setValidator(&formatter);
    field.setText(QStringLiteral("12,345,678.00"));
    EXPECT_TRUE(field.hasAcceptableInput());
    // home(false) moves the cursor before the first digit without selecting, so keystrokes insert
    // at the front.
    field.home(false);
    // 912 million fits; 9912 million does not.
    QTest::keyClicks(&field, QStringLiteral("999"));
    // Only the first of the three nines lands; the other two would make the amount billions and
    // are refused, so the text stays Acceptable.
    EXPECT_EQ(field.text(), QStringLiteral("912,345,678.00"));
    EXPECT_TRUE(field.hasAcceptableInput());
}

TEST(HoursFormatter, TypingIntoAFieldStopsAtSixCharacters)
{
    QLineEdit field;
    HoursFormatter formatter;
    field.setValidator(&formatter);
    // Seven characters are sent; the last is refused, so the field keeps six.
    QTest::keyClicks(&field, QStringLiteral("100:305"));
    EXPECT_EQ(field.text(), QStringLiteral("100:30"));
}
