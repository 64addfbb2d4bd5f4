#include "core/records/RuleRegex.h"

#include "core/Log.h"

#include <unicode/regex.h>
#include <unicode/unistr.h>

namespace {

icu::UnicodeString unicodeString(const QString& text)
{
    return icu::UnicodeString(reinterpret_cast<const UChar*>(text.constData()), static_cast<int32_t>(text.size()));
}

} // namespace

RuleRegex::RuleRegex(const QString& pattern, int timeLimit) : m_pattern(pattern), m_timeLimit(timeLimit) {}

RuleRegex::~RuleRegex() = default;

void RuleRegex::compile()
{
    m_compiled = true;
    UErrorCode status = U_ZERO_ERROR;
    auto matcher = std::make_unique<icu::RegexMatcher>(unicodeString(m_pattern), 0, status);
    if (U_SUCCESS(status))
        matcher->setTimeLimit(m_timeLimit, status);
    if (U_FAILURE(status)) {
        Log::error(QStringLiteral("Rule pattern does not compile, it matches nothing: %1 (%2)")
                       .arg(m_pattern, QString::fromLatin1(u_errorName(status))));
        return;
    }
    m_matcher = std::move(matcher);
}

bool RuleRegex::search(const QString& text)
{
    std::lock_guard lock(m_mutex);
    if (!m_compiled)
        compile();
    if (!m_matcher)
        return false;

    // The matcher keeps a reference to its input, so the input lives here until the matcher lets go of it.
    const icu::UnicodeString input = unicodeString(text);
    m_matcher->reset(input);
    UErrorCode status = U_ZERO_ERROR;
    const bool found = m_matcher->find(0, status);
    static const icu::UnicodeString noInput;
    m_matcher->reset(noInput);
    if (U_FAILURE(status)) {
        if (!m_timeoutLogged) {
            m_timeoutLogged = true;
            Log::error(QStringLiteral("Rule pattern gave up, counted as no match: %1 (%2)")
                           .arg(m_pattern, QString::fromLatin1(u_errorName(status))));
        }
        return false;
    }
    return found;
}
