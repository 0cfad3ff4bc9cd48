/*
 * Each operation checks and writes inside one transaction on the store's connection, so the checks
 * and the numbers read see the same state as the writes.
 */
#include "BudgetSectionOps.h"
#include "Transaction.h"

int TBudgetSectionOps::Insert(const QString &name, int beforeFxId, const QString &beforeName) const
{
    Transaction t(m_store.Connection());
    int pxBh = m_store.MaxSectionPxBh() + 1;
    if (beforeFxId != 0) {
        m_store.RequireSection(beforeFxId, beforeName);
        // Example: with sections at 1 to 4, inserting before the one at 3 gives the new section 3,
        // and the old 3 and 4 move to 4 and 5.
        pxBh = m_store.SectionPxBh(beforeFxId).value_or(1);
    }
    const int id = m_store.MaxFxID() + 1;
    m_store.ShiftSections(pxBh, 1);
    m_store.InsertSection(id, name, pxBh);
    t.commit();
    return id;
}

void TBudgetSectionOps::Rename(int fxId, const QString &shownName, const QString &name) const
{
    Transaction t(m_store.Connection());
    m_store.RequireSection(fxId, shownName);
    m_store.RenameSection(fxId, name);
    t.commit();
}

int TBudgetSectionOps::Delete(int fxId, const QString &shownName) const
{
    Transaction t(m_store.Connection());
    m_store.RequireSection(fxId, shownName);
    const int rows = m_store.DeleteSection(fxId);
    t.commit();
    return rows;
}
