/*
 * Passes each call from the main window and the tray item straight to the model it refers to. It
 * keeps no state of its own.
 */
#include "shell/app/ModelBridge.h"

#include "tracking/Model.h"

State* ModelBridge::state() const
{
    return m_model.state();
}

qint64 ModelBridge::lastTotalsUpdate() const
{
    return m_model.lastTotalsUpdate();
}

QMap<int, CategoryRecord> ModelBridge::findAllCategories()
{
    return m_model.findAllCategories();
}

bool ModelBridge::removeHistoryFromFuture()
{
    return m_model.removeHistoryFromFuture();
}

std::shared_ptr<const TotalsSnapshot> ModelBridge::todayDynamicTotals() const
{
    return m_model.todayDynamicTotals();
}

int ModelBridge::productivityRank() const
{
    return m_model.productivityRank();
}
