#pragma once
#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>
#include <jpeglib.h>

// JPEG files built by tests: a plain picture, a large one written row by row,
// one of many valid scans, and one made slow to decode.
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

// The file's header with `size` as the picture's dimensions in its frame
// marker, the rest as it was.
inline QByteArray Declaring(QByteArray file, QSize size)
{
    for (qsizetype i = 2; i + 9 < file.size();) {
        if (uchar(file[i]) != 0xff)
            break;
        const uchar marker = uchar(file[i + 1]);
        if (marker == 0xc0 || marker == 0xc1 || marker == 0xc2) {
            file[i + 5] = char(size.height() >> 8);
            file[i + 6] = char(size.height() & 0xff);
            file[i + 7] = char(size.width() >> 8);
            file[i + 8] = char(size.width() & 0xff);
            break;
        }
        i += 2 + ((uchar(file[i + 2]) << 8) | uchar(file[i + 3]));
    }
    return file;
}

// The file up to the end of its first scan's header: every marker a decoder
// reads before the picture's data, and none of the data.
inline QByteArray HeaderOnly(const QByteArray &file)
{
    const qsizetype sos = file.indexOf(QByteArray("\xff\xda", 2));
    return file.left(sos + 2 + ((uchar(file[sos + 2]) << 8) | uchar(file[sos + 3])));
}

namespace detail {

// libjpeg's compressor on memory, errors ending the test program.
struct Compressor
{
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr err{};
    unsigned char *out = nullptr;
    unsigned long size = 0;

    Compressor(int width, int height, int components)
    {
        cinfo.err = jpeg_std_error(&err);
        err.error_exit = [](j_common_ptr c) {
            (*c->err->output_message)(c);
            std::abort();
        };
        jpeg_create_compress(&cinfo);
        jpeg_mem_dest(&cinfo, &out, &size);
        cinfo.image_width = JDIMENSION(width);
        cinfo.image_height = JDIMENSION(height);
        cinfo.input_components = components;
        cinfo.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
        jpeg_set_defaults(&cinfo);
    }
    ~Compressor()
    {
        jpeg_destroy_compress(&cinfo);
        std::free(out);
    }
    // Rows made by row(y, line) one at a time.
    template <typename Row> QByteArray write(Row row)
    {
        jpeg_start_compress(&cinfo, TRUE);
        std::vector<JSAMPLE> line(size_t(cinfo.image_width) * size_t(cinfo.input_components));
        while (cinfo.next_scanline < cinfo.image_height) {
            row(int(cinfo.next_scanline), line.data());
            JSAMPROW p = line.data();
            jpeg_write_scanlines(&cinfo, &p, 1);
        }
        jpeg_finish_compress(&cinfo);
        return QByteArray(reinterpret_cast<const char *>(out), qsizetype(size));
    }
};

} // namespace detail

// A colour picture of any size written a row at a time (no image of it is
// held): a soft gradient with a grain of `grain` levels, at quality 80 and
// libjpeg's default 2x2 chroma subsampling. Grain 0 gives the flattest
// picture, the fewest bytes any encoder spends on that size.
inline QByteArray Photo(QSize size, bool progressive, int grain, bool arithmetic = false)
{
    detail::Compressor c(size.width(), size.height(), 3);
    c.cinfo.arith_code = arithmetic ? TRUE : FALSE;
    jpeg_set_quality(&c.cinfo, 80, TRUE);
    c.cinfo.optimize_coding = arithmetic ? FALSE : TRUE; // arithmetic coding adapts itself
    if (progressive)
        jpeg_simple_progression(&c.cinfo);
    unsigned seed = 12345;
    return c.write([&](int y, JSAMPLE *line) {
        for (int x = 0; x < size.width(); ++x) {
            seed = seed * 1103515245u + 12345u;
            const int noise = grain ? int((seed >> 16) % unsigned(grain)) : 0;
            line[3 * x] = JSAMPLE(std::min(255, 60 + (x * 120) / size.width() + noise));
            line[3 * x + 1] = JSAMPLE(std::min(255, 90 + (y * 100) / size.height() + noise));
            line[3 * x + 2] = JSAMPLE(std::min(255, 140 + noise));
        }
    });
}

// A grey 256 x 256 picture in `scans` progressive scans (65 to 127), each a
// valid one: the DC, each AC coefficient alone at half precision, then the
// refinements of the first ones.
inline QByteArray ManyScans(int scans)
{
    detail::Compressor c(256, 256, 1);
    std::vector<jpeg_scan_info> script;
    script.push_back({1, {0, 0, 0, 0}, 0, 0, 0, 0});
    for (int k = 1; k <= 63; ++k)
        script.push_back({1, {0, 0, 0, 0}, k, k, 0, 1});
    for (int k = 1; int(script.size()) < scans; ++k)
        script.push_back({1, {0, 0, 0, 0}, k, k, 1, 0});
    c.cinfo.scan_info = script.data();
    c.cinfo.num_scans = int(script.size());
    return c.write([](int y, JSAMPLE *line) {
        for (int x = 0; x < 256; ++x)
            line[x] = JSAMPLE((x * 7 + y * 13) % 251);
    });
}

// A flat grey progressive picture of `size` in three full-resolution
// components, made of its DC scan alone with a one-symbol code: one bit a
// block, the fewest bytes a picture of that size can take, and the most
// memory a decoder must set aside for them (every block's coefficients).
inline QByteArray OneBitABlock(QSize size)
{
    const auto u16 = [](int v) { return QByteArray(1, char(v >> 8)) + char(v & 0xff); };
    QByteArray f("\xff\xd8", 2);
    f += QByteArray("\xff\xdb", 2) + u16(67) + char(0) + QByteArray(64, 1);               // quantisation
    f += QByteArray("\xff\xc2", 2) + u16(17) + char(8) + u16(size.height()) + u16(size.width()) + char(3);
    for (char id : {1, 2, 3})
        f += QByteArray(1, id) + char(0x11) + char(0);                                       // 1x1 sampling
    f += QByteArray("\xff\xc4", 2) + u16(20) + char(0) + char(1) + QByteArray(15, 0) + char(0); // DC: "0" = no change
    f += QByteArray("\xff\xda", 2) + u16(12) + char(3);
    for (char id : {1, 2, 3})
        f += QByteArray(1, id) + char(0);
    f += QByteArray(3, 0);                                                                    // DC, first pass
    const qint64 blocks = qint64((size.width() + 7) / 8) * ((size.height() + 7) / 8) * 3;
    return f + QByteArray(qsizetype((blocks + 7) / 8), 0) + QByteArray("\xff\xd9", 2);
}

} // namespace CraftedJpeg
