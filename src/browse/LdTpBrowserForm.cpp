/*
 * Builds the modal highlight-scheme viewer and steps through its own copy of a highlight list.
 * SetGroup copies the list and fills the thumbnail grid; ShowLdTp calls PrepareLdTp and then exec.
 * The initial call, a thumbnail click and the previous and next buttons all go through
 * ShowHighlight. It shows the picture and its document, then enables the step buttons from
 * m_index, which is the shown picture's position in the list or -1.
 */
#include "LdTpBrowserForm.h"
#include "FlashFrame.h"
#include "RollPanel.h"
#include "TpBrowserFrame.h"
#include "TpListFrame.h"
#include "WjBrowserFrame.h"
#include "uFormParts.h"
#include "uPubutils.h"
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QVBoxLayout>

TLdTpBrowserForm *LdTpBrowserForm = nullptr;

TLdTpBrowserForm::TLdTpBrowserForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("LdTpBrowserForm"));
    setWindowTitle(QStringLiteral("局部亮点装饰方案"));
    // The title bar offers a close button only.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    resize(596, 413);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    // From top to bottom: a 5-pixel spacer, the 86-pixel movie strip between 5-pixel side spacers,
    // a 5-pixel spacer, the main row, and a 5-pixel spacer at the bottom.
    outer->addWidget(uFormParts::SpacerPanel(this, "bsSkinPanel6", 0, 5));
    auto *flashPanel = new QFrame(this);
    flashPanel->setObjectName(QStringLiteral("PnlFlash"));
    flashPanel->setFrameShape(QFrame::StyledPanel);
    flashPanel->setFixedHeight(86);
    FlashFrame1 = new TFlashFrame(flashPanel);
    FlashFrame1->setObjectName(QStringLiteral("FlashFrame1"));
    auto *flashLayout = new QVBoxLayout(flashPanel);
    flashLayout->setContentsMargins(1, 1, 1, 1);
    flashLayout->addWidget(FlashFrame1);
    auto *flashRow = new QHBoxLayout;
    flashRow->setSpacing(0);
    flashRow->addWidget(uFormParts::SpacerPanel(this, "PnlFlashLeft", 5, 0));
    flashRow->addWidget(flashPanel, 1);
    flashRow->addWidget(uFormParts::SpacerPanel(this, "PnlFlashRight", 5, 0));
    outer->addLayout(flashRow);
    outer->addWidget(uFormParts::SpacerPanel(this, "PnlSpace0", 0, 5));

    auto *row = new QHBoxLayout;
    row->setSpacing(0);
    // The main row takes all remaining height.
    outer->addLayout(row, 1);
    outer->addWidget(uFormParts::SpacerPanel(this, "bsSkinPanel1", 0, 5));

    TpListFrame1 = new TTpListFrame;
    TpListFrame1->setObjectName(QStringLiteral("TpListFrame1"));
    // A side list of thumbnails 337 pixels wide, followed by a 3-pixel gap.
    PnlSmallPicList = uFormParts::SidePanel(this, QStringLiteral("图片列表"), "PnlSmallPicList", 337, TpListFrame1);
    PnlSpace1 = uFormParts::SpacerPanel(this, "PnlSpace1", 3, 0);

    PnlWj = new QWidget(this);
    PnlWj->setObjectName(QStringLiteral("PnlWj"));
    auto *centre = new QVBoxLayout(PnlWj);
    centre->setContentsMargins(0, 0, 0, 0);
    centre->setSpacing(0);
    auto *picturePanel = new QFrame(PnlWj);
    picturePanel->setObjectName(QStringLiteral("PnlTp"));
    TpBrowserFrame1 = new TTpBrowserFrame(picturePanel);
    TpBrowserFrame1->setObjectName(QStringLiteral("TpBrowserFrame1"));
    auto *pictureLayout = new QVBoxLayout(picturePanel);
    pictureLayout->setContentsMargins(0, 0, 0, 0);
    pictureLayout->addWidget(TpBrowserFrame1);
    PnlLdSm = new RollPanel(QString(), PnlWj);
    PnlLdSm->setObjectName(QStringLiteral("PnlLdSm"));
    PnlLdSm->SetRollKind(RollPanel::Vertical);
    // The description panel keeps 120 pixels below the picture, which takes the rest of the centre
    // column.
    PnlLdSm->setFixedHeight(120);
    WjBrowserFrame1 = new TWjBrowserFrame;
    WjBrowserFrame1->setObjectName(QStringLiteral("WjBrowserFrame1"));
    // Frameless, so the document sits flush inside the roll panel.
    WjBrowserFrame1->PnlParent->setFrameShape(QFrame::NoFrame);
    PnlLdSm->SetContent(WjBrowserFrame1);
    centre->addWidget(picturePanel, 1);
    centre->addWidget(uFormParts::SpacerPanel(PnlWj, "PnlSpace2", 0, 5));
    centre->addWidget(PnlLdSm);

    row->addWidget(PnlSmallPicList);
    row->addWidget(PnlSpace1);
    row->addWidget(PnlWj, 1);
    row->addWidget(uFormParts::SpacerPanel(this, "bsSkinPanel4", 3, 0));

    FormCreate();
}

