/*
 * Encodes buffered frames as one GIF89a byte stream in two passes over the frames. The first pass
 * counts how often each 15-bit colour bin occurs and sums its real colours. A weighted median cut
 * then builds one palette from these counts, and each bin is mapped to its nearest palette entry.
 * The second pass maps every frame through that lookup and diffs it against the indices already
 * shown. Only the changed rectangle is LZW-packed, with repeats made transparent. save writes the
 * result through QSaveFile.
 */
#include "GifWriter.h"

#include <QFile>
#include <QSaveFile>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Cutting at most 255 boxes means no opaque pixel ever gets index 255, so kClear cannot collide
// with a real colour.
constexpr int kColours = 255;   // palette entries in use
constexpr uchar kClear = 255;   // the transparent index

// 4x4 Bayer matrix, centred around 0, in 1/16 steps of one 5-bit level (8).
constexpr int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

// Packs a colour into 5 bits per channel, red highest: with d = 0, red 200, green 100, blue 8 give
// 25, 12, 1, so the bin is 25<<10 | 12<<5 | 1. The dither offset runs from -4 to 3 and depends
// only on the pixel position, so equal colours at one place always land in the same bin.
inline int binOf(QRgb c, int x, int y, bool dither)
{
    int d = dither ? (kBayer[y & 3][x & 3] - 8) / 2 : 0;
    auto q = [d](int v) { return std::clamp(v + d, 0, 255) >> 3; };
    return (q(qRed(c)) << 10) | (q(qGreen(c)) << 5) | q(qBlue(c));
}

// ch 0 is red (bits 10-14), 1 green, 2 blue (bits 0-4).
inline int channel(int bin, int ch) { return (bin >> (10 - 5 * ch)) & 31; }

// A set of bins for median cut, with its pixel total and its 5-bit extent per channel, both
// refreshed only by measure.
struct Box
{
    std::vector<int> bins;
    qint64 count = 0;
    int range[3] = {0, 0, 0};

    // An empty box ends with lo above hi, and the max clamps its ranges to 0.
    void measure(const std::vector<qint64> &hist)
    {
        count = 0;
        int lo[3] = {31, 31, 31}, hi[3] = {0, 0, 0};
        for (int b : bins) {
            count += hist[b];
            for (int ch = 0; ch < 3; ++ch) {
                lo[ch] = std::min(lo[ch], channel(b, ch));
                hi[ch] = std::max(hi[ch], channel(b, ch));
            }
        }
        for (int ch = 0; ch < 3; ++ch)
            range[ch] = std::max(0, hi[ch] - lo[ch]);
    }
};

// Median cut over the 15-bit colour bins, weighted by how often each occurs.
std::vector<QRgb> buildPalette(const std::vector<qint64> &hist, const std::vector<std::array<qint64, 3>> &sums)
{
    Box all;
    for (int b = 0; b < int(hist.size()); ++b)
        if (hist[b])
            all.bins.push_back(b);
    all.measure(hist);
    std::vector<Box> boxes{all};
    // Splits continue until 255 boxes exist or no box has both two bins and a nonzero score. A box
    // whose bins share one level on every channel scores 0 and is never split.
    while (int(boxes.size()) < kColours) {
        int best = -1, bestCh = 0;
        double bestScore = 0;
        for (int i = 0; i < int(boxes.size()); ++i) {
            if (boxes[i].bins.size() < 2)
                continue;
            for (int ch = 0; ch < 3; ++ch) {
                // Wide boxes split first; population counts, but only by its root,
                // so small bright details keep colours of their own.
                double score = boxes[i].range[ch] * std::sqrt(double(boxes[i].count));
                if (score > bestScore) {
                    bestScore = score;
                    best = i;
                    bestCh = ch;
                }
            }
        }
        if (best < 0)
            break;
        Box &box = boxes[best];
        std::sort(box.bins.begin(), box.bins.end(),
                  [&](int a, int b) { return channel(a, bestCh) < channel(b, bestCh); });
        qint64 half = 0;
        // The cut is the first point where the lower bins hold at least half the box's pixels. It
        // stays between 1 and size-1, so both halves keep a bin. Example: weights 1, 1, 6 stop at
        // cut 2, which leaves the heavy bin alone in the upper box.
        size_t cut = 1;
        for (; cut < box.bins.size() - 1; ++cut) {
            half += hist[box.bins[cut - 1]];
            if (half * 2 >= box.count)
                break;
        }
        Box upper;
        upper.bins.assign(box.bins.begin() + cut, box.bins.end());
        box.bins.resize(cut);
        box.measure(hist);
        upper.measure(hist);
        boxes.push_back(std::move(upper));
    }
    std::vector<QRgb> palette;
    for (const Box &box : boxes) {
        std::array<qint64, 3> s{0, 0, 0};
        for (int b : box.bins)
            for (int ch = 0; ch < 3; ++ch)
                s[ch] += sums[b][ch];
        // Each entry is the pixel-weighted mean of the true colours in the box, not the bin
        // centre; the max only keeps the division defined.
        qint64 n = std::max<qint64>(box.count, 1);
        palette.push_back(qRgb(int(s[0] / n), int(s[1] / n), int(s[2] / n)));
    }
    return palette;
}

