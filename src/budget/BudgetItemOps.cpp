/*
 * Changes one section's items, both as stored and in the shown dataset m_items. Each change runs
 * in a Transaction that first checks the store again, because another connection may have changed
 * it, and commits. Only after the commit does it touch the shown rows, so an exception from the
 * store leaves before the display changes. The functions that return Fen give how much the
 * section's total changed, or nullopt when nothing was changed.
 */
#include "BudgetItemOps.h"
#include "BudgetItemCosts.h"
#include "ClientDataSet.h"
#include "PickedRows.h"
#include "Transaction.h"

namespace {

Money::Fen amountOf(const TPickedItem &p, Money::Qty quantity)
{
    // The quantity is passed on its own so that Replace can combine the picked costs with the
    // row's existing quantity.
    return TBudgetItemCosts{p.ZyZcHj, p.ZcHj, p.FcHj, p.RgHj, quantity}.Amount();
}

} // namespace

bool TBudgetItemOps::InSection(int xmId) const
{
    // Looks at the shown rows only; newOnes adds the stored check.
    return PickedRows::Find(m_items, QStringLiteral("XmID"), xmId) >= 0;
}

QList<const TPickedItem *> TBudgetItemOps::newOnes(const QList<TPickedItem> &marked) const
{
    // Shown or stored: another connection may have added one meanwhile.
    QList<const TPickedItem *> out;
    for (const TPickedItem &p : marked)
        if (!InSection(p.Item.XmID) && !m_store.ItemPxBh(m_fxId, p.Item.XmID))
            out << &p;
    return out;
}

void TBudgetItemOps::writeItem(const TPickedItem &p, int pxBh) const
{
    // A copy, so the picked item keeps its own number; its lines are written after the item.
    TBudgetItemRow row = p.Item;
    row.PxBh = pxBh;
    m_store.InsertItem(m_fxId, row);
    for (const TPickedLine &l : p.Lines)
        m_store.InsertLine(m_fxId, row.XmID, l.Line);
}

void TBudgetItemOps::setRecord(const TPickedItem &p, int pxBh)
{
    const TBudgetItemRow &r = p.Item;
    const QList<QPair<const char *, QVariant>> values = {
        {"FxID", m_fxId}, {"XmID", r.XmID}, {"XmDm", r.XmDm}, {"XmMc", r.XmMc}, {"XmGcl", r.XmGcl.raw},
        {"XmDw", r.XmDw}, {"XmBz", r.XmBz}, {"XmSm", r.XmSm}, {"XmGys", r.XmGys}, {"ZyZcHj", p.ZyZcHj},
        {"ZcHj", p.ZcHj}, {"FcHj", p.FcHj}, {"RgHj", p.RgHj}, {"XmHj", amountOf(p, r.XmGcl)}, {"PxBh", pxBh}};
    for (const auto &v : values)
        m_items.setValue(QLatin1String(v.first), v.second);
}

int TBudgetItemOps::requireCurrent() const
{
    // Both the section and the current row's item are required of the store before the item id is
    // used.
    m_store.RequireSection(m_fxId, m_fxMc);
    const int xmId = m_items.asInt(QStringLiteral("XmID"));
    m_store.RequireItem(m_fxId, xmId);
    return xmId;
}

int TBudgetItemOps::Add(const QList<TPickedItem> &marked, int listed, const Step &step)
{
    QList<const TPickedItem *> adding;
    int n = 1;
    {
        Transaction t(m_store.Connection());
        m_store.RequireSection(m_fxId, m_fxMc);
        adding = newOnes(marked);
        // After the last row as stored: another connection may have added some.
        n = m_store.MaxItemPxBh(m_fxId) + 1;
        PickedRows::Walk(listed, adding, step, [&](int k) { writeItem(*adding[k], n + k); });
        t.commit();
    }
    // The shown rows get the same numbers used in the store, and only after the commit.
    ClientDataSet::ScrollDetach detach(m_items);
    ClientDataSet::ControlsLock lock(m_items);
    for (int k = 0; k < adding.size(); ++k) {
        m_items.append();
        setRecord(*adding[k], n + k);
        m_items.post();
    }
    return static_cast<int>(adding.size());
}

