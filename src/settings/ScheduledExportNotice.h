#pragma once

#include <QString>

#include <memory>

class UserNotifier;

// Tells the user when the scheduled export stops writing its files, and when it writes them again.
// A failing folder (unplugged, read-only, full) fails every check, once a minute: the user is told at
// the first failure and once more at the first file written after it, never at every check.
class ScheduledExportNotice {
public:
    // Without a notifier only the log tells.
    explicit ScheduledExportNotice(std::shared_ptr<UserNotifier> notifier);

    // A scheduled file could not be written into the folder.
    void failed(const QString& folder);
    // A scheduled file was written into the folder.
    void written(const QString& folder);
    // The job was stopped or replaced: its failures no longer matter.
    void forget() { m_failing = false; }
    bool isFailing() const { return m_failing; }

private:
    std::shared_ptr<UserNotifier> m_notifier;
    bool m_failing = false;
};
