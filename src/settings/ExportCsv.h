#pragma once

#include "core/ExportConfiguration.h"

#include <QString>

#include <optional>

class DatabaseManager;

// The CSV export, totals by activity (mode 1) or by hour (mode 4), one RFC 4180 line per row after
// a header of localized titles. Durations are minutes with one decimal and a point, whatever the
// locale; dates and times of day are written in English in the system time zone.
class ExportCsv {
public:
    // The all-projects totals are one frame over the whole range, up to five years.
    static constexpr qint64 allProjectsFrameLength = 157680000;
    static constexpr qint64 hourFrameLength = 3600;

    // False, with a log line, for a mode that has no CSV content.
    static bool hasContentFor(const ExportConfiguration& config);
    // The file's text; none, with a log line, for a mode without content or when the history could not
    // be read.
    static std::optional<QString> textForConfig(const ExportConfiguration& config, DatabaseManager& database);

    // Minutes, seconds / 60 in single precision, as "%.1f" with a point.
    static QString minutes(qint64 seconds);

private:
    static std::optional<QString> totalsByActivity(const ExportConfiguration& config, DatabaseManager& database);
    static std::optional<QString> totalsByHour(const ExportConfiguration& config, DatabaseManager& database);
};
