#include "UserPictures.h"
#include "Database.h"
#include "DbError.h"
#include "JpegDecoder.h"
#include "PictureCodec.h"
#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <algorithm>
#include <cstdlib>
#include <limits>

int TUserPictures::NextUserPictureId(const Database &db)
{
    const DbField lowest = db.query(QStringLiteral("SELECT min(TpID) FROM TpZl WHERE TpID < 0")).field(0, 0);
    if (lowest.isNull())
        return -1;
    const qint64 id = lowest.asInt64();
    if (id <= std::numeric_limits<int>::min())
        throw DbError(QStringLiteral("用户图片的编号已经用完"));
    return static_cast<int>(id - 1);
}

QString TUserPictures::CheckPicture(const QByteArray &bytes, int kind)
{
    if (kind != 1 && kind != 2)
        return QStringLiteral("图片类型 %1 不是 BMP 或 JPEG").arg(kind);
    if (bytes.isEmpty())
        return QStringLiteral("图片是空的");
    if (bytes.size() > kMaxBytes)
        return QStringLiteral("图片超过 %1 字节").arg(kMaxBytes);
    if (kind == 2) {
        // Decoded at an eighth of its size: every byte of it is still read and
        // checked, at a fraction of the work, and within the decoder's bounds.
        const JpegDecoder::Picture jpeg = JpegDecoder::Decode(bytes, QSize(1, 1), kMaxPixels);
        const QSize size = jpeg.fullSize;
        if (size.width() > kMaxSide || size.height() > kMaxSide)
            return QStringLiteral("图片 %1 x %2 太大").arg(size.width()).arg(size.height());
        return jpeg.error;
    }
    if (const QString fault = BmpBytesFault(bytes); !fault.isEmpty())
        return fault;
    PictureLimits::AllowInQt();
    QByteArray data = bytes; // QBuffer wants a non-const array; shares the bytes
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    const QByteArray format = QByteArrayLiteral("bmp");
    QImageReader reader(&buffer, format);
    reader.setDecideFormatFromContent(false);
    const QSize size = PictureCodec::HeaderSize(reader);
    if (!reader.canRead() || !size.isValid())
        return QStringLiteral("不是 %1 图片").arg(QString::fromLatin1(format.toUpper()));
    if (size.width() > kMaxSide || size.height() > kMaxSide || qint64(size.width()) * size.height() > kMaxPixels)
        return QStringLiteral("图片 %1 x %2 太大").arg(size.width()).arg(size.height());
    if (reader.read().isNull())
        return QStringLiteral("%1 图片无法解码").arg(QString::fromLatin1(format.toUpper()));
    return {};
}

namespace {

// The fields of a BMP's file and DIB headers that say how much it holds.
struct BmpHeader
{
    bool read = false; // a header of a kind Qt's reader knows
    qint64 offset = 0, width = 0, height = 0; // height as stored: below 0 top-down
    int bits = 0;
    quint32 compression = 0;
};

enum BmpCompression : quint32 { kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3, kAlphaBitFields = 6 };

BmpHeader bmpHeader(const QByteArray &bytes)
{
    BmpHeader h;
    if (bytes.size() < 26 || !bytes.startsWith("BM"))
        return h;
    // Little-endian fields.
    const auto le = [&](int at, int size) {
        quint32 v = 0;
        for (int k = size - 1; k >= 0; --k)
            v = (v << 8) | uchar(bytes.at(at + k));
        return v;
    };
    h.offset = le(10, 4);
    const quint32 header = le(14, 4);
    if (header == 12) { // OS/2's header: never compressed
        h.width = le(18, 2), h.height = le(20, 2), h.bits = int(le(24, 2));
    } else if (header >= 40 && bytes.size() >= 34) {
        h.width = qint32(le(18, 4)), h.height = qint32(le(22, 4)), h.bits = int(le(28, 2));
        h.compression = le(30, 4);
    } else {
        return h;
    }
    h.read = true;
    return h;
}

// Whether run-length coded rows, from byte `at`, reach their end-of-picture
// code within the bytes. A cut file never does; Qt's reader would make up
// what is missing.
bool rleReachesEnd(const QByteArray &bytes, qint64 at, bool fourBits)
{
    const auto *b = reinterpret_cast<const uchar *>(bytes.constData());
    const qint64 n = bytes.size();
    while (at + 1 < n) {
        const uchar count = b[at], code = b[at + 1];
        at += 2;
        if (count > 0 || code == 0) // a run, or the end of a row
            continue;
        if (code == 1)
            return true;
        if (code == 2) { // a move: two bytes of offsets
            at += 2;
            continue;
        }
        // `code` pixels as they are, padded to an even number of bytes.
        const qint64 length = fourBits ? (code + 1) / 2 : code;
        at += (length + 1) / 2 * 2;
    }
    return false;
}

QString bmpCut(const QByteArray &bytes, qint64 width, qint64 height)
{
    return QStringLiteral("BMP 图片无法解码（%1 字节的文件容不下 %2 x %3 的图片）").arg(bytes.size()).arg(width).arg(height);
}

} // namespace

