#include "core/money/CurrencyManager.h"

#include "core/Log.h"
#include "core/money/LocalizedNumberFormat.h"

#include <QFile>
#include <QJsonDocument>
#include <QLocale>

namespace {

const QString builtInTable = QStringLiteral(":/currencies/Currencies.json");
constexpr int unknownCurrencyFractionDigits = 2;

} // namespace

CurrencyManager::CurrencyManager() : CurrencyManager(builtInTable) {}

CurrencyManager::CurrencyManager(const QString& tablePath)
{
    load(tablePath);
}

void CurrencyManager::load(const QString& tablePath)
{
    QFile file(tablePath);
    if (!file.open(QIODevice::ReadOnly)) {
        Log::error(QStringLiteral("Can't read the currency table %1: %2").arg(tablePath, file.errorString()));
        return;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (!document.isObject()) {
        Log::error(
            QStringLiteral("The currency table %1 is not a JSON object: %2").arg(tablePath, parseError.errorString()));
        return;
    }
    const QJsonObject table = document.object();
    for (auto it = table.begin(); it != table.end(); ++it) {
        if (it.value().isObject())
            m_currencies.insert(it.key(), it.value().toObject());
    }
    m_sortedCurrencyCodes = m_currencies.keys();
    m_sortedCurrencyCodes.sort(Qt::CaseInsensitive);
}

int CurrencyManager::currencyFractionDigits(const QString& code) const
{
    const auto it = m_currencies.constFind(code);
    if (it == m_currencies.constEnd()) {
        Log::error(QStringLiteral("Unknown currency code \"%1\", using %2 fraction digits")
                       .arg(code)
                       .arg(unknownCurrencyFractionDigits));
        return unknownCurrencyFractionDigits;
    }
    return it->value(QStringLiteral("decimal_digits")).toInt(0);
}

QString CurrencyManager::currencySymbol(const QString& code) const
{
    const QString symbol = m_currencies.value(code).value(QStringLiteral("symbol_native")).toString();
    return symbol.isEmpty() ? code : symbol;
}

std::optional<DecimalRounding> CurrencyManager::decimalHandlerForCurrency(const QString& code)
{
    if (code.isEmpty()) {
        Log::error(QStringLiteral("Can't get decimal handler - currency code is nil!"));
        return std::nullopt;
    }
    auto it = m_decimalHandlers.find(code);
    if (it == m_decimalHandlers.end())
        it = m_decimalHandlers.insert(
            code, DecimalRounding{currencyFractionDigits(code), Decimal::Rounding::HalfAwayFromZero});
    return *it;
}

QString CurrencyManager::displayStringFromDecimal(const Decimal& amount, const QString& code, bool useSpace) const
{
    if (code.isEmpty())
        Log::error(QStringLiteral("Can't create display string, currency code is nil!"));
    const int digits = code.isEmpty() ? unknownCurrencyFractionDigits : currencyFractionDigits(code);
    const QString separator = useSpace ? QStringLiteral(" ") : QString();
    const LocalizedNumberFormat::Style style{digits, digits, Decimal::Rounding::HalfEven, true};
    return currencySymbol(code) + separator + LocalizedNumberFormat::format(amount, style, QLocale());
}
