#pragma once

#include "core/money/Decimal.h"
#include "core/money/InvoiceItem.h"
#include "core/money/InvoiceRecord.h"
#include "core/totals/ProjectTotals.h"
#include "shell/base/CommonViewModel.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The state of the one invoice the invoice window edits or shows: the record it started from, how
// its items are made (typed by the user, or one per selected day), the items made so far, and the
// language, currency and logo chosen for it. It proposes rates and the invoice number, names the
// window, and saves and exports the result.
//
// A stored project invoice that has items is finalized: its items are its own and cannot change.
class InvoiceWindowViewModel : public CommonViewModel {
    Q_OBJECT
public:
    // The name of the one item of a manual invoice made from the selected days.
    static constexpr const char* hoursWorkedItemName = "Hours worked";
    // Day items are named by their date in the invoice's language.
    static constexpr const char* dayItemPattern = "dddd, MMM d, yyyy";

    explicit InvoiceWindowViewModel(Model& model, QObject* parent = nullptr);

    // Starts editing a record (a template for a new invoice, or a stored invoice): takes its logo,
    // currency, language and items mode, and forgets the items and days of the one before.
    void setInitialInvoiceRecord(const std::optional<InvoiceRecord>& record);
    const std::optional<InvoiceRecord>& initialInvoiceRecord() const { return m_initialInvoiceRecord; }

    // 1 manual, 2 one item per selected day; a change forgets the items made so far.
    quint64 itemsMode() const { return m_itemsMode; }
    void setItemsMode(quint64 mode);

    bool isProjectInvoice() const;
    bool isFinalized() const;
    bool isAutofilling() const { return m_itemsMode == InvoiceRecord::itemsModeAutomatic; }

    // The finalized invoice's own items, else the items made in the editor (none until made).
    std::optional<QList<InvoiceItem>> invoiceItems() const;
    // The key of each of invoiceItems(), in their order. An item keeps its key for as long as it is
    // in the window, through every refresh, whatever items come, go or are made again around it; no
    // other item ever takes it, in this invoice or the next one shown. Items equal in every value
    // still differ by their keys.
    QList<quint64> invoiceItemKeys() const;
    qsizetype itemsCount() const;
    std::optional<InvoiceItem> itemForRow(qsizetype row) const;
    // Billed seconds of the items, each rounded up to whole minutes.
    qint64 itemsDuration() const;
    // The days the last autofill used.
    const std::optional<QList<ProjectTotals>>& selectedTotals() const { return m_selectedTotals; }

    // Manual items; in another mode each only logs.
    void addManualItem();
    void addManualItemFromTotals(const QList<ProjectTotals>& days);
    void removeManualItemAtRow(qsizetype row);
    // Takes the items as the table shows them, row for row the items it was given, so each keeps its
    // key (a list of another length gets new keys). Rates below 1 count as not given: such items get
    // the rate most items use, when that rate is 1 or more.
    void saveEditedItems(const QList<InvoiceItem>& items);
    // One item per day, named by its date in the invoice's language. A day that keeps its name keeps
    // its key and the rate the user gave it; new days take the rate most items had, else the
    // project's rate.
    void autofillItemsFromTotals(const std::optional<QList<ProjectTotals>>& days);

    // The project's default rate; none when it has none.
    std::optional<Decimal> findDefaultRate();
    // The invoice's number: a stored one's own, or for a template its number followed by the next
    // free counter ("260310-3").
    QString generatedNumber();
    QString numberForTemplateInvoice(const InvoiceRecord& record);
    QString windowName();

    // Saves the edited record over the starting one: a template gives a new invoice, a stored invoice
    // is changed. A logo that differs from the starting one is stored as a new file first. The
    // record must not be sealed yet; it is sealed here. False when the store refused it.
    bool overwriteCurrentInvoiceRecordWith(InvoiceRecord record, const QImage& logo);
    bool exportInvoice(const InvoiceRecord& record, const QImage& logo, const QString& path);

    static QImage loadLogo(const std::optional<QString>& name);
    std::optional<QString> saveLogo(const QImage& image) const;
    // Whether the picture differs from the starting record's logo (one missing, or other pixels).
    bool logoWasChanged(const QImage& image) const;
    const QImage& logo() const { return m_logo; }

    static QString taxNameForLanguageCode(const QString& languageCode);
    QString displayStringFromDecimal(const Decimal& amount, bool useSpace) const;

    qint64 maxLines() const;
    qint64 maxNoteLines() const;
    QStringList currencyCodes() const;
    int currencyFractionDigits() const;
    std::optional<DecimalRounding> decimalHandler() const;

    const QString& selectedLanguageCode() const { return m_selectedLanguageCode; }
    // Takes the invoice's language. The items named by their day follow it at once, each keeping its
    // rate, duration and place, so whatever is exported next is wholly in that language.
    void setSelectedLanguageCode(const QString& code);
    const QString& selectedCurrencyCode() const { return m_selectedCurrencyCode; }
    void setSelectedCurrencyCode(const QString& code) { m_selectedCurrencyCode = code; }
    bool useCurrencySpace() const { return m_useCurrencySpace; }
    void setUseCurrencySpace(bool useSpace) { m_useCurrencySpace = useSpace; }

signals:
    // The items took new names (the invoice's language changed): a table that shows them, and from
    // which they are read back, must take them again.
    void invoiceItemsRenamed();

private:
    bool inManualMode(const char* operation) const;
    // Items made in the editor and their keys, replaced together.
    void setCreatedItems(const QList<InvoiceItem>& items, const QList<quint64>& keys);
    quint64 newItemKey() { return m_nextItemKey++; }
    QList<quint64> newItemKeys(qsizetype count);
    // Names the items of the selected days, made in the language before, in the invoice's language.
    // False when no item was renamed.
    bool renameDayItems(const QString& languageBefore);

    std::optional<InvoiceRecord> m_initialInvoiceRecord;
    quint64 m_itemsMode = 0;
    std::optional<QList<InvoiceItem>> m_createdInvoiceItems;
    // The keys of the items made in the editor, in their order.
    QList<quint64> m_createdItemKeys;
    // The keys of the starting record's items (a finalized invoice shows those).
    QList<quint64> m_initialItemKeys;
    // Never given twice while the window lives, so nothing typed into an item that went, or into an
    // invoice shown before, finds its way to another item.
    quint64 m_nextItemKey = 1;
    std::optional<QList<ProjectTotals>> m_selectedTotals;
    QString m_selectedLanguageCode;
    QString m_selectedCurrencyCode;
    bool m_useCurrencySpace = false;
    QImage m_logo;
};
