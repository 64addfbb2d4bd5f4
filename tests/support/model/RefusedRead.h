#pragma once

#include <QString>

struct sqlite3;

// Refuses one read on a connection, as a file locked or damaged under the program would: the first
// statement prepared from now on that reads the table (any whose name begins with it, so
// "z_HistoryLog" stands for every month table) and, when given, that column, or that calls the SQL
// function, fails to prepare with "not authorized". Every statement before and after it runs as usual.
// The connection's authorizer is removed when the object goes.
class RefusedRead {
public:
    struct Target {
        QString table;
        QString column;
        // Instead of a table: a function such as "max".
        QString function;
    };

    RefusedRead(sqlite3* connection, Target target);
    ~RefusedRead();
    RefusedRead(const RefusedRead&) = delete;
    RefusedRead& operator=(const RefusedRead&) = delete;

    bool refused() const { return m_refused; }

private:
    static int authorize(void* context, int action, const char* first, const char* second, const char*, const char*);

    sqlite3* m_connection;
    const Target m_target;
    bool m_refused = false;
};
