/*
 * Finds the five cost columns in a result once and reads a row's costs from those positions, so a
 * loop over many rows avoids a lookup by name for each one.
 */
#include "BudgetItemCosts.h"

TBudgetItemCosts::Columns TBudgetItemCosts::Columns::Of(const DbResult &result)
{
    const auto at = [&result](const char *name) { return result.column(QLatin1String(name)); };
    return {at("ZyZcHj"), at("ZcHj"), at("FcHj"), at("RgHj"), at("XmGcl")};
}

TBudgetItemCosts TBudgetItemCosts::FromRow(const Columns &columns, const QVariantList &row)
{
    const auto value = [&row](int column) { return row[column].toLongLong(); };
    // The braces follow the struct's field order, with the quantity last.
    return {value(columns.zyZcHj), value(columns.zcHj), value(columns.fcHj), value(columns.rgHj),
            Money::Qty::fromRaw(value(columns.xmGcl))};
}
