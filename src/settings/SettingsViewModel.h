#pragma once

#include "shell/base/CommonViewModel.h"
#include "tracking/Model.h"

class State;

// The view model the App and Tracking panes of the Settings section share. Not built yet beyond the
// settings store the section reads.
class SettingsViewModel : public CommonViewModel {
public:
    using CommonViewModel::CommonViewModel;

    // The settings store; none when the Model could not set itself up.
    State* state() const { return model().state(); }
};
