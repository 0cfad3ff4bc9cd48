#include "PictureUpload.h"
#include "Database.h"
#include "FileDialogs.h"
#include "HelperError.h"
#include "SkinMessage.h"
#include "Transaction.h"
#include "PictureCodec.h"
#include "UserPictures.h"
#include "uPubutils.h"
#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

const QString TPictureUpload::kTitle = QStringLiteral("选择图片");
const QString TPictureUpload::kFilter = FileDialogs::Filter(QStringLiteral(
    "Bmp图片（*.bmp）|*.bmp|Jpg图片（*.Jpg;*.jpeg）|*.jpg;*.jpeg|所有图片（*.bmp;*.Jpg;*.jpeg）|*.jpg;*.jpeg;*.bmp"));
const QString TPictureUpload::kFilterAll = TPictureUpload::kFilter.split(QStringLiteral(";;")).value(2);
const QString TPictureUpload::kUnsupported = QStringLiteral("不支持该图片类型！");

int TPictureUpload::KindOf(const QString &fileName)
{
    const QString name = QFileInfo(fileName).fileName().toLower();
    if (name.endsWith(QLatin1String(".bmp")))
        return 1;
    if (name.endsWith(QLatin1String(".jpg")) || name.endsWith(QLatin1String(".jpeg")))
        return 2;
    return 0;
}

QString TPictureUpload::StoredName(const QString &fileName)
{
    return CutToCp936Bytes(QFileInfo(fileName).fileName());
}

QString TPictureUpload::RefusalText(const QString &fileName, const QString &reason)
{
    return QStringLiteral("图片文件“%1”不能上载：%2。").arg(QFileInfo(fileName).fileName(), reason);
}

namespace {

// The file's bytes and their thumbnail, or why they are not a user picture
// of the kind. The header is checked against the limits before anything is
// decoded; the one decode is the thumbnail's, which fails on bytes that are
// not a whole picture.
QString readPicture(const QString &fileName, int kind, QByteArray &bytes, QByteArray &thumbnail)
{
    // Opened without waiting (a FIFO would block), then taken only when what
    // was opened, links resolved, is a regular file: a device or a FIFO has no
    // size and reads without end.
    const int fd = ::open(QFile::encodeName(fileName).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return QStringLiteral("文件无法读取");
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return QStringLiteral("不是普通文件");
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return QStringLiteral("文件无法读取");
    }
    // At most one byte past the limit, whatever the file says its size is.
    bytes = file.read(TUserPictures::kMaxBytes + 1);
    if (file.error() != QFileDevice::NoError)
        return QStringLiteral("文件无法读取");
    if (bytes.size() > TUserPictures::kMaxBytes)
        return QStringLiteral("文件超过 %1 字节").arg(TUserPictures::kMaxBytes);
    const char *format = kind == 1 ? "bmp" : "jpeg";
    if (kind == 1)
        if (QString fault = TUserPictures::BmpBytesFault(bytes); !fault.isEmpty())
            return fault;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    reader.setDecideFormatFromContent(false);
    const QSize size = PictureCodec::HeaderSize(reader);
    if (!reader.canRead() || size.isEmpty())
        return QStringLiteral("不是 %1 图片").arg(QString::fromLatin1(format).toUpper());
    if (size.width() > TUserPictures::kMaxSide || size.height() > TUserPictures::kMaxSide
        || qint64(size.width()) * size.height() > TUserPictures::kMaxPixels)
        return QStringLiteral("图片 %1 x %2 太大").arg(size.width()).arg(size.height());
    if (qint64(TPictureUpload::kThumbWidth) * size.height() / size.width() > TPictureUpload::kMaxThumbHeight)
        return QStringLiteral("图片 %1 x %2 过于窄长").arg(size.width()).arg(size.height());
    try {
        if (kind == 1)
            uPubutils::ScaleBmpStreamToWidth(bytes, thumbnail, TPictureUpload::kThumbWidth);
        else
            uPubutils::ScaleJpegStreamToWidth(bytes, thumbnail, TPictureUpload::kThumbWidth);
    } catch (const HelperError &) {
        return QStringLiteral("%1 图片无法解码").arg(QString::fromLatin1(format).toUpper());
    }
    return {};
}

} // namespace

