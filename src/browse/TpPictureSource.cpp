/*
 * Decodes a stored BMP, JPEG or GIF at the size it is needed. The constructor reads only the
 * header's size, and ForScreen and ForTarget choose a size. decode then hands JPEGs to JpegDecoder
 * and reads the other kinds through QImageReader.
 */
#include "TpPictureSource.h"
#include "JpegDecoder.h"
#include "PictureCodec.h"
#include "PictureLimits.h"
#include <QBuffer>
#include <QImageReader>

namespace {

const char *formatOf(int kind)
{
    static const char *const formats[] = {"BMP", "JPEG", "GIF"};
    return kind >= 1 && kind <= 3 ? formats[kind - 1] : nullptr;
}

int ceilDiv(int a, int b)
{
    return (a + b - 1) / b;
}

} // namespace

TTpPictureSource::TTpPictureSource(int kind, const QByteArray &bytes) : m_kind(kind), m_bytes(bytes)
{
    if (!formatOf(kind) || bytes.isEmpty())
        return;
    QBuffer buffer(&m_bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, formatOf(kind));
    reader.setDecideFormatFromContent(false);
    m_own = PictureCodec::HeaderSize(reader); // the header alone
}

QImage TTpPictureSource::decode(QSize atLeast) const
{
    if (!m_own.isValid())
        return {};
    if (m_kind == 2)
        return JpegDecoder::Decode(m_bytes, atLeast).image;
    PictureLimits::AllowInQt();
    QByteArray data = m_bytes; // QBuffer wants a non-const array; shares the bytes
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, formatOf(m_kind));
    reader.setDecideFormatFromContent(false);
    // Scaling is asked for only when the wanted size is smaller on both edges; otherwise the
    // picture is read whole.
    if (!atLeast.isEmpty() && atLeast.width() < m_own.width() && atLeast.height() < m_own.height())
        reader.setScaledSize(atLeast);
    return reader.read();
}

QImage TTpPictureSource::ForScreen() const
{
    // Example: 8000 by 8000 is 64,000,000 pixels, above kScreenPixels; halved, 4000 by 4000 is
    // 16,000,000 pixels and decodes at that size. At an eighth it decodes whatever the pixel
    // count.
    for (int d : {1, 2, 4, 8}) {
        const QSize reduced(ceilDiv(m_own.width(), d), ceilDiv(m_own.height(), d));
        if (qint64(reduced.width()) * reduced.height() <= kScreenPixels || d == 8)
            return decode(d == 1 ? QSize() : reduced);
    }
    return {};
}

QImage TTpPictureSource::ForTarget(QSize target) const
{
    return decode(target.boundedTo(m_own));
}
