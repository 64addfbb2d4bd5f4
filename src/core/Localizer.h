#pragma once

#include <QString>

// User-visible texts by key. The tables are the JSON files under the ":/strings" resource
// folder (one per area of the program), merged; a key that no table has gives an empty text.
//
// A counted text ("%1 minutes") is given as an object of its forms by plural category, as the
// tables' language needs them: {"one": "%1 minute", "other": "%1 minutes"}.
class Localizer {
public:
    // The language the tables are written in: counted texts take their forms by its rule, whatever
    // the user's locale.
    static constexpr const char* tableLanguage = "en";

    // A counted text gives its "other" form here.
    static QString text(const QString& key);
    // The form of a counted text that the count takes; "other" stands in for a form the table
    // leaves out, and a plain text serves every count. The count is not put in (a unit word beside
    // a number field has no place for it).
    static QString plural(const QString& key, qint64 count);
    // plural() with the count in place of "%1": "1 minute", "5 minutes".
    static QString counted(const QString& key, qint64 count);
    // True when some table has the key (an empty text is still a text).
    static bool has(const QString& key);
};
