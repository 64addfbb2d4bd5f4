#include "app/LogArchive.h"

#include "app/LogFileWriter.h"
#include "core/Log.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <minizip/zip.h>

#include <memory>

namespace {

// General-purpose flag bit 11: the entry's name is UTF-8.
constexpr uLong utf8NameFlag = 1u << 11;
// Made by Unix (upper byte 3), so readers take the mode from the external attributes.
constexpr uLong versionMadeByUnix = (3u << 8) | 20u;
constexpr uLong regularFile0644 = 0100644u;

struct ZipCloser {
    void operator()(void* file) const { zipClose(file, nullptr); }
};
using ZipHandle = std::unique_ptr<void, ZipCloser>;

// The user's plain files in the folder and below, also those a backup tool gave a second name elsewhere (a
// hard link), as the log counts its own. A symbolic link, whatever its name, is left out and not followed:
// any program of the user can put one into the folder, and the archive goes to someone else, so it holds
// the log folder's own files and never what a link leads to elsewhere. Another user's file (left by a run
// under sudo) is not the user's to send.
QStringList filesBelow(const QString& folder)
{
    QStringList relative;
    const QDir root(folder);
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (LogFileWriter::ownFileBytes(path))
            relative.append(root.relativeFilePath(path));
    }
    relative.sort();
    return relative;
}

zip_fileinfo entryInfo(const QFileInfo& file)
{
    zip_fileinfo info{};
    const QDateTime modified = file.lastModified();
    const QDate date = modified.date();
    const QTime time = modified.time();
    info.tmz_date.tm_sec = static_cast<uInt>(time.second());
    info.tmz_date.tm_min = static_cast<uInt>(time.minute());
    info.tmz_date.tm_hour = static_cast<uInt>(time.hour());
    info.tmz_date.tm_mday = static_cast<uInt>(date.day());
    info.tmz_date.tm_mon = static_cast<uInt>(date.month() - 1);
    info.tmz_date.tm_year = static_cast<uInt>(date.year());
    info.external_fa = regularFile0644 << 16;
    return info;
}

bool addEntry(void* archive, const QString& folder, const QString& name, QString& error)
{
    QFile file(QDir(folder).filePath(name));
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("cannot read %1: %2").arg(file.fileName(), file.errorString());
        return false;
    }
    const QByteArray utf8Name = name.toUtf8();
    const zip_fileinfo info = entryInfo(QFileInfo(file));
    if (zipOpenNewFileInZip4(archive, utf8Name.constData(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                             Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0,
                             versionMadeByUnix, utf8NameFlag) != ZIP_OK) {
        error = QStringLiteral("cannot add %1 to the archive").arg(name);
        return false;
    }
    bool written = true;
    while (!file.atEnd()) {
        const QByteArray chunk = file.read(64 * 1024);
        if (chunk.isEmpty() && file.error() != QFileDevice::NoError) {
            error = QStringLiteral("cannot read %1: %2").arg(file.fileName(), file.errorString());
            written = false;
            break;
        }
        if (zipWriteInFileInZip(archive, chunk.constData(), static_cast<unsigned>(chunk.size())) != ZIP_OK) {
            error = QStringLiteral("cannot write %1 into the archive").arg(name);
            written = false;
            break;
        }
    }
    if (zipCloseFileInZip(archive) != ZIP_OK && written) {
        error = QStringLiteral("cannot finish %1 in the archive").arg(name);
        written = false;
    }
    return written;
}

} // namespace

bool LogArchive::folderHasFiles(const QString& folder)
{
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return false;
    return !filesBelow(folder).isEmpty();
}

bool LogArchive::write(const QString& folder, const QString& zipPath, QString* errorText)
{
    QString error;
    const QStringList names = filesBelow(folder);
    {
        ZipHandle archive(zipOpen64(QFile::encodeName(zipPath).constData(), APPEND_STATUS_CREATE));
        if (!archive) {
            error = QStringLiteral("cannot create %1").arg(zipPath);
        } else {
            for (const QString& name : names) {
                if (!addEntry(archive.get(), folder, name, error))
                    break;
            }
            // Closing writes the central directory: only then is the archive complete.
            if (error.isEmpty() && zipClose(archive.release(), nullptr) != ZIP_OK)
                error = QStringLiteral("cannot finish %1").arg(zipPath);
        }
    }
    if (error.isEmpty()) {
        QFile::setPermissions(zipPath, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                           QFileDevice::ReadOther);
        return true;
    }
    QFile::remove(zipPath);
    Log::error(QStringLiteral("Log export failed: %1").arg(error));
    if (errorText)
        *errorText = error;
    return false;
}
