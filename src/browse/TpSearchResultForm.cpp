#include "TpSearchResultForm.h"
#include "DataMod.h"
#include "Favourites.h"
#include "FlashFrame.h"
#include "LazyFolderTree.h"
#include "RollPanel.h"
#include "SkinMessage.h"
#include "TpBrowserForm.h"
#include "TpListFrame.h"
#include "uFormParts.h"
#include "uPubutils.h"
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QStyle>
#include <QVBoxLayout>

TTpSearchResultForm *TpSearchResultForm = nullptr;

namespace {

bool databaseOpen()
{
    return DM && DM->ACon.isOpen();
}

// A framed strip of 62 pixels around a decoration panel.
QFrame *decorationStrip(QWidget *parent, TFlashFrame *frame)
{
    auto *strip = new QFrame(parent);
    strip->setFrameShape(QFrame::StyledPanel);
    strip->setFixedHeight(62);
    auto *l = new QVBoxLayout(strip);
    l->setContentsMargins(1, 1, 1, 1);
    l->addWidget(frame);
    return strip;
}

// Blanks and control characters at both ends do not count as search text.
bool blank(const QString &text)
{
    for (const QChar c : text)
        if (c.unicode() > 32)
            return false;
    return true;
}

} // namespace

TTpSearchResultForm::TTpSearchResultForm(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("TpSearchResultForm"));
    setWindowTitle(QStringLiteral("图片资料库"));
    resize(688, 446);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(3, 5, 3, 5);
    outer->setSpacing(5);
    FlashFrame1 = new TFlashFrame;
    FlashFrame1->setObjectName(QStringLiteral("FlashFrame1"));
    FlashFrame2 = new TFlashFrame;
    FlashFrame2->setObjectName(QStringLiteral("FlashFrame2"));
    outer->addWidget(decorationStrip(this, FlashFrame1));

    auto *middle = new QHBoxLayout;
    middle->setSpacing(3);
    outer->addLayout(middle, 1);
    outer->addWidget(decorationStrip(this, FlashFrame2));

    PnlSmallTpList = new RollPanel(QStringLiteral("图片资料目录"), this);
    PnlSmallTpList->setObjectName(QStringLiteral("PnlSmallTpList"));
    PnlSmallTpList->SetRollKind(RollPanel::Sideways);
    PnlSmallTpList->setFixedWidth(199);
    TvTpZl = new LazyFolderTree;
    TvTpZl->setObjectName(QStringLiteral("TvTpZl"));
    TvTpZl->setMouseTracking(true);  // hot tracking
    TvTpZl->setFrameShape(QFrame::NoFrame);
    PnlSmallTpList->SetContent(TvTpZl);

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
    TpListFrame1->SetOnClick([this](QObject *s, int key, int extra) { PictureTileClick(s, key, extra); });
    TpListFrame1->SetOnFavourite(
        [this](QObject *s, int key, int extra, const QString &name) { PictureTileFavourite(s, key, extra, name); });
    // No remove callback: "不要了" stays hidden.
    TpListFrame1->SetOnBrowse(
        [this](QObject *s, int key, int extra, const QString &name) { PictureTileBrowse(s, key, extra, name); });

    TvTpZl->setLoader([](int parentId) {
        if (!databaseOpen())
            return QList<FolderRow>{};
        return LazyFolderTree::folderRows(DM->ACon.query(
            QStringLiteral("SELECT MlID, MlMc, FqMl, PxBh FROM TpMl WHERE FqMl = ? ORDER BY PxBh"), {parentId}));
    });
    TvTpZl->setOnSelected([this](QTreeWidgetItem *node) { TvTpZlChange(node); });
    // Every folder node carries the folder image.
    connect(TvTpZl->model(), &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex &parent, int first, int last) {
                const QIcon folder = style()->standardIcon(QStyle::SP_DirIcon);
                for (int row = first; row <= last; ++row)
                    if (QTreeWidgetItem *node = TvTpZl->itemFromIndex(TvTpZl->model()->index(row, 0, parent)))
                        node->setIcon(0, folder);
            });

    LoadCategories(nullptr, 0);
    if (TvTpZl->topLevelItemCount() > 0)
        TvTpZl->selectNode(TvTpZl->topLevelItem(0));
}

