#pragma once

#include "core/money/Decimal.h"
#include "core/money/InvoiceItem.h"

#include <QList>
#include <QString>

#include <optional>

class Clock;

// An issued invoice, or the template from which a project's next invoice is prefilled.
//
// A record is built in two steps: a shell from the constructor, then the setup operations fill the
// rest; seal() then freezes it for good, and every later setup call is ignored. The store seals what
// it reads and the template builder seals what it builds, so records handed around never change.
class InvoiceRecord {
public:
    // Codes of the discount and tax types.
    static constexpr quint64 amountTypeNone = 1;
    static constexpr quint64 amountTypeFixed = 2;
    static constexpr quint64 amountTypePercent = 3;
    static constexpr quint64 amountTypeValueAddedTax = 4; // a percentage labelled as VAT when unnamed
    // Codes of itemsMode.
    static constexpr quint64 itemsModeManual = 1;
    static constexpr quint64 itemsModeAutomatic = 2; // one item per selected day
    // Codes of style.
    static constexpr quint64 styleBaseColours = 1;
    static constexpr quint64 styleGrayscale = 2;

    // A shell; id 0 or project id 0 is logged as wrong but kept. Not sealed.
    InvoiceRecord(qint32 databaseId, bool isTemplate, qint32 projectDatabaseId, bool isPaid);

    // The default template of a project: number and days from today, empty parties, no discount or
    // taxes, US dollars, English. Not sealed.
    static InvoiceRecord createEmptyTemplateForProjectId(qint32 projectId, const Clock& clock);
    // A sealed template for `projectId` prefilled from an earlier invoice: sender, logo, taxes,
    // currency, language, style and items mode follow the base; recipient and notes only when the
    // base belongs to the same project; the discount is reset and the days start today.
    static InvoiceRecord createTemplateForProjectId(qint32 projectId, const InvoiceRecord& base, qint32 databaseId,
                                                    bool keepNumber, const Clock& clock);

    // Setup operations: ignored once the record is sealed.
    void setupNumber(const QString& number, const QString& issueDay, const QString& payDueDay);
    // Absent (null) texts are stored as empty ones.
    void setupFromInfo(const QString& fromInfo, const QString& toInfo, const QString& notes);
    void setupLogoName(const std::optional<QString>& logoName);
    void setupDiscountType(quint64 discountType, const Decimal& discount);
    void setupFirstTaxType(quint64 firstTaxType, const Decimal& firstTax, const QString& firstTaxName);
    void setupSecondTaxType(quint64 secondTaxType, const Decimal& secondTax, const QString& secondTaxName);
    void setupInvoicedRanges(const QList<InvoiceRange>& ranges, const QList<InvoiceItem>& items, quint64 itemsMode);
    void setupCurrencyCode(const QString& currencyCode, bool useCurrencySpace, bool useCurrencyCode);
    void setupLanguageCode(const QString& languageCode, quint64 style);
    // Number "yyMMdd" of today in local time.
    void setDefaultNumber(const Clock& clock);
    // Issue day today, payment due 14 calendar days later ("yyyy-MM-dd", local time).
    void setDefaultDays(const Clock& clock);
    void seal() { m_sealed = true; }
    // The paid state changes apart from the sealed content, as the store changes it.
    void setPaid(bool paid) { m_isPaid = paid; }

    qint32 databaseId() const { return m_databaseId; }
    bool isTemplate() const { return m_isTemplate; }
    qint32 projectDatabaseId() const { return m_projectDatabaseId; }
    bool isPaid() const { return m_isPaid; }
    const QString& number() const { return m_number; }
    const QString& issueDay() const { return m_issueDay; }
    const QString& payDueDay() const { return m_payDueDay; }
    const QString& fromInfo() const { return m_fromInfo; }
    const QString& toInfo() const { return m_toInfo; }
    const QString& notes() const { return m_notes; }
    const std::optional<QString>& logoName() const { return m_logoName; }
    quint64 discountType() const { return m_discountType; }
    const Decimal& discount() const { return m_discount; }
    quint64 firstTaxType() const { return m_firstTaxType; }
    const Decimal& firstTax() const { return m_firstTax; }
    const QString& firstTaxName() const { return m_firstTaxName; }
    quint64 secondTaxType() const { return m_secondTaxType; }
    const Decimal& secondTax() const { return m_secondTax; }
    const QString& secondTaxName() const { return m_secondTaxName; }
    const QList<InvoiceRange>& ranges() const { return m_ranges; }
    const QList<InvoiceItem>& items() const { return m_items; }
    quint64 itemsMode() const { return m_itemsMode; }
    const QString& currencyCode() const { return m_currencyCode; }
    bool useCurrencySpace() const { return m_useCurrencySpace; }
    bool useCurrencyCode() const { return m_useCurrencyCode; }
    const QString& languageCode() const { return m_languageCode; }
    quint64 style() const { return m_style; }
    bool sealed() const { return m_sealed; }

    // Money. Each printed line (item amount, discount, each tax) is rounded with the currency's
    // rounding when one is given, and the total is the sum of those lines, so it never misses the
    // printed lines by a cent. Without a rounding every figure keeps full precision.
    Decimal calcSubtotal(const std::optional<DecimalRounding>& handler) const;
    Decimal calcDiscount(const std::optional<DecimalRounding>& handler) const;
    // One tax on the discounted subtotal: a fixed amount, or a percentage of it. Both taxes use the
    // same base; the second is not applied on top of the first.
    Decimal calcTax(const Decimal& tax, quint64 type, const std::optional<DecimalRounding>& handler) const;
    Decimal calcTaxes(const std::optional<DecimalRounding>& handler) const;
    Decimal calcTotal(const std::optional<DecimalRounding>& handler) const;

    bool operator==(const InvoiceRecord& other) const = default;

private:
    bool ignoredBecauseSealed() const;

    qint32 m_databaseId;
    bool m_isTemplate;
    qint32 m_projectDatabaseId;
    bool m_isPaid;
    QString m_number;
    QString m_issueDay;
    QString m_payDueDay;
    QString m_fromInfo;
    QString m_toInfo;
    QString m_notes;
    std::optional<QString> m_logoName;
    quint64 m_discountType = amountTypeNone;
    Decimal m_discount;
    quint64 m_firstTaxType = amountTypeNone;
    Decimal m_firstTax;
    QString m_firstTaxName;
    quint64 m_secondTaxType = amountTypeNone;
    Decimal m_secondTax;
    QString m_secondTaxName;
    QList<InvoiceRange> m_ranges;
    QList<InvoiceItem> m_items;
    quint64 m_itemsMode = itemsModeManual;
    QString m_currencyCode;
    bool m_useCurrencySpace = false;
    bool m_useCurrencyCode = false;
    QString m_languageCode;
    quint64 m_style = styleBaseColours;
    bool m_sealed = false;
};
