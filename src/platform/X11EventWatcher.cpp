#include "platform/X11EventWatcher.h"

#include "core/Log.h"

X11EventWatcher::X11EventWatcher(const X11Connection& connection, QString what, Handler handler, QObject* parent)
    : QObject(parent), m_connection(connection), m_what(std::move(what)), m_handler(std::move(handler))
{
    if (!m_connection.isConnected())
        return;
    m_notifier = std::make_unique<QSocketNotifier>(m_connection.fileDescriptor(), QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &X11EventWatcher::drain);
}

bool X11EventWatcher::isWatching() const
{
    return m_notifier && m_notifier->isEnabled();
}

void X11EventWatcher::drain()
{
    if (!isWatching())
        return;
    xcb_connection_t* connection = m_connection.handle();
    while (const XcbReply<xcb_generic_event_t> event{xcb_poll_for_event(connection)})
        m_handler(*event);
    if (xcb_connection_has_error(connection) != 0)
        stop();
}

void X11EventWatcher::stop()
{
    m_notifier->setEnabled(false);
    Log::error(QStringLiteral("Lost the connection to the X server; watching %1 stopped").arg(m_what));
    emit stopped();
}
