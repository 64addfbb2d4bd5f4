#include "core/money/InvoiceRecord.h"

#include "core/Clock.h"
#include "core/Log.h"

#include <QDateTime>

namespace {

constexpr int payDueDays = 14;

QDate today(const Clock& clock)
{
    return QDateTime::fromSecsSinceEpoch(clock.now()).toLocalTime().date();
}

QString dayText(const QDate& day)
{
    return day.toString(QStringLiteral("yyyy-MM-dd"));
}

QString emptyWhenNull(const QString& text)
{
    return text.isNull() ? QStringLiteral("") : text;
}

Decimal roundedWith(const Decimal& value, const std::optional<DecimalRounding>& handler)
{
    return handler ? handler->apply(value) : value;
}

} // namespace

InvoiceRecord::InvoiceRecord(qint32 databaseId, bool isTemplate, qint32 projectDatabaseId, bool isPaid)
    : m_databaseId(databaseId), m_isTemplate(isTemplate), m_projectDatabaseId(projectDatabaseId), m_isPaid(isPaid)
{
    if (databaseId == 0)
        Log::error(QStringLiteral("Wrong invoice DB id!"));
    else if (projectDatabaseId == 0)
        Log::error(QStringLiteral("Wrong invoice project DB id!"));
}

InvoiceRecord InvoiceRecord::createEmptyTemplateForProjectId(qint32 projectId, const Clock& clock)
{
    if (projectId == 0)
        Log::error(QStringLiteral("Wrong invoice template project DB id!"));
    InvoiceRecord record(-1, true, projectId, false);
    record.setDefaultNumber(clock);
    record.setDefaultDays(clock);
    record.setupFromInfo(QString(), QString(), QString());
    record.setupLogoName(std::nullopt);
    record.setupDiscountType(amountTypeNone, Decimal());
    record.setupFirstTaxType(amountTypeNone, Decimal(), QString());
    record.setupSecondTaxType(amountTypeNone, Decimal(), QString());
    record.setupInvoicedRanges({}, {}, projectId > 0 ? itemsModeAutomatic : itemsModeManual);
    record.setupCurrencyCode(QStringLiteral("USD"), false, false);
    record.setupLanguageCode(QStringLiteral("en_US"), styleBaseColours);
    return record;
}

InvoiceRecord InvoiceRecord::createTemplateForProjectId(qint32 projectId, const InvoiceRecord& base, qint32 databaseId,
                                                        bool keepNumber, const Clock& clock)
{
    InvoiceRecord record(databaseId, true, projectId, false);
    record.setDefaultNumber(clock);
    record.setDefaultDays(clock);
    if (keepNumber && !base.number().isEmpty())
        record.setupNumber(base.number(), record.issueDay(), record.payDueDay());

    const bool sameProject = base.projectDatabaseId() == projectId;
    record.setupFromInfo(base.fromInfo(), sameProject ? base.toInfo() : QString(),
                         sameProject ? base.notes() : QString());
    record.setupLogoName(base.logoName());
    record.setupDiscountType(amountTypeNone, Decimal());
    record.setupFirstTaxType(base.firstTaxType(), base.firstTax(), base.firstTaxName());
    record.setupSecondTaxType(base.secondTaxType(), base.secondTax(), base.secondTaxName());
    record.setupInvoicedRanges({}, {}, projectId < 1 ? itemsModeManual : base.itemsMode());
    record.setupCurrencyCode(base.currencyCode(), base.useCurrencySpace(), base.useCurrencyCode());
    record.setupLanguageCode(base.languageCode(), base.style());
    record.seal();
    return record;
}

bool InvoiceRecord::ignoredBecauseSealed() const
{
    if (m_sealed)
        Log::warn(QStringLiteral("Ignored a change of the sealed invoice record %1").arg(m_databaseId));
    return m_sealed;
}

void InvoiceRecord::setupNumber(const QString& number, const QString& issueDay, const QString& payDueDay)
{
    if (ignoredBecauseSealed())
        return;
    m_number = number;
    m_issueDay = issueDay;
    m_payDueDay = payDueDay;
}

