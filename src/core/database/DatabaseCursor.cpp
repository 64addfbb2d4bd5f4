#include "core/database/DatabaseCursor.h"

DatabaseCursor::DatabaseCursor(SqliteStatementHandle statement) : m_statement(std::move(statement))
{
    if (!m_statement) {
        m_failed = true;
        return;
    }
    const int count = sqlite3_column_count(m_statement.get());
    for (int column = 0; column < count; ++column) {
        const QString name = QString::fromUtf8(sqlite3_column_name(m_statement.get(), column)).toLower();
        // The first of two equally named columns wins, as it does in SQL.
        if (!m_columnsByLowerName.contains(name))
            m_columnsByLowerName.insert(name, column);
    }
}

void DatabaseErrorState::record(int failureCode, const QString& failure)
{
    code = failureCode & 0xff;
    message = failure;
    if (damageHandler && (code == SQLITE_CORRUPT || code == SQLITE_NOTADB))
        damageHandler(failure);
}

bool DatabaseCursor::next()
{
    m_hasRow = false;
    if (!m_statement || m_failed || m_finished)
        return false;
    const int result = sqlite3_step(m_statement.get());
    if (result == SQLITE_ROW) {
        m_hasRow = true;
        return true;
    }
    if (result != SQLITE_DONE) {
        m_failed = true;
        m_errorCode = result & 0xff;
        if (const std::shared_ptr<DatabaseErrorState> errors = m_errors.lock())
            errors->record(m_errorCode, QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(m_statement.get()))));
    }
    // Nothing more to read: give the statement back early so it holds no lock.
    m_finished = true;
    if (m_reusable)
        sqlite3_reset(m_statement.get());
    else
        m_statement.reset();
    return false;
}

int DatabaseCursor::columnCount() const
{
    return m_statement ? sqlite3_column_count(m_statement.get()) : 0;
}

int DatabaseCursor::columnIndex(const QString& column) const
{
    // Statements name their columns in lower case: most lookups need no case folding.
    const auto exact = m_columnsByLowerName.constFind(column);
    if (exact != m_columnsByLowerName.cend())
        return *exact;
    return m_columnsByLowerName.value(column.toLower(), -1);
}

int DatabaseCursor::checkedColumn(int column) const
{
    if (!m_hasRow || column < 0 || column >= columnCount())
        return -1;
    return column;
}

qint64 DatabaseCursor::int64Value(int column) const
{
    const int checked = checkedColumn(column);
    return checked < 0 ? 0 : sqlite3_column_int64(m_statement.get(), checked);
}

qint64 DatabaseCursor::int64Value(const QString& column) const
{
    return int64Value(columnIndex(column));
}

int DatabaseCursor::intValue(int column) const
{
    const int checked = checkedColumn(column);
    return checked < 0 ? 0 : sqlite3_column_int(m_statement.get(), checked);
}

int DatabaseCursor::intValue(const QString& column) const
{
    return intValue(columnIndex(column));
}

bool DatabaseCursor::boolValue(int column) const
{
    return int64Value(column) != 0;
}

bool DatabaseCursor::boolValue(const QString& column) const
{
    return boolValue(columnIndex(column));
}

std::optional<QString> DatabaseCursor::textValue(int column) const
{
    const int checked = checkedColumn(column);
    if (checked < 0 || sqlite3_column_type(m_statement.get(), checked) == SQLITE_NULL)
        return std::nullopt;
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_statement.get(), checked));
    const int bytes = sqlite3_column_bytes(m_statement.get(), checked);
    return QString::fromUtf8(text, bytes);
}

std::optional<QString> DatabaseCursor::textValue(const QString& column) const
{
    return textValue(columnIndex(column));
}

bool DatabaseCursor::isNull(int column) const
{
    const int checked = checkedColumn(column);
    return checked < 0 || sqlite3_column_type(m_statement.get(), checked) == SQLITE_NULL;
}

bool DatabaseCursor::isNull(const QString& column) const
{
    return isNull(columnIndex(column));
}