class BitWriter
{
public:
    // Codes go in least-significant bit first, as GIF requires. Before a put fewer than 8 bits are
    // pending and codes have at most 12 bits, so the 32-bit accumulator never overflows.
    void put(int code, int bits)
    {
        acc_ |= quint32(code) << nbits_;
        nbits_ += bits;
        while (nbits_ >= 8) {
            byte(uchar(acc_ & 0xff));
            acc_ >>= 8;
            nbits_ -= 8;
        }
    }
    // The partial last byte is padded with zero bits, and the empty block after the final
    // sub-block ends the data.
    QByteArray finish()
    {
        if (nbits_ > 0)
            byte(uchar(acc_ & 0xff));
        flushBlock();
        out_.append('\0');
        return out_;
    }

private:
    void byte(uchar b)
    {
        block_.append(char(b));
        if (block_.size() == 255)
            flushBlock();
    }
    void flushBlock()
    {
        if (block_.isEmpty())
            return;
        // Each sub-block starts with its length byte, at most 255.
        out_.append(char(block_.size()));
        out_.append(block_);
        block_.clear();
    }
    quint32 acc_ = 0;
    int nbits_ = 0;
    QByteArray block_, out_;
};

// Little-endian, the GIF byte order.
void put16(QByteArray &out, int v)
{
    out.append(char(v & 0xff));
    out.append(char((v >> 8) & 0xff));
}

} // namespace

GifWriter::GifWriter(QSize size, int delayCs) : size_(size), delayCs_(delayCs) {}

