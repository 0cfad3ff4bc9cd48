/*
 * Builds the picture library window and fills its grid. Selecting a folder in the lazily loaded
 * tree, or running a name search, reloads m_group from TpZl. FillList then hands the whole group
 * to the grid in one fill. The global TpSearchResultForm pointer starts null, and the search box
 * does nothing until it is set.
 */
#include "TpSearchResultForm.h"
#include "DataMod.h"
#include "FlashFrame.h"
#include "GalleryData.h"
#include "LazyFolderTree.h"
#include "RollPanel.h"
#include "SkinMessage.h"
#include "TpListFrame.h"
#include "TransientWindows.h"
#include "uFormParts.h"
#include "uPubutils.h"
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QStyle>
#include <QVBoxLayout>

TTpSearchResultForm *TpSearchResultForm = nullptr;

TTpSearchResultForm::TTpSearchResultForm(QWidget *parent) : TBandedForm(QStringLiteral("Flash/TpZl"), parent, Qt::Window)
{
    setObjectName(QStringLiteral("TpSearchResultForm"));
    setWindowTitle(QStringLiteral("图片资料库"));
    resize(688, 446);

    QHBoxLayout *middle = uFormParts::BandedRow(this, FlashFrame1, FlashFrame2);

    TvTpZl = uFormParts::FolderTree("TvTpZl");
    PnlSmallTpList = uFormParts::SidePanel(this, QStringLiteral("图片资料目录"), "PnlSmallTpList", 199, TvTpZl);

    PnlTpList = new RollPanel(QStringLiteral("图片资料库"), this);
    PnlTpList->setObjectName(QStringLiteral("PnlTpList"));
    TpListFrame1 = new TTpListFrame;
    TpListFrame1->setObjectName(QStringLiteral("TpListFrame1"));
    PnlTpList->SetContent(TpListFrame1);
    middle->addWidget(PnlSmallTpList);
    middle->addWidget(PnlTpList, 1);

    FormCreate();
}

void TTpSearchResultForm::FormCreate()
{
    uPubutils::FitFormToWorkArea(this);
    TpListFrame1->SetHorzGap(5);
    TpListFrame1->SetVertGap(5);
    uFormParts::WirePictureTiles(TpListFrame1, m_group, false);

    // Called with a folder id, it returns that folder's subfolders in PxBh order; with the
    // database closed it returns none.
    TvTpZl->setLoader([](int parentId) {
        if (!TDM::IsOpen())
            return QList<FolderRow>{};
        return LazyFolderTree::folderRows(DM->ACon.query(
            QStringLiteral("SELECT MlID, MlMc, FqMl, PxBh FROM TpMl WHERE FqMl = ? ORDER BY PxBh"), {parentId}));
    });
    TvTpZl->setOnSelected([this](QTreeWidgetItem *node) { TvTpZlChange(node); });

    // Reads the top-level folders (parent 0) and selects the first one, if there is any.
    LoadCategories(nullptr, 0);
    if (TvTpZl->topLevelItemCount() > 0)
        TvTpZl->selectNode(TvTpZl->topLevelItem(0));
}

void TTpSearchResultForm::LoadCategories(QTreeWidgetItem *node, int id)
{
    TvTpZl->loadFolderNodes(node, id);
}

// Each folder selection replaces the group, so the hits of an earlier name search are dropped.
void TTpSearchResultForm::TvTpZlChange(QTreeWidgetItem *node)
{
    // The tree has read the folder's subfolders by now (once per folder).
    LoadPictures(LazyFolderTree::nodeData(node).MlID);
    FillList();
}

void TTpSearchResultForm::loadGroup(const QString &sql, const QVariantList &params)
{
    // The group is emptied first, so with the database closed the next fill shows an empty grid
    // rather than the previous pictures.
    m_group.Clear();
    if (!TDM::IsOpen())
        return;
    TGalleryData::FillPictures(DM->ACon.query(sql, params), m_group);
}

void TTpSearchResultForm::LoadPictures(int folderId)
{
    loadGroup(QStringLiteral("SELECT TpID, TpMc, TpLx, SxTp FROM TpZl WHERE TpMl = ? ORDER BY PxBh, TpID"),
              {folderId});
}

void TTpSearchResultForm::LoadPicturesByName(const QString &text)
{
    // The text goes in as a bound LIKE pattern, not into the SQL text; only the escape clause and
    // the limit of 80 are spliced in, and pictures with the same name are ordered by TpID.
    loadGroup(QStringLiteral("SELECT TpID, TpMc, TpLx, SxTp FROM TpZl WHERE TpMc LIKE ?%1"
                             " ORDER BY TpMc, TpID LIMIT %2")
                  .arg(QLatin1String(Database::kLikeEscape))
                  .arg(kSearchLimit),
              {Database::containsPattern(text)});
}

void TTpSearchResultForm::FillList()
{
    // Clear, every tile, one arrangement.
    TpListFrame1->FillFromGroup(m_group);
}

void TTpSearchResultForm::Search(const QString &text)
{
    // Blank text only warns; the group and the grid keep what they showed.
    if (uPubutils::IsBlankText(text)) {
        SkinMessage::MessageDlg(QStringLiteral("请输入检索条件！"), SkinMessage::Information);
        return;
    }
    LoadPicturesByName(text);
    FillList();
}

void TTpSearchResultForm::ShowWithTree(bool showTree)
{
    PnlSmallTpList->setVisible(showTree);
    // The tree panel is rolled up whenever it is hidden and unrolled when it is shown.
    PnlSmallTpList->SetRolled(!showTree);
    TransientWindows::BringUp(this);
}

void TTpSearchResultForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The tiles stay while the window is closed, so it opens on what it showed.
    TpListFrame1->Arrange();
}
