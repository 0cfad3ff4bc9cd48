/*
 * Builds a budget window. On the left sit the item frame, the material-mix frame and the picture
 * tiles; on the right a movie strip sits above stacked panes that show either one picture or two
 * documents. wireFrames links the two frames through callbacks. Scrolling the items reloads the
 * materials, and material changes flow back into the items. Before its own work, each frame
 * commits the other's open cell editor. The document callbacks bring the documents pane to the
 * front and a tile click brings the picture pane. Activation plays or stops the movie, and closing
 * commits pending edits.
 */
#include "BudgWindow.h"
#include "BudgXmClFrame.h"
#include "BudgXmFrame.h"
#include "ClientDataSetModel.h"
#include "FlashFrame.h"
#include "RollPanel.h"
#include "TpBrowserForm.h"
#include "TpBrowserFrame.h"
#include "TpListFrame.h"
#include "WjBrowserFrame.h"
#include "uPubutils.h"
#include <QCloseEvent>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QSplitter>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {

RollPanel *panel(const char *name, const QString &caption, QWidget *content, RollPanel::RollKind kind)
{
    auto *p = new RollPanel(caption);
    p->setObjectName(QLatin1String(name));
    p->SetRollKind(kind);
    p->SetContent(content);
    return p;
}

template <class T> T *named(T *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

} // namespace

