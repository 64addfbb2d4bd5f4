#include "core/money/CurrencyManager.h"

#include "core/Log.h"

#include <QFile>
#include <QJsonDocument>
#include <QLocale>

namespace {

const QString builtInTable = QStringLiteral(":/currencies/Currencies.json");
constexpr int unknownCurrencyFractionDigits = 2;
constexpr int groupSize = 3;

// Plain number text ("-1234.5") in the locale's separators ("-1.234,5" in German).
QString localizedNumber(const QString& plain, const QLocale& locale)
{
    const bool negative = plain.startsWith(u'-');
    const QString unsignedText = negative ? plain.mid(1) : plain;
    const qsizetype point = unsignedText.indexOf(u'.');
    const QString integerDigits = point < 0 ? unsignedText : unsignedText.left(point);
    const QString fraction = point < 0 ? QString() : unsignedText.mid(point + 1);

    QString grouped;
    for (qsizetype i = 0; i < integerDigits.size(); ++i) {
        if (i > 0 && (integerDigits.size() - i) % groupSize == 0)
            grouped += locale.groupSeparator();
        grouped += integerDigits.at(i);
    }
    QString text = negative ? locale.negativeSign() + grouped : grouped;
    if (!fraction.isEmpty())
        text += locale.decimalPoint() + fraction;
    return text;
}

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
    const QString plain = amount.rounded(digits, Decimal::Rounding::HalfEven).toString(digits);
    const QString separator = useSpace ? QStringLiteral(" ") : QString();
    return currencySymbol(code) + separator + localizedNumber(plain, QLocale());
}
