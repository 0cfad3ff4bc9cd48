#pragma once
#include "RollPanel.h"
#include <functional>

class LazyFolderTree;
class QEvent;
class QGroupBox;
class TFlashFrame;
class TTpGroup;
class TTpListFrame;
class QHBoxLayout;
class QWidget;

// Pieces the browsing windows are laid out from.
namespace uFormParts {

// An empty panel keeping a gap of the given width or height (0: free).
QWidget *SpacerPanel(QWidget *parent, const char *name, int width, int height);
// A captioned panel holding content (none: empty).
QGroupBox *GroupPanel(const QString &caption, QWidget *content);
// The form's body: a row between a top spacer "bsSkinPanel6" and a bottom
// spacer "bsSkinPanel1" of the given heights; returns the row.
QHBoxLayout *SpacedRow(QWidget *form, int top, int bottom);
// A skinned expandable panel of a fixed width with a sideways roll button,
// holding content.
RollPanel *SidePanel(QWidget *parent, const QString &caption, const char *name, int width, QWidget *content);

// The body of a library window: decoration bands of the given height above
// (FlashFrame1) and below (FlashFrame2), made here, and a row between them;
// returns the row.
QHBoxLayout *BandedRow(QWidget *form, TFlashFrame *&top, TFlashFrame *&bottom, int band = 62);
// Starts both decoration bands on movies of their folders: stem + "1/" above,
// stem + "2/" below (e.g. "Flash/ClZl").
void PlayBands(TFlashFrame *top, TFlashFrame *bottom, const QString &stem);
void StopBands(TFlashFrame *top, TFlashFrame *bottom);
// A library's folder tree: hot tracking, no frame of its own, folder icons.
LazyFolderTree *FolderTree(const char *name);

// The picture grid of a library window: a tile's click or "浏览" opens the
// program's picture viewer on the group at that picture (OpenPicture), "收藏"
// adds the picture to the current customer's favourites; no "不要了". The
// group is the window's own and outlives the grid.
void WirePictureTiles(TTpListFrame *grid, const TTpGroup &group, bool showList);
// The picture viewer, modal, on the group at TpID, its thumbnail list shown or
// not; nothing when the program has no viewer.
void OpenPicture(const TTpGroup &group, int TpID, bool showList);

// For a window's change handler: calls activate or deactivate when the event
// says the window's activation changed.
void FollowActivation(const QWidget *form, const QEvent *event, const std::function<void()> &activate,
                      const std::function<void()> &deactivate);

} // namespace uFormParts
