#include "BudgetSnapshot.h"
#include "BudgetItemCosts.h"
#include "DbError.h"
#include "SqlExtensions.h"
#include "Transaction.h"
#include <QSet>
#include <array>
#include <utility>

void TBudgetSnapshot::Take(const TBudgetStore &store, int firstFxId)
{
    Transaction read(store.Connection(), Transaction::Read);
    readBudget(store, firstFxId);
    read.commit();
}

void TBudgetSnapshot::readBudget(const TBudgetStore &store, int firstFxId)
{
    m_db = nullptr;
    m_sections.clear();
    m_columns.clear();
    m_costs.clear();
    // Inside the read transaction the stamp is that of the state read.
    const Database::DataStamp stamp = store.Connection().dataStamp();
    if (store.Owner().Kind == 1) {
        // The one pass over the lines that the total needs also gives every
        // item's costs: no section reads its lines again.
        Money::Fen total = 0;
        store.ForEachItemCosts([&](const TBudgetStore::TItemCosts &item) {
            m_costs.insert(itemKey(item.FxID, item.XmID), item.Classes);
            if (__builtin_add_overflow(total, item.Amount, &total))
                throw DbError(QString::fromUtf8(TSqlExtensions::OverflowText()));
        });
        m_total = total;
    } else {
        m_total = store.BudgetTotal();
    }
    if (firstFxId != 0)
        readSection(store, firstFxId);
    m_db = &store.Connection();
    m_owner = store.Owner();
    m_stamp = stamp;
}

void TBudgetSnapshot::readSection(const TBudgetStore &store, int fxId)
{
    if (!m_costs.isEmpty()) {
        const DbResult items = store.SectionItemRows(fxId);
        std::vector<QVariantList> rows;
        if (rowsWithCosts(items, rows)) {
            if (m_columns.isEmpty())
                m_columns = items.columns() + QStringList{QStringLiteral("ZyZcHj"), QStringLiteral("ZcHj"),
                                                          QStringLiteral("FcHj"), QStringLiteral("RgHj")};
            m_sections.emplace(fxId, std::move(rows));
            return;
        }
    }
    DbResult items = store.SectionItems(fxId);
    if (m_columns.isEmpty())
        m_columns = items.columns();
    m_sections.emplace(fxId, items.takeRows());
}

bool TBudgetSnapshot::rowsWithCosts(const DbResult &items, std::vector<QVariantList> &rows) const
{
    const int fx = items.column(QStringLiteral("FxID")), xm = items.column(QStringLiteral("XmID"));
    rows.reserve(static_cast<size_t>(items.recordCount()));
    for (const QVariantList &item : items.rows()) {
        const auto costs = m_costs.constFind(itemKey(item[fx].toInt(), item[xm].toInt()));
        if (costs == m_costs.cend())
            return false;
        QVariantList row;
        row.reserve(item.size() + 4);
        row << item;
        for (const Money::Fen c : *costs)
            row << QVariant::fromValue<qint64>(c);
        rows.push_back(std::move(row));
    }
    return true;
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
        readBudget(store, fxId);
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

void TBudgetSnapshot::SectionDeleting(const TBudgetStore &store, int fxId)
{
    m_deleting.reset();
    // Only a customer's total is the sum of the rows (see Take).
    // The section shown is held; any other is simply read again.
    if (fxId == 0 || store.Owner().Kind != 1 || !m_sections.contains(fxId) || !Current(store))
        return;
    m_deleting = Deleting{fxId, m_stamp};
}

bool TBudgetSnapshot::SectionDeleted(const TBudgetStore &store, int fxId, int rowsDeleted)
{
    const std::optional<Deleting> deleting = std::exchange(m_deleting, std::nullopt);
    if (!deleting || deleting->fxId != fxId || m_db != &store.Connection() || !(m_owner == store.Owner())
        || !(m_stamp == deleting->stamp))
        return false;
    // Exactly the delete's rows were written, on this connection only.
    Database::DataStamp expected = deleting->stamp;
    expected.ownChanges += rowsDeleted;
    const Database::DataStamp now = m_db->dataStamp();
    if (!(now == expected))
        return false;
    const TBudgetItemCosts::Columns costs = TBudgetItemCosts::Columns::Of(DbResult(m_columns, {}));
    for (const QVariantList &row : m_sections.value(fxId))
        m_total -= TBudgetItemCosts::FromRow(costs, row).Amount();
    m_sections.remove(fxId);
    m_stamp = now;
    return true;
}

namespace {

std::optional<Money::Fen> lineCost(const TMaterialLine &line)
{
    if (!line.ClDj || !line.ClSl || !line.ClZk)
        return std::nullopt;
    return Money::lineCost(*line.ClDj, Money::Qty::fromRaw(*line.ClSl), *line.ClZk);
}

} // namespace

bool TBudgetSnapshot::applyLineChanges(const std::vector<TMaterialLine> &before,
                                       const std::vector<TMaterialLine> &after)
{
    if (before.size() != after.size())
        return false;
    // Class cost changes per item, all checked before any row moves.
    QHash<quint64, std::array<Money::Fen, 4>> changes;
    changes.reserve(static_cast<qsizetype>(before.size()));
    QSet<int> sections;
    for (size_t i = 0; i < before.size(); ++i) {
        const TMaterialLine &b = before[i], &a = after[i];
        if (a.FxID != b.FxID || a.XmID != b.XmID || a.ClSx != b.ClSx)
            return false;
        if (b.ClSx == 0)
            continue;
        const std::optional<Money::Fen> was = lineCost(b), is = lineCost(a);
        if (!was || !is)
            return false;
        changes[itemKey(b.FxID, b.XmID)][static_cast<size_t>(b.ClSx - 1)] += *is - *was;
        sections.insert(b.FxID);
    }
    // One pass over the rows of the sections concerned; a line of no item of
    // the budget counts in no total.
    const DbResult heading(m_columns, {});
    const TBudgetItemCosts::Columns costs = TBudgetItemCosts::Columns::Of(heading);
    const int classColumn[] = {costs.zyZcHj, costs.zcHj, costs.fcHj, costs.rgHj};
    const int xmColumn = heading.column(QStringLiteral("XmID"));
    for (const int fxId : sections) {
        const auto section = m_sections.find(fxId);
        if (section == m_sections.end())
            continue;
        for (QVariantList &row : *section) {
            const auto change = changes.constFind(itemKey(fxId, row[xmColumn].toInt()));
            if (change == changes.cend())
                continue;
            TBudgetItemCosts item = TBudgetItemCosts::FromRow(costs, row);
            m_total -= item.Amount();
            Money::Fen *const parts[] = {&item.zyZcHj, &item.zcHj, &item.fcHj, &item.rgHj};
            for (size_t c = 0; c < 4; ++c) {
                *parts[c] += (*change)[c];
                row[classColumn[c]] = *parts[c];
            }
            m_total += item.Amount();
        }
    }
    return true;
}
