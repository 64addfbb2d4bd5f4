#pragma once

#include <QString>
#include <QTemporaryDir>

#include <memory>

// Real faults of the disk a database lies on, for tests: a folder that fills up, a folder whose files
// cannot be created or renamed, and damage written into a database file.
namespace StorageFaults {

// A folder on a file system of its own with little room (a tmpfs of the given size), which only the
// superuser can mount; not ready otherwise (the test then skips). Unmounted when destroyed.
class SmallDisk {
public:
    explicit SmallDisk(qint64 bytes);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool isReady() const { return m_mounted; }
    QString path() const { return m_folder.path(); }
    // Takes up all free room but the given bytes with a file of its own; frees it again.
    bool fill(qint64 leaveBytes = 0);
    void free();

private:
    QTemporaryDir m_folder;
    bool m_mounted = false;
};

// Makes a folder refuse new files and renames, as a folder turned read-only under a running program
// does: the immutable flag for the superuser (whom permissions do not stop), mode 0500 for anyone
// else. Files already open stay writable. Undone when destroyed or restored.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(QString folder);
    ~ReadOnlyFolder();
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    bool isReadOnly() const { return m_applied; }
    void restore();

private:
    QString m_folder;
    bool m_immutable = false;
    bool m_applied = false;
};

// Where damage is written into a database file.
enum class Damage {
    // Bytes of pages in the middle of the file overwritten.
    middle,
    // The file header (the first 100 bytes) overwritten.
    header,
    // The whole file replaced by text.
    text,
};
QString damageName(Damage damage);
bool damageFile(const QString& path, Damage damage);

} // namespace StorageFaults
