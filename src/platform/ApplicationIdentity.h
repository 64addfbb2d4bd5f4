#pragma once

#include "platform/DesktopEntries.h"
#include "platform/WindowSource.h"

#include <QHash>
#include <QString>

#include <optional>

// The application in front, as the tracker names it.
struct RunningApplication {
    // The identifier the application is stored under; none when its window has no class hint (the
    // tracker then names it from its executable path).
    std::optional<QString> bundleIdentifier;
    // The name people know it by; empty when unknown.
    QString localizedName;
    // 0 when the window does not say.
    qint64 processId = 0;
    quint32 windowId = 0;

    bool operator==(const RunningApplication&) const = default;
};

// Names applications from their windows' class hints. Known browsers and chat applications get the
// identifiers their capture profiles use (from the data file ":/app-identity/wm-class-map.json");
// any other window gets its class in lower case. These identifiers become database keys.
class ApplicationIdentity {
public:
    // The built-in table and the desktop entries of the standard locations.
    ApplicationIdentity();
    ApplicationIdentity(QHash<QString, QString> identifiersByWindowClass, DesktopEntries entries);

    // The table of the data file: lower-cased window class to identifier. Empty (with a log line) when
    // the file is missing or broken.
    static QHash<QString, QString> loadWindowClassTable(const QString& filePath);
    static QString defaultTablePath() { return QStringLiteral(":/app-identity/wm-class-map.json"); }

    // The known identifier of the class (looked up first) or the instance, letter case ignored; else the
    // lower-cased class (the instance when the class is empty). None without a class hint.
    std::optional<QString> bundleIdentifier(const WindowInfo& window) const;
    // The desktop entry's name, else the class (the instance when the class is empty).
    QString localizedName(const WindowInfo& window) const;
    // Both, with the window's process and id.
    RunningApplication applicationFor(const WindowInfo& window) const;

private:
    QHash<QString, QString> m_identifiersByWindowClass;
    DesktopEntries m_entries;
};
