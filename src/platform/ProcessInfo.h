#pragma once

#include <QString>

#include <optional>

// Facts about running processes.
class ProcessInfo {
public:
    virtual ~ProcessInfo() = default;

    // The executable file of the process, or none; on failure `errorText` (when given) receives the
    // system's reason.
    virtual std::optional<QString> executablePath(qint64 processId, QString* errorText = nullptr) const = 0;
};

// Reads the /proc/<pid>/exe link.
class LinuxProcessInfo final : public ProcessInfo {
public:
    std::optional<QString> executablePath(qint64 processId, QString* errorText = nullptr) const override;
};
