#pragma once
#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>
#include <QPainter>

// JPEG files built by tests: a plain picture, and one made slow to decode.
namespace CraftedJpeg {

inline QByteArray Picture(QSize size, bool progressive)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.fillRect(QRect(QPoint(0, 0), size / 2), QColor(200, 40, 40));
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setProgressiveScanWrite(progressive);
    writer.write(image);
    return bytes;
}

// The file with `extra` copies of its last scan's header and no data each
// (empty scans) before the end marker: every one is a pass over the picture.
inline QByteArray WithEmptyScans(const QByteArray &file, int extra)
{
    const qsizetype sos = file.lastIndexOf(QByteArray("\xff\xda", 2));
    const int length = (uchar(file[sos + 2]) << 8) | uchar(file[sos + 3]);
    const QByteArray header = file.mid(sos, 2 + length);
    QByteArray out = file.left(file.size() - 2);
    for (int i = 0; i < extra; ++i)
        out += header;
    return out + QByteArray("\xff\xd9", 2);
}

} // namespace CraftedJpeg
