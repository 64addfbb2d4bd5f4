#pragma once

#include <QSettings>
#include <QString>

#include <memory>

// The program's settings file: INI text under the user's config folder
// ("$XDG_CONFIG_HOME/Zentalo/Zentalo.conf", ~/.config by default), readable by the user only
// (folder 0700, file 0600).
class UserDefaults {
public:
    static QString defaultPath();
    static std::unique_ptr<QSettings> openDefault();
    // The settings file at the path, its folder and the file made owner-only first.
    static std::unique_ptr<QSettings> open(const QString& path);
};
