#pragma once

class Database;

// Everything written while it lives lands together on commit(), or not at all:
// leaving the scope without commit() (an exception, an early return) rolls back.
// Nested scopes join the outer transaction through savepoints.
class Transaction
{
public:
    explicit Transaction(const Database &db);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;
    void commit();

private:
    const Database &m_db;
    bool m_done = false;
    bool m_nested = false;
};
