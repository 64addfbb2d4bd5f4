#pragma once

#include "platform/ScriptRunner.h"

#include <QHash>
#include <QStringList>

// Answers scripts from a table set up by a test; a script without an answer gets the null answer.
// An answer may be an exception instead, thrown from execute.
class FakeScriptRunner : public ScriptRunner {
public:
    void answer(const QString& source, const ScriptOutcome& outcome) { m_answers.insert(source, {outcome, {}}); }
    void fail(const QString& source, const QString& exceptionText) { m_answers.insert(source, {{}, exceptionText}); }

    bool isAvailable() const override { return true; }
    ScriptOutcome execute(const QString& source) override;

    // Every source executed, in order.
    const QStringList& executed() const { return m_executed; }

private:
    struct Answer {
        ScriptOutcome outcome;
        QString exceptionText;
    };
    QHash<QString, Answer> m_answers;
    QStringList m_executed;
};
