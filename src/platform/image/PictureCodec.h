#pragma once
#include <QByteArray>
#include <QImage>

class QImageReader;

// Scaling pictures to thumbnails and writing them as the picture table stores
// them, on Qt Gui alone so that the data builders link no widgets. Failures
// are HelperError. The shared unit uPubutils offers these under its own name.
namespace PictureCodec {

// Width of the thumbnails of uploaded pictures.
constexpr int kThumbnailWidth = 140;

// Height of a picture scaled to a width: trunc(width x height / sourceWidth),
// at least 1. A picture (or a target) of width 0 is refused.
int ScaledHeight(int sourceWidth, int sourceHeight, int width);
// The source stretched over width x ScaledHeight; always true.
bool ScaleBitmapToWidth(const QImage &source, QImage &target, int width);
// The size a reader's header declares. Qt's BMP reader gives a BMP whose rows
// are stored top down (a valid form) its negative height, and reads its rows
// the right way up.
QSize HeaderSize(QImageReader &reader);
// A picture as the bytes of its kind (`TpLx`: 1 BMP, 2 JPEG, 3 GIF), as the
// picture table stores it.
QByteArray EncodePicture(const QImage &image, int kind);

} // namespace PictureCodec
