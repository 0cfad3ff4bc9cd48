#pragma once
// Pickers whose lists the tests set, for the budget frames' operations.
#include "ItemPicker.h"
#include "MaterialPicker.h"
#include "common/BudgetFixture.h"
#include <optional>

// A picker whose list the test sets: every listed row, the marked ones in it.
template <class Picked>
struct FakePickerState
{
    int open(int id, bool single)
    {
        opened << id;
        singles << single;
        return result;
    }
    std::optional<Picked> chosen() const
    {
        if (marked.isEmpty())
            return std::nullopt;
        return marked.first();
    }
    int result = 1;
    int listed = 0;
    QList<Picked> marked;
    QList<int> opened;
    QList<bool> singles;
};

class FakeItemPicker : public TItemPicker, public FakePickerState<TPickedItem>
{
public:
    int ShowSelect(int id, bool single) override { return open(id, single); }
    int ListedCount() override { return listed; }
    QList<TPickedItem> MarkedItems() override { return marked; }
    std::optional<TPickedItem> ChosenItem() override { return chosen(); }
};

class FakeMaterialPicker : public TMaterialPicker, public FakePickerState<TPickedMaterial>
{
public:
    int ShowSelect(int id, bool single) override { return open(id, single); }
    int ListedCount() override { return listed; }
    QList<TPickedMaterial> MarkedMaterials() override { return marked; }
    std::optional<TPickedMaterial> ChosenMaterial() override { return chosen(); }
};

// A catalogue material at amount 0, as the material picker offers it.
inline TPickedMaterial catalogueMaterial(int listIndex, int clId, int cls, Money::Fen price)
{
    return {listIndex, TBudgetFixture::LineRow(clId, cls, price, "0")};
}