TBudgWindow::TBudgWindow(const QString &caption, const QString &pictureCaption, const QString &movieFolder,
                         QWidget *parent)
    : QWidget(parent, Qt::Window), m_movieFolder(movieFolder)
{
    setWindowTitle(caption);
    resize(688, 559);

    BudgXmFrame1 = named(new TBudgXmFrame, "BudgXmFrame1");
    BudgXmClFrame1 = named(new TBudgXmClFrame, "BudgXmClFrame1");
    TpListFrame1 = named(new TTpListFrame, "TpListFrame1");
    // The item list cannot roll up; the material and picture panels roll vertically and keep fixed
    // heights.
    bsSkinExPanel4 = panel("bsSkinExPanel4", QStringLiteral("预算项目列表"), BudgXmFrame1, RollPanel::NoRoll);
    bsSkinExPanel1 = panel("bsSkinExPanel1", QStringLiteral("材料配比列表"), BudgXmClFrame1, RollPanel::Vertical);
    bsSkinExPanel1->setFixedHeight(210);
    bsSkinExPanel5 = panel("bsSkinExPanel5", pictureCaption, TpListFrame1, RollPanel::Vertical);
    bsSkinExPanel5->setFixedHeight(155);
    auto *left = named(new QWidget, "bsSkinPanel4");
    m_left = new QVBoxLayout(left);
    m_left->setContentsMargins(0, 0, 0, 0);
    m_left->setSpacing(5);
    // Only the item panel stretches, so it takes whatever height the two fixed panels leave.
    m_left->addWidget(bsSkinExPanel4, 1);
    m_left->addWidget(bsSkinExPanel1);
    m_left->addWidget(bsSkinExPanel5);

    // Right column: the window's button and the movie, then the two panes.
    FlashFrame1 = named(new TFlashFrame, "FlashFrame1");
    bsSkinPanel5 = named(new QFrame, "bsSkinPanel5");
    bsSkinPanel5->setFrameShape(QFrame::StyledPanel);
    bsSkinPanel5->setFixedHeight(86);
    // The movie has stretch 1, so it fills whatever room a button placed in this slot leaves.
    m_buttonSlot = new QHBoxLayout(bsSkinPanel5);
    m_buttonSlot->setContentsMargins(1, 1, 1, 1);
    m_buttonSlot->setSpacing(2);
    m_buttonSlot->addWidget(FlashFrame1, 1);

    TpBrowserFrame1 = named(new TTpBrowserFrame, "TpBrowserFrame1");
    PnlTp = panel("PnlTp", QStringLiteral("图片"), TpBrowserFrame1, RollPanel::NoRoll);
    WjBrowserFrame1 = named(new TWjBrowserFrame, "WjBrowserFrame1");
    WjBrowserFrame2 = named(new TWjBrowserFrame, "WjBrowserFrame2");
    PnlSm = panel("PnlSm", QStringLiteral("基本资料介绍"), WjBrowserFrame1, RollPanel::NoRoll);
    PnlGys = panel("PnlGys", QStringLiteral("销售信息"), WjBrowserFrame2, RollPanel::NoRoll);
    // The sales panel keeps a fixed height, and the description panel above it takes the rest of
    // the pane.
    PnlGys->setFixedHeight(221);
    PnlGysSpace = named(new QWidget, "PnlGysSpace");
    PnlGysSpace->setFixedHeight(4);
    PnlWj = named(new QWidget, "PnlWj");
    auto *docs = new QVBoxLayout(PnlWj);
    docs->setContentsMargins(0, 0, 0, 0);
    docs->setSpacing(0);
    docs->addWidget(PnlSm, 1);
    docs->addWidget(PnlGysSpace);
    docs->addWidget(PnlGys);
    m_panes = new QStackedWidget;
    m_panes->addWidget(PnlTp);
    m_panes->addWidget(PnlWj);
    // The window starts on the documents pane.
    m_panes->setCurrentWidget(PnlWj);

    bsSkinPanel2 = named(new QWidget, "bsSkinPanel2");
    auto *right = new QVBoxLayout(bsSkinPanel2);
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(6);
    right->addWidget(bsSkinPanel5);
    right->addWidget(m_panes, 1);

    bsSkinSplitter1 = named(new QSplitter(Qt::Horizontal), "bsSkinSplitter1");
    bsSkinSplitter1->setHandleWidth(10);
    bsSkinSplitter1->setChildrenCollapsible(false);
    bsSkinSplitter1->addWidget(left);
    bsSkinSplitter1->addWidget(bsSkinPanel2);
    bsSkinSplitter1->setStretchFactor(0, 1);
    bsSkinSplitter1->setStretchFactor(1, 0);
    bsSkinPanel2->setMinimumWidth(10);
    left->setMinimumWidth(10);
    // First split for the initial 688-pixel width: 266 on the left and 422 on the right.
    bsSkinSplitter1->setSizes({width() - 422, 422});

    // A 6-pixel strip on top, 3 pixels on the left.
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(3, 6, 0, 0);
    outer->addWidget(bsSkinSplitter1);

    uPubutils::CoverWorkArea(this);
    // After CoverWorkArea resizes the window, the split is set again: the width less the 3-pixel
    // left margin, the 10-pixel handle and the 422-pixel right column, never below 10. For
    // example, a width of 1280 gives 845 on the left.
    bsSkinSplitter1->setSizes({std::max(10, width() - 3 - 10 - 422), 422});
    TpListFrame1->SetOnClick([this](QObject *s, int key, int extra) { PictureTileClick(s, key, extra); });
    TpListFrame1->SetOnBrowse(
        [this](QObject *s, int key, int extra, const QString &name) { PictureTileBrowse(s, key, extra, name); });
    wireFrames();
}

void TBudgWindow::wireFrames()
{
    // The item frame works on the material frame's dataset directly, so the material frame must
    // exist before this link is made.
    BudgXmFrame1->MaterialDataSet = &BudgXmClFrame1->cDatasetXmCl;
    BudgXmFrame1->OnItemScroll = [this](ClientDataSet &items) { BudgXmClFrame1->LoadItemMaterials(items); };
    BudgXmFrame1->SetDocumentsCallback([this](int XmSm, int XmGys) { ShowItemDocuments(XmSm, XmGys); });
    BudgXmClFrame1->OnMaterialDelta = [this](bool reload, const TClassDeltas &d) {
        BudgXmFrame1->ApplyMaterialDelta(reload, d);
    };
    BudgXmClFrame1->OnMaterialChanging = [this](int clId) { BudgXmFrame1->MaterialChanging(clId); };
    // OnCatchUp returns whatever the item frame's CatchUp returns, for the material frame to act
    // on.
    BudgXmClFrame1->OnCatchUp = [this] { return BudgXmFrame1->CatchUp(); };
    BudgXmClFrame1->OnSectionName = [this] { return BudgXmFrame1->ShownSectionName(); };
    // Before the item frame changes or moves its tabs, a value typed in the
    // material grid is written to the item it belongs to.
    BudgXmFrame1->OnCommitCellEdits = [this] { BudgXmClFrame1->GridModel()->CommitOpenEditor(); };
    // And before a material operation, a value typed in the item grid.
    BudgXmClFrame1->OnCommitCellEdits = [this] { BudgXmFrame1->GridModel()->CommitOpenEditor(); };
    BudgXmClFrame1->SetDocumentsCallback(
        [this](int ClTp, int ClSm, int ClGys) { ShowMaterialDocuments(ClTp, ClSm, ClGys); });
}

