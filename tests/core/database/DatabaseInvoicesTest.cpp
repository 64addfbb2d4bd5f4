/*
 * Tests for DatabaseInvoices, run against a fresh database from DatabaseFixture with projects 7
 * and 9 inserted. Invoices are built in memory, stored with addNewInvoice, read back through the
 * query methods, and compared field by field or checked in raw SQL. The store's clock is the
 * fixture's FakeClock, so update times and template dates can be predicted. Other tests cover
 * per-project templates and rates, rollback on failure, and decimal text that stays
 * locale-independent.
 */
#include "../money/MoneyTestSupport.h"
#include "DatabaseTestSupport.h"
#include "FakeClock.h"
#include "TestSupport.h"

#include "core/database/DatabaseInvoices.h"
#include "core/database/DatabaseTools.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace {

// Both ids match the Projects rows inserted in SetUp; invoices with any other positive project id
// would refer to no project.
constexpr qint32 projectSeven = 7;
constexpr qint32 projectNine = 9;

// Builds an item whose position is also set explicitly. Even positions pass true as the last
// constructor argument and odd ones pass false, so a list of items carries both values of that
// flag.
InvoiceItem item(const char* name, qint64 seconds, const char* rate, qint32 position)
{
    InvoiceItem line(QString::fromLatin1(name), seconds, dec(rate), position % 2 == 0);
    line.setPosition(position);
    return line;
}

