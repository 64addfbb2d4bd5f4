/*
 * Logs each source before answering, so unanswered and throwing scripts also appear in executed.
 */
#include "FakeScriptRunner.h"

#include <stdexcept>

ScriptOutcome FakeScriptRunner::execute(const QString& source)
{
    m_executed << source;
    const auto found = m_answers.constFind(source);
    if (found == m_answers.constEnd())
        return ScriptOutcome::nullResult();
    if (!found->exceptionText.isEmpty())
        throw std::runtime_error(found->exceptionText.toStdString());
    return found->outcome;
}