QWidget *TBudgWindow::FrontPane() const
{
    return m_panes->currentWidget();
}

void TBudgWindow::ShowPicture(int TpID)
{
    m_panes->setCurrentWidget(PnlTp);
    // A single picture has nowhere to step, so the previous, next and exit buttons are hidden.
    TpBrowserFrame1->SetPrevVisible(false);
    TpBrowserFrame1->SetNextVisible(false);
    TpBrowserFrame1->SetExitVisible(false);
    TpBrowserFrame1->ShowPicture(TpID);
}

void TBudgWindow::ShowDocuments(int descriptionWjID, int salesWjID)
{
    WjBrowserFrame1->ShowDocument(descriptionWjID);
    // Only a positive sales id shows the sales panel and its spacer; otherwise both are hidden and
    // the description takes the pane. The description frame is loaded in either case.
    const bool sales = salesWjID > 0;
    if (sales)
        WjBrowserFrame2->ShowDocument(salesWjID);
    PnlGys->setVisible(sales);
    PnlGysSpace->setVisible(sales);
    m_panes->setCurrentWidget(PnlWj);
}

void TBudgWindow::ShowItemDocuments(int XmSm, int XmGys)
{
    ShowDocuments(XmSm, XmGys);
}

// The picture id is ignored here; only the two documents are shown.
void TBudgWindow::ShowMaterialDocuments(int, int ClSm, int ClGys)
{
    // The material's picture opens through the material frame's "浏览图片".
    ShowDocuments(ClSm, ClGys);
}

void TBudgWindow::PictureTileClick(QObject *, int TpID, int)
{
    ShowPicture(TpID);
}

void TBudgWindow::PictureTileBrowse(QObject *, int TpID, int, const QString &)
{
    // Without the program's picture viewer, browsing does nothing.
    if (!TpBrowserForm)
        return;
    // The viewer is pointed at this window's own picture group, so its browsing steps through
    // these pictures.
    TpBrowserForm->SetGroup(&m_pictures);
    TpBrowserForm->ShowModalAt(TpID, false);
}

void TBudgWindow::FillPictureList()
{
    TpListFrame1->FillFromGroup(m_pictures);
}

bool TBudgWindow::CommitPendingEdits()
{
    // Both editors are committed before the result is tested, so a failure in one does not skip
    // the other.
    const bool items = BudgXmFrame1->GridModel()->CommitOpenEditor();
    const bool lines = BudgXmClFrame1->GridModel()->CommitOpenEditor();
    // The tab edit is committed only when a tab edit mode is active; the result is false if any
    // step failed.
    return items && lines && (BudgXmFrame1->TabEditMode() == TBudgXmFrame::Mode::None || BudgXmFrame1->CommitTabEdit());
}

void TBudgWindow::closeEvent(QCloseEvent *event)
{
    // Closing ends the edits as any other way of leaving them does.
    CommitPendingEdits();
    QWidget::closeEvent(event);
}

void TBudgWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The tiles are arranged after the base show handling.
    TpListFrame1->Arrange();
}

void TBudgWindow::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange) {
        if (isActiveWindow())
            FormActivate();
        else
            FormDeactivate();
    }
}

void TBudgWindow::FormActivate()
{
    // The folder is set again on every activation, before a random movie from it starts.
    FlashFrame1->SetMovieFolder(m_movieFolder);
    FlashFrame1->PlayRandomMovie();
}

void TBudgWindow::FormDeactivate()
{
    FlashFrame1->StopMovie();
}
