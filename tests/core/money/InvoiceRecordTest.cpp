/*
 * Tests for invoice money and records. InvoiceItem rounds durations up to whole minutes, turns
 * them into hundredths of an hour and prices them at its rate, and the most used rate is picked
 * among items. InvoiceRecord sums rounded lines into a subtotal, subtracts a discount and adds two
 * taxes computed on the discounted subtotal. Templates are built from a FakeClock and a base
 * record, a sealed record ignores every setup call, and results don't depend on the process
 * locale. Three helpers build a single item, a record holding only given items, and a record with
 * every field filled.
 */
#include "core/money/InvoiceRecord.h"
#include "FakeClock.h"
#include "MoneyTestSupport.h"
#include "core/Clock.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <clocale>

namespace {

// The two-digit, half-away-from-zero rounding used as the currency in most tests.
const DecimalRounding cents{2, Decimal::Rounding::HalfAwayFromZero};

// 2026-03-20 23:30 in Berlin (22:30 UTC): late enough that a UTC date would be a different day soon after.
constexpr qint64 fridayEvening = 1'774'045'800;

// A named, non-manual item of the given seconds at a rate given as decimal text.
InvoiceItem item(qint64 seconds, const char* rate)
{
    return InvoiceItem(QStringLiteral("Work"), seconds, dec(rate), false);
}

// Sets only the items, in manual mode with no ranges, so the money tests depend on nothing else.
InvoiceRecord invoiceWithItems(const QList<InvoiceItem>& items)
{
    InvoiceRecord record(5, false, 7, false);
    record.setupInvoicedRanges({}, items, InvoiceRecord::itemsModeManual);
    return record;
}

// An issued invoice of project 7 with every field set to something other than the defaults.
InvoiceRecord filledInvoice()
{
    InvoiceRecord record(12, false, 7, true);
    record.setupNumber(QStringLiteral("2026-041"), QStringLiteral("2026-03-01"), QStringLiteral("2026-03-31"));
    record.setupFromInfo(QStringLiteral("Ada Studio\nMain St 1"), QStringLiteral("Client Ltd"),
                         QStringLiteral("Thanks!"));
    record.setupLogoName(QStringLiteral("1774045800.png"));
    record.setupDiscountType(InvoiceRecord::amountTypePercent, dec("10"));
    record.setupFirstTaxType(InvoiceRecord::amountTypeValueAddedTax, dec("19"), QStringLiteral("VAT"));
    record.setupSecondTaxType(InvoiceRecord::amountTypeFixed, dec("2.5"), QStringLiteral("Fee"));
    // One invoiced range and one hour at 40, in automatic mode.
    record.setupInvoicedRanges({InvoiceRange(100, 86400, 3600)}, {item(3600, "40")}, InvoiceRecord::itemsModeAutomatic);
    record.setupCurrencyCode(QStringLiteral("EUR"), true, true);
    record.setupLanguageCode(QStringLiteral("de_DE"), InvoiceRecord::styleGrayscale);
    return record;
}

} // namespace

// Positive durations round up to the next minute (61 to 120, 1 to 60). Zero and negative durations
// come back unchanged. storedDuration always keeps the raw seconds.
TEST(InvoiceItem, DurationIsRoundedUpToWholeMinutes)
{
    const std::pair<qint64, qint64> cases[] = {{61, 120},    {120, 120}, {1, 60},   {0, 0},
                                               {5400, 5400}, {-30, -30}, {-61, -61}};
    for (const auto& [stored, billed] : cases) {
        const InvoiceItem line = item(stored, "1");
        EXPECT_EQ(line.duration(), billed) << stored;
        EXPECT_EQ(line.storedDuration(), stored);
    }
}

