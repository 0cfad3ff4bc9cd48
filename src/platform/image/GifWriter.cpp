/*
 * Collects frames of one size and encodes them into GIF bytes in memory. All pixels are quantized
 * together into one palette, and each entry is reset to the mean colour of its pixels. Every frame
 * after the first is cut down to the box of changed indices. The pieces go through giflib's output
 * callback into a QByteArray. save writes the result with QSaveFile, so the target is replaced
 * only on a successful commit.
 */
#include "GifWriter.h"

#include <QRect>
#include <QSaveFile>

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

namespace {

// Asking giflib for at most 255 colours keeps quantized indices within 0..254, so index 255 never
// stands for a real pixel and can mark transparency.
constexpr int kColours = 255;  // palette entries in use
constexpr int kClear = 255;    // the transparent index

// UserData is the QByteArray given to EGifOpen. Returning the full length tells giflib every byte
// was taken.
int appendTo(GifFileType *gif, const GifByteType *data, int length)
{
    static_cast<QByteArray *>(gif->UserData)->append(reinterpret_cast<const char *>(data), length);
    return length;
}

struct Piece
{
    QRect rect;
    bool transparent;
    int delay;
    std::vector<GifByteType> indices;  // rect's pixels, row by row
};

// Closes the file on every path out.
struct GifCloser
{
    void operator()(GifFileType *gif) const
    {
        int err = 0;
        EGifCloseFile(gif, &err);
    }
};

} // namespace

GifWriter::GifWriter(QSize size, int delayCs) : m_size(size), m_delayCs(delayCs) {}

