#pragma once

#include <QSettings>
#include <QString>

#include <memory>

// The program's settings file: INI text under the user's config folder
// ("$XDG_CONFIG_HOME/Zentalo/Zentalo.conf", ~/.config by default).
class UserDefaults {
public:
    static QString defaultPath();
    static std::unique_ptr<QSettings> openDefault();
};
