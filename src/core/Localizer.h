#pragma once

#include <QString>

// User-visible texts by key. The tables are the JSON files under the ":/strings" resource
// folder (one per area of the program), merged; a key that no table has gives an empty text.
class Localizer {
public:
    static QString text(const QString& key);
    // True when some table has the key (an empty text is still a text).
    static bool has(const QString& key);
};
