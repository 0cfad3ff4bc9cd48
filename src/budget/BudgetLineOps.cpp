/*
 * Every operation follows the same order: open a transaction, run requireItem, write through the
 * store, commit, and only then touch m_lines, so a throw on the way leaves the grid as it was. Add
 * and Insert write the materials that newOnes lets through inside PickedRows::Walk, then fill the
 * grid with setRecord, which counts each cost into the returned deltas. Replace and Delete first
 * take the current line's shown amount out of its class.
 */
#include "BudgetLineOps.h"
#include "ClientDataSet.h"
#include "DbError.h"
#include "PickedRows.h"
#include "Transaction.h"

int TBudgetLineOps::RowOf(int clId) const
{
    // A negative result means the material has no line in the grid; newOnes and Replace test
    // exactly that.
    return PickedRows::Find(m_lines, QStringLiteral("ClID"), clId);
}

// The result points into marked, so Add and Insert use it only while marked is alive. Both checks
// run inside the caller's transaction, before any line is written.
QList<const TPickedMaterial *> TBudgetLineOps::newOnes(const QList<TPickedMaterial> &marked) const
{
    // Shown or stored: another connection may have added one meanwhile.
    QList<const TPickedMaterial *> out;
    for (const TPickedMaterial &m : marked)
        if (RowOf(m.Line.ClID) < 0 && !m_store.LinePxBh(m_fxId, m_xmId, m.Line.ClID))
            out << &m;
    return out;
}

void TBudgetLineOps::writeLine(const TPickedMaterial &m, int pxBh) const
{
    TBudgetLineRow row = m.Line;
    row.PxBh = pxBh;
    m_store.InsertLine(m_fxId, m_xmId, row);
}

// The record must already be in append or edit state, and the caller posts it. ClJj is recomputed
// from price, quantity and discount, and that same cost is added once to class ClSx of d.
void TBudgetLineOps::setRecord(const TBudgetLineRow &l, int pxBh, TClassDeltas &d)
{
    const Money::Fen cost = Money::lineCost(l.ClDj, l.ClSl, l.ClZk);
    const QList<QPair<const char *, QVariant>> values = {
        {"FxID", m_fxId}, {"XmID", m_xmId}, {"ClID", l.ClID}, {"ClMc", l.ClMc}, {"ClSl", l.ClSl.raw},
        {"ClDj", l.ClDj}, {"ClZk", l.ClZk}, {"ClJj", cost}, {"ClDw", l.ClDw}, {"ClPp", l.ClPp},
        {"ClGg", l.ClGg}, {"ClCd", l.ClCd}, {"ClSx", l.ClSx}, {"ClBz", l.ClBz}, {"ClTp", l.ClTp},
        {"ClSm", l.ClSm}, {"ClGys", l.ClGys}, {"PxBh", pxBh}};
    for (const auto &v : values)
        m_lines.setValue(QLatin1String(v.first), v.second);
    d.Add(l.ClSx, cost, 1);
}

void TBudgetLineOps::requireItem() const
{
    // Without a shown name, only the section id is checked. A throw here comes before any write
    // and before commit.
    if (m_fxMc)
        m_store.RequireSection(m_fxId, *m_fxMc);
    else
        m_store.RequireSection(m_fxId);
    m_store.RequireItem(m_fxId, m_xmId);
}

void TBudgetLineOps::Edit(const std::function<void(const TBudgetStore &)> &write) const
{
    Transaction t(m_store.Connection());
    requireItem();
    write(m_store);
    t.commit();
}

