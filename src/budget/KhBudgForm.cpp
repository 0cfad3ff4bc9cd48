/*
 * Builds the customer budget window. A toolbar of four drawn section buttons goes above the left
 * column, and their clicks go to BudgXmFrame1's section operations. OpenCustomerBudget records the
 * customer in m_khId and calls load, which fills the favourite pictures and points both budget
 * frames at kind 1 and that customer. Only BudgXmFrame1 then loads its budget. Notifier signals
 * for the shown customer commit pending edits before a replacement and reload afterwards, and a
 * reload error is reported later through the event queue.
 */
#include "KhBudgForm.h"
#include "BudgetEntry.h"
#include "RzError.h"
#include "GuardedApplication.h"
#include "BudgXmClFrame.h"
#include "BudgXmFrame.h"
#include "CustomerDataNotifier.h"
#include "DataMod.h"
#include "KhFavouritePictures.h"
#include "SkinMessage.h"
#include "TpListFrame.h"
#include "TransientWindows.h"
#include "uPubutils.h"
#include <QHBoxLayout>
#include <QPainter>
#include <QToolButton>

TKhBudgForm *KhBudgForm = nullptr;

namespace {

// Glyphs of the section buttons: add, insert, rename, delete a tab.
QPixmap sectionGlyph(int which)
{
    // The transparent 16×16 canvas leaves only the sheet and its mark visible on the button.
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor("#5a3a25"), 1.2));
    p.setBrush(QColor("#fffaf2"));
    p.drawRect(QRectF(1.5, 3.5, 10, 11));
    // Only index 3, delete, is drawn in red; the others are green, and case 2 swaps in its own pen
    // colour. Any index above 3 also gets the red cross.
    const QColor mark = which == 3 ? QColor("#b03a2e") : QColor("#2e7d32");
    p.setPen(QPen(mark, 2.2));
    switch (which) {
    case 0: // plus
        p.drawLine(QPointF(12, 2), QPointF(12, 9));
        p.drawLine(QPointF(8.5, 5.5), QPointF(15.5, 5.5));
        break;
    case 1: // arrow into the sheet
        p.drawLine(QPointF(15, 9), QPointF(8, 9));
        p.drawLine(QPointF(8, 9), QPointF(11, 6));
        p.drawLine(QPointF(8, 9), QPointF(11, 12));
        break;
    case 2: // pen
        p.setPen(QPen(QColor("#c8693a"), 2.4));
        p.drawLine(QPointF(5, 13), QPointF(14.5, 3.5));
        break;
    default: // cross
        p.drawLine(QPointF(9, 2), QPointF(15, 8));
        p.drawLine(QPointF(15, 2), QPointF(9, 8));
        break;
    }
    return pm;
}

QToolButton *sectionButton(const char *name, const QString &text)
{
    auto *b = new QToolButton;
    b->setObjectName(QLatin1String(name));
    b->setText(text);
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    b->setAutoRaise(true);
    b->setFixedSize(120, 31);
    // Seven characters and the glyph fit the designed width only without the
    // skin's wide padding.
    b->setStyleSheet(QStringLiteral("QToolButton { padding-left: 2px; padding-right: 2px; }"));
    return b;
}

} // namespace

TKhBudgForm::TKhBudgForm(QWidget *parent)
    : TBudgWindow(QStringLiteral("客户预算"), QStringLiteral("我喜欢的图片"), QStringLiteral("Flash/KhYs/"), parent)
{
    setObjectName(QStringLiteral("KhBudgForm"));
    bsSkinSpeedButton1 = sectionButton("bsSkinSpeedButton1", QStringLiteral("增加分项工程"));
    bsSkinSpeedButton2 = sectionButton("bsSkinSpeedButton2", QStringLiteral("插入分项工程"));
    bsSkinSpeedButton3 = sectionButton("bsSkinSpeedButton3", QStringLiteral("重命名分项工程"));
    bsSkinSpeedButton4 = sectionButton("bsSkinSpeedButton4", QStringLiteral("删除分项工程"));
    auto *toolBar = new QWidget;
    toolBar->setObjectName(QStringLiteral("bsSkinToolBar1"));
    toolBar->setFixedHeight(33);
    auto *bar = new QHBoxLayout(toolBar);
    bar->setContentsMargins(0, 1, 0, 1);
    bar->setSpacing(5);
    const QList<QToolButton *> buttons{bsSkinSpeedButton1, bsSkinSpeedButton2, bsSkinSpeedButton3,
                                       bsSkinSpeedButton4};
    // Glyph i is appended before SetButtonGlyph reads index i, so the image list and the button
    // order stay aligned; for example, the fourth button, delete, gets glyph 3, the cross.
    for (int i = 0; i < buttons.size(); ++i) {
        ImageList1 << sectionGlyph(i);
        uPubutils::SetButtonGlyph(ImageList1, i, buttons[i]);
        bar->addWidget(buttons[i]);
    }
    bar->addStretch(1);
    // Index 0 puts the bar above whatever the left column already holds.
    LeftColumn()->insertWidget(0, toolBar);
    connect(bsSkinSpeedButton1, &QToolButton::clicked, this, &TKhBudgForm::bsSkinSpeedButton1Click);
    connect(bsSkinSpeedButton2, &QToolButton::clicked, this, &TKhBudgForm::bsSkinSpeedButton2Click);
    connect(bsSkinSpeedButton3, &QToolButton::clicked, this, &TKhBudgForm::bsSkinSpeedButton3Click);
    connect(bsSkinSpeedButton4, &QToolButton::clicked, this, &TKhBudgForm::bsSkinSpeedButton4Click);

    TpListFrame1->SetHorzGap(0);
    TpListFrame1->SetVertGap(0);
    // Only the picture id is used; the sender, extra value and name are ignored.
    TpListFrame1->SetOnRemove(
        [this](QObject *s, int key, int extra, const QString &name) { PictureTileRemove(s, key, extra, name); });
    // No favourite callback: "选入收藏" stays hidden.

    auto &notifier = TCustomerDataNotifier::Instance();
    // Both handlers ignore the second signal argument and filter by customer themselves.
    connect(&notifier, &TCustomerDataNotifier::KhDataReplacing, this,
            [this](int khId, int) { customerDataReplacing(khId); });
    connect(&notifier, &TCustomerDataNotifier::KhDataReplaced, this,
            [this](int khId, int) { customerDataReplaced(khId); });
}

