#pragma once
#include "BudgetStore.h"
#include <QList>
#include <optional>

// A catalogue item as the work-item picker offers it: the item with quantity
// 0, its per-unit class costs and its material lines (each with its cost per
// unit of the item and the catalogue's order number).
struct TPickedLine
{
    TBudgetLineRow Line;
    Money::Fen ClJj = 0;
};

struct TPickedItem
{
    int ListIndex = 0; // row of the picker's list
    TBudgetItemRow Item;
    Money::Fen ZyZcHj = 0, ZcHj = 0, FcHj = 0, RgHj = 0;
    QList<TPickedLine> Lines;
};

// The work-item picker as the budget frame uses it; tests put their own in.
class TItemPicker
{
public:
    virtual ~TItemPicker() = default;
    // Opens modally, several rows or one, at the item id (0: as left); 1 when
    // the user confirmed.
    virtual int ShowSelect(int xmId, bool singleChoice) = 0;
    // After a confirmed choice: how many rows the list holds, and the checked
    // ones in list order.
    virtual int ListedCount() = 0;
    virtual QList<TPickedItem> MarkedItems() = 0;
    // Single choice: the chosen row, or nothing when it is not checked.
    virtual std::optional<TPickedItem> ChosenItem() = 0;
};
