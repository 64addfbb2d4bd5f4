#pragma once

#include "shell/base/ModelAccess.h"

// What the main window asks of the model beyond what every view model reads.
class WindowModelAccess : public ModelAccess {
public:
    // Backs the database up, then removes all history that starts after now. False, with nothing
    // removed, when the backup could not be made.
    virtual bool removeHistoryFromFuture() = 0;
};
