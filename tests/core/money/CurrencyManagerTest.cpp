/*
 * Tests for CurrencyManager. They cover loading the bundled table of currency codes, symbols and
 * fraction digits, the fallbacks and log lines for unknown or empty codes, and the rounding
 * handler it hands out per currency. They also check display strings, which put the symbol first
 * and write the number as the current locale writes numbers, and loading a table from a given
 * path, including one that doesn't exist. LogCapture objects are created just before the call
 * whose log line is checked, and ScopedLocale sets the locale before the manager is built.
 */
#include "core/money/CurrencyManager.h"
#include "MoneyTestSupport.h"
#include "ScopedLocale.h"
#include "TestNames.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Every code must be three capital letters with a non-empty symbol and 0 to 4 fraction digits.
// Then ten well-known codes are checked for exact values.
TEST(CurrencyManager, LoadsTheCompleteTable)
{
    const CurrencyManager manager;
    const QStringList& codes = manager.sortedCurrencyCodes();
    EXPECT_GE(codes.size(), 175);
    const QRegularExpression isoCode(QStringLiteral("^[A-Z]{3}$"));
    for (const QString& code : codes) {
        EXPECT_TRUE(isoCode.match(code).hasMatch()) << code.toStdString();
        EXPECT_FALSE(manager.currencySymbol(code).isEmpty()) << code.toStdString();
        const int digits = manager.currencyFractionDigits(code);
        EXPECT_TRUE(digits >= 0 && digits <= 4) << code.toStdString();
    }
    // Sorting a copy case-insensitively and comparing shows the list already comes back in that
    // order.
    QStringList sorted = codes;
    sorted.sort(Qt::CaseInsensitive);
    EXPECT_EQ(codes, sorted);

    // Covers 0, 2, 3 and 4 fraction digits, and symbols that are plain codes or non-Latin text.
    const std::tuple<const char*, const char*, int> known[] = {
        {"USD", "$", 2},   {"EUR", "€", 2},   {"GBP", "£", 2},   {"JPY", "￥", 0}, {"KWD", "د.ك.", 3},
        {"CHF", "CHF", 2}, {"ISK", "kr.", 0}, {"CLF", "CLF", 4}, {"INR", "₹", 2},  {"BHD", "د.ب.", 3}};
    for (const auto& [code, symbol, digits] : known) {
        EXPECT_EQ(manager.currencySymbol(QString::fromLatin1(code)), QString::fromUtf8(symbol)) << code;
        EXPECT_EQ(manager.currencyFractionDigits(QString::fromLatin1(code)), digits) << code;
    }
}

// An unknown code falls back to two digits, a half-away-from-zero handler and the code itself as
// its symbol. The digit lookup also writes a log line.
TEST(CurrencyManager, UnknownCodeIsLoggedAndGetsTwoFractionDigits)
{
    CurrencyManager manager;
    // Created before the lookup so that the log line is captured.
    LogCapture log;
    EXPECT_EQ(manager.currencyFractionDigits(QStringLiteral("ZZZ")), 2);
    EXPECT_TRUE(log.contains("~x~> Unknown currency code \"ZZZ\"")) << log.text();
    EXPECT_EQ(manager.decimalHandlerForCurrency(QStringLiteral("ZZZ")),
              (DecimalRounding{2, Decimal::Rounding::HalfAwayFromZero}));
    EXPECT_EQ(manager.currencySymbol(QStringLiteral("ZZZ")), QStringLiteral("ZZZ"));
}

// JPY has 0 digits, so 2.5 becomes 3 and -2.5 becomes -3 (away from zero, not to even). KWD has 3
// digits, so 1.0005 becomes 1.001.
TEST(CurrencyManager, HandlerRoundsHalvesAwayFromZeroToTheCurrencyDigits)
{
    CurrencyManager manager;
    const std::optional<DecimalRounding> yen = manager.decimalHandlerForCurrency(QStringLiteral("JPY"));
    ASSERT_TRUE(yen.has_value());
    EXPECT_EQ(yen->apply(dec("2.5")), Decimal(3));
    EXPECT_EQ(yen->apply(dec("-2.5")), Decimal(-3));
    const std::optional<DecimalRounding> dinar = manager.decimalHandlerForCurrency(QStringLiteral("KWD"));
    ASSERT_TRUE(dinar.has_value());
    EXPECT_EQ(dinar->apply(dec("1.0005")), dec("1.001"));
    // A second request for the same code gives an equal handler.
    EXPECT_EQ(manager.decimalHandlerForCurrency(QStringLiteral("JPY")), yen);

    LogCapture log;
    // A null code gives no handler at all, unlike an unknown one, and logs a different line.
    EXPECT_EQ(manager.decimalHandlerForCurrency(QString()), std::nullopt);
    EXPECT_TRUE(log.contains("~x~> Can't get decimal handler - currency code is nil!"));
}