int TBudgetItemOps::Insert(const QList<TPickedItem> &marked, int listed, const Step &step)
{
    QList<const TPickedItem *> adding;
    int n = 1;
    {
        Transaction t(m_store.Connection());
        // The items go before the current row, at its number as stored.
        if (m_items.recNo() >= 0)
            n = m_store.ItemPxBh(m_fxId, requireCurrent()).value_or(n);
        else
            m_store.RequireSection(m_fxId, m_fxMc);
        adding = newOnes(marked);
        // Nothing is shifted when every marked item is already present.
        if (!adding.isEmpty())
            m_store.ShiftItems(m_fxId, n, static_cast<int>(adding.size()));
        PickedRows::Walk(listed, adding, step, [&](int j) { writeItem(*adding[j], n + j); });
        t.commit();
    }
    ClientDataSet::ScrollDetach detach(m_items);
    ClientDataSet::ControlsLock lock(m_items);
    PickedRows::InsertShown(m_items, n, static_cast<int>(adding.size()),
                            [&](int j) { setRecord(*adding[j], n + j); });
    return static_cast<int>(adding.size());
}

std::optional<Money::Fen> TBudgetItemOps::Replace(const TPickedItem &picked)
{
    // nullopt when there is no current row or the picked item is already shown.
    if (m_items.recNo() < 0 || InSection(picked.Item.XmID))
        return std::nullopt;
    {
        Transaction t(m_store.Connection());
        const int oldXm = requireCurrent();
        // Stored in the section meanwhile (another connection): nothing changes.
        if (m_store.ItemPxBh(m_fxId, picked.Item.XmID))
            return std::nullopt;
        m_store.ReplaceItem(m_fxId, oldXm, picked.Item);
        for (const TPickedLine &l : picked.Lines)
            m_store.InsertLine(m_fxId, picked.Item.XmID, l.Line);
        t.commit();
    }
    ClientDataSet::ScrollDetach detach(m_items);
    // Quantity, amount and number are read before the edit. The row keeps its quantity and
    // position but takes the picked costs, so the quantity that setRecord writes is overwritten
    // just after it.
    const Money::Qty quantity = Money::Qty::fromRaw(m_items.asInt64(QStringLiteral("XmGcl")));
    const Money::Fen old = m_items.asInt64(QStringLiteral("XmHj"));
    const int pxBh = m_items.asInt(QStringLiteral("PxBh"));
    m_items.edit();
    setRecord(picked, pxBh);
    m_items.setValue(QStringLiteral("XmGcl"), quantity.raw);
    const Money::Fen now = amountOf(picked, quantity);
    m_items.setValue(QStringLiteral("XmHj"), now);
    m_items.post();
    return now - old;
}

std::optional<Money::Fen> TBudgetItemOps::Delete()
{
    if (m_items.recNo() < 0)
        return std::nullopt;
    {
        Transaction t(m_store.Connection());
        m_store.DeleteItem(m_fxId, requireCurrent());
        t.commit();
    }
    // Read before deleteRecord, after which another row is current.
    const Money::Fen change = -m_items.asInt64(QStringLiteral("XmHj"));
    // The next row (or the previous) becomes current; the caller lists its lines.
    ClientDataSet::ScrollDetach detach(m_items);
    m_items.deleteRecord();
    return change;
}

Money::Fen TBudgetItemOps::RowAmount(const ClientDataSet &items, Money::Qty quantity)
{
    // Reads the costs from the dataset's current record.
    return TBudgetItemCosts{items.asInt64(QStringLiteral("ZyZcHj")), items.asInt64(QStringLiteral("ZcHj")),
                            items.asInt64(QStringLiteral("FcHj")), items.asInt64(QStringLiteral("RgHj")), quantity}
        .Amount();
}

std::optional<Money::Fen> TBudgetItemOps::SetQuantity(Money::Qty quantity)
{
    if (m_items.recNo() < 0)
        return std::nullopt;
    {
        Transaction t(m_store.Connection());
        m_store.SetItemQuantity(m_fxId, requireCurrent(), quantity);
        t.commit();
    }
    // Returns the difference: an old amount of 1000 and a new one of 1500 give 500.
    const Money::Fen old = m_items.asInt64(QStringLiteral("XmHj"));
    const Money::Fen now = RowAmount(m_items, quantity);
    m_items.edit();
    m_items.setValue(QStringLiteral("XmGcl"), quantity.raw);
    m_items.setValue(QStringLiteral("XmHj"), now);
    m_items.post();
    return now - old;
}

void TBudgetItemOps::SetRemark(const QString &remark)
{
    if (m_items.recNo() < 0)
        return;
    {
        Transaction t(m_store.Connection());
        m_store.SetItemRemark(m_fxId, requireCurrent(), remark);
        t.commit();
    }
    // The shown remark changes only after the store has committed it.
    m_items.setAndPost(QStringLiteral("XmBz"), remark);
}
