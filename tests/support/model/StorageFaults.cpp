/*
 * Produces real storage faults for tests: a tmpfs mount of fixed size that can be filled, a folder
 * made unwritable, and byte damage written into a database file. Mounting and the immutable flag
 * need the superuser. Without it, SmallDisk stays not ready and ReadOnlyFolder falls back to
 * chmod. Each guard undoes its change in its destructor.
 */
#include "StorageFaults.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace StorageFaults {

namespace {

const QString fillerName = QStringLiteral(".filler");

// Reads the folder's inode flags and sets or clears only the immutable bit, keeping the others;
// false when the folder cannot be opened or either ioctl fails.
bool setImmutable(const QString& folder, bool on)
{
    const int descriptor = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    int flags = 0;
    bool done = ::ioctl(descriptor, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        done = ::ioctl(descriptor, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(descriptor);
    return done;
}

} // namespace

SmallDisk::SmallDisk(qint64 bytes)
{
    // Without root or a temporary folder no mount is tried, so isReady stays false.
    if (::geteuid() != 0 || !m_folder.isValid())
        return;
    const QByteArray options = QStringLiteral("size=%1,mode=0700").arg(bytes).toLatin1();
    m_mounted = ::mount("tmpfs", QFile::encodeName(m_folder.path()).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                        options.constData()) == 0;
}

SmallDisk::~SmallDisk()
{
    // MNT_DETACH lets the unmount go through even while a file inside is still open.
    if (m_mounted)
        ::umount2(QFile::encodeName(m_folder.path()).constData(), MNT_DETACH);
}

bool SmallDisk::fill(qint64 leaveBytes)
{
    QFile filler(QDir(path()).filePath(fillerName));
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    const QByteArray block(4096, 'x');
    // Each round measures the room left to unprivileged writers and writes at most one 4096-byte
    // block, never more than the excess over leaveBytes; with 6000 bytes left and leaveBytes 1000
    // it writes 4096, then 904. A failed write or flush means the disk is full, which also counts
    // as success.
    for (;;) {
        struct statvfs room {};
        if (::statvfs(QFile::encodeName(path()).constData(), &room) != 0)
            return false;
        const qint64 left = qint64(room.f_bavail) * qint64(room.f_frsize);
        if (left <= leaveBytes)
            return true;
        if (filler.write(block.constData(), qMin<qint64>(block.size(), left - leaveBytes)) <= 0 || !filler.flush())
            return true;
    }
}

void SmallDisk::free()
{
    QFile::remove(QDir(path()).filePath(fillerName));
}

ReadOnlyFolder::ReadOnlyFolder(QString folder) : m_folder(std::move(folder))
{
    if (::geteuid() == 0) {
        m_immutable = true;
        m_applied = setImmutable(m_folder, true);
    } else {
        // 0500 keeps read and search but removes write, so entries cannot be created or renamed.
        m_applied = ::chmod(QFile::encodeName(m_folder).constData(), 0500) == 0;
    }
}

ReadOnlyFolder::~ReadOnlyFolder()
{
    restore();
}

void ReadOnlyFolder::restore()
{
    if (!m_applied)
        return;
    // Cleared first so a second restore, or the destructor after restore, does nothing.
    m_applied = false;
    if (m_immutable)
        setImmutable(m_folder, false);
    else
        ::chmod(QFile::encodeName(m_folder).constData(), 0700);
}

QString damageName(Damage damage)
{
    switch (damage) {
    case Damage::middle:
        return QStringLiteral("Middle");
    case Damage::header:
        return QStringLiteral("Header");
    case Damage::text:
        return QStringLiteral("TextOverTheFile");
    }
    return QStringLiteral("Unknown");
}

bool damageFile(const QString& path, Damage damage)
{
    QFile file(path);
    if (damage == Damage::text) {
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        return file.write("These are my notes, not a database.\n") > 0;
    }
    // Files smaller than one 4096-byte page are left untouched and reported as failure.
    if (!file.open(QIODevice::ReadWrite) || file.size() < 4096)
        return false;
    if (damage == Damage::header) {
        file.seek(0);
        return file.write(QByteArray(100, '\x5a')) == 100;
    }
    // Every page but the first and the last three: whatever the tables are, they are hit.
    const qint64 pageSize = 4096;
    const qint64 pages = file.size() / pageSize;
    // Each page keeps its first and last 8 bytes. With 10 pages, pages 1 to 6 are overwritten;
    // with 4 or fewer no page is, and false is returned.
    for (qint64 page = 1; page + 3 < pages; ++page) {
        file.seek(page * pageSize + 8);
        file.write(QByteArray(pageSize - 16, '\xa5'));
    }
    return pages > 4;
}

} // namespace StorageFaults
