/*
 * Tests the invoice editor's view model against a test model. It covers automatic day items built
 * from selected daily totals, their renaming when the invoice language changes, typed items in
 * manual mode, filled-in rates, proposed numbers, window names, saving with a logo, currency texts
 * and PDF export. Most tests use the InvoiceWindowTest fixture, whose SetUp stores a project at
 * rate 40 and which keeps one editor bound to the fixture's model. Each test first hands the
 * editor a record with setInitialInvoiceRecord, and a later call starts the editor over with the
 * new record.
 */
#include "ProjectsTestSupport.h"

#include "ScopedLocale.h"
#include "TestNames.h"
#include "projects/InvoiceWindowViewModel.h"
#include "projects/pdf/InvoiceGenerator.h"
#include "projects/pdf/InvoiceResources.h"

#include <QFile>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

// Seconds in one day; it is the frame length of every day's totals built below.
constexpr qint64 day = 86400;

// Parses a literal rate such as "55.50" into a Decimal, for new items and for comparisons.
Decimal rate(const char* text)
{
    return *Decimal::fromString(QString::fromLatin1(text));
}

// Builds one day's totals frame that starts at start and holds a single total-time record of the
// given seconds, which is what the editor bills for that day.
ProjectTotals dayTotals(qint64 start, qint64 seconds)
{
    ProjectTotals totals(start, day);
    totals.addActivityTotalsFromRecord(ProjectTotalTimeRecord(1, seconds));
    return totals;
}

QStringList namesOf(const std::optional<QList<InvoiceItem>>& items)
{
    QStringList names;
    for (const InvoiceItem& item : items.value_or(QList<InvoiceItem>()))
        names << item.name().value_or(QStringLiteral("<none>"));
    return names;
}

// Lists item rates in row order; an absent list gives an empty list.
QList<Decimal> ratesOf(const std::optional<QList<InvoiceItem>>& items)
{
    QList<Decimal> rates;
    for (const InvoiceItem& item : items.value_or(QList<InvoiceItem>()))
        rates << item.rate();
    return rates;
}