void TLdTpBrowserForm::FormCreate()
{
    uPubutils::FitFormToWorkArea(this);
    TpListFrame1->SetHorzGap(5);
    TpListFrame1->SetVertGap(5);
    // Favourite, remove and browse stay unset: the thumbnails offer no menu.
    TpListFrame1->SetOnClick([this](QObject *sender, int key, int extra) { PictureTileClick(sender, key, extra); });
    // Previous and next step through m_group; exit closes the dialog and so ends exec.
    TpBrowserFrame1->SetOnPrev([this](QObject *) { ShowPrevious(); });
    TpBrowserFrame1->SetOnNext([this](QObject *) { ShowNext(); });
    TpBrowserFrame1->SetOnExit([this](QObject *) { close(); });
}

void TLdTpBrowserForm::SetGroup(const TLdTpGroup *group)
{
    // A null group leaves an empty list and an empty grid.
    m_group = group ? *group : TLdTpGroup();
    TpListFrame1->FillFromGroup(m_group);
}

void TLdTpBrowserForm::PrepareLdTp(int TpID, int LdSm, bool showList)
{
    PnlSmallPicList->setVisible(showList);
    // Unrolled whenever it is shown, so a list rolled up last time opens expanded.
    if (showList)
        PnlSmallPicList->SetRolled(false);
    // A TpID missing from the list gives -1, which disables both step buttons.
    m_index = indexOf(TpID);
    ShowHighlight(TpID, LdSm);
}

int TLdTpBrowserForm::ShowLdTp(int TpID, int LdSm, bool showList)
{
    PrepareLdTp(TpID, LdSm, showList);
    // Blocks until the dialog closes.
    return exec();
}

void TLdTpBrowserForm::ShowHighlight(int TpID, int LdSm)
{
    // All three buttons are made visible on every show; only their enabled state depends on the
    // position.
    TpBrowserFrame1->SetPrevVisible(true);
    TpBrowserFrame1->SetNextVisible(true);
    TpBrowserFrame1->SetExitVisible(true);
    TpBrowserFrame1->ShowPicture(TpID);
    WjBrowserFrame1->ShowDocument(LdSm);
    updatePrevNext();
}

void TLdTpBrowserForm::PictureTileClick(QObject *, int key, int extra)
{
    // Stepping goes on from the highlight shown.
    m_index = indexOf(key);
    ShowHighlight(key, extra);
}

void TLdTpBrowserForm::ShowPrevious()
{
    stepTo(m_index - 1);
}

void TLdTpBrowserForm::ShowNext()
{
    stepTo(m_index + 1);
}

void TLdTpBrowserForm::stepTo(int index)
{
    TLdTpItem item;
    // An index outside the list leaves the shown entry and m_index unchanged, so stepping past
    // either end does nothing.
    if (!m_group.GetItem(index, item))
        return;
    m_index = index;
    ShowHighlight(item.TpID, item.LdSm);
}

void TLdTpBrowserForm::updatePrevNext()
{
    TpBrowserFrame1->SetPrevEnabled(m_index > 0);
    // With three entries, index 0 enables only next, index 2 only previous, index 1 both, and -1
    // neither.
    TpBrowserFrame1->SetNextEnabled(m_index >= 0 && m_index < m_group.Count() - 1);
}

int TLdTpBrowserForm::indexOf(int TpID) const
{
    TLdTpItem item;
    // The first entry with a matching TpID wins.
    for (int i = 0; i < m_group.Count(); ++i)
        if (m_group.GetItem(i, item) && item.TpID == TpID)
            return i;
    return -1;
}

void TLdTpBrowserForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The thumbnails are arranged each time the dialog shows.
    TpListFrame1->Arrange();
}

void TLdTpBrowserForm::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() != QEvent::ActivationChange)
        return;
    // A new movie each time the window comes to the front.
    if (isActiveWindow()) {
        FlashFrame1->SetMovieFolder(QStringLiteral("Flash\\LdTp\\"));
        FlashFrame1->PlayRandomMovie();
    } else {
        // Leaving the front stops the movie.
        FlashFrame1->StopMovie();
    }
}
