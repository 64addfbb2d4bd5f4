#include "core/money/InvoiceItem.h"

#include "core/Log.h"

#include <QHash>

namespace {

constexpr qint64 secondsPerMinute = 60;
constexpr qint64 secondsPerHour = 3600;
constexpr int hoursFractionDigits = 2;

} // namespace

InvoiceItem::InvoiceItem(std::optional<QString> name, qint64 duration, std::optional<Decimal> rate, bool isManual)
    : m_name(std::move(name)), m_duration(duration), m_rate(rate.value_or(Decimal())), m_isManual(isManual)
{
    if (!m_name)
        Log::error(QStringLiteral("Nil invoice item name!"));
}

qint64 InvoiceItem::duration() const
{
    const qint64 remainder = m_duration % secondsPerMinute; // carries the sign of the duration
    return remainder > 0 ? m_duration - remainder + secondsPerMinute : m_duration;
}

Decimal InvoiceItem::billedHours() const
{
    // Computed on integers, never through a float printed in the process locale.
    return Decimal(duration())
        .divided(Decimal(secondsPerHour), hoursFractionDigits, Decimal::Rounding::HalfAwayFromZero);
}

Decimal InvoiceItem::calcAmount(const std::optional<DecimalRounding>& handler) const
{
    const Decimal amount = m_rate * billedHours();
    return handler ? handler->apply(amount) : amount;
}

std::optional<Decimal> InvoiceItem::mostUsedRateAmongItems(const QList<InvoiceItem>& items)
{
    QList<Decimal> ratesInOrder;
    QHash<Decimal, int> counts;
    for (const InvoiceItem& item : items) {
        if (item.rate().integerPart().isZero())
            continue;
        if (!counts.contains(item.rate()))
            ratesInOrder.append(item.rate());
        ++counts[item.rate()];
    }
    std::optional<Decimal> best;
    int bestCount = 0;
    for (const Decimal& rate : ratesInOrder) {
        if (counts.value(rate) > bestCount) {
            best = rate;
            bestCount = counts.value(rate);
        }
    }
    return best;
}
