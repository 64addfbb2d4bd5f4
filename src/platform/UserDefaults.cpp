#include "platform/UserDefaults.h"

#include <QStandardPaths>

QString UserDefaults::defaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Zentalo/Zentalo.conf");
}

std::unique_ptr<QSettings> UserDefaults::openDefault()
{
    return std::make_unique<QSettings>(defaultPath(), QSettings::IniFormat);
}
