#include "core/money/CurrencyManager.h"

#include "core/Log.h"

#include <QFile>
#include <QJsonDocument>
#include <QLocale>

#include <unicode/locid.h>
#include <unicode/numberformatter.h>
#include <unicode/unistr.h>

#include <map>
#include <utility>

namespace {

const QString builtInTable = QStringLiteral(":/currencies/Currencies.json");
constexpr int unknownCurrencyFractionDigits = 2;

// A number formatter of ICU for a locale and a count of fraction digits, made once per thread and
// kept: making one costs several times what formatting with it does.
const icu::number::LocalizedNumberFormatter& numberFormatter(const QString& localeTag, int fractionDigits)
{
    thread_local std::map<std::pair<QString, int>, icu::number::LocalizedNumberFormatter> formatters;
    const std::pair<QString, int> key{localeTag, fractionDigits};
    auto found = formatters.find(key);
    if (found == formatters.end()) {
        UErrorCode status = U_ZERO_ERROR;
        const QByteArray tag = localeTag.toLatin1();
        icu::Locale locale = icu::Locale::forLanguageTag(icu::StringPiece(tag.constData(), int(tag.size())), status);
        if (U_FAILURE(status))
            locale = icu::Locale::getRoot();
        found = formatters
                    .emplace(key, icu::number::NumberFormatter::withLocale(locale)
                                      .precision(icu::number::Precision::fixedFraction(fractionDigits))
                                      .roundingMode(UNUM_ROUND_HALFEVEN))
                    .first;
    }
    return found->second;
}

// Plain number text ("-1234567.50", the fraction digits already as shown) written as the locale
// writes numbers: its digits, separators and grouping sizes ("-12,34,567.50" in India). ICU reads the
// decimal text itself, so no amount passes through binary floating point.
QString localizedNumber(const QString& plain, int fractionDigits, const QLocale& locale)
{
    const QByteArray digits = plain.toLatin1();
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString text = numberFormatter(locale.bcp47Name(), fractionDigits)
                                        .formatDecimal(icu::StringPiece(digits.constData(), int(digits.size())), status)
                                        .toString(status);
    if (U_FAILURE(status)) {
        Log::error(QStringLiteral("Can't write the amount %1 in the locale %2: %3")
                       .arg(plain, locale.bcp47Name(), QString::fromLatin1(u_errorName(status))));
        return plain;
    }
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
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
    return currencySymbol(code) + separator + localizedNumber(plain, digits, QLocale());
}