// An issued invoice with every field set to something other than a default.
InvoiceRecord invoiceFor(qint32 projectId, const QList<InvoiceItem>& items, const QString& number)
{
    // The id is -1 because the record has not been stored yet; addNewInvoice assigns the real id.
    InvoiceRecord record(-1, false, projectId, false);
    record.setupNumber(number, QStringLiteral("2026-03-01"), QStringLiteral("2026-03-31"));
    record.setupFromInfo(QStringLiteral("Ada Studio\nMain St 1"), QStringLiteral("Client Ltd"),
                         QStringLiteral("Thank you"));
    record.setupLogoName(QStringLiteral("1774045800.png"));
    record.setupDiscountType(InvoiceRecord::amountTypePercent, dec("12.5"));
    record.setupFirstTaxType(InvoiceRecord::amountTypeValueAddedTax, dec("19"), QStringLiteral("VAT"));
    record.setupSecondTaxType(InvoiceRecord::amountTypeFixed, dec("-2.25"), QStringLiteral("Credit"));
    // The two ranges are listed newest first, so the round-trip test can see that the store hands
    // them back oldest first.
    record.setupInvoicedRanges({InvoiceRange(1'772'000'000, 86'400, 5'400), InvoiceRange(1'771'900'000, 86'400, 61)},
                               items, InvoiceRecord::itemsModeAutomatic);
    record.setupCurrencyCode(QStringLiteral("EUR"), true, true);
    record.setupLanguageCode(QStringLiteral("de_DE"), InvoiceRecord::styleGrayscale);
    // Sealed before returning; the round-trip test expects the stored copy to report sealed as
    // well.
    record.seal();
    return record;
}

QList<InvoiceItem> threeItems()
{
    // Build lasts 61 seconds to show rounding up to whole minutes. Review has its own rate, and
    // its name is what the failure test's trigger matches.
    return {item("Design", 5'400, "40", 0), item("Build", 61, "40", 1), item("Review", 3'600, "60", 2)};
}

class DatabaseInvoicesTest : public ::testing::Test {
protected:
    // Any failed ASSERT here stops the test before m_invoices exists. The Projects rows go in
    // first because invoice rows refer to them by id.
    void SetUp() override
    {
        m_manager = m_fixture.openManager();
        ASSERT_TRUE(m_manager->isReady()) << m_manager->openError().toStdString();
        ASSERT_TRUE(database().executeScript(
            QStringLiteral("INSERT INTO Projects(_id, title, hex_color, is_archived, position) VALUES "
                           "(7, 'Seven', 0, 0, 0), (9, 'Nine', 0, 0, 1);")));
        // The store shares the manager's connection and the fixture clock, so raw SQL sees its
        // writes and last_update equals clock().now().
        m_invoices = std::make_unique<DatabaseInvoices>(database(), m_fixture.clock());
    }

    DatabaseConnection& database() { return m_manager->userDatabase(); }
    DatabaseInvoices& invoices() { return *m_invoices; }
    FakeClock& clock() { return m_fixture.clock(); }
    int rows(const char* table) { return DatabaseTools::countRowsInTable(QString::fromLatin1(table), database()); }
    QString textOf(const QString& sql)
    {
        DatabaseCursor cursor = database().query(sql);
        return cursor.next() ? cursor.textValue(0).value_or(QStringLiteral("<NULL>")) : QStringLiteral("<none>");
    }

    // Flags a count other than one without stopping the test, and returns an empty unsaved record
    // in that case so the caller's checks still run.
    InvoiceRecord onlyInvoiceOf(qint32 projectId)
    {
        const QList<InvoiceRecord> stored = invoices().invoicesForProject(projectId);
        EXPECT_EQ(stored.size(), 1);
        return stored.value(0, InvoiceRecord(-1, false, projectId, false));
    }

    // The fixture is declared first, so it is destroyed last and outlives the manager and the
    // invoice store built on it.
    DatabaseFixture m_fixture;
    std::unique_ptr<DatabaseManager> m_manager;
    std::unique_ptr<DatabaseInvoices> m_invoices;
};

} // namespace

TEST_F(DatabaseInvoicesTest, EveryColumnRoundTrips)
{
    // Every header field is set to a non-default value, so a column that is dropped or swapped on
    // the way to and from the database shows up as a mismatch.
    const InvoiceRecord original = invoiceFor(projectSeven, threeItems(), QStringLiteral("2026-041"));
    ASSERT_TRUE(invoices().addNewInvoice(original));

    const InvoiceRecord stored = onlyInvoiceOf(projectSeven);
    EXPECT_GT(stored.databaseId(), 0);
    EXPECT_TRUE(stored.sealed());
    EXPECT_FALSE(stored.isTemplate());
    EXPECT_FALSE(stored.isPaid());
    EXPECT_EQ(stored.projectDatabaseId(), projectSeven);
    EXPECT_EQ(stored.number(), original.number());
    EXPECT_EQ(stored.issueDay(), original.issueDay());
    EXPECT_EQ(stored.payDueDay(), original.payDueDay());
    EXPECT_EQ(stored.fromInfo(), original.fromInfo());
    EXPECT_EQ(stored.toInfo(), original.toInfo());
    EXPECT_EQ(stored.notes(), original.notes());
    EXPECT_EQ(stored.logoName(), original.logoName());
    EXPECT_EQ(stored.discountType(), original.discountType());
    EXPECT_EQ(stored.discount(), dec("12.5"));
    EXPECT_EQ(stored.firstTaxType(), original.firstTaxType());
    EXPECT_EQ(stored.firstTax(), dec("19"));
    EXPECT_EQ(stored.firstTaxName(), QStringLiteral("VAT"));
    EXPECT_EQ(stored.secondTaxType(), original.secondTaxType());
    EXPECT_EQ(stored.secondTax(), dec("-2.25"));
    EXPECT_EQ(stored.secondTaxName(), QStringLiteral("Credit"));
    EXPECT_EQ(stored.itemsMode(), InvoiceRecord::itemsModeAutomatic);
    EXPECT_EQ(stored.currencyCode(), QStringLiteral("EUR"));
    EXPECT_TRUE(stored.useCurrencySpace());
    EXPECT_TRUE(stored.useCurrencyCode());
    EXPECT_EQ(stored.languageCode(), QStringLiteral("de_DE"));
    EXPECT_EQ(stored.style(), InvoiceRecord::styleGrayscale);

    // Ranges oldest first; items in position order, durations stored rounded up to minutes.
    ASSERT_EQ(stored.ranges().size(), 2);
    // Reversed order: the original listed 1'772'000'000 before 1'771'900'000, and the store
    // returns the older start first.
    EXPECT_EQ(stored.ranges().at(0), original.ranges().at(1));
    EXPECT_EQ(stored.ranges().at(1), original.ranges().at(0));
    ASSERT_EQ(stored.items().size(), 3);
    for (int i = 0; i < 3; ++i) {
        const InvoiceItem& expected = original.items().at(i);
        const InvoiceItem& actual = stored.items().at(i);
        EXPECT_EQ(actual.name(), expected.name());
        // Comparing storedDuration with duration() holds only if duration() already gives the
        // minute-rounded value, which the next check pins for the 61-second item.
        EXPECT_EQ(actual.storedDuration(), expected.duration());
        EXPECT_EQ(actual.rate(), expected.rate());
        EXPECT_EQ(actual.isManual(), expected.isManual());
        EXPECT_EQ(actual.position(), expected.position());
    }
    // 61 seconds is one minute and one second, rounded up to two whole minutes, which is 120
    // seconds.
    EXPECT_EQ(stored.items().at(1).storedDuration(), 120);
    // The total depends on discount, both taxes, durations and rates together, so this catches any
    // lost precision that slipped past the single-field checks.
    EXPECT_EQ(stored.calcTotal(DecimalRounding{}), original.calcTotal(DecimalRounding{}));

    // Money is plain decimal text; the update time is the clock's.
    const QString where = QStringLiteral(" FROM Invoices WHERE _id=%1;").arg(stored.databaseId());
    EXPECT_EQ(textOf(QStringLiteral("SELECT discount") + where), QStringLiteral("12.5"));
    EXPECT_EQ(textOf(QStringLiteral("SELECT second_tax") + where), QStringLiteral("-2.25"));
    EXPECT_EQ(textOf(QStringLiteral("SELECT last_update") + where), QString::number(clock().now()));
    // The rate is kept as the shortest decimal text, "60", with no padded fraction digits.
    EXPECT_EQ(textOf(QStringLiteral("SELECT rate FROM InvoiceItems WHERE name='Review';")), QStringLiteral("60"));
}

TEST_F(DatabaseInvoicesTest, AddingAnInvoiceSetsTheDefaultRateAndTheProjectTemplate)
{
    // Fixes the day the template's dates are taken from.
    clock().setNow(TestSupport::localTime(2026, 3, 20, 9));
    ASSERT_TRUE(invoices().addNewInvoice(invoiceFor(projectSeven, threeItems(), QStringLiteral("A-1"))));
    // A single default rate under the empty key: 40, the rate of Design and Build, not Review's
    // 60.
    EXPECT_EQ(invoices().ratesForProject(projectSeven), (QHash<QString, Decimal>{{QStringLiteral(""), dec("40")}}));

    const std::optional<InvoiceRecord> firstTemplate = invoices().templateForProject(projectSeven);
    ASSERT_TRUE(firstTemplate.has_value());
    EXPECT_TRUE(firstTemplate->isTemplate());
    EXPECT_TRUE(firstTemplate->sealed());
    EXPECT_EQ(firstTemplate->number(), QStringLiteral("A-1"));
    EXPECT_EQ(firstTemplate->toInfo(), QStringLiteral("Client Ltd"));
    EXPECT_EQ(firstTemplate->notes(), QStringLiteral("Thank you"));
    // The template keeps the client, notes, tax name and currency, but not the discount, and it
    // holds no items.
    EXPECT_EQ(firstTemplate->discountType(), InvoiceRecord::amountTypeNone);
    EXPECT_EQ(firstTemplate->firstTaxName(), QStringLiteral("VAT"));
    EXPECT_EQ(firstTemplate->currencyCode(), QStringLiteral("EUR"));
    // The template's dates come from the clock's day, with payment due 14 days later (2026-03-20
    // to 2026-04-03). They are not copied from the invoice's own dates.
    EXPECT_EQ(firstTemplate->issueDay(), QStringLiteral("2026-03-20"));
    EXPECT_EQ(firstTemplate->payDueDay(), QStringLiteral("2026-04-03"));
    EXPECT_TRUE(firstTemplate->items().isEmpty());

    // A second invoice updates the one template in place and replaces the rates.
    clock().advance(60);
    ASSERT_TRUE(
        invoices().addNewInvoice(invoiceFor(projectSeven, {item("Support", 3'600, "75", 0)}, QStringLiteral("A-2"))));
    const std::optional<InvoiceRecord> secondTemplate = invoices().templateForProject(projectSeven);
    ASSERT_TRUE(secondTemplate.has_value());
    EXPECT_EQ(secondTemplate->databaseId(), firstTemplate->databaseId());
    EXPECT_EQ(secondTemplate->number(), QStringLiteral("A-2"));
    EXPECT_EQ(invoices().ratesForProject(projectSeven), (QHash<QString, Decimal>{{QStringLiteral(""), dec("75")}}));
    // Two invoices plus the one template of project 7.
    EXPECT_EQ(rows("Invoices"), 3);

    // The template touched last, of any project.
    clock().advance(60);
    ASSERT_TRUE(invoices().addNewInvoice(invoiceFor(projectNine, threeItems(), QStringLiteral("B-1"))));
    ASSERT_TRUE(invoices().lastTemplate().has_value());
    EXPECT_EQ(invoices().lastTemplate()->projectDatabaseId(), projectNine);
    clock().advance(60);
    // Modifying an invoice with itself changes nothing in it, but it touches project 7's template
    // at the later time, so that template becomes the last one.
    const InvoiceRecord seven = invoices().invoicesForProject(projectSeven).first();
    ASSERT_TRUE(invoices().modifyInvoice(seven, seven));
    EXPECT_EQ(invoices().lastTemplate()->projectDatabaseId(), projectSeven);
}

TEST_F(DatabaseInvoicesTest, RatesBelowOneDoNotBecomeTheDefaultAndFractionsAreKept)
{
    ASSERT_TRUE(invoices().addNewInvoice(
        invoiceFor(projectSeven, {item("Cheap", 600, "0.5", 0), item("Cheap", 600, "0.5", 1)}, QStringLiteral("1"))));
    EXPECT_TRUE(invoices().ratesForProject(projectSeven).isEmpty());

    ASSERT_TRUE(
        invoices().addNewInvoice(invoiceFor(projectNine, {item("Fine", 600, "42.75", 0)}, QStringLiteral("2"))));
    EXPECT_EQ(invoices().ratesForProject(projectNine).value(QStringLiteral("")), dec("42.75"));
    // The fractional rate stays exact both as stored text and when read back.
    EXPECT_EQ(textOf(QStringLiteral("SELECT rate FROM InvoiceRates WHERE project_id=9;")), QStringLiteral("42.75"));
    EXPECT_EQ(onlyInvoiceOf(projectNine).items().first().rate(), dec("42.75"));
}

TEST_F(DatabaseInvoicesTest, AnInvoiceWithoutProjectOnlyUpdatesTheTemplateWithoutProject)
{
    // An invoice without a project is not stored itself; only a template with a NULL project_id is
    // written.
    ASSERT_TRUE(invoices().addNewInvoice(invoiceFor(-1, threeItems(), QStringLiteral("N-1"))));
    EXPECT_EQ(rows("Invoices"), 1);
    EXPECT_EQ(rows("InvoiceItems"), 0);
    EXPECT_EQ(rows("InvoiceRanges"), 0);
    const std::optional<InvoiceRecord> noProjectTemplate = invoices().templateForProject(-1);
    ASSERT_TRUE(noProjectTemplate.has_value());
    EXPECT_TRUE(noProjectTemplate->isTemplate());
    EXPECT_EQ(noProjectTemplate->projectDatabaseId(), -1);
    EXPECT_EQ(noProjectTemplate->itemsMode(), InvoiceRecord::itemsModeManual);
    EXPECT_EQ(textOf(QStringLiteral("SELECT project_id FROM Invoices;")), QStringLiteral("<NULL>"));
    EXPECT_TRUE(invoices().invoicesForProject(-1).isEmpty());
    EXPECT_FALSE(invoices().templateForProject(projectSeven).has_value());
}

TEST_F(DatabaseInvoicesTest, PaidStateAndModificationTouchTheHeaderOnly)
{
    ASSERT_TRUE(invoices().addNewInvoice(invoiceFor(projectSeven, threeItems(), QStringLiteral("1"))));
    const InvoiceRecord stored = onlyInvoiceOf(projectSeven);

    // Marks the invoice paid through its id alone.
    ASSERT_TRUE(invoices().setInvoiceWithId(stored.databaseId(), true));
    EXPECT_TRUE(onlyInvoiceOf(projectSeven).isPaid());

    InvoiceRecord changed(stored.databaseId(), false, projectSeven, true);
    changed.setupNumber(QStringLiteral("1b"), stored.issueDay(), stored.payDueDay());
    changed.setupFromInfo(stored.fromInfo(), QStringLiteral("New Client"), QString());
    changed.setupFirstTaxType(InvoiceRecord::amountTypePercent, dec("7.5"), QString());
    // The changed ranges, items and mode are passed in, but only the mode reaches storage; the
    // checks below show the stored items and ranges stay as they were.
    changed.setupInvoicedRanges({}, {item("Other", 60, "99", 0)}, InvoiceRecord::itemsModeManual);
    changed.setupCurrencyCode(QStringLiteral("USD"), false, false);
    changed.setupLanguageCode(QStringLiteral("en_US"), InvoiceRecord::styleBaseColours);
    changed.seal();
    ASSERT_TRUE(invoices().modifyInvoice(stored, changed));

    const InvoiceRecord reread = onlyInvoiceOf(projectSeven);
    EXPECT_EQ(reread.number(), QStringLiteral("1b"));
    EXPECT_EQ(reread.toInfo(), QStringLiteral("New Client"));
    EXPECT_EQ(reread.firstTax(), dec("7.5"));
    EXPECT_EQ(reread.itemsMode(), InvoiceRecord::itemsModeManual);
    EXPECT_EQ(reread.items(), stored.items());
    EXPECT_EQ(reread.ranges(), stored.ranges());
    // Modifying an invoice also brings the project's template up to date.
    EXPECT_EQ(invoices().templateForProject(projectSeven)->toInfo(), QStringLiteral("New Client"));

    // Another id or project: refused, nothing logged.
    LogCapture log;
    // Same id but project 9 instead of 7: modifyInvoice returns false without logging, and the
    // stored header keeps "1b".
    InvoiceRecord otherProject(stored.databaseId(), false, projectNine, false);
    otherProject.seal();
    EXPECT_FALSE(invoices().modifyInvoice(stored, otherProject));
    EXPECT_TRUE(log.text().empty()) << log.text();
    EXPECT_EQ(onlyInvoiceOf(projectSeven).number(), QStringLiteral("1b"));
}

TEST_F(DatabaseInvoicesTest, RemovingAnInvoiceKeepsTemplateAndRates)
{
    ASSERT_TRUE(invoices().addNewInvoice(invoiceFor(projectSeven, threeItems(), QStringLiteral("1"))));
    ASSERT_TRUE(invoices().addNewInvoice(invoiceFor(projectSeven, threeItems(), QStringLiteral("2"))));
    const QList<InvoiceRecord> stored = invoices().invoicesForProject(projectSeven);
    ASSERT_EQ(stored.size(), 2);

    // Only the removed invoice's rows go. The other invoice still has 3 items and 2 ranges, and
    // the template and rates stay.
    ASSERT_TRUE(invoices().removeInvoice(stored.first()));
    EXPECT_EQ(invoices().invoicesForProject(projectSeven).size(), 1);
    EXPECT_EQ(rows("InvoiceItems"), 3);
    EXPECT_EQ(rows("InvoiceRanges"), 2);
    EXPECT_TRUE(invoices().templateForProject(projectSeven).has_value());
    EXPECT_FALSE(invoices().ratesForProject(projectSeven).isEmpty());
}

TEST_F(DatabaseInvoicesTest, RemovingAProjectsInvoicesTakesTemplateAndRatesAlong)
{
    ASSERT_TRUE(invoices().addNewInvoice(invoiceFor(projectSeven, threeItems(), QStringLiteral("1"))));
    ASSERT_TRUE(invoices().addNewInvoice(invoiceFor(projectSeven, threeItems(), QStringLiteral("2"))));
    ASSERT_TRUE(invoices().addNewInvoice(invoiceFor(projectNine, threeItems(), QStringLiteral("3"))));
    // Three invoices plus one template each for projects 7 and 9.
    EXPECT_EQ(invoices().findAllInvoices().size(), 5); // three invoices and two templates

    ASSERT_TRUE(invoices().removeInvoicesForProject(projectSeven));
    EXPECT_TRUE(invoices().invoicesForProject(projectSeven).isEmpty());
    EXPECT_FALSE(invoices().templateForProject(projectSeven).has_value());
    EXPECT_TRUE(invoices().ratesForProject(projectSeven).isEmpty());
    // What is left is project 9's invoice and its template.
    EXPECT_EQ(invoices().findAllInvoices().size(), 2);
    EXPECT_EQ(onlyInvoiceOf(projectNine).items().size(), 3);
    EXPECT_EQ(rows("InvoiceItems"), 3);
    // The projects themselves can go now: nothing refers to them any more.
    EXPECT_TRUE(database().execute(QStringLiteral("DELETE FROM Projects WHERE _id=7;")));
}

TEST_F(DatabaseInvoicesTest, AFailureDuringItemsLeavesNothingAndARetryStoresOneInvoice)
{
    // The trigger aborts only on the third item, Review, after the header, ranges and first two
    // items have been written.
    ASSERT_TRUE(database().executeScript(
        QStringLiteral("CREATE TRIGGER refuse_items BEFORE INSERT ON InvoiceItems WHEN NEW.name = 'Review' "
                       "BEGIN SELECT RAISE(ABORT, 'disk full'); END;")));
    {
        LogCapture log;
        EXPECT_FALSE(invoices().addNewInvoice(invoiceFor(projectSeven, threeItems(), QStringLiteral("1"))));
        // The log line names the item and its rate, Review 60, followed by the SQLite error text.
        EXPECT_TRUE(log.contains("~x~> Can't insert new invoice item Review 60: disk full")) << log.text();
    }
    // Everything written before the failure is rolled back, including rates, and the connection is
    // left outside a transaction, so the retry starts clean.
    EXPECT_EQ(rows("Invoices"), 0);
    EXPECT_EQ(rows("InvoiceRanges"), 0);
    EXPECT_EQ(rows("InvoiceItems"), 0);
    EXPECT_EQ(rows("InvoiceRates"), 0);
    EXPECT_FALSE(database().isInTransaction());

    ASSERT_TRUE(database().executeScript(QStringLiteral("DROP TRIGGER refuse_items;")));
    ASSERT_TRUE(invoices().addNewInvoice(invoiceFor(projectSeven, threeItems(), QStringLiteral("1"))));
    EXPECT_EQ(onlyInvoiceOf(projectSeven).items().size(), 3);
    // The retry leaves exactly one invoice with its template and no leftover rows from the failed
    // attempt.
    EXPECT_EQ(rows("Invoices"), 2); // the invoice and its template
}

TEST_F(DatabaseInvoicesTest, AFailedRemovalKeepsTheInvoiceWhole)
{
    ASSERT_TRUE(invoices().addNewInvoice(invoiceFor(projectSeven, threeItems(), QStringLiteral("1"))));
    const InvoiceRecord stored = onlyInvoiceOf(projectSeven);
    // Refuses every delete on Invoices, so removeInvoice must fail.
    ASSERT_TRUE(database().executeScript(QStringLiteral(
        "CREATE TRIGGER keep_invoices BEFORE DELETE ON Invoices BEGIN SELECT RAISE(ABORT, 'locked'); END;")));
    EXPECT_FALSE(invoices().removeInvoice(stored));
    // Equality with the earlier read shows that no items or ranges were deleted on their own
    // either.
    EXPECT_EQ(onlyInvoiceOf(projectSeven), stored);
}

TEST_F(DatabaseInvoicesTest, AnItemWithoutNameIsStoredWithAnEmptyName)
{
    // The name is std::nullopt rather than an empty string.
    InvoiceItem unnamed(std::nullopt, 600, dec("30"), true);
    ASSERT_TRUE(invoices().addNewInvoice(invoiceFor(projectSeven, {unnamed}, QStringLiteral("1"))));
    const InvoiceRecord stored = onlyInvoiceOf(projectSeven);
    ASSERT_EQ(stored.items().size(), 1);
    EXPECT_EQ(stored.items().first().name(), QStringLiteral(""));
}

TEST_F(DatabaseInvoicesTest, MoneyTextWrittenElsewhereIsReadAsDecimals)
{
    ASSERT_TRUE(invoices().addNewInvoice(invoiceFor(projectSeven, threeItems(), QStringLiteral("1"))));
    ASSERT_TRUE(database().executeScript(QStringLiteral(
        "UPDATE Invoices SET discount='12.5', tax='0.075' WHERE is_template=0; UPDATE InvoiceItems SET rate='1250';")));
    const InvoiceRecord stored = onlyInvoiceOf(projectSeven);
    EXPECT_EQ(stored.discount(), dec("12.5"));
    EXPECT_EQ(stored.firstTax(), dec("0.075"));
    EXPECT_EQ(stored.items().first().rate(), Decimal(1250));

    // Text that is no plain number is reported and read as 0, never guessed at.
    ASSERT_TRUE(database().executeScript(QStringLiteral("UPDATE Invoices SET discount='1,5' WHERE is_template=0;")));
    LogCapture log;
    EXPECT_EQ(onlyInvoiceOf(projectSeven).discount(), Decimal(0));
    EXPECT_TRUE(log.contains("Can't read the amount \"1,5\"")) << log.text();
}

TEST_F(DatabaseInvoicesTest, RatesAreReplacedAsAWhole)
{
    // An empty set succeeds for a valid project, while project id 0 is refused even with rates.
    EXPECT_TRUE(invoices().setRates({}, projectSeven));
    EXPECT_FALSE(invoices().setRates({{QStringLiteral(""), dec("10")}}, 0));
    ASSERT_TRUE(
        invoices().setRates({{QStringLiteral(""), dec("10")}, {QStringLiteral("night"), dec("15.5")}}, projectSeven));
    // The second call replaces the whole set, so the default and night rates from the first call
    // are gone.
    ASSERT_TRUE(invoices().setRates({{QStringLiteral("weekend"), dec("20")}}, projectSeven));
    EXPECT_EQ(invoices().ratesForProject(projectSeven),
              (QHash<QString, Decimal>{{QStringLiteral("weekend"), dec("20")}}));
    EXPECT_TRUE(invoices().ratesForProject(projectNine).isEmpty());
}

TEST_F(DatabaseInvoicesTest, RangesAndItemsNeedAStoredInvoice)
{
    // An empty range list succeeds even for id 0, since nothing is written. Any range, or any
    // item, needs an id of a stored invoice.
    EXPECT_TRUE(invoices().setRanges({}, 0));
    EXPECT_FALSE(invoices().setRanges({InvoiceRange(1, 2, 3)}, 0));
    EXPECT_FALSE(invoices().setItems({item("x", 60, "1", 0)}, -1));
    EXPECT_EQ(rows("InvoiceRanges"), 0);
    // Project id -1 maps to a null QVariant, which is stored as SQL NULL, as the no-project test
    // shows; a real id is passed through.
    EXPECT_EQ(DatabaseInvoices::numberFromProjectId(-1), QVariant());
    EXPECT_EQ(DatabaseInvoices::numberFromProjectId(7).toLongLong(), 7);
}

TEST_F(DatabaseInvoicesTest, StoredMoneyIsTheSameUnderAGermanLocale)
{
    // Results are collected first and the old default restored before any check runs, so later
    // tests never run under the German locale.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const bool added =
        invoices().addNewInvoice(invoiceFor(projectSeven, {item("Stunde", 5'400, "40.5", 0)}, QStringLiteral("DE-1")));
    const QString rate = textOf(QStringLiteral("SELECT rate FROM InvoiceItems;"));
    const QString discount = textOf(QStringLiteral("SELECT discount FROM Invoices WHERE is_template=0;"));
    const std::optional<Decimal> total = invoices()
                                             .invoicesForProject(projectSeven)
                                             .value(0, InvoiceRecord(-1, false, 7, false))
                                             .calcSubtotal(DecimalRounding{});
    QLocale::setDefault(previous);

    EXPECT_TRUE(added);
    EXPECT_EQ(rate, QStringLiteral("40.5"));
    EXPECT_EQ(discount, QStringLiteral("12.5"));
    // The subtotal is 5'400 seconds, or 1.5 hours, at 40.5, which gives 60.75; the German comma
    // separator did not alter it.
    EXPECT_EQ(total, dec("60.75"));
}
