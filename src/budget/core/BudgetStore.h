#pragma once
#include <functional>
#include "Money.h"
#include <QList>
#include <QString>
#include <QVariant>
#include <array>
#include <optional>

class Database;
class DbRowView;
class DbResult;

// Which budget: kind 0 a style model's sample budget (FlID, KxID), kind 1 a
// customer's budget (KhID).
struct TBudgetOwner
{
    int Kind = 1;
    int FlID = 0;
    int KxID = 0;
    int KhID = 0;

    static TBudgetOwner Model(int flId, int kxId) { return {0, flId, kxId, 0}; }
    static TBudgetOwner Customer(int khId) { return {1, 0, 0, khId}; }
    friend bool operator==(const TBudgetOwner &, const TBudgetOwner &) = default;
};

// Table names of one budget kind; the only names ever composed into budget SQL.
struct TBudgetTables
{
    const char *Sections; // KxYsFxGc / KhYsFxGc
    const char *Items;    // KxYsXm / KhYsXm
    const char *ItemView; // V_KxYsXm / V_KhYsXm (per-unit class costs added)
    const char *Lines;    // KxYsXmCl / KhYsXmCl
};

// A budget item as written: the catalogue item's texts and documents, its
// quantity and order number.
struct TBudgetItemRow
{
    int XmID = 0;
    QString XmDm, XmMc, XmDw, XmBz;
    int XmSm = 0;
    int XmGys = 0;
    Money::Qty XmGcl;
    int PxBh = 0;
};

// One line that a material-wide change writes: its section and item, its
// class (TSqlExtensions::LineClass; 0 for text, blobs and NULL), and its
// price, amount and discount as the SQL functions read them: NULL as 0,
// nothing for a value that is not an integer.
struct TMaterialLine
{
    int FxID = 0;
    int XmID = 0;
    int ClSx = 0;
    std::optional<qint64> ClDj, ClSl, ClZk;
};

// A material line as written. ClDl may be NULL (an invalid QVariant).
struct TBudgetLineRow
{
    int ClID = 0;
    QString ClMc, ClDw, ClPp, ClGg, ClCd, ClBz;
    Money::Fen ClDj = 0;
    qint64 ClZk = Money::kNoDiscount;
    int ClSx = 0;
    int ClTp = 0;
    int ClSm = 0;
    int ClGys = 0;
    QVariant ClDl;
    Money::Qty ClSl;
    int PxBh = 0;
};

// Every statement on one budget's sections, items and material lines, for both
// kinds: the budget frames, the copy of a model budget, the budget-file
// transfer and the budget book all go through it.
//
// Contract:
// - Table names come from Tables(kind) only; every value is a bound parameter.
// - Keys: a section is (owner, FxID), an item (owner, FxID, XmID), a line
//   (owner, FxID, XmID, ClID); the schema holds them UNIQUE, so writing a
//   second row of a key throws DbError. For kind 0 the owner is matched by
//   FlID and KxID where a statement names one item or line and by KxID alone
//   for the model-wide ones (sections, total, item edits, material-wide
//   price, discount and remark), KxID alone naming a model.
// - Each method is one statement (DeleteItem, ReplaceItem, ReplaceMaterial,
//   DeleteSection and DeleteBudget a few, lines before items before sections)
//   and opens no transaction, but for the material-wide edits, which check
//   their line and write in one (joining the caller's): a caller that writes
//   more than one row wraps the whole operation in one Transaction. Failures
//   throw DbError.
// - Quantities and money are integers (Money); texts go in as given, the
//   schema refusing any longer than its column.
class TBudgetStore
{
public:
    TBudgetStore(const Database &db, const TBudgetOwner &owner) : m_db(db), m_owner(owner) {}

    static const TBudgetTables &Tables(int kind);
    const TBudgetOwner &Owner() const { return m_owner; }
    const Database &Connection() const { return m_db; }

    // Reads.
    // Sections by PxBh: FxID, FxMc, PxBh.
    DbResult Sections() const;
    // Items of a section by PxBh, through the item view (all its columns).
    DbResult SectionItems(int fxId) const;
    // A section's item rows alone (the item table's columns), by PxBh.
    DbResult SectionItemRows(int fxId) const;
    // One pass over every item with its lines, each handed to `item` as read.
    struct TItemCosts
    {
        int FxID = 0;
        int XmID = 0;
        // As SectionItems gives them: ZyZcHj, ZcHj, FcHj, RgHj.
        std::array<Money::Fen, 4> Classes{};
        // For a customer's budget, as BudgetTotal sums it.
        Money::Fen Amount = 0;
    };
    void ForEachItemCosts(const std::function<void(const TItemCosts &)> &item) const;
    // Lines of an item by ClSx, PxBh (all columns of the line table).
    DbResult ItemLines(int fxId, int xmId) const;
    // The lines a material-wide change (price, discount, remark) writes, in
    // row order.
    std::vector<TMaterialLine> MaterialLines(int clId) const;
    // The budget total: the sum of every item's amount (Money::itemAmount), 0
    // for a budget without items.
    Money::Fen BudgetTotal() const;
    // Highest order number of a section's items, of an item's lines (0 for
    // none) and of the sections; highest section id (0 for none).
    int MaxItemPxBh(int fxId) const;
    int MaxLinePxBh(int fxId, int xmId) const;
    int MaxSectionPxBh() const;
    int MaxFxID() const;
    // The budget holds a section or an item: replacing it loses work.
    bool HasBudget() const;
    // PxBh of a section, an item or a line, or nothing when it has no row.
    std::optional<int> SectionPxBh(int fxId) const;
    std::optional<int> ItemPxBh(int fxId, int xmId) const;
    std::optional<int> LinePxBh(int fxId, int xmId, int clId) const;
    // The section ids by PxBh.
    QList<int> SectionIds() const;
    // What an entry's range check needs: an item's quantity (nothing when it
    // has no row) and the largest amount in magnitude among its lines (0 for none).
    std::optional<Money::Qty> ItemQuantity(int fxId, int xmId) const;
    Money::Qty MaxLineAmount(int fxId, int xmId) const;

