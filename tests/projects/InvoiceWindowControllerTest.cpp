#include "FakeClock.h"
#include "FakeDialogs.h"
#include "LogCapture.h"
#include "LongFileNameSamples.h"
#include "ModelBuilder.h"
#include "ModelFixture.h"
#include "TestNames.h"
#include "TestPrinters.h"
#include "TestSupport.h"
#include "pdf/PdfTools.h"

#include "core/Localizer.h"
#include "core/money/InvoiceRecord.h"
#include "projects/InvoiceItemsTableModel.h"
#include "projects/InvoiceSettingsController.h"
#include "projects/InvoiceTimeController.h"
#include "projects/InvoiceWindowController.h"
#include "projects/InvoiceWindowViewModel.h"
#include "projects/ProjectHistoryController.h"
#include "projects/ProjectHistoryViewModel.h"
#include "projects/pdf/InvoiceGenerator.h"
#include "shell/MessageBoxDialogs.h"
#include "shell/kit/ClickableImageView.h"
#include "shell/kit/NumberTextField.h"
#include "shell/kit/StyledButton.h"
#include "shell/kit/StyledCheckbox.h"
#include "shell/kit/StyledDatePicker.h"
#include "shell/kit/StyledPopUpButton.h"
#include "shell/kit/StyledSegmentedControl.h"
#include "shell/kit/StyledTextField.h"
#include "shell/kit/ThemeManager.h"
#include "tracking/Model.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>

using TestSupport::localTime;

