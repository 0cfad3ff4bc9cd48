#pragma once
#include "SelectForm.h"

// "项目选择": picks catalogue work items for a budget, each with its material
// lines. The caller reads the checked rows of cDatasetDe; standing on a row
// lists that item's lines in cDatasetDeCl.
class TXmSelectForm : public TSelectForm
{
    Q_OBJECT
public:
    explicit TXmSelectForm(QWidget *parent = nullptr);

    ClientDataSet &cDatasetDe;   // the item list, check column XzBz
    ClientDataSet &cDatasetDeCl; // material lines of the current item

    // Single choice: moves cDatasetDe to the checked row, if any.
    void GotoChosenItem() { GotoChosen(); }
    void LoadFolderItems(int mlId) { LoadFolderEntries(mlId); }
};

extern TXmSelectForm *XmSelectForm;
