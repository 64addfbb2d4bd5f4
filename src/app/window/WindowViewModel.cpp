#include "shell/window/WindowViewModel.h"

#include "core/Log.h"
#include "shell/window/WindowModelAccess.h"

WindowViewModel::WindowViewModel(WindowModelAccess* model, const Clock& clock, QObject* parent)
    : CommonViewModel(model, clock, parent), m_windowModel(model)
{
}

bool WindowViewModel::removeHistoryFromFuture() const
{
    if (!m_windowModel) {
        Log::error(QStringLiteral("Can't remove history from the future - no model"));
        return false;
    }
    return m_windowModel->removeHistoryFromFuture();
}
