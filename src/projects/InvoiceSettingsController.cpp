#include "projects/InvoiceSettingsController.h"

#include "core/Localizer.h"
#include "core/Log.h"
#include "core/Tools.h"
#include "platform/Dialogs.h"
#include "projects/InvoiceWindowViewModel.h"
#include "shell/kit/ClickableImageView.h"
#include "shell/kit/FrameTools.h"
#include "shell/kit/KitPainting.h"
#include "shell/kit/NumberTextField.h"
#include "shell/kit/OnlyDigitsFormatter.h"
#include "shell/kit/StyledButton.h"
#include "shell/kit/StyledCheckbox.h"
#include "shell/kit/StyledDatePicker.h"
#include "shell/kit/StyledPopUpButton.h"
#include "shell/kit/StyledTextField.h"
#include "shell/kit/ThemeManager.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include <limits>

namespace {

constexpr const char* dayFormat = "yyyy-MM-dd";
constexpr int amountMaxLength = 12;
constexpr int percentMaxLength = 5;
constexpr qint64 percentMaxValue = 99;
constexpr int percentFractionDigits = 2;
const QSize logoWellSize(240, 80);
constexpr const char* discountCaption = "invoice.settings.discount";
constexpr const char* firstTaxCaption = "invoice.settings.first-tax";
constexpr const char* secondTaxCaption = "invoice.settings.second-tax";
constexpr int fieldWidth = 300;

QLabel* caption(const QString& key, QWidget* parent)
{
    auto* label = new QLabel(Localizer::text(key), parent);
    label->setFont(KitPainting::controlFont(13));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, ThemeManager::sharedInstance().generalText());
    label->setPalette(palette);
    return label;
}

QPlainTextEdit* textArea(int lines, QWidget* parent)
{
    auto* area = new QPlainTextEdit(parent);
    area->setFont(KitPainting::controlFont(13));
    area->setTabChangesFocus(true);
    const int lineHeight = QFontMetrics(area->font()).lineSpacing();
    area->setFixedSize(fieldWidth, lines * lineHeight + 12);
    QPalette palette = area->palette();
    palette.setColor(QPalette::Base, ThemeManager::sharedInstance().uiItemBackground());
    palette.setColor(QPalette::Text, ThemeManager::sharedInstance().generalText());
    area->setPalette(palette);
    return area;
}

StyledPopUpButton* typePopup(QWidget* parent)
{
    auto* popup = new StyledPopUpButton(parent);
    popup->addItemWithTag(Localizer::text(QStringLiteral("invoice.settings.type.none")), InvoiceRecord::amountTypeNone);
    popup->addItemWithTag(Localizer::text(QStringLiteral("invoice.settings.type.amount")),
                          InvoiceRecord::amountTypeFixed);
    popup->addItemWithTag(Localizer::text(QStringLiteral("invoice.settings.type.percent")),
                          InvoiceRecord::amountTypePercent);
    popup->setFixedWidth(110);
    return popup;
}

OnlyDigitsFormatter* amountFormatter(QObject* parent)
{
    auto* formatter = new OnlyDigitsFormatter(parent);
    formatter->setGeneratesDecimalNumbers(true);
    formatter->setUsesGroupingSeparator(true);
    // Ten million or a tax of -10 % is longer than the fields' own limits.
    formatter->setLengthHoldsRange(true);
    return formatter;
}

} // namespace

