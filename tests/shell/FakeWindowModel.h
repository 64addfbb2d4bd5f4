#pragma once

#include "shell/window/WindowModelAccess.h"

// A model stand-in for the main window: no settings store, no categories, a totals time that tests
// set, and a removal of future history that counts its calls and answers what the test chose.
class FakeWindowModel : public WindowModelAccess {
public:
    State* state() const override { return nullptr; }
    qint64 lastTotalsUpdate() const override { return lastTotalsUpdateTime; }
    QMap<int, CategoryRecord> findAllCategories() override { return {}; }
    bool removeHistoryFromFuture() override
    {
        ++removals;
        return backupSucceeds;
    }

    qint64 lastTotalsUpdateTime = 0;
    bool backupSucceeds = true;
    int removals = 0;
};