// A solid 120 by 40 picture; the logo test checks that size after the stored logo is loaded back.
QImage picture(QColor colour)
{
    QImage image(120, 40, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// Fixture with one stored project called Client at rate 40, and one editor on the fixture's model
// shared by the whole test.
class InvoiceWindowTest : public ProjectsModelTest {
protected:
    void SetUp() override
    {
        // The base SetUp runs first, because build is used on the next line to store the project.
        ProjectsModelTest::SetUp();
        const std::optional<ProjectRecord> made = build.projectWithRates(QStringLiteral("Client"), rate("40"));
        // A failed store ends SetUp here, and gtest then skips the test body.
        ASSERT_TRUE(made);
        client = *made;
    }

    // A new invoice of the project as the projects screen makes it: a template.
    InvoiceRecord newInvoice(qint32 projectId, const QString& language, quint64 itemsMode)
    {
        // The template takes its number from the model's clock; the number test reads it back.
        InvoiceRecord record = InvoiceRecord::createEmptyTemplateForProjectId(projectId, model.clock());
        record.setupLanguageCode(language, InvoiceRecord::styleBaseColours);
        // With no ranges and no items, the editor starts empty in the given mode and only autofill
        // or item calls add rows.
        record.setupInvoicedRanges({}, {}, itemsMode);
        record.seal();
        return record;
    }

    // Three following days. 3601 seconds is one second over an hour, so the whole-minute rounding
    // shows; 1800 and 5400 are already whole minutes.
    const QList<ProjectTotals> threeDays{dayTotals(localTime(2026, 3, 2, 5), 3601),
                                         dayTotals(localTime(2026, 3, 3, 5), 1800),
                                         dayTotals(localTime(2026, 3, 4, 5), 5400)};
    ProjectRecord client;
    // Every test shares this editor, and setInitialInvoiceRecord resets it between records.
    InvoiceWindowViewModel editor{model};
};

} // namespace

TEST_F(InvoiceWindowTest, AutofillNamesEachDayInTheInvoiceLanguage)
{
    struct Case {
        const char* language;
        QStringList names;
    };
    // Day names read weekday, month, day number and year, in the words of the invoice language.
    const Case cases[] = {
        {"de_DE",
         {QStringLiteral("Montag, März 2, 2026"), QStringLiteral("Dienstag, März 3, 2026"),
          QStringLiteral("Mittwoch, März 4, 2026")}},
        {"ja_JP",
         {QStringLiteral("月曜日, 3月 2, 2026"), QStringLiteral("火曜日, 3月 3, 2026"),
          QStringLiteral("水曜日, 3月 4, 2026")}},
    };
    // The same editor serves both cases; the second record replaces the first case's items.
    for (const Case& c : cases) {
        editor.setInitialInvoiceRecord(
            newInvoice(client.databaseId(), QString::fromLatin1(c.language), InvoiceRecord::itemsModeAutomatic));
        // The automatic mode of a project invoice puts the editor into autofilling before any item
        // exists.
        ASSERT_TRUE(editor.isAutofilling());
        editor.autofillItemsFromTotals(threeDays);

        const std::optional<QList<InvoiceItem>> items = editor.invoiceItems();
        EXPECT_EQ(namesOf(items), c.names) << c.language;
        ASSERT_EQ(editor.itemsCount(), 3);
        // Billed in whole minutes; numbered in the order of the days; the project's rate.
        EXPECT_EQ(editor.itemForRow(0)->duration(), 3660);
        EXPECT_EQ(editor.itemsDuration(), 3660 + 1800 + 5400);
        for (qsizetype row = 0; row < 3; ++row) {
            EXPECT_EQ(editor.itemForRow(row)->position(), row);
            EXPECT_FALSE(editor.itemForRow(row)->isManual());
            EXPECT_EQ(editor.itemForRow(row)->rate(), rate("40"));
        }
        // A row past the end gives an empty result rather than an item.
        EXPECT_FALSE(editor.itemForRow(3));
        // The editor keeps the frames it was filled from, all three here.
        ASSERT_TRUE(editor.selectedTotals());
        EXPECT_EQ(editor.selectedTotals()->size(), 3);
    }
}

TEST_F(InvoiceWindowTest, AnotherAutofillKeepsTheRatesOfDaysThatKeepTheirNames)
{
    editor.setInitialInvoiceRecord(newInvoice(client.databaseId(), "en_US", InvoiceRecord::itemsModeAutomatic));
    editor.autofillItemsFromTotals(threeDays);
    QList<InvoiceItem> edited = *editor.invoiceItems();
    // The last argument false keeps these as day items rather than typed ones. Name and stored
    // duration are copied, so only the rate changes.
    edited[0] = InvoiceItem(edited[0].name(), edited[0].storedDuration(), rate("60"), false);
    edited[1] = InvoiceItem(edited[1].name(), edited[1].storedDuration(), rate("60"), false);
    edited[2] = InvoiceItem(edited[2].name(), edited[2].storedDuration(), rate("45"), false);
    // The saved rates are now 60, 60 and 45.
    editor.saveEditedItems(edited);

    // 3 March leaves the selection, 5 March joins it.
    editor.autofillItemsFromTotals(
        QList<ProjectTotals>{threeDays[0], threeDays[2], dayTotals(localTime(2026, 3, 5, 5), 600)});
    // The first and third days keep 60 and 45. The new day takes 60, the rate held by two of the
    // three saved items.
    EXPECT_EQ(ratesOf(editor.invoiceItems()), (QList<Decimal>{rate("60"), rate("45"), rate("60")}));

    // Another language renames the days' items, so a day keeps its rate; 3 March, new again, takes
    // the rate most items had.
    editor.setSelectedLanguageCode(QStringLiteral("de_DE"));
    // Before this call the German items carry 60, 45 and 60. The first and third days keep 60 and
    // 45, and the returning second day takes 60, held by two items.
    editor.autofillItemsFromTotals(threeDays);
    EXPECT_EQ(ratesOf(editor.invoiceItems()), (QList<Decimal>{rate("60"), rate("60"), rate("45")}));
    EXPECT_TRUE(namesOf(editor.invoiceItems()).first().startsWith(QStringLiteral("Montag")));

    // An empty selection leaves no items.
    editor.autofillItemsFromTotals(QList<ProjectTotals>());
    // The result is an absent list, not an empty one.
    EXPECT_FALSE(editor.invoiceItems());
}

namespace {

// One language case of the rename test; name labels the case.
struct RenameCase {
    const char* name;
    const char* language;
    QStringList names;
};

// Lets gtest print a case by its name, instead of its raw bytes, in failure messages.
void PrintTo(const RenameCase& sample, std::ostream* out)
{
    *out << sample.name;
}

// Runs the rename test once per RenameCase, on top of the window fixture.
class DayItemRenameTest : public InvoiceWindowTest, public ::testing::WithParamInterface<RenameCase> {};

} // namespace

TEST_P(DayItemRenameTest, ALanguageChangeRenamesTheDayItemsAtOnceAndKeepsEverythingElse)
{
    editor.setInitialInvoiceRecord(newInvoice(client.databaseId(), "en_US", InvoiceRecord::itemsModeAutomatic));
    editor.autofillItemsFromTotals(threeDays);
    // Read back from the table, as the time tab does after a rate was typed.
    QList<InvoiceItem> edited = *editor.invoiceItems();
    // Row 1 is read back with a new rate and the manual flag set, and the rename below must keep
    // both.
    edited[1] = InvoiceItem(edited[1].name(), edited[1].storedDuration(), rate("55.50"), true);
    editor.saveEditedItems(edited);
    const QList<InvoiceItem> before = *editor.invoiceItems();
    // The spy counts only from here, so the autofill and the save above don't count.
    QSignalSpy renamed(&editor, &InvoiceWindowViewModel::invoiceItemsRenamed);

    editor.setSelectedLanguageCode(QString::fromLatin1(GetParam().language));

    // One language change gives one signal for the whole list.
    EXPECT_EQ(renamed.size(), 1);
    const QList<InvoiceItem> after = editor.invoiceItems().value_or(QList<InvoiceItem>());
    // All three rows are renamed, including row 1, which carries the manual flag.
    EXPECT_EQ(namesOf(after), GetParam().names);
    ASSERT_EQ(after.size(), before.size());
    // Only names change: rate, stored duration, position and manual flag match row by row.
    for (qsizetype row = 0; row < after.size(); ++row) {
        EXPECT_EQ(after[row].rate(), before[row].rate()) << row;
        EXPECT_EQ(after[row].storedDuration(), before[row].storedDuration()) << row;
        EXPECT_EQ(after[row].position(), before[row].position()) << row;
        EXPECT_EQ(after[row].isManual(), before[row].isManual()) << row;
    }
    // The same language again renames nothing.
    editor.setSelectedLanguageCode(QString::fromLatin1(GetParam().language));
    // The count stays at 1.
    EXPECT_EQ(renamed.size(), 1);
}

// Three languages; each case's expected names use that language's words for weekday and month.
INSTANTIATE_TEST_SUITE_P(
    InvoiceWindow, DayItemRenameTest,
    ::testing::Values(RenameCase{"German",
                                 "de_DE",
                                 {QStringLiteral("Montag, März 2, 2026"), QStringLiteral("Dienstag, März 3, 2026"),
                                  QStringLiteral("Mittwoch, März 4, 2026")}},
                      RenameCase{"Japanese",
                                 "ja_JP",
                                 {QStringLiteral("月曜日, 3月 2, 2026"), QStringLiteral("火曜日, 3月 3, 2026"),
                                  QStringLiteral("水曜日, 3月 4, 2026")}},
                      RenameCase{"SimplifiedChinese",
                                 "zh_Hans_CN",
                                 {QStringLiteral("星期一, 3月 2, 2026"), QStringLiteral("星期二, 3月 3, 2026"),
                                  QStringLiteral("星期三, 3月 4, 2026")}}),
    TestNames::ByName());

// In manual mode the items are typed ones. Even a name written like an English day stays as it is,
// and no rename signal is sent.
TEST_F(InvoiceWindowTest, ALanguageChangeLeavesTypedItemsAsTheyAre)
{
    editor.setInitialInvoiceRecord(newInvoice(client.databaseId(), "en_US", InvoiceRecord::itemsModeManual));
    // The item made here from the totals is replaced by the typed list on the next step.
    editor.addManualItemFromTotals(threeDays);
    const QList<InvoiceItem> typed{InvoiceItem(QStringLiteral("Monday, Mar 2, 2026"), 3600, rate("40"), true),
                                   InvoiceItem(QStringLiteral("Design"), 1800, rate("40"), true)};
    editor.saveEditedItems(typed);
    QSignalSpy renamed(&editor, &InvoiceWindowViewModel::invoiceItemsRenamed);

    editor.setSelectedLanguageCode(QStringLiteral("de_DE"));
    EXPECT_EQ(renamed.size(), 0);
    EXPECT_EQ(namesOf(editor.invoiceItems()),
              (QStringList{QStringLiteral("Monday, Mar 2, 2026"), QStringLiteral("Design")}));
}

TEST_F(InvoiceWindowTest, ManualItemsStartFromTheSelectedDaysAtTheProjectRate)
{
    editor.setInitialInvoiceRecord(newInvoice(client.databaseId(), "en_US", InvoiceRecord::itemsModeAutomatic));
    editor.autofillItemsFromTotals(threeDays);
    editor.setItemsMode(InvoiceRecord::itemsModeManual);
    // Switching to manual drops the automatic items, leaving an absent list.
    EXPECT_FALSE(editor.invoiceItems());

    editor.addManualItemFromTotals(threeDays);
    // All selected days become a single item.
    ASSERT_EQ(editor.itemsCount(), 1);
    const InvoiceItem hours = *editor.itemForRow(0);
    EXPECT_EQ(hours.name(), QStringLiteral("Hours worked"));
    // The stored duration is the plain sum 3601 + 1800 + 5400 = 10801 seconds, without the per-day
    // minute rounding.
    EXPECT_EQ(hours.storedDuration(), 3601 + 1800 + 5400);
    EXPECT_EQ(hours.rate(), rate("40"));
    EXPECT_TRUE(hours.isManual());

    // The rates are 70, 70 and 55, so 70 is the rate most items have.
    editor.saveEditedItems({InvoiceItem(QStringLiteral("Design"), 3600, rate("70"), true),
                            InvoiceItem(QStringLiteral("Review"), 600, rate("70"), true),
                            InvoiceItem(QStringLiteral("Call"), 600, rate("55"), true)});
    // The blank new item takes that rate, 70, and the next position, 3.
    editor.addManualItem();
    ASSERT_EQ(editor.itemsCount(), 4);
    EXPECT_EQ(editor.itemForRow(3)->name(), QString());
    EXPECT_EQ(editor.itemForRow(3)->duration(), 0);
    EXPECT_EQ(editor.itemForRow(3)->rate(), rate("70"));
    EXPECT_EQ(editor.itemForRow(3)->position(), 3);
    editor.removeManualItemAtRow(0);
    // Removing row 0 shifts the rest up, and the blank item ends up last.
    EXPECT_EQ(namesOf(editor.invoiceItems()), (QStringList{"Review", "Call", ""}));
}

TEST_F(InvoiceWindowTest, ItemOperationsOfTheOtherModeOnlyLog)
{
    editor.setInitialInvoiceRecord(newInvoice(client.databaseId(), "en_US", InvoiceRecord::itemsModeAutomatic));
    editor.autofillItemsFromTotals(threeDays);
    LogCapture log;
    // Each of these three calls belongs to manual mode, so in automatic mode each only logs its
    // own line.
    editor.addManualItem();
    editor.addManualItemFromTotals(threeDays);
    editor.removeManualItemAtRow(0);
    EXPECT_EQ(log.lines(), (QStringList{"~x~> Wrong invoice items mode for adding manual item!",
                                        "~x~> Wrong invoice items mode for adding manual item from totals!",
                                        "~x~> Wrong invoice items mode for removing manual item!"}));
    // The three day items are untouched.
    EXPECT_EQ(editor.itemsCount(), 3);

    editor.setItemsMode(InvoiceRecord::itemsModeManual);
    // After the switch to manual, autofill is refused in the same way.
    editor.autofillItemsFromTotals(threeDays);
    EXPECT_TRUE(log.lines().contains("~x~> Wrong invoice items mode for autofill!"));
    EXPECT_FALSE(editor.invoiceItems());
}

TEST_F(InvoiceWindowTest, SavedRatesBelowOneTakeTheRateMostItemsUse)
{
    editor.setInitialInvoiceRecord(newInvoice(client.databaseId(), "en_US", InvoiceRecord::itemsModeManual));
    editor.saveEditedItems({InvoiceItem(QStringLiteral("a"), 60, rate("50"), true),
                            InvoiceItem(QStringLiteral("b"), 60, rate("50"), true),
                            InvoiceItem(QStringLiteral("c"), 60, rate("0"), true),
                            InvoiceItem(QStringLiteral("d"), 60, rate("0.5"), true)});
    // c at 0 and d at 0.5 are below 1, so both take 50, the rate most items of 1 or more hold;
    // names stay.
    EXPECT_EQ(ratesOf(editor.invoiceItems()), (QList<Decimal>{rate("50"), rate("50"), rate("50"), rate("50")}));
    EXPECT_EQ(namesOf(editor.invoiceItems()), (QStringList{"a", "b", "c", "d"}));

    // With no rate of 1 or more, nothing is filled in.
    editor.saveEditedItems({InvoiceItem(QStringLiteral("a"), 60, rate("0.5"), true),
                            InvoiceItem(QStringLiteral("b"), 60, rate("0"), true)});
    // Both rates are below 1 and none is at least 1, so they stay as saved.
    EXPECT_EQ(ratesOf(editor.invoiceItems()), (QList<Decimal>{rate("0.5"), rate("0")}));
}

TEST_F(InvoiceWindowTest, TheProposedNumberFollowsTheLastCounterOfToday)
{
    const InvoiceRecord draft = newInvoice(client.databaseId(), "en_US", InvoiceRecord::itemsModeManual);
    // The template's number is the bare prefix, and proposed numbers append a counter to it.
    const QString today = draft.number();
    ASSERT_EQ(today, QStringLiteral("260310"));
    editor.setInitialInvoiceRecord(draft);
    // No stored invoice uses the prefix yet, so the counter starts at 1.
    EXPECT_EQ(editor.generatedNumber(), QStringLiteral("260310-1"));

    // Only plain counters after this prefix count: -1 and -2 do, while "-7-1", "-x" and the -9
    // under another prefix don't, so the highest counter is 2.
    for (const char* number : {"260310-1", "260310-2", "260310-7-1", "260309-9", "260310-x"})
        ASSERT_TRUE(build.invoice(client, QString::fromLatin1(number), {}));
    // The next counter is 2 + 1 = 3.
    EXPECT_EQ(editor.generatedNumber(), QStringLiteral("260310-3"));

    const std::optional<InvoiceRecord> stored = build.invoice(client, QStringLiteral("A-17"), {});
    ASSERT_TRUE(stored);
    editor.setInitialInvoiceRecord(*stored);
    // A stored invoice keeps its own number, whatever its form.
    EXPECT_EQ(editor.generatedNumber(), QStringLiteral("A-17"));
}

TEST_F(InvoiceWindowTest, TheWindowIsNamedAfterTheProject)
{
    editor.setInitialInvoiceRecord(newInvoice(client.databaseId(), "en_US", InvoiceRecord::itemsModeManual));
    // A template is titled "New invoice" followed by an en dash and the project title. Without a
    // project id (-1), the title ends in "No project".
    EXPECT_EQ(editor.windowName(), QStringLiteral("New invoice – Client"));
    editor.setInitialInvoiceRecord(newInvoice(-1, "en_US", InvoiceRecord::itemsModeManual));
    EXPECT_EQ(editor.windowName(), QStringLiteral("New invoice – No project"));

    const std::optional<InvoiceRecord> stored =
        build.invoice(client, QStringLiteral("A-1"), {InvoiceItem(QStringLiteral("Work"), 3600, rate("40"), true)});
    ASSERT_TRUE(stored);
    // An archived project's invoices keep its name.
    model.overwriteProjectRecord(
        client, ProjectRecord(client.databaseId(), client.title(), client.hexColor(), true, client.position()));
    editor.setInitialInvoiceRecord(*stored);
    EXPECT_TRUE(editor.isFinalized());
    // A stored invoice is finalized and its title drops "New". Its project's title is still found
    // although the project is archived.
    EXPECT_EQ(editor.windowName(), QStringLiteral("Invoice – Client"));
}

TEST_F(InvoiceWindowTest, AFinalizedInvoiceKeepsItsItemsAndOnlyProjectInvoicesAutofill)
{
    const QList<InvoiceItem> items{InvoiceItem(QStringLiteral("Work"), 3600, rate("40"), true)};
    const std::optional<InvoiceRecord> stored = build.invoice(client, QStringLiteral("A-1"), items);
    ASSERT_TRUE(stored);
    editor.setInitialInvoiceRecord(*stored);
    // Opening a stored invoice shows its stored items.
    EXPECT_EQ(editor.invoiceItems(), stored->items());

    LogCapture log;
    // On a finalized invoice neither the mode change nor autofill touches the items. Only autofill
    // logs, as the exact log list below shows.
    editor.setItemsMode(InvoiceRecord::itemsModeAutomatic);
    editor.autofillItemsFromTotals(threeDays);
    EXPECT_EQ(editor.invoiceItems(), stored->items());

    editor.setInitialInvoiceRecord(newInvoice(-1, "en_US", InvoiceRecord::itemsModeAutomatic));
    // A template without a project id isn't a project invoice, so autofill is refused and no items
    // appear.
    EXPECT_FALSE(editor.isProjectInvoice());
    editor.autofillItemsFromTotals(threeDays);
    EXPECT_FALSE(editor.invoiceItems());
    EXPECT_EQ(log.lines(),
              (QStringList{"~x~> Can't autofill finalized invoice!", "~x~> Can't autofill non-project invoice!"}));
}

TEST_F(InvoiceWindowTest, SavingATemplateAddsTheInvoiceAndStoresAChangedLogo)
{
    editor.setInitialInvoiceRecord(newInvoice(client.databaseId(), "en_US", InvoiceRecord::itemsModeAutomatic));
    editor.autofillItemsFromTotals(threeDays);
    // A template starts without a logo.
    ASSERT_TRUE(editor.logo().isNull());
    const QImage logo = picture(Qt::darkBlue);
    // Any picture differs from no logo, while a null image compared with no logo is no change.
    EXPECT_TRUE(editor.logoWasChanged(logo));
    EXPECT_FALSE(editor.logoWasChanged(QImage()));

    // With id -1 the save adds a new invoice, and the project has exactly one afterwards.
    InvoiceRecord edited(-1, false, client.databaseId(), false);
    // The proposed number becomes the invoice's number, so it is the first counter of the prefix.
    edited.setupNumber(editor.generatedNumber(), QStringLiteral("2026-03-10"), QStringLiteral("2026-03-24"));
    QList<InvoiceRange> ranges;
    // Each selected day becomes one billed range with its start, frame length and duration.
    for (const ProjectTotals& selected : *editor.selectedTotals())
        ranges << InvoiceRange(selected.startTime(), selected.frameLength(), selected.duration());
    edited.setupInvoicedRanges(ranges, *editor.invoiceItems(), InvoiceRecord::itemsModeAutomatic);
    edited.setupCurrencyCode(QStringLiteral("EUR"), true, false);
    ASSERT_TRUE(editor.overwriteCurrentInvoiceRecordWith(edited, logo));

    const QList<InvoiceRecord> invoices = model.invoicesForProject(client.databaseId());
    ASSERT_EQ(invoices.size(), 1);
    const InvoiceRecord saved = invoices.first();
    EXPECT_EQ(saved.number(), QStringLiteral("260310-1"));
    EXPECT_EQ(saved.ranges(), ranges);
    EXPECT_EQ(saved.items().size(), 3);
    ASSERT_TRUE(saved.logoName());
    // The logo is stored under a name kept in the record and loads back at the same 120 by 40
    // size.
    EXPECT_EQ(InvoiceWindowViewModel::loadLogo(saved.logoName()).size(), logo.size());

    // Opened again and saved with the same picture: the stored file stays the logo.
    editor.setInitialInvoiceRecord(saved);
    // A picture loaded from the stored logo counts as unchanged.
    EXPECT_FALSE(editor.logoWasChanged(InvoiceWindowViewModel::loadLogo(saved.logoName())));
    // Same database id as the saved invoice, so this overwrites it, now with the paid flag set.
    InvoiceRecord paidLater(saved.databaseId(), false, client.databaseId(), true);
    paidLater.setupNumber(saved.number(), saved.issueDay(), saved.payDueDay());
    paidLater.setupCurrencyCode(QStringLiteral("EUR"), true, false);
    ASSERT_TRUE(editor.overwriteCurrentInvoiceRecordWith(paidLater, editor.logo()));
    // The overwrite keeps the stored logo's name instead of storing a new file.
    EXPECT_EQ(model.invoicesForProject(client.databaseId()).first().logoName(), saved.logoName());
}

TEST_F(InvoiceWindowTest, MoneyTextsAndLimitsFollowTheChosenCurrency)
{
    editor.setInitialInvoiceRecord(newInvoice(client.databaseId(), "en_US", InvoiceRecord::itemsModeManual));
    editor.setSelectedCurrencyCode(QStringLiteral("JPY"));
    // Yen have no fraction digits, so 1234.5 shows with no decimals.
    EXPECT_EQ(editor.currencyFractionDigits(), 0);
    EXPECT_EQ(editor.displayStringFromDecimal(rate("1234.5"), false), QStringLiteral("￥1,234"));
    ASSERT_TRUE(editor.decimalHandler());
    EXPECT_TRUE(editor.currencyCodes().contains(QStringLiteral("EUR")));
    EXPECT_EQ(editor.maxLines(), 5);
    EXPECT_EQ(editor.maxNoteLines(), 8);
    // The editor's tax name is the one InvoiceResources gives for the same language.
    EXPECT_EQ(InvoiceWindowViewModel::taxNameForLanguageCode(QStringLiteral("de_DE")),
              InvoiceResources::taxNameForLanguageCode(QStringLiteral("de_DE")));
}

TEST(InvoiceWindowExport, TheInvoiceWriterMakesThePdfAndItsAbsenceIsReported)
{
    ModelFixture fixture;
    ModelServices services = fixture.services();
    // This model gets a real InvoiceGenerator; the second fixture below has none.
    services.invoiceGeneratorFactory = [](CurrencyManager& currencies) {
        return std::make_unique<InvoiceGenerator>(currencies);
    };
    Model& model = fixture.start(std::move(services));
    InvoiceWindowViewModel editor(model);
    // A non-project template with one typed item is enough to export.
    InvoiceRecord invoice = InvoiceRecord::createEmptyTemplateForProjectId(-1, model.clock());
    invoice.setupInvoicedRanges({}, {InvoiceItem(QStringLiteral("Work"), 3600, rate("40"), true)},
                                InvoiceRecord::itemsModeManual);
    invoice.seal();
    editor.setInitialInvoiceRecord(invoice);

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("invoice.pdf"));
    ASSERT_TRUE(editor.exportInvoice(invoice, QImage(), path));
    QFile pdf(path);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    // A PDF file begins with the "%PDF-" header, so its first five bytes show that a PDF was
    // written.
    EXPECT_TRUE(pdf.read(5).startsWith("%PDF-"));

    ModelFixture withoutWriter;
    // Without a generator the export fails, writes no file and logs exactly one line.
    InvoiceWindowViewModel unable(withoutWriter.start());
    LogCapture log;
    EXPECT_FALSE(unable.exportInvoice(invoice, QImage(), folder.filePath(QStringLiteral("other.pdf"))));
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("other.pdf"))));
    EXPECT_EQ(log.lines().size(), 1);
}

