#pragma once
#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <utility>

// BMP files built by tests in the forms other programs write and Qt's writer
// does not: rows stored top down, and rows coded in runs (8-bit RLE).
namespace CraftedBmp {

// Header fields byte by byte: the optimiser cannot prove a QByteArray's data
// longer than its shared empty buffer, and warns on a cast pointer.
inline qint64 Field(const QByteArray &b, qsizetype at, int bytes)
{
    quint32 v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = v << 8 | uchar(b.at(at + i));
    return bytes == 4 ? qint64(qint32(v)) : qint64(v);
}

inline void SetField(QByteArray &b, qsizetype at, int bytes, qint64 value)
{
    for (int i = 0; i < bytes; ++i)
        b[at + i] = char(quint64(value) >> (8 * i));
}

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
    const qsizetype offset = quint32(Field(plain, 10, 4));
    const qint32 height = qint32(Field(plain, 22, 4));
    const qsizetype row = (plain.size() - offset) / height;
    QByteArray out = plain.left(offset);
    SetField(out, 22, 4, -height);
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
    out[0] = 'B', out[1] = 'M';
    SetField(out, 2, 4, offset + quint32(data.size()));
    SetField(out, 10, 4, offset);
    SetField(out, 14, 4, 40);
    SetField(out, 18, 4, size.width());
    SetField(out, 22, 4, size.height());
    SetField(out, 26, 2, 1);  // planes
    SetField(out, 28, 2, 8);  // bits
    SetField(out, 30, 4, 1);  // RLE8
    SetField(out, 34, 4, data.size());
    SetField(out, 46, 4, 256); // colours used
    for (int i = 0; i < 256; ++i)
        for (int c = 0; c < 3; ++c)
            out[54 + 4 * i + c] = char(i);
    return out + data;
}

} // namespace CraftedBmp
