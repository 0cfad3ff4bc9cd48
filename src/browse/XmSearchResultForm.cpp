/*
 * Builds the work-item library window, with the item and material datasets each shown through a
 * grid model beside the document panes. A search fills cDatasetDe. Its after-scroll hook reloads
 * the current item's materials into cDatasetDeCl and refreshes the documents. Scrolling or
 * clicking the material grid refreshes the documents for the current material. Documents change
 * only for the grid that has focus. The global XmSearchResultForm pointer is what the search box
 * reaches this window through.
 */
#include "XmSearchResultForm.h"
#include "CatalogueLibrary.h"
#include "ClientDataSetModel.h"
#include "DataMod.h"
#include "DocumentPanes.h"
#include "FlashFrame.h"
#include "LibraryGrid.h"
#include "RollPanel.h"
#include "TransientWindows.h"
#include "uFormParts.h"
#include "uPubutils.h"
#include <QEvent>
#include <QHBoxLayout>
#include <QSplitter>
#include <QVBoxLayout>

TXmSearchResultForm *XmSearchResultForm = nullptr;

namespace {

RollPanel *captioned(const QString &name, const QString &caption, QWidget *content)
{
    auto *panel = new RollPanel(caption);
    panel->setObjectName(name);
    panel->SetContent(content);
    return panel;
}

} // namespace

TXmSearchResultForm::TXmSearchResultForm(QWidget *parent) : TBandedForm(QStringLiteral("Flash/XmZl"), parent, Qt::Window)
{
    setObjectName(QStringLiteral("XmSearchResultForm"));
    setWindowTitle(QStringLiteral("项目库"));
    resize(688, 446);
    cDatasetDe.setObjectName(QStringLiteral("cDatasetDe"));
    cDatasetDeCl.setObjectName(QStringLiteral("cDatasetDeCl"));
    // The field definitions must be in place before createDataSet builds each set.
    TCatalogueLibrary::DefineItemFields(cDatasetDe);
    TCatalogueLibrary::DefineItemMaterialFields(cDatasetDeCl);
    cDatasetDe.createDataSet();
    cDatasetDeCl.createDataSet();

    // BandedRow installs the form's layout and creates FlashFrame1 and FlashFrame2 through the
    // reference parameters.
    QHBoxLayout *middle = uFormParts::BandedRow(this, FlashFrame1, FlashFrame2);

    sGridXm = new TLibraryGrid(QStringLiteral("sGridXm"));
    (new ClientDataSetModel(&cDatasetDe, TCatalogueLibrary::ItemColumns(), this))->bindView(sGridXm);
    sGridCl = new TLibraryGrid(QStringLiteral("sGridCl"));
    (new ClientDataSetModel(&cDatasetDeCl, TCatalogueLibrary::ItemMaterialColumns(), this))->bindView(sGridCl);
    auto *split = new QSplitter(Qt::Vertical);
    split->setHandleWidth(10);
    split->setChildrenCollapsible(false);
    split->addWidget(captioned(QStringLiteral("PnlXmList"), QStringLiteral("项目列表"), sGridXm));
    split->addWidget(captioned(QStringLiteral("PnlClList"), QStringLiteral("材料列表"), sGridCl));
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 0);
    // The item list gets 446 − 2×62 − 157 − 10 = 155 pixels: the window height less the two
    // 62-pixel bands, the 157-pixel material panel and the 10-pixel handle.
    split->setSizes({446 - 2 * 62 - 157 - 10, 157});

    PnlWj = new TDocumentPanes(this);
    PnlWj->setFixedWidth(432);
    WjBrowserFrame1 = PnlWj->WjBrowserFrame1;
    WjBrowserFrame2 = PnlWj->WjBrowserFrame2;
    middle->addWidget(split, 1);
    middle->addWidget(PnlWj);

    // FormCreate runs last because it connects the grids created above.
    FormCreate();
}

void TXmSearchResultForm::FormCreate()
{
    uPubutils::FitFormToWorkArea(this);
    cDatasetDe.setAfterScroll([this](ClientDataSet &ds) { cDatasetDeAfterScroll(ds); });
    cDatasetDeCl.setAfterScroll([this](ClientDataSet &ds) { cDatasetDeClAfterScroll(ds); });
    connect(sGridXm, &QTableView::clicked, this, [this] { ShowItemDocuments(); });
    connect(sGridCl, &QTableView::clicked, this, [this] { ShowMaterialDocuments(); });
}

void TXmSearchResultForm::SearchWorkItems(const QString &text)
{
    if (!TDM::IsOpen())
        return;
    {
        // The detach is scoped to the fill alone, so it has ended by the time first() below moves
        // to the first record.
        ClientDataSet::ScrollDetach quiet(cDatasetDe);
        TCatalogueLibrary(DM->AQryTemp).SearchWorkItems(cDatasetDe, text);
    }
    // Lists the first item's materials, also for no item at all.
    cDatasetDe.first();
}

void TXmSearchResultForm::cDatasetDeAfterScroll(ClientDataSet &dataSet)
{
    if (!TDM::IsOpen())
        return;
    // An empty item list loads the materials for id 0, which clears the material list rather than
    // keeping the last item's lines.
    const int deId = dataSet.isEmpty() ? 0 : dataSet.asInt(QStringLiteral("DeID"));
    {
        ClientDataSet::ScrollDetach quiet(cDatasetDeCl);
        TCatalogueLibrary(DM->AQryTemp).LoadItemMaterials(cDatasetDeCl, deId);
    }
    ShowItemDocuments();
}

void TXmSearchResultForm::cDatasetDeClAfterScroll(ClientDataSet &)
{
    ShowMaterialDocuments();
}

void TXmSearchResultForm::ShowItemDocuments()
{
    // Only for the grid the user is in: a search leaves the documents alone.
    if (cDatasetDe.isEmpty() || !sGridXm->hasFocus())
        return;
    ShowDocuments(cDatasetDe.asInt(QStringLiteral("DeSm")), cDatasetDe.asInt(QStringLiteral("DeGys")));
}

void TXmSearchResultForm::ShowMaterialDocuments()
{
    if (cDatasetDeCl.isEmpty() || !sGridCl->hasFocus())
        return;
    // Same focus rule as the item grid, for the material grid.
    ShowDocuments(cDatasetDeCl.asInt(QStringLiteral("ClSm")), cDatasetDeCl.asInt(QStringLiteral("ClGys")));
}

void TXmSearchResultForm::ShowDocuments(int description, int sales)
{
    PnlWj->ShowDocuments(description, sales);
}

void TXmSearchResultForm::ShowLibrary()
{
    // Called after each search so the filled list is in front.
    TransientWindows::BringUp(this);
}