// The optional blank comes between symbol and number, and a minus sign comes after the symbol.
// Display rounding is half-to-even: 1234567.125 shows .12, 1234.5 yen shows 1,234 because 4 is
// even, and 999.5 yen shows 1,000 because 999 is odd. KWD zero is padded to three digits.
TEST(CurrencyManager, DisplayStringPutsTheSymbolFirst)
{
    const CurrencyManager manager;
    EXPECT_EQ(manager.displayStringFromDecimal(dec("1234.5"), QStringLiteral("USD"), false),
              QStringLiteral("$1,234.50"));
    EXPECT_EQ(manager.displayStringFromDecimal(dec("1234.5"), QStringLiteral("USD"), true),
              QStringLiteral("$ 1,234.50"));
    EXPECT_EQ(manager.displayStringFromDecimal(dec("-5"), QStringLiteral("USD"), false), QStringLiteral("$-5.00"));
    EXPECT_EQ(manager.displayStringFromDecimal(dec("1234567.125"), QStringLiteral("USD"), false),
              QStringLiteral("$1,234,567.12"));
    // Whole-unit currencies print whole numbers; the display rounds halves to even.
    EXPECT_EQ(manager.displayStringFromDecimal(dec("1234.5"), QStringLiteral("JPY"), false),
              QString::fromUtf8("￥1,234"));
    EXPECT_EQ(manager.displayStringFromDecimal(dec("999.5"), QStringLiteral("JPY"), true),
              QString::fromUtf8("￥ 1,000"));
    EXPECT_EQ(manager.displayStringFromDecimal(dec("0"), QStringLiteral("KWD"), false), QString::fromUtf8("د.ك.0.000"));
}

namespace {

// Money in a locale: the symbol and its blank as before, the number as the locale writes numbers.
struct LocaleMoneyCase {
    const char* name;
    const char* locale;
    const char* amount;
    const char* code;
    bool useSpace;
    const char* shown;
};

// Lets gtest print a failing sample by its name instead of its bytes.
void PrintTo(const LocaleMoneyCase& sample, std::ostream* out)
{
    *out << sample.name;
}

class CurrencyManagerLocaleTest : public testing::TestWithParam<LocaleMoneyCase> {};

} // namespace

// The locale stays in force for the whole test, including while the manager is built and used.
TEST_P(CurrencyManagerLocaleTest, TheNumberIsWrittenAsTheLocaleWritesNumbers)
{
    const LocaleMoneyCase& c = GetParam();
    const ScopedLocale locale(c.locale);
    const CurrencyManager manager;
    EXPECT_EQ(manager.displayStringFromDecimal(dec(c.amount), QString::fromLatin1(c.code), c.useSpace),
              QString::fromUtf8(c.shown));
}

// The samples vary separators, group sizes and digits by locale. Rounding still follows the
// currency: IndiaWholeUnits 1234567.5 yen shows 12,34,568 (half to even from an odd 7), and
// IndiaRupees -123456789.125 shows .12.
INSTANTIATE_TEST_SUITE_P(
    Locales, CurrencyManagerLocaleTest,
    testing::Values(LocaleMoneyCase{"UnitedStates", "en_US", "1234567.5", "USD", false, "$1,234,567.50"},
                    LocaleMoneyCase{"UnitedStatesNegative", "en_US", "-1234567.5", "USD", true, "$ -1,234,567.50"},
                    LocaleMoneyCase{"Germany", "de_DE", "-1234567.5", "EUR", true, "€ -1.234.567,50"},
                    LocaleMoneyCase{"Switzerland", "de_CH", "1234567.5", "CHF", true, "CHF 1’234’567.50"},
                    // Grouped by a narrow no-break space.
                    LocaleMoneyCase{"France", "fr_FR", "1234567.5", "EUR", true, "€ 1\u202F234\u202F567,50"},
                    // India groups by two above the thousands.
                    LocaleMoneyCase{"India", "en_IN", "1234567.5", "USD", false, "$12,34,567.50"},
                    LocaleMoneyCase{"IndiaRupees", "en_IN", "-123456789.125", "INR", false, "₹-12,34,56,789.12"},
                    LocaleMoneyCase{"IndiaWholeUnits", "en_IN", "1234567.5", "JPY", false, "￥12,34,568"},
                    // Egypt writes Arabic-Indic digits with its own separators.
                    LocaleMoneyCase{"Egypt", "ar_EG", "1234567.5", "USD", false, "$١٬٢٣٤٬٥٦٧٫٥٠"},
                    LocaleMoneyCase{"EgyptThreeDigits", "ar_EG", "1234.5", "KWD", true, "د.ك. ١٬٢٣٤٫٥٠٠"},
                    // More digits than a binary floating-point number holds: every one is kept.
                    LocaleMoneyCase{"BeyondDoublePrecision", "en_US", "12345678901234567.89", "USD", false,
                                    "$12,345,678,901,234,567.89"}),
    TestNames::ByName{});

// A table written to a temporary folder replaces the bundled one. Codes are kept as written ("usd"
// stays lower case), an entry without decimal_digits gets 0, and an entry that isn't an object
// ("Bad": 7) is left out. Case-insensitive sorting puts ABC before usd.
TEST(CurrencyManager, ReadsAnotherTableAndSurvivesAMissingOne)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("table.json"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A raw string literal, so the JSON needs no escaping.
    file.write(R"({"usd": {"symbol_native": "$", "decimal_digits": 2}, "ABC": {"symbol_native": "A"},
                   "Bad": 7})");
    file.close();
    const CurrencyManager manager(path);
    EXPECT_EQ(manager.sortedCurrencyCodes(), (QStringList{QStringLiteral("ABC"), QStringLiteral("usd")}));
    EXPECT_EQ(manager.currencyFractionDigits(QStringLiteral("ABC")), 0);

    LogCapture log;
    // A missing file leaves the manager with no codes and a log line, instead of failing.
    const CurrencyManager empty(folder.filePath(QStringLiteral("missing.json")));
    EXPECT_TRUE(empty.sortedCurrencyCodes().isEmpty());
    EXPECT_TRUE(log.contains("~x~> Can't read the currency table")) << log.text();
}
