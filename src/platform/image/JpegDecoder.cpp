#include "JpegDecoder.h"
#include <atomic>
#include <csetjmp>
#include <ctime>
#include <cstdio>
#include <cstring>
#include <memory>
#include <jpeglib.h>
#include <jerror.h>

namespace {

qint64 threadProcessorMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

std::atomic<JpegDecoder::Clock> clockInUse{threadProcessorMs};

enum class Stop { None, Corrupt, NotJpeg, TooLarge, TooShort, Cut, Arithmetic, Scans, Time, Memory };

// One decode: libjpeg's state, its hooks and the way back out of it. The
// jump skips destructors, so everything with one lives here and everything
// on the way is plain data.
struct State
{
    jpeg_decompress_struct cinfo{};
    jpeg_error_mgr err{};
    jpeg_progress_mgr progress{};
    std::jmp_buf back{};
    JpegDecoder::Clock clock = nullptr;
    qint64 started = 0;
    QImage image;
    QByteArray row;
    Stop stop = Stop::None;
    qint64 memory = 0; // what the decode needs, once measured
    char detail[JMSG_LENGTH_MAX] = {};
};

State &stateOf(j_common_ptr cinfo)
{
    return *static_cast<State *>(cinfo->client_data);
}

[[noreturn]] void stop(j_common_ptr cinfo, Stop why)
{
    State &s = stateOf(cinfo);
    s.stop = why;
    std::longjmp(s.back, 1);
}

[[noreturn]] void onError(j_common_ptr cinfo)
{
    (*cinfo->err->format_message)(cinfo, stateOf(cinfo).detail);
    stop(cinfo, Stop::Corrupt);
}

// A warning about the picture's data (it ends early, a code or a scan that is
// not what the file declared) ends the decode as corrupt: libjpeg would fill
// what is missing with grey and go on. Warnings about the file's labels alone
// are not about the picture. Nothing is printed.
void onMessage(j_common_ptr cinfo, int level)
{
    if (level >= 0)
        return;
    const int code = cinfo->err->msg_code;
    if (code == JWRN_ADOBE_XFORM || code == JWRN_JFIF_MAJOR || code == JWRN_BOGUS_ICC)
        return;
    (*cinfo->err->format_message)(cinfo, stateOf(cinfo).detail);
    stop(cinfo, Stop::Corrupt);
}

// The fewest bits a file's entropy-coded data can take for the picture its
// header declares. Every block of every component has its DC difference coded,
// in at least one bit (a Huffman code is never shorter); a sequential file
// codes at least one more symbol for its AC coefficients (an end of block, or
// the coefficients themselves), a progressive one may skip them in runs.
qint64 leastDataBits(const jpeg_decompress_struct &cinfo)
{
    qint64 blocks = 0;
    for (int c = 0; c < cinfo.num_components; ++c)
        blocks += qint64(cinfo.comp_info[c].width_in_blocks) * cinfo.comp_info[c].height_in_blocks;
    return blocks * (cinfo.progressive_mode ? 1 : 2);
}

// Whether the file's segments and scans lead to its end-of-image marker. A cut
// file never does, and one pass over its bytes says so before any buffer of
// the picture's size is made; libjpeg would only find out at the end of its
// work (a progressive picture is read whole before its first line is made).
bool reachesEnd(const QByteArray &bytes)
{
    const auto *b = reinterpret_cast<const uchar *>(bytes.constData());
    const qsizetype n = bytes.size();
    qsizetype i = 2; // after the start marker
    while (i + 1 < n) {
        if (b[i] != 0xFF)
            return false;
        const uchar marker = b[i + 1];
        if (marker == 0xFF) { // fill byte
            ++i;
            continue;
        }
        if (marker == 0xD9)
            return true;
        i += 2;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7))
            continue; // markers without a segment
        if (i + 1 >= n)
            return false;
        i += (qsizetype(b[i]) << 8) | b[i + 1];
        if (marker != 0xDA)
            continue;
        // A scan's coded data runs to the next marker other than a stuffed
        // zero or a restart.
        while (i + 1 < n && !(b[i] == 0xFF && b[i + 1] != 0x00 && (b[i + 1] < 0xD0 || b[i + 1] > 0xD7)))
            ++i;
    }
    return false;
}

