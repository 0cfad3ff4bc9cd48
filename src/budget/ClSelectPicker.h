#pragma once
#include "MaterialPicker.h"

class ClientDataSet;
class TClSelectForm;

// The material columns of the current row of a picker's list or line list.
TBudgetLineRow LineRowOfCurrent(const ClientDataSet &ds);

// The program's material picker (ClSelectForm) behind TMaterialPicker: reads
// the checked rows of cDatasetCl.
class TClSelectPicker : public TMaterialPicker
{
public:
    explicit TClSelectPicker(TClSelectForm *form = nullptr) : m_form(form) {}
    int ShowSelect(int clId, bool singleChoice) override;
    int ListedCount() override;
    QList<TPickedMaterial> MarkedMaterials() override;
    std::optional<TPickedMaterial> ChosenMaterial() override;

private:
    TClSelectForm *form() const;

    TClSelectForm *m_form;
};