void GifWriter::addFrame(const QImage &frame)
{
    // The frame is scaled without keeping its aspect ratio. RGB32 makes every scanline an array of
    // QRgb with alpha ignored, as encode reads it.
    QImage f = frame.size() == m_size ? frame : frame.scaled(m_size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    m_frames.append(f.convertToFormat(QImage::Format_RGB32));
}

QByteArray GifWriter::encode() const
{
    const int w = m_size.width(), h = m_size.height();
    // GIF stores width and height in 16 bits, hence the 65535 limit.
    if (m_frames.isEmpty() || w <= 0 || h <= 0 || w > 65535 || h > 65535)
        return {};
    // Example: three frames of 100x50 give an area of 5000 and a total of 15000 pixels in each
    // channel buffer.
    const size_t area = size_t(w) * h, total = area * size_t(m_frames.size());

    // One palette for all frames: giflib quantizes them as one tall picture.
    std::vector<GifByteType> red(total), green(total), blue(total), index(total);
    for (int k = 0; k < int(m_frames.size()); ++k)
        for (int y = 0; y < h; ++y) {
            auto *line = reinterpret_cast<const QRgb *>(m_frames[k].constScanLine(y));
            const size_t at = size_t(k) * area + size_t(y) * w;
            for (int x = 0; x < w; ++x) {
                red[at + x] = GifByteType(qRed(line[x]));
                green[at + x] = GifByteType(qGreen(line[x]));
                blue[at + x] = GifByteType(qBlue(line[x]));
            }
        }
    int colours = kColours;
    std::array<GifColorType, 256> palette{};
    // The frames are stacked into one picture w wide and h times the frame count tall. colours
    // comes back as the number of entries giflib filled.
    if (GifQuantizeBuffer(unsigned(w), unsigned(h) * unsigned(m_frames.size()), &colours, red.data(), green.data(),
                          blue.data(), index.data(), palette.data())
        != GIF_OK)
        return {};
    // giflib keeps 5 bits a channel; each entry becomes the mean of its pixels.
    std::array<std::array<quint64, 4>, 256> sums{};
    for (size_t i = 0; i < total; ++i) {
        auto &s = sums[index[i]];
        s[0] += red[i];
        s[1] += green[i];
        s[2] += blue[i];
        ++s[3];
    }
    // Entries no pixel uses keep giflib's colour. With integer division, pixels of red 10, 11 and
    // 13 on one entry give red 34/3 = 11.
    for (int i = 0; i < 256; ++i)
        if (sums[i][3])
            palette[i] = {GifByteType(sums[i][0] / sums[i][3]), GifByteType(sums[i][1] / sums[i][3]),
                          GifByteType(sums[i][2] / sums[i][3])};

    // Each frame after the first: the rectangle that changed, the rest clear.
    std::vector<Piece> pieces;
    for (int k = 0; k < int(m_frames.size()); ++k) {
        const GifByteType *cur = index.data() + size_t(k) * area;
        const GifByteType *prev = k > 0 ? cur - area : nullptr;
        QRect changed(0, 0, w, h);
        if (prev) {
            // The box starts empty (x1 = -1), and x1 stays negative only when no index differs
            // from the previous frame.
            int x0 = w, y0 = h, x1 = -1, y1 = -1;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    if (cur[size_t(y) * w + x] != prev[size_t(y) * w + x]) {
                        x0 = std::min(x0, x);
                        x1 = std::max(x1, x);
                        y0 = std::min(y0, y);
                        y1 = std::max(y1, y);
                    }
            // pieces is never empty here because frame 0 always adds a piece. With a delay of 8,
            // two identical frames after it give that piece 24.
            if (x1 < 0) {  // nothing changed: the previous frame stays longer
                pieces.back().delay += m_delayCs;
                continue;
            }
            // The QPoint corners are inclusive: x0 = 3 and x1 = 5 give a width of 3.
            changed = QRect(QPoint(x0, y0), QPoint(x1, y1));
        }
        Piece piece{changed, prev != nullptr, m_delayCs, {}};
        piece.indices.reserve(size_t(changed.width()) * changed.height());
        for (int y = changed.top(); y <= changed.bottom(); ++y)
            for (int x = changed.left(); x <= changed.right(); ++x) {
                const size_t i = size_t(y) * w + x;
                // Pixels inside the box that did not change are written as the transparent index,
                // so the previous frame shows through them.
                piece.indices.push_back(prev && cur[i] == prev[i] ? GifByteType(kClear) : cur[i]);
            }
        pieces.push_back(std::move(piece));
    }

    QByteArray out;
    int err = 0;
    std::unique_ptr<GifFileType, GifCloser> gif(EGifOpen(&out, appendTo, &err));
    if (!gif)
        return {};
    // The graphics control and application extensions require a GIF89 file.
    EGifSetGifVersion(gif.get(), true);
    ColorMapObject *map = GifMakeMapObject(256, palette.data());
    // The 256-entry map becomes the global colour table for every frame, at 8 bits of colour
    // resolution with background index 0.
    const bool screenOk = map && EGifPutScreenDesc(gif.get(), w, h, 8, 0, map) == GIF_OK;
    GifFreeMapObject(map);
    if (!screenOk)
        return {};
    // A single piece is a still picture and gets no looping block.
    if (pieces.size() > 1) {
        // Loop forever (the NETSCAPE2.0 application extension).
        static const GifByteType app[] = "NETSCAPE2.0";
        // Sub-block 1 followed by a little-endian loop count of 0 means repeat forever.
        static const GifByteType loop[] = {1, 0, 0};
        if (EGifPutExtensionLeader(gif.get(), APPLICATION_EXT_FUNC_CODE) != GIF_OK
            || EGifPutExtensionBlock(gif.get(), 11, app) != GIF_OK
            || EGifPutExtensionBlock(gif.get(), 3, loop) != GIF_OK || EGifPutExtensionTrailer(gif.get()) != GIF_OK)
            return {};
    }
    for (Piece &p : pieces) {
        GraphicsControlBlock gcb{};
        gcb.DisposalMode = DISPOSE_DO_NOT;  // the next frame draws over this one
        gcb.UserInputFlag = false;
        // The delay field is 16 bits, and merged identical frames can exceed it.
        gcb.DelayTime = std::min(p.delay, 65535);
        // Only pieces after the first have a previous frame under them, so only they use the
        // transparent index.
        gcb.TransparentColor = p.transparent ? kClear : NO_TRANSPARENT_COLOR;
        GifByteType ext[4];
        const size_t extLen = EGifGCBToExtension(&gcb, ext);
        // No local colour map and no interlacing are used, so every piece uses the global palette.
        if (EGifPutExtension(gif.get(), GRAPHICS_EXT_FUNC_CODE, int(extLen), ext) != GIF_OK
            || EGifPutImageDesc(gif.get(), p.rect.x(), p.rect.y(), p.rect.width(), p.rect.height(), false, nullptr)
                   != GIF_OK)
            return {};
        for (int y = 0; y < p.rect.height(); ++y)
            if (EGifPutLine(gif.get(), p.indices.data() + size_t(y) * p.rect.width(), p.rect.width()) != GIF_OK)
                return {};
    }
    // Closing writes the trailer; only then are the bytes whole.
    GifFileType *raw = gif.release();
    if (EGifCloseFile(raw, &err) != GIF_OK)
        return {};
    return out;
}

bool GifWriter::save(const QString &path) const
{
    QByteArray data = encode();
    if (data.isEmpty())
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(data);
    // If the write failed, commit returns false and the existing file at path is left as it was.
    return file.commit();
}
