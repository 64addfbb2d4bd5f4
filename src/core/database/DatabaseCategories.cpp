/*
 * Reads and edits the Categories table of the user database, using the configuration database only
 * to turn a configuration id into a key. Every read builds its record through
 * categoryRecordFromResult. Every single-column edit goes through changeField, which updates by
 * key and reads the row back by the same key. Removal runs inside one savepoint: it first moves
 * applications and activities to the "uncategorized" category, then deletes the category's alerts
 * (children first), then deletes the category row itself.
 */
#include "core/database/DatabaseCategories.h"

#include "core/Log.h"
#include "core/database/DatabaseConnection.h"
#include "core/database/DatabaseCursor.h"
#include "core/database/DatabaseTools.h"
#include "core/database/DatabaseTransaction.h"

namespace {

// Table name handed to DatabaseTools::rowWithId when a newly inserted row is read back by its id.
const QString categoriesTable = QStringLiteral("Categories");

} // namespace

DatabaseCategories::DatabaseCategories(DatabaseConnection& configDatabase, DatabaseConnection& userDatabase)
    : m_configDatabase(configDatabase), m_userDatabase(userDatabase)
{
}

// Keyed by database id, so a repeated id would keep only the last row read. A query that fails
// ends the loop and gives an empty or partial map without a log line.
QMap<int, CategoryRecord> DatabaseCategories::findCategories()
{
    QMap<int, CategoryRecord> categories;
    DatabaseCursor cursor = m_userDatabase.query(QStringLiteral("SELECT * FROM Categories;"));
    while (cursor.next()) {
        const CategoryRecord record = categoryRecordFromResult(cursor);
        categories.insert(record.databaseId(), record);
    }
    return categories;
}

// A NULL name becomes an empty string. The display name stays optional, so a NULL there stays none
// in the record.
CategoryRecord DatabaseCategories::categoryRecordFromResult(const DatabaseCursor& row)
{
    // The productivity column is declared TEXT but holds the numbers as written; it reads as an integer.
    return CategoryRecord(row.intValue(QStringLiteral("_id")),
                          row.textValue(QStringLiteral("name")).value_or(QString()),
                          row.textValue(QStringLiteral("display_name")), row.intValue(QStringLiteral("productivity")),
                          row.boolValue(QStringLiteral("can_be_idle")), row.boolValue(QStringLiteral("is_default")),
                          row.boolValue(QStringLiteral("is_hidden")));
}

// Two lookups in two databases: the configuration id gives a name in DefaultCategories, and that
// name gives the _id in the user's Categories. Both kinds of miss are logged and fall through to
// the same fallback.
int DatabaseCategories::categoryUserIdFromConfigId(int configId)
{
    DatabaseCursor configRow = m_configDatabase.query(
        QStringLiteral("SELECT name FROM DefaultCategories WHERE _id=:_id LIMIT 1;"), {configId});
    if (!configRow.next()) {
        Log::error(QStringLiteral("Can't find config category in default table: %1").arg(configId));
    } else {
        const QString name = configRow.textValue(QStringLiteral("name")).value_or(QString());
        DatabaseCursor userRow =
            m_userDatabase.query(QStringLiteral("SELECT _id FROM Categories WHERE name=:name LIMIT 1;"), {name});
        if (userRow.next())
            return userRow.intValue(QStringLiteral("_id"));
        Log::error(QStringLiteral("Can't find config category in user categories: %1").arg(name));
    }
    // This lookup can itself give -1 when "uncategorized" is missing too.
    return categoryUserIdByName(QString::fromLatin1(uncategorizedKey));
}

int DatabaseCategories::categoryUserIdByName(const QString& key)
{
    // The name column compares without regard to letter case.
    DatabaseCursor cursor =
        m_userDatabase.query(QStringLiteral("SELECT _id FROM Categories WHERE name=:name LIMIT 1;"), {key});
    if (cursor.next())
        return cursor.intValue(QStringLiteral("_id"));
    Log::error(QStringLiteral("Can't find user category id from name: %1").arg(key));
    return -1;
}

// Example: "Web Browsing" becomes "web browsing" and then "webbrowsing". Only plain spaces are
// removed; tabs and other whitespace stay.
QString DatabaseCategories::keyFromDisplayName(const QString& displayName)
{
    QString key = displayName.toLower();
    key.remove(QLatin1Char(' '));
    return key;
}