namespace {

Decimal money(const char* text)
{
    return *Decimal::fromString(QString::fromLatin1(text));
}

QImage picture(const QColor& colour)
{
    QImage image(120, 40, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// A real Model with the PDF writer over a temporary database, a project with a default rate and
// tracked time on three days (2, 3 and 4 March 2026: 5 h, 2 h and 1 h 30 min), and the invoice
// window over it with fake dialogs.
class InvoiceWindowControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ModelServices services = fixture.services();
        services.invoiceGeneratorFactory = [](CurrencyManager& currencies) {
            return std::make_unique<InvoiceGenerator>(currencies);
        };
        model = &fixture.start(std::move(services));
        build = std::make_unique<ModelBuilder>(*model);
        const std::optional<ProjectRecord> made = build->projectWithRates(QStringLiteral("Website"), money("40"));
        const std::optional<ActivityRecord> coding = build->activity(
            QStringLiteral("org.gnome.builder"), QStringLiteral("main.cpp"), 111, QStringLiteral("development"));
        ASSERT_TRUE(made && coding);
        projectId = made->databaseId();
        ASSERT_TRUE(build->historySpan(*coding, localTime(2026, 3, 2, 9), 5 * 3600, projectId));
        ASSERT_TRUE(build->historySpan(*coding, localTime(2026, 3, 3, 9), 2 * 3600, projectId));
        ASSERT_TRUE(build->historySpan(*coding, localTime(2026, 3, 4, 9), 5400, projectId));
        window.setViewModel(std::make_unique<InvoiceWindowViewModel>(*model));
    }

    std::unique_ptr<ProjectHistoryViewModel> history(qint32 project)
    {
        return project > 0 ? std::make_unique<ProjectHistoryViewModel>(*model, project) : nullptr;
    }

    // The project's days not invoiced yet, as billed ranges, earliest first.
    QList<InvoiceRange> uninvoicedDays()
    {
        ProjectHistoryViewModel days(*model, projectId);
        days.setMode(ProjectHistoryViewModel::uninvoicedMode);
        days.reloadData();
        QList<InvoiceRange> ranges;
        for (const ProjectHistoryRow& row : days.rows()) {
            if (const auto* day = std::get_if<ProjectTotals>(&row))
                ranges << InvoiceRange(day->startTime(), day->frameLength(), day->duration());
        }
        std::sort(ranges.begin(), ranges.end(),
                  [](const InvoiceRange& a, const InvoiceRange& b) { return a.startTime() < b.startTime(); });
        return ranges;
    }

    // A new invoice as the projects screen makes it: a template of the project (or of none) with
    // the given days selected.
    InvoiceRecord newInvoice(qint32 project, const QList<InvoiceRange>& days, quint64 itemsMode)
    {
        InvoiceRecord record = InvoiceRecord::createEmptyTemplateForProjectId(project, model->clock());
        record.setupInvoicedRanges(days, {}, itemsMode);
        record.setupCurrencyCode(QStringLiteral("EUR"), true, false);
        record.seal();
        return record;
    }

    // An invoice as stored, with items: of the project it is finalized.
    InvoiceRecord invoiceRecord(qint32 project, const QList<InvoiceItem>& items,
                                const std::function<void(InvoiceRecord&)>& adjust = {})
    {
        InvoiceRecord record(-1, false, project, false);
        record.setupNumber(QStringLiteral("260301-1"), QStringLiteral("2026-03-01"), QStringLiteral("2026-03-15"));
        record.setupFromInfo(QStringLiteral("Pelinor Studio\nMain Street 1"), QStringLiteral("Client Ltd"),
                             QStringLiteral("Thank you"));
        record.setupInvoicedRanges(project > 0 ? uninvoicedDays().mid(0, 1) : QList<InvoiceRange>(), items,
                                   InvoiceRecord::itemsModeManual);
        record.setupCurrencyCode(QStringLiteral("EUR"), true, false);
        record.setupLanguageCode(QStringLiteral("en_US"), InvoiceRecord::styleBaseColours);
        if (adjust)
            adjust(record);
        record.seal();
        return record;
    }

    InvoiceRecord storedInvoice(qint32 project, const QList<InvoiceItem>& items,
                                const std::function<void(InvoiceRecord&)>& adjust = {})
    {
        const InvoiceRecord record = invoiceRecord(project, items, adjust);
        EXPECT_TRUE(model->overwriteInvoiceRecord(std::nullopt, record));
        for (const InvoiceRecord& stored : model->invoicesForProject(project)) {
            if (stored.number() == record.number())
                return stored;
        }
        ADD_FAILURE() << "the invoice was not stored";
        return record;
    }

    // An invoice without project with one item typed in (Work, 1 h at 40), in the time tab's table.
    void setupOneItemInvoice()
    {
        InvoiceRecord start = InvoiceRecord::createEmptyTemplateForProjectId(-1, model->clock());
        start.setupInvoicedRanges({}, {InvoiceItem(QStringLiteral("Work"), 3600, money("40"), true)},
                                  InvoiceRecord::itemsModeManual);
        start.seal();
        ASSERT_TRUE(window.setupWithInvoice(start, nullptr));
        window.viewModel()->saveEditedItems(start.items());
        time().updateView();
    }

    InvoiceSettingsController& settings() { return *window.settingsController(); }
    InvoiceTimeController& time() { return *window.timeController(); }

    ModelFixture fixture;
    Model* model = nullptr;
    std::unique_ptr<ModelBuilder> build;
    qint32 projectId = -1;
    FakeDialogs dialogs;
    InvoiceWindowController window{dialogs};
};

// ---- Unsaved changes

struct UnsavedChangeCase {
    const char* name;
    std::function<void(InvoiceSettingsController&)> change;
    bool changed;
};

void PrintTo(const UnsavedChangeCase& sample, std::ostream* out)
{
    *out << sample.name;
}

std::string unsavedChangeName(const ::testing::TestParamInfo<UnsavedChangeCase>& info)
{
    return info.param.name;
}

class UnsavedChangeTest : public InvoiceWindowControllerTest,
                          public ::testing::WithParamInterface<UnsavedChangeCase> {};

TEST_P(UnsavedChangeTest, EveryInputOfAStoredInvoiceCountsAndUntouchedOnesDoNot)
{
    const InvoiceRecord stored = storedInvoice(
        projectId, {InvoiceItem(QStringLiteral("Work"), 3600, money("40"), true)}, [](InvoiceRecord& record) {
            record.setupDiscountType(InvoiceRecord::amountTypeFixed, money("100"));
            record.setupFirstTaxType(InvoiceRecord::amountTypeValueAddedTax, money("19"), QString());
        });
    ASSERT_TRUE(window.setupWithInvoice(stored, history(projectId)));
    ASSERT_TRUE(window.viewModel()->isFinalized());
    ASSERT_FALSE(window.settingsWereChanged());

    GetParam().change(settings());
    EXPECT_EQ(window.settingsWereChanged(), GetParam().changed);
}

INSTANTIATE_TEST_SUITE_P(
    InvoiceWindow, UnsavedChangeTest,
    ::testing::Values(
        UnsavedChangeCase{"NothingTouched", [](InvoiceSettingsController&) {}, false},
        UnsavedChangeCase{"DiscountRetypedInAnotherForm",
                          [](InvoiceSettingsController& tab) { tab.discountField()->setText(QStringLiteral("100")); },
                          false},
        UnsavedChangeCase{
            "Number", [](InvoiceSettingsController& tab) { tab.invoiceNumberField()->setText(QStringLiteral("X")); },
            true},
        UnsavedChangeCase{"IssueDay",
                          [](InvoiceSettingsController& tab) { tab.issueDatePicker()->setDate(QDate(2026, 3, 2)); },
                          true},
        UnsavedChangeCase{"PayDueDay",
                          [](InvoiceSettingsController& tab) { tab.payDueDatePicker()->setDate(QDate(2026, 4, 1)); },
                          true},
        UnsavedChangeCase{
            "Sender", [](InvoiceSettingsController& tab) { tab.fromInfoField()->appendPlainText(QStringLiteral("x")); },
            true},
        UnsavedChangeCase{
            "Recipient",
            [](InvoiceSettingsController& tab) { tab.toInfoField()->setPlainText(QStringLiteral("Other")); }, true},
        UnsavedChangeCase{"Notes", [](InvoiceSettingsController& tab) { tab.notesField()->clear(); }, true},
        UnsavedChangeCase{"Logo", [](InvoiceSettingsController& tab) { tab.setLogoImage(picture(Qt::red)); }, true},
        UnsavedChangeCase{"DiscountType",
                          [](InvoiceSettingsController& tab) {
                              tab.discountTypePopup()->selectItemWithTag(InvoiceRecord::amountTypePercent);
                          },
                          true},
        UnsavedChangeCase{
            "DiscountValue",
            [](InvoiceSettingsController& tab) { tab.discountField()->setText(QStringLiteral("100.01")); }, true},
        UnsavedChangeCase{"FirstTaxValue",
                          [](InvoiceSettingsController& tab) { tab.firstTaxField()->setText(QStringLiteral("7.00")); },
                          true},
        UnsavedChangeCase{
            "FirstTaxName",
            [](InvoiceSettingsController& tab) { tab.firstTaxNameField()->setText(QStringLiteral("GST")); }, true},
        UnsavedChangeCase{"SecondTaxType",
                          [](InvoiceSettingsController& tab) {
                              tab.secondTaxTypePopup()->selectItemWithTag(InvoiceRecord::amountTypeFixed);
                          },
                          true},
        UnsavedChangeCase{"Currency",
                          [](InvoiceSettingsController& tab) {
                              tab.currencyPopup()->setCurrentIndex(
                                  tab.currencyPopup()->findText(QStringLiteral("USD")));
                          },
                          true},
        UnsavedChangeCase{"CurrencySpace", [](InvoiceSettingsController& tab) { tab.useCurrencySpaceBtn()->toggle(); },
                          true},
        UnsavedChangeCase{"CurrencyCode", [](InvoiceSettingsController& tab) { tab.useCurrencyCodeBtn()->toggle(); },
                          true},
        UnsavedChangeCase{"Language", [](InvoiceSettingsController& tab) { tab.languagePopup()->setCurrentIndex(0); },
                          true},
        UnsavedChangeCase{"Grayscale", [](InvoiceSettingsController& tab) { tab.useGrayscaleBtn()->toggle(); }, true}),
    unsavedChangeName);

TEST_F(InvoiceWindowControllerTest, AStoredVatShowsAsPercentAndIsSavedAsPercent)
{
    const InvoiceRecord stored = storedInvoice(
        projectId, {InvoiceItem(QStringLiteral("Work"), 3600, money("40"), true)}, [](InvoiceRecord& record) {
            record.setupFirstTaxType(InvoiceRecord::amountTypeValueAddedTax, money("19"), QString());
        });
    ASSERT_TRUE(window.setupWithInvoice(stored, history(projectId)));
    EXPECT_EQ(settings().firstTaxTypePopup()->selectedTag(), qint64(InvoiceRecord::amountTypePercent));
    EXPECT_EQ(settings().firstTaxNameField()->text(),
              InvoiceWindowViewModel::taxNameForLanguageCode(QStringLiteral("en_US")));
    const InvoiceRecord input = window.createInvoiceFromInput();
    EXPECT_EQ(input.firstTaxType(), InvoiceRecord::amountTypePercent);
    EXPECT_EQ(input.firstTax(), money("19"));
}

TEST_F(InvoiceWindowControllerTest, ANewLanguageReplacesOnlyAnUntouchedDefaultTaxName)
{
    ASSERT_TRUE(window.setupWithInvoice(newInvoice(-1, {}, InvoiceRecord::itemsModeManual), nullptr));
    const int german =
        settings().languagePopup()->findData(QStringLiteral("de_DE"), InvoiceSettingsController::identifierRole);
    const int french =
        settings().languagePopup()->findData(QStringLiteral("fr_FR"), InvoiceSettingsController::identifierRole);
    ASSERT_GE(german, 0);
    settings().languagePopup()->setCurrentIndex(german);
    EXPECT_EQ(settings().firstTaxNameField()->text(),
              InvoiceWindowViewModel::taxNameForLanguageCode(QStringLiteral("de_DE")));
    EXPECT_EQ(window.viewModel()->selectedLanguageCode(), QStringLiteral("de_DE"));

    settings().firstTaxNameField()->setText(QStringLiteral("Ust."));
    settings().languagePopup()->setCurrentIndex(french);
    EXPECT_EQ(settings().firstTaxNameField()->text(), QStringLiteral("Ust."));
}

TEST_F(InvoiceWindowControllerTest, PercentFieldsAreBoundAndAnAmountAbove99IsResetWhenPercentIsChosen)
{
    ASSERT_TRUE(window.setupWithInvoice(newInvoice(-1, {}, InvoiceRecord::itemsModeManual), nullptr));
    settings().discountTypePopup()->selectItemWithTag(InvoiceRecord::amountTypeFixed);
    settings().discountField()->setText(QStringLiteral("150.00"));
    settings().secondTaxTypePopup()->selectItemWithTag(InvoiceRecord::amountTypePercent);
    settings().firstTaxTypePopup()->selectItemWithTag(InvoiceRecord::amountTypeFixed);

    settings().discountTypePopup()->selectItemWithTag(InvoiceRecord::amountTypePercent);
    EXPECT_EQ(settings().discountField()->text(), QStringLiteral("0.00"));
    QString typed = QStringLiteral("150");
    int position = 3;
    EXPECT_EQ(settings().discountField()->validator()->validate(typed, position), QValidator::Invalid);
    // Each field has its own bounds: the first tax, an amount, still takes twelve characters.
    QString amount = QStringLiteral("12345678.90");
    position = int(amount.size());
    EXPECT_NE(settings().firstTaxField()->validator()->validate(amount, position), QValidator::Invalid);
    QString percent = QStringLiteral("123");
    position = 3;
    EXPECT_EQ(settings().secondTaxField()->validator()->validate(percent, position), QValidator::Invalid);

    settings().secondTaxTypePopup()->selectItemWithTag(InvoiceRecord::amountTypeNone);
    EXPECT_FALSE(settings().secondTaxField()->isEnabled());
    EXPECT_FALSE(settings().secondTaxNameField()->isEnabled());
    EXPECT_TRUE(settings().secondTaxField()->text().isEmpty());
}

TEST_F(InvoiceWindowControllerTest, SixSenderLinesAreStoredAsFive)
{
    ASSERT_TRUE(window.setupWithInvoice(newInvoice(-1, {}, InvoiceRecord::itemsModeManual), nullptr));
    settings().fromInfoField()->setPlainText(QStringLiteral("1\n2\n3\n4\n5\n6"));
    EXPECT_EQ(window.createInvoiceFromInput().fromInfo(), QStringLiteral("1\n2\n3\n4\n5"));
}

TEST_F(InvoiceWindowControllerTest, TheCurrencyMenuListsEveryCodeInOrderWithTheMainOnesInBold)
{
    StyledPopUpButton* popup = settings().currencyPopup();
    QStringList codes;
    for (int index = 0; index < popup->count(); ++index) {
        codes << popup->itemText(index);
        const bool bold = popup->itemData(index, Qt::FontRole).isValid();
        EXPECT_EQ(bold, InvoiceSettingsController::boldCurrencies().contains(popup->itemText(index)))
            << popup->itemText(index).toStdString();
    }
    EXPECT_EQ(codes, window.viewModel()->currencyCodes());
    EXPECT_GT(codes.size(), 100);
}

// ---- Exact money

struct MoneyCase {
    const char* name;
    quint64 discountType;
    const char* discount;
    quint64 taxType;
    const char* tax;
    const char* currency;
};

void PrintTo(const MoneyCase& sample, std::ostream* out)
{
    *out << sample.name;
}

std::string moneyCaseName(const ::testing::TestParamInfo<MoneyCase>& info)
{
    return info.param.name;
}

class ExactMoneyTest : public InvoiceWindowControllerTest, public ::testing::WithParamInterface<MoneyCase> {};

TEST_P(ExactMoneyTest, ValuesGoIntoTheFieldsAndComeBackDigitForDigit)
{
    const MoneyCase& sample = GetParam();
    const InvoiceRecord stored = invoiceRecord(
        -1, {InvoiceItem(QStringLiteral("Work"), 3600, money("40"), true)}, [&sample](InvoiceRecord& record) {
            record.setupDiscountType(sample.discountType, money(sample.discount));
            record.setupSecondTaxType(sample.taxType, money(sample.tax), QStringLiteral("Levy"));
            record.setupCurrencyCode(QString::fromLatin1(sample.currency), false, false);
        });
    ASSERT_TRUE(window.setupWithInvoice(stored, nullptr));

    const InvoiceRecord input = window.createInvoiceFromInput();
    EXPECT_EQ(input.discount(), money(sample.discount)) << settings().discountField()->text().toStdString();
    EXPECT_EQ(input.secondTax(), money(sample.tax)) << settings().secondTaxField()->text().toStdString();
    EXPECT_FALSE(settings().settingsWereChanged());
}

INSTANTIATE_TEST_SUITE_P(InvoiceWindow, ExactMoneyTest,
                         ::testing::Values(MoneyCase{"MillionsWithCents", InvoiceRecord::amountTypeFixed, "1234567.89",
                                                     InvoiceRecord::amountTypeFixed, "9876543.21", "EUR"},
                                           MoneyCase{"LargestAmountInYen", InvoiceRecord::amountTypeFixed, "2147483647",
                                                     InvoiceRecord::amountTypeFixed, "1", "JPY"},
                                           MoneyCase{"OneCent", InvoiceRecord::amountTypeFixed, "0.01",
                                                     InvoiceRecord::amountTypeFixed, "0.01", "USD"},
                                           MoneyCase{"Percentages", InvoiceRecord::amountTypePercent, "12.35",
                                                     InvoiceRecord::amountTypePercent, "-7.65", "EUR"}),
                         moneyCaseName);

TEST_F(InvoiceWindowControllerTest, TheRunningFiguresFollowTheInputs)
{
    const InvoiceRecord stored =
        invoiceRecord(projectId, {InvoiceItem(QStringLiteral("Work"), 36000, money("123.45"), true)});
    ASSERT_TRUE(window.setupWithInvoice(stored, history(projectId)));
    EXPECT_TRUE(window.subtotalLabel()->text().contains(QStringLiteral("1,234.50")))
        << window.subtotalLabel()->text().toStdString();

    settings().discountTypePopup()->selectItemWithTag(InvoiceRecord::amountTypeFixed);
    settings().discountField()->setText(QStringLiteral("34.50"));
    emit settings().discountField()->editingFinished();
    settings().useCurrencyCodeBtn()->setChecked(true);
    EXPECT_TRUE(window.discountLabel()->text().contains(QStringLiteral("34.50")));
    EXPECT_TRUE(window.totalLabel()->text().contains(QStringLiteral("1,200.00")));
    EXPECT_TRUE(window.totalLabel()->text().endsWith(QStringLiteral("(EUR)")))
        << window.totalLabel()->text().toStdString();
}

// ---- Closing

TEST_F(InvoiceWindowControllerTest, ANewProjectInvoiceAsksToFinalizeAndEachAnswerDoesItsPart)
{
    const QList<InvoiceRange> days = uninvoicedDays();
    ASSERT_EQ(days.size(), 3);

    // Cancel: the window stays and nothing is stored.
    ASSERT_TRUE(window.setupWithInvoice(newInvoice(projectId, days.mid(0, 2), InvoiceRecord::itemsModeAutomatic),
                                        history(projectId)));
    window.show();
    ASSERT_EQ(window.viewModel()->itemsCount(), 2);
    dialogs.queueAlertAnswer(AlertAnswer::secondButton);
    EXPECT_FALSE(window.close());
    EXPECT_TRUE(window.isVisible());
    ASSERT_EQ(dialogs.shownAlerts().size(), 1);
    const Alert& question = dialogs.shownAlerts().first();
    EXPECT_EQ(question.buttonTitles,
              (QStringList{QStringLiteral("Finalize"), QStringLiteral("Cancel"), QStringLiteral("Don't Save")}));
    EXPECT_TRUE(model->findAllInvoices().isEmpty());

    // Don't save: the window closes and nothing is stored.
    dialogs.queueAlertAnswer(AlertAnswer::thirdButton);
    EXPECT_TRUE(window.close());
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(model->findAllInvoices().isEmpty());
    // The projects screen forgets the closed invoice before it opens the next in the hidden window.
    window.viewModel()->setInitialInvoiceRecord(std::nullopt);

    // Finalize: the invoice is stored with its days and items, and the window closes.
    ASSERT_TRUE(window.setupWithInvoice(newInvoice(projectId, days.mid(0, 2), InvoiceRecord::itemsModeAutomatic),
                                        history(projectId)));
    window.show();
    dialogs.queueAlertAnswer(AlertAnswer::firstButton);
    EXPECT_TRUE(window.close());
    const QList<InvoiceRecord> stored = model->invoicesForProject(projectId);
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored.first().ranges().size(), 2);
    EXPECT_EQ(stored.first().ranges().first().startTime(), days.first().startTime());
    EXPECT_EQ(stored.first().items().size(), 2);
    EXPECT_EQ(stored.first().itemsMode(), InvoiceRecord::itemsModeAutomatic);
    EXPECT_EQ(dialogs.shownAlerts().size(), 3);
}