void InvoiceRecord::setupFromInfo(const QString& fromInfo, const QString& toInfo, const QString& notes)
{
    if (ignoredBecauseSealed())
        return;
    m_fromInfo = emptyWhenNull(fromInfo);
    m_toInfo = emptyWhenNull(toInfo);
    m_notes = emptyWhenNull(notes);
}

void InvoiceRecord::setupLogoName(const std::optional<QString>& logoName)
{
    if (ignoredBecauseSealed())
        return;
    m_logoName = logoName;
}

void InvoiceRecord::setupDiscountType(quint64 discountType, const Decimal& discount)
{
    if (ignoredBecauseSealed())
        return;
    m_discountType = discountType;
    m_discount = discount;
}

void InvoiceRecord::setupFirstTaxType(quint64 firstTaxType, const Decimal& firstTax, const QString& firstTaxName)
{
    if (ignoredBecauseSealed())
        return;
    m_firstTaxType = firstTaxType;
    m_firstTax = firstTax;
    m_firstTaxName = emptyWhenNull(firstTaxName);
}

void InvoiceRecord::setupSecondTaxType(quint64 secondTaxType, const Decimal& secondTax, const QString& secondTaxName)
{
    if (ignoredBecauseSealed())
        return;
    m_secondTaxType = secondTaxType;
    m_secondTax = secondTax;
    m_secondTaxName = emptyWhenNull(secondTaxName);
}

void InvoiceRecord::setupInvoicedRanges(const QList<InvoiceRange>& ranges, const QList<InvoiceItem>& items,
                                        quint64 itemsMode)
{
    if (ignoredBecauseSealed())
        return;
    m_ranges = ranges;
    m_items = items;
    m_itemsMode = itemsMode;
}

void InvoiceRecord::setupCurrencyCode(const QString& currencyCode, bool useCurrencySpace, bool useCurrencyCode)
{
    if (ignoredBecauseSealed())
        return;
    m_currencyCode = currencyCode;
    m_useCurrencySpace = useCurrencySpace;
    m_useCurrencyCode = useCurrencyCode;
}

void InvoiceRecord::setupLanguageCode(const QString& languageCode, quint64 style)
{
    if (ignoredBecauseSealed())
        return;
    m_languageCode = languageCode;
    m_style = style;
}

void InvoiceRecord::setDefaultNumber(const Clock& clock)
{
    if (ignoredBecauseSealed())
        return;
    m_number = today(clock).toString(QStringLiteral("yyMMdd"));
}

void InvoiceRecord::setDefaultDays(const Clock& clock)
{
    if (ignoredBecauseSealed())
        return;
    const QDate day = today(clock);
    m_issueDay = dayText(day);
    m_payDueDay = dayText(day.addDays(payDueDays));
}

Decimal InvoiceRecord::calcSubtotal(const std::optional<DecimalRounding>& handler) const
{
    Decimal subtotal;
    for (const InvoiceItem& item : m_items)
        subtotal += item.calcAmount(handler);
    return subtotal;
}

Decimal InvoiceRecord::calcDiscount(const std::optional<DecimalRounding>& handler) const
{
    switch (m_discountType) {
    case amountTypeFixed:
        return roundedWith(m_discount, handler);
    case amountTypePercent:
        return roundedWith(calcSubtotal(handler) * m_discount.movePointLeft(2), handler);
    default:
        return Decimal();
    }
}

Decimal InvoiceRecord::calcTax(const Decimal& tax, quint64 type, const std::optional<DecimalRounding>& handler) const
{
    switch (type) {
    case amountTypeFixed:
        return roundedWith(tax, handler);
    case amountTypePercent:
    case amountTypeValueAddedTax:
        return roundedWith((calcSubtotal(handler) - calcDiscount(handler)) * tax.movePointLeft(2), handler);
    default:
        return Decimal();
    }
}

Decimal InvoiceRecord::calcTaxes(const std::optional<DecimalRounding>& handler) const
{
    return calcTax(m_firstTax, m_firstTaxType, handler) + calcTax(m_secondTax, m_secondTaxType, handler);
}

Decimal InvoiceRecord::calcTotal(const std::optional<DecimalRounding>& handler) const
{
    return calcSubtotal(handler) - calcDiscount(handler) + calcTaxes(handler);
}
