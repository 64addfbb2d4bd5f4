#include "tracking/AppleScripter.h"

#include "core/Log.h"
#include "tracking/profiles/ChromeBehaviours.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <exception>

namespace {

const QString finderBundleId = QStringLiteral("com.apple.finder");

QString describe(const QVariantMap& errorInfo)
{
    return QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(errorInfo)).toJson(QJsonDocument::Compact));
}

} // namespace

const QHash<QString, QString>& AppleScripter::chromiumScriptingNames()
{
    static const QHash<QString, QString> names{
        {*ChromeBehaviour::appBundleID(), QStringLiteral("Google Chrome")},
        {*ChromeCanaryBehaviour::appBundleID(), QStringLiteral("Google Chrome Canary")},
        {*ChromiumBehaviour::appBundleID(), QStringLiteral("Chromium")},
        {*EdgeBehaviour::appBundleID(), QStringLiteral("Microsoft Edge")},
        {*BraveBehaviour::appBundleID(), QStringLiteral("Brave Browser")},
        {*BraveBetaBehaviour::appBundleID(), QStringLiteral("Brave Browser Beta")},
    };
    return names;
}

AppleScripter::AppleScripter(ScriptRunner& runner)
    : m_runner(runner),
      m_finderScript(QStringLiteral("tell application \"Finder\" to POSIX path of (insertion location as alias)"))
{
    const auto& names = chromiumScriptingNames();
    for (auto it = names.constBegin(); it != names.constEnd(); ++it) {
        m_chromiumTabURLScripts.insert(
            it.key(), QStringLiteral("tell application \"%1\" to get URL of active tab of first window").arg(*it));
        m_chromiumWindowModeScripts.insert(
            it.key(), QStringLiteral("tell application \"%1\" to get mode of first window").arg(*it));
    }
}

std::optional<QString> AppleScripter::documentPathForAppBundleId(const QString& bundleId)
{
    if (bundleId != finderBundleId)
        return std::nullopt;
    return run(m_finderScript, bundleId, QStringLiteral("Finder's Apple Script error: %1"),
               QStringLiteral("Can't get document path via AppleScript for %1: %2"));
}

std::optional<QString> AppleScripter::urlForAppBundleId(const QString& bundleId)
{
    const auto script = m_chromiumTabURLScripts.constFind(bundleId);
    if (script == m_chromiumTabURLScripts.constEnd())
        return std::nullopt;
    return run(*script, bundleId, QStringLiteral("Chrome's Apple Script error: %1"),
               QStringLiteral("Can't get URL via AppleScript for %1: %2"));
}

std::optional<QString> AppleScripter::windowModeForAppBundleId(const QString& bundleId)
{
    const auto script = m_chromiumWindowModeScripts.constFind(bundleId);
    if (script == m_chromiumWindowModeScripts.constEnd())
        return std::nullopt;
    return run(*script, bundleId, QStringLiteral("Chrome's Apple Script error: %1"),
               QStringLiteral("Can't get window mode via AppleScript for %1: %2"));
}

std::optional<QString> AppleScripter::run(const QString& source, const QString& bundleId, const QString& errorFormat,
                                          const QString& exceptionFormat)
{
    try {
        const ScriptOutcome outcome = m_runner.execute(source);
        switch (outcome.kind) {
        case ScriptOutcome::Kind::result:
            return outcome.text;
        case ScriptOutcome::Kind::nullResult:
        case ScriptOutcome::Kind::notAvailable:
            return std::nullopt;
        case ScriptOutcome::Kind::error:
            Log::info(errorFormat.arg(describe(outcome.errorInfo)));
            return std::nullopt;
        }
    } catch (const std::exception& exception) {
        Log::error(exceptionFormat.arg(bundleId, QString::fromUtf8(exception.what())));
    }
    return std::nullopt;
}