TEST_F(InvoiceWindowControllerTest, AFinalizedInvoiceClosesAtOnceUnchangedAndOffersSaveWhenChanged)
{
    const InvoiceRecord stored =
        storedInvoice(projectId, {InvoiceItem(QStringLiteral("Work"), 3600, money("40"), true)});
    ASSERT_TRUE(window.setupWithInvoice(stored, history(projectId)));
    window.show();
    EXPECT_TRUE(window.close());
    EXPECT_TRUE(dialogs.shownAlerts().isEmpty());

    window.show();
    settings().notesField()->setPlainText(QStringLiteral("Paid by transfer, thanks"));
    dialogs.queueAlertAnswer(AlertAnswer::firstButton);
    EXPECT_TRUE(window.close());
    ASSERT_EQ(dialogs.shownAlerts().size(), 1);
    EXPECT_EQ(dialogs.shownAlerts().first().buttonTitles,
              (QStringList{QStringLiteral("Save"), QStringLiteral("Cancel"), QStringLiteral("Don't Save")}));
    const QList<InvoiceRecord> all = model->invoicesForProject(projectId);
    ASSERT_EQ(all.size(), 1);
    EXPECT_EQ(all.first().databaseId(), stored.databaseId());
    EXPECT_EQ(all.first().notes(), QStringLiteral("Paid by transfer, thanks"));
    EXPECT_EQ(all.first().items(), stored.items());
    EXPECT_EQ(all.first().ranges(), stored.ranges());
}

TEST_F(InvoiceWindowControllerTest, AnInvoiceWithoutProjectAsksToDiscardUntilItWasExported)
{
    ASSERT_TRUE(window.setupWithInvoice(newInvoice(-1, {}, InvoiceRecord::itemsModeManual), nullptr));
    window.show();
    dialogs.queueAlertAnswer(AlertAnswer::secondButton);
    EXPECT_FALSE(window.close());
    ASSERT_EQ(dialogs.shownAlerts().size(), 1);
    EXPECT_EQ(dialogs.shownAlerts().first().buttonTitles.first(), QStringLiteral("Discard"));

    QTemporaryDir folder;
    dialogs.queuePath(folder.filePath(QStringLiteral("out.pdf")));
    ASSERT_TRUE(window.onExportBtn());
    EXPECT_TRUE(window.didExport());
    EXPECT_TRUE(window.close());
    EXPECT_EQ(dialogs.shownAlerts().size(), 1);
}

// The program has to end without asking: an invoice without a project that was never exported
// keeps nothing for the next one and uses up no number, as discarding it would; the log says what
// was dropped and where it was typed, without the text itself. Nothing is asked.
TEST_F(InvoiceWindowControllerTest, EndingWithoutAskingKeepsNothingOfAnInvoiceWithoutProjectNeverExported)
{
    ASSERT_TRUE(window.setupWithInvoice(newInvoice(-1, {}, InvoiceRecord::itemsModeManual), nullptr));
    window.show();
    const QString proposed = settings().invoiceNumberField()->text();
    {
        // Untouched, there is nothing to drop.
        LogCapture log;
        window.settleWithoutAsking();
        EXPECT_FALSE(log.contains("Ending without asking")) << log.text();
    }
    settings().toInfoField()->setPlainText(QStringLiteral("Client Ltd\nHarbour Road 4"));
    settings().notesField()->setPlainText(QStringLiteral("Due in two weeks"));
    time().onAddItemBtn();
    {
        LogCapture log;
        window.settleWithoutAsking();
        EXPECT_TRUE(log.contains(QStringLiteral("Ending without asking, not saved: the new invoice \"%1\" without a "
                                                "project (1 items, Total: ")
                                     .arg(proposed)
                                     .toStdString()))
            << log.text();
        EXPECT_TRUE(log.contains("; changed: recipient, notes, days and items")) << log.text();
        EXPECT_FALSE(log.contains("Client Ltd")) << log.text();
        EXPECT_FALSE(log.contains("two weeks")) << log.text();
    }
    EXPECT_TRUE(dialogs.shownAlerts().isEmpty());
    EXPECT_TRUE(model->findAllInvoices().isEmpty());
    // The next new invoice, as the projects screen opens it in the window closed meanwhile.
    window.hide();
    window.viewModel()->setInitialInvoiceRecord(std::nullopt);
    ASSERT_TRUE(window.setupWithInvoice(newInvoice(-1, {}, InvoiceRecord::itemsModeManual), nullptr));
    window.show();
    EXPECT_EQ(settings().invoiceNumberField()->text(), proposed);

    // Once exported, its settings are kept already, as closing knows; what is typed afterwards is
    // not, as closing would not ask about it either.
    settings().toInfoField()->setPlainText(QStringLiteral("Client Ltd"));
    QTemporaryDir folder;
    dialogs.queuePath(folder.filePath(QStringLiteral("out.pdf")));
    ASSERT_TRUE(window.onExportBtn());
    settings().notesField()->setPlainText(QStringLiteral("Typed after the export"));
    LogCapture log;
    window.settleWithoutAsking();
    EXPECT_FALSE(log.contains("Ending without asking")) << log.text();
    ASSERT_TRUE(model->templateForProject(-1));
    EXPECT_EQ(model->templateForProject(-1)->toInfo(), QStringLiteral("Client Ltd"));
    EXPECT_EQ(model->templateForProject(-1)->notes(), QString());
}

