#pragma once
#include "DbResult.h"
#include "Money.h"
#include <QVariantList>

// Per-unit class costs of one budget item (fen) and its quantity, and the one
// rule for its amount: the material per-unit cost is classes 1-3, labour is
// class 4, and each part is multiplied out by the quantity (Money::itemAmount).
struct TBudgetItemCosts
{
    Money::Fen zyZcHj = 0;  // key main material
    Money::Fen zcHj = 0;    // main material
    Money::Fen fcHj = 0;    // auxiliary material
    Money::Fen rgHj = 0;    // labour
    Money::Qty xmGcl;

    Money::Fen Material() const { return zyZcHj + zcHj + fcHj; }
    Money::ItemAmountParts Parts() const { return Money::itemAmountParts(Material(), rgHj, xmGcl); }
    Money::Fen Amount() const { return Money::itemAmount(Material(), rgHj, xmGcl); }

    // Where the columns ZyZcHj, ZcHj, FcHj, RgHj and XmGcl stand in the rows
    // of a result, looked up once by the result's own rule (DbResult::column:
    // any case; DbError for a missing one).
    struct Columns
    {
        int zyZcHj = -1, zcHj = -1, fcHj = -1, rgHj = -1, xmGcl = -1;
        static Columns Of(const DbResult &result);
    };
    // A row's costs; NULL reads as 0.
    static TBudgetItemCosts FromRow(const Columns &columns, const QVariantList &row);
};
