#pragma once
#include <QtGlobal>

// The limits every picture keeps to, whether uploaded, imported or shipped,
// and Qt's reader made to take what lies inside them.
namespace PictureLimits {

constexpr int kMaxSide = 16384;
constexpr qint64 kMaxPixels = qint64(64) << 20;

// Qt refuses to read a picture whose image, counted at four bytes a pixel
// whatever its depth, passes its allocation limit: 128 MB unless raised, half
// of kMaxPixels (an 8000 x 8000 BMP of 8 bits, 8 MB of runs, is refused).
// Raises the limit for the process, once, to what kMaxPixels needs; every
// reading of a picture through Qt calls it before it reads.
void AllowInQt();

} // namespace PictureLimits
