#pragma once

#include "core/database/HistoryExportSelection.h"

#include <QTemporaryFile>

#include <functional>
#include <vector>

// The spans of an export kept aside in a temporary file while what they refer to is gathered (it is
// written before them): the history is read once, and the memory taken is the same for a day or a
// year. The file is removed when the spool goes.
class ExportLogSpool {
public:
    using LogEntry = HistoryExportSelection::LogEntry;

    // False, with a log line, when no temporary file can be made.
    bool open();
    void append(const LogEntry& entry);
    // Writes what is still buffered: true when the file holds every entry appended; false, with a log
    // line, when it could not take them all (a full temporary folder).
    bool holdsAll();
    // Gives back every entry in the order appended, once holdsAll said the file has them; false, with
    // a log line, when the file could not be read whole.
    bool forEach(const std::function<void(const LogEntry&)>& visitor);

private:
    bool writeBuffer();

    QTemporaryFile m_file;
    std::vector<LogEntry> m_buffer;
    qint64 m_count = 0;
    bool m_failed = false;
};
