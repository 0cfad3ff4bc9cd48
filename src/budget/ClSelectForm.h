#pragma once
#include "SelectForm.h"

// "材料选择": picks materials for a budget's material lines. The caller reads
// the checked rows of cDatasetCl.
class TClSelectForm : public TSelectForm
{
    Q_OBJECT
public:
    explicit TClSelectForm(QWidget *parent = nullptr);

    ClientDataSet &cDatasetCl; // the material list, check column XzBz

    // Single choice: moves cDatasetCl to the checked row, if any.
    void GotoChosenMaterial() { GotoChosen(); }
};

extern TClSelectForm *ClSelectForm;
