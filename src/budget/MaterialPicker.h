#pragma once
#include "BudgetStore.h"
#include <QList>
#include <optional>

// A material as the material picker offers it: amount 0, so cost 0.
struct TPickedMaterial
{
    int ListIndex = 0; // row of the picker's list
    TBudgetLineRow Line;
};

// The material picker as the material frame uses it; tests put their own in.
class TMaterialPicker
{
public:
    virtual ~TMaterialPicker() = default;
    // Opens modally, several rows or one, at the material id (0: as left); 1
    // when the user confirmed.
    virtual int ShowSelect(int clId, bool singleChoice) = 0;
    virtual int ListedCount() = 0;
    virtual QList<TPickedMaterial> MarkedMaterials() = 0;
    virtual std::optional<TPickedMaterial> ChosenMaterial() = 0;
};