// A project invoice is never finalized or changed without the user's word: its unsaved work is
// logged as dropped, and nothing is stored or asked.
TEST_F(InvoiceWindowControllerTest, EndingWithoutAskingLogsTheUnsavedWorkOfAProjectInvoice)
{
    ASSERT_TRUE(window.setupWithInvoice(
        newInvoice(projectId, uninvoicedDays().mid(0, 2), InvoiceRecord::itemsModeAutomatic), history(projectId)));
    window.show();
    settings().invoiceNumberField()->setText(QStringLiteral("W-7"));
    {
        LogCapture log;
        window.settleWithoutAsking();
        EXPECT_TRUE(
            log.contains(QStringLiteral("Ending without asking, not saved: the new invoice \"W-7\" of project %1 "
                                        "(2 items, ")
                             .arg(projectId)
                             .toStdString()))
            << log.text();
        EXPECT_TRUE(log.contains("; changed: number")) << log.text();
    }
    EXPECT_TRUE(model->invoicesForProject(projectId).isEmpty());

    const InvoiceRecord stored =
        storedInvoice(projectId, {InvoiceItem(QStringLiteral("Work"), 3600, money("40"), true)});
    window.viewModel()->setInitialInvoiceRecord(std::nullopt);
    ASSERT_TRUE(window.setupWithInvoice(stored, history(projectId)));
    settings().notesField()->setPlainText(QStringLiteral("Paid by transfer, thanks"));
    {
        LogCapture log;
        window.settleWithoutAsking();
        EXPECT_TRUE(log.contains("not saved: the changes to the invoice \"260301-1\"")) << log.text();
        EXPECT_TRUE(log.contains("; changed: notes")) << log.text();
    }
    EXPECT_EQ(model->invoicesForProject(projectId).first().notes(), stored.notes());
    EXPECT_TRUE(dialogs.shownAlerts().isEmpty());

    // A closed window holds nothing to settle.
    window.hide();
    LogCapture log;
    window.settleWithoutAsking();
    EXPECT_FALSE(log.contains("Ending without asking"));
}

TEST_F(InvoiceWindowControllerTest, OpeningAnotherInvoiceAsksFirstAndCancelKeepsTheFirst)
{
    const QList<InvoiceRange> days = uninvoicedDays();
    ASSERT_TRUE(window.setupWithInvoice(newInvoice(projectId, days.mid(0, 1), InvoiceRecord::itemsModeAutomatic),
                                        history(projectId)));
    settings().invoiceNumberField()->setText(QStringLiteral("FIRST"));

    dialogs.queueAlertAnswer(AlertAnswer::secondButton);
    EXPECT_FALSE(window.setupWithInvoice(newInvoice(-1, {}, InvoiceRecord::itemsModeManual), nullptr));
    EXPECT_EQ(dialogs.shownAlerts().size(), 1);
    EXPECT_EQ(settings().invoiceNumberField()->text(), QStringLiteral("FIRST"));
    EXPECT_TRUE(window.viewModel()->isProjectInvoice());

    dialogs.queueAlertAnswer(AlertAnswer::thirdButton);
    EXPECT_TRUE(window.setupWithInvoice(newInvoice(-1, {}, InvoiceRecord::itemsModeManual), nullptr));
    EXPECT_FALSE(window.viewModel()->isProjectInvoice());
    EXPECT_NE(settings().invoiceNumberField()->text(), QStringLiteral("FIRST"));
}

// How a project invoice with "7.5x" in its percent tax is left: closed and finalized when new, closed
// and saved when stored, or kept while another invoice is opened in its window.
struct RefusedLeavingCase {
    const char* name;
    bool stored;
    // Closes the window, or opens another invoice in it; whether the window was left.
    std::function<bool(InvoiceWindowController&)> leave;
};

void PrintTo(const RefusedLeavingCase& sample, std::ostream* out)
{
    *out << sample.name;
}

class RefusedLeavingTest : public InvoiceWindowControllerTest,
                           public ::testing::WithParamInterface<RefusedLeavingCase> {};

// The question and the refusal go over the invoice, whichever window the user is in; the invoice
// stays open with the settings tab chosen and the tax field focused, its text selected, and nothing
// is stored. Once the tax is mended, the same answer stores it.
TEST_P(RefusedLeavingTest, TheRefusalGoesOverTheInvoiceWhichKeepsTheFieldFocused)
{
    const RefusedLeavingCase& sample = GetParam();
    const QList<InvoiceRange> days = uninvoicedDays();
    const InvoiceRecord start =
        sample.stored ? storedInvoice(projectId, {InvoiceItem(QStringLiteral("Work"), 3600, money("40"), true)})
                      : newInvoice(projectId, days.mid(0, 1), InvoiceRecord::itemsModeManual);
    const QList<InvoiceRecord> before = model->findAllInvoices();
    ASSERT_TRUE(window.setupWithInvoice(start, history(projectId)));
    window.onTabClicked(InvoiceWindowController::timeTab);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    settings().firstTaxTypePopup()->selectItemWithTag(InvoiceRecord::amountTypePercent);
    NumberTextField& tax = *settings().firstTaxField();
    tax.setText(QStringLiteral("7.5x"));
    // The user is in the main window.
    QWidget mainWindow;
    mainWindow.show();
    mainWindow.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&mainWindow));

    dialogs.queueAlertAnswer(AlertAnswer::firstButton);
    EXPECT_FALSE(sample.leave(window));
    ASSERT_EQ(dialogs.shownAlerts().size(), 2);
    EXPECT_EQ(dialogs.alertOwners(), (QList<const QWidget*>{&window, &window}));
    EXPECT_TRUE(
        dialogs.shownAlerts().last().informativeText.startsWith(QStringLiteral("The field “Tax 1” holds “7.5x”")))
        << dialogs.shownAlerts().last().informativeText.toStdString();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.tabSelection()->selectedSegment(), InvoiceWindowController::settingsTab);
    EXPECT_EQ(window.focusWidget(), &tax);
    EXPECT_EQ(tax.selectedText(), QStringLiteral("7.5x"));
    EXPECT_EQ(model->findAllInvoices(), before);

    tax.setText(QStringLiteral("7.5"));
    dialogs.queueAlertAnswer(AlertAnswer::firstButton);
    EXPECT_TRUE(window.close());
    const QList<InvoiceRecord> after = model->invoicesForProject(projectId);
    ASSERT_EQ(after.size(), 1);
    EXPECT_EQ(after.first().firstTax(), money("7.5"));
}

INSTANTIATE_TEST_SUITE_P(
    InvoiceWindow, RefusedLeavingTest,
    ::testing::Values(
        RefusedLeavingCase{"FinalizedAtClosing", false, [](InvoiceWindowController& shown) { return shown.close(); }},
        RefusedLeavingCase{"SavedAtClosing", true, [](InvoiceWindowController& shown) { return shown.close(); }},
        RefusedLeavingCase{"FinalizedAsAnotherInvoiceOpens", false,
                           [](InvoiceWindowController& shown) {
                               InvoiceRecord other = InvoiceRecord::createEmptyTemplateForProjectId(-1, FakeClock());
                               other.seal();
                               return shown.setupWithInvoice(other, nullptr);
                           }}),
    TestNames::ByName{});

// ---- Export

TEST_F(InvoiceWindowControllerTest, TheExportedPdfShowsTheNumberAndTheTotal)
{
    if (!PdfTools::available())
        GTEST_SKIP() << "poppler tools are not installed";
    const InvoiceRecord stored =
        storedInvoice(projectId, {InvoiceItem(QStringLiteral("Website work"), 36000, money("123.45"), true)});
    ASSERT_TRUE(window.setupWithInvoice(stored, history(projectId)));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Invoice – Website"));

    QTemporaryDir folder;
    dialogs.queuePath(folder.filePath(QStringLiteral("chosen")));
    ASSERT_TRUE(window.onExportBtn());
    ASSERT_EQ(dialogs.savePanelRequests().size(), 1);
    EXPECT_EQ(dialogs.savePanelRequests().first().proposedName, QStringLiteral("260301-1.pdf"));
    EXPECT_EQ(dialogs.savePanelRequests().first().fileTypes, QStringList{QStringLiteral("pdf")});

    const QString pdf = folder.filePath(QStringLiteral("chosen.pdf"));
    EXPECT_EQ(PdfTools::info(pdf, QStringLiteral("Pages")), QStringLiteral("1"));
    const QString text = PdfTools::text(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("260301-1"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("1,234.50"))) << text.toStdString();
    EXPECT_TRUE(window.totalLabel()->text().contains(QStringLiteral("1,234.50")));
    // A project invoice is saved only when the window closes.
    EXPECT_EQ(model->invoicesForProject(projectId).size(), 1);
}

struct ExportLanguageCase {
    const char* name;
    const char* language;
    // The three days' items as the invoice names them.
    const char* days[3];
};

void PrintTo(const ExportLanguageCase& sample, std::ostream* out)
{
    *out << sample.name;
}

class ExportLanguageTest : public InvoiceWindowControllerTest,
                           public ::testing::WithParamInterface<ExportLanguageCase> {};

