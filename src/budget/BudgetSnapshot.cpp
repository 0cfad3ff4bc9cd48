#include "BudgetSnapshot.h"

void TBudgetSnapshot::Take(const TBudgetStore &store)
{
    m_db = nullptr;
    m_sections.clear();
    m_total = 0;
    // Stamped before reading: a write in between only makes the rows look stale.
    const Database::DataStamp stamp = store.Connection().dataStamp();
    DbResult items = store.BudgetItems();
    m_columns = items.columns();
    const int fxId = items.columnIndex(QStringLiteral("FxID"));
    const int quantity = items.columnIndex(QStringLiteral("XmGcl"));
    const int classes[] = {items.columnIndex(QStringLiteral("ZyZcHj")), items.columnIndex(QStringLiteral("ZcHj")),
                           items.columnIndex(QStringLiteral("FcHj")), items.columnIndex(QStringLiteral("RgHj"))};
    for (QVariantList &row : items.takeRows()) {
        const Money::Fen material =
            row[classes[0]].toLongLong() + row[classes[1]].toLongLong() + row[classes[2]].toLongLong();
        m_total += Money::itemAmount(material, row[classes[3]].toLongLong(),
                                     Money::Qty::fromRaw(row[quantity].toLongLong()));
        m_sections[row[fxId].toInt()].push_back(std::move(row));
    }
    m_db = &store.Connection();
    m_owner = store.Owner();
    m_stamp = stamp;
}

std::optional<DbResult> TBudgetSnapshot::Section(const TBudgetStore &store, int fxId) const
{
    if (m_db != &store.Connection() || !(m_owner == store.Owner()) || !(m_stamp == m_db->dataStamp()))
        return std::nullopt;
    return DbResult(m_columns, m_sections.value(fxId));
}
