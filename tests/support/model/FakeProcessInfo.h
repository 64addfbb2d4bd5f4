/*
 * Maps process ids to executable paths set by the test. An id never set has no path and gives the
 * "No such process" error text.
 */
#pragma once

#include "platform/ProcessInfo.h"

#include <QHash>

// Answers from a table; unknown processes have no path.
class FakeProcessInfo final : public ProcessInfo {
public:
    void setExecutablePath(qint64 processId, const QString& path) { m_paths.insert(processId, path); }

    std::optional<QString> executablePath(qint64 processId, QString* errorText = nullptr) const override
    {
        const auto found = m_paths.constFind(processId);
        if (found != m_paths.cend())
            return *found;
        // The error text is written only on a miss and left untouched on a hit.
        if (errorText)
            *errorText = QStringLiteral("No such process");
        return std::nullopt;
    }

private:
    QHash<qint64, QString> m_paths;
};