TClassDeltas TBudgetLineOps::Add(const QList<TPickedMaterial> &marked, int listed, const Step &step)
{
    TClassDeltas d{};
    QList<const TPickedMaterial *> adding;
    int n = 1;
    {
        Transaction t(m_store.Connection());
        requireItem();
        adding = newOnes(marked);
        // Numbers follow the highest stored number, not the highest shown: with a stored maximum
        // of 7 and two new materials, the new lines get 8 and 9.
        n = m_store.MaxLinePxBh(m_fxId, m_xmId) + 1;
        PickedRows::Walk(listed, adding, step, [&](int k) { writeLine(*adding[k], n + k); });
        t.commit();
    }
    // Reached only after commit. The grid rows get the same numbers, n + k, as the stored rows.
    ClientDataSet::ScrollDetach detach(m_lines);
    for (int k = 0; k < adding.size(); ++k) {
        m_lines.append();
        setRecord(adding[k]->Line, n + k, d);
        m_lines.post();
    }
    return d;
}

TClassDeltas TBudgetLineOps::Insert(const QList<TPickedMaterial> &marked, int listed, const Step &step)
{
    TClassDeltas d{};
    QList<const TPickedMaterial *> adding;
    int n = 1;
    {
        Transaction t(m_store.Connection());
        requireItem();
        // The lines go before the current one, at its number as stored.
        if (m_lines.recNo() >= 0) {
            const std::optional<int> px = m_store.LinePxBh(m_fxId, m_xmId, m_lines.asInt(QStringLiteral("ClID")));
            if (!px)
                throw DbError(TBudgetStore::RowGone());
            n = *px;
        }
        adding = newOnes(marked);
        // Example: the current line is stored at 5 and three materials are new, so the lines from
        // 5 move up by 3 and the new lines take 5, 6 and 7. Nothing shifts when every material was
        // skipped.
        if (!adding.isEmpty())
            m_store.ShiftLines(m_fxId, m_xmId, n, static_cast<int>(adding.size()));
        PickedRows::Walk(listed, adding, step, [&](int j) { writeLine(*adding[j], n + j); });
        t.commit();
    }
    ClientDataSet::ScrollDetach detach(m_lines);
    PickedRows::InsertShown(m_lines, n, static_cast<int>(adding.size()),
                            [&](int j) { setRecord(adding[j]->Line, n + j, d); });
    return d;
}

std::optional<TClassDeltas> TBudgetLineOps::Replace(const TBudgetLineRow &chosen, bool wholeBudget)
{
    if (m_lines.recNo() < 0)
        return std::nullopt;
    // A material already shown is not written again; the current line just moves to it.
    if (const int row = RowOf(chosen.ClID); row >= 0) {
        m_lines.moveTo(row);
        return std::nullopt;
    }
    const int oldCl = m_lines.asInt(QStringLiteral("ClID"));
    {
        Transaction t(m_store.Connection());
        requireItem();
        m_store.ReplaceMaterial(m_fxId, m_xmId, oldCl, chosen, wholeBudget);
        t.commit();
    }
    TClassDeltas d{};
    // The old class and amount are read before edit overwrites them. A class-2 line costing 300
    // replaced by one costing 450 in class 2 gives -300, then +450: a change of +150.
    d.Add(m_lines.asInt(QStringLiteral("ClSx")), m_lines.asInt64(QStringLiteral("ClJj")), -1);
    TBudgetLineRow kept = chosen;
    kept.ClSl = Money::Qty::fromRaw(m_lines.asInt64(QStringLiteral("ClSl")));
    m_lines.edit();
    setRecord(kept, m_lines.asInt(QStringLiteral("PxBh")), d);
    m_lines.post();
    return d;
}

std::optional<TClassDeltas> TBudgetLineOps::Delete()
{
    if (m_lines.recNo() < 0)
        return std::nullopt;
    {
        Transaction t(m_store.Connection());
        requireItem();
        m_store.DeleteLine(m_fxId, m_xmId, m_lines.asInt(QStringLiteral("ClID")));
        t.commit();
    }
    TClassDeltas d{};
    // Read before deleteRecord, since the values go with the record.
    d.Add(m_lines.asInt(QStringLiteral("ClSx")), m_lines.asInt64(QStringLiteral("ClJj")), -1);
    m_lines.deleteRecord();
    return d;
}
