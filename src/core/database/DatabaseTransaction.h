#pragma once

#include <QString>

class DatabaseConnection;

// An exclusive transaction that rolls back unless committed; the failure that led to the rollback
// stays the connection's last error.
class TransactionGuard {
public:
    explicit TransactionGuard(DatabaseConnection& database);
    ~TransactionGuard();
    TransactionGuard(const TransactionGuard&) = delete;
    TransactionGuard& operator=(const TransactionGuard&) = delete;

    // False when the transaction could not begin (for example, one is already open).
    bool isActive() const { return m_active; }
    bool commit();
    void rollback();

private:
    DatabaseConnection& m_database;
    bool m_active = false;
};

// A savepoint: nests inside a transaction or another savepoint, and begins a transaction of its
// own when none is open. Rolls back to where it began unless released; the failure that led to the
// rollback stays the connection's last error.
class Savepoint {
public:
    explicit Savepoint(DatabaseConnection& database);
    ~Savepoint();
    Savepoint(const Savepoint&) = delete;
    Savepoint& operator=(const Savepoint&) = delete;

    bool isActive() const { return m_active; }
    // Keeps the changes made since the savepoint began.
    bool release();
    // Why release() failed (SQLite's words, also the connection's last error after it); empty while
    // it did not.
    const QString& releaseFailure() const { return m_releaseFailure; }
    // Undoes the changes made since the savepoint began and ends it.
    void rollback();

private:
    DatabaseConnection& m_database;
    QString m_name;
    QString m_releaseFailure;
    bool m_active = false;
};