// The language is changed on the settings tab and the invoice exported at once, the time tab never
// shown: the PDF names every day in the new language, and the rate typed for a day stays its own.
TEST_P(ExportLanguageTest, APdfExportedRightAfterALanguageChangeIsWhollyInThatLanguage)
{
    if (!PdfTools::available())
        GTEST_SKIP() << "poppler tools are not installed";
    ASSERT_TRUE(window.setupWithInvoice(newInvoice(projectId, uninvoicedDays(), InvoiceRecord::itemsModeAutomatic),
                                        history(projectId)));
    // Coming to the front makes the days' items, in English, while the settings tab is shown.
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    ASSERT_EQ(window.viewModel()->itemsCount(), 3);
    ASSERT_EQ(window.viewModel()->itemForRow(0)->name(), QStringLiteral("Monday, Mar 2, 2026"));
    InvoiceItemsTableModel& items = *time().itemsModel();
    ASSERT_TRUE(items.setData(items.index(2, InvoiceItemsTableModel::rateColumn), QStringLiteral("55.00")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.viewModel()->itemForRow(2)->rate() == money("55"); }));
    ASSERT_FALSE(time().isVisible());

    const int language = settings().languagePopup()->findData(QString::fromLatin1(GetParam().language),
                                                              InvoiceSettingsController::identifierRole);
    ASSERT_GE(language, 0);
    settings().languagePopup()->setCurrentIndex(language);
    QTemporaryDir folder;
    dialogs.queuePath(folder.filePath(QStringLiteral("invoice")));
    ASSERT_TRUE(window.onExportBtn());
    EXPECT_FALSE(time().isVisible());

    // Read as a reader of the PDF sees it: one line may hold a day's name or part of it.
    const QString text = PdfTools::text(folder.filePath(QStringLiteral("invoice.pdf"))).simplified();
    for (const char* day : GetParam().days)
        EXPECT_TRUE(text.contains(QString::fromUtf8(day))) << day << " in: " << text.toStdString();
    for (const char* english : {"Monday", "Tuesday", "Wednesday"})
        EXPECT_FALSE(text.contains(QString::fromLatin1(english))) << english;
    const InvoiceRecord record = window.createInvoiceFromInput();
    ASSERT_EQ(record.items().size(), 3);
    EXPECT_EQ(record.items()[0].name(), QString::fromUtf8(GetParam().days[0]));
    EXPECT_EQ(record.items()[0].rate(), money("40"));
    EXPECT_EQ(record.items()[2].rate(), money("55"));
}

INSTANTIATE_TEST_SUITE_P(
    InvoiceWindow, ExportLanguageTest,
    ::testing::Values(
        ExportLanguageCase{
            "German", "de_DE", {"Montag, März 2, 2026", "Dienstag, März 3, 2026", "Mittwoch, März 4, 2026"}},
        ExportLanguageCase{"Japanese", "ja_JP", {"月曜日, 3月 2, 2026", "火曜日, 3月 3, 2026", "水曜日, 3月 4, 2026"}},
        ExportLanguageCase{
            "SimplifiedChinese", "zh_Hans_CN", {"星期一, 3月 2, 2026", "星期二, 3月 3, 2026", "星期三, 3月 4, 2026"}}),
    TestNames::ByName());

TEST_F(InvoiceWindowControllerTest, AnEmptyNumberProposesInvoicePdf)
{
    ASSERT_TRUE(window.setupWithInvoice(newInvoice(-1, {}, InvoiceRecord::itemsModeManual), nullptr));
    settings().invoiceNumberField()->clear();
    EXPECT_FALSE(window.onExportBtn());
    ASSERT_EQ(dialogs.savePanelRequests().size(), 1);
    EXPECT_EQ(dialogs.savePanelRequests().first().proposedName, QStringLiteral("invoice.pdf"));
    EXPECT_FALSE(window.didExport());
}

// The number goes into the proposed file name as far as a file name can hold it.
struct ProposedNameCase {
    const char* name;
    const char* number;
    const char* proposed;
};

void PrintTo(const ProposedNameCase& sample, std::ostream* out)
{
    *out << sample.name;
}

class ProposedNameTest : public InvoiceWindowControllerTest, public ::testing::WithParamInterface<ProposedNameCase> {};

TEST_P(ProposedNameTest, IsSafeForAFileName)
{
    ASSERT_TRUE(window.setupWithInvoice(newInvoice(-1, {}, InvoiceRecord::itemsModeManual), nullptr));
    settings().invoiceNumberField()->setText(QString::fromUtf8(GetParam().number));
    EXPECT_FALSE(window.onExportBtn());
    ASSERT_EQ(dialogs.savePanelRequests().size(), 1);
    EXPECT_EQ(dialogs.savePanelRequests().first().proposedName, QString::fromUtf8(GetParam().proposed));
}

INSTANTIATE_TEST_SUITE_P(
    InvoiceWindow, ProposedNameTest,
    ::testing::Values(ProposedNameCase{"Plain", "260301-1", "260301-1.pdf"},
                      ProposedNameCase{"Slash", "2026/07", "2026-07.pdf"},
                      ProposedNameCase{"ColonAndQuotes", "INV 5: \"final\"", "INV 5- -final-.pdf"},
                      ProposedNameCase{"EveryRefusedCharacter", "a\\b*c?d<e>f|g:h", "a-b-c-d-e-f-g-h.pdf"},
                      ProposedNameCase{"RunsBecomeOneDash", "2026//07::x", "2026-07-x.pdf"},
                      ProposedNameCase{"LeadingDotsAndBlanks", " ..hidden", "hidden.pdf"},
                      ProposedNameCase{"TrailingDotsAndBlanks", "final. . ", "final.pdf"},
                      ProposedNameCase{"NothingLeft", "...", "invoice.pdf"},
                      ProposedNameCase{"OtherLettersStay", "Rechnung Nr. 5 – März", "Rechnung Nr. 5 – März.pdf"}),
    TestNames::ByName());

// A number longer than a file name may be: the name proposed keeps as much of it as 255 bytes
// (UTF-8) hold with ".pdf", cut between two characters as a reader sees them, and the invoice is
// exported under it.
class LongNumberNameTest : public InvoiceWindowControllerTest,
                           public ::testing::WithParamInterface<LongFileNameSample> {};

TEST_P(LongNumberNameTest, IsCutToWhatAFileNameHolds)
{
    ASSERT_TRUE(window.setupWithInvoice(newInvoice(-1, {}, InvoiceRecord::itemsModeManual), nullptr));
    settings().invoiceNumberField()->setText(GetParam().text());
    EXPECT_FALSE(window.onExportBtn());
    ASSERT_EQ(dialogs.savePanelRequests().size(), 1);
    const QString proposed = dialogs.savePanelRequests().first().proposedName;
    EXPECT_EQ(proposed, GetParam().keptName());
    EXPECT_LE(proposed.toUtf8().size(), 255);

    // Taken as it is by the desktop's save panel, the PDF is written under that name.
    QTemporaryDir folder;
    const std::unique_ptr<QFileDialog> panel =
        MessageBoxDialogs::createSavePanel(dialogs.savePanelRequests().last(), folder.path(), nullptr);
    ASSERT_EQ(panel->selectedFiles().size(), 1);
    const QString chosen = Dialogs::withAllowedSuffix(panel->selectedFiles().first(), {QStringLiteral("pdf")});
    EXPECT_EQ(chosen, folder.filePath(proposed));
    dialogs.queuePath(chosen);
    EXPECT_TRUE(window.onExportBtn());
    EXPECT_TRUE(dialogs.shownAlerts().isEmpty());
    EXPECT_GT(QFileInfo(chosen).size(), 0);
}

INSTANTIATE_TEST_SUITE_P(InvoiceWindow, LongNumberNameTest, ::testing::ValuesIn(longFileNameSamples()),
                         TestNames::ByName());

// The name proposed goes through the desktop's save panel as it is, and the PDF written there shows
// the number unchanged.
TEST_F(InvoiceWindowControllerTest, ANumberWithSlashesColonsAndQuotesIsSavedAndShownWhole)
{
    if (!PdfTools::available())
        GTEST_SKIP() << "poppler tools are not installed";
    const std::pair<const char*, const char*> numbers[] = {
        {"2026/07", "2026-07.pdf"}, {"INV:12", "INV-12.pdf"}, {"INV 5: \"final\"", "INV 5- -final-.pdf"}};
    QTemporaryDir folder;
    for (const auto& [number, fileName] : numbers) {
        SCOPED_TRACE(number);
        ASSERT_TRUE(window.setupWithInvoice(newInvoice(-1, {}, InvoiceRecord::itemsModeManual), nullptr));
        settings().invoiceNumberField()->setText(QString::fromUtf8(number));
        EXPECT_FALSE(window.onExportBtn());
        const std::unique_ptr<QFileDialog> panel =
            MessageBoxDialogs::createSavePanel(dialogs.savePanelRequests().last(), folder.path(), nullptr);
        ASSERT_EQ(panel->selectedFiles().size(), 1);
        const QString chosen = Dialogs::withAllowedSuffix(panel->selectedFiles().first(), {QStringLiteral("pdf")});
        EXPECT_EQ(chosen, folder.filePath(QString::fromUtf8(fileName)));

        dialogs.queuePath(chosen);
        ASSERT_TRUE(window.onExportBtn());
        EXPECT_TRUE(dialogs.shownAlerts().isEmpty());
        EXPECT_TRUE(PdfTools::text(chosen).contains(QString::fromUtf8(number))) << PdfTools::text(chosen).toStdString();
    }
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), 3);
}

// A field whose text the invoice does not use: how it came about, its name and the tab it is on.
enum class UnusableField { discountThatIsNoNumber, taxOutsideTheRangeOfItsNewType, rateThatIsNoNumber };

struct UnusableFieldCase {
    const char* name;
    UnusableField left;
    const char* field;
    int tab;
    const char* reasonKey;
};

void PrintTo(const UnusableFieldCase& sample, std::ostream* out)
{
    *out << sample.name;
}

class UnusableFieldTest : public InvoiceWindowControllerTest, public ::testing::WithParamInterface<UnusableFieldCase> {
protected:
    void leave(UnusableField field)
    {
        InvoiceItemsTableModel& items = *time().itemsModel();
        switch (field) {
        case UnusableField::discountThatIsNoNumber:
            settings().discountTypePopup()->selectItemWithTag(InvoiceRecord::amountTypeFixed);
            settings().discountField()->setText(QStringLiteral("12,5.0"));
            break;
        case UnusableField::taxOutsideTheRangeOfItsNewType:
            // A withholding tax of -15 % set to a fixed amount, whose range starts at 0.
            settings().firstTaxTypePopup()->selectItemWithTag(InvoiceRecord::amountTypePercent);
            settings().firstTaxField()->setValue(Decimal(-15));
            settings().firstTaxTypePopup()->selectItemWithTag(InvoiceRecord::amountTypeFixed);
            break;
        case UnusableField::rateThatIsNoNumber:
            ASSERT_TRUE(items.setData(items.index(0, InvoiceItemsTableModel::rateColumn), QStringLiteral("4o")));
            break;
        }
    }
};

