#include "core/database/DatabaseTransaction.h"

#include "core/Log.h"
#include "core/database/DatabaseConnection.h"

namespace {

// A rollback tidies up after a failure: while one is kept, the failure that made the rollback
// necessary stays the connection's last error once the rollback's statements ran, so a caller can
// still tell a full disk from a refused row. A rollback without a failure before it (the work was
// given up) leaves the rollback's own error, if any.
class FailureKeeper {
public:
    explicit FailureKeeper(DatabaseConnection& database) : m_database(database), m_failure(database.lastFailure()) {}
    ~FailureKeeper()
    {
        if (m_failure.code != SQLITE_OK)
            m_database.restoreLastFailure(m_failure);
    }
    FailureKeeper(const FailureKeeper&) = delete;
    FailureKeeper& operator=(const FailureKeeper&) = delete;

private:
    DatabaseConnection& m_database;
    const DatabaseConnection::Failure m_failure;
};

} // namespace

TransactionGuard::TransactionGuard(DatabaseConnection& database) : m_database(database)
{
    m_active = m_database.beginExclusiveTransaction();
    if (!m_active)
        Log::error(QStringLiteral("Can't begin a transaction: %1").arg(m_database.lastErrorMessage()));
}

TransactionGuard::~TransactionGuard()
{
    rollback();
}

bool TransactionGuard::commit()
{
    if (!m_active)
        return false;
    if (!m_database.commit()) {
        const QString reason = m_database.lastErrorMessage();
        rollback();
        Log::error(QStringLiteral("Can't commit a transaction: %1").arg(reason));
        return false;
    }
    m_active = false;
    return true;
}

void TransactionGuard::rollback()
{
    if (!m_active)
        return;
    m_active = false;
    const FailureKeeper keeper(m_database);
    if (m_database.isInTransaction() && !m_database.rollback())
        Log::error(QStringLiteral("Can't roll back a transaction: %1").arg(m_database.lastErrorMessage()));
}

Savepoint::Savepoint(DatabaseConnection& database) : m_database(database), m_name(database.nextSavepointName())
{
    m_active = m_database.execute(QStringLiteral("SAVEPOINT %1;").arg(m_name));
    if (!m_active)
        Log::error(QStringLiteral("Can't begin savepoint %1: %2").arg(m_name, m_database.lastErrorMessage()));
}

Savepoint::~Savepoint()
{
    rollback();
    m_database.savepointEnded();
}

bool Savepoint::release()
{
    if (!m_active)
        return false;
    if (!m_database.execute(QStringLiteral("RELEASE SAVEPOINT %1;").arg(m_name))) {
        m_releaseFailure = m_database.lastErrorMessage();
        rollback();
        Log::error(QStringLiteral("Can't release savepoint %1: %2").arg(m_name, m_releaseFailure));
        return false;
    }
    m_active = false;
    return true;
}

void Savepoint::rollback()
{
    if (!m_active)
        return;
    m_active = false;
    // After some failures (a full disk, an I/O error) SQLite has rolled the whole transaction back
    // already, the savepoint with it.
    if (!m_database.isInTransaction())
        return;
    const FailureKeeper keeper(m_database);
    // ROLLBACK TO keeps the savepoint open; the RELEASE after it ends it (and an outer transaction
    // that the savepoint itself began).
    if (!m_database.execute(QStringLiteral("ROLLBACK TRANSACTION TO SAVEPOINT %1;").arg(m_name)) ||
        !m_database.execute(QStringLiteral("RELEASE SAVEPOINT %1;").arg(m_name)))
        Log::error(QStringLiteral("Can't roll back savepoint %1: %2").arg(m_name, m_database.lastErrorMessage()));
}
