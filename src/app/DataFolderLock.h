#pragma once

#include <QString>

// Keeps a second copy of the program from tracking into the same data folder, however it was started
// (another runtime folder, another display, another session of the same user): a lock held on a file
// in the folder for as long as the process lives. The system drops it when the process ends, also
// when it is killed, so nothing is left to clean up.
class DataFolderLock {
public:
    static constexpr const char* fileName = "Zentalo.lock";

    // Makes the folder (owner-only) when it is missing; does not lock yet.
    explicit DataFolderLock(QString folder);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    enum class Outcome {
        // This process holds the lock now.
        acquired,
        // Another process holds it: that copy tracks into the folder.
        heldElsewhere,
        // The lock file cannot be made or locked; the reason is logged.
        failed,
    };
    Outcome tryLock();
    bool isHeld() const { return m_descriptor >= 0; }
    QString path() const;

private:
    QString m_folder;
    int m_descriptor = -1;
};
