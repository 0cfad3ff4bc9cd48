/*
 * Builds the document browser window and drives it. The regulations tree loads a category's
 * children the first time the category is selected, and a regulation node shows its document. The
 * searches fill the result list, and selecting an item in it shows that document. Each tree node
 * keeps a NodeRecord in its UserRole data, and m_treeReady keeps the selection handler out while
 * LoadRegulationTree adds nodes. All document display goes through WjBrowserFrame.
 */
#include "WjBrowserForm.h"
#include "Database.h"
#include "ItemListFrame.h"
#include "RollPanel.h"
#include "TransientWindows.h"
#include "WjBrowserFrame.h"
#include "WjLibrary.h"
#include "uFormParts.h"
#include "uPubutils.h"
#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

TWjBrowserForm *WjBrowserForm = nullptr;
Q_DECLARE_METATYPE(TWjBrowserForm::NodeRecord)

namespace {

// The busy cursor for as long as a search runs, restored also on failure.
struct BusyCursor
{
    // Qt stacks override cursors, so each object pushes one and its destructor pops exactly that
    // one, also when a search throws.
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

TWjBrowserForm::TWjBrowserForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("WjBrowserForm"));
    setWindowTitle(QStringLiteral("文件浏览"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(false);
    resize(449, 252);

    QHBoxLayout *row = uFormParts::SpacedRow(this, 6, 6);
    PnlSpace0 = uFormParts::SpacerPanel(this, "PnlSpace0", 3, 0);
    TvWj = new QTreeWidget;
    TvWj->setObjectName(QStringLiteral("TvWj"));
    TvWj->setHeaderHidden(true);
    TvWj->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TvWj->setIndentation(27);
    TvWj->setMouseTracking(true); // hot tracking
    TvWj->setFrameShape(QFrame::NoFrame);
    // Long titles scroll sideways in the narrow panel and show whole on hover.
    TvWj->setTextElideMode(Qt::ElideNone);
    TvWj->header()->setStretchLastSection(false);
    TvWj->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    PnlWjTree = uFormParts::SidePanel(this, QStringLiteral("装修法律法规库"), "PnlWjTree", 147, TvWj);
    PnlSpace1 = uFormParts::SpacerPanel(this, "PnlSpace1", 3, 0);
    ItemListFrame1 = new TItemListFrame;
    ItemListFrame1->setObjectName(QStringLiteral("ItemListFrame1"));
    PnlWjList = uFormParts::SidePanel(this, QStringLiteral("文件列表"), "PnlWjList", 155, ItemListFrame1);
    PnlSpace2 = uFormParts::SpacerPanel(this, "PnlSpace2", 3, 0);
    WjBrowserFrame = new TWjBrowserFrame(this);
    WjBrowserFrame->setObjectName(QStringLiteral("WjBrowserFrame"));
    row->addWidget(PnlSpace0);
    row->addWidget(PnlWjTree);
    row->addWidget(PnlSpace1);
    row->addWidget(PnlWjList);
    row->addWidget(PnlSpace2);
    row->addWidget(WjBrowserFrame, 1);
    row->addWidget(uFormParts::SpacerPanel(this, "bsSkinPanel4", 3, 0));

    connect(TvWj, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *node) { TvWjChange(node); });
    FormCreate();
}

void TWjBrowserForm::FormCreate()
{
    uPubutils::FitFormToWorkArea(this);
    ItemListFrame1->SetLabelAlignment(0);
    ItemListFrame1->SetHighlightColor(QColor(166, 202, 240)); // 15780518
    ItemListFrame1->SetOnSelect([this](QObject *sender, int id) { ListItemSelect(sender, id); });
    LoadRegulationTree(nullptr, 0);
    if (TvWj->topLevelItemCount() > 0)
        TvWj->setCurrentItem(TvWj->topLevelItem(0));
}

bool TWjBrowserForm::HasRecord(const QTreeWidgetItem *node)
{
    // An item without UserRole data holds an invalid QVariant, which does not convert, so it
    // counts as having no record.
    return node && node->data(0, Qt::UserRole).canConvert<NodeRecord>();
}

TWjBrowserForm::NodeRecord TWjBrowserForm::RecordOf(const QTreeWidgetItem *node)
{
    // Without a record the result is a default one of kind 0.
    return HasRecord(node) ? node->data(0, Qt::UserRole).value<NodeRecord>() : NodeRecord();
}

QTreeWidgetItem *TWjBrowserForm::addNode(QTreeWidgetItem *node, const QString &text, const NodeRecord &record)
{
    auto *item = node ? new QTreeWidgetItem(node) : new QTreeWidgetItem(TvWj);
    item->setText(0, text);
    item->setToolTip(0, text);
    // Categories (kind 1) get the folder icon; every other kind gets the file icon.
    item->setIcon(0, style()->standardIcon(record.kind == 1 ? QStyle::SP_DirIcon : QStyle::SP_FileIcon));
    item->setData(0, Qt::UserRole, QVariant::fromValue(record));
    return item;
}

void TWjBrowserForm::LoadRegulationTree(QTreeWidgetItem *node, int id)
{
    // Selection changes made while nodes are added are not the user's.
    m_treeReady = false;
    const Database *db = TWjLibrary::Connection();
    if (!node) {
        for (const TWjLibrary::Row &r : TWjLibrary::Categories(db, id))
            addNode(nullptr, r.name, {r.id, 1, 0, r.parent, r.order, 0});
    } else if (HasRecord(node)) {
        // The record is a copy taken out of the QVariant, so the loaded flag has to be written
        // back to the node to stay.
        NodeRecord record = RecordOf(node);
        record.loaded = 1;
        node->setData(0, Qt::UserRole, QVariant::fromValue(record));
        // Subcategories are added before regulations, so folders list first, each group in the
        // order the library returns it.
        for (const TWjLibrary::Row &r : TWjLibrary::Categories(db, id))
            addNode(node, r.name, {r.id, 1, 0, r.parent, r.order, 0});
        for (const TWjLibrary::Row &r : TWjLibrary::Regulations(db, id))
            addNode(node, r.name, {r.id, 2, r.document, r.parent, r.order, 0});
        node->setExpanded(true);
    }
    // Restored even when the node had no record and nothing was added.
    m_treeReady = true;
}

void TWjBrowserForm::TvWjChange(QTreeWidgetItem *node)
{
    if (!m_treeReady || !HasRecord(node))
        return;
    const NodeRecord record = RecordOf(node);
    // A category loads its children only on its first selection and empties the document view; a
    // regulation shows the document stored in its record.
    if (record.kind == 1) {
        if (!record.loaded)
            LoadRegulationTree(node, record.id);
        ClearDocument();
    } else {
        ShowRegulationDocument(record.document);
    }
}

template <typename Search> void TWjBrowserForm::fillList(Search search, const QString &text)
{
    QList<TWjLibrary::Hit> found;
    {
        // The inner scope restores the cursor before SelectIndex runs. Because the list is cleared
        // before the search, a search that throws leaves the list empty.
        BusyCursor busy;
        ItemListFrame1->Clear();
        found = search(TWjLibrary::Connection(), text);
        for (const TWjLibrary::Hit &h : found)
            ItemListFrame1->AddItem(h.document, h.title);
        ItemListFrame1->Arrange();
    }
    if (!found.isEmpty())
        ItemListFrame1->SelectIndex(0);
}

void TWjBrowserForm::SearchDocuments(const QString &text)
{
    // Both searches share fillList and differ only in the library search they pass in.
    fillList(&TWjLibrary::SearchDocuments, text);
}

void TWjBrowserForm::SearchRegulations(const QString &text)
{
    fillList(&TWjLibrary::SearchRegulations, text);
}

void TWjBrowserForm::ShowPanels(bool tree, bool list)
{
    // Each panel's spacer is shown or hidden with it, so a hidden panel leaves no double gap; a
    // hidden panel is also rolled up.
    PnlWjTree->setVisible(tree);
    PnlSpace1->setVisible(tree);
    PnlWjTree->SetRolled(!tree);
    PnlWjList->setVisible(list);
    PnlSpace2->setVisible(list);
    PnlWjList->SetRolled(!list);
    TransientWindows::BringUp(this);
}

void TWjBrowserForm::ShowDocument(int WjID)
{
    WjBrowserFrame->ShowDocument(WjID);
}

void TWjBrowserForm::LoadDocument(const QByteArray *stream)
{
    WjBrowserFrame->LoadDocument(stream);
}

void TWjBrowserForm::ClearDocument()
{
    // A null stream makes the frame clear its view.
    WjBrowserFrame->LoadDocument(nullptr);
}

void TWjBrowserForm::ShowRegulationDocument(int WjID)
{
    WjBrowserFrame->ShowDocument(WjID);
}

void TWjBrowserForm::ListItemSelect(QObject *, int id)
{
    ShowDocument(id);
}

void TWjBrowserForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The list is arranged only while its panel is visible.
    if (PnlWjList->isVisible())
        ItemListFrame1->Arrange();
}

void TWjBrowserForm::done(int result)
{
    // Closing empties the result list; the document stays.
    ItemListFrame1->Clear();
    QDialog::done(result);
}
