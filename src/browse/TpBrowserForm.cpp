/*
 * Builds the modal viewer dialog: spacer panels, a rolling side panel holding the thumbnail grid,
 * and the picture frame. It wires the frame's previous, next and exit buttons and the grid's tile
 * clicks to its own methods. Callers set a group with SetGroup, then open with ShowModalAt, or
 * call PrepareAt and then exec. m_index is the position in the copied group of the picture shown,
 * or -1 when there is no group or the picture is not in it. Each path that shows a picture sets or
 * steps m_index and then calls UpdatePrevNext, so the buttons match it.
 */
#include "TpBrowserForm.h"
#include "RollPanel.h"
#include "TpBrowserFrame.h"
#include "TpListFrame.h"
#include "uFormParts.h"
#include "uPubutils.h"
#include <QHBoxLayout>
#include <QVBoxLayout>

// Starts null; nothing in this file assigns it.
TTpBrowserForm *TpBrowserForm = nullptr;

TTpBrowserForm::TTpBrowserForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TpBrowserForm"));
    setWindowTitle(QStringLiteral("图片浏览"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    resize(633, 413);

    QHBoxLayout *row = uFormParts::SpacedRow(this, 6, 6);
    PnlSpace1 = uFormParts::SpacerPanel(this, "PnlSpace1", 3, 0);
    TpListFrame1 = new TTpListFrame;
    TpListFrame1->setObjectName(QStringLiteral("TpListFrame1"));
    PnlSmallPicList = uFormParts::SidePanel(this, QStringLiteral("图片列表"), "PnlSmallPicList", 169, TpListFrame1);
    PnlSpace2 = uFormParts::SpacerPanel(this, "PnlSpace2", 3, 0);
    TpBrowserFrame1 = new TTpBrowserFrame(this);
    TpBrowserFrame1->setObjectName(QStringLiteral("TpBrowserFrame1"));
    row->addWidget(PnlSpace1);
    row->addWidget(PnlSmallPicList);
    row->addWidget(PnlSpace2);
    // Stretch 1 gives the picture frame all the width that the fixed side panel and the spacers
    // leave.
    row->addWidget(TpBrowserFrame1, 1);
    row->addWidget(uFormParts::SpacerPanel(this, "bsSkinPanel4", 3, 0));

    FormCreate();
}

void TTpBrowserForm::FormCreate()
{
    uPubutils::FitFormToWorkArea(this);
    TpListFrame1->SetHorzGap(5);
    TpListFrame1->SetVertGap(5);
    // Favourite, remove and browse stay unset: the thumbnails offer no menu.
    TpListFrame1->SetOnClick([this](QObject *sender, int key, int extra) { PictureTileClick(sender, key, extra); });
    TpBrowserFrame1->SetOnExit([this](QObject *) { CloseViewer(); });
    TpBrowserFrame1->SetOnPrev([this](QObject *) { ShowPrevious(); });
    TpBrowserFrame1->SetOnNext([this](QObject *) { ShowNext(); });
}

void TTpBrowserForm::SetGroup(const TTpGroup *group)
{
    // A copy: the caller may change or free its list while the viewer is open.
    m_hasGroup = group != nullptr;
    // With nullptr an empty group is stored and m_hasGroup stays false. Previous and next are then
    // hidden, and IndexOfPicture gives -1.
    m_group = group ? *group : TTpGroup();
    TpListFrame1->FillFromGroup(m_group);
}

void TTpBrowserForm::PrepareAt(int TpID, bool showList)
{
    PnlSpace1->setVisible(showList);
    PnlSmallPicList->setVisible(showList);
    if (showList)
        PnlSmallPicList->SetRolled(false);
    TpBrowserFrame1->SetPrevVisible(m_hasGroup);
    TpBrowserFrame1->SetNextVisible(m_hasGroup);
    TpBrowserFrame1->SetExitVisible(true);
    // A picture outside the group gives -1. Previous is then disabled, next is enabled whenever
    // the group has pictures, and the first step goes to index 0.
    m_index = IndexOfPicture(TpID);
    UpdatePrevNext();
    ShowPicture(TpID);
}

int TTpBrowserForm::ShowModalAt(int TpID, bool showList)
{
    PrepareAt(TpID, showList);
    return exec();
}

void TTpBrowserForm::ShowPicture(int TpID)
{
    TpBrowserFrame1->ShowPicture(TpID);
}

int TTpBrowserForm::IndexOfPicture(int TpID) const
{
    if (!m_hasGroup)
        return -1;
    TTpItem item;
    for (int i = 0; i < m_group.Count(); ++i)
        if (m_group.GetItem(i, item) && item.TpID == TpID)
            return i;
    return -1;
}

void TTpBrowserForm::UpdatePrevNext()
{
    if (!m_hasGroup)
        return;
    TpBrowserFrame1->SetPrevEnabled(m_index > 0);
    // With 3 pictures, index 2 disables next (2 < 2 is false), while index -1 leaves it enabled.
    TpBrowserFrame1->SetNextEnabled(m_index < m_group.Count() - 1);
}

void TTpBrowserForm::ShowNext()
{
    if (!m_hasGroup)
        return;
    TTpItem item;
    // If GetItem fails, the index stays put, but the buttons are still refreshed below.
    if (m_index < m_group.Count() - 1 && m_group.GetItem(m_index + 1, item)) {
        ++m_index;
        ShowPicture(item.TpID);
    }
    UpdatePrevNext();
}

void TTpBrowserForm::ShowPrevious()
{
    if (!m_hasGroup)
        return;
    TTpItem item;
    if (m_index > 0 && m_group.GetItem(m_index - 1, item)) {
        --m_index;
        ShowPicture(item.TpID);
    }
    UpdatePrevNext();
}

void TTpBrowserForm::PictureTileClick(QObject *, int key, int)
{
    ShowPicture(key);
    // Stepping goes on from the picture shown, not from the last one stepped to.
    m_index = IndexOfPicture(key);
    UpdatePrevNext();
}

void TTpBrowserForm::CloseViewer()
{
    close();
}

void TTpBrowserForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Arranged after the base show, so the grid lays out at the width the dialog has once it is
    // shown.
    TpListFrame1->Arrange();
}
