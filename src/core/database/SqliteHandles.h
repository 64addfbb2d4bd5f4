#pragma once

#include <sqlite3.h>

#include <memory>

// Owners of the raw SQLite handles: every handle is closed or finalized exactly once, also on early returns.
struct SqliteConnectionCloser {
    // close_v2 defers the close until every statement of the connection is finalized, so a cursor
    // that outlives a reopen never touches a freed handle.
    void operator()(sqlite3* handle) const { sqlite3_close_v2(handle); }
};

struct SqliteStatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};

using SqliteConnectionHandle = std::unique_ptr<sqlite3, SqliteConnectionCloser>;
using SqliteStatementHandle = std::unique_ptr<sqlite3_stmt, SqliteStatementFinalizer>;
