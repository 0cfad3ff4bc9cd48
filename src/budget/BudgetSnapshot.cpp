#include "BudgetSnapshot.h"
#include "BudgetItemCosts.h"
#include "SqlExtensions.h"
#include "Transaction.h"
#include <array>
#include <utility>

void TBudgetSnapshot::Take(const TBudgetStore &store, int firstFxId)
{
    Transaction read(store.Connection(), Transaction::Read);
    take(store, firstFxId);
    read.commit();
}

void TBudgetSnapshot::take(const TBudgetStore &store, int firstFxId)
{
    m_db = nullptr;
    m_sections.clear();
    m_columns.clear();
    // Inside the read transaction the stamp is that of the state read.
    const Database::DataStamp stamp = store.Connection().dataStamp();
    m_total = store.BudgetTotal();
    if (firstFxId != 0)
        readSection(store, firstFxId);
    m_db = &store.Connection();
    m_owner = store.Owner();
    m_stamp = stamp;
}

void TBudgetSnapshot::readSection(const TBudgetStore &store, int fxId)
{
    DbResult items = store.SectionItems(fxId);
    if (m_columns.isEmpty())
        m_columns = items.columns();
    m_sections.insert(fxId, items.takeRows());
}

bool TBudgetSnapshot::Current(const TBudgetStore &store) const
{
    return m_db == &store.Connection() && m_owner == store.Owner() && m_stamp == m_db->dataStamp();
}

DbResult TBudgetSnapshot::Section(const TBudgetStore &store, int fxId)
{
    // The check and the reads see one state of the database: a write
    // committed by another connection in between cannot part the section
    // from the total.
    Transaction read(store.Connection(), Transaction::Read);
    if (!Current(store))
        take(store, fxId);
    else if (!m_sections.contains(fxId))
        readSection(store, fxId);
    read.commit();
    return DbResult(m_columns, m_sections.value(fxId));
}

void TBudgetSnapshot::MaterialChanging(const TBudgetStore &store, int clId)
{
    m_changing.reset();
    // Only a customer's total moves with the rows (see Take).
    if (clId == 0 || store.Owner().Kind != 1 || !Current(store))
        return;
    std::vector<TMaterialLine> lines = store.MaterialLines(clId);
    // The items of the lines' sections must be at hand to move their amounts.
    for (const TMaterialLine &line : lines)
        if (!m_sections.contains(line.FxID))
            readSection(store, line.FxID);
    m_changing = Changing{clId, m_stamp, std::move(lines)};
}

bool TBudgetSnapshot::MaterialChanged(const TBudgetStore &store, int clId)
{
    const std::optional<Changing> changing = std::exchange(m_changing, std::nullopt);
    if (!changing || changing->clId != clId || m_db != &store.Connection() || !(m_owner == store.Owner())
        || !(m_stamp == changing->stamp))
        return false;
    // Exactly the noted lines were written, on this connection only.
    Database::DataStamp expected = changing->stamp;
    expected.ownChanges += static_cast<qint64>(changing->lines.size());
    const Database::DataStamp now = m_db->dataStamp();
    if (!(now == expected))
        return false;
    if (!applyLineChanges(changing->lines, store.MaterialLines(clId)))
        return false; // the stamp no longer matches: stale
    m_stamp = now;
    return true;
}

namespace {

// A line's class (TSqlExtensions::LineClass); text and NULL have none.
int lineClass(const QVariant &v)
{
    const int type = v.typeId();
    return type == QMetaType::LongLong || type == QMetaType::Double ? TSqlExtensions::LineClass(v.toDouble()) : 0;
}

// Money as the SQL functions read it: an integer, NULL as 0; nothing else.
std::optional<qint64> money(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return 0;
    if (v.typeId() == QMetaType::LongLong)
        return v.toLongLong();
    return std::nullopt;
}

std::optional<Money::Fen> lineCost(const TMaterialLine &line)
{
    const std::optional<qint64> price = money(line.ClDj), amount = money(line.ClSl), discount = money(line.ClZk);
    if (!price || !amount || !discount)
        return std::nullopt;
    return Money::lineCost(*price, Money::Qty::fromRaw(*amount), *discount);
}

} // namespace

bool TBudgetSnapshot::applyLineChanges(const std::vector<TMaterialLine> &before,
                                       const std::vector<TMaterialLine> &after)
{
    if (before.size() != after.size())
        return false;
    const TBudgetItemCosts::Columns costs = TBudgetItemCosts::Columns::Of(m_columns);
    const int classColumn[] = {costs.zyZcHj, costs.zcHj, costs.fcHj, costs.rgHj};
    const int xmColumn = static_cast<int>(m_columns.indexOf(QStringLiteral("XmID")));
    // Class cost changes per item, all checked before any row moves.
    QHash<QVariantList *, std::array<Money::Fen, 4>> changes;
    QHash<int, QHash<int, QVariantList *>> items; // FxID -> XmID -> row, as needed
    for (size_t i = 0; i < before.size(); ++i) {
        const TMaterialLine &b = before[i], &a = after[i];
        const int fxId = b.FxID, xmId = b.XmID, cls = lineClass(b.ClSx);
        if (a.FxID != fxId || a.XmID != xmId || lineClass(a.ClSx) != cls)
            return false;
        if (cls == 0)
            continue;
        const std::optional<Money::Fen> was = lineCost(b), is = lineCost(a);
        if (!was || !is)
            return false;
        if (!items.contains(fxId)) {
            QHash<int, QVariantList *> &rows = items[fxId];
            if (const auto section = m_sections.find(fxId); section != m_sections.end())
                for (QVariantList &row : *section)
                    rows.insert(row[xmColumn].toInt(), &row);
        }
        // A line of no item of the budget counts in no total.
        if (QVariantList *row = items[fxId].value(xmId))
            changes[row][static_cast<size_t>(cls - 1)] += *is - *was;
    }
    for (auto it = changes.begin(); it != changes.end(); ++it) {
        QVariantList &row = *it.key();
        const auto amount = [&] { return TBudgetItemCosts::FromRow(costs, row).Amount(); };
        m_total -= amount();
        for (size_t c = 0; c < 4; ++c)
            row[classColumn[c]] = row[classColumn[c]].toLongLong() + it.value()[c];
        m_total += amount();
    }
    return true;
}