void TTpSearchResultForm::LoadCategories(QTreeWidgetItem *node, int id)
{
    TvTpZl->loadFolderNodes(node, id);
}

void TTpSearchResultForm::TvTpZlChange(QTreeWidgetItem *node)
{
    // The tree has read the folder's subfolders by now (once per folder).
    LoadPictures(LazyFolderTree::nodeData(node).MlID);
    FillList();
}

void TTpSearchResultForm::loadGroup(const QString &sql, const QVariantList &params)
{
    group_.Clear();
    if (!databaseOpen())
        return;
    const DbResult r = DM->ACon.query(sql, params);
    for (int i = 0; i < r.recordCount(); ++i)
        group_.Add(TTpItem{r.field(i, 0).asInt(), r.field(i, 2).asInt(), r.field(i, 1).asText(),
                           r.field(i, 3).asBlob()});
}

void TTpSearchResultForm::LoadPictures(int folderId)
{
    loadGroup(QStringLiteral("SELECT TpID, TpMc, TpLx, SxTp FROM TpZl WHERE TpMl = ? ORDER BY PxBh, TpID"),
              {folderId});
}

void TTpSearchResultForm::LoadPicturesByName(const QString &text)
{
    loadGroup(QStringLiteral("SELECT TpID, TpMc, TpLx, SxTp FROM TpZl WHERE TpMc LIKE ?%1"
                             " ORDER BY TpMc, TpID LIMIT %2")
                  .arg(QLatin1String(Database::kLikeEscape))
                  .arg(kSearchLimit),
              {Database::containsPattern(text)});
}

void TTpSearchResultForm::FillList()
{
    // Clear, every tile, one arrangement.
    TpListFrame1->FillFromGroup(group_);
}

void TTpSearchResultForm::Search(const QString &text)
{
    if (blank(text)) {
        SkinMessage::MessageDlg(QStringLiteral("请输入检索条件！"), SkinMessage::Information);
        return;
    }
    LoadPicturesByName(text);
    FillList();
}

void TTpSearchResultForm::ShowWithTree(bool showTree)
{
    PnlSmallTpList->setVisible(showTree);
    PnlSmallTpList->SetRolled(!showTree);
    show();
    raise();
    activateWindow();
}

void TTpSearchResultForm::openViewer(int key)
{
    if (!TpBrowserForm)
        return;
    TpBrowserForm->SetGroup(&group_);
    TpBrowserForm->ShowModalAt(key, false);
}

void TTpSearchResultForm::PictureTileClick(QObject *, int key, int)
{
    openViewer(key);
}

void TTpSearchResultForm::PictureTileBrowse(QObject *, int key, int, const QString &)
{
    openViewer(key);
}

void TTpSearchResultForm::PictureTileFavourite(QObject *, int key, int, const QString &name)
{
    AddFavouritePicture(key, name);
}

void TTpSearchResultForm::AddFavouritePicture(int TpID, const QString &name)
{
    TFavourites::AddPicture(TpID, name);
}

void TTpSearchResultForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The tiles stay while the window is closed, so it opens on what it showed.
    TpListFrame1->Arrange();
}

void TTpSearchResultForm::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    uFormParts::FollowActivation(this, event, [this] { FormActivate(); }, [this] { FormDeactivate(); });
}

void TTpSearchResultForm::FormActivate()
{
    FlashFrame1->SetMovieFolder(QStringLiteral("Flash/TpZl1/"));
    FlashFrame2->SetMovieFolder(QStringLiteral("Flash/TpZl2/"));
    FlashFrame1->PlayRandomMovie();
    FlashFrame2->PlayRandomMovie();
}

void TTpSearchResultForm::FormDeactivate()
{
    FlashFrame1->StopMovie();
    FlashFrame2->StopMovie();
}
