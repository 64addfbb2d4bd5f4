#pragma once

#include "core/ExportConfiguration.h"

#include <QJsonObject>
#include <QString>

#include <optional>

class DatabaseManager;
class JsonStreamWriter;
class TotalsSnapshot;

// The JSON export: an object with "info" and, by mode, "totals" (1), "history" (2) or both (3). Every
// duration and time is a whole number of seconds, Unix seconds for times. The document is written as it
// is read: a year's history never stands in memory as a whole.
class ExportJson {
public:
    // The totals are one frame over the whole range, up to five years.
    static constexpr qint64 totalsFrameLength = 157680000;
    static constexpr const char* noName = "<NO NAME>";

    // False, with a log line, for a mode that has no JSON content.
    static bool hasContentFor(const ExportConfiguration& config);
    // Writes the job's document (of a mode with content), its members in the order QJsonObject keeps
    // them, so the bytes are those of the same document built whole. None when it is written; else why
    // not (logged): the history could not be read, or what was read could not be written whole. The
    // writer may then hold part of a document.
    static std::optional<QString> write(const ExportConfiguration& config, DatabaseManager& database,
                                        JsonStreamWriter& json);

    // {"mac_id_hash", "mac_name", "start_time", "end_time"}
    static QJsonObject info(const ExportConfiguration& config);
    // The three productivity sums, "category_top" (every category) and "activity_top" (longest first).
    static QJsonObject totals(const ExportConfiguration& config, DatabaseManager& database);

private:
    static QJsonObject totalsOf(const TotalsSnapshot& snapshot);
    // The raw history of the range: "activities", "apps", "categories", "log", "projects".
    static std::optional<QString> writeHistory(const ExportConfiguration& config, DatabaseManager& database,
                                               JsonStreamWriter& json);
};
