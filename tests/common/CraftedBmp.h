#pragma once
#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <string>
#include <utility>
#include <vector>

// BMP files built by tests in the forms other programs write and Qt's writer
// does not: rows stored top down, rows coded in runs (RLE4, RLE8), palettes
// of 1, 4 and 8 bits, and made-up headers.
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

// A grey picture of `size` at 1, 4 or 8 bits a pixel (a palette of grey
// ramps: 0 and 255, steps of 17, or every grey), each row its left half dark
// and its right half light (greys 40 and 200 at 8 bits), as scanners and
// other programs write them: rows whole, bottom up, or coded in runs (RLE4,
// RLE8), each half in runs of at most 255, then the end of the row, the
// end-of-picture code last. Rows are made once and repeated, so the largest
// take little time to build.
inline QByteArray Indexed(QSize size, int bits, bool runs)
{
    const int colours = 1 << bits;
    const int dark = bits == 8 ? 40 : bits == 4 ? 2 : 0;
    const int light = bits == 8 ? 200 : bits == 4 ? 12 : 1;
    const int w = size.width(), half = w / 2;
    QByteArray row;
    if (runs) {
        for (const auto &[count, index] : {std::pair{half, dark}, std::pair{w - half, light}})
            for (int left = count; left > 0; left -= 255)
                row += char(qMin(left, 255)) + QByteArray(1, char(bits == 4 ? index << 4 | index : index));
        row += QByteArray(2, 0);
    } else {
        row = QByteArray(qsizetype(w * bits + 31) / 32 * 4, 0);
        for (int x = 0; x < w; ++x) {
            const int index = x < half ? dark : light;
            const qsizetype bit = qsizetype(x) * bits;
            row[bit / 8] = char(uchar(row[bit / 8]) | index << (8 - bits - bit % 8));
        }
    }
    QByteArray data = row.repeated(size.height());
    if (runs)
        data += QByteArray("\0\1", 2);
    const quint32 offset = 14 + 40 + colours * 4;
    QByteArray out(offset, 0);
    out[0] = 'B', out[1] = 'M';
    SetField(out, 2, 4, offset + quint32(data.size()));
    SetField(out, 10, 4, offset);
    SetField(out, 14, 4, 40);
    SetField(out, 18, 4, size.width());
    SetField(out, 22, 4, size.height());
    SetField(out, 26, 2, 1);    // planes
    SetField(out, 28, 2, bits);
    SetField(out, 30, 4, runs ? (bits == 4 ? 2 : 1) : 0); // RLE4, RLE8 or none
    SetField(out, 34, 4, data.size());
    SetField(out, 46, 4, colours); // colours used
    for (int i = 0; i < colours; ++i)
        for (int c = 0; c < 3; ++c)
            out[54 + 4 * i + c] = char(i * 255 / (colours - 1));
    return out + data;
}

// A 256-grey picture coded as 8-bit runs.
inline QByteArray Rle8(QSize size)
{
    return Indexed(size, 8, true);
}

// The large genuine BMPs of 8 bits or fewer that the picture limits take and
// Qt's own allocation limit would not (above 33,554,432 pixels): whole rows of
// 1 and 4 bits, runs of 4 and 8 bits, at 8000 x 8000 and 5800 x 5800 (rows
// of 8 bits at those sizes pass the limit on bytes). Made one at a time.
struct LargeCase
{
    QSize size;
    int bits;
    bool runs;
    QByteArray bytes() const { return Indexed(size, bits, runs); }
    std::string name() const
    {
        return (runs ? "RLE" + std::to_string(bits) : std::to_string(bits) + "-bit") + " " + std::to_string(size.width())
               + " x " + std::to_string(size.height());
    }
};
inline std::vector<LargeCase> Large()
{
    std::vector<LargeCase> cases;
    for (const QSize size : {QSize(8000, 8000), QSize(5800, 5800)})
        for (const auto &[bits, runs] : {std::pair{8, true}, std::pair{4, true}, std::pair{4, false}, std::pair{1, false}})
            cases.push_back({size, bits, runs});
    return cases;
}

// The bytes with their header declaring `width` x `height` at `bits`, the rest
// as it was.
inline QByteArray Declaring(QByteArray bmp, qint32 width, qint32 height, int bits)
{
    SetField(bmp, 18, 4, width);
    SetField(bmp, 22, 4, height);
    SetField(bmp, 28, 2, bits);
    return bmp;
}

} // namespace CraftedBmp