void onProgress(j_common_ptr cinfo)
{
    if (reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number > JpegDecoder::kMaxScans)
        stop(cinfo, Stop::Scans);
    const State &s = stateOf(cinfo);
    if (s.clock() - s.started > JpegDecoder::kLastStopMs)
        stop(cinfo, Stop::Time);
}

// CMYK (Adobe's files store it inverted) to RGB.
void cmykToRgb(const uchar *in, QRgb *out, int width, bool inverted)
{
    for (int x = 0; x < width; ++x, in += 4) {
        int c = in[0], m = in[1], y = in[2], k = in[3];
        if (!inverted) {
            c = 255 - c;
            m = 255 - m;
            y = 255 - y;
            k = 255 - k;
        }
        out[x] = qRgb(c * k / 255, m * k / 255, y * k / 255);
    }
}

// The coarsest of libjpeg's scales (1, 1/2, 1/4, 1/8) that still covers
// `atLeast` in both directions; full size for an empty `atLeast`.
void chooseScale(jpeg_decompress_struct &cinfo, QSize atLeast)
{
    cinfo.scale_num = 1;
    cinfo.scale_denom = 1;
    if (!atLeast.isEmpty())
        for (unsigned denom : {8u, 4u, 2u})
            if ((cinfo.image_width + denom - 1) / denom >= unsigned(atLeast.width())
                && (cinfo.image_height + denom - 1) / denom >= unsigned(atLeast.height())) {
                cinfo.scale_denom = denom;
                break;
            }
}

// Sets up the decode of `bytes` and reads the header.
void readHeader(State &s, const QByteArray &bytes)
{
    jpeg_decompress_struct &cinfo = s.cinfo;
    jpeg_create_decompress(&cinfo);
    cinfo.client_data = &s;
    cinfo.mem->max_memory_to_use = JpegDecoder::kMaxMemory;
    s.progress.progress_monitor = onProgress;
    cinfo.progress = &s.progress;
    jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char *>(bytes.constData()),
                 static_cast<unsigned long>(bytes.size()));
    if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK)
        stop(reinterpret_cast<j_common_ptr>(&cinfo), Stop::NotJpeg);
}

// Reads the header and the memory a decode at `atLeast` makes: a file of
// several scans (progressive, or a baseline one that codes its components
// apart) keeps every coefficient of the whole picture until its last scan,
// whatever the scale; then the image at the scale.
void measure(State &s, const QByteArray &file, QSize atLeast)
{
    jpeg_decompress_struct &cinfo = s.cinfo;
    readHeader(s, file);
    qint64 bytes = 0;
    if (cinfo.progressive_mode || cinfo.comps_in_scan < cinfo.num_components)
        for (int c = 0; c < cinfo.num_components; ++c)
            bytes += qint64(cinfo.comp_info[c].width_in_blocks) * cinfo.comp_info[c].height_in_blocks
                     * qint64(sizeof(JBLOCK));
    chooseScale(cinfo, atLeast);
    jpeg_calc_output_dimensions(&cinfo);
    s.memory = bytes + qint64(cinfo.output_width) * cinfo.output_height * 4;
}

