// The invoice window's tax field typed into key by key in seven locales, the edit ended with Tab and
// the invoice saved as the window saves it: what the user typed (the locale's digits, or ASCII digits
// with '.') is stored exactly and shown back as the locale writes it, as the figure under the tabs
// shows it, however long; text that is no number stays in the field, is told, and is not saved: the
// window says which field holds it and keeps the stored tax as it was.
#include "FakeDialogs.h"
#include "KitTestSupport.h"
#include "ModelBuilder.h"
#include "ModelFixture.h"
#include "ProjectsTestSupport.h"
#include "ScopedLocale.h"
#include "TestNames.h"

#include "core/Localizer.h"
#include "core/money/InvoiceRecord.h"
#include "projects/InvoiceItemsTableModel.h"
#include "projects/InvoiceSettingsController.h"
#include "projects/InvoiceTimeController.h"
#include "projects/InvoiceWindowController.h"
#include "projects/InvoiceWindowViewModel.h"
#include "projects/ProjectHistoryViewModel.h"
#include "shell/kit/NumberTextField.h"
#include "shell/kit/StyledPopUpButton.h"
#include "tracking/Model.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace {

Decimal money(const char* text)
{
    return *Decimal::fromString(QString::fromLatin1(text));
}

struct AmountFieldCase {
    const char* name;
    const char* locale;
    quint64 type; // amount or percent
    const char* typed;
    const char* stored; // none: the text is no number
    const char* shown;
};

void PrintTo(const AmountFieldCase& sample, std::ostream* out)
{
    *out << sample.name;
}

// The tax the stored invoice starts with, which text that is no number leaves as it is.
constexpr const char* taxBefore = "7";

// A real Model with a project and its stored invoice (in euros: an hour of work at 40 or another rate,
// a first tax of 7 and a second tax of 0, each of a given type), and the invoice window over it, made
// in a locale.
class StoredInvoiceWindow {
protected:
    void open(const char* localeName, quint64 firstTaxType, quint64 secondTaxType, const char* rate = "40")
    {
        locale.emplace(localeName);
        model = &fixture.start();
        ModelBuilder build(*model);
        const std::optional<ProjectRecord> project = build.project(QStringLiteral("Website"));
        ASSERT_TRUE(project);
        projectId = project->databaseId();
        InvoiceRecord record(-1, false, projectId, false);
        record.setupNumber(QStringLiteral("260301-1"), QStringLiteral("2026-03-01"), QStringLiteral("2026-03-15"));
        record.setupInvoicedRanges({}, {InvoiceItem(QStringLiteral("Work"), 3600, money(rate), true)},
                                   InvoiceRecord::itemsModeManual);
        record.setupFirstTaxType(firstTaxType, money(taxBefore), QStringLiteral("Tax"));
        record.setupSecondTaxType(secondTaxType, Decimal(0), QStringLiteral("Withholding"));
        record.setupCurrencyCode(QStringLiteral("EUR"), true, false);
        record.setupLanguageCode(QStringLiteral("en_US"), InvoiceRecord::styleBaseColours);
        record.seal();
        ASSERT_TRUE(model->overwriteInvoiceRecord(std::nullopt, record));
        const QList<InvoiceRecord> stored = model->invoicesForProject(projectId);
        ASSERT_EQ(stored.size(), 1);

        window = std::make_unique<InvoiceWindowController>(dialogs);
        window->setViewModel(std::make_unique<InvoiceWindowViewModel>(*model));
        ASSERT_TRUE(
            window->setupWithInvoice(stored.first(), std::make_unique<ProjectHistoryViewModel>(*model, projectId)));
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    // Types over a field's text key by key, as the user does; the edit is left open.
    static void typeOver(NumberTextField& field, const QString& text)
    {
        field.setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&field] { return field.hasFocus(); }));
        field.selectAll();
        typeText(field, text);
    }

    // Ends the edit of the focused field as Tab does.
    static void endEdit(NumberTextField& field)
    {
        QTest::keyClick(&field, Qt::Key_Tab);
        ASSERT_TRUE(QTest::qWaitFor([&field] { return !field.hasFocus(); }));
    }

    InvoiceSettingsController& settings() const { return *window->settingsController(); }

    // The user's locale while the window is made and used.
    std::optional<ScopedLocale> locale;
    ModelFixture fixture;
    Model* model = nullptr;
    qint32 projectId = -1;
    FakeDialogs dialogs;
    std::unique_ptr<InvoiceWindowController> window;
};

