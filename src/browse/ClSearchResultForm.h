#pragma once
#include "ClientDataSet.h"
#include "BandedForm.h"

class ClientDataSetModel;
class LazyFolderTree;
class QTableView;
class QTreeWidgetItem;
class RollPanel;
class TDocumentPanes;
class TFlashFrame;
class TWjBrowserFrame;

// The materials library: a tree of material folders (ClMl), a grid of the
// materials of the folder chosen or of a name search, grouped by class, and
// the description and sales-information documents of the current material.
// Reads only. Not modal; the single instance ClSearchResultForm lives for the
// whole run and opens on the first folder.
class TClSearchResultForm : public TBandedForm
{
    Q_OBJECT

public:
    explicit TClSearchResultForm(QWidget *parent = nullptr);

    // Shows and raises the window with its folder panel open or rolled up.
    void ShowLibrary(bool showTree);
    // Every material whose name contains the text as typed, by name within
    // each class. The tree and its selection stay as they were.
    void SearchMaterials(const QString &text);

    void LoadCategories(QTreeWidgetItem *node, int MlID);
    void LoadMaterials(int MlID);
    void ShowDocuments(int description, int sales);

    ClientDataSet cDatasetCl;
    RollPanel *PnlSmallClList;
    LazyFolderTree *TvClZl;
    RollPanel *PnlClList;
    QTableView *sGridCl;
    TDocumentPanes *PnlWj;
    TWjBrowserFrame *WjBrowserFrame1;
    TWjBrowserFrame *WjBrowserFrame2;

private:
    void FormCreate();
    void TvClZlChange(QTreeWidgetItem *node);
    void cDatasetClAfterScroll(ClientDataSet &dataSet);
    // The materials just read: the first one's documents, when there is one.
    void listed();

    ClientDataSetModel *m_model;
};

extern TClSearchResultForm *ClSearchResultForm;
