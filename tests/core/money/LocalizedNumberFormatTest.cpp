#include "core/money/LocalizedNumberFormat.h"
#include "MoneyTestSupport.h"
#include "TestNames.h"

#include <gtest/gtest.h>

namespace {

// A text as a person types it in a locale, and the exact value read from it (none: no number).
struct ReadCase {
    const char* name;
    const char* locale;
    const char* text;
    const char* value;
};

void PrintTo(const ReadCase& sample, std::ostream* out)
{
    *out << sample.name;
}

class LocalizedNumberReadTest : public testing::TestWithParam<ReadCase> {};

} // namespace

TEST_P(LocalizedNumberReadTest, ReadsExactlyWhatTheLocaleAndKeyboardsWriteAndNothingElse)
{
    const ReadCase& sample = GetParam();
    const LocalizedNumberFormat numbers{QLocale(QString::fromLatin1(sample.locale))};
    const std::optional<Decimal> read = numbers.read(QString::fromUtf8(sample.text));
    if (sample.value) {
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(*read, dec(sample.value)) << read->toString().toStdString();
    } else {
        EXPECT_FALSE(read.has_value()) << read->toString().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, LocalizedNumberReadTest,
    testing::Values(ReadCase{"Plain", "en_US", "1234.5", "1234.5"}, ReadCase{"BlanksAround", "en_US", "  12 ", "12"},
                    ReadCase{"PointFirst", "en_US", ".5", "0.5"}, ReadCase{"PointLast", "en_US", "5.", "5"},
                    ReadCase{"PlusSign", "en_US", "+5", "5"}, ReadCase{"MinusSign", "en_US", "-0.25", "-0.25"},
                    ReadCase{"MathematicalMinus", "en_US", "\u22125", "-5"},
                    ReadCase{"ManyDigits", "en_US", "12345678901234567.891", "12345678901234567.891"},
                    ReadCase{"OnlyASign", "en_US", "-", nullptr}, ReadCase{"Empty", "en_US", "", nullptr},
                    ReadCase{"Exponent", "en_US", "1e5", nullptr}, ReadCase{"BlankInside", "en_US", "12 34", nullptr},
                    ReadCase{"GroupInTheFraction", "en_US", "1.234,5", nullptr},
                    ReadCase{"GroupOfFourAtTheEnd", "en_US", "1,2345", nullptr},
                    ReadCase{"GroupOfFourFirst", "en_US", "1234,567", nullptr},
                    ReadCase{"GroupOfOneInside", "en_US", "1,2,345", nullptr},
                    ReadCase{"GroupsOfTwoAboveTheThousands", "en_IN", "1,23,45,678.9", "12345678.9"},
                    ReadCase{"GermanGroups", "de_DE", "1.234.567,89", "1234567.89"},
                    // A dot that cannot stand between groups is a keyboard's decimal point.
                    ReadCase{"GermanKeyboardPoint", "de_DE", "3.5", "3.5"},
                    ReadCase{"GermanKeyboardPointFirst", "de_DE", ".5", "0.5"},
                    ReadCase{"GermanThousands", "de_DE", "2.675", "2675"},
                    ReadCase{"GermanZeroIsNoGroup", "de_DE", "0.500", "0.5"},
                    ReadCase{"GermanZeroThousandthIsNoGroup", "de_DE", "0.001", "0.001"},
                    ReadCase{"GermanMisplacedGroupsAndPoint", "de_DE", "1.23.456", nullptr},
                    ReadCase{"GermanKeyboardPointWithGroups", "de_DE", "1,234.5", nullptr},
                    ReadCase{"EnglishZerosAreNoGroup", "en_US", "00,125", nullptr},
                    ReadCase{"EnglishIndianGroups", "en_US", "12,34,567.5", nullptr},
                    ReadCase{"IndiaZeroIsNoGroup", "en_IN", "0,00,001", nullptr},
                    ReadCase{"IndiaGroupsOfThree", "en_IN", "1,234,567.5", "1234567.5"},
                    ReadCase{"IndiaGroupOfThreeAfterTwos", "en_IN", "1,23,456,789", nullptr},
                    ReadCase{"SwissApostrophe", "de_CH", "1’234.5", "1234.5"},
                    ReadCase{"SwissKeyboardApostropheMillions", "de_CH", "-1'234'567.5", "-1234567.5"},
                    ReadCase{"FrenchNoBreakSpace", "fr_FR", "1\u00A0234,5", "1234.5"},
                    ReadCase{"FrenchTwoPoints", "fr_FR", "1.234,5", nullptr},
                    ReadCase{"ArabicWithDirectionMark", "ar_EG", "\u061C-\u0661\u0662\u066B\u0665", "-12.5"},
                    ReadCase{"ArabicWithAsciiGroups", "ar_EG", "1,234.5", "1234.5"},
                    ReadCase{"PersianMinus", "fa_IR", "\u200E\u2212\u06F7", "-7"},
                    ReadCase{"PersianArabicIndicGroups", "fa_IR", "\u0661\u066C\u0662\u0663\u0664", "1234"},
                    ReadCase{"SlashIsNoArabicPoint", "ar_EG", "\u0661\u0662/\u0665", nullptr},
                    ReadCase{"PersianTextIsNoNumber", "fa_IR", "\u06F7\u0627", nullptr}),
    TestNames::ByName{});

namespace {

// A text typed in a locale: the value read (none: no number) and the text it is shown as, with two to
// three fraction digits.
struct RoundTripCase {
    const char* name;
    const char* locale;
    const char* typed;
    const char* value;
    const char* shown;
};

void PrintTo(const RoundTripCase& sample, std::ostream* out)
{
    *out << sample.name;
}

class LocalizedNumberRoundTripTest : public testing::TestWithParam<RoundTripCase> {};

} // namespace

TEST_P(LocalizedNumberRoundTripTest, TheValueReadIsShownAsTheLocaleWritesItAndReadsBackTheSame)
{
    const RoundTripCase& sample = GetParam();
    const QLocale locale{QString::fromLatin1(sample.locale)};
    const LocalizedNumberFormat numbers{locale};
    const std::optional<Decimal> read = numbers.read(QString::fromUtf8(sample.typed));
    if (!sample.value) {
        EXPECT_FALSE(read.has_value()) << read->toString().toStdString();
        return;
    }
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, dec(sample.value)) << read->toString().toStdString();
    const QString shown = LocalizedNumberFormat::format(
        *read, LocalizedNumberFormat::Style{2, 3, Decimal::Rounding::HalfEven, true}, locale);
    EXPECT_EQ(shown, QString::fromUtf8(sample.shown));
    EXPECT_EQ(numbers.read(shown), read) << shown.toStdString();
}

