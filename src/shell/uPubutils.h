#pragma once
#include "PictureCodec.h"
#include <QByteArray>
#include <QImage>
#include <QMargins>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QVariant>

class QAbstractButton;
class QPixmap;
class QLabel;
class QWidget;
class TRmReport;

// Routines several windows and frames share. None keeps state; failures are
// HelperError unless a routine says otherwise.
namespace uPubutils {

// Thumbnails: kThumbnailWidth, ScaledHeight, ScaleBitmapToWidth and
// EncodePicture (a picture as the bytes of its `TpLx` kind), widget-free.
using PictureCodec::EncodePicture;
using PictureCodec::kThumbnailWidth;
using PictureCodec::ScaleBitmapToWidth;
using PictureCodec::ScaledHeight;

// Where a window of the library goes: its outer rectangle (frame included) is
// the work area's width when the screen is at most 1024 pixels wide, else 1024
// (height likewise with 768), never more than the work area, centred in the
// work area wherever its panels stand. The result is the client rectangle
// inside the frame whose margins are given.
QRect FitFormToWorkArea(const QRect &screen, const QRect &workArea, const QMargins &frame = QMargins());
// Places a window so on its screen, and again whenever its frame changes (the
// window manager adds it only once the window is shown).
void FitFormToWorkArea(QWidget *form);
// The whole work area, whatever the screen's size, from its top-left corner
// (the budget windows); placed again when the frame changes, as above.
QRect CoverWorkArea(const QRect &workArea, const QMargins &frame = QMargins());
void CoverWorkArea(QWidget *form);

// A picture inside a document is named by its id ("17", "-3": the thumbnail)
// or "B" and its id ("B17": the full picture). Any other name (empty, "b17",
// "B", "17x") gives false and leaves id and fullPicture as they were.
bool ParsePictureRef(const QString &name, int &id, bool &fullPicture);

// Clears the label's picture, then shows the GIF file animated when it exists.
// A missing file leaves the label empty; a file that is not a GIF throws.
void LoadGifIntoImage(const QString &fileName, QLabel *image);

// A picture scaled as ScaleBitmapToWidth does, encoded again as JPEG into target (default quality).
bool ScaleJpegToWidth(const QImage &source, QByteArray &target, int width);
// A BMP (JPEG) picture's bytes to a BMP (JPEG) thumbnail's bytes; target is
// replaced, source is left as it was. Bytes that are not such a picture throw.
bool ScaleBmpStreamToWidth(const QByteArray &source, QByteArray &target, int width);
bool ScaleJpegStreamToWidth(const QByteArray &source, QByteArray &target, int width);

// Digits of n, "_" in place of the minus sign, so it can end an object name.
QString IdToNameSuffix(qint64 n);
// A search text that is empty once blanks and control characters at both ends
// are taken off.
bool IsBlankText(const QString &text);
// The runs of characters other than the blank (code 32), in order.
QStringList SplitOnBlanks(const QString &text);
// folder + name of every file of the folder matching the mask (wildcards,
// case-insensitive, hidden files too), sorted by name; empty when the folder
// is missing. A separator is put between folder and name when folder lacks one.
QStringList ListFilesByMask(const QString &folder, const QString &mask);

// The label of a material class ClSx in budgets and libraries: 1 "★材",
// 2 "主材", 3 "辅材", 4 "人工"; NULL and any other value show nothing.
QString MaterialClassText(const QVariant &cls);

// An image list: the icons of a strip picture laid side by side, each
// iconSize wide. A missing or unreadable file gives none.
QList<QPixmap> LoadImageList(const QString &fileName, QSize iconSize);
// Gives the button the icon at index of the list as its glyph, at the icon's
// own size; an index outside the list leaves the button as it was.
void SetButtonGlyph(const QList<QPixmap> &imageList, int index, QAbstractButton *button);

// Sets the text of the report's memo of that name; a report without one is left as it was.
void SetReportMemo(TRmReport &report, const QString &objectName, const QString &text);

} // namespace uPubutils
