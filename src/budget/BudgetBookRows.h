#pragma once
#include "DbResult.h"
#include <QList>

class TBudgetStore;

// The budget book's two datasets of one customer's budget, made from one read
// of its sections and items and one pass over its lines (the item views would
// look every item's lines up four times, and merging the materials in SQL
// sorts them all):
// - Items: every section by PxBh with its items by PxBh, FxID, FxMc, XmID,
//   XmDm, XmMc, XmDw, XmGcl, ZyZcHj, ZcHj, FcHj, RgHj, XmBz, the four
//   per-unit class costs as the item views sum them; a section without items
//   gives one row whose item columns are NULL.
// - Materials: the lines of the given classes whose item exists, merged where
//   name, price, discount, unit, brand, size, origin, remark, group (ClDl) and
//   class agree (a NULL discount is 0 and merges with 0), each with its
//   whole amount ClSlHj (line amount x item quantity, summed) and its
//   group's LbMc, by group, class and name: KhID,
//   ClMc, ClDj, ClZk, ClDw, ClPp, ClGg, ClCd, ClBz, ClDl, ClSx, ClSlHj, LbMc.
//   No classes, no rows.
// Money or amounts stored as anything but integers (or NULL, read as 0), and
// sums beyond 64 bits, throw DbError as the SQL functions do.
struct TBudgetBookRows
{
    DbResult Items;
    DbResult Materials;

    static TBudgetBookRows Read(const TBudgetStore &store, const QList<int> &classes);
};