class InvoiceAmountFieldTest : public StoredInvoiceWindow, public ::testing::TestWithParam<AmountFieldCase> {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(open(GetParam().locale, GetParam().type, InvoiceRecord::amountTypeNone));
    }
    void TearDown() override { window.reset(); }
};

} // namespace

TEST_P(InvoiceAmountFieldTest, TypedTextIsStoredExactlyAndShownAsTheLocaleWritesIt)
{
    const AmountFieldCase& sample = GetParam();
    const QString typed = QString::fromUtf8(sample.typed);
    NumberTextField* field = settings().firstTaxField();
    ASSERT_EQ(settings().firstTaxTypePopup()->selectedTag(), qint64(sample.type));
    ASSERT_NO_FATAL_FAILURE(typeOver(*field, typed));
    ASSERT_EQ(field->text(), typed) << "a keystroke was refused";
    ASSERT_NO_FATAL_FAILURE(endEdit(*field));

    if (sample.stored) {
        EXPECT_EQ(field->text(), QString::fromUtf8(sample.shown));
        EXPECT_FALSE(field->showsUnusable());
        EXPECT_TRUE(field->toolTip().isEmpty());
        // An amount is shown under the tabs as the field shows it.
        if (sample.type == InvoiceRecord::amountTypeFixed) {
            EXPECT_TRUE(window->taxLabel()->text().endsWith(QString::fromUtf8(sample.shown)))
                << window->taxLabel()->text().toStdString();
        }
    } else {
        EXPECT_EQ(field->text(), typed);
        EXPECT_TRUE(field->showsUnusable());
        EXPECT_EQ(field->toolTip(), Localizer::text(QStringLiteral("common.number-field.unreadable")));
    }

    // Text that is no number is unsaved work too: the window asks. Saving stores what the field
    // holds, or, while it holds no number, is refused with the field named and the window kept open.
    dialogs.queueAlertAnswer(AlertAnswer::firstButton);
    EXPECT_EQ(window->close(), sample.stored != nullptr);
    if (!sample.stored) {
        ASSERT_EQ(dialogs.shownAlerts().size(), 2);
        const Alert& refusal = dialogs.shownAlerts().last();
        EXPECT_EQ(refusal.message, Localizer::text(QStringLiteral("invoice.save.alert.unusable.message")));
        EXPECT_TRUE(refusal.informativeText.contains(QStringLiteral("“Tax 1”")))
            << refusal.informativeText.toStdString();
        EXPECT_TRUE(refusal.informativeText.contains(typed)) << refusal.informativeText.toStdString();
        dialogs.queueAlertAnswer(AlertAnswer::thirdButton);
        EXPECT_TRUE(window->close());
    }
    EXPECT_EQ(dialogs.shownAlerts().size(), sample.stored ? 1 : 3);
    const QList<InvoiceRecord> stored = model->invoicesForProject(projectId);
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored.first().firstTax(), money(sample.stored ? sample.stored : taxBefore));
    EXPECT_EQ(stored.first().firstTaxType(), sample.type);
}