// Exporting with such a field writes nothing and names the field, whose tab comes to the front;
// once the field is mended, the export writes the invoice with the value now typed.
TEST_P(UnusableFieldTest, ExportIsRefusedWithTheFieldNamedUntilItIsMended)
{
    const UnusableFieldCase& sample = GetParam();
    ASSERT_NO_FATAL_FAILURE(setupOneItemInvoice());
    window.onTabClicked(sample.tab == InvoiceWindowController::settingsTab ? InvoiceWindowController::timeTab
                                                                           : InvoiceWindowController::settingsTab);
    ASSERT_NO_FATAL_FAILURE(leave(sample.left));
    QTemporaryDir folder;
    dialogs.queuePath(folder.filePath(QStringLiteral("refused")));
    LogCapture log;

    EXPECT_FALSE(window.onExportBtn());
    EXPECT_TRUE(dialogs.savePanelRequests().isEmpty());
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files).isEmpty());
    EXPECT_FALSE(window.didExport());
    EXPECT_TRUE(model->findAllInvoices().isEmpty());
    ASSERT_EQ(dialogs.shownAlerts().size(), 1);
    const Alert& alert = dialogs.shownAlerts().first();
    EXPECT_EQ(alert.message, QStringLiteral("The invoice was not exported"));
    const QString field = QString::fromUtf8(sample.field);
    EXPECT_TRUE(alert.informativeText.startsWith(QStringLiteral("The field “%1” holds").arg(field)))
        << alert.informativeText.toStdString();
    EXPECT_TRUE(
        alert.informativeText.contains(Localizer::text(QString::fromLatin1(sample.reasonKey)).section(u'%', 0, 0)))
        << alert.informativeText.toStdString();
    EXPECT_EQ(window.tabSelection()->selectedSegment(), sample.tab);
    EXPECT_TRUE(log.contains(field.toStdString())) << log.text();
    // Nothing is taken from the field.
    const InvoiceRecord after = window.createInvoiceFromInput();
    EXPECT_EQ(after.discount(), Decimal(0));
    EXPECT_EQ(after.firstTax(), Decimal(0));
    ASSERT_EQ(after.items().size(), 1);
    EXPECT_EQ(after.items().first().rate(), money("40"));
}

INSTANTIATE_TEST_SUITE_P(
    InvoiceWindow, UnusableFieldTest,
    ::testing::Values(UnusableFieldCase{"DiscountThatIsNoNumber", UnusableField::discountThatIsNoNumber, "Discount",
                                        InvoiceWindowController::settingsTab, "common.number-field.unreadable"},
                      UnusableFieldCase{"TaxOutsideTheRangeOfItsNewType", UnusableField::taxOutsideTheRangeOfItsNewType,
                                        "Tax 1", InvoiceWindowController::settingsTab,
                                        "common.number-field.out-of-range"},
                      UnusableFieldCase{"RateThatIsNoNumber", UnusableField::rateThatIsNoNumber, "Rate of item 1",
                                        InvoiceWindowController::timeTab, "common.number-field.unreadable"}),
    TestNames::ByName{});

TEST_F(InvoiceWindowControllerTest, AFieldOutsideTheRangeOfItsNewTypeIsToldAndGivesNoValue)
{
    ASSERT_TRUE(window.setupWithInvoice(newInvoice(-1, {}, InvoiceRecord::itemsModeManual), nullptr));
    NumberTextField& tax = *settings().firstTaxField();
    settings().firstTaxTypePopup()->selectItemWithTag(InvoiceRecord::amountTypePercent);
    tax.setValue(Decimal(-15));
    EXPECT_EQ(window.createInvoiceFromInput().firstTax(), Decimal(-15));
    settings().firstTaxTypePopup()->selectItemWithTag(InvoiceRecord::amountTypeFixed);
    EXPECT_EQ(tax.text(), QStringLiteral("-15.00"));
    EXPECT_TRUE(tax.showsUnusable());
    EXPECT_EQ(tax.toolTip(), QStringLiteral("This number is not between 0 and 2,147,483,647, so it is not used."));
    EXPECT_EQ(window.createInvoiceFromInput().firstTax(), Decimal(0));
    // Back to a percentage, the same text is a tax again.
    settings().firstTaxTypePopup()->selectItemWithTag(InvoiceRecord::amountTypePercent);
    EXPECT_FALSE(tax.showsUnusable());
    EXPECT_EQ(window.createInvoiceFromInput().firstTax(), Decimal(-15));
}

TEST_F(InvoiceWindowControllerTest, AMendedDiscountIsExportedAsTyped)
{
    if (!PdfTools::available())
        GTEST_SKIP() << "poppler tools are not installed";
    ASSERT_NO_FATAL_FAILURE(setupOneItemInvoice());
    settings().discountTypePopup()->selectItemWithTag(InvoiceRecord::amountTypeFixed);
    settings().discountField()->setText(QStringLiteral("12,5.0"));
    QTemporaryDir folder;
    EXPECT_FALSE(window.onExportBtn());

    settings().discountField()->setText(QStringLiteral("12.5"));
    emit settings().discountField()->editingFinished();
    dialogs.queuePath(folder.filePath(QStringLiteral("mended")));
    ASSERT_TRUE(window.onExportBtn());
    const QString text = PdfTools::text(folder.filePath(QStringLiteral("mended.pdf")));
    EXPECT_TRUE(text.contains(QStringLiteral("12.50"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("27.50"))) << text.toStdString();
}

TEST_F(InvoiceWindowControllerTest, AFailedExportIsReportedAndCountsAsNoExport)
{
    ASSERT_TRUE(window.setupWithInvoice(newInvoice(-1, {}, InvoiceRecord::itemsModeManual), nullptr));
    QTemporaryDir folder;
    dialogs.queuePath(folder.filePath(QStringLiteral("missing/folder/out.pdf")));
    LogCapture log;
    EXPECT_FALSE(window.onExportBtn());
    EXPECT_FALSE(window.didExport());
    ASSERT_EQ(dialogs.shownAlerts().size(), 1);
    EXPECT_EQ(dialogs.shownAlerts().first().message, QStringLiteral("The invoice could not be exported"));
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("missing/folder/out.pdf"))));
    EXPECT_TRUE(model->findAllInvoices().isEmpty());
    EXPECT_FALSE(log.lines().isEmpty());

    // So closing still asks before the invoice is dropped.
    window.show();
    dialogs.queueAlertAnswer(AlertAnswer::secondButton);
    EXPECT_FALSE(window.close());
    EXPECT_EQ(dialogs.shownAlerts().size(), 2);
}

// ---- Time tab

TEST_F(InvoiceWindowControllerTest, AScrolledItemTableKeepsItsEdits)
{
    QList<InvoiceItem> items;
    for (int index = 0; index < 30; ++index)
        items << InvoiceItem(QStringLiteral("Item %1").arg(index), 3600, money("40"), true);
    InvoiceRecord start = InvoiceRecord::createEmptyTemplateForProjectId(-1, model->clock());
    start.setupInvoicedRanges({}, items, InvoiceRecord::itemsModeManual);
    start.seal();
    ASSERT_TRUE(window.setupWithInvoice(start, nullptr));
    window.viewModel()->saveEditedItems(items);
    window.timeController()->updateView();
    window.onTabClicked(InvoiceWindowController::timeTab);
    window.resize(980, 620);
    window.show();
    QTableView* table = time().invoiceItemsTable();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QAbstractItemModelTester tester(table->model(), QAbstractItemModelTester::FailureReportingMode::Warning);
    ASSERT_EQ(table->model()->rowCount(), 30);

    // Types a text into a cell's editor, as the user does, and ends the edit with Return; the
    // editor has gone once the text is in.
    const auto type = [table](int row, int column, const QString& text) {
        const QModelIndex index = table->model()->index(row, column);
        table->scrollTo(index);
        table->setCurrentIndex(index); // opens the editor
        if (!table->indexWidget(index))
            table->edit(index);
        auto* editor = qobject_cast<QLineEdit*>(table->indexWidget(index));
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !table->indexWidget(index); }));
    };
    type(0, InvoiceItemsTableModel::descriptionColumn, QStringLiteral("Design review"));
    type(29, InvoiceItemsTableModel::durationColumn, QStringLiteral("2:15"));
    type(28, InvoiceItemsTableModel::descriptionColumn, QStringLiteral("Hosting"));
    ASSERT_TRUE(QTest::qWaitFor([&] {
        const std::optional<InvoiceItem> last = window.viewModel()->itemForRow(29);
        return last && last->duration() == 2 * 3600 + 15 * 60;
    }));
    // The first row is far out of view now.
    EXPECT_FALSE(table->viewport()->rect().intersects(table->visualRect(table->model()->index(0, 0))));

    const InvoiceRecord input = window.createInvoiceFromInput();
    ASSERT_EQ(input.items().size(), 30);
    EXPECT_EQ(input.items()[0].name(), QStringLiteral("Design review"));
    EXPECT_EQ(input.items()[28].name(), QStringLiteral("Hosting"));
    EXPECT_EQ(input.items()[29].duration(), 2 * 3600 + 15 * 60);
    EXPECT_EQ(input.items()[29].position(), 29);
}