// Hours are the minute-rounded duration over 3600, rounded to two places half away from zero. 100
// s is 0.0277 h, giving 0.03; 61 s becomes 120 s, or 0.0333 h, giving 0.03. -18 s is -0.005 h,
// giving -0.01, while -17 s rounds to 0.
TEST(InvoiceItem, HoursAreExactHundredths)
{
    const std::pair<qint64, const char*> cases[] = {{5400, "1.5"}, {100, "0.03"},  {60, "0.02"}, {120, "0.03"},
                                                    {1800, "0.5"}, {3600, "1"},    {0, "0"},     {86400, "24"},
                                                    {61, "0.03"},  {-18, "-0.01"}, {-17, "0"}};
    for (const auto& [seconds, hours] : cases)
        EXPECT_EQ(item(seconds, "1").billedHours(), dec(hours)) << seconds;
}

// The amount is rate × billed hours, then the rounding: 5400 s is 1.5 h × 40 = 60, and 100 s is
// 0.03 h × 40 = 1.20. Half a hour at 5 is 2.5, which rounds to 3 whole units.
TEST(InvoiceItem, AmountIsRateTimesHoursRoundedToTheCurrency)
{
    EXPECT_EQ(item(5400, "40").calcAmount(cents).toString(2), QStringLiteral("60.00"));
    EXPECT_EQ(item(100, "40").calcAmount(cents), dec("1.20"));
    // Without a rounding the product keeps every digit.
    EXPECT_EQ(item(100, "33.333").calcAmount(std::nullopt), dec("0.99999"));
    EXPECT_EQ(item(100, "33.333").calcAmount(cents), dec("1"));
    EXPECT_EQ(item(1800, "5").calcAmount(DecimalRounding{0, Decimal::Rounding::HalfAwayFromZero}), Decimal(3));
}

// addDuration adds to the stored seconds: 90 + 15 = 105, billed as 120. A new item sits at
// position 0 until setPosition.
TEST(InvoiceItem, AbsentNameStaysAbsentAndAbsentRateIsZero)
{
    InvoiceItem line(std::nullopt, 90, std::nullopt, true);
    EXPECT_FALSE(line.name().has_value());
    EXPECT_EQ(line.rate(), Decimal(0));
    EXPECT_TRUE(line.isManual());
    EXPECT_EQ(line.position(), 0);
    line.addDuration(15);
    line.setPosition(3);
    EXPECT_EQ(line.storedDuration(), 105);
    EXPECT_EQ(line.duration(), 120);
    EXPECT_EQ(line.position(), 3);
}

// Rates of 0, 0.2, 0.5 and 0.99 are not counted, and nullopt comes back when nothing is left.
// Equal values count together (50 and 50.00), and a tie goes to the rate that appears first:
// 40,60,60,40 gives 40, while 60,40,40,60 gives 60.
TEST(InvoiceItem, MostUsedRateSkipsRatesBelowOneAndBreaksTiesByOrder)
{
    const auto rates = [](std::initializer_list<const char*> values) {
        QList<InvoiceItem> items;
        for (const char* value : values)
            items.append(item(60, value));
        return InvoiceItem::mostUsedRateAmongItems(items);
    };
    EXPECT_EQ(rates({"0.5", "0.5", "30"}), dec("30"));
    EXPECT_EQ(rates({"0.5", "0"}), std::nullopt);
    EXPECT_EQ(rates({}), std::nullopt);
    EXPECT_EQ(rates({"40", "40", "60"}), dec("40"));
    EXPECT_EQ(rates({"50", "60", "50.00"}), dec("50"));
    EXPECT_EQ(rates({"40", "60", "60", "40"}), dec("40"));
    EXPECT_EQ(rates({"60", "40", "40", "60"}), dec("60"));
    EXPECT_EQ(rates({"0.99", "1"}), dec("1"));
    EXPECT_EQ(rates({"-5", "0.2", "0.2"}), dec("-5"));
}

