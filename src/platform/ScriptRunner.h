#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

// What running a script gave: a text, the null answer ("missing value"), an error description,
// or nothing at all because this system has no way to run it.
struct ScriptOutcome {
    enum class Kind { notAvailable, result, nullResult, error };

    Kind kind = Kind::notAvailable;
    QString text;
    QVariantMap errorInfo;

    static ScriptOutcome result(const QString& value) { return {Kind::result, value, {}}; }
    static ScriptOutcome nullResult() { return {Kind::nullResult, {}, {}}; }
    static ScriptOutcome error(const QVariantMap& info) { return {Kind::error, {}, info}; }
    static ScriptOutcome notAvailable() { return {}; }
};

// Asks other applications questions through their scripting interface. May throw when the
// scripting machinery itself fails; callers catch and log.
class ScriptRunner {
public:
    virtual ~ScriptRunner() = default;
    // False when this system cannot script other applications at all.
    virtual bool isAvailable() const = 0;
    virtual ScriptOutcome execute(const QString& source) = 0;
};

// Linux desktops offer no scripting of browsers or file managers: every request answers
// "not available", quietly, since it is asked on every tracking pass.
class NullScriptRunner : public ScriptRunner {
public:
    bool isAvailable() const override { return false; }
    ScriptOutcome execute(const QString&) override { return ScriptOutcome::notAvailable(); }
};