std::optional<CategoryRecord> DatabaseCategories::addUserGeneratedCategory(const QString& displayName, int productivity,
                                                                           bool canBeIdle)
{
    // An empty name is refused without a log line.
    if (displayName.isEmpty())
        return std::nullopt;
    const QString key = keyFromDisplayName(displayName);
    // The key is checked first so a duplicate key gets its own log line; the insert below catches
    // a clash of display names.
    DatabaseCursor existing =
        m_userDatabase.query(QStringLiteral("SELECT _id FROM Categories WHERE name=:name LIMIT 1;"), {key});
    if (existing.next()) {
        Log::error(QStringLiteral("Category with a same name can't be added!"));
        return std::nullopt;
    }
    // A display name that another category has in any letter case makes the insert fail.
    const std::optional<qint64> id = m_userDatabase.insert(
        QStringLiteral("INSERT INTO Categories(name, display_name, productivity, can_be_idle, is_default)"
                       "VALUES(:name, :display_name, :productivity, :can_be_idle, 0);"),
        {key, displayName, productivity, canBeIdle});
    if (!id) {
        Log::error(QStringLiteral("Can't insert user category: %1").arg(m_userDatabase.lastErrorMessage()));
        return std::nullopt;
    }
    // The row is read back from the table and not built from the inputs, so the record carries
    // whatever defaults the table filled in, such as is_hidden.
    const std::optional<DatabaseCursor> row =
        DatabaseTools::rowWithId(categoriesTable, QStringLiteral("_id"), *id, m_userDatabase);
    if (!row) {
        Log::error(QStringLiteral("Can't get newly added category from the table!"));
        return std::nullopt;
    }
    return categoryRecordFromResult(*row);
}

std::optional<CategoryRecord> DatabaseCategories::findCategoryByName(const QString& key)
{
    DatabaseCursor cursor =
        m_userDatabase.query(QStringLiteral("SELECT * FROM Categories WHERE name=:name LIMIT 1;"), {key});
    if (!cursor.next())
        return std::nullopt;
    return categoryRecordFromResult(cursor);
}

bool DatabaseCategories::removeUserGeneratedCategory(const QString& key)
{
    // The key is matched without regard to letter case, as in categoryUserIdByName.
    const std::optional<CategoryRecord> category = findCategoryByName(key);
    if (!category) {
        Log::error(QStringLiteral("Can't find user category id from name: %1").arg(key));
        return false;
    }
    // Refused before anything moves: a built-in category's row is never deleted, so moving its
    // contents away would be an edit nobody asked for.
    if (category->isDefault()) {
        Log::error(QStringLiteral("Can't remove built-in category %1").arg(key));
        return false;
    }
    // The target id is found before the savepoint opens, so a missing "uncategorized" row returns
    // false with nothing begun.
    const int uncategorizedId = categoryUserIdByName(QString::fromLatin1(uncategorizedKey));
    if (uncategorizedId < 0)
        return false;

    Savepoint savepoint(m_userDatabase);
    // From here on, any false return leaves the savepoint unreleased, so release is reached only
    // when every step has succeeded.
    if (!savepoint.isActive() || !moveContentsAndDeleteAlerts(category->databaseId(), uncategorizedId))
        return false;
    // is_default=0 guards the delete a second time. A DELETE that matches no row still counts as
    // success in execute.
    if (!m_userDatabase.execute(QStringLiteral("DELETE FROM Categories WHERE _id=:_id AND is_default=0;"),
                                {category->databaseId()})) {
        Log::error(QStringLiteral("Can't remove category %1: %2").arg(key, m_userDatabase.lastErrorMessage()));
        return false;
    }
    return savepoint.release();
}

