#pragma once
#include "Database.h"
#include <sqlite3.h>
#include <cstring>

// Makes one connection refuse a kind of statement when it is prepared, through
// SQLite's authorizer ("not authorized"): a DETACH, as a connection that does
// not let go of a file, or a ROLLBACK (of a transaction or to a savepoint), as
// one that cannot undo. Lifted when the object goes. Only one may live on a
// connection at a time. Header only: the database layer's tests use it too.
class TStatementRefusal
{
public:
    enum Kind { Detach, Rollback };
    TStatementRefusal(const Database &db, Kind kind) : m_db(db), m_kind(kind)
    {
        sqlite3_set_authorizer(db.handle(), &refuse, &m_kind);
    }
    ~TStatementRefusal() { sqlite3_set_authorizer(m_db.handle(), nullptr, nullptr); }
    TStatementRefusal(const TStatementRefusal &) = delete;
    TStatementRefusal &operator=(const TStatementRefusal &) = delete;

private:
    static int refuse(void *kind, int action, const char *what, const char *, const char *, const char *)
    {
        if (*static_cast<const Kind *>(kind) == Detach)
            return action == SQLITE_DETACH ? SQLITE_DENY : SQLITE_OK;
        const bool rollback = (action == SQLITE_TRANSACTION || action == SQLITE_SAVEPOINT) && what
                              && std::strcmp(what, "ROLLBACK") == 0;
        return rollback ? SQLITE_DENY : SQLITE_OK;
    }

    const Database &m_db;
    Kind m_kind;
};
