#include "core/records/RuleRegex.h"

#include "core/Log.h"

#include <unicode/regex.h>
#include <unicode/unistr.h>

#include <algorithm>

namespace {

icu::UnicodeString unicodeString(const QString& text)
{
    return icu::UnicodeString(reinterpret_cast<const UChar*>(text.constData()), static_cast<int32_t>(text.size()));
}

} // namespace

std::optional<QString> RuleRegex::validationError(const QString& pattern)
{
    UErrorCode status = U_ZERO_ERROR;
    UParseError where{};
    // The same flags as the tracker's matcher, so a pattern accepted here compiles there.
    const std::unique_ptr<icu::RegexPattern> compiled(
        icu::RegexPattern::compile(unicodeString(pattern), 0, where, status));
    if (U_SUCCESS(status))
        return std::nullopt;
    const QString name = QString::fromLatin1(u_errorName(status));
    if (where.offset < 0)
        return name;
    // ICU gives the offset just past the character it stopped at, which is that character's place
    // counted from 1.
    return QStringLiteral("%1 at position %2").arg(name).arg(std::max(1, where.offset));
}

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