// Runs a fixed list of statements in order and stops at the first failure, logging that step's
// line with the database's message. Applications and activities are moved first. Then the alert
// rows are deleted from the deepest dependants upward: webhook parameters, webhooks, scripts, and
// the alerts last, because the subqueries that pick them need the Alerts rows to still exist.
bool DatabaseCategories::moveContentsAndDeleteAlerts(int categoryId, int uncategorizedId)
{
    struct Step {
        QString sql;
        QVariantList values;
        const char* failureLine;
    };
    // Inlined into the alert steps. Its :category_id is the only parameter there, so one value,
    // {categoryId}, fills it.
    const QString alertsOfCategory = QStringLiteral("SELECT _id FROM Alerts WHERE category_id=:category_id");
    const char* alertsLine = "Can't delete alerts of removed category: %1";
    // In the two UPDATE steps :uncategorized appears before :category_id, so the values are listed
    // in that order.
    const Step steps[] = {
        {QStringLiteral("UPDATE Apps SET category_id=:uncategorized WHERE category_id=:category_id;"),
         {uncategorizedId, categoryId},
         "Can't move apps from removed category: %1"},
        {QStringLiteral("UPDATE Activities SET category_id=:uncategorized WHERE category_id=:category_id;"),
         {uncategorizedId, categoryId},
         "Can't move activities from removed category: %1"},
        // An alert's webhooks (with their parameters) and scripts refer to it and go first.
        {QStringLiteral("DELETE FROM AlertWebhookParameters WHERE alert_webhook_id IN "
                        "(SELECT _id FROM AlertWebhooks WHERE alert_id IN (%1));")
             .arg(alertsOfCategory),
         {categoryId},
         alertsLine},
        {QStringLiteral("DELETE FROM AlertWebhooks WHERE alert_id IN (%1);").arg(alertsOfCategory),
         {categoryId},
         alertsLine},
        {QStringLiteral("DELETE FROM AlertScripts WHERE alert_id IN (%1);").arg(alertsOfCategory),
         {categoryId},
         alertsLine},
        {QStringLiteral("DELETE FROM Alerts WHERE category_id=:category_id;"), {categoryId}, alertsLine},
    };
    for (const Step& step : steps) {
        if (!m_userDatabase.execute(step.sql, step.values)) {
            Log::error(QString::fromLatin1(step.failureLine).arg(m_userDatabase.lastErrorMessage()));
            return false;
        }
    }
    return true;
}

// The row is found by the record's key, not its id, and read back by that key. If no row has the
// key, the UPDATE still succeeds, and the failed read-back is what gets logged.
std::optional<CategoryRecord> DatabaseCategories::changeField(const CategoryRecord& category, const FieldChange& change,
                                                              const QVariant& value)
{
    // The column name is one of the fixed names below, never text from outside.
    if (!m_userDatabase.execute(
            QStringLiteral("UPDATE Categories SET %1=:value WHERE name=:name;").arg(QString::fromLatin1(change.column)),
            {value, category.name()})) {
        Log::error(QString::fromLatin1(change.cantUpdateLine).arg(m_userDatabase.lastErrorMessage()));
        return std::nullopt;
    }
    std::optional<CategoryRecord> changed = findCategoryByName(category.name());
    if (!changed)
        Log::error(QString::fromLatin1(change.cantGetLine));
    return changed;
}

// Only display_name is written. The key in name stays as it was, so changeField still finds the
// row by category.name().
std::optional<CategoryRecord> DatabaseCategories::setUserGeneratedCategory(const CategoryRecord& category,
                                                                           const QString& displayName)
{
    if (displayName.isEmpty()) {
        Log::error(QStringLiteral("Wrong user category name!"));
        return std::nullopt;
    }
    return changeField(category,
                       {"display_name", "Can't get changed category from the table after name change!",
                        "Can't update user category display name: %1"},
                       displayName);
}

std::optional<CategoryRecord> DatabaseCategories::setCategoryToProductivity(const CategoryRecord& category,
                                                                            int productivity)
{
    // The int is bound as a 64-bit integer by the connection's binder.
    return changeField(category,
                       {"productivity", "Can't get changed category from the table after productivity change!",
                        "Can't update category productivity flag: %1"},
                       productivity);
}

std::optional<CategoryRecord> DatabaseCategories::setCategoryToCanBeIdle(const CategoryRecord& category, bool canBeIdle)
{
    // A bool is stored as the integer 0 or 1 by the connection's binder.
    return changeField(category,
                       {"can_be_idle", "Can't get changed category from the table after idle change!",
                        "Can't update category can_be_idle flag: %1"},
                       canBeIdle);
}

// Same path as the idle flag: the bool is stored as 0 or 1.
std::optional<CategoryRecord> DatabaseCategories::setCategoryToHidden(const CategoryRecord& category, bool hidden)
{
    return changeField(category,
                       {"is_hidden", "Can't get changed category from the table after hidden change!",
                        "Can't update category is_hidden flag: %1"},
                       hidden);
}
