#include "platform/UserDefaults.h"

#include "core/Log.h"
#include "core/database/FilePermissions.h"

#include <QFileInfo>
#include <QStandardPaths>

QString UserDefaults::defaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Zentalo/Zentalo.conf");
}

std::unique_ptr<QSettings> UserDefaults::openDefault()
{
    return open(defaultPath());
}

std::unique_ptr<QSettings> UserDefaults::open(const QString& path)
{
    // The settings name the user's folders and addresses: the folder and the file are private to the
    // user from the first byte. The file is made before the settings first write it; their writes
    // replace it keeping its mode.
    const QString folder = QFileInfo(path).absolutePath();
    if (!FilePermissions::createOwnerOnlyFolder(folder))
        Log::error(QStringLiteral("Can't make the settings folder %1 private").arg(folder));
    if (!FilePermissions::createOwnerOnlyFile(path) || !FilePermissions::restrictToOwner(path))
        Log::error(QStringLiteral("Can't make the settings file %1 private").arg(path));
    return std::make_unique<QSettings>(path, QSettings::IniFormat);
}
