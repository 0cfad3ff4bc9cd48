#pragma once
#include "ClientDataSet.h"
#include "BandedForm.h"

class ClientDataSetModel;
class QTableView;
class RollPanel;
class TDocumentPanes;
class TFlashFrame;
class TWjBrowserFrame;

// The work-item library: the catalogue items (V_DeZl) whose names contain a
// search text, the material make-up of the current item (V_DeCl) with each
// line's cost, and the documents of the item or material the user is in.
// Filled only by the work-item search box; reads only. Not modal; the single
// instance XmSearchResultForm lives for the whole run.
class TXmSearchResultForm : public TBandedForm
{
    Q_OBJECT

public:
    explicit TXmSearchResultForm(QWidget *parent = nullptr);

    // Every item whose name contains the text as typed, by order number and
    // code; the first item's materials are listed.
    void SearchWorkItems(const QString &text);
    // Shows and raises the window.
    void ShowLibrary();

    void ShowItemDocuments();
    void ShowMaterialDocuments();
    void ShowDocuments(int description, int sales);

    ClientDataSet cDatasetDe;
    ClientDataSet cDatasetDeCl;
    QTableView *sGridXm;
    QTableView *sGridCl;
    TDocumentPanes *PnlWj;
    TWjBrowserFrame *WjBrowserFrame1;
    TWjBrowserFrame *WjBrowserFrame2;

private:
    void FormCreate();
    void cDatasetDeAfterScroll(ClientDataSet &dataSet);
    void cDatasetDeClAfterScroll(ClientDataSet &dataSet);
};

extern TXmSearchResultForm *XmSearchResultForm;
