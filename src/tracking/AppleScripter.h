#pragma once

#include "platform/ScriptRunner.h"

#include <QHash>
#include <QString>

#include <optional>

// Asks browsers for their front tab's address and window mode, and the file manager for its
// current folder, through the system's scripting interface. The script texts are made once.
class AppleScripter {
public:
    explicit AppleScripter(ScriptRunner& runner);

    // Only for "com.apple.finder": the folder of its front window.
    std::optional<QString> documentPathForAppBundleId(const QString& bundleId);
    // Only for the six Chromium-family identifiers (exact, lower case).
    std::optional<QString> urlForAppBundleId(const QString& bundleId);
    std::optional<QString> windowModeForAppBundleId(const QString& bundleId);

    bool isAvailable() const { return m_runner.isAvailable(); }

    // The six identifiers with the names browsers answer scripts by.
    static const QHash<QString, QString>& chromiumScriptingNames();

private:
    std::optional<QString> run(const QString& source, const QString& bundleId, const QString& errorFormat,
                               const QString& exceptionFormat);

    ScriptRunner& m_runner;
    QString m_finderScript;
    QHash<QString, QString> m_chromiumTabURLScripts;
    QHash<QString, QString> m_chromiumWindowModeScripts;
};
