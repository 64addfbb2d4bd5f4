// The invoice window's tax field typed into key by key in six locales, the edit ended with Tab and
// the invoice saved as the window saves it: what the user typed (the locale's digits, or ASCII digits
// with '.') is stored exactly and shown back as the locale writes it, as the figure under the tabs
// shows it; text that is no number stays in the field, is told, and leaves the stored tax as it was.
#include "FakeDialogs.h"
#include "KitTestSupport.h"
#include "ModelBuilder.h"
#include "ModelFixture.h"
#include "ProjectsTestSupport.h"
#include "ScopedLocale.h"
#include "TestNames.h"

#include "core/Localizer.h"
#include "core/money/InvoiceRecord.h"
#include "projects/InvoiceSettingsController.h"
#include "projects/InvoiceWindowController.h"
#include "projects/InvoiceWindowViewModel.h"
#include "projects/ProjectHistoryViewModel.h"
#include "shell/kit/NumberTextField.h"
#include "shell/kit/StyledPopUpButton.h"
#include "tracking/Model.h"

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

// A real Model with a project and its stored invoice (in euros, a tax of 7 of the case's type), and
// the invoice window made in the case's locale.
class InvoiceAmountFieldTest : public ::testing::TestWithParam<AmountFieldCase> {
protected:
    void SetUp() override
    {
        model = &fixture.start();
        ModelBuilder build(*model);
        const std::optional<ProjectRecord> project = build.project(QStringLiteral("Website"));
        ASSERT_TRUE(project);
        projectId = project->databaseId();
        InvoiceRecord record(-1, false, projectId, false);
        record.setupNumber(QStringLiteral("260301-1"), QStringLiteral("2026-03-01"), QStringLiteral("2026-03-15"));
        record.setupInvoicedRanges({}, {InvoiceItem(QStringLiteral("Work"), 3600, money("40"), true)},
                                   InvoiceRecord::itemsModeManual);
        record.setupFirstTaxType(GetParam().type, money(taxBefore), QStringLiteral("Tax"));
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
    }

    void TearDown() override { window.reset(); }

    // The user's locale while the window is made and used.
    ScopedLocale locale{GetParam().locale};
    ModelFixture fixture;
    Model* model = nullptr;
    qint32 projectId = -1;
    FakeDialogs dialogs;
    std::unique_ptr<InvoiceWindowController> window;
};

} // namespace

TEST_P(InvoiceAmountFieldTest, TypedTextIsStoredExactlyAndShownAsTheLocaleWritesIt)
{
    const AmountFieldCase& sample = GetParam();
    const QString typed = QString::fromUtf8(sample.typed);
    NumberTextField* field = window->settingsController()->firstTaxField();
    ASSERT_EQ(window->settingsController()->firstTaxTypePopup()->selectedTag(), qint64(sample.type));
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    field->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([field] { return field->hasFocus(); }));
    field->selectAll();
    typeText(*field, typed);
    ASSERT_EQ(field->text(), typed) << "a keystroke was refused";
    QTest::keyClick(field, Qt::Key_Tab);
    ASSERT_TRUE(QTest::qWaitFor([field] { return !field->hasFocus(); }));

    if (sample.stored) {
        EXPECT_EQ(field->text(), QString::fromUtf8(sample.shown));
        EXPECT_FALSE(field->showsUnreadable());
        EXPECT_TRUE(field->toolTip().isEmpty());
        // An amount is shown under the tabs as the field shows it.
        if (sample.type == InvoiceRecord::amountTypeFixed) {
            EXPECT_TRUE(window->taxLabel()->text().endsWith(QString::fromUtf8(sample.shown)))
                << window->taxLabel()->text().toStdString();
        }
    } else {
        EXPECT_EQ(field->text(), typed);
        EXPECT_TRUE(field->showsUnreadable());
        EXPECT_EQ(field->toolTip(), Localizer::text(QStringLiteral("common.number-field.unreadable")));
    }

    // Text that is no number is unsaved work too: the window asks, and saving stores what the field
    // holds.
    dialogs.queueAlertAnswer(AlertAnswer::firstButton);
    EXPECT_TRUE(window->close());
    EXPECT_EQ(dialogs.shownAlerts().size(), 1);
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
        // India: grouped by two above the thousands, however the user grouped.
        AmountFieldCase{"IndiaUngrouped", "en_IN", InvoiceRecord::amountTypeFixed, "1234567.5", "1234567.5",
                        "12,34,567.50"},
        AmountFieldCase{"IndiaGroupedByThrees", "en_IN", InvoiceRecord::amountTypeFixed, "1,234,567.5", "1234567.5",
                        "12,34,567.50"},
        AmountFieldCase{"IndiaGroupedByTwos", "en_IN", InvoiceRecord::amountTypeFixed, "12,34,567.5", "1234567.5",
                        "12,34,567.50"},
        // Germany: a comma for the point, dots between groups.
        AmountFieldCase{"GermanyComma", "de_DE", InvoiceRecord::amountTypeFixed, "1234567,5", "1234567.5",
                        "1.234.567,50"},
        AmountFieldCase{"GermanyGrouped", "de_DE", InvoiceRecord::amountTypeFixed, "1.234,5", "1234.5", "1.234,50"},
        // A dot that cannot stand between groups is not taken for a point either.
        AmountFieldCase{"GermanyDotBeforeOneDigit", "de_DE", InvoiceRecord::amountTypeFixed, "1234.5", nullptr,
                        nullptr},
        AmountFieldCase{"GermanyPercent", "de_DE", InvoiceRecord::amountTypePercent, "19", "19", "19,00"},
        // France: grouped by a narrow no-break space, typed as a plain blank or not at all.
        AmountFieldCase{"FranceComma", "fr_FR", InvoiceRecord::amountTypeFixed, "1234567,5", "1234567.5",
                        "1\u202F234\u202F567,50"},
        AmountFieldCase{"FranceBlank", "fr_FR", InvoiceRecord::amountTypeFixed, "1 234,5", "1234.5", "1\u202F234,50"},
        AmountFieldCase{"FranceKeypadPoint", "fr_FR", InvoiceRecord::amountTypeFixed, "1234.5", "1234.5",
                        "1\u202F234,50"},
        AmountFieldCase{"FranceAsShown", "fr_FR", InvoiceRecord::amountTypeFixed, "1\u202F234\u202F567,5", "1234567.5",
                        "1\u202F234\u202F567,50"},
        // The United States.
        AmountFieldCase{"UnitedStatesUngrouped", "en_US", InvoiceRecord::amountTypeFixed, "1234567.5", "1234567.5",
                        "1,234,567.50"},
        AmountFieldCase{"UnitedStatesGrouped", "en_US", InvoiceRecord::amountTypeFixed, "1,234.56", "1234.56",
                        "1,234.56"},
        AmountFieldCase{"UnitedStatesCentsRoundedUp", "en_US", InvoiceRecord::amountTypeFixed, "0.125", "0.13", "0.13"},
        AmountFieldCase{"UnitedStatesLetters", "en_US", InvoiceRecord::amountTypeFixed, "12abc", nullptr, nullptr},
        AmountFieldCase{"UnitedStatesMisplacedGroup", "en_US", InvoiceRecord::amountTypeFixed, "1,2345", nullptr,
                        nullptr},
        AmountFieldCase{"UnitedStatesTwoPoints", "en_US", InvoiceRecord::amountTypePercent, "1.2.3", nullptr, nullptr}),
    TestNames::ByName{});
