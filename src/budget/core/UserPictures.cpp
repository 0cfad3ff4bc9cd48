#include "UserPictures.h"
#include "Database.h"
#include "DbError.h"
#include "JpegDecoder.h"
#include <QBuffer>
#include <QImage>
#include <QImageReader>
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
    QByteArray data = bytes; // QBuffer wants a non-const array; shares the bytes
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    const QByteArray format = QByteArrayLiteral("bmp");
    QImageReader reader(&buffer, format);
    reader.setDecideFormatFromContent(false);
    const QSize size = reader.size();
    if (!reader.canRead() || !size.isValid())
        return QStringLiteral("不是 %1 图片").arg(QString::fromLatin1(format.toUpper()));
    if (size.width() > kMaxSide || size.height() > kMaxSide || qint64(size.width()) * size.height() > kMaxPixels)
        return QStringLiteral("图片 %1 x %2 太大").arg(size.width()).arg(size.height());
    if (reader.read().isNull())
        return QStringLiteral("%1 图片无法解码").arg(QString::fromLatin1(format.toUpper()));
    return {};
}

QString TUserPictures::BmpBytesFault(const QByteArray &bytes)
{
    if (bytes.size() < 26 || !bytes.startsWith("BM"))
        return {};
    // Little-endian fields of the file and DIB headers.
    const auto le = [&](int at, int size) {
        quint32 v = 0;
        for (int k = size - 1; k >= 0; --k)
            v = (v << 8) | uchar(bytes.at(at + k));
        return v;
    };
    const qint64 offset = le(10, 4);
    const quint32 header = le(14, 4);
    qint64 width = 0, height = 0;
    int bits = 0;
    if (header == 12) { // OS/2's header: never compressed
        width = le(18, 2), height = le(20, 2), bits = int(le(24, 2));
    } else if (header >= 40 && bytes.size() >= 34) {
        enum { kRgb = 0, kBitFields = 3, kAlphaBitFields = 6 };
        const quint32 compression = le(30, 4);
        if (compression != kRgb && compression != kBitFields && compression != kAlphaBitFields)
            return {};
        width = qint32(le(18, 4)), height = std::abs(qint64(qint32(le(22, 4)))), bits = int(le(28, 2));
    } else {
        return {};
    }
    // A size past the limits is refused as too large, by the reader's size.
    if (width <= 0 || height <= 0 || bits <= 0 || bits > 32 || width > kMaxSide || height > kMaxSide)
        return {};
    const qint64 rowBytes = (width * bits + 31) / 32 * 4;
    if (qint64(bytes.size()) >= offset + rowBytes * height)
        return {};
    return QStringLiteral("BMP 图片无法解码（%1 字节的文件容不下 %2 x %3 的图片）").arg(bytes.size()).arg(width).arg(height);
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
