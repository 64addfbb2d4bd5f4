#include "core/Nexador.h"

#include "core/Log.h"

Nexador& Nexador::shared()
{
    static Nexador locator;
    return locator;
}

int Nexador::logRegistered() const
{
    const QString rule = QStringLiteral("====================");
    Log::info(rule);
    Log::info(QStringLiteral("[Registered Objects]"));
    Log::info(rule);
    for (const auto& [type, entry] : m_registrants) {
        const QString handler = entry.object ? QStringLiteral("<%1: 0x%2>")
                                                   .arg(QString::fromLatin1(entry.object->metaObject()->className()))
                                                   .arg(reinterpret_cast<quintptr>(entry.object.data()), 0, 16)
                                             : QStringLiteral("<gone>");
        Log::info(QStringLiteral("%1 for %2").arg(handler, entry.requestName));
    }
    Log::info(rule);
    return static_cast<int>(m_registrants.size());
}
