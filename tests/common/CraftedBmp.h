#pragma once
#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QtEndian>
#include <utility>

// BMP files built by tests in the forms other programs write and Qt's writer
// does not: rows stored top down, and rows coded in runs (8-bit RLE).
namespace CraftedBmp {

// A picture as Qt writes it (24 bits, rows bottom up).
inline QByteArray Plain(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.convertToFormat(QImage::Format_RGB888).save(&buffer, "BMP");
    return bytes;
}

// The same picture with its rows stored top down (a negative height).
inline QByteArray TopDown(const QImage &image)
{
    const QByteArray plain = Plain(image);
    const quint32 offset = qFromLittleEndian<quint32>(plain.constData() + 10);
    const qint32 height = qFromLittleEndian<qint32>(plain.constData() + 22);
    const qsizetype row = (plain.size() - offset) / height;
    QByteArray out = plain.left(offset);
    qToLittleEndian<qint32>(-height, out.data() + 22);
    for (qint32 y = height - 1; y >= 0; --y)
        out += plain.mid(offset + y * row, row);
    return out;
}

// A picture of `size` in a 256-grey palette, coded as 8-bit runs: each row
// its left half in grey 40 and its right half in grey 200, each half in runs
// of at most 255, then the end of the row; the end-of-picture code last.
inline QByteArray Rle8(QSize size)
{
    QByteArray data;
    for (int y = 0; y < size.height(); ++y) {
        for (const auto &[count, grey] : {std::pair{size.width() / 2, 40}, std::pair{size.width() - size.width() / 2, 200}})
            for (int left = count; left > 0; left -= 255)
                data += char(qMin(left, 255)) + QByteArray(1, char(grey));
        data += QByteArray(2, 0);
    }
    data += QByteArray("\0\1", 2);
    const quint32 offset = 14 + 40 + 256 * 4;
    QByteArray out(offset, 0);
    char *h = out.data();
    h[0] = 'B', h[1] = 'M';
    qToLittleEndian<quint32>(offset + quint32(data.size()), h + 2);
    qToLittleEndian<quint32>(offset, h + 10);
    qToLittleEndian<quint32>(40, h + 14);
    qToLittleEndian<qint32>(size.width(), h + 18);
    qToLittleEndian<qint32>(size.height(), h + 22);
    qToLittleEndian<quint16>(1, h + 26);  // planes
    qToLittleEndian<quint16>(8, h + 28);  // bits
    qToLittleEndian<quint32>(1, h + 30);  // RLE8
    qToLittleEndian<quint32>(quint32(data.size()), h + 34);
    qToLittleEndian<quint32>(256, h + 46); // colours used
    for (int i = 0; i < 256; ++i)
        for (int c = 0; c < 3; ++c)
            h[54 + 4 * i + c] = char(i);
    return out + data;
}

} // namespace CraftedBmp
