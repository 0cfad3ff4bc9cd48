#include "BudgetItemCosts.h"

TBudgetItemCosts::Columns TBudgetItemCosts::Columns::Of(const QStringList &names)
{
    const auto at = [&names](const char *name) {
        return static_cast<int>(names.indexOf(QLatin1String(name)));
    };
    return {at("ZyZcHj"), at("ZcHj"), at("FcHj"), at("RgHj"), at("XmGcl")};
}

TBudgetItemCosts TBudgetItemCosts::FromRow(const Columns &columns, const QVariantList &row)
{
    const auto value = [&row](int column) { return column >= 0 ? row[column].toLongLong() : 0; };
    return {value(columns.zyZcHj), value(columns.zcHj), value(columns.fcHj), value(columns.rgHj),
            Money::Qty::fromRaw(value(columns.xmGcl))};
}
