#pragma once
#include "BudgetStore.h"
#include "Database.h"
#include "DbResult.h"
#include "Money.h"
#include <QHash>
#include <array>
#include <optional>
#include <vector>

// The item rows of one budget's sections, each read once when first asked
// for, and the budget total from one aggregate. Loading a budget reads only
// its total and its first section, so a large budget shows at once; its tabs
// then show these rows for as long as the database holds exactly what was
// read, and read their section again as soon as anything was written. The
// total and every section it is given with come from one read transaction,
// so the total always equals the sum of the sections as stored, even after a
// write by another connection.
class TBudgetSnapshot
{
public:
    // Reads the total of store's owner's budget and the items of section
    // firstFxId (0: none) in one read; replaces what was held.
    void Take(const TBudgetStore &store, int firstFxId);
    // The rows SectionItems gives for the section (none for a section without
    // items): held ones while nothing changed since they were read for the
    // same owner and connection, else read now. When anything changed, the
    // section is read with the total in one read, as Take does, so Total()
    // always goes with the rows given.
    DbResult Section(const TBudgetStore &store, int fxId);
    // Whether the rows are the database's for store's owner and connection.
    bool Current(const TBudgetStore &store) const;
    // The budget total as last read, the figure BudgetTotal gives: the sum of
    // the rows' item amounts for a customer's budget.
    Money::Fen Total() const { return m_total; }
    // The state of the database the rows and the total were read from (or
    // brought up to by MaterialChanged and SectionDeleted).
    const Database::DataStamp &Stamp() const { return m_stamp; }

    // A change to every line of one material (its price or discount) leaves
    // the rows current without reading the budget again: MaterialChanging,
    // while current, notes the material's lines; MaterialChanged, right after
    // the write, reads them again and moves the items' class costs and the
    // total by the difference, if the write changed exactly those lines and
    // nothing else was written; otherwise (and for a model's budget) the rows
    // stay stale. Returns whether the rows are current.
    void MaterialChanging(const TBudgetStore &store, int clId);
    bool MaterialChanged(const TBudgetStore &store, int clId);
    // Likewise a deleted section: SectionDeleting, while current and holding
    // its rows, notes the state; SectionDeleted, right after the delete wrote
    // rowsDeleted rows, drops them and takes their amounts off the total, if
    // that delete is all that was written. Returns whether the rows are current.
    void SectionDeleting(const TBudgetStore &store, int fxId);
    bool SectionDeleted(const TBudgetStore &store, int fxId, int rowsDeleted);

private:
    // Take's reads, inside the caller's read transaction.
    void readBudget(const TBudgetStore &store, int firstFxId);
    bool applyLineChanges(const std::vector<TMaterialLine> &before, const std::vector<TMaterialLine> &after);
    // Reads a section's items into the held rows (columns from the first read).
    void readSection(const TBudgetStore &store, int fxId);
    // The item rows with their costs from m_costs; false when one has none.
    bool rowsWithCosts(const DbResult &items, std::vector<QVariantList> &rows) const;
    static quint64 itemKey(int fxId, int xmId) { return (quint64(quint32(fxId)) << 32) | quint32(xmId); }

    struct Changing
    {
        int clId = 0;
        Database::DataStamp stamp;
        std::vector<TMaterialLine> lines;
    };
    std::optional<Changing> m_changing;
    struct Deleting
    {
        int fxId = 0;
        Database::DataStamp stamp;
    };
    std::optional<Deleting> m_deleting;

    const Database *m_db = nullptr;
    TBudgetOwner m_owner;
    Database::DataStamp m_stamp;
    QStringList m_columns;
    QHash<int, std::vector<QVariantList>> m_sections; // the sections read so far
    // A customer's budget: every item's class costs (ZyZcHj, ZcHj, FcHj,
    // RgHj) by itemKey, from the pass that gave the total, so that a section
    // is read later without its lines.
    QHash<quint64, std::array<Money::Fen, 4>> m_costs;
    Money::Fen m_total = 0;
};