const QList<std::pair<QString, QString>>& InvoiceSettingsController::languages()
{
    static const QList<std::pair<QString, QString>> list{
        {QStringLiteral("Chinese (Simp.)"), QStringLiteral("zh_Hans_CN")},
        {QStringLiteral("Chinese (Trad.)"), QStringLiteral("zh_Hant_HK")},
        {QStringLiteral("Danish"), QStringLiteral("da_DK")},
        {QStringLiteral("Dutch"), QStringLiteral("nl_NL")},
        {QStringLiteral("English"), QStringLiteral("en_US")},
        {QStringLiteral("Finnish"), QStringLiteral("fi_FI")},
        {QStringLiteral("French"), QStringLiteral("fr_FR")},
        {QStringLiteral("German"), QStringLiteral("de_DE")},
        {QStringLiteral("Indonesian"), QStringLiteral("id_ID")},
        {QStringLiteral("Italian"), QStringLiteral("it_IT")},
        {QStringLiteral("Japanese"), QStringLiteral("ja_JP")},
        {QStringLiteral("Norwegian"), QStringLiteral("nb_NO")},
        {QStringLiteral("Polish"), QStringLiteral("pl_PL")},
        {QStringLiteral("Portuguese"), QStringLiteral("pt_BR")},
        {QStringLiteral("Russian"), QStringLiteral("ru_RU")},
        {QStringLiteral("Spanish"), QStringLiteral("es_419")},
        {QStringLiteral("Swedish"), QStringLiteral("sv_SE")},
        {QStringLiteral("Ukrainian"), QStringLiteral("uk_UA")},
    };
    return list;
}

const QStringList& InvoiceSettingsController::boldCurrencies()
{
    static const QStringList codes{QStringLiteral("USD"), QStringLiteral("EUR"), QStringLiteral("JPY"),
                                   QStringLiteral("GBP"), QStringLiteral("AUD"), QStringLiteral("CAD"),
                                   QStringLiteral("CHF"), QStringLiteral("CNY")};
    return codes;
}