TEST_F(InvoiceWindowControllerTest, ARateTypedInTheTableIsReadExactly)
{
    ASSERT_NO_FATAL_FAILURE(setupOneItemInvoice());
    InvoiceItemsTableModel& items = *time().itemsModel();
    QAbstractItemModelTester tester(&items, QAbstractItemModelTester::FailureReportingMode::Warning);
    ASSERT_EQ(items.rowCount(), 1);
    EXPECT_EQ(items.index(0, InvoiceItemsTableModel::rateColumn).data().toString(), QStringLiteral("40.00"));
    ASSERT_TRUE(items.setData(items.index(0, InvoiceItemsTableModel::rateColumn), QStringLiteral("1234567.89")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.viewModel()->itemForRow(0)->rate() == money("1234567.89"); }));
    EXPECT_EQ(window.createInvoiceFromInput().items().first().rate(), money("1234567.89"));
    EXPECT_TRUE(window.totalLabel()->text().contains(QStringLiteral("1,234,567.89")));
}

TEST_F(InvoiceWindowControllerTest, ARateThatIsNoNumberStaysInItsCellToldAndTheItemKeepsItsRate)
{
    ASSERT_NO_FATAL_FAILURE(setupOneItemInvoice());
    window.onTabClicked(InvoiceWindowController::timeTab);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTableView* table = time().invoiceItemsTable();
    InvoiceItemsTableModel& items = *time().itemsModel();
    QAbstractItemModelTester tester(&items, QAbstractItemModelTester::FailureReportingMode::Warning);
    const QModelIndex rate = items.index(0, InvoiceItemsTableModel::rateColumn);
    const auto toldUnreadable = [&] {
        return rate.data(Qt::ForegroundRole).value<QColor>() == ThemeManager::sharedInstance().warningText() &&
               rate.data(Qt::ToolTipRole).toString() ==
                   Localizer::text(QStringLiteral("common.number-field.unreadable"));
    };

    // Typed into the cell's editor as the user does, the edit ended by a key or by the focus going
    // elsewhere.
    const auto type = [&](const QString& text, const std::function<void(QLineEdit&)>& end) {
        table->setCurrentIndex(rate);
        if (!table->indexWidget(rate))
            table->edit(rate);
        auto* editor = qobject_cast<QLineEdit*>(table->indexWidget(rate));
        ASSERT_NE(editor, nullptr);
        editor->setFocus();
        editor->selectAll();
        QTest::keyClicks(editor, text);
        end(*editor);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !table->indexWidget(rate); }));
        table->setCurrentIndex(QModelIndex());
    };
    type(QStringLiteral("4o"), [](QLineEdit& editor) { QTest::keyClick(&editor, Qt::Key_Tab); });
    EXPECT_EQ(rate.data().toString(), QStringLiteral("4o"));
    EXPECT_TRUE(toldUnreadable());
    EXPECT_EQ(window.createInvoiceFromInput().items().first().rate(), money("40"));
    EXPECT_TRUE(window.totalLabel()->text().contains(QStringLiteral("40.00")))
        << window.totalLabel()->text().toStdString();

    // A new row leaves the text where it was.
    time().onAddItemBtn();
    ASSERT_EQ(items.rowCount(), 2);
    EXPECT_EQ(rate.data().toString(), QStringLiteral("4o"));
    EXPECT_EQ(window.viewModel()->itemForRow(0)->rate(), money("40"));

    // A number mends it.
    type(QStringLiteral("45"), [](QLineEdit& editor) { QTest::keyClick(&editor, Qt::Key_Return); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.viewModel()->itemForRow(0)->rate() == money("45"); }));
    EXPECT_EQ(rate.data().toString(), QStringLiteral("45.00"));
    EXPECT_FALSE(rate.data(Qt::ForegroundRole).isValid());

    // Text left by moving the focus away is kept as well.
    type(QStringLiteral("x5"), [table](QLineEdit&) { table->setFocus(); });
    EXPECT_EQ(rate.data().toString(), QStringLiteral("x5"));
    EXPECT_TRUE(toldUnreadable());
    EXPECT_EQ(window.createInvoiceFromInput().items().first().rate(), money("45"));
}

// Items alike in every value the user sees, and how they came to be where they are: text that is no
// number, typed into one of them, stays on that item through every refresh.
struct AlikeItemsCase {
    const char* name;
    // Made in this order: description, duration and rate of each.
    QList<std::array<const char*, 3>> items;
    // The row the text is typed into, and a row removed afterwards (-1: none).
    int typedRow;
    int removedRow;
};

void PrintTo(const AlikeItemsCase& sample, std::ostream* out)
{
    *out << sample.name;
}

class AlikeItemsTest : public InvoiceWindowControllerTest, public ::testing::WithParamInterface<AlikeItemsCase> {
protected:
    // Adds an item with "Add item" and types its texts into the table, as the user does.
    void addItem(const std::array<const char*, 3>& texts)
    {
        InvoiceItemsTableModel& items = *time().itemsModel();
        time().onAddItemBtn();
        const int row = items.rowCount() - 1;
        ASSERT_TRUE(
            items.setData(items.index(row, InvoiceItemsTableModel::descriptionColumn), QString::fromUtf8(texts[0])));
        ASSERT_TRUE(
            items.setData(items.index(row, InvoiceItemsTableModel::durationColumn), QString::fromLatin1(texts[1])));
        ASSERT_TRUE(items.setData(items.index(row, InvoiceItemsTableModel::rateColumn), QString::fromLatin1(texts[2])));
        const qint64 duration = InvoiceItemsTableModel::durationFromText(QString::fromLatin1(texts[1]));
        ASSERT_TRUE(QTest::qWaitFor([&] {
            const std::optional<InvoiceItem> item = window.viewModel()->itemForRow(row);
            return item && item->duration() == duration && item->rate() == money(texts[2]);
        }));
    }

    static bool activate(QWidget& shown)
    {
        shown.show();
        shown.activateWindow();
        return QTest::qWaitForWindowActive(&shown);
    }
};

// In a new invoice without a project, "9y" is typed into the rate of the second of two items that
// look alike; the user turns to another window and back, which shows the items again. The text stays
// on the second item, the export names it, and the number typed over it there is that item's rate
// in the PDF, the first item keeping its own.
TEST_P(AlikeItemsTest, TextThatIsNoNumberStaysOnTheItemItWasTypedInto)
{
    if (!PdfTools::available())
        GTEST_SKIP() << "poppler tools are not installed";
    const AlikeItemsCase& sample = GetParam();
    ASSERT_TRUE(window.setupWithInvoice(newInvoice(-1, {}, InvoiceRecord::itemsModeManual), nullptr));
    window.onTabClicked(InvoiceWindowController::timeTab);
    ASSERT_TRUE(activate(window));
    InvoiceItemsTableModel& items = *time().itemsModel();
    QAbstractItemModelTester tester(&items, QAbstractItemModelTester::FailureReportingMode::Warning);
    for (const std::array<const char*, 3>& texts : sample.items)
        ASSERT_NO_FATAL_FAILURE(addItem(texts));
    ASSERT_TRUE(items.setData(items.index(sample.typedRow, InvoiceItemsTableModel::rateColumn), QStringLiteral("9y")));
    if (sample.removedRow >= 0)
        time().onRemoveItemAtRow(sample.removedRow);
    ASSERT_EQ(items.rowCount(), 2);
    QWidget mainWindow;
    mainWindow.resize(300, 200);
    ASSERT_TRUE(activate(mainWindow));
    ASSERT_TRUE(activate(window));

    const QModelIndex first = items.index(0, InvoiceItemsTableModel::rateColumn);
    const QModelIndex second = items.index(1, InvoiceItemsTableModel::rateColumn);
    EXPECT_EQ(first.data().toString(), QStringLiteral("100.00"));
    EXPECT_FALSE(first.data(Qt::ForegroundRole).isValid());
    EXPECT_EQ(second.data().toString(), QStringLiteral("9y"));
    EXPECT_EQ(second.data(Qt::ForegroundRole).value<QColor>(), ThemeManager::sharedInstance().warningText());

    // The export names the second item, and its rate has the keys once the message has gone.
    QTemporaryDir folder;
    EXPECT_FALSE(window.onExportBtn());
    ASSERT_EQ(dialogs.shownAlerts().size(), 1);
    EXPECT_TRUE(dialogs.shownAlerts().first().informativeText.startsWith(
        QStringLiteral("The field “Rate of item 2” holds “9y”")))
        << dialogs.shownAlerts().first().informativeText.toStdString();
    EXPECT_EQ(dialogs.alertOwners().first(), &window);
    QTableView* table = time().invoiceItemsTable();
    auto* editor = qobject_cast<QLineEdit*>(table->indexWidget(second));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(QApplication::focusWidget(), editor);
    EXPECT_EQ(editor->selectedText(), QStringLiteral("9y"));

    // What is typed there is the second item's rate.
    QTest::keyClicks(editor, QStringLiteral("80"));
    QTest::keyClick(editor, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.viewModel()->itemForRow(1)->rate() == money("80"); }));
    EXPECT_EQ(window.viewModel()->itemForRow(0)->rate(), money("100"));
    EXPECT_EQ(second.data().toString(), QStringLiteral("80.00"));
    EXPECT_FALSE(second.data(Qt::ForegroundRole).isValid());

    dialogs.queuePath(folder.filePath(QStringLiteral("mended")));
    ASSERT_TRUE(window.onExportBtn());
    // The items' rows in the PDF, each its description, time, rate and amount: 1 h at 100.00, then
    // 2 h at 80.00.
    const QString text = PdfTools::text(folder.filePath(QStringLiteral("mended.pdf"))).simplified();
    const QString description = QString::fromUtf8(sample.items.last()[0]);
    const QString lead = description.isEmpty() ? QString() : description + u' ';
    EXPECT_TRUE(text.contains(lead + QStringLiteral("01:00 € 100.00 € 100.00 ") + lead +
                              QStringLiteral("02:00 € 80.00 € 160.00 Total € 260.00")))
        << text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    InvoiceWindow, AlikeItemsTest,
    ::testing::Values(AlikeItemsCase{"WithoutDescriptions", {{"", "01:00", "100"}, {"", "02:00", "100"}}, 1, -1},
                      AlikeItemsCase{
                          "OfOneDescription", {{"Design", "01:00", "100"}, {"Design", "02:00", "100"}}, 1, -1},
                      AlikeItemsCase{"AfterAnItemBeforeThemWasRemoved",
                                     {{"", "05:00", "100"}, {"", "01:00", "100"}, {"", "02:00", "100"}},
                                     2,
                                     0}),
    TestNames::ByName{});

