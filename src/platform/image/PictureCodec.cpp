/*
 * Scales pictures to a given width and writes them out as BMP, JPEG or GIF bytes, and throws
 * HelperError on any failure. ScaleBitmapToWidth takes its height from ScaledHeight, which also
 * refuses a result that Qt's allocation limit would not read back. HeaderSize turns a reader's
 * declared size into a positive one.
 */
#include "PictureCodec.h"
#include "GifWriter.h"
#include "HelperError.h"
#include <QBuffer>
#include <QImageReader>
#include <algorithm>
#include <cstdlib>
#include <limits>

namespace PictureCodec {

namespace {

// Writes into an in-memory buffer. A format Qt cannot write, or a failed save, throws rather than
// returning empty bytes.
QByteArray encode(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, format))
        throw HelperError(QStringLiteral("The thumbnail could not be written as %1").arg(QLatin1String(format)));
    return bytes;
}

} // namespace

int ScaledHeight(int sourceWidth, int sourceHeight, int width)
{
    if (sourceWidth <= 0 || sourceHeight <= 0 || width <= 0)
        throw HelperError(QStringLiteral("Cannot scale a picture of %1 x %2 to width %3")
                              .arg(sourceWidth)
                              .arg(sourceHeight)
                              .arg(width));
    // For a 1000 x 500 source at width 140 this is 140 * 500 / 1000 = 70, while a 3000 x 1 source
    // gives 0, which is raised to 1 below. qint64 keeps width * sourceHeight from overflowing int.
    const qint64 h = qint64(width) * sourceHeight / sourceWidth; // exact truncation
    // A thumbnail larger than a picture Qt would decode is refused too.
    const qint64 limitMb = QImageReader::allocationLimit();
    // The limit is in megabytes and counts four bytes a pixel, the same way Qt's reader counts it.
    if (limitMb > 0 && h * width * 4 > limitMb * 1024 * 1024)
        throw HelperError(QStringLiteral("A picture of %1 x %2 is too narrow to scale").arg(sourceWidth).arg(sourceHeight));
    return static_cast<int>(std::max<qint64>(1, h));
}

bool ScaleBitmapToWidth(const QImage &source, QImage &target, int width)
{
    const int h = ScaledHeight(source.width(), source.height(), width);
    target = source.scaled(width, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (target.isNull())
        throw HelperError(QStringLiteral("The picture could not be scaled"));
    return true;
}

QSize HeaderSize(QImageReader &reader)
{
    const QSize size = reader.size();
    // std::abs of the smallest int overflows, so that height becomes an empty size before abs is
    // taken.
    if (size.height() == std::numeric_limits<int>::min()) // no picture has as many rows, either way up
        return {};
    return {size.width(), std::abs(size.height())};
}

QByteArray EncodePicture(const QImage &image, int kind)
{
    if (kind == 3) {
        GifWriter gif(image.size());
        gif.addFrame(image);
        return gif.encode();
    }
    // Kind 2, and any kind other than 1 or 3, is written as JPEG.
    return encode(image, kind == 1 ? "BMP" : "JPEG");
}

} // namespace PictureCodec