InvoiceSettingsController::InvoiceSettingsController(Dialogs& dialogs, QWidget* parent)
    : QWidget(parent), m_dialogs(dialogs), m_invoiceNumberField(new StyledTextField(this)),
      m_issueDatePicker(new StyledDatePicker(this)), m_payDueDatePicker(new StyledDatePicker(this)),
      m_fromInfoField(textArea(5, this)), m_toInfoField(textArea(5, this)), m_notesField(textArea(4, this)),
      m_logoWell(new ClickableImageView(this)), m_wellHint(new QLabel(m_logoWell)),
      m_removeLogoBtn(new StyledButton(this)), m_discountTypePopup(typePopup(this)),
      m_discountField(new NumberTextField(this)), m_firstTaxTypePopup(typePopup(this)),
      m_firstTaxField(new NumberTextField(this)), m_firstTaxNameField(new StyledTextField(this)),
      m_secondTaxTypePopup(typePopup(this)), m_secondTaxField(new NumberTextField(this)),
      m_secondTaxNameField(new StyledTextField(this)), m_currencyPopup(new StyledPopUpButton(this)),
      m_useCurrencySpaceBtn(
          new StyledCheckbox(Localizer::text(QStringLiteral("invoice.settings.use-currency-space")), this)),
      m_useCurrencyCodeBtn(
          new StyledCheckbox(Localizer::text(QStringLiteral("invoice.settings.use-currency-code")), this)),
      m_languagePopup(new StyledPopUpButton(this)),
      m_useGrayscaleBtn(new StyledCheckbox(Localizer::text(QStringLiteral("invoice.settings.grayscale")), this)),
      m_discount{m_discountTypePopup, m_discountField, amountFormatter(this), nullptr, 0, discountCaption},
      m_firstTax{m_firstTaxTypePopup, m_firstTaxField,  amountFormatter(this),
                 m_firstTaxNameField, -percentMaxValue, firstTaxCaption},
      m_secondTax{m_secondTaxTypePopup, m_secondTaxField, amountFormatter(this),
                  m_secondTaxNameField, -percentMaxValue, secondTaxCaption}
{
    setProperty("identifier", QStringLiteral("invoice-settings-view"));
    FrameTools::applyClearBackground(*this);

    // The well: a framed box showing the logo, with a hint while it is empty.
    m_logoWell->setFixedSize(logoWellSize);
    m_logoWell->setAlignment(Qt::AlignCenter);
    m_logoWell->setFrameShape(QFrame::Box);
    m_logoWell->setCursor(Qt::PointingHandCursor);
    m_wellHint->setText(Localizer::text(QStringLiteral("invoice.settings.logo.hint")));
    m_wellHint->setAlignment(Qt::AlignCenter);
    m_wellHint->setGeometry(QRect(QPoint(0, 0), logoWellSize));
    QPalette hintPalette = m_wellHint->palette();
    hintPalette.setColor(QPalette::WindowText, ThemeManager::sharedInstance().secondaryText());
    m_wellHint->setPalette(hintPalette);
    m_removeLogoBtn->setIdentifier(QStringLiteral("invoice.settings.logo.remove"));
    connect(m_logoWell, &ClickableImageView::clicked, this, &InvoiceSettingsController::onLogoWellClicked);
    connect(m_removeLogoBtn, &QAbstractButton::clicked, this, &InvoiceSettingsController::onRemoveLogoBtn);

    m_issueDatePicker->setLocale(QLocale());
    m_payDueDatePicker->setLocale(QLocale());
    m_firstTaxNameField->setPlaceholderText(Localizer::text(QStringLiteral("invoice.settings.tax-name.placeholder")));
    m_secondTaxNameField->setPlaceholderText(Localizer::text(QStringLiteral("invoice.settings.tax-name.placeholder")));
    for (const AmountInput* input : {&m_discount, &m_firstTax, &m_secondTax}) {
        input->field->setValidator(input->formatter);
        input->field->setFixedWidth(130);
        connect(input->field, &QLineEdit::editingFinished, this, &InvoiceSettingsController::settingsChanged);
        connect(input->typePopup, &QComboBox::currentIndexChanged, this,
                &InvoiceSettingsController::onSomethingChanged);
    }
    populateLanguagePopup();
    connect(m_currencyPopup, &QComboBox::currentIndexChanged, this, &InvoiceSettingsController::onSomethingChanged);
    connect(m_languagePopup, &QComboBox::currentIndexChanged, this, &InvoiceSettingsController::onSomethingChanged);
    for (StyledCheckbox* box : {m_useCurrencySpaceBtn, m_useCurrencyCodeBtn, m_useGrayscaleBtn})
        connect(box, &QAbstractButton::toggled, this, &InvoiceSettingsController::onSomethingChanged);
    m_invoiceNumberField->setFixedWidth(fieldWidth);
    m_currencyPopup->setFixedWidth(110);
    m_languagePopup->setFixedWidth(180);

    // Two columns of their own, so each keeps its own row heights.
    auto* columns = new QHBoxLayout(this);
    columns->setContentsMargins(24, 16, 24, 16);
    columns->setSpacing(36);
    auto* left = new QGridLayout;
    auto* right = new QGridLayout;
    for (QGridLayout* grid : {left, right}) {
        grid->setHorizontalSpacing(12);
        grid->setVerticalSpacing(8);
        columns->addLayout(grid);
    }
    columns->addStretch(1);
    int row = 0;
    const auto addLeft = [&](const char* key, QWidget* input) {
        left->addWidget(caption(QString::fromLatin1(key), this), row, 0, Qt::AlignRight | Qt::AlignTop);
        left->addWidget(input, row++, 1, Qt::AlignLeft | Qt::AlignTop);
    };
    addLeft("invoice.settings.number", m_invoiceNumberField);
    addLeft("invoice.settings.issue-day", m_issueDatePicker);
    addLeft("invoice.settings.pay-due-day", m_payDueDatePicker);
    addLeft("invoice.settings.from", m_fromInfoField);
    addLeft("invoice.settings.to", m_toInfoField);
    addLeft("invoice.settings.notes", m_notesField);
    left->setRowStretch(row, 1);

    row = 0;
    const auto addRight = [&](const char* key, const QList<QWidget*>& inputs) {
        if (key)
            right->addWidget(caption(QString::fromLatin1(key), this), row, 0, Qt::AlignRight | Qt::AlignTop);
        auto* line = new QHBoxLayout;
        line->setSpacing(8);
        for (QWidget* input : inputs)
            line->addWidget(input);
        line->addStretch(1);
        right->addLayout(line, row++, 1, Qt::AlignTop);
    };
    auto* logo = new QWidget(this);
    auto* logoLayout = new QVBoxLayout(logo);
    logoLayout->setContentsMargins(0, 0, 0, 0);
    logoLayout->setSpacing(6);
    logoLayout->addWidget(m_logoWell);
    logoLayout->addWidget(m_removeLogoBtn, 0, Qt::AlignLeft);
    addRight("invoice.settings.logo", {logo});
    addRight(discountCaption, {m_discountTypePopup, m_discountField});
    addRight(firstTaxCaption, {m_firstTaxTypePopup, m_firstTaxField, m_firstTaxNameField});
    addRight(secondTaxCaption, {m_secondTaxTypePopup, m_secondTaxField, m_secondTaxNameField});
    right->setRowMinimumHeight(row++, 10);
    addRight("invoice.settings.currency", {m_currencyPopup});
    addRight(nullptr, {m_useCurrencySpaceBtn});
    addRight(nullptr, {m_useCurrencyCodeBtn});
    right->setRowMinimumHeight(row++, 10);
    addRight("invoice.settings.language", {m_languagePopup});
    addRight(nullptr, {m_useGrayscaleBtn});
    right->setRowStretch(row, 1);
    setLogoImage(QImage());
}

