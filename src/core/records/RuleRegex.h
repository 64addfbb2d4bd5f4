#pragma once

#include <QString>

#include <unicode/uversion.h>

#include <memory>
#include <mutex>
#include <optional>

U_NAMESPACE_BEGIN
class RegexMatcher;
U_NAMESPACE_END

// A user's regular expression (ICU syntax, case-sensitive, unanchored search), compiled on first use and
// kept. Every search runs under a time limit, so a pathological pattern costs a bounded moment and then
// counts as "no match". A pattern that does not compile and the first time-out are logged once.
class RuleRegex {
public:
    // ICU's limit is counted in matcher steps; this many is in the order of a few tens of milliseconds.
    static constexpr int defaultTimeLimit = 50;

    explicit RuleRegex(const QString& pattern, int timeLimit = defaultTimeLimit);
    ~RuleRegex();
    RuleRegex(const RuleRegex&) = delete;
    RuleRegex& operator=(const RuleRegex&) = delete;

    // Why the pattern does not compile the way the tracker compiles it ("unmatched parenthesis at
    // position 4"), or none when it does.
    static std::optional<QString> validationError(const QString& pattern);

    const QString& pattern() const { return m_pattern; }
    // True when the pattern is found anywhere in the text.
    bool search(const QString& text);

private:
    void compile();

    const QString m_pattern;
    const int m_timeLimit;
    std::mutex m_mutex;
    bool m_compiled = false;
    bool m_timeoutLogged = false;
    std::unique_ptr<icu::RegexMatcher> m_matcher;
};
