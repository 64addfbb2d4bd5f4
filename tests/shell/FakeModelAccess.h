#pragma once

#include "../core/SettingsFile.h"

#include "core/State.h"
#include "shell/base/ModelAccess.h"

#include <memory>

// A model stand-in with a real settings store over a temporary settings file, a fixed category
// table and a totals time that tests set.
class FakeModelAccess : public ModelAccess {
public:
    FakeModelAccess() : m_state(std::make_unique<State>(m_settingsFile.settings())) {}

    State* state() const override { return m_state.get(); }
    qint64 lastTotalsUpdate() const override { return m_lastTotalsUpdate; }
    QMap<int, CategoryRecord> findAllCategories() override
    {
        ++categoryReads;
        return categories;
    }

    void setLastTotalsUpdate(qint64 time) { m_lastTotalsUpdate = time; }

    QMap<int, CategoryRecord> categories;
    int categoryReads = 0;

private:
    SettingsFile m_settingsFile;
    std::unique_ptr<State> m_state;
    qint64 m_lastTotalsUpdate = 0;
};