    // The budget book's reads (customer budgets; TBudgetBookRows makes its
    // datasets of them).
    // Every section by PxBh with its items by PxBh: FxID, FxMc, XmID, XmDm,
    // XmMc, XmDw, XmGcl, XmBz; a section without items gives one row whose
    // item columns are NULL.
    DbResult BookSectionItems() const;
    // Every line of the budget, by item, handed to `line` as it is read:
    // FxID, XmID, ClSx, ClDj, ClSl, ClZk, ClMc, ClDw, ClPp, ClGg, ClCd, ClBz, ClDl.
    void ForEachBookLine(const std::function<void(const DbRowView &)> &line) const;
    // The material groups: LbID, LbMc.
    DbResult MaterialGroups() const;

    // Why a write was refused: what it acts on or hangs rows on is gone
    // (another connection removed it).
    static QString SectionGone();
    static QString ItemGone();
    static QString RowGone();

    // Edits from the grids. Each changes the row it names (the material-wide
    // ones every line of the material) and throws DbError when there is no
    // such row, so that a grid never shows a value the database did not take.
    void SetItemQuantity(int fxId, int xmId, Money::Qty quantity) const;
    void SetItemRemark(int fxId, int xmId, const QString &remark) const;
    void SetLineAmount(int fxId, int xmId, int clId, Money::Qty amount) const;
    // Price, discount and remark belong to the material throughout the budget;
    // they are typed on one line of it (fxId, xmId, clId), which must still be
    // there.
    void SetMaterialPrice(int fxId, int xmId, int clId, Money::Fen price) const;
    void SetMaterialDiscount(int fxId, int xmId, int clId, qint64 discount) const;
    void SetMaterialRemark(int fxId, int xmId, int clId, const QString &remark) const;

    // Writes that act on an item or a line throw DbError (ItemGone, RowGone)
    // and write nothing when it has no row. Inserts that hang rows on a section or an item leave the check
    // to their operation, once, inside its transaction: RequireSection and
    // RequireItem throw SectionGone and ItemGone when there is no such row.
    // A section id is handed out again once its section is gone, so a window
    // names the section it shows by id and name: another writer's new
    // section under the old id is not the one the user chose.
    void RequireSection(int fxId) const;
    void RequireSection(int fxId, const QString &fxMc) const;
    void RequireItem(int fxId, int xmId) const;

    // Items.
    void InsertItem(int fxId, const TBudgetItemRow &item) const;
    // Moves a section's items numbered from or more up by `by`.
    void ShiftItems(int fxId, int from, int by) const;
    // The old item's lines go; the row takes the new item's id, texts and
    // documents, keeping quantity and order number.
    void ReplaceItem(int fxId, int oldXmId, const TBudgetItemRow &item) const;
    void DeleteItem(int fxId, int xmId) const;

    // Lines.
    void InsertLine(int fxId, int xmId, const TBudgetLineRow &line) const;
    void ShiftLines(int fxId, int xmId, int from, int by) const;
    // Every line of oldClId takes the new material's data (keeping amount,
    // order and keys), in this item only or in the whole budget; items that
    // already hold the new material (same section and item) are left alone.
    // Returns the number of lines changed.
    int ReplaceMaterial(int fxId, int xmId, int oldClId, const TBudgetLineRow &material, bool wholeBudget) const;
    void DeleteLine(int fxId, int xmId, int clId) const;

    // Sections (customer budgets only).
    void InsertSection(int fxId, const QString &name, int pxBh) const;
    void ShiftSections(int from, int by) const;
    // Throws DbError, like the edits, when the section has no row.
    void RenameSection(int fxId, const QString &name) const;
    // Returns the number of rows deleted (lines, items and the section).
    int DeleteSection(int fxId) const;

    // The whole budget: lines, items, sections.
    void DeleteBudget() const;

private:
    // " FROM (<items>) X LEFT JOIN <lines> L ON <the item's lines>" for the
    // items that `where` (with its parameters) picks.
    QString itemLinesJoin(const QString &where) const;
    const TBudgetTables &tables() const { return Tables(m_owner.Kind); }
    // " WHERE <owner>" with its parameters; withFlID names FlID as well (kind 0).
    QString where(bool withFlID, QVariantList &params) const;
    int maxOf(const QString &sql, const QVariantList &params) const;
    // The owner's values as an insert names them first, with room for more.
    QVariantList ownerValues(qsizetype more) const;
    // "UPDATE table SET <set> WHERE <owner> AND <keys>": set takes value, the
    // keys' placeholders take keyValues (fixed column names only).
    int updateRows(const char *table, const char *set, const QVariant &value, const char *keys,
                   const QVariantList &keyValues) const;
    // updateRows for an edit: no row changed is an error.
    void updateEdited(const char *table, const char *set, const QVariant &value, const char *keys,
                      const QVariantList &keyValues) const;
    // An edit of every line of a material, typed on one of its lines.
    void updateMaterial(const char *set, const QVariant &value, int fxId, int xmId, int clId) const;
    std::optional<int> pxBhOf(const char *table, const char *keys, const QVariantList &keyValues) const;

    const Database &m_db;
    TBudgetOwner m_owner;
};
