#include "Transaction.h"
#include "Database.h"

Transaction::Transaction(const Database &db, Mode mode) : m_db(db)
{
    m_nested = db.inTransaction();
    m_db.execScript(m_nested           ? QStringLiteral("SAVEPOINT rz_nested")
                    : mode == Write    ? QStringLiteral("BEGIN IMMEDIATE")
                                       : QStringLiteral("BEGIN DEFERRED"));
}

Transaction::~Transaction()
{
    // A full disk or an I/O error may have made SQLite undo the transaction
    // already: there is nothing left to roll back.
    if (m_done || !m_db.inTransaction())
        return;
    try {
        if (m_nested)
            m_db.execScript(QStringLiteral("ROLLBACK TO rz_nested; RELEASE rz_nested"));
        else
            m_db.execScript(QStringLiteral("ROLLBACK"));
    } catch (...) {
        // A destructor must not throw; the connection rolls back on close anyway.
    }
}

void Transaction::commit()
{
    m_db.execScript(m_nested ? QStringLiteral("RELEASE rz_nested") : QStringLiteral("COMMIT"));
    m_done = true;
}
