/*
 * Passes the console's log callback on to the setter it was given, and keeps its two display
 * choices.
 */
#include "app/ConsoleWindowViewModel.h"

ConsoleWindowViewModel::ConsoleWindowViewModel(std::function<void(ConsoleLogCallback)> setModelLogCallback,
                                               QObject* parent)
    : QObject(parent), m_setModelLogCallback(std::move(setModelLogCallback))
{
}

void ConsoleWindowViewModel::setLogCallback(ConsoleLogCallback callback)
{
    // Without a setter the callback is dropped.
    if (m_setModelLogCallback)
        m_setModelLogCallback(std::move(callback));
}
