/*
 * Builds the customer favourites window: a grid of the customer's favourite pictures, a one-row
 * grid of highlight schemes, a tool bar of customer actions and two flash bands. OpenForCustomer
 * sets the window's customer, then Reload reads both picture groups and fills the grids from them.
 * The grids' callbacks open the matching browser on the held group, or remove a tile. Removing and
 * uploading first check the customer with TCustomerGuard and that the database is open, then
 * change the database and the grid in place without a reload. A KhDataReplaced notice about this
 * customer's favourites reloads both grids.
 */
#include "MyFavoritForm.h"
#include "BudgetBook.h"
#include "CustomerDataNotifier.h"
#include "CustomerGuard.h"
#include "DataMod.h"
#include "FileDialogs.h"
#include "FlashFrame.h"
#include "KhBudgetFiles.h"
#include "KhFavouritePictures.h"
#include "LdTpBrowserForm.h"
#include "PictureUpload.h"
#include "TpBrowserForm.h"
#include "TpListFrame.h"
#include "TransientWindows.h"
#include "uFormParts.h"
#include "uPubDefine.h"
#include "uPubutils.h"
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

TMyFavoritForm *MyFavoritForm = nullptr;

TMyFavoritForm::TMyFavoritForm(QWidget *parent)
    : TBandedForm(QStringLiteral("Flash/WxWx"), parent, Qt::Window)
{
    setObjectName(QStringLiteral("MyFavoritForm"));
    setWindowTitle(QStringLiteral("我选我型"));
    resize(639, 500);

    FlashFrame1 = new TFlashFrame;
    FlashFrame1->setObjectName(QStringLiteral("FlashFrame1"));
    FlashFrame1->setFixedHeight(64);
    FlashFrame2 = new TFlashFrame;
    FlashFrame2->setObjectName(QStringLiteral("FlashFrame2"));
    FlashFrame2->setFixedHeight(64);
    TpListFrame1 = new TTpListFrame;
    TpListFrame1->setObjectName(QStringLiteral("TpListFrame1"));
    TpListFrame2 = new TTpListFrame;
    TpListFrame2->setObjectName(QStringLiteral("TpListFrame2"));

    bsSkinToolBar4 = new QWidget;
    bsSkinToolBar4->setObjectName(QStringLiteral("bsSkinToolBar4"));
    auto *bar = new QHBoxLayout(bsSkinToolBar4);
    bar->setContentsMargins(2, 2, 2, 2);
    bar->setSpacing(2);
    // Each tool button is 150 wide and calls one member action on click; the member-function
    // pointer lets one lambda build all five.
    auto button = [this, bar](const char *name, const QString &text, void (TMyFavoritForm::*action)()) {
        auto *b = new QToolButton(bsSkinToolBar4);
        b->setObjectName(QLatin1String(name));
        b->setText(text);
        b->setFixedWidth(150);
        bar->addWidget(b);
        connect(b, &QToolButton::clicked, this, action);
        return b;
    };
    bsSkinSpeedButton14 = button("bsSkinSpeedButton14", QStringLiteral("搬进我的预算"), &TMyFavoritForm::ImportBudget);
    bsSkinSpeedButton15 = button("bsSkinSpeedButton15", QStringLiteral("上载图片"), &TMyFavoritForm::UploadPictures);
    bsSkinSpeedButton16 = button("bsSkinSpeedButton16", QStringLiteral("我的预算"), &TMyFavoritForm::MyBudget);
    bsSkinSpeedButton1 = button("bsSkinSpeedButton1", QStringLiteral("打印预算"), &TMyFavoritForm::PrintBudgetBook);
    bsSkinSpeedButton2 = button("bsSkinSpeedButton2", QStringLiteral("打包我的优选"), &TMyFavoritForm::ExportBudget);
    bar->addStretch(1);

    // One row of tiles under the panel's caption.
    TpListFrame2->setFixedHeight(151);
    auto *highlights = uFormParts::GroupPanel(QStringLiteral("我喜欢的装饰方案"), TpListFrame2);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(3, 3, 3, 3);
    outer->setSpacing(3);
    outer->addWidget(FlashFrame1);
    outer->addWidget(uFormParts::GroupPanel(QStringLiteral("我喜欢的图片"), TpListFrame1), 1);
    outer->addWidget(bsSkinToolBar4);
    outer->addWidget(highlights);
    outer->addWidget(FlashFrame2);

    uPubutils::FitFormToWorkArea(this);
    // A click and a browse both open the favourite browser at the tile, so the two callbacks do
    // the same.
    TpListFrame1->SetOnClick([this](QObject *, int key, int) { FavouriteTileClick(key); });
    TpListFrame1->SetOnBrowse([this](QObject *, int key, int, const QString &) { FavouriteTileClick(key); });
    TpListFrame1->SetOnRemove([this](QObject *, int key, int, const QString &) { RemoveFavouritePicture(key); });
    // Highlight tiles pass their extra value on as LdSm for the highlight browser; the favourite
    // grid drops it.
    TpListFrame2->SetOnClick([this](QObject *, int key, int extra) { HighlightTileClick(key, extra); });
    TpListFrame2->SetOnBrowse(
        [this](QObject *, int key, int extra, const QString &) { HighlightTileClick(key, extra); });
    TpListFrame2->SetOnRemove([this](QObject *, int key, int, const QString &) { RemoveHighlightPicture(key); });
    // No favourite callback: "选入收藏" stays hidden on both grids.
    for (TTpListFrame *grid : {TpListFrame1, TpListFrame2}) {
        grid->SetHorzGap(5);
        grid->SetVertGap(5);
    }
    // An import (here or in the customer records window) replaces the
    // customer's favourites: the grids follow.
    connect(&TCustomerDataNotifier::Instance(), &TCustomerDataNotifier::KhDataReplaced, this, [this](int KhID, int what) {
        // Notices for other customers, or ones whose bits leave out Favourites, are ignored; the
        // bit test lets one notice carry several kinds of data.
        if (KhID == m_khId && (what & TCustomerDataNotifier::Favourites))
            Reload();
    });
}

