#pragma once

#include "core/money/Decimal.h"
#include "core/money/InvoiceRecord.h"

#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class ClickableImageView;
class Dialogs;
class InvoiceWindowViewModel;
class NumberTextField;
class OnlyDigitsFormatter;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class StyledButton;
class StyledCheckbox;
class StyledDatePicker;
class StyledPopUpButton;
class StyledTextField;

// The invoice window's settings tab: number, dates, sender, recipient, notes, logo, discount, two
// taxes, currency, language and style. It fills its inputs from the invoice being shown, keeps the
// shared view model told of the language and currency chosen, builds the record the inputs make,
// and says whether anything differs from the invoice it started from.
//
// Money values travel as exact decimal text between the record and the fields, in both directions.
class InvoiceSettingsController : public QWidget {
    Q_OBJECT
public:
    // The invoice languages, in the order the language menu lists them: name and code.
    static const QList<std::pair<QString, QString>>& languages();
    // Codes that stand out in the currency menu.
    static const QStringList& boldCurrencies();
    // The currency or language code of a menu item.
    static constexpr int identifierRole = Qt::UserRole + 8;

    explicit InvoiceSettingsController(Dialogs& dialogs, QWidget* parent = nullptr);

    // The shared view model (owned by the window); the currency menu is filled from it.
    void setViewModel(InvoiceWindowViewModel* viewModel);
    // Run after a value, menu or check box changed, so the window shows new figures.
    void setOnSettingsChanged(std::function<void()> callback) { m_onSettingsChanged = std::move(callback); }

    // Fills every input from the view model's starting invoice.
    void setup();
    // The record the inputs make (not sealed; its days and items are the window's to add).
    InvoiceRecord createInvoiceFromInput() const;
    bool settingsWereChanged() const;
    // The inputs that differ from the starting invoice, named for the log ("number", "recipient").
    QStringList changedSettings() const;

    void updateFieldsFormatting();
    void onSomethingChanged();
    void onLogoWellClicked();
    void onRemoveLogoBtn();
    // The field's exact value through its formatter; none for an empty field, the value held before
    // while its text is not usable.
    std::optional<Decimal> decimalNumberFromTextField(const QLineEdit* field) const;

    // An amount field whose text the invoice does not use (no number, or one outside the field's
    // range), with the caption it stands beside.
    struct UnusableAmount {
        NumberTextField* field;
        const OnlyDigitsFormatter* formatter;
        QString caption;
    };
    // The first such field of a type in use, in the order of the tab; none when every amount is used.
    std::optional<UnusableAmount> firstUnusableAmount() const;

    StyledTextField* invoiceNumberField() const { return m_invoiceNumberField; }
    StyledDatePicker* issueDatePicker() const { return m_issueDatePicker; }
    StyledDatePicker* payDueDatePicker() const { return m_payDueDatePicker; }
    QPlainTextEdit* fromInfoField() const { return m_fromInfoField; }
    QPlainTextEdit* toInfoField() const { return m_toInfoField; }
    QPlainTextEdit* notesField() const { return m_notesField; }
    ClickableImageView* logoWell() const { return m_logoWell; }
    // The picture in the well; null when it is empty.
    const QImage& logoImage() const { return m_logoImage; }
    void setLogoImage(const QImage& image);
    QLabel* wellHint() const { return m_wellHint; }
    StyledPopUpButton* discountTypePopup() const { return m_discountTypePopup; }
    NumberTextField* discountField() const { return m_discountField; }
    StyledPopUpButton* firstTaxTypePopup() const { return m_firstTaxTypePopup; }
    NumberTextField* firstTaxField() const { return m_firstTaxField; }
    StyledTextField* firstTaxNameField() const { return m_firstTaxNameField; }
    StyledPopUpButton* secondTaxTypePopup() const { return m_secondTaxTypePopup; }
    NumberTextField* secondTaxField() const { return m_secondTaxField; }
    StyledTextField* secondTaxNameField() const { return m_secondTaxNameField; }
    StyledPopUpButton* currencyPopup() const { return m_currencyPopup; }
    StyledCheckbox* useCurrencySpaceBtn() const { return m_useCurrencySpaceBtn; }
    StyledCheckbox* useCurrencyCodeBtn() const { return m_useCurrencyCodeBtn; }
    StyledPopUpButton* languagePopup() const { return m_languagePopup; }
    StyledCheckbox* useGrayscaleBtn() const { return m_useGrayscaleBtn; }

private:
    struct AmountInput {
        StyledPopUpButton* typePopup;
        NumberTextField* field;
        OnlyDigitsFormatter* formatter;
        StyledTextField* nameField; // none for the discount
        qint64 minPercent;
        const char* captionKey;
    };

    void populateCurrencyPopup();
    void populateLanguagePopup();
    void updateAmountFieldFormatting(const AmountInput& input);
    // The value a type and field give: zero for no type, an empty field or zero; the value held
    // before while the field holds text that is not usable.
    Decimal valueOf(const AmountInput& input) const;
    quint64 typeOf(const AmountInput& input) const;
    void fillAmount(const AmountInput& input, quint64 type, const Decimal& value);
    QString selectedCurrencyCode() const;
    QString selectedLanguageCode() const;
    static QString dayText(const StyledDatePicker* picker);
    void settingsChanged();

    Dialogs& m_dialogs;
    InvoiceWindowViewModel* m_viewModel = nullptr;
    StyledTextField* m_invoiceNumberField;
    StyledDatePicker* m_issueDatePicker;
    StyledDatePicker* m_payDueDatePicker;
    QPlainTextEdit* m_fromInfoField;
    QPlainTextEdit* m_toInfoField;
    QPlainTextEdit* m_notesField;
    ClickableImageView* m_logoWell;
    QLabel* m_wellHint;
    StyledButton* m_removeLogoBtn;
    QImage m_logoImage;
    StyledPopUpButton* m_discountTypePopup;
    NumberTextField* m_discountField;
    StyledPopUpButton* m_firstTaxTypePopup;
    NumberTextField* m_firstTaxField;
    StyledTextField* m_firstTaxNameField;
    StyledPopUpButton* m_secondTaxTypePopup;
    NumberTextField* m_secondTaxField;
    StyledTextField* m_secondTaxNameField;
    StyledPopUpButton* m_currencyPopup;
    StyledCheckbox* m_useCurrencySpaceBtn;
    StyledCheckbox* m_useCurrencyCodeBtn;
    StyledPopUpButton* m_languagePopup;
    StyledCheckbox* m_useGrayscaleBtn;
    AmountInput m_discount;
    AmountInput m_firstTax;
    AmountInput m_secondTax;
    // The tax names as setup filled them in, so a renamed tax counts as a change.
    QString m_setupFirstTaxName;
    QString m_setupSecondTaxName;
    bool m_settingUp = false;
    std::function<void()> m_onSettingsChanged;
};
