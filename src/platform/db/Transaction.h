#pragma once

class Database;

// Everything written while it lives lands together on commit(), or not at all:
// leaving the scope without commit() (an exception, an early return) rolls back.
// Nested scopes join the outer transaction through savepoints. A rollback that
// fails is not lost: the connection (the program's stays open for its whole
// run) undoes the transaction before its next statement and reports why
// (Database::failedRollback).
class Transaction
{
public:
    // Write takes the write lock at once (BEGIN IMMEDIATE). Read only reads
    // the main database (writes go to an attached file, if any): it takes no
    // write lock on it, so it works on a read-only library and beside others.
    enum Mode { Write, Read };
    explicit Transaction(const Database &db, Mode mode = Write);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;
    void commit();

private:
    const Database &m_db;
    bool m_done = false;
    bool m_nested = false;
};
