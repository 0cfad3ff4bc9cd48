#pragma once
#include "uDecoList.h"
#include <QString>
#include <QStringList>
#include <functional>

class Database;

// The user's own picture files added to a customer's favourite pictures, the
// same rule in the customer records window and the favourites window.
//
// A file is taken when its extension names a BMP (".bmp") or a JPEG (".jpg",
// ".jpeg"), in any case, and its bytes are a picture of that kind within the
// user-picture limits whose thumbnail (140 pixels wide) stays a sensible
// height. A picture already stored with the same name, size and bytes is
// reused; otherwise it gets the next user-picture id. The picture row and the
// favourite row (highest PxBh of the table plus 1) are written in one
// transaction, so a failure leaves neither.
class TPictureUpload
{
public:
    static constexpr int kThumbWidth = 140;
    // A thumbnail taller than this comes from a strip, not a picture.
    static constexpr int kMaxThumbHeight = 1400;

    enum class Outcome { Added, AlreadyHeld, Unsupported, Refused };
    struct Result
    {
        Outcome outcome = Outcome::Refused;
        QString reason;  // why the file was refused
        TTpItem item;    // the favourite's record when added or held
    };

    static const QString kTitle;   // "选择图片"
    static const QString kFilter;  // the dialog's filter, the third entry chosen first
    static const QString kFilterAll;
    static const QString kUnsupported;  // "不支持该图片类型！"

    // 1 BMP, 2 JPEG, 0 any other extension.
    static int KindOf(const QString &fileName);
    // The file's name without its folder, cut to 40 bytes (code page 936).
    static QString StoredName(const QString &fileName);

    // The rule for one file and customer KhID (the caller checked it is a
    // customer). Database errors throw DbError and nothing of the file stays.
    static Result ImportPictureFile(const Database &db, int KhID, const QString &fileName);

    // Each file in order, all in one transaction; a refusal is said in a
    // message naming the file (shown once the pictures are stored) and the
    // others go on. A database error ends the upload and is thrown as it
    // came: the files before it stay stored when the database still held the
    // transaction (a refused row); after a full disk or an I/O error that
    // undid the transaction, nothing of the upload is. onAdded gets each
    // stored favourite's record in order, once it is committed. Returns how
    // many favourites were added.
    static int UploadFiles(const Database &db, int KhID, const QStringList &fileNames,
                           const std::function<void(const TTpItem &)> &onAdded = {});

    // The message for a refused file.
    static QString RefusalText(const QString &fileName, const QString &reason);
};