void TMyFavoritForm::OpenForCustomer(int KhID)
{
    m_khId = KhID;
    // Reload comes before BringUp, so the window appears with this customer's tiles, not the
    // previous customer's.
    Reload();
    TransientWindows::BringUp(this);
}

void TMyFavoritForm::Reload()
{
    // Load and then fill, because the grids are filled from m_pictures and m_highlights, the same
    // groups the browsers are later handed.
    LoadFavouritePictures();
    LoadHighlightPictures();
    FillFavouriteList();
    FillHighlightList();
}

void TMyFavoritForm::LoadFavouritePictures()
{
    TKhFavouritePictures::Load(m_khId, m_pictures);
}

void TMyFavoritForm::LoadHighlightPictures()
{
    TKhFavouritePictures::LoadHighlights(m_khId, m_highlights);
}

void TMyFavoritForm::FillFavouriteList()
{
    TpListFrame1->FillFromGroup(m_pictures);
}

void TMyFavoritForm::FillHighlightList()
{
    TpListFrame2->FillFromGroup(m_highlights);
}

void TMyFavoritForm::FavouriteTileClick(int TpID)
{
    // The browser windows are globals that may not exist yet; without one, the click does nothing.
    if (!TpBrowserForm)
        return;
    // The browser gets this window's group by pointer and opens at TpID, paging through
    // m_pictures.
    TpBrowserForm->SetGroup(&m_pictures);
    TpBrowserForm->ShowModalAt(TpID, false);
}

void TMyFavoritForm::HighlightTileClick(int TpID, int LdSm)
{
    if (!LdTpBrowserForm)
        return;
    LdTpBrowserForm->SetGroup(&m_highlights);
    LdTpBrowserForm->ShowLdTp(TpID, LdSm, true);
}

void TMyFavoritForm::RemoveFavouritePicture(int TpID)
{
    // Both checks come before any write; if either fails, the database and the grid stay as they
    // were.
    if (!TCustomerGuard::Check(m_khId) || !TDM::IsOpen())
        return;
    TKhFavouritePictures::Remove(DM->ACon, m_khId, TpID);
    // The tile is taken out and the grid rearranged in place, instead of reading the group again.
    TpListFrame1->RemovePicture(TpID);
    TpListFrame1->Arrange();
}

void TMyFavoritForm::RemoveHighlightPicture(int TpID)
{
    if (!TCustomerGuard::Check(m_khId) || !TDM::IsOpen())
        return;
    TKhFavouritePictures::RemoveHighlight(DM->ACon, m_khId, TpID);
    TpListFrame2->RemovePicture(TpID);
    TpListFrame2->Arrange();
}

void TMyFavoritForm::UploadPictures()
{
    if (!TCustomerGuard::Check(m_khId) || !TDM::IsOpen())
        return;
    const QStringList files =
        FileDialogs::Open(this, TPictureUpload::kTitle, TPictureUpload::kFilter, TPictureUpload::kFilterAll);
    // Each uploaded file comes back through the callback as a TTpItem, which becomes the first
    // tile.
    TPictureUpload::UploadFiles(DM->ACon, m_khId, files, [this](const TTpItem &item) { InsertFavouriteTile(item); });
}

void TMyFavoritForm::InsertFavouriteTile(const TTpItem &item)
{
    // Inserted at position 0 in both the group and the grid, so the newest upload leads in both
    // and their orders match.
    m_pictures.Insert(0, item);
    TpListFrame1->InsertPicture(0, item.TpID, item.TpMc, item.TpLx, item.SxTp, 0);
    TpListFrame1->Arrange();
}

void TMyFavoritForm::ImportBudget()
{
    // The grids are read again on the transfer's notice.
    TKhBudgetFiles::Import(this, m_khId, QStringLiteral("搬进我的预算"));
}

void TMyFavoritForm::ExportBudget()
{
    TKhBudgetFiles::Export(this, m_khId, TKhBudgetFiles::kFavouritesTexts);
}

void TMyFavoritForm::MyBudget()
{
    // The current customer at the click, which may differ from the window's.
    const int KhID = uPubDefine::CurrentKhID;
    // Nothing opens when the guard rejects the customer or when no budget window is plugged into
    // OpenCustomerBudget.
    if (TCustomerGuard::Check(KhID) && OpenCustomerBudget)
        OpenCustomerBudget(KhID);
}

void TMyFavoritForm::PrintBudgetBook()
{
    if (!TDM::IsOpen())
        return;
    // Unlike MyBudget, this prints for the window's customer m_khId, with the favourites window
    // kind and the current edition.
    TBudgetBook::Print(this, DM->ACon, m_khId, TBudgetBook::Window::Favourites, uPubDefine::CurrentEdition,
                       std::nullopt);
}

void TMyFavoritForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Both grids are laid out again on each show, so the tiles follow the size the grids have once
    // the window is shown.
    TpListFrame1->Arrange();
    TpListFrame2->Arrange();
}