INSTANTIATE_TEST_SUITE_P(
    Locales, InvoiceAmountFieldTest,
    ::testing::Values(
        // Egypt: Arabic-Indic digits with the Arabic decimal point, or ASCII as most keyboards type.
        AmountFieldCase{"EgyptLocaleDigits", "ar_EG", InvoiceRecord::amountTypeFixed, "١٢٣٤٫٥", "1234.5", "١٬٢٣٤٫٥٠"},
        AmountFieldCase{"EgyptAsciiDigits", "ar_EG", InvoiceRecord::amountTypeFixed, "1234567.5", "1234567.5",
                        "١٬٢٣٤٬٥٦٧٫٥٠"},
        AmountFieldCase{"EgyptGroupedAsShown", "ar_EG", InvoiceRecord::amountTypeFixed, "١٬٢٣٤٬٥٦٧٫٥", "1234567.5",
                        "١٬٢٣٤٬٥٦٧٫٥٠"},
        AmountFieldCase{"EgyptNegativePercent", "ar_EG", InvoiceRecord::amountTypePercent, "-٧٫٥", "-7.5",
                        "\u061C-٧٫٥٠"},
        AmountFieldCase{"EgyptNoNumber", "ar_EG", InvoiceRecord::amountTypeFixed, "١٢x", nullptr, nullptr},
        // Iran: Persian digits.
        AmountFieldCase{"IranLocaleDigits", "fa_IR", InvoiceRecord::amountTypeFixed, "۱۲۳۴٫۵", "1234.5", "۱٬۲۳۴٫۵۰"},
        AmountFieldCase{"IranAsciiDigits", "fa_IR", InvoiceRecord::amountTypeFixed, "1234.5", "1234.5", "۱٬۲۳۴٫۵۰"},
        AmountFieldCase{"IranArabicIndicDigits", "fa_IR", InvoiceRecord::amountTypeFixed, "١٢٫٥", "12.5", "۱۲٫۵۰"},
        AmountFieldCase{"IranSlashPoint", "fa_IR", InvoiceRecord::amountTypeFixed, "۱۲/۵", "12.5", "۱۲٫۵۰"},
        AmountFieldCase{"EgyptWithholdingTax", "ar_EG", InvoiceRecord::amountTypePercent, "-١٥", "-15", "\u061C-١٥٫٠٠"},
        // India: grouped by two above the thousands, however the user grouped.
        AmountFieldCase{"IndiaUngrouped", "en_IN", InvoiceRecord::amountTypeFixed, "1234567.5", "1234567.5",
                        "12,34,567.50"},
        AmountFieldCase{"IndiaGroupedByThrees", "en_IN", InvoiceRecord::amountTypeFixed, "1,234,567.5", "1234567.5",
                        "12,34,567.50"},
        AmountFieldCase{"IndiaGroupedByTwos", "en_IN", InvoiceRecord::amountTypeFixed, "12,34,567.5", "1234567.5",
                        "12,34,567.50"},
        AmountFieldCase{"IndiaTenMillions", "en_IN", InvoiceRecord::amountTypeFixed, "1,23,45,678.00", "12345678",
                        "1,23,45,678.00"},
        AmountFieldCase{"IndiaZeroGroups", "en_IN", InvoiceRecord::amountTypeFixed, "0,00,001", nullptr, nullptr},
        // Germany: a comma for the point, dots between groups.
        AmountFieldCase{"GermanyComma", "de_DE", InvoiceRecord::amountTypeFixed, "1234567,5", "1234567.5",
                        "1.234.567,50"},
        AmountFieldCase{"GermanyGrouped", "de_DE", InvoiceRecord::amountTypeFixed, "1.234,5", "1234.5", "1.234,50"},
        // A dot that cannot stand between groups is a keyboard's decimal point; "0" is never a group.
        AmountFieldCase{"GermanyKeyboardPoint", "de_DE", InvoiceRecord::amountTypeFixed, "1234.5", "1234.5",
                        "1.234,50"},
        AmountFieldCase{"GermanyKeyboardPercent", "de_DE", InvoiceRecord::amountTypePercent, "12.5", "12.5", "12,50"},
        AmountFieldCase{"GermanyZeroPoint125", "de_DE", InvoiceRecord::amountTypeFixed, "0.125", "0.13", "0,13"},
        AmountFieldCase{"GermanyZeroPoint500", "de_DE", InvoiceRecord::amountTypePercent, "0.500", "0.5", "0,50"},
        AmountFieldCase{"GermanyThousands", "de_DE", InvoiceRecord::amountTypeFixed, "1.234", "1234", "1.234,00"},
        AmountFieldCase{"GermanyPercent", "de_DE", InvoiceRecord::amountTypePercent, "19", "19", "19,00"},
        // Switzerland: grouped by an apostrophe, typed as the keyboard's.
        AmountFieldCase{"SwitzerlandKeyboardApostrophe", "de_CH", InvoiceRecord::amountTypeFixed, "1'234.50", "1234.5",
                        "1’234.50"},
        // France: grouped by a narrow no-break space, typed as a plain blank or not at all.
        AmountFieldCase{"FranceComma", "fr_FR", InvoiceRecord::amountTypeFixed, "1234567,5", "1234567.5",
                        "1\u202F234\u202F567,50"},
        AmountFieldCase{"FranceBlank", "fr_FR", InvoiceRecord::amountTypeFixed, "1 234,5", "1234.5", "1\u202F234,50"},
        AmountFieldCase{"FranceKeypadPoint", "fr_FR", InvoiceRecord::amountTypeFixed, "1234.5", "1234.5",
                        "1\u202F234,50"},
        AmountFieldCase{"FranceAsShown", "fr_FR", InvoiceRecord::amountTypeFixed, "1\u202F234\u202F567,5", "1234567.5",
                        "1\u202F234\u202F567,50"},
        AmountFieldCase{"FranceZeroBlank", "fr_FR", InvoiceRecord::amountTypeFixed, "0 125", nullptr, nullptr},
        // The United States.
        AmountFieldCase{"UnitedStatesUngrouped", "en_US", InvoiceRecord::amountTypeFixed, "1234567.5", "1234567.5",
                        "1,234,567.50"},
        AmountFieldCase{"UnitedStatesGrouped", "en_US", InvoiceRecord::amountTypeFixed, "1,234.56", "1234.56",
                        "1,234.56"},
        AmountFieldCase{"UnitedStatesCentsRoundedUp", "en_US", InvoiceRecord::amountTypeFixed, "0.125", "0.13", "0.13"},
        AmountFieldCase{"UnitedStatesTenMillions", "en_US", InvoiceRecord::amountTypeFixed, "12,345,678.00", "12345678",
                        "12,345,678.00"},
        AmountFieldCase{"UnitedStatesWithholdingTax", "en_US", InvoiceRecord::amountTypePercent, "-15", "-15",
                        "-15.00"},
        AmountFieldCase{"UnitedStatesZeroComma", "en_US", InvoiceRecord::amountTypeFixed, "0,125", nullptr, nullptr},
        AmountFieldCase{"UnitedStatesLetters", "en_US", InvoiceRecord::amountTypeFixed, "12abc", nullptr, nullptr},
        AmountFieldCase{"UnitedStatesMisplacedGroup", "en_US", InvoiceRecord::amountTypeFixed, "1,2345", nullptr,
                        nullptr},
        AmountFieldCase{"UnitedStatesTwoPoints", "en_US", InvoiceRecord::amountTypePercent, "1.2.3", nullptr, nullptr}),
    TestNames::ByName{});