// Each item keeps its key while it is in the window: a day still selected through every autofill
// (also once the language renamed it), a typed item through the table's read-back and the removal
// of another; an item that went never gives its key to another, nor does an invoice shown before.
TEST_F(InvoiceWindowTest, AnItemKeepsItsKeyForAsLongAsItIsInTheWindow)
{
    editor.setInitialInvoiceRecord(
        newInvoice(client.databaseId(), QStringLiteral("en_US"), InvoiceRecord::itemsModeAutomatic));
    editor.autofillItemsFromTotals(threeDays);
    const QList<quint64> dayKeys = editor.invoiceItemKeys();
    ASSERT_EQ(dayKeys.size(), 3);
    // Three days give three distinct keys.
    EXPECT_EQ(QSet<quint64>(dayKeys.cbegin(), dayKeys.cend()).size(), 3);
    editor.autofillItemsFromTotals(QList<ProjectTotals>{threeDays[0], threeDays[2]});
    // Dropping the second day leaves the first and third with their keys.
    EXPECT_EQ(editor.invoiceItemKeys(), (QList<quint64>{dayKeys[0], dayKeys[2]}));
    editor.setSelectedLanguageCode(QStringLiteral("de_DE"));
    editor.autofillItemsFromTotals(threeDays);
    const QList<quint64> againKeys = editor.invoiceItemKeys();
    ASSERT_EQ(againKeys.size(), 3);
    EXPECT_EQ(againKeys[0], dayKeys[0]);
    EXPECT_EQ(againKeys[2], dayKeys[2]);
    // The second day left the window in between, so on its return it gets a key none of the
    // earlier days had.
    EXPECT_FALSE(dayKeys.contains(againKeys[1]));

    editor.setItemsMode(InvoiceRecord::itemsModeManual);
    // Manual mode with an empty save clears the list before the typed items are added.
    editor.saveEditedItems({});
    for (int made = 0; made < 3; ++made)
        editor.addManualItem();
    const QList<quint64> typedKeys = editor.invoiceItemKeys();
    ASSERT_EQ(typedKeys.size(), 3);
    for (const quint64 key : typedKeys)
        EXPECT_FALSE(againKeys.contains(key));
    editor.saveEditedItems(*editor.invoiceItems());
    // Saving the read-back list keeps each item's key.
    EXPECT_EQ(editor.invoiceItemKeys(), typedKeys);
    editor.removeManualItemAtRow(0);
    // Removing row 0 leaves the other two keys, in order.
    EXPECT_EQ(editor.invoiceItemKeys(), (QList<quint64>{typedKeys[1], typedKeys[2]}));

    editor.setInitialInvoiceRecord(newInvoice(-1, QStringLiteral("en_US"), InvoiceRecord::itemsModeManual));
    editor.saveEditedItems({});
    editor.addManualItem();
    ASSERT_EQ(editor.invoiceItemKeys().size(), 1);
    // A new record starts the list over, yet its first key isn't one the earlier invoice used.
    EXPECT_FALSE(typedKeys.contains(editor.invoiceItemKeys().first()));
}