void decode(State &s, const QByteArray &bytes, QSize atLeast, qint64 maxPixels)
{
    jpeg_decompress_struct &cinfo = s.cinfo;
    auto *common = reinterpret_cast<j_common_ptr>(&cinfo);
    readHeader(s, bytes);
    if (qint64(cinfo.image_width) * cinfo.image_height > maxPixels)
        stop(common, Stop::TooLarge);
    // Arithmetic coding can state a picture of any size in a few bytes, so
    // nothing bounds its work by its bytes; pictures in it are not taken.
    if (cinfo.arith_code)
        stop(common, Stop::Arithmetic);
    // A file too short for the picture it declares is cut (or made up): it is
    // refused before libjpeg makes its buffers or this its image.
    if (qint64(bytes.size()) * 8 < leastDataBits(cinfo))
        stop(common, Stop::TooShort);
    if (!reachesEnd(bytes))
        stop(common, Stop::Cut);
    chooseScale(cinfo, atLeast);
    const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRX;
    jpeg_start_decompress(&cinfo);
    s.image = QImage(int(cinfo.output_width), int(cinfo.output_height), QImage::Format_RGB32);
    if (s.image.isNull())
        stop(common, Stop::Memory);
    if (cmyk)
        s.row.resize(qsizetype(cinfo.output_width) * 4);
    while (cinfo.output_scanline < cinfo.output_height) {
        const int y = int(cinfo.output_scanline);
        JSAMPROW line = cmyk ? reinterpret_cast<JSAMPROW>(s.row.data()) : s.image.scanLine(y);
        jpeg_read_scanlines(&cinfo, &line, 1);
        if (cmyk)
            cmykToRgb(reinterpret_cast<const uchar *>(s.row.constData()), reinterpret_cast<QRgb *>(s.image.scanLine(y)),
                      int(cinfo.output_width), cinfo.saw_Adobe_marker);
    }
    jpeg_finish_decompress(&cinfo);
}

// A decode's state with its hooks in place, its clock started.
std::unique_ptr<State> newState()
{
    auto s = std::make_unique<State>();
    s->cinfo.err = jpeg_std_error(&s->err);
    s->err.error_exit = onError;
    s->err.emit_message = onMessage;
    s->cinfo.client_data = s.get();
    s->clock = clockInUse.load();
    s->started = s->clock();
    return s;
}

} // namespace

JpegDecoder::Demand JpegDecoder::DemandOf(const QByteArray &bytes, QSize atLeast)
{
    const std::unique_ptr<State> state = newState();
    State *const s = state.get();
    if (!setjmp(s->back))
        measure(*s, bytes, atLeast);
    Demand demand;
    if (s->memory > 0)
        demand = {QSize(int(s->cinfo.image_width), int(s->cinfo.image_height)), s->memory};
    jpeg_destroy_decompress(&s->cinfo);
    return demand;
}

void JpegDecoder::SetClock(Clock clock)
{
    clockInUse = clock ? clock : threadProcessorMs;
}

JpegDecoder::Picture JpegDecoder::Decode(const QByteArray &bytes, QSize atLeast, qint64 maxPixels)
{
    const std::unique_ptr<State> state = newState();
    State *const s = state.get();
    if (!setjmp(s->back))
        decode(*s, bytes, atLeast, maxPixels);
    Picture result;
    result.fullSize = QSize(int(s->cinfo.image_width), int(s->cinfo.image_height));
    jpeg_destroy_decompress(&s->cinfo);
    switch (s->stop) {
    case Stop::None: result.image = std::move(s->image); break;
    case Stop::Corrupt: result.error = QStringLiteral("JPEG 图片无法解码（%1）").arg(QString::fromLocal8Bit(s->detail)); break;
    case Stop::NotJpeg: result.error = QStringLiteral("不是 JPEG 图片"); break;
    case Stop::TooLarge:
        result.error = QStringLiteral("图片 %1 x %2 太大").arg(result.fullSize.width()).arg(result.fullSize.height());
        break;
    case Stop::TooShort:
        result.error = QStringLiteral("JPEG 图片无法解码（%1 字节的文件容不下 %2 x %3 的图片）")
                           .arg(bytes.size())
                           .arg(result.fullSize.width())
                           .arg(result.fullSize.height());
        break;
    case Stop::Cut: result.error = QStringLiteral("JPEG 图片无法解码（文件不完整，缺少结束标记）"); break;
    case Stop::Arithmetic: result.error = QStringLiteral("JPEG 图片无法解码（不支持算术编码）"); break;
    case Stop::Scans: result.error = QStringLiteral("JPEG 图片超过 %1 遍扫描").arg(kMaxScans); break;
    case Stop::Time: result.error = QStringLiteral("JPEG 图片解码超时"); break;
    case Stop::Memory: result.error = QStringLiteral("图片太大，内存不够"); break;
    }
    return result;
}
