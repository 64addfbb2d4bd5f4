#pragma once

#include "core/records/CategoryRecord.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

class DatabaseConnection;
class DatabaseCursor;

// The user database's categories: lookups by id, key and configuration id, and the user's edits.
//
// Built-in categories keep the ids they have in the configuration database and have no display name of
// their own. A user category's key is its first display name in lower case with the spaces removed;
// keys and display names are unique without regard to letter case.
class DatabaseCategories {
public:
    // The key every failed lookup falls back to, and the new home of a removed category's contents.
    static constexpr const char* uncategorizedKey = "uncategorized";

    DatabaseCategories(DatabaseConnection& configDatabase, DatabaseConnection& userDatabase);

    // Every category by id, hidden ones included.
    QMap<int, CategoryRecord> findCategories();
    static CategoryRecord categoryRecordFromResult(const DatabaseCursor& row);

    // The user id of a configuration category, matched by key; "uncategorized" when there is none
    // (-1 when even that is missing).
    int categoryUserIdFromConfigId(int configId);
    // The id of the key, compared without regard to letter case; -1 when there is none.
    int categoryUserIdByName(const QString& key);

    static QString keyFromDisplayName(const QString& displayName);

    // None for an empty name, a key that exists already or a display name another category has.
    std::optional<CategoryRecord> addUserGeneratedCategory(const QString& displayName, int productivity,
                                                           bool canBeIdle);
    // Moves the category's applications and activities to "uncategorized", deletes the alerts that
    // watch it (with their webhooks and scripts) and then the category, all or nothing. Built-in
    // categories are refused before anything is touched.
    bool removeUserGeneratedCategory(const QString& key);

    // Each writes one column of the record's row and gives the row read back, or none.
    std::optional<CategoryRecord> setUserGeneratedCategory(const CategoryRecord& category, const QString& displayName);
    std::optional<CategoryRecord> setCategoryToProductivity(const CategoryRecord& category, int productivity);
    std::optional<CategoryRecord> setCategoryToCanBeIdle(const CategoryRecord& category, bool canBeIdle);
    std::optional<CategoryRecord> setCategoryToHidden(const CategoryRecord& category, bool hidden);

private:
    struct FieldChange {
        const char* column;
        const char* cantGetLine;
        const char* cantUpdateLine;
    };
    std::optional<CategoryRecord> changeField(const CategoryRecord& category, const FieldChange& change,
                                              const QVariant& value);
    std::optional<CategoryRecord> findCategoryByName(const QString& key);
    bool moveContentsAndDeleteAlerts(int categoryId, int uncategorizedId);

    DatabaseConnection& m_configDatabase;
    DatabaseConnection& m_userDatabase;
};
