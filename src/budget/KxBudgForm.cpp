#include "KxBudgForm.h"
#include "BudgetEntry.h"
#include "BudgXmClFrame.h"
#include "BudgXmFrame.h"
#include "BudgetStore.h"
#include "BudgetTransfer.h"
#include "FormTransferProgress.h"
#include "DataMod.h"
#include "Favourites.h"
#include "GalleryData.h"
#include "SkinMessage.h"
#include "TpListFrame.h"
#include "TransientWindows.h"
#include "uPubDefine.h"
#include "uPubutils.h"
#include <QHBoxLayout>
#include <QPainter>
#include <QToolButton>
#include <optional>

TKxBudgForm *KxBudgForm = nullptr;

namespace {

// The glyph of "拷贝样板": a sample sheet copied onto a second one.
QPixmap copyGlyph()
{
    const qreal s = 32;
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor dark("#5a3a25"), warm("#c8693a");
    p.setPen(QPen(dark, 1.6));
    p.setBrush(QColor("#f3e6d4"));
    p.drawRoundedRect(QRectF(s * 0.08, s * 0.06, s * 0.52, s * 0.66), 2, 2);
    p.setBrush(QColor("#fffaf2"));
    p.drawRoundedRect(QRectF(s * 0.38, s * 0.28, s * 0.54, s * 0.66), 2, 2);
    p.setPen(QPen(warm, 1.8));
    for (int i = 0; i < 3; ++i)
        p.drawLine(QPointF(s * 0.48, s * (0.45 + i * 0.14)), QPointF(s * 0.82, s * (0.45 + i * 0.14)));
    return pm;
}

} // namespace

TKxBudgForm::TKxBudgForm(QWidget *parent)
    : TBudgWindow(QStringLiteral("款型预算"), QStringLiteral("图片组"), QStringLiteral("Flash/KxYs/"), parent)
{
    setObjectName(QStringLiteral("KxBudgForm"));
    BtnCopyBudg = new QToolButton;
    BtnCopyBudg->setObjectName(QStringLiteral("BtnCopyBudg"));
    BtnCopyBudg->setText(QStringLiteral("拷贝样板"));
    BtnCopyBudg->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    BtnCopyBudg->setFixedSize(75, 84);
    ButtonSlot()->insertWidget(0, BtnCopyBudg);
    connect(BtnCopyBudg, &QToolButton::clicked, this, &TKxBudgForm::BtnCopyBudgClick);
    ImageList1 << copyGlyph();

    TpListFrame1->SetHorzGap(5);
    TpListFrame1->SetVertGap(5);
    TpListFrame1->SetOnFavourite(
        [this](QObject *s, int key, int extra, const QString &name) { PictureTileFavourite(s, key, extra, name); });
    // No remove callback: "不要了" stays hidden.
}

void TKxBudgForm::ShowKxBudget(int FlID, int KxID)
{
    // A value still being typed belongs to the budget shown so far.
    CommitPendingEdits();
    m_flId = FlID;
    m_kxId = KxID;
    // Shown first: the section tabs take their height only in a shown window.
    TransientWindows::BringUp(this);
    LoadModelPictures();
    FillPictureList();
    BudgXmFrame1->SetFlID(FlID);
    BudgXmClFrame1->SetBudgetKind(0);
    BudgXmClFrame1->SetKxID(KxID);
    BudgXmClFrame1->SetFlID(FlID);
    BudgXmFrame1->SetBudgetKind(0);
    BudgXmFrame1->SetKxID(KxID);
    BudgXmFrame1->LoadBudget();
    TpListFrame1->Arrange();
}

void TKxBudgForm::LoadModelPictures()
{
    m_pictures.Clear();
    if (TDM::IsOpen())
        TGalleryData(DM->ACon).ModelPictures(m_kxId, m_pictures);
}

void TKxBudgForm::AddFavouritePicture(int TpID, const QString &TpMc)
{
    TFavourites::AddPicture(TpID, TpMc);
}

void TKxBudgForm::PictureTileFavourite(QObject *, int TpID, int, const QString &TpMc)
{
    AddFavouritePicture(TpID, TpMc);
}

void TKxBudgForm::BtnCopyBudgClick()
{
    const int khId = uPubDefine::CurrentKhID;
    if (khId < 0) {
        SkinMessage::MessageDlg(QStringLiteral("请先在客户资料中选择一个客户！"), SkinMessage::Information);
        return;
    }
    if (!TDM::IsOpen())
        return;
    // An edited budget is not replaced on one click without a word.
    if (TBudgetStore(DM->ACon, TBudgetOwner::Customer(khId)).HasBudget()
        && SkinMessage::MessageDlg(QStringLiteral("该客户已有预算，是否用样板预算替换？"), SkinMessage::Warning,
                                   SkinMessage::YesNo)
               != SkinMessage::mrYes)
        return;
    if (!CommitPendingEdits())
        return;
    copyKxYsToKh(khId);
    // Reached only when the copy committed; a failure went to the error box.
    // What another connection wrote to the model meanwhile shows as well; a
    // failure to read it is said after the copy's own word.
    std::optional<QString> readFailure;
    try {
        BudgXmFrame1->CatchUp();
    } catch (const RzError &e) {
        readFailure = BudgetEntry::ReadAgainFailedText(e);
    }
    SkinMessage::MessageDlg(QStringLiteral("预算拷贝成功！"), SkinMessage::Information);
    if (readFailure)
        SkinMessage::MessageDlg(*readFailure, SkinMessage::Error);
}

void TKxBudgForm::copyKxYsToKh(int KhID)
{
    TBudgetTransfer(DM->ACon, TFormTransferProgress::Program()).CopyKxYsToKh(m_flId, m_kxId, KhID);
}

void TKxBudgForm::showEvent(QShowEvent *event)
{
    TBudgWindow::showEvent(event);
    uPubutils::SetButtonGlyph(ImageList1, 0, BtnCopyBudg);
}
