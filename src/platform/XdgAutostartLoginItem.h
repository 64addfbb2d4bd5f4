#pragma once

#include "core/LoginItem.h"

#include <QString>

// Launch at login through the desktop's autostart folder: an entry file
// "$XDG_CONFIG_HOME/autostart/zentalo.desktop" that starts the program's executable.
class XdgAutostartLoginItem final : public LoginItem {
public:
    // The executable defaults to the running program; the folder to the user's autostart folder.
    explicit XdgAutostartLoginItem(QString executablePath = QString(), QString autostartFolder = QString());

    bool isActive() const override;
    bool activate() override;
    bool deactivate() override;

    QString entryPath() const;
    // The Exec value for a path, quoted as desktop entries require.
    static QString execValue(const QString& executablePath);

private:
    QString m_executablePath;
    QString m_autostartFolder;
};