void InvoiceSettingsController::setViewModel(InvoiceWindowViewModel* viewModel)
{
    m_viewModel = viewModel;
    populateCurrencyPopup();
}

void InvoiceSettingsController::populateCurrencyPopup()
{
    m_settingUp = true;
    m_currencyPopup->clear();
    if (m_viewModel) {
        QFont bold = m_currencyPopup->font();
        bold.setWeight(QFont::DemiBold);
        for (const QString& code : m_viewModel->currencyCodes()) {
            m_currencyPopup->addItem(code);
            m_currencyPopup->setItemData(m_currencyPopup->count() - 1, code, identifierRole);
            if (boldCurrencies().contains(code))
                m_currencyPopup->setItemData(m_currencyPopup->count() - 1, bold, Qt::FontRole);
        }
    }
    m_currencyPopup->setCurrentIndex(m_currencyPopup->findText(QLocale().currencySymbol(QLocale::CurrencyIsoCode)));
    m_settingUp = false;
}

void InvoiceSettingsController::populateLanguagePopup()
{
    m_languagePopup->clear();
    for (const auto& [name, code] : languages()) {
        m_languagePopup->addItem(QStringLiteral("%1  ").arg(name));
        m_languagePopup->setItemData(m_languagePopup->count() - 1, code, identifierRole);
    }
}

