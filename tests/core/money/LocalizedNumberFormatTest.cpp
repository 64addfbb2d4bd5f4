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
                    ReadCase{"GermanDotIsNoPoint", "de_DE", "3.5", nullptr},
                    ReadCase{"SwissApostrophe", "de_CH", "1’234.5", "1234.5"},
                    ReadCase{"FrenchNoBreakSpace", "fr_FR", "1\u00A0234,5", "1234.5"},
                    ReadCase{"FrenchTwoPoints", "fr_FR", "1.234,5", nullptr},
                    ReadCase{"ArabicWithDirectionMark", "ar_EG", "\u061C-\u0661\u0662\u066B\u0665", "-12.5"},
                    ReadCase{"ArabicWithAsciiGroups", "ar_EG", "1,234.5", "1234.5"},
                    ReadCase{"PersianMinus", "fa_IR", "\u200E\u2212\u06F7", "-7"},
                    ReadCase{"PersianTextIsNoNumber", "fa_IR", "\u06F7\u0627", nullptr}),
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
