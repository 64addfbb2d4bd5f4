#pragma once

#include "shell/TodayFigures.h"
#include "shell/window/WindowModelAccess.h"

class Model;

// The model as the main window and the tray item read it.
class ModelBridge final : public WindowModelAccess, public TodayFigures {
public:
    // The model must outlive the bridge.
    explicit ModelBridge(Model& model) : m_model(model) {}

    // One answer for both roles: the settings store, null when the model could not make it.
    State* state() const override;
    qint64 lastTotalsUpdate() const override;
    QMap<int, CategoryRecord> findAllCategories() override;
    bool removeHistoryFromFuture() override;

    std::shared_ptr<const TotalsSnapshot> todayDynamicTotals() const override;
    int productivityRank() const override;

private:
    Model& m_model;
};