// 10 % off 200 is 20. The percent tax is taken on the discounted 180: 7.5 % is 13.5. Taxes are
// 13.5 + 5 = 18.5, and the total is 200 - 20 + 18.5 = 198.5.
TEST(InvoiceRecord, SubtotalDiscountAndTaxesCombine)
{
    // Subtotal 200: five hours at 40.
    InvoiceRecord record = invoiceWithItems({item(3600 * 3, "40"), item(3600 * 2, "40")});
    record.setupDiscountType(InvoiceRecord::amountTypePercent, dec("10"));
    record.setupFirstTaxType(InvoiceRecord::amountTypePercent, dec("7.5"), QString());
    record.setupSecondTaxType(InvoiceRecord::amountTypeFixed, dec("5"), QString());

    EXPECT_EQ(record.calcSubtotal(cents), Decimal(200));
    EXPECT_EQ(record.calcDiscount(cents), Decimal(20));
    EXPECT_EQ(record.calcTax(record.firstTax(), record.firstTaxType(), cents), dec("13.5"));
    EXPECT_EQ(record.calcTax(record.secondTax(), record.secondTaxType(), cents), Decimal(5));
    EXPECT_EQ(record.calcTaxes(cents), dec("18.5"));
    EXPECT_EQ(record.calcTotal(cents), dec("198.5"));
}

// The value-added type is a percentage like percent: 19 % of 100. Type codes 7 and 9 match no type
// and count as 0, giving 100 + 19 = 119.
TEST(InvoiceRecord, ValueAddedTaxIsAPercentageAndUnknownTypesCountNothing)
{
    InvoiceRecord record = invoiceWithItems({item(3600, "100")});
    record.setupFirstTaxType(InvoiceRecord::amountTypeValueAddedTax, dec("19"), QString());
    record.setupSecondTaxType(9, dec("50"), QString());
    record.setupDiscountType(7, dec("50"));
    EXPECT_EQ(record.calcDiscount(cents), Decimal(0));
    EXPECT_EQ(record.calcTaxes(cents), Decimal(19));
    EXPECT_EQ(record.calcTotal(cents), Decimal(119));
}

// A fixed 150 off 100 leaves -50. The 10 % tax on that is -5, and the total is -55.
TEST(InvoiceRecord, FixedDiscountAboveTheSubtotalIsNotClamped)
{
    InvoiceRecord record = invoiceWithItems({item(3600, "100")});
    record.setupDiscountType(InvoiceRecord::amountTypeFixed, dec("150"));
    record.setupFirstTaxType(InvoiceRecord::amountTypePercent, dec("10"), QString());
    EXPECT_EQ(record.calcTaxes(cents), Decimal(-5));
    EXPECT_EQ(record.calcTotal(cents), Decimal(-55));
}

TEST(InvoiceRecord, PrintedLinesAreRoundedToTheCurrencyAndTheTotalIsTheirSum)
{
    // 100 s at 33.333 is 0.99999 unrounded, 1.00 in cents; 33.3 % off 2.00 is 0.666, printed 0.67.
    InvoiceRecord record = invoiceWithItems({item(100, "33.333"), item(100, "33.333")});
    // The subtotal adds the two rounded lines, 1.00 + 1.00. Unrounded it is 2 × 0.99999, and the
    // total is 2 - 0.67 = 1.33. With no items, every sum is 0.
    record.setupDiscountType(InvoiceRecord::amountTypePercent, dec("33.3"));
    EXPECT_EQ(record.calcSubtotal(cents), Decimal(2));
    EXPECT_EQ(record.calcSubtotal(std::nullopt), dec("1.99998"));
    EXPECT_EQ(record.calcDiscount(cents), dec("0.67"));
    EXPECT_EQ(record.calcTotal(cents), dec("1.33"));
    EXPECT_EQ(invoiceWithItems({}).calcTotal(cents), Decimal(0));
}

