#include "platform/ApplicationIdentity.h"

#include "core/Log.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

QString classOrInstance(const WindowInfo& window)
{
    return window.className.isEmpty() ? window.classInstance : window.className;
}

} // namespace

ApplicationIdentity::ApplicationIdentity()
    : ApplicationIdentity(loadWindowClassTable(defaultTablePath()), DesktopEntries::fromStandardLocations())
{
}

ApplicationIdentity::ApplicationIdentity(QHash<QString, QString> identifiersByWindowClass, DesktopEntries entries)
    : m_identifiersByWindowClass(std::move(identifiersByWindowClass)), m_entries(std::move(entries))
{
}

QHash<QString, QString> ApplicationIdentity::loadWindowClassTable(const QString& filePath)
{
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly)) {
        Log::error(QStringLiteral("Can't read the window class table %1: %2").arg(filePath, file.errorString()));
        return {};
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (!document.isObject()) {
        Log::error(
            QStringLiteral("The window class table %1 is not a JSON object: %2").arg(filePath, error.errorString()));
        return {};
    }
    QHash<QString, QString> table;
    const QJsonObject object = document.object();
    for (auto entry = object.begin(); entry != object.end(); ++entry) {
        if (!entry.value().isString() || entry.value().toString().isEmpty()) {
            Log::error(
                QStringLiteral("The window class table %1 skips \"%2\": no identifier").arg(filePath, entry.key()));
            continue;
        }
        table.insert(entry.key().toLower(), entry.value().toString());
    }
    return table;
}

std::optional<QString> ApplicationIdentity::bundleIdentifier(const WindowInfo& window) const
{
    if (!window.hasClassHint)
        return std::nullopt;
    for (const QString& name : {window.className, window.classInstance}) {
        const auto known = m_identifiersByWindowClass.constFind(name.toLower());
        if (!name.isEmpty() && known != m_identifiersByWindowClass.cend())
            return *known;
    }
    const QString name = classOrInstance(window).toLower();
    if (name.isEmpty())
        return std::nullopt;
    return name;
}

QString ApplicationIdentity::localizedName(const WindowInfo& window) const
{
    return m_entries.nameForWindowClass(window.classInstance, window.className).value_or(classOrInstance(window));
}

RunningApplication ApplicationIdentity::applicationFor(const WindowInfo& window) const
{
    RunningApplication application;
    application.bundleIdentifier = bundleIdentifier(window);
    if (application.bundleIdentifier)
        application.localizedName = localizedName(window);
    application.processId = window.processId;
    application.windowId = window.windowId;
    return application;
}