void GifWriter::addFrame(const QImage &frame)
{
    // RGB32 lets the encoder read each scanline as QRgb values; any alpha is dropped.
    QImage f = frame.size() == size_ ? frame : frame.scaled(size_, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    frames_.append(f.convertToFormat(QImage::Format_RGB32));
}

QByteArray GifWriter::lzwEncode(const uchar *indices, qsizetype count)
{
    constexpr int minCode = 8, clearCode = 256;
    // Child codes of every code, by the next index; 0 means none yet.
    std::vector<quint16> tree(4096 * 256, 0);
    // tree holds child codes, indexed by code * 256 + next index. With code 256 as clear and 257
    // as end, new codes start at 258.
    BitWriter bits;
    int codeSize = minCode + 1, maxCode = clearCode + 1, cur = -1;
    // The stream opens with a clear so the decoder starts with a fresh table.
    bits.put(clearCode, codeSize);
    for (qsizetype i = 0; i < count; ++i) {
        int v = indices[i];
        if (cur < 0) {
            cur = v;
        } else if (tree[size_t(cur) * 256 + v]) {
            cur = tree[size_t(cur) * 256 + v];
        } else {
            bits.put(cur, codeSize);
            ++maxCode;
            tree[size_t(cur) * 256 + v] = quint16(maxCode);
            // Widening happens once the newest code no longer fits the current width, e.g. at code
            // 512 the width goes from 9 to 10 bits.
            if (maxCode >= (1 << codeSize))
                ++codeSize;
            // At 4095 the 12-bit table is full: a clear is sent at the current width, and table
            // and width start over.
            if (maxCode == 4095) {
                bits.put(clearCode, codeSize);
                std::fill(tree.begin(), tree.end(), 0);
                codeSize = minCode + 1;
                maxCode = clearCode + 1;
            }
            cur = v;
        }
    }
    if (cur >= 0)
        bits.put(cur, codeSize);
    // After this clear the decoder is back at the minimum width, so the end code goes out at 9
    // bits.
    bits.put(clearCode, codeSize);
    bits.put(clearCode + 1, minCode + 1);
    return bits.finish();
}

QByteArray GifWriter::encode() const
{
    const int w = size_.width(), h = size_.height();
    // GIF stores sizes in 16 bits, so larger or empty sizes, and a writer with no frames, give an
    // empty result, which save reports as failure.
    if (frames_.isEmpty() || w <= 0 || h <= 0 || w > 65535 || h > 65535)
        return {};

    // Bins are computed with the same dithering as the mapping pass, so the palette is built from
    // exactly the bins the frames will use.
    std::vector<qint64> hist(32768, 0);
    std::vector<std::array<qint64, 3>> sums(32768, {0, 0, 0});
    for (const QImage &f : frames_)
        for (int y = 0; y < h; ++y) {
            auto *line = reinterpret_cast<const QRgb *>(f.constScanLine(y));
            for (int x = 0; x < w; ++x) {
                int b = binOf(line[x], x, y, dither_);
                ++hist[b];
                sums[b][0] += qRed(line[x]);
                sums[b][1] += qGreen(line[x]);
                sums[b][2] += qBlue(line[x]);
            }
        }
    std::vector<QRgb> palette = buildPalette(hist, sums);
    // Nearest palette entry of every bin that occurs.
    std::vector<uchar> lookup(32768, 0);
    // Only bins that occur get a real lookup; others keep 0 and are never read.
    for (int b = 0; b < 32768; ++b) {
        if (!hist[b])
            continue;
        int r = sums[b][0] / hist[b], g = sums[b][1] / hist[b], bl = sums[b][2] / hist[b];
        int best = 0, bestD = INT_MAX;
        for (int i = 0; i < int(palette.size()); ++i) {
            int dr = qRed(palette[i]) - r, dg = qGreen(palette[i]) - g, db = qBlue(palette[i]) - bl;
            // The distance is weighted so a green difference counts most, then red, then blue.
            int d = dr * dr * 3 + dg * dg * 4 + db * db * 2;
            if (d < bestD) {
                bestD = d;
                best = i;
            }
        }
        lookup[b] = uchar(best);
    }

    QByteArray out("GIF89a");
    put16(out, w);
    put16(out, h);
    out.append(char(0xF7));  // global table of 256 entries, 8 bits of colour
    out.append('\0');        // background index
    out.append('\0');        // no aspect ratio
    for (int i = 0; i < 256; ++i) {
        // The header announces 256 entries, so the unused tail, including index 255, is padded
        // with black.
        QRgb c = i < int(palette.size()) ? palette[i] : qRgb(0, 0, 0);
        out.append(char(qRed(c)));
        out.append(char(qGreen(c)));
        out.append(char(qBlue(c)));
    }
    out.append("\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00", 19);  // loop forever

    struct Piece
    {
        QRect rect;
        bool transparent;
        int delay;
        QByteArray data;
    };
    std::vector<Piece> pieces;
    std::vector<uchar> shown(size_t(w) * h), cur(size_t(w) * h);
    for (int k = 0; k < int(frames_.size()); ++k) {
        const QImage &f = frames_[k];
        for (int y = 0; y < h; ++y) {
            auto *line = reinterpret_cast<const QRgb *>(f.constScanLine(y));
            for (int x = 0; x < w; ++x)
                cur[size_t(y) * w + x] = lookup[binOf(line[x], x, y, dither_)];
        }
        QRect changed;
        // The first frame is stored whole and opaque, as there is nothing shown beneath it yet.
        if (k == 0) {
            changed = QRect(0, 0, w, h);
        } else {
            int x0 = w, y0 = h, x1 = -1, y1 = -1;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    if (cur[size_t(y) * w + x] != shown[size_t(y) * w + x]) {
                        x0 = std::min(x0, x);
                        x1 = std::max(x1, x);
                        y0 = std::min(y0, y);
                        y1 = std::max(y1, y);
                    }
            if (x1 < 0) {  // nothing changed: the previous frame stays longer
                // pieces is never empty here, because frame 0 always adds one.
                pieces.back().delay += delayCs_;
                continue;
            }
            // The two-corner QRect is inclusive, so one changed pixel gives a 1x1 rectangle.
            changed = QRect(QPoint(x0, y0), QPoint(x1, y1));
        }
        std::vector<uchar> idx;
        idx.reserve(size_t(changed.width()) * changed.height());
        for (int y = changed.top(); y <= changed.bottom(); ++y)
            for (int x = changed.left(); x <= changed.right(); ++x) {
                size_t i = size_t(y) * w + x;
                // Inside the rectangle, pixels already showing the right index become transparent.
                // With leave-in-place disposal the previous frame shows through, and long runs of
                // kClear pack well.
                idx.push_back(k > 0 && cur[i] == shown[i] ? kClear : cur[i]);
            }
        shown = cur;
        pieces.push_back({changed, k > 0, delayCs_, lzwEncode(idx.data(), qsizetype(idx.size()))});
    }

    for (const Piece &p : pieces) {
        out.append("\x21\xF9\x04", 3);
        out.append(char((1 << 2) | (p.transparent ? 1 : 0)));  // leave in place
        // The delay field is 16 bits, so merged delays are capped.
        put16(out, std::min(p.delay, 65535));
        out.append(char(kClear));
        out.append('\0');
        out.append(char(0x2C));
        put16(out, p.rect.x());
        put16(out, p.rect.y());
        put16(out, p.rect.width());
        put16(out, p.rect.height());
        out.append('\0');  // no local table, not interlaced
        // This minimum code size of 8 must match minCode in lzwEncode.
        out.append(char(8));
        out.append(p.data);
    }
    out.append(char(0x3B));
    return out;
}

bool GifWriter::save(const QString &path) const
{
    QByteArray data = encode();
    if (data.isEmpty())
        return false;
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves any existing file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(data);
    return file.commit();
}
