#include "settings/SettingsViewModel.h"

#include "core/State.h"

QString SettingsViewModel::backupPath() const
{
    if (const State* store = state(); store && !store->backupDirectoryPath().isEmpty())
        return store->backupDirectoryPath();
    return model().zentaloApplicationSupportPath();
}

void SettingsViewModel::setBackupPath(const QString& path)
{
    if (State* store = state())
        store->setBackupDirectoryPath(path);
}