namespace {

// An amount of ten million and more and a withholding tax, as a locale writes them.
struct LargeFiguresCase {
    const char* name;
    const char* locale;
    const char* amount;
    const char* taxes; // the amount with the withholding tax of one hour at 40
    const char* total;
    const char* largerAmount; // a digit typed in front of the amount: still in the range
    const char* overRange;    // pasted over the amount
};

void PrintTo(const LargeFiguresCase& sample, std::ostream* out)
{
    *out << sample.name;
}

class LargeFiguresTest : public StoredInvoiceWindow, public ::testing::TestWithParam<LargeFiguresCase> {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(
            open(GetParam().locale, InvoiceRecord::amountTypeFixed, InvoiceRecord::amountTypePercent));
    }
    void TearDown() override { window.reset(); }
};

} // namespace

// Typed as the field shows them, an amount of twelve million and a tax of -15 % end their edits, the
// figures under the tabs follow, and the invoice takes what was typed; a key or a paste that would
// leave the range is refused, and the amount stays as it was.
TEST_P(LargeFiguresTest, EndTheirEditsAndTheTotalsFollow)
{
    const LargeFiguresCase& sample = GetParam();
    const QString amount = QString::fromUtf8(sample.amount);
    NumberTextField& first = *settings().firstTaxField();
    NumberTextField& second = *settings().secondTaxField();
    ASSERT_NO_FATAL_FAILURE(typeOver(first, amount));
    ASSERT_EQ(first.text(), amount) << "a keystroke was refused";
    ASSERT_NO_FATAL_FAILURE(endEdit(first));
    ASSERT_NO_FATAL_FAILURE(typeOver(second, QStringLiteral("-15")));
    ASSERT_NO_FATAL_FAILURE(endEdit(second));

    EXPECT_EQ(first.text(), amount);
    EXPECT_EQ(second.text(), QStringLiteral("-15.00"));
    EXPECT_FALSE(first.showsUnusable());
    EXPECT_FALSE(second.showsUnusable());
    EXPECT_TRUE(window->taxLabel()->text().endsWith(QString::fromUtf8(sample.taxes)))
        << window->taxLabel()->text().toStdString();
    EXPECT_TRUE(window->totalLabel()->text().endsWith(QString::fromUtf8(sample.total)))
        << window->totalLabel()->text().toStdString();
    InvoiceRecord input = window->createInvoiceFromInput();
    EXPECT_EQ(input.firstTax(), money("12345678"));
    EXPECT_EQ(input.secondTax(), money("-15"));

    // In front of the amount a 9 fits, a second one would pass 2,147,483,647.
    first.setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&first] { return first.hasFocus(); }));
    first.home(false);
    typeText(first, QStringLiteral("99"));
    EXPECT_EQ(first.text(), QString::fromUtf8(sample.largerAmount));
    // A paste beyond the range is refused whole.
    QGuiApplication::clipboard()->setText(QString::fromUtf8(sample.overRange));
    first.selectAll();
    first.paste();
    EXPECT_EQ(first.text(), QString::fromUtf8(sample.largerAmount));
    ASSERT_NO_FATAL_FAILURE(endEdit(first));
    input = window->createInvoiceFromInput();
    EXPECT_EQ(input.firstTax(), money("912345678"));
}

