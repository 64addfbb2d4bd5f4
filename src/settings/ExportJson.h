#pragma once

#include "core/ExportConfiguration.h"

#include <QJsonObject>

#include <optional>

class DatabaseManager;

// The JSON export: an object with "info" and, by mode, "totals" (1), "history" (2) or both (3). Every
// duration and time is a whole number of seconds, Unix seconds for times.
class ExportJson {
public:
    // The totals are one frame over the whole range, up to five years.
    static constexpr qint64 totalsFrameLength = 157680000;
    static constexpr const char* noName = "<NO NAME>";

    // None, with a log line, for a mode that has no JSON content.
    static std::optional<QJsonObject> documentForConfig(const ExportConfiguration& config, DatabaseManager& database);

    // {"mac_id_hash", "mac_name", "start_time", "end_time"}
    static QJsonObject info(const ExportConfiguration& config);
    // The three productivity sums, "category_top" (every category) and "activity_top" (longest first).
    static QJsonObject totals(const ExportConfiguration& config, DatabaseManager& database);
    // The raw history of the range: "log", "activities", "apps", "categories", "projects".
    static QJsonObject history(const ExportConfiguration& config, DatabaseManager& database);
};
