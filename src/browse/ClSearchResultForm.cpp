/*
 * Builds the materials library window: the folder tree, the material grid and the document panes
 * sit between the decoration bands. The tree reads its subfolders lazily through TCatalogueLibrary
 * on the scratch query. Choosing a folder or running a search reloads cDatasetCl, and moving to
 * its first row runs the after-scroll handler, which shows that material's description and sales
 * documents. Reads are skipped while the data module is closed.
 */
#include "ClSearchResultForm.h"
#include "CatalogueLibrary.h"
#include "ClientDataSetModel.h"
#include "DataMod.h"
#include "DocumentPanes.h"
#include "FlashFrame.h"
#include "LazyFolderTree.h"
#include "LibraryGrid.h"
#include "RollPanel.h"
#include "TransientWindows.h"
#include "uFormParts.h"
#include "uPubutils.h"
#include <QEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

TClSearchResultForm *ClSearchResultForm = nullptr;

TClSearchResultForm::TClSearchResultForm(QWidget *parent) : TBandedForm(QStringLiteral("Flash/ClZl"), parent, Qt::Window)
{
    setObjectName(QStringLiteral("ClSearchResultForm"));
    setWindowTitle(QStringLiteral("材料库"));
    resize(688, 446);
    cDatasetCl.setObjectName(QStringLiteral("cDatasetCl"));
    TCatalogueLibrary::DefineMaterialFields(cDatasetCl);
    // The fields are defined before createDataSet, and the grid model further down binds to this
    // dataset.
    cDatasetCl.createDataSet();

    // BandedRow receives both band pointers, and its returned row takes the three panels added
    // further down.
    QHBoxLayout *middle = uFormParts::BandedRow(this, FlashFrame1, FlashFrame2);

    TvClZl = uFormParts::FolderTree("TvClZl");
    PnlSmallClList = uFormParts::SidePanel(this, QStringLiteral("材料类别目录"), "PnlSmallClList", 147, TvClZl);

    PnlClList = new RollPanel(QStringLiteral("材料表"), this);
    PnlClList->setObjectName(QStringLiteral("PnlClList"));
    auto *grid = new TLibraryGrid(QStringLiteral("sGridCl"));
    m_model = new ClientDataSetModel(&cDatasetCl, TCatalogueLibrary::MaterialColumns(), this);
    m_model->bindView(grid);
    grid->ShowRowIndicator();
    sGridCl = grid;
    PnlClList->SetContent(sGridCl);

    PnlWj = new TDocumentPanes(this);
    PnlWj->setFixedWidth(432);
    WjBrowserFrame1 = PnlWj->WjBrowserFrame1;
    WjBrowserFrame2 = PnlWj->WjBrowserFrame2;

    middle->addWidget(PnlSmallClList);
    middle->addWidget(PnlClList, 1);
    middle->addWidget(PnlWj);

    FormCreate();
}

void TClSearchResultForm::FormCreate()
{
    uPubutils::FitFormToWorkArea(this);
    // While the data module is closed the loader gives an empty list, so the tree stays empty and
    // no query runs.
    TvClZl->setLoader([](int parentId) {
        return TDM::IsOpen() ? TCatalogueLibrary(DM->AQryTemp).MaterialFolders(parentId) : QList<FolderRow>{};
    });
    TvClZl->setOnSelected([this](QTreeWidgetItem *node) { TvClZlChange(node); });
    // The after-scroll handler is set before the first load, so the first folder's first material
    // already shows its documents.
    cDatasetCl.setAfterScroll([this](ClientDataSet &ds) { cDatasetClAfterScroll(ds); });

    // The library opens on the first folder with its materials.
    LoadCategories(nullptr, 0);
    // With no top-level folder, nothing is selected and the grid stays empty.
    if (TvClZl->topLevelItemCount() > 0)
        TvClZl->selectNode(TvClZl->topLevelItem(0));
}

void TClSearchResultForm::LoadCategories(QTreeWidgetItem *node, int MlID)
{
    TvClZl->loadFolderNodes(node, MlID);
}

void TClSearchResultForm::TvClZlChange(QTreeWidgetItem *node)
{
    // Subfolders are read on a folder's first selection, materials on every one.
    LoadMaterials(LazyFolderTree::nodeData(node).MlID);
}

void TClSearchResultForm::LoadMaterials(int MlID)
{
    if (!TDM::IsOpen())
        return;
    TCatalogueLibrary(DM->AQryTemp).LoadMaterials(cDatasetCl, MlID);
    listed();
}

void TClSearchResultForm::SearchMaterials(const QString &text)
{
    if (!TDM::IsOpen())
        return;
    TCatalogueLibrary(DM->AQryTemp).SearchMaterials(cDatasetCl, text);
    listed();
}

// Loads leave the list on its first row without running an after-scroll. Calling first() here is
// what runs it and so refreshes the documents.
void TClSearchResultForm::listed()
{
    // An empty list leaves the documents as they were.
    if (!cDatasetCl.isEmpty())
        cDatasetCl.first();
}

void TClSearchResultForm::cDatasetClAfterScroll(ClientDataSet &dataSet)
{
    // An empty list shows no documents and changes nothing.
    if (dataSet.isEmpty())
        return;
    ShowDocuments(dataSet.asInt(QStringLiteral("ClSm")), dataSet.asInt(QStringLiteral("ClGys")));
}

void TClSearchResultForm::ShowDocuments(int description, int sales)
{
    PnlWj->ShowDocuments(description, sales);
}

void TClSearchResultForm::ShowLibrary(bool showTree)
{
    // The rolled state is the opposite of showTree, so search hits appear with the tree rolled up.
    PnlSmallClList->SetRolled(!showTree);
    TransientWindows::BringUp(this);
}