INSTANTIATE_TEST_SUITE_P(Locales, LargeFiguresTest,
                         ::testing::Values(LargeFiguresCase{"UnitedStates", "en_US", "12,345,678.00", "12,345,672.00",
                                                            "12,345,712.00", "912,345,678.00", "3,000,000,000.00"},
                                           LargeFiguresCase{"India", "en_IN", "1,23,45,678.00", "1,23,45,672.00",
                                                            "1,23,45,712.00", "91,23,45,678.00", "3,00,00,00,000.00"}),
                         TestNames::ByName{});

namespace {

struct RateCellCase {
    const char* name;
    const char* locale;
    const char* shown;
};

void PrintTo(const RateCellCase& sample, std::ostream* out)
{
    *out << sample.name;
}

class RateCellTest : public StoredInvoiceWindow, public ::testing::TestWithParam<RateCellCase> {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(
            open(GetParam().locale, InvoiceRecord::amountTypeNone, InvoiceRecord::amountTypeNone, "1234567.5"));
    }
    void TearDown() override { window.reset(); }
};

} // namespace

// The rate of an item is grouped as its amount beside it and the figures under the tabs are.
TEST_P(RateCellTest, GroupsAsTheOtherAmounts)
{
    const QString shown = QString::fromUtf8(GetParam().shown);
    const InvoiceItemsTableModel& items = *window->timeController()->itemsModel();
    ASSERT_EQ(items.rowCount(), 1);
    EXPECT_EQ(items.index(0, InvoiceItemsTableModel::rateColumn).data().toString(), shown);
    EXPECT_TRUE(items.index(0, InvoiceItemsTableModel::amountColumn).data().toString().endsWith(shown));
    EXPECT_TRUE(window->subtotalLabel()->text().endsWith(shown)) << window->subtotalLabel()->text().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Locales, RateCellTest,
                         ::testing::Values(RateCellCase{"UnitedStates", "en_US", "1,234,567.50"},
                                           RateCellCase{"India", "en_IN", "12,34,567.50"},
                                           RateCellCase{"Germany", "de_DE", "1.234.567,50"},
                                           RateCellCase{"Iran", "fa_IR", "۱٬۲۳۴٬۵۶۷٫۵۰"},
                                           RateCellCase{"Egypt", "ar_EG", "١٬٢٣٤٬٥٦٧٫٥٠"}),
                         TestNames::ByName{});
