/*
 * Installs an SQLite authorizer for the object's lifetime that denies the first matching table
 * read or function call, then lets every later statement pass; m_refused records that the single
 * denial has been spent.
 */
#include "RefusedRead.h"

#include <sqlite3.h>

RefusedRead::RefusedRead(sqlite3* connection, Target target) : m_connection(connection), m_target(std::move(target))
{
    sqlite3_set_authorizer(m_connection, &RefusedRead::authorize, this);
}

RefusedRead::~RefusedRead()
{
    sqlite3_set_authorizer(m_connection, nullptr, nullptr);
}

int RefusedRead::authorize(void* context, int action, const char* first, const char* second, const char*, const char*)
{
    auto* refusal = static_cast<RefusedRead*>(context);
    if (refusal->m_refused)
        return SQLITE_OK;
    const Target& target = refusal->m_target;
    bool matches = false;
    // Table names match by case-insensitive prefix; an empty column matches any column, while a
    // given one must equal the column name exactly.
    if (action == SQLITE_READ && !target.table.isEmpty() && first) {
        matches = QString::fromUtf8(first).startsWith(target.table, Qt::CaseInsensitive) &&
                  (target.column.isEmpty() || QString::fromUtf8(second ? second : "") == target.column);
    } else if (action == SQLITE_FUNCTION && !target.function.isEmpty() && second) {
        matches = QString::fromUtf8(second).compare(target.function, Qt::CaseInsensitive) == 0;
    }
    if (!matches)
        return SQLITE_OK;
    refusal->m_refused = true;
    return SQLITE_DENY;
}
