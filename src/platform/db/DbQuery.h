#pragma once
#include "Database.h"
#include "DbResult.h"

// A query on a connection that keeps the result of its last statement, the way
// the program's scratch query works: each statement closes the result of the one
// before, so callers copy what they need before running the next.
class DbQuery
{
public:
    explicit DbQuery(const Database &db) : m_db(&db) {}

    void close() { m_result = DbResult(); m_active = false; }
    bool active() const { return m_active; }

    // A statement that returns rows: the result is read whole, the cursor on row 0.
    const DbResult &open(const QString &sql, const DbParams &params = {});
    // A statement that changes data; returns the number of changed rows.
    int exec(const QString &sql, const DbParams &params = {});
    // An insert; returns the key that the database numbered.
    qint64 insert(const QString &sql, const DbParams &params = {});

    int recordCount() const { return m_result.recordCount(); }
    DbField fieldByName(const QString &name) const { return m_result.fieldByName(name); }
    void first() { m_result.first(); }
    void next() { m_result.next(); }
    bool eof() const { return m_result.eof(); }
    const DbResult &result() const { return m_result; }
    const Database &connection() const { return *m_db; }

private:
    const Database *m_db;
    DbResult m_result;
    bool m_active = false;
};
