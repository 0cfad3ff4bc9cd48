#include "BudgetSectionOps.h"
#include "Transaction.h"

int TBudgetSectionOps::Insert(const QString &name, int beforeFxId) const
{
    Transaction t(m_store.Connection());
    const int pxBh = beforeFxId == 0 ? m_store.MaxSectionPxBh() + 1 : m_store.SectionPxBh(beforeFxId).value_or(1);
    const int id = m_store.MaxFxID() + 1;
    m_store.ShiftSections(pxBh, 1);
    m_store.InsertSection(id, name, pxBh);
    t.commit();
    return id;
}

void TBudgetSectionOps::Rename(int fxId, const QString &name) const
{
    m_store.RenameSection(fxId, name);
}

int TBudgetSectionOps::Delete(int fxId) const
{
    Transaction t(m_store.Connection());
    const int rows = m_store.DeleteSection(fxId);
    t.commit();
    return rows;
}