TEST(InvoiceRecord, EachTaxIsRoundedHalfAwayFromZeroOnTheRoundedDiscountedSubtotal)
{
    // Subtotal 10.10; 5 % off is 0.505, printed 0.51; 7.5 % of 9.59 is 0.71925, printed 0.72; a fixed
    // fee typed with more digits than the currency has is printed, and added, as 1.24.
    InvoiceRecord record = invoiceWithItems({item(3600, "10.10")});
    // Rounded total: 10.10 - 0.51 + 0.72 + 1.24 = 11.55.
    record.setupDiscountType(InvoiceRecord::amountTypePercent, dec("5"));
    record.setupFirstTaxType(InvoiceRecord::amountTypeValueAddedTax, dec("7.5"), QString());
    record.setupSecondTaxType(InvoiceRecord::amountTypeFixed, dec("1.235"), QString());
    EXPECT_EQ(record.calcDiscount(cents), dec("0.51"));
    EXPECT_EQ(record.calcTax(record.firstTax(), record.firstTaxType(), cents), dec("0.72"));
    EXPECT_EQ(record.calcTax(record.secondTax(), record.secondTaxType(), cents), dec("1.24"));
    EXPECT_EQ(record.calcTotal(cents), dec("11.55"));
    // A currency without fraction digits prints whole units: a discount of 0.505 yen is 1, a tax of 0.75675 is 1.
    const DecimalRounding wholeUnits{0, Decimal::Rounding::HalfAwayFromZero};
    // 0.05 % of 1010 is 0.505, which gives a discount of 1. 0.075 % of the discounted 1009 is
    // 0.75675, which gives a tax of 1. The total is 1010 - 1 + 1 = 1010.
    InvoiceRecord yen = invoiceWithItems({item(3600, "1010")});
    yen.setupDiscountType(InvoiceRecord::amountTypePercent, dec("0.05"));
    yen.setupFirstTaxType(InvoiceRecord::amountTypePercent, dec("0.075"), QString());
    EXPECT_EQ(yen.calcDiscount(wholeUnits), Decimal(1));
    EXPECT_EQ(yen.calcTaxes(wholeUnits), Decimal(1));
    EXPECT_EQ(yen.calcTotal(wholeUnits), Decimal(1010));
    // Without a rounding every digit stays.
    EXPECT_EQ(record.calcDiscount(std::nullopt), dec("0.505"));
    // Unrounded: 10.10 - 0.505 = 9.595, plus 7.5 % of it (0.719625), plus 1.235, gives 11.549625.
    EXPECT_EQ(record.calcTotal(std::nullopt), dec("11.549625"));
}

TEST(InvoiceRecord, EmptyTemplateHasTheDefaults)
{
    // FakeClock takes milliseconds, hence the factor 1000.
    const FakeClock clock(fridayEvening * 1000);
    const InvoiceRecord record = InvoiceRecord::createEmptyTemplateForProjectId(7, clock);
    EXPECT_EQ(record.databaseId(), -1);
    EXPECT_TRUE(record.isTemplate());
    EXPECT_FALSE(record.isPaid());
    EXPECT_EQ(record.projectDatabaseId(), 7);
    // The default number is the issue day as yymmdd, and payment is due 14 days after the issue
    // day (03-20 to 04-03).
    EXPECT_EQ(record.number(), QStringLiteral("260320"));
    EXPECT_EQ(record.issueDay(), QStringLiteral("2026-03-20"));
    EXPECT_EQ(record.payDueDay(), QStringLiteral("2026-04-03"));
    EXPECT_EQ(record.fromInfo(), QStringLiteral(""));
    // The empty sender text is empty but not null.
    EXPECT_FALSE(record.fromInfo().isNull());
    EXPECT_FALSE(record.logoName().has_value());
    EXPECT_EQ(record.discountType(), InvoiceRecord::amountTypeNone);
    EXPECT_EQ(record.firstTaxType(), InvoiceRecord::amountTypeNone);
    EXPECT_EQ(record.secondTax(), Decimal(0));
    EXPECT_EQ(record.itemsMode(), InvoiceRecord::itemsModeAutomatic);
    EXPECT_EQ(record.currencyCode(), QStringLiteral("USD"));
    EXPECT_EQ(record.languageCode(), QStringLiteral("en_US"));
    EXPECT_EQ(record.style(), InvoiceRecord::styleBaseColours);
    EXPECT_FALSE(record.sealed());
    // A template without a project (-1) starts in manual items mode.
    EXPECT_EQ(InvoiceRecord::createEmptyTemplateForProjectId(-1, clock).itemsMode(), InvoiceRecord::itemsModeManual);
}