TPictureUpload::Result TPictureUpload::ImportPictureFile(const Database &db, int KhID, const QString &fileName)
{
    Result result;
    const int kind = KindOf(fileName);
    if (kind == 0) {
        result.outcome = Outcome::Unsupported;
        return result;
    }
    QByteArray bytes, thumbnail;
    result.reason = readPicture(fileName, kind, bytes, thumbnail);
    if (!result.reason.isEmpty())
        return result;

    TTpItem &item = result.item;
    item.TpMc = StoredName(fileName);
    item.TpLx = kind;
    Transaction t(db);
    const DbResult stored = db.query(QStringLiteral("SELECT TpID, SxTp FROM TpZl WHERE TpID < 0 AND TpMc = ?"
                                                    " AND YsTpDx = ? AND TpLx = ? AND YsTp = ? LIMIT 1"),
                                     {item.TpMc, qint64(bytes.size()), kind, bytes});
    if (!stored.isEmpty()) {
        item.TpID = stored.field(0, 0).asInt();
        item.SxTp = stored.field(0, 1).asBlob();
    } else {
        item.SxTp = thumbnail;
        item.TpID = TUserPictures::NextUserPictureId(db);
        db.exec(QStringLiteral("INSERT INTO TpZl (TpID, TpMc, TpLx, YsTp, SxTp, YsTpDx, SxTpDx, TpMl, PxBh)"
                               " VALUES (?, ?, ?, ?, ?, ?, ?, 0, 0)"),
                {item.TpID, item.TpMc, kind, bytes, item.SxTp, qint64(bytes.size()), qint64(item.SxTp.size())});
    }
    if (!db.query(QStringLiteral("SELECT 1 FROM KhTp WHERE KhID = ? AND KhTp = ? LIMIT 1"), {KhID, item.TpID})
             .isEmpty()) {
        result.outcome = Outcome::AlreadyHeld;
        t.commit();  // nothing was written
        return result;
    }
    const qint64 next = db.query(QStringLiteral("SELECT max(PxBh) FROM KhTp")).field(0, 0).asInt64() + 1;
    db.exec(QStringLiteral("INSERT INTO KhTp (KhID, KhTp, TpMc, PxBh) VALUES (?, ?, ?, ?)"),
            {KhID, item.TpID, item.TpMc, next});
    t.commit();
    result.outcome = Outcome::Added;
    return result;
}

int TPictureUpload::UploadFiles(const Database &db, int KhID, const QStringList &fileNames,
                                const std::function<void(const TTpItem &)> &onAdded)
{
    // One transaction for the whole choice: a commit per file costs a sync of
    // its megabytes. Each file is a savepoint in it (ImportPictureFile's own
    // transaction), so a failing file leaves nothing. Callers hear of the new
    // favourites and the refusals once the pictures are committed.
    QList<TTpItem> added;
    QList<std::pair<QString, SkinMessage::Kind>> boxes;
    const auto finish = [&](Transaction &t) {
        t.commit();
        if (onAdded)
            for (const TTpItem &item : added)
                onAdded(item);
        for (const auto &[text, kind] : boxes)
            SkinMessage::MessageDlg(text, kind);
    };
    Transaction t(db);
    try {
        for (const QString &fileName : fileNames) {
            const Result r = ImportPictureFile(db, KhID, fileName);
            switch (r.outcome) {
            case Outcome::Added:
                added.append(r.item);
                break;
            case Outcome::AlreadyHeld:
                break;
            case Outcome::Unsupported:
                boxes.append({kUnsupported, SkinMessage::Error});
                break;
            case Outcome::Refused:
                boxes.append({RefusalText(fileName, r.reason), SkinMessage::Error});
                break;
            }
        }
    } catch (...) {
        // A refused row leaves the transaction open: the files before the
        // failing one are committed. A full disk or an I/O error may have made
        // SQLite undo the whole transaction already: then nothing of this
        // upload is stored, and a COMMIT now would only fail in its turn.
        // Either way the error that ended the upload is the one reported.
        const std::exception_ptr failure = std::current_exception();
        if (db.inTransaction()) {
            try {
                finish(t);
            } catch (...) {
                // The commit met the same disk; t rolls back.
            }
        }
        std::rethrow_exception(failure);
    }
    finish(t);
    return int(added.size());
}
