#include "platform/Dialogs.h"

#include "core/Tools.h"

bool Dialogs::confirmDeletion(const QString& message, const QString& description)
{
    return runAlert(Tools::createDeletionAlert(message, description)) == AlertAnswer::firstButton;
}

QString Dialogs::withAllowedSuffix(const QString& path, const QStringList& fileTypes)
{
    if (fileTypes.isEmpty())
        return path;
    for (const QString& type : fileTypes) {
        if (path.endsWith(QLatin1Char('.') + type, Qt::CaseInsensitive))
            return path;
    }
    return path + QLatin1Char('.') + fileTypes.first();
}