// The text goes with its item: removing that item leaves no other item red, and the export goes
// ahead with the items left.
TEST_F(InvoiceWindowControllerTest, TextThatIsNoNumberGoesWithItsItem)
{
    ASSERT_NO_FATAL_FAILURE(setupOneItemInvoice());
    time().onAddItemBtn();
    InvoiceItemsTableModel& items = *time().itemsModel();
    ASSERT_EQ(items.rowCount(), 2);
    ASSERT_EQ(window.viewModel()->itemForRow(1)->rate(), money("40"));
    ASSERT_TRUE(items.setData(items.index(0, InvoiceItemsTableModel::descriptionColumn), QString()));
    time().onAddItemBtn();
    // Three items of no description at 40 now; the text goes into the middle one, which is removed.
    ASSERT_TRUE(items.setData(items.index(1, InvoiceItemsTableModel::rateColumn), QStringLiteral("4o")));
    time().onRemoveItemAtRow(1);
    time().refresh();
    ASSERT_EQ(items.rowCount(), 2);
    for (int row = 0; row < items.rowCount(); ++row) {
        EXPECT_EQ(items.index(row, InvoiceItemsTableModel::rateColumn).data().toString(), QStringLiteral("40.00"));
        EXPECT_FALSE(items.index(row, InvoiceItemsTableModel::rateColumn).data(Qt::ForegroundRole).isValid());
    }
    EXPECT_FALSE(time().firstUnusableRateRow());
    QTemporaryDir folder;
    dialogs.queuePath(folder.filePath(QStringLiteral("out")));
    EXPECT_TRUE(window.onExportBtn());
    EXPECT_TRUE(dialogs.shownAlerts().isEmpty());
}

struct DurationTextCase {
    const char* name;
    const char* text;
    qint64 seconds;
};

void PrintTo(const DurationTextCase& sample, std::ostream* out)
{
    *out << sample.name;
}

std::string durationTextName(const ::testing::TestParamInfo<DurationTextCase>& info)
{
    return info.param.name;
}

class DurationTextTest : public ::testing::TestWithParam<DurationTextCase> {};

TEST_P(DurationTextTest, HoursAndMinutesNeedExactlyOneColon)
{
    EXPECT_EQ(InvoiceItemsTableModel::durationFromText(QString::fromLatin1(GetParam().text)), GetParam().seconds);
}

INSTANTIATE_TEST_SUITE_P(InvoiceWindow, DurationTextTest,
                         ::testing::Values(DurationTextCase{"HourAndAHalf", "1:30", 5400},
                                           DurationTextCase{"ManyHours", "100:05", 360300},
                                           DurationTextCase{"NoColon", "90", 0},
                                           DurationTextCase{"TwoColons", "1:30:00", 0},
                                           DurationTextCase{"Empty", "", 0}),
                         durationTextName);

struct DeltaCase {
    const char* name;
    const char* items;
    bool hint;
};

void PrintTo(const DeltaCase& sample, std::ostream* out)
{
    *out << sample.name;
}

std::string deltaName(const ::testing::TestParamInfo<DeltaCase>& info)
{
    return info.param.name;
}

class DeltaHintTest : public InvoiceWindowControllerTest, public ::testing::WithParamInterface<DeltaCase> {};

TEST_P(DeltaHintTest, ItemsThatMissTheSelectedDaysByHalfAnHourArePointedOut)
{
    // The first day holds 5 h; in manual mode it gives one item over that time.
    const QList<InvoiceRange> days = uninvoicedDays();
    ASSERT_TRUE(window.setupWithInvoice(newInvoice(projectId, days.mid(0, 1), InvoiceRecord::itemsModeManual),
                                        history(projectId)));
    time().updateView();
    InvoiceItemsTableModel& items = *time().itemsModel();
    ASSERT_EQ(items.rowCount(), 1);
    EXPECT_EQ(items.index(0, InvoiceItemsTableModel::durationColumn).data().toString(), QStringLiteral("05:00"));
    EXPECT_TRUE(time().bottomHint()->text().isEmpty());

    ASSERT_TRUE(
        items.setData(items.index(0, InvoiceItemsTableModel::durationColumn), QString::fromLatin1(GetParam().items)));
    const qint64 typed = InvoiceItemsTableModel::durationFromText(QString::fromLatin1(GetParam().items));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.viewModel()->itemsDuration() == typed; }));
    EXPECT_EQ(!time().bottomHint()->text().isEmpty(), GetParam().hint) << time().bottomHint()->text().toStdString();
}

INSTANTIATE_TEST_SUITE_P(InvoiceWindow, DeltaHintTest,
                         ::testing::Values(DeltaCase{"FortyMinutesShort", "04:20", true},
                                           DeltaCase{"TwentyNineMinutesShort", "04:31", false},
                                           DeltaCase{"HalfAnHourOver", "05:30", true}),
                         deltaName);

TEST_F(InvoiceWindowControllerTest, AutofillLeavesOnlyRatesEditableAndHidesTheDeleteColumn)
{
    const QList<InvoiceRange> days = uninvoicedDays();
    ASSERT_TRUE(
        window.setupWithInvoice(newInvoice(projectId, days, InvoiceRecord::itemsModeAutomatic), history(projectId)));
    time().updateView();
    InvoiceItemsTableModel& items = *time().itemsModel();
    QAbstractItemModelTester tester(&items, QAbstractItemModelTester::FailureReportingMode::Warning);
    ASSERT_EQ(items.rowCount(), 3);
    EXPECT_FALSE(items.flags(items.index(0, InvoiceItemsTableModel::descriptionColumn)) & Qt::ItemIsEditable);
    EXPECT_FALSE(items.flags(items.index(0, InvoiceItemsTableModel::durationColumn)) & Qt::ItemIsEditable);
    EXPECT_TRUE(items.flags(items.index(0, InvoiceItemsTableModel::rateColumn)) & Qt::ItemIsEditable);
    EXPECT_TRUE(time().invoiceItemsTable()->isColumnHidden(InvoiceItemsTableModel::deleteColumn));
    EXPECT_TRUE(time().autofillBtn()->isChecked());
    EXPECT_TRUE(time().addItemBtn()->isHidden());

    // Off: one item over the selected days, typed over freely.
    time().onAutofillBtn(false);
    ASSERT_EQ(items.rowCount(), 1);
    EXPECT_EQ(items.index(0, InvoiceItemsTableModel::descriptionColumn).data().toString(),
              QString::fromLatin1(InvoiceWindowViewModel::hoursWorkedItemName));
    EXPECT_EQ(items.index(0, InvoiceItemsTableModel::durationColumn).data().toString(), QStringLiteral("08:30"));
    EXPECT_TRUE(items.flags(items.index(0, InvoiceItemsTableModel::durationColumn)) & Qt::ItemIsEditable);
    EXPECT_FALSE(time().invoiceItemsTable()->isColumnHidden(InvoiceItemsTableModel::deleteColumn));
    time().onAddItemBtn();
    EXPECT_EQ(items.rowCount(), 2);
    time().onRemoveItemAtRow(0);
    ASSERT_EQ(items.rowCount(), 1);
    EXPECT_TRUE(items.index(0, InvoiceItemsTableModel::descriptionColumn).data().toString().isEmpty());
}

TEST_F(InvoiceWindowControllerTest, AFinalizedInvoiceShowsItsBilledDaysAndItemsReadOnly)
{
    const InvoiceRecord stored =
        storedInvoice(projectId, {InvoiceItem(QStringLiteral("Work"), 3600, money("40"), true)});
    ASSERT_TRUE(window.setupWithInvoice(stored, history(projectId)));
    time().refresh();
    InvoiceItemsTableModel& items = *time().itemsModel();
    ASSERT_EQ(items.rowCount(), 1);
    for (int column = 0; column < InvoiceItemsTableModel::columns; ++column)
        EXPECT_FALSE(items.flags(items.index(0, column)) & Qt::ItemIsEditable) << column;
    EXPECT_TRUE(time().autofillBtn()->isHidden());
    EXPECT_TRUE(time().addItemBtn()->isHidden());
    EXPECT_EQ(time().projectHistoryController()->viewModel()->mode(), ProjectHistoryViewModel::snapshotMode);
    EXPECT_FALSE(time().projectHistoryController()->viewModel()->selectionEnabled());
    EXPECT_EQ(time().historyHeader()->text(), QStringLiteral("Billed days"));
    EXPECT_FALSE(time().bottomHint()->text().isEmpty());
    EXPECT_FALSE(time().settingsWereChanged());
    EXPECT_EQ(window.createInvoiceFromInput().items(), stored.items());
}

} // namespace
