#pragma once

#include "shell/TodayFigures.h"
#include "shell/window/WindowModelAccess.h"
#include "tracking/Model.h"

// The Model as the shell sees it: what the window and the view models read, and today's figures for
// the tray item and the window icon. The Model lives in the tracking layer, which knows nothing of the
// shell, so this adapter passes the shell's questions on. The Model must outlive it.
class ModelShellAccess final : public WindowModelAccess, public TodayFigures {
public:
    explicit ModelShellAccess(Model& model) : m_model(model) {}

    State* state() const override { return m_model.state(); }
    qint64 lastTotalsUpdate() const override { return m_model.lastTotalsUpdate(); }
    QMap<int, CategoryRecord> findAllCategories() override { return m_model.findAllCategories(); }
    bool removeHistoryFromFuture() override { return m_model.removeHistoryFromFuture(); }
    std::shared_ptr<const TotalsSnapshot> todayDynamicTotals() const override { return m_model.todayDynamicTotals(); }
    int productivityRank() const override { return m_model.productivityRank(); }

    Model& model() const { return m_model; }

private:
    Model& m_model;
};
