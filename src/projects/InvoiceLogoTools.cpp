#include "projects/InvoiceLogoTools.h"

#include "core/Clock.h"
#include "core/Log.h"
#include "core/database/DatabasePaths.h"
#include "core/database/FilePermissions.h"

#include <QFileInfo>
#include <QSaveFile>

namespace {

// Only a plain file name of the logo folder, so a stored name can never reach another file.
bool isPlainFileName(const QString& fileName)
{
    return !fileName.isEmpty() && !fileName.startsWith(u'.') && !fileName.contains(u'/') && !fileName.contains(u'\\') &&
           !fileName.contains(QChar(0));
}

} // namespace

std::optional<QString> InvoiceLogoTools::logoDirectoryPath()
{
    // Logos may show the user's address; like the rest of the program folder, only the owner reads them.
    const QString programFolder = DatabasePaths::programFolder();
    const QString assetsFolder = programFolder + QStringLiteral("/Assets");
    const QString logoFolder = assetsFolder + QStringLiteral("/Logos");
    for (const QString& folder : {programFolder, assetsFolder, logoFolder}) {
        if (!QFileInfo(folder).isDir() && !FilePermissions::createOwnerOnlyFolder(folder)) {
            Log::error(QStringLiteral("Can't create the folder %1").arg(folder));
            return std::nullopt;
        }
    }
    return logoFolder;
}

std::optional<QString> InvoiceLogoTools::saveLogo(const QImage& image, const Clock& clock)
{
    if (image.isNull())
        return std::nullopt;
    const std::optional<QString> folder = logoDirectoryPath();
    if (!folder)
        return std::nullopt;

    const QString stem = QString::number(clock.now());
    QString fileName = stem + QStringLiteral(".png");
    for (int counter = 1; QFileInfo::exists(*folder + u'/' + fileName); ++counter)
        fileName = QStringLiteral("%1-%2.png").arg(stem).arg(counter);

    QSaveFile file(*folder + u'/' + fileName);
    if (!file.open(QIODevice::WriteOnly) || !fitImage(image, maximumLogoSize).save(&file, "PNG") || !file.commit()) {
        Log::error(QStringLiteral("Can't store the invoice logo %1: %2").arg(fileName, file.errorString()));
        return std::nullopt;
    }
    return fileName;
}

QImage InvoiceLogoTools::loadLogo(const QString& fileName)
{
    if (!isPlainFileName(fileName))
        return QImage();
    const std::optional<QString> folder = logoDirectoryPath();
    if (!folder)
        return QImage();
    return QImage(*folder + u'/' + fileName, "PNG");
}

QImage InvoiceLogoTools::fitImage(const QImage& image, const QSize& size)
{
    if (image.isNull() || (image.width() <= size.width() && image.height() <= size.height()))
        return image;
    const bool relativelyWider =
        static_cast<qint64>(image.width()) * size.height() > static_cast<qint64>(size.width()) * image.height();
    const double scale = relativelyWider ? static_cast<double>(size.width()) / image.width()
                                         : static_cast<double>(size.height()) / image.height();
    const QSize fitted(qMax(1, qRound(image.width() * scale)), qMax(1, qRound(image.height() * scale)));
    return image.scaled(fitted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}