// For the same project, a template keeps recipient and notes, takes the given id (30) and comes
// back sealed. Issue and due days are taken again from the clock, and the discount, items and
// ranges are cleared. The boolean decides whether the base number is kept: with false, the number
// is derived from the clock (260320).
TEST(InvoiceRecord, TemplateForTheSameProjectKeepsRecipientAndNotes)
{
    const FakeClock clock(fridayEvening * 1000);
    const InvoiceRecord base = filledInvoice();
    const InvoiceRecord record = InvoiceRecord::createTemplateForProjectId(7, base, 30, true, clock);
    EXPECT_TRUE(record.sealed());
    EXPECT_EQ(record.databaseId(), 30);
    EXPECT_TRUE(record.isTemplate());
    EXPECT_FALSE(record.isPaid());
    EXPECT_EQ(record.number(), base.number());
    EXPECT_EQ(record.issueDay(), QStringLiteral("2026-03-20"));
    EXPECT_EQ(record.payDueDay(), QStringLiteral("2026-04-03"));
    EXPECT_EQ(record.toInfo(), base.toInfo());
    EXPECT_EQ(record.notes(), base.notes());
    EXPECT_EQ(record.discountType(), InvoiceRecord::amountTypeNone);
    EXPECT_EQ(record.discount(), Decimal(0));
    EXPECT_TRUE(record.items().isEmpty());
    EXPECT_TRUE(record.ranges().isEmpty());
    EXPECT_EQ(record.itemsMode(), InvoiceRecord::itemsModeAutomatic);

    const InvoiceRecord fresh = InvoiceRecord::createTemplateForProjectId(7, base, 30, false, clock);
    EXPECT_EQ(fresh.number(), QStringLiteral("260320"));
}

// For another project (9) or none (-1), only recipient and notes are emptied and the discount is
// reset. Sender, logo, both taxes, currency settings, language and style are carried over, and
// items mode is manual only when the project id is below 1.
TEST(InvoiceRecord, TemplateForAnotherProjectDropsRecipientAndNotesOnly)
{
    const FakeClock clock(fridayEvening * 1000);
    const InvoiceRecord base = filledInvoice();
    for (const qint32 project : {9, -1}) {
        const InvoiceRecord record = InvoiceRecord::createTemplateForProjectId(project, base, -1, true, clock);
        EXPECT_EQ(record.projectDatabaseId(), project);
        EXPECT_EQ(record.fromInfo(), base.fromInfo());
        EXPECT_EQ(record.toInfo(), QStringLiteral(""));
        EXPECT_EQ(record.notes(), QStringLiteral(""));
        EXPECT_EQ(record.logoName(), base.logoName());
        EXPECT_EQ(record.discountType(), InvoiceRecord::amountTypeNone);
        EXPECT_EQ(record.firstTaxType(), base.firstTaxType());
        EXPECT_EQ(record.firstTax(), base.firstTax());
        EXPECT_EQ(record.firstTaxName(), base.firstTaxName());
        EXPECT_EQ(record.secondTaxType(), base.secondTaxType());
        EXPECT_EQ(record.secondTax(), base.secondTax());
        EXPECT_EQ(record.secondTaxName(), base.secondTaxName());
        EXPECT_EQ(record.currencyCode(), QStringLiteral("EUR"));
        EXPECT_TRUE(record.useCurrencySpace());
        EXPECT_TRUE(record.useCurrencyCode());
        EXPECT_EQ(record.languageCode(), QStringLiteral("de_DE"));
        EXPECT_EQ(record.style(), InvoiceRecord::styleGrayscale);
        EXPECT_EQ(record.itemsMode(), project < 1 ? InvoiceRecord::itemsModeManual : InvoiceRecord::itemsModeAutomatic);
    }
}