QString TUserPictures::BmpBytesFault(const QByteArray &bytes)
{
    const BmpHeader h = bmpHeader(bytes);
    if (!h.read)
        return {};
    const qint64 width = h.width, height = std::abs(h.height);
    // A size past the limits is refused as too large, by the reader's size.
    if (width <= 0 || height <= 0 || h.bits <= 0 || h.bits > 32 || width > kMaxSide || height > kMaxSide)
        return {};
    if (h.compression == kRle8 || h.compression == kRle4) {
        if (h.offset >= bytes.size())
            return bmpCut(bytes, width, height);
        if (!rleReachesEnd(bytes, h.offset, h.compression == kRle4))
            return QStringLiteral("BMP 图片无法解码（文件不完整，缺少结束标记）");
        return {};
    }
    if (h.compression != kRgb && h.compression != kBitFields && h.compression != kAlphaBitFields)
        return {};
    const qint64 rowBytes = (width * h.bits + 31) / 32 * 4;
    if (qint64(bytes.size()) >= h.offset + rowBytes * height)
        return {};
    return bmpCut(bytes, width, height);
}

TUserPictures::Demand TUserPictures::CheckDemand(const QByteArray &bytes, int kind)
{
    const auto capped = [](qint64 pixels, qint64 memory) {
        return Demand{std::min(pixels, kRefusedDemand.pixels), std::min(memory, kRefusedDemand.memory)};
    };
    if (kind == 2) {
        const JpegDecoder::Demand jpeg = JpegDecoder::DemandOf(bytes, QSize(1, 1));
        return capped(qint64(jpeg.fullSize.width()) * jpeg.fullSize.height(), jpeg.memory);
    }
    const BmpHeader h = bmpHeader(bytes);
    if (kind != 1 || !h.read || h.width <= 0 || h.height == 0)
        return {};
    // Qt's reader makes the whole image: a byte a pixel up to 8 bits, else 4.
    // A side past the limit counts one more than the limit: it is refused.
    const qint64 pixels = std::min<qint64>(h.width, kMaxSide + 1) * std::min<qint64>(std::abs(h.height), kMaxSide + 1);
    return capped(pixels, std::min(pixels, kRefusedDemand.pixels) * (h.bits <= 8 ? 1 : 4));
}

void TUserPictures::DeleteKhPictures(const Database &db, int khId)
{
    QList<int> own;
    const DbResult named = db.query(QStringLiteral("SELECT DISTINCT KhTp FROM KhTp WHERE KhID = ? AND KhTp < 0"), {khId});
    for (const QVariantList &row : named.rows())
        own << row[0].toInt();
    db.exec(QStringLiteral("DELETE FROM KhTp WHERE KhID = ?"), {khId});
    db.exec(QStringLiteral("DELETE FROM KhLdTp WHERE KhID = ?"), {khId});
    DeleteUnusedPictures(db, own);
}

void TUserPictures::DeleteUnusedPictures(const Database &db, const QList<int> &tpIds)
{
    for (int id : tpIds)
        db.exec(QStringLiteral("DELETE FROM TpZl WHERE TpID = ? AND TpID < 0"
                               " AND NOT EXISTS (SELECT 1 FROM KhTp WHERE KhTp = TpZl.TpID)"
                               " AND NOT EXISTS (SELECT 1 FROM KhLdTp WHERE LdTp = TpZl.TpID)"),
                {id});
}