// The same six texts typed in each locale, and what a Persian keyboard may type besides.
INSTANTIATE_TEST_SUITE_P(
    Locales, LocalizedNumberRoundTripTest,
    testing::Values(RoundTripCase{"GermanyZeroPoint125", "de_DE", "0.125", "0.125", "0,125"},
                    RoundTripCase{"GermanyZeroComma125", "de_DE", "0,125", "0.125", "0,125"},
                    RoundTripCase{"GermanyZeroBlank125", "de_DE", "0 125", nullptr, nullptr},
                    RoundTripCase{"GermanyTwelvePointFive", "de_DE", "12.5", "12.5", "12,50"},
                    RoundTripCase{"GermanyOnePoint234", "de_DE", "1.234", "1234", "1.234,00"},
                    RoundTripCase{"GermanySwissThousands", "de_DE", "1'234.50", nullptr, nullptr},
                    RoundTripCase{"SwitzerlandZeroPoint125", "de_CH", "0.125", "0.125", "0.125"},
                    RoundTripCase{"SwitzerlandZeroComma125", "de_CH", "0,125", nullptr, nullptr},
                    RoundTripCase{"SwitzerlandZeroBlank125", "de_CH", "0 125", nullptr, nullptr},
                    RoundTripCase{"SwitzerlandTwelvePointFive", "de_CH", "12.5", "12.5", "12.50"},
                    RoundTripCase{"SwitzerlandOnePoint234", "de_CH", "1.234", "1.234", "1.234"},
                    RoundTripCase{"SwitzerlandSwissThousands", "de_CH", "1'234.50", "1234.5", "1’234.50"},
                    RoundTripCase{"FranceZeroPoint125", "fr_FR", "0.125", "0.125", "0,125"},
                    RoundTripCase{"FranceZeroComma125", "fr_FR", "0,125", "0.125", "0,125"},
                    RoundTripCase{"FranceZeroBlank125", "fr_FR", "0 125", nullptr, nullptr},
                    RoundTripCase{"FranceTwelvePointFive", "fr_FR", "12.5", "12.5", "12,50"},
                    RoundTripCase{"FranceOnePoint234", "fr_FR", "1.234", "1.234", "1,234"},
                    RoundTripCase{"FranceSwissThousands", "fr_FR", "1'234.50", nullptr, nullptr},
                    RoundTripCase{"UnitedStatesZeroPoint125", "en_US", "0.125", "0.125", "0.125"},
                    RoundTripCase{"UnitedStatesZeroComma125", "en_US", "0,125", nullptr, nullptr},
                    RoundTripCase{"UnitedStatesZeroBlank125", "en_US", "0 125", nullptr, nullptr},
                    RoundTripCase{"UnitedStatesTwelvePointFive", "en_US", "12.5", "12.5", "12.50"},
                    RoundTripCase{"UnitedStatesOnePoint234", "en_US", "1.234", "1.234", "1.234"},
                    RoundTripCase{"UnitedStatesSwissThousands", "en_US", "1'234.50", nullptr, nullptr},
                    RoundTripCase{"IndiaZeroPoint125", "en_IN", "0.125", "0.125", "0.125"},
                    RoundTripCase{"IndiaZeroComma125", "en_IN", "0,125", nullptr, nullptr},
                    RoundTripCase{"IndiaZeroBlank125", "en_IN", "0 125", nullptr, nullptr},
                    RoundTripCase{"IndiaTwelvePointFive", "en_IN", "12.5", "12.5", "12.50"},
                    RoundTripCase{"IndiaOnePoint234", "en_IN", "1.234", "1.234", "1.234"},
                    RoundTripCase{"IndiaSwissThousands", "en_IN", "1'234.50", nullptr, nullptr},
                    RoundTripCase{"EgyptZeroPoint125", "ar_EG", "0.125", "0.125", "٠٫١٢٥"},
                    RoundTripCase{"EgyptZeroComma125", "ar_EG", "0,125", nullptr, nullptr},
                    RoundTripCase{"EgyptZeroBlank125", "ar_EG", "0 125", nullptr, nullptr},
                    RoundTripCase{"EgyptTwelvePointFive", "ar_EG", "12.5", "12.5", "١٢٫٥٠"},
                    RoundTripCase{"EgyptOnePoint234", "ar_EG", "1.234", "1.234", "١٫٢٣٤"},
                    RoundTripCase{"EgyptSwissThousands", "ar_EG", "1'234.50", nullptr, nullptr},
                    RoundTripCase{"IranZeroPoint125", "fa_IR", "0.125", "0.125", "۰٫۱۲۵"},
                    RoundTripCase{"IranZeroComma125", "fa_IR", "0,125", nullptr, nullptr},
                    RoundTripCase{"IranZeroBlank125", "fa_IR", "0 125", nullptr, nullptr},
                    RoundTripCase{"IranTwelvePointFive", "fa_IR", "12.5", "12.5", "۱۲٫۵۰"},
                    RoundTripCase{"IranOnePoint234", "fa_IR", "1.234", "1.234", "۱٫۲۳۴"},
                    RoundTripCase{"IranSwissThousands", "fa_IR", "1'234.50", nullptr, nullptr},
                    RoundTripCase{"IranArabicIndicDigits", "fa_IR", "١٢٫٥", "12.5", "۱۲٫۵۰"},
                    RoundTripCase{"IranSlashPoint", "fa_IR", "۱۲/۵", "12.5", "۱۲٫۵۰"},
                    RoundTripCase{"IndiaTenMillions", "en_IN", "1,23,45,678.00", "12345678", "1,23,45,678.00"},
                    RoundTripCase{"GermanyMillionsTypedOnAKeyboard", "de_DE", "1234567.5", "1234567.5",
                                  "1.234.567,50"}),
    TestNames::ByName{});

TEST(LocalizedNumberFormat, WritesAsTheLocaleWritesAndReadsItsOwnTextBack)
{
    const Decimal value = dec("-1234567.5");
    const LocalizedNumberFormat::Style style{2, 2, Decimal::Rounding::HalfEven, true};
    for (const char* name : {"en_US", "en_IN", "de_DE", "de_CH", "fr_FR", "ar_EG", "fa_IR"}) {
        const QLocale locale{QString::fromLatin1(name)};
        const QString text = LocalizedNumberFormat::format(value, style, locale);
        EXPECT_EQ(LocalizedNumberFormat(locale).read(text), value) << name << " " << text.toStdString();
    }
    EXPECT_EQ(LocalizedNumberFormat::format(value, style, QLocale(QStringLiteral("en_IN"))),
              QStringLiteral("-12,34,567.50"));
    const LocalizedNumberFormat::Style plain{0, 3, Decimal::Rounding::HalfEven, false};
    EXPECT_EQ(LocalizedNumberFormat::format(dec("1234.5"), plain, QLocale(QStringLiteral("fa_IR"))),
              QString::fromUtf8("۱۲۳۴٫۵"));
}
