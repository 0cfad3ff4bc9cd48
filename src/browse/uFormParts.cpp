/*
 * Small builders that create the widgets and layouts the browsing windows are made of, plus the
 * wiring of picture tiles to the shared picture viewer. SpacedRow and BandedRow install the form's
 * top-level layout, so each should be used once, on a form without a layout. WirePictureTiles
 * keeps a reference to the group it is given, and OpenPicture points the program's single viewer
 * at that group before showing it.
 */
#include "uFormParts.h"
#include "Favourites.h"
#include "FlashFrame.h"
#include "TpBrowserForm.h"
#include "TpListFrame.h"
#include "LazyFolderTree.h"
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QStyle>
#include <QVBoxLayout>

namespace uFormParts {

QWidget *SpacerPanel(QWidget *parent, const char *name, int width, int height)
{
    auto *w = new QWidget(parent);
    w->setObjectName(QLatin1String(name));
    // A width or height of 0 leaves that dimension free to follow the layout.
    if (width)
        w->setFixedWidth(width);
    if (height)
        w->setFixedHeight(height);
    return w;
}

QGroupBox *GroupPanel(const QString &caption, QWidget *content)
{
    auto *b = new QGroupBox(caption);
    auto *l = new QVBoxLayout(b);
    l->setContentsMargins(4, 6, 4, 4);
    if (content)
        l->addWidget(content);
    return b;
}

QHBoxLayout *SpacedRow(QWidget *form, int top, int bottom)
{
    auto *outer = new QVBoxLayout(form);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(SpacerPanel(form, "bsSkinPanel6", 0, top));
    auto *row = new QHBoxLayout;
    row->setSpacing(0);
    // Only the row has a stretch, so the two spacers keep their fixed heights while the row takes
    // the rest.
    outer->addLayout(row, 1);
    outer->addWidget(SpacerPanel(form, "bsSkinPanel1", 0, bottom));
    return row;
}

RollPanel *SidePanel(QWidget *parent, const QString &caption, const char *name, int width, QWidget *content)
{
    auto *panel = new RollPanel(caption, parent);
    panel->setObjectName(QLatin1String(name));
    panel->SetRollKind(RollPanel::Sideways);
    panel->setFixedWidth(width);
    panel->SetContent(content);
    return panel;
}

QHBoxLayout *BandedRow(QWidget *form, TFlashFrame *&top, TFlashFrame *&bottom, int band)
{
    auto *outer = new QVBoxLayout(form);
    outer->setContentsMargins(3, 5, 3, 5);
    outer->setSpacing(5);
    top = new TFlashFrame;
    top->setObjectName(QStringLiteral("FlashFrame1"));
    bottom = new TFlashFrame;
    bottom->setObjectName(QStringLiteral("FlashFrame2"));
    // Each band goes in through TFlashFrame::InStrip with the band height (62 by default), above
    // and below the stretching row.
    outer->addWidget(TFlashFrame::InStrip(top, band, form));
    auto *row = new QHBoxLayout;
    row->setSpacing(3);
    outer->addLayout(row, 1);
    outer->addWidget(TFlashFrame::InStrip(bottom, band, form));
    return row;
}

LazyFolderTree *FolderTree(const char *name)
{
    auto *tree = new LazyFolderTree;
    tree->setObjectName(QLatin1String(name));
    // Mouse tracking gives the tree its hot tracking.
    tree->setMouseTracking(true); // hot tracking
    tree->setFrameShape(QFrame::NoFrame);
    tree->setFolderIcon(tree->style()->standardIcon(QStyle::SP_DirIcon));
    return tree;
}

void PlayBands(TFlashFrame *top, TFlashFrame *bottom, const QString &stem)
{
    top->Play(stem + QLatin1String("1/"));
    bottom->Play(stem + QLatin1String("2/"));
}

void StopBands(TFlashFrame *top, TFlashFrame *bottom)
{
    top->StopMovie();
    bottom->StopMovie();
}

void FollowActivation(const QWidget *form, const QEvent *event, const std::function<void()> &activate,
                      const std::function<void()> &deactivate)
{
    // Every event other than an activation change is ignored, so this may be called from any
    // change handler.
    if (event->type() != QEvent::ActivationChange)
        return;
    if (form->isActiveWindow())
        activate();
    else
        deactivate();
}

void WirePictureTiles(TTpListFrame *grid, const TTpGroup &group, bool showList)
{
    // The trailing auto... takes the extra arguments of both the click and the browse callbacks,
    // so one lambda serves both. It holds the group by reference, so the group must outlive the
    // grid.
    const auto open = [&group, showList](QObject *, int TpID, auto...) { OpenPicture(group, TpID, showList); };
    grid->SetOnClick(open);
    grid->SetOnBrowse(open);
    grid->SetOnFavourite([](QObject *, int TpID, int, const QString &TpMc) { TFavourites::AddPicture(TpID, TpMc); });
}

void OpenPicture(const TTpGroup &group, int TpID, bool showList)
{
    // With no program viewer, nothing opens.
    if (!TpBrowserForm)
        return;
    // The viewer is pointed at this group first, so its browsing steps through the calling
    // window's pictures.
    TpBrowserForm->SetGroup(&group);
    TpBrowserForm->ShowModalAt(TpID, showList);
}

} // namespace uFormParts
