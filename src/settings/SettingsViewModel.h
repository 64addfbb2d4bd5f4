#pragma once

#include "shell/base/CommonViewModel.h"
#include "tracking/Model.h"

#include <QString>

class State;

// The view model the App and Tracking panes of the Settings section share: the settings store and
// the folder the database backups go to.
class SettingsViewModel : public CommonViewModel {
public:
    using CommonViewModel::CommonViewModel;

    // The settings store; none when the Model could not set itself up.
    State* state() const { return model().state(); }

    // The chosen backup folder, or the program's own folder when none is chosen.
    QString backupPath() const;
    void setBackupPath(const QString& path);
};
