#include "core/money/CurrencyManager.h"
#include "MoneyTestSupport.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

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
    QStringList sorted = codes;
    sorted.sort(Qt::CaseInsensitive);
    EXPECT_EQ(codes, sorted);

    const std::tuple<const char*, const char*, int> known[] = {
        {"USD", "$", 2},   {"EUR", "€", 2},   {"GBP", "£", 2},   {"JPY", "￥", 0}, {"KWD", "د.ك.", 3},
        {"CHF", "CHF", 2}, {"ISK", "kr.", 0}, {"CLF", "CLF", 4}, {"INR", "₹", 2},  {"BHD", "د.ب.", 3}};
    for (const auto& [code, symbol, digits] : known) {
        EXPECT_EQ(manager.currencySymbol(QString::fromLatin1(code)), QString::fromUtf8(symbol)) << code;
        EXPECT_EQ(manager.currencyFractionDigits(QString::fromLatin1(code)), digits) << code;
    }
}

TEST(CurrencyManager, UnknownCodeIsLoggedAndGetsTwoFractionDigits)
{
    CurrencyManager manager;
    LogCapture log;
    EXPECT_EQ(manager.currencyFractionDigits(QStringLiteral("ZZZ")), 2);
    EXPECT_TRUE(log.contains("~x~> Unknown currency code \"ZZZ\"")) << log.text();
    EXPECT_EQ(manager.decimalHandlerForCurrency(QStringLiteral("ZZZ")),
              (DecimalRounding{2, Decimal::Rounding::HalfAwayFromZero}));
    EXPECT_EQ(manager.currencySymbol(QStringLiteral("ZZZ")), QStringLiteral("ZZZ"));
}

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
    EXPECT_EQ(manager.decimalHandlerForCurrency(QStringLiteral("JPY")), yen);

    LogCapture log;
    EXPECT_EQ(manager.decimalHandlerForCurrency(QString()), std::nullopt);
    EXPECT_TRUE(log.contains("~x~> Can't get decimal handler - currency code is nil!"));
}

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

TEST(CurrencyManager, DisplayStringUsesTheLocaleSeparators)
{
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const CurrencyManager manager;
    const QString text = manager.displayStringFromDecimal(dec("-1234567.5"), QStringLiteral("EUR"), true);
    QLocale::setDefault(previous);
    EXPECT_EQ(text, QString::fromUtf8("€ -1.234.567,50"));
}

TEST(CurrencyManager, ReadsAnotherTableAndSurvivesAMissingOne)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("table.json"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"usd": {"symbol_native": "$", "decimal_digits": 2}, "ABC": {"symbol_native": "A"},
                   "Bad": 7})");
    file.close();
    const CurrencyManager manager(path);
    EXPECT_EQ(manager.sortedCurrencyCodes(), (QStringList{QStringLiteral("ABC"), QStringLiteral("usd")}));
    EXPECT_EQ(manager.currencyFractionDigits(QStringLiteral("ABC")), 0);

    LogCapture log;
    const CurrencyManager empty(folder.filePath(QStringLiteral("missing.json")));
    EXPECT_TRUE(empty.sortedCurrencyCodes().isEmpty());
    EXPECT_TRUE(log.contains("~x~> Can't read the currency table")) << log.text();
}