void InvoiceSettingsController::setLogoImage(const QImage& image)
{
    m_logoImage = image;
    if (image.isNull()) {
        m_logoWell->setPixmap(QPixmap());
    } else {
        const QSize inside = logoWellSize - QSize(8, 8);
        m_logoWell->setPixmap(QPixmap::fromImage(image.scaled(inside, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    }
    m_wellHint->setVisible(image.isNull());
    m_removeLogoBtn->setEnabled(!image.isNull());
}

void InvoiceSettingsController::setup()
{
    if (!m_viewModel || !m_viewModel->initialInvoiceRecord()) {
        Log::error(QStringLiteral("Invoice record is nil!"));
        return;
    }
    const InvoiceRecord& record = *m_viewModel->initialInvoiceRecord();
    m_settingUp = true;
    m_invoiceNumberField->setText(m_viewModel->generatedNumber());
    m_issueDatePicker->setDate(QDate::fromString(record.issueDay(), QString::fromLatin1(dayFormat)));
    m_payDueDatePicker->setDate(QDate::fromString(record.payDueDay(), QString::fromLatin1(dayFormat)));
    m_fromInfoField->setPlainText(record.fromInfo());
    m_toInfoField->setPlainText(record.toInfo());
    m_notesField->setPlainText(record.notes());
    setLogoImage(m_viewModel->logo());

    // Type and value are set before the fields are formatted, so the value is shown in its type's form.
    fillAmount(m_discount, record.discountType(), record.discount());
    fillAmount(m_firstTax, record.firstTaxType(), record.firstTax());
    fillAmount(m_secondTax, record.secondTaxType(), record.secondTax());
    m_firstTaxNameField->setText(record.firstTaxName().isEmpty()
                                     ? InvoiceWindowViewModel::taxNameForLanguageCode(record.languageCode())
                                     : record.firstTaxName());
    m_secondTaxNameField->setText(record.secondTaxName());
    m_setupFirstTaxName = m_firstTaxNameField->text();
    m_setupSecondTaxName = m_secondTaxNameField->text();

    m_currencyPopup->setCurrentIndex(m_currencyPopup->findText(record.currencyCode()));
    m_useCurrencySpaceBtn->setChecked(record.useCurrencySpace());
    m_useCurrencyCodeBtn->setChecked(record.useCurrencyCode());
    m_languagePopup->setCurrentIndex(m_languagePopup->findData(record.languageCode(), identifierRole));
    m_useGrayscaleBtn->setChecked(record.style() == InvoiceRecord::styleGrayscale);
    updateFieldsFormatting();
    m_settingUp = false;
}

void InvoiceSettingsController::fillAmount(const AmountInput& input, quint64 type, const Decimal& value)
{
    // A stored VAT is a percentage: it is offered, and saved again, as one.
    const quint64 shown = type == InvoiceRecord::amountTypeValueAddedTax ? InvoiceRecord::amountTypePercent : type;
    input.typePopup->selectItemWithTag(qint64(shown));
    if (shown == InvoiceRecord::amountTypePercent) {
        input.formatter->setMinimumFractionDigits(percentFractionDigits);
        input.formatter->setMaximumFractionDigits(percentFractionDigits);
    } else if (m_viewModel) {
        input.formatter->setMinimumFractionDigits(m_viewModel->currencyFractionDigits());
        input.formatter->setMaximumFractionDigits(m_viewModel->currencyFractionDigits());
    }
    input.field->setValue(value);
}

void InvoiceSettingsController::updateFieldsFormatting()
{
    for (const AmountInput* input : {&m_discount, &m_firstTax, &m_secondTax})
        updateAmountFieldFormatting(*input);
}

void InvoiceSettingsController::updateAmountFieldFormatting(const AmountInput& input)
{
    // The value as it stands, read with the formatting it was typed in, to be shown (or refused) in
    // the type's own.
    const std::optional<Decimal> current = input.field->shownValue();
    const quint64 type = typeOf(input);
    const bool enabled = type != InvoiceRecord::amountTypeNone;
    input.field->setEnabled(enabled);
    if (input.nameField)
        input.nameField->setEnabled(enabled);
    if (!enabled) {
        input.field->clear();
        return;
    }
    OnlyDigitsFormatter& formatter = *input.formatter;
    std::optional<Decimal> value = current;
    if (type == InvoiceRecord::amountTypeFixed) {
        const int digits = m_viewModel ? m_viewModel->currencyFractionDigits() : 2;
        formatter.setMaxLength(amountMaxLength);
        formatter.setMinValue(0);
        formatter.setMaxValue(std::numeric_limits<qint32>::max());
        formatter.setMinimumFractionDigits(digits);
        formatter.setMaximumFractionDigits(digits);
    } else {
        formatter.setMaxLength(percentMaxLength);
        formatter.setMinValue(input.minPercent);
        formatter.setMaxValue(percentMaxValue);
        formatter.setMinimumFractionDigits(percentFractionDigits);
        formatter.setMaximumFractionDigits(percentFractionDigits);
        if (value && *value > Decimal(percentMaxValue))
            value = Decimal(0);
    }
    if (value)
        input.field->replaceValue(*value);
}

quint64 InvoiceSettingsController::typeOf(const AmountInput& input) const
{
    return quint64(input.typePopup->selectedTag().value_or(qint64(InvoiceRecord::amountTypeNone)));
}

std::optional<Decimal> InvoiceSettingsController::decimalNumberFromTextField(const QLineEdit* field) const
{
    const auto* number = qobject_cast<const NumberTextField*>(field);
    return number ? number->value() : std::nullopt;
}

std::optional<InvoiceSettingsController::UnusableAmount> InvoiceSettingsController::firstUnusableAmount() const
{
    for (const AmountInput* input : {&m_discount, &m_firstTax, &m_secondTax}) {
        if (typeOf(*input) != InvoiceRecord::amountTypeNone && input->field->holdsUnusableText())
            return UnusableAmount{input->field, input->formatter,
                                  Localizer::text(QString::fromLatin1(input->captionKey))};
    }
    return std::nullopt;
}

Decimal InvoiceSettingsController::valueOf(const AmountInput& input) const
{
    if (typeOf(input) == InvoiceRecord::amountTypeNone)
        return Decimal(0);
    return decimalNumberFromTextField(input.field).value_or(Decimal(0));
}

QString InvoiceSettingsController::selectedCurrencyCode() const
{
    return m_currencyPopup->currentData(identifierRole).toString();
}

QString InvoiceSettingsController::selectedLanguageCode() const
{
    return m_languagePopup->currentData(identifierRole).toString();
}

QString InvoiceSettingsController::dayText(const StyledDatePicker* picker)
{
    return picker->date().toString(QString::fromLatin1(dayFormat));
}

void InvoiceSettingsController::onSomethingChanged()
{
    if (m_settingUp || !m_viewModel)
        return;
    const QString language = selectedLanguageCode();
    if (language != m_viewModel->selectedLanguageCode()) {
        // A default tax name follows the language; a name the user typed stays.
        if (m_firstTaxNameField->text() ==
            InvoiceWindowViewModel::taxNameForLanguageCode(m_viewModel->selectedLanguageCode()))
            m_firstTaxNameField->setText(InvoiceWindowViewModel::taxNameForLanguageCode(language));
        m_viewModel->setSelectedLanguageCode(language);
    }
    m_viewModel->setSelectedCurrencyCode(m_currencyPopup->currentText());
    m_viewModel->setUseCurrencySpace(m_useCurrencySpaceBtn->isChecked());
    updateFieldsFormatting();
    settingsChanged();
}

void InvoiceSettingsController::settingsChanged()
{
    if (!m_settingUp && m_onSettingsChanged)
        m_onSettingsChanged();
}

void InvoiceSettingsController::onLogoWellClicked()
{
    QStringList types;
    for (const QByteArray& format : QImageReader::supportedImageFormats())
        types << QString::fromLatin1(format);
    const std::optional<QString> path = m_dialogs.openFileSelectionPanel(types);
    if (!path)
        return;
    QImageReader reader(*path);
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    if (image.isNull()) {
        Log::error(QStringLiteral("Can't read the logo %1: %2").arg(*path, reader.errorString()));
        return;
    }
    setLogoImage(image);
}

void InvoiceSettingsController::onRemoveLogoBtn()
{
    setLogoImage(QImage());
}

InvoiceRecord InvoiceSettingsController::createInvoiceFromInput() const
{
    const std::optional<InvoiceRecord> start = m_viewModel ? m_viewModel->initialInvoiceRecord() : std::nullopt;
    if (!start)
        Log::error(QStringLiteral("Invoice record is nil!"));
    InvoiceRecord record(start ? start->databaseId() : -1, false, start ? start->projectDatabaseId() : -1,
                         start && start->isPaid());
    record.setupNumber(m_invoiceNumberField->text(), dayText(m_issueDatePicker), dayText(m_payDueDatePicker));
    const int maxLines = m_viewModel ? int(m_viewModel->maxLines()) : 5;
    const int maxNoteLines = m_viewModel ? int(m_viewModel->maxNoteLines()) : 8;
    record.setupFromInfo(Tools::stringByTrimmingToLineCount(m_fromInfoField->toPlainText(), maxLines),
                         Tools::stringByTrimmingToLineCount(m_toInfoField->toPlainText(), maxLines),
                         Tools::stringByTrimmingToLineCount(m_notesField->toPlainText(), maxNoteLines));
    record.setupDiscountType(typeOf(m_discount), valueOf(m_discount));
    record.setupFirstTaxType(typeOf(m_firstTax), valueOf(m_firstTax), m_firstTaxNameField->text());
    record.setupSecondTaxType(typeOf(m_secondTax), valueOf(m_secondTax), m_secondTaxNameField->text());
    record.setupCurrencyCode(m_viewModel ? m_viewModel->selectedCurrencyCode() : selectedCurrencyCode(),
                             m_useCurrencySpaceBtn->isChecked(), m_useCurrencyCodeBtn->isChecked());
    record.setupLanguageCode(m_viewModel ? m_viewModel->selectedLanguageCode() : selectedLanguageCode(),
                             m_useGrayscaleBtn->isChecked() ? InvoiceRecord::styleGrayscale
                                                            : InvoiceRecord::styleBaseColours);
    return record;
}

QStringList InvoiceSettingsController::changedSettings() const
{
    if (!m_viewModel || !m_viewModel->initialInvoiceRecord())
        return {};
    const InvoiceRecord& start = *m_viewModel->initialInvoiceRecord();
    const auto amountChanged = [this](const AmountInput& input, quint64 type, const Decimal& value) {
        const quint64 startType =
            type == InvoiceRecord::amountTypeValueAddedTax ? InvoiceRecord::amountTypePercent : type;
        // Text typed that is not usable is unsaved work too, though it gives no value.
        return typeOf(input) != startType || valueOf(input) != value || input.field->holdsUnusableText();
    };
    const std::pair<const char*, bool> inputs[] = {
        {"number", m_invoiceNumberField->text() != m_viewModel->generatedNumber()},
        {"issue day", dayText(m_issueDatePicker) != start.issueDay()},
        {"due day", dayText(m_payDueDatePicker) != start.payDueDay()},
        {"sender", m_fromInfoField->toPlainText() != start.fromInfo()},
        {"recipient", m_toInfoField->toPlainText() != start.toInfo()},
        {"notes", m_notesField->toPlainText() != start.notes()},
        {"logo", m_viewModel->logoWasChanged(m_logoImage)},
        {"discount", amountChanged(m_discount, start.discountType(), start.discount())},
        {"first tax", amountChanged(m_firstTax, start.firstTaxType(), start.firstTax())},
        {"first tax name", m_firstTaxNameField->text() != m_setupFirstTaxName},
        {"second tax", amountChanged(m_secondTax, start.secondTaxType(), start.secondTax())},
        {"second tax name", m_secondTaxNameField->text() != m_setupSecondTaxName},
        {"currency", selectedCurrencyCode() != start.currencyCode()},
        {"currency spacing", m_useCurrencySpaceBtn->isChecked() != start.useCurrencySpace()},
        {"currency code", m_useCurrencyCodeBtn->isChecked() != start.useCurrencyCode()},
        {"language", selectedLanguageCode() != start.languageCode()},
        {"style", m_useGrayscaleBtn->isChecked() != (start.style() == InvoiceRecord::styleGrayscale)},
    };
    QStringList changed;
    for (const auto& [input, differs] : inputs) {
        if (differs)
            changed.append(QString::fromLatin1(input));
    }
    return changed;
}

bool InvoiceSettingsController::settingsWereChanged() const
{
    return !changedSettings().isEmpty();
}
