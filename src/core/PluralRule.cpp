#include "core/PluralRule.h"

#include "core/Log.h"

#include <unicode/locid.h>
#include <unicode/plurrule.h>
#include <unicode/unistr.h>

PluralRule::PluralRule(const QString& languageCode)
{
    UErrorCode status = U_ZERO_ERROR;
    m_rules.reset(icu::PluralRules::forLocale(icu::Locale(languageCode.toLatin1().constData()), status));
    if (U_FAILURE(status)) {
        m_rules.reset();
        Log::error(QStringLiteral("No plural rule for %1 (%2): every count takes the form \"other\"")
                       .arg(languageCode, QString::fromLatin1(u_errorName(status))));
    }
}

PluralRule::~PluralRule() = default;

QString PluralRule::category(qint64 count) const
{
    if (!m_rules)
        return QStringLiteral("other");
    // Counts are whole numbers: a double holds every one a text will meet exactly.
    const icu::UnicodeString name = m_rules->select(static_cast<double>(count));
    return QString(reinterpret_cast<const QChar*>(name.getBuffer()), name.length());
}