// Every setup call and both default setters are tried after sealing. Comparing with the copy taken
// right after seal shows none of them changed anything.
TEST(InvoiceRecord, SealedRecordIgnoresEverySetupOperation)
{
    const FakeClock clock(fridayEvening * 1000);
    InvoiceRecord record = filledInvoice();
    record.seal();
    const InvoiceRecord before = record;

    record.setupNumber(QStringLiteral("X"), QStringLiteral("2000-01-01"), QStringLiteral("2000-01-02"));
    record.setupFromInfo(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"));
    record.setupLogoName(std::nullopt);
    record.setupDiscountType(InvoiceRecord::amountTypeFixed, dec("1"));
    record.setupFirstTaxType(InvoiceRecord::amountTypeNone, dec("0"), QStringLiteral("none"));
    record.setupSecondTaxType(InvoiceRecord::amountTypeNone, dec("0"), QStringLiteral("none"));
    record.setupInvoicedRanges({}, {}, InvoiceRecord::itemsModeManual);
    record.setupCurrencyCode(QStringLiteral("JPY"), false, false);
    record.setupLanguageCode(QStringLiteral("fr_FR"), InvoiceRecord::styleBaseColours);
    record.setDefaultNumber(clock);
    record.setDefaultDays(clock);

    EXPECT_EQ(record, before);
    EXPECT_EQ(record.number(), QStringLiteral("2026-041"));
    EXPECT_EQ(record.firstTax(), dec("19"));
    EXPECT_EQ(record.secondTaxName(), QStringLiteral("Fee"));
}

// Null QStrings passed to setupFromInfo come back as empty, non-null strings.
TEST(InvoiceRecord, NullTextsAreStoredAsEmptyTexts)
{
    InvoiceRecord record(3, false, 2, false);
    record.setupFromInfo(QString(), QString(), QString());
    EXPECT_FALSE(record.fromInfo().isNull());
    EXPECT_FALSE(record.toInfo().isNull());
    EXPECT_FALSE(record.notes().isNull());
}

// Money text and hours never depend on the process locale: a German session writes "1,50" with
// printf-style formatting, which would then fail to parse as a number.
TEST(InvoiceRecord, ArithmeticAndTextAreTheSameUnderAGermanLocale)
{
    // Both the Qt default locale and the C numeric locale are saved, switched to German, and
    // restored before any check. Later tests therefore run under the previous locales whatever the
    // checks find.
    const QLocale previousLocale;
    // Copied into a std::string because the text setlocale returns may be overwritten by the next
    // setlocale call.
    const std::string previousNumeric = std::setlocale(LC_NUMERIC, nullptr);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // Whether the German C locale is installed can differ between machines. If it is missing,
    // setlocale returns null and only the Qt locale is German.
    const bool germanNumeric = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;

    // 5400 s is 1.5 h, and 1.5 × 40.5 = 60.75.
    const InvoiceItem line = item(5400, "40.5");
    const Decimal hours = line.billedHours();
    const QString amountText = line.calcAmount(cents).toString(2);
    const std::optional<Decimal> parsed = Decimal::fromString(QStringLiteral("12.5"));
    const std::optional<Decimal> comma = Decimal::fromString(QStringLiteral("12,5"));

    std::setlocale(LC_NUMERIC, previousNumeric.c_str());
    QLocale::setDefault(previousLocale);

    if (!germanNumeric)
        std::cout << "de_DE.UTF-8 is not installed; only the Qt default locale was German\n";
    EXPECT_EQ(hours.toString(), QStringLiteral("1.5"));
    EXPECT_EQ(amountText, QStringLiteral("60.75"));
    EXPECT_EQ(parsed, dec("12.5"));
    // A decimal comma is still rejected, even under a German locale.
    EXPECT_FALSE(comma.has_value());
}
