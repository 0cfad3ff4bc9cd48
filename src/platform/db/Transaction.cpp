#include "Transaction.h"
#include "Database.h"
#include "RzError.h"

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
    // already: there is nothing left to roll back. An inner scope that failed
    // to roll back has left the whole transaction to the connection.
    if (m_done || !m_db.inTransaction() || m_db.owesRollback())
        return;
    try {
        if (m_nested)
            m_db.execScript(QStringLiteral("ROLLBACK TO rz_nested; RELEASE rz_nested"));
        else
            m_db.execScript(QStringLiteral("ROLLBACK"));
    } catch (const RzError &e) {
        // A destructor must not throw, and the connection stays open: the
        // writes must not wait there for a later scope to join or commit.
        m_db.failedRollback(e.message());
    } catch (...) {
        m_db.failedRollback(QString());
    }
}

void Transaction::commit()
{
    m_db.execScript(m_nested ? QStringLiteral("RELEASE rz_nested") : QStringLiteral("COMMIT"));
    m_done = true;
}
