#pragma once

#include <QString>

#include <unicode/uversion.h>

#include <memory>

U_NAMESPACE_BEGIN
class PluralRules;
U_NAMESPACE_END

// How a language's counted words change with the count, by the language's own rule (CLDR's, through
// ICU): the category a count falls in, one of "zero", "one", "two", "few", "many" and "other".
// English says "1 minute" but "0 minutes", French "0 minute", Russian "21 минута", "22 минуты" and
// "25 минут"; Japanese has one form for every count.
class PluralRule {
public:
    // A language code such as "en", "de_DE" or "zh_Hans_CN". A language without a rule of its own
    // has "other" alone.
    explicit PluralRule(const QString& languageCode);
    ~PluralRule();
    PluralRule(const PluralRule&) = delete;
    PluralRule& operator=(const PluralRule&) = delete;

    QString category(qint64 count) const;

private:
    std::unique_ptr<icu::PluralRules> m_rules;
};