void TKhBudgForm::OpenCustomerBudget(int KhID)
{
    // A negative id means no customer is chosen, and the window is left as it was.
    if (KhID < 0) {
        SkinMessage::MessageDlg(QStringLiteral("请先在客户资料中选择一个客户！"), SkinMessage::Information);
        return;
    }
    // A value still being typed belongs to the budget shown so far.
    CommitPendingEdits();
    // m_khId changes only after the commit, so the value being typed is saved with the budget
    // shown until now.
    m_khId = KhID;
    // Shown first: the section tabs take their height only in a shown window.
    TransientWindows::BringUp(this);
    // An error thrown by load is not caught here and reaches the caller.
    load();
}

void TKhBudgForm::load()
{
    LoadFavouritePictures();
    FillPictureList();
    // Each frame gets the kind before the customer id.
    BudgXmClFrame1->SetBudgetKind(1);
    BudgXmClFrame1->SetKhID(m_khId);
    BudgXmFrame1->SetBudgetKind(1);
    BudgXmFrame1->SetKhID(m_khId);
    BudgXmFrame1->LoadBudget();
    // Arranged last, once the favourites have been filled into the tile list.
    TpListFrame1->Arrange();
}

void TKhBudgForm::LoadFavouritePictures()
{
    TKhFavouritePictures::Load(m_khId, m_pictures);
}

void TKhBudgForm::RemoveFavouritePicture(int TpID)
{
    // With no database open, nothing changes, not even the tile.
    if (!TDM::IsOpen())
        return;
    // This throws on a database error, so the tile and the list record go only after the deletion
    // has succeeded.
    TKhFavouritePictures::Remove(DM->ACon, m_khId, TpID);
    TpListFrame1->RemovePicture(TpID);
    TpListFrame1->Arrange();
    // Only the first record with this id is deleted and the loop stops there; if none matches, the
    // list stays as it is.
    for (int i = 0; i < m_pictures.Count(); ++i) {
        TTpItem item;
        if (m_pictures.GetItem(i, item) && item.TpID == TpID) {
            m_pictures.Delete(i);
            break;
        }
    }
}

void TKhBudgForm::PictureTileRemove(QObject *, int TpID, int, const QString &)
{
    RemoveFavouritePicture(TpID);
}

void TKhBudgForm::bsSkinSpeedButton1Click()
{
    BudgXmFrame1->AddSection();
}

void TKhBudgForm::bsSkinSpeedButton2Click()
{
    BudgXmFrame1->InsertSection();
}

void TKhBudgForm::bsSkinSpeedButton3Click()
{
    BudgXmFrame1->RenameSection();
}

void TKhBudgForm::bsSkinSpeedButton4Click()
{
    BudgXmFrame1->DeleteSection();
}

void TKhBudgForm::customerDataReplacing(int KhID)
{
    // Edits are committed only when the window is open on the customer being replaced; other
    // customers' notifications are ignored.
    if (isVisible() && KhID == m_khId)
        CommitPendingEdits();
}

void TKhBudgForm::customerDataReplaced(int KhID)
{
    // The replacement has committed: a failure to show it is this window's
    // to report, once the transfer has said it is done.
    if (!isVisible() || KhID != m_khId)
        return;
    // Only RzError is caught; any other exception passes back to the notifier's caller.
    try {
        load();
    } catch (const RzError &e) {
        // The text is built now and captured by value. The queued call shows the message after the
        // current notification has returned, not in the middle of it.
        QMetaObject::invokeMethod(
            this, [text = BudgetEntry::ReadAgainFailedText(e)] { SkinMessage::MessageDlg(text, SkinMessage::Error); },
            Qt::QueuedConnection);
    }
}
