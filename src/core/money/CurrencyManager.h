#pragma once

#include "core/money/Decimal.h"

#include <QHash>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

// The currency table shipped with the program (ISO 4217 code -> native symbol and fraction digits),
// and what invoices need of it: how amounts are rounded and shown in a currency.
class CurrencyManager {
public:
    // Reads the built-in table; a table that cannot be read is logged and leaves no currencies.
    CurrencyManager();
    // Reads the table from another JSON file of the same shape (tests, or a table shipped elsewhere).
    explicit CurrencyManager(const QString& tablePath);

    // Every code of the table, sorted without regard to letter case.
    const QStringList& sortedCurrencyCodes() const { return m_sortedCurrencyCodes; }
    bool hasCurrency(const QString& code) const { return m_currencies.contains(code); }
    // Digits after the decimal point in the currency. A code the table does not know is logged and
    // gets 2, the most common value, so amounts are never cut to whole units by mistake.
    int currencyFractionDigits(const QString& code) const;
    // The symbol written before amounts; the code itself for a currency the table does not know.
    QString currencySymbol(const QString& code) const;

    // Plain rounding (halves away from zero) to the currency's fraction digits, made once per code.
    // An empty code is logged and gives none: arithmetic then runs without rounding.
    std::optional<DecimalRounding> decimalHandlerForCurrency(const QString& code);

    // The amount as shown on screens and invoices: the native symbol, a blank when useSpace is set,
    // then the number as the current locale writes numbers (its digits, separators and grouping
    // sizes) with the currency's fraction digits (halves to even). The symbol stands first also for
    // negative amounts ("$-5.00").
    QString displayStringFromDecimal(const Decimal& amount, const QString& code, bool useSpace) const;

private:
    void load(const QString& tablePath);

    QHash<QString, QJsonObject> m_currencies;
    QStringList m_sortedCurrencyCodes;
    QHash<QString, DecimalRounding> m_decimalHandlers;
};
