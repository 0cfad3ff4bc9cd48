/*
 * Encodes an image as a single-frame GIF: encode() quantises to an 8-bit palette, writes the
 * header, palette and image descriptor, then runs LZW over the pixel indices row by row. Codes go
 * through CodeStream, which packs them into bits, bytes and length-prefixed sub-blocks; finish()
 * must be called once after the last code to flush the partial byte and write the zero-length
 * terminator block.
 */
#include "GifWriter.h"
#include <unordered_map>
#include <vector>

namespace {

// Packs variable-width codes, least significant bit first, into 255-byte blocks.
class CodeStream
{
public:
    explicit CodeStream(QByteArray &out) : m_out(out) {}
    void put(int code, int width)
    {
        // At most 7 bits stay pending between calls and codes are at most 12 bits wide, so they
        // fit in 32 bits.
        m_bits |= static_cast<quint32>(code) << m_count;
        m_count += width;
        while (m_count >= 8) {
            byte(static_cast<char>(m_bits & 0xFF));
            m_bits >>= 8;
            m_count -= 8;
        }
    }
    void finish()
    {
        if (m_count > 0)
            byte(static_cast<char>(m_bits & 0xFF));
        flushBlock();
        m_out.append('\0');
    }

private:
    void byte(char b)
    {
        m_block.append(b);
        // A sub-block holds at most 255 data bytes after its one-byte length.
        if (m_block.size() == 255)
            flushBlock();
    }
    void flushBlock()
    {
        if (m_block.isEmpty())
            return;
        m_out.append(static_cast<char>(m_block.size()));
        m_out.append(m_block);
        m_block.clear();
    }
    QByteArray &m_out;
    QByteArray m_block;
    quint32 m_bits = 0;
    int m_count = 0;
};

void putWord(QByteArray &out, int v)
{
    // Little-endian, as GIF stores its 16-bit fields.
    out.append(static_cast<char>(v & 0xFF));
    out.append(static_cast<char>((v >> 8) & 0xFF));
}

} // namespace

QByteArray TGifWriter::encode(const QImage &image)
{
    const QImage indexed = image.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
    const int w = indexed.width();
    const int h = indexed.height();
    QByteArray out("GIF89a");
    putWord(out, w);
    putWord(out, h);
    out.append(static_cast<char>(0xF7)); // global colour table of 256 entries
    out.append('\0');
    out.append('\0');
    const QList<QRgb> colours = indexed.colorTable();
    for (int i = 0; i < 256; ++i) {
        // Palettes shorter than 256 are padded with black so the table matches the size declared
        // in the packed byte.
        const QRgb c = i < colours.size() ? colours[i] : qRgb(0, 0, 0);
        out.append(static_cast<char>(qRed(c)));
        out.append(static_cast<char>(qGreen(c)));
        out.append(static_cast<char>(qBlue(c)));
    }
    out.append(',');
    putWord(out, 0);
    putWord(out, 0);
    putWord(out, w);
    putWord(out, h);
    out.append('\0');

    const int minCodeSize = 8;
    const int clearCode = 1 << minCodeSize;
    const int endCode = clearCode + 1;
    out.append(static_cast<char>(minCodeSize));
    CodeStream codes(out);
    // Maps prefix code << 8 | next index to its code; prefixes stay below 4096, so keys never
    // collide.
    std::unordered_map<quint32, int> table;
    int nextCode = endCode + 1;
    int width = minCodeSize + 1;
    codes.put(clearCode, width);
    int prefix = -1;
    for (int y = 0; y < h; ++y) {
        const uchar *row = indexed.constScanLine(y);
        for (int x = 0; x < w; ++x) {
            const int k = row[x];
            if (prefix < 0) {
                prefix = k;
                continue;
            }
            const quint32 key = (static_cast<quint32>(prefix) << 8) | static_cast<quint32>(k);
            const auto it = table.find(key);
            if (it != table.end()) {
                prefix = it->second;
                continue;
            }
            codes.put(prefix, width);
            if (nextCode < 4096) {
                table.emplace(key, nextCode);
                // Width grows once the new code needs another bit: adding 512 at width 9 moves to
                // width 10.
                if (nextCode == (1 << width) && width < 12)
                    ++width;
                ++nextCode;
            } else {
                // At 4096 entries the table is full: emit a clear code and start again from 258 at
                // 9 bits.
                codes.put(clearCode, width);
                table.clear();
                nextCode = endCode + 1;
                width = minCodeSize + 1;
            }
            prefix = k;
        }
    }
    // An empty image leaves prefix at -1, so only the clear and end codes are written.
    if (prefix >= 0)
        codes.put(prefix, width);
    codes.put(endCode, width);
    codes.finish();
    out.append(';');
    return out;
}
