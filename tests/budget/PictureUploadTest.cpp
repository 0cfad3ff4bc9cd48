// The upload rule for one file and for several: kinds, reuse, refusals with
// the file named, one transaction per file, and mutated pictures.
#include "KhFavouritePictures.h"
#include "PictureUpload.h"
#include "UserPictures.h"
#include "common/BudgetFixture.h"
#include "common/CraftedBmp.h"
#include "common/CraftedJpeg.h"
#include "common/DiskFaults.h"
#include "common/SmallDisk.h"
#include "common/FailureInjection.h"
#include "common/MutationFuzz.h"
#include "DbError.h"
#include "SkinMessage.h"
#include "SqlExtensions.h"
#include "Schema.h"
#include "uPubutils.h"
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// Tests the rule that turns picture files on disk into a customer's pictures, one file through
// TPictureUpload::ImportPictureFile or a list through TPictureUpload::UploadFiles. Each test
// builds a TBudgetFixture database and writes its files into a Files folder. It then checks the
// outcome, the reason given, and the rows in TpZl (pictures, user ones at negative TpID) and KhTp
// (a customer's favourites, ordered by PxBh). Messages must exist before UploadFiles runs, so that
// the refusal boxes it says are recorded and answered with OK instead of shown. TFailureInjection,
// TDiskFaults and TSmallDisk make the database fail partway, to check what a failed upload leaves
// stored.
QByteArray pictureBytes(int kind, QSize size, int seed = 0)
{
    // The fill hue and the quarter's hue both come from the seed (seed 1 gives hues 47 and 91,
    // seed 2 gives 94 and 182), so pictures of one size and kind but other seeds differ in their
    // bytes.
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor::fromHsv(seed * 47 % 360, 90, 220));
    QPainter p(&image);
    p.fillRect(QRect(QPoint(0, 0), size / 2), QColor::fromHsv(seed * 91 % 360, 160, 120));
    // Painting is ended before the image is encoded.
    p.end();
    // Kind 1 is BMP and kind 2 is JPEG, as the OneFile cases expect.
    return uPubutils::EncodePicture(image, kind);
}

// Each instance owns a temporary folder that goes with it, so a test's files live only as long as
// its Files.
class Files
{
public:
    QString write(const QString &name, const QByteArray &bytes)
    {
        // The name may hold a subfolder, such as "sub/a.jpg", which the caller makes first.
        QString path = QDir(dir.path()).filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        // The QFile closes as it leaves scope at the return, so the bytes are on disk before the
        // path is used. A failed open is reported but does not stop the test.
        return path;
    }
    QTemporaryDir dir;
};

// Boxes said during the test, answered with OK.
class Messages
{
public:
    // Every box is answered with OK and its text kept in order. The lambda holds this, so the
    // object must outlive every upload that may say a box.
    Messages()
    {
        SkinMessage::setInterceptor([this](const SkinMessage::Request &r) {
            texts << r.text;
            return SkinMessage::mrOk;
        });
    }
    // Removing the interceptor keeps later tests from writing into a destroyed object.
    ~Messages() { SkinMessage::setInterceptor({}); }
    QStringList texts;
};

// Reads the first field of the first row as an int; used with count(*) queries.
int count(const Database &db, const QString &sql, const DbParams &params = {})
{
    return db.query(sql, params).field(0, 0).asInt();
}

} // namespace

// Each case runs on a fresh fixture, so every added picture is the first user picture and gets
// TpID -1.
TEST(PictureUpload, OneFile)
{
    const QByteArray jpeg = pictureBytes(2, {400, 300}, 1);
    const QByteArray bmp = pictureBytes(1, {200, 100}, 2);
    struct Case
    {
        const char *what;
        QString name;
        QByteArray bytes;
        TPictureUpload::Outcome outcome;
        int kind;
        QString storedName;
    };
    // 56 letters plus ".jpg" make 60 ASCII bytes. The stored name keeps the first 40, all letters,
    // yet the kind still comes from ".jpg" on the whole name.
    const QString longName = QString(QLatin1Char('n')).repeated(56) + QStringLiteral(".jpg");  // 60 bytes
    const Case cases[] = {
        {"bmp", QStringLiteral("a.bmp"), bmp, TPictureUpload::Outcome::Added, 1, QStringLiteral("a.bmp")},
        {".JPG", QStringLiteral("客厅.JPG"), jpeg, TPictureUpload::Outcome::Added, 2, QStringLiteral("客厅.JPG")},
        {".jpeg", QStringLiteral("b.Jpeg"), jpeg, TPictureUpload::Outcome::Added, 2, QStringLiteral("b.Jpeg")},
        {"a quote", QStringLiteral("it's \"mine\".jpg"), jpeg, TPictureUpload::Outcome::Added, 2,
         QStringLiteral("it's \"mine\".jpg")},
        {"60-byte name: cut to 40, kind from the whole name", longName, jpeg, TPictureUpload::Outcome::Added, 2,
         longName.left(40)},
        {".gif", QStringLiteral("c.gif"), jpeg, TPictureUpload::Outcome::Unsupported, 0, {}},
        {"no extension", QStringLiteral("jpg"), jpeg, TPictureUpload::Outcome::Unsupported, 0, {}},
        {"a JPEG named .bmp", QStringLiteral("d.bmp"), jpeg, TPictureUpload::Outcome::Refused, 0, {}},
        {"corrupt", QStringLiteral("e.jpg"), jpeg.left(40) + QByteArray(2000, 'x'),
         TPictureUpload::Outcome::Refused, 0, {}},
        {"empty", QStringLiteral("f.jpg"), QByteArray(), TPictureUpload::Outcome::Refused, 0, {}},
        {"a 1x5000 strip", QStringLiteral("g.bmp"), pictureBytes(1, {1, 5000}), TPictureUpload::Outcome::Refused, 0, {}},
    };
    for (const Case &c : cases) {
        TBudgetFixture fx;
        Files files;
        // A picture at positive id 5 is present, yet the expected new id is -1, so positive ids do
        // not take part in numbering.
        fx.Picture(5, QStringLiteral("library"), 2, jpeg);  // a library picture does not count for ids
        const TPictureUpload::Result r = TPictureUpload::ImportPictureFile(fx.db(), 1, files.write(c.name, c.bytes));
        ASSERT_EQ(int(r.outcome), int(c.outcome)) << c.what << " " << r.reason.toStdString();
        // Anything but Added leaves neither a user picture nor a favourite. Only Unsupported,
        // which is chosen from the extension, comes with an empty reason; a Refused file always
        // has one.
        if (c.outcome != TPictureUpload::Outcome::Added) {
            EXPECT_EQ(count(fx.db(), QStringLiteral("SELECT count(*) FROM TpZl WHERE TpID < 0")), 0) << c.what;
            EXPECT_EQ(count(fx.db(), QStringLiteral("SELECT count(*) FROM KhTp")), 0) << c.what;
            EXPECT_EQ(r.reason.isEmpty(), c.outcome == TPictureUpload::Outcome::Unsupported) << c.what;
            continue;
        }
        EXPECT_EQ(r.item.TpID, -1) << c.what;
        EXPECT_EQ(r.item.TpLx, c.kind) << c.what;
        EXPECT_EQ(r.item.TpMc, c.storedName) << c.what;
        const DbResult pic = fx.db().query(
            QStringLiteral("SELECT TpMc, TpLx, YsTp, YsTpDx, SxTp, SxTpDx, TpMl, PxBh FROM TpZl WHERE TpID = -1"));
        ASSERT_EQ(pic.recordCount(), 1);
        EXPECT_EQ(pic.field(0, 0).asText(), c.storedName);
        EXPECT_EQ(pic.field(0, 2).asBlob(), c.bytes);
        EXPECT_EQ(pic.field(0, 3).asInt64(), c.bytes.size());
        // The thumbnail is stored in the same kind as the picture, 140 pixels wide.
        const QImage thumb = QImage::fromData(pic.field(0, 4).asBlob(), c.kind == 1 ? "BMP" : "JPEG");
        EXPECT_EQ(thumb.width(), 140) << c.what;
        EXPECT_EQ(pic.field(0, 5).asInt64(), pic.field(0, 4).asBlob().size());
        EXPECT_EQ(r.item.SxTp, pic.field(0, 4).asBlob());
        // The first favourite of customer 1 gets order number 1.
        EXPECT_EQ(count(fx.db(), QStringLiteral("SELECT count(*) FROM KhTp WHERE KhID = 1 AND KhTp = -1 AND PxBh = 1")),
                  1);
    }
}

TEST(PictureUpload, ReuseAndNumbering)
{
    TBudgetFixture fx;
    Files files;
    const QByteArray a = pictureBytes(2, {300, 200}, 3);
    QByteArray other = a;
    // Flipping the low bit of the third-to-last byte keeps the size and name but changes the
    // content.
    other[other.size() - 3] = char(other[other.size() - 3] ^ 0x01);  // same size, other bytes
    // Customer 9 already holds user picture -7 at order 40, which sets where both numberings
    // continue.
    fx.Picture(-7, QStringLiteral("旧图"), 2, a).Favourite(9, -7, 40);
    const QString fileA = files.write(QStringLiteral("a.jpg"), a);

    auto upload = [&](int KhID, const QString &file) { return TPictureUpload::ImportPictureFile(fx.db(), KhID, file); };
    const TPictureUpload::Result first = upload(1, fileA);
    ASSERT_EQ(int(first.outcome), int(TPictureUpload::Outcome::Added));
    // One below -7, the lowest user picture.
    EXPECT_EQ(first.item.TpID, -8);  // below the lowest user picture
    // The same file twice adds nothing.
    EXPECT_EQ(int(upload(1, fileA).outcome), int(TPictureUpload::Outcome::AlreadyHeld));
    // Another customer gets the stored picture.
    const TPictureUpload::Result second = upload(2, fileA);
    ASSERT_EQ(int(second.outcome), int(TPictureUpload::Outcome::Added));
    // The picture is found by its bytes, so customer 2 is pointed at -8 rather than given a copy.
    EXPECT_EQ(second.item.TpID, -8);
    EXPECT_EQ(second.item.SxTp, first.item.SxTp);
    // Same name and size, other bytes: a picture of its own.
    QDir(files.dir.path()).mkpath(QStringLiteral("sub"));
    const TPictureUpload::Result third = upload(1, files.write(QStringLiteral("sub/a.jpg"), other));
    ASSERT_EQ(int(third.outcome), int(TPictureUpload::Outcome::Added));
    // Same name and size but other bytes makes a new picture, one lower again.
    EXPECT_EQ(third.item.TpID, -9);
    EXPECT_EQ(count(fx.db(), QStringLiteral("SELECT count(*) FROM TpZl WHERE TpID < 0")), 3);
    const DbResult order = fx.db().query(QStringLiteral("SELECT KhID, KhTp, PxBh FROM KhTp ORDER BY PxBh"));
    // Order numbers run on from the highest, 40, across customers: 41, 42, 43.
    EXPECT_EQ(order.rows(), (std::vector<QVariantList>{{9, -7, 40}, {1, -8, 41}, {2, -8, 42}, {1, -9, 43}}));
}

TEST(PictureUpload, FailureBetweenPictureAndFavouriteLeavesNeither)
{
    TBudgetFixture fx;
    Files files;
    const QString file = files.write(QStringLiteral("a.jpg"), pictureBytes(2, {300, 200}));
    {
        // The first insert into KhTp fails after the picture's own insert. The scope ends the
        // injection before the counts are read.
        TFailureInjection fail(fx.db(), {QStringLiteral("KhTp")}, 1, TFailureInjection::Insert);
        EXPECT_THROW(TPictureUpload::ImportPictureFile(fx.db(), 1, file), DbError);
    }
    // No picture is left behind although its insert preceded the failure.
    EXPECT_EQ(count(fx.db(), QStringLiteral("SELECT count(*) FROM TpZl")), 0);
    EXPECT_EQ(count(fx.db(), QStringLiteral("SELECT count(*) FROM KhTp")), 0);
}

TEST(PictureUpload, SeveralFilesGoOnPastRefusals)
{
    TBudgetFixture fx;
    Files files;
    Messages messages;
    const QStringList chosen = {files.write(QStringLiteral("A.jpg"), pictureBytes(2, {300, 200}, 1)),
                                files.write(QStringLiteral("坏的.jpg"), QByteArray("\xff\xd8\xff garbage")),
                                files.write(QStringLiteral("B.bmp"), pictureBytes(1, {120, 90}, 2)),
                                files.write(QStringLiteral("C.gif"), QByteArray("GIF89a")),
                                files.write(QStringLiteral("C.jpeg"), pictureBytes(2, {200, 200}, 3))};
    QStringList added;
    // The callback sees each stored item in file order, and the return value counts them: three of
    // five here.
    EXPECT_EQ(TPictureUpload::UploadFiles(fx.db(), 1, chosen, [&](const TTpItem &item) { added << item.TpMc; }), 3);
    EXPECT_EQ(added, (QStringList{QStringLiteral("A.jpg"), QStringLiteral("B.bmp"), QStringLiteral("C.jpeg")}));
    // The corrupt JPEG is named in its box, while the GIF gets the fixed text for an unsupported
    // kind.
    ASSERT_EQ(messages.texts.size(), 2);
    EXPECT_TRUE(messages.texts[0].contains(QStringLiteral("坏的.jpg"))) << messages.texts[0].toStdString();
    EXPECT_EQ(messages.texts[1], QStringLiteral("不支持该图片类型！"));
    // Newest first when the list is read again.
    TTpGroup group;
    // Loading lists the newest favourite first, so C.jpeg, stored last, is at index 0.
    TKhFavouritePictures::Load(fx.db(), 1, group);
    ASSERT_EQ(group.Count(), 3);
    TTpItem item;
    group.GetItem(0, item);
    EXPECT_EQ(item.TpMc, QStringLiteral("C.jpeg"));
    group.GetItem(2, item);
    EXPECT_EQ(item.TpMc, QStringLiteral("A.jpg"));
}

// Only regular files are read, links resolved, and never more than one byte
// past the limit: a device or a FIFO named like a picture is refused at once,
// and so is a JPEG of thousands of empty scans.
TEST(PictureUpload, OnlyRegularFilesWithinTheLimit)
{
    TBudgetFixture fx;
    Files files;
    const QString fifo = QDir(files.dir.path()).filePath(QStringLiteral("f.jpg"));
    // Opening a FIFO for reading blocks until a writer appears, so the test would hang if the
    // upload opened it before checking the file type.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString zero = QDir(files.dir.path()).filePath(QStringLiteral("z.jpg"));
    // The link resolves to a device that yields zeros without end, so it must be refused by type
    // and not read to its size.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zero));
    const QString good = files.write(QStringLiteral("good.jpg"), pictureBytes(2, {64, 48}, 1));
    const QString link = QDir(files.dir.path()).filePath(QStringLiteral("link.jpg"));
    // A link to a regular picture is followed and stored.
    ASSERT_TRUE(QFile::link(good, link));
    // A JPEG padded past its end marker, to the limit and one byte beyond.
    QByteArray atLimit = pictureBytes(2, {64, 48}, 2);
    // The zeros pad the JPEG to exactly kMaxBytes. "over" has one byte more, which must be enough
    // to refuse it.
    atLimit.append(QByteArray(TUserPictures::kMaxBytes - atLimit.size(), '\0'));
    const QString edge = files.write(QStringLiteral("edge.jpg"), atLimit);
    const QString over = files.write(QStringLiteral("over.jpg"), atLimit + QByteArray(1, '\0'));
    // Ten thousand empty scans in a 1024 x 1024 JPEG must be refused as undecodable.
    const QString scans = files.write(QStringLiteral("scans.jpg"),
                                      CraftedJpeg::WithEmptyScans(CraftedJpeg::Picture({1024, 1024}, true), 10000));

    const struct
    {
        QString file;
        const char *reason; // empty: stored
    } cases[] = {{fifo, "不是普通文件"}, {zero, "不是普通文件"}, {link, ""}, {edge, ""}, {over, "文件超过"},
                   {scans, "JPEG 图片无法解码"}};
    for (const auto &c : cases) {
        const TPictureUpload::Result r = TPictureUpload::ImportPictureFile(fx.db(), 1, c.file);
        // An empty reason string marks a case that must be stored.
        if (*c.reason) {
            EXPECT_TRUE(r.reason.startsWith(QString::fromUtf8(c.reason))) << r.reason.toStdString();
        } else {
            EXPECT_EQ(r.outcome, TPictureUpload::Outcome::Added) << c.file.toStdString() << r.reason.toStdString();
        }
    }
    // Two are stored: the link and the file at the limit.
    EXPECT_EQ(count(fx.db(), QStringLiteral("SELECT count(*) FROM TpZl WHERE TpID < 0")), 2);
}

// A picture whose data ends early or is corrupt is refused as a picture that
// cannot be read, and one too short for the size it declares is refused from
// its header; a genuine 8000 x 8000 progressive photograph is stored.
TEST(PictureUpload, CutAndCorruptPicturesAreRefused)
{
    using CraftedJpeg::Declaring;
    using CraftedJpeg::HeaderOnly;
    TBudgetFixture fx;
    Files files;
    Messages messages;
    QStringList chosen;
    // Each flaw is tried on a baseline and on a progressive JPEG.
    for (const bool progressive : {false, true}) {
        const QByteArray jpeg = CraftedJpeg::Photo({640, 480}, progressive, 24);
        const QString kind = progressive ? QStringLiteral("p") : QStringLiteral("b");
        // Four flaws: the header alone, the first three quarters, a header claiming 8000 x 8000
        // without its data, and a whole 640 x 480 file claiming 8000 x 8000 cut at 100000 bytes.
        chosen << files.write(kind + QStringLiteral("-header.jpg"), HeaderOnly(jpeg))
               << files.write(kind + QStringLiteral("-cut.jpg"), jpeg.left(jpeg.size() * 3 / 4))
               << files.write(kind + QStringLiteral("-8000.jpg"), Declaring(HeaderOnly(jpeg), {8000, 8000}))
               << files.write(kind + QStringLiteral("-8000-cut.jpg"), Declaring(jpeg, {8000, 8000}).left(100000));
    }
    const QByteArray bmp = pictureBytes(1, {300, 200});
    const QByteArray runs = CraftedBmp::Rle8({300, 200});
    // A BMP short by its last byte, a run-length BMP cut in half, and one holding only 100 bytes
    // of runs after its 14-byte file header, 40-byte info header and 1024-byte palette of 256
    // four-byte entries.
    chosen << files.write(QStringLiteral("cut.bmp"), bmp.left(bmp.size() - 1))
           << files.write(QStringLiteral("runs-half.bmp"), runs.left(runs.size() / 2))
           << files.write(QStringLiteral("runs-100.bmp"), runs.left(14 + 40 + 1024 + 100));
    for (const QString &file : chosen) {
        const TPictureUpload::Result r = TPictureUpload::ImportPictureFile(fx.db(), 1, file);
        EXPECT_EQ(int(r.outcome), int(TPictureUpload::Outcome::Refused)) << file.toStdString();
        EXPECT_TRUE(r.reason.startsWith(file.endsWith(QLatin1String(".bmp")) ? QStringLiteral("BMP 图片无法解码")
                                                                            : QStringLiteral("JPEG 图片无法解码")))
            << file.toStdString() << ": " << r.reason.toStdString();
    }
    // Through UploadFiles each refusal is said as a box whose text comes from RefusalText, and
    // none of the files is stored.
    EXPECT_EQ(TPictureUpload::UploadFiles(fx.db(), 1, chosen.mid(0, 2)), 0);
    EXPECT_EQ(messages.texts, (QStringList{TPictureUpload::RefusalText(chosen[0], QStringLiteral("JPEG 图片无法解码")),
                                           TPictureUpload::RefusalText(chosen[1], QStringLiteral("JPEG 图片无法解码"))}));
    EXPECT_EQ(count(fx.db(), QStringLiteral("SELECT count(*) FROM TpZl")), 0);

    // A real progressive photograph of the size the cut files only claimed is stored, with a 140 x
    // 140 thumbnail.
    const QString photo = files.write(QStringLiteral("photo.jpg"), CraftedJpeg::Photo({8000, 8000}, true, 40));
    const TPictureUpload::Result r = TPictureUpload::ImportPictureFile(fx.db(), 1, photo);
    EXPECT_EQ(int(r.outcome), int(TPictureUpload::Outcome::Added)) << r.reason.toStdString();
    EXPECT_EQ(QImage::fromData(r.item.SxTp).size(), QSize(140, 140));
    // Whole BMPs of the other forms are stored: rows in runs, rows top down.
    QImage image(300, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (const auto &[name, bytes] : {std::pair{"runs.bmp", runs}, std::pair{"top-down.bmp", CraftedBmp::TopDown(image)}}) {
        const TPictureUpload::Result whole =
            TPictureUpload::ImportPictureFile(fx.db(), 1, files.write(QString::fromLatin1(name), bytes));
        EXPECT_EQ(int(whole.outcome), int(TPictureUpload::Outcome::Added)) << name << ": " << whole.reason.toStdString();
        // 300 x 200 scales to 140 wide and 200 x 140 / 300 = 93.3 high, kept as 93.
        EXPECT_EQ(QImage::fromData(whole.item.SxTp).size(), QSize(140, 93)) << name;
    }
}

// Genuine BMPs of 8 bits or fewer inside the picture limits, larger than
// Qt's reader takes unless its allocation limit is raised, are stored whole,
// with a thumbnail of their rows: dark on the left, light on the right.
TEST(PictureUpload, LargeBmpsOfFewBitsAreStored)
{
    TBudgetFixture fx;
    Files files;
    for (const CraftedBmp::LargeCase &c : CraftedBmp::Large()) {
        SCOPED_TRACE(c.name());
        const QByteArray bytes = c.bytes();
        const TPictureUpload::Result r =
            TPictureUpload::ImportPictureFile(fx.db(), 1, files.write(QStringLiteral("large.bmp"), bytes));
        ASSERT_EQ(int(r.outcome), int(TPictureUpload::Outcome::Added)) << r.reason.toStdString();
        const QImage thumb = QImage::fromData(r.item.SxTp, "BMP");
        ASSERT_EQ(thumb.size(), QSize(140, 140));
        // A column near the left of the thumbnail must be darker than one near the right, so the
        // rows were read and not only the header.
        EXPECT_LT(qGray(thumb.pixel(10, 70)), qGray(thumb.pixel(130, 70)));
    }
    EXPECT_EQ(count(fx.db(), QStringLiteral("SELECT count(*) FROM TpZl WHERE TpID < 0")), int(CraftedBmp::Large().size()));
}

TEST(PictureUpload, AFailureEndsTheUploadWithTheFilesBeforeItStored)
{
    // The files go in one transaction; a failure on the third keeps the first
    // two, and the refusal met before it is still said.
    TBudgetFixture fx;
    Files files;
    Messages messages;
    const QStringList chosen = {files.write(QStringLiteral("A.jpg"), pictureBytes(2, {300, 200}, 1)),
                                files.write(QStringLiteral("C.gif"), QByteArray("GIF89a")),
                                files.write(QStringLiteral("B.jpg"), pictureBytes(2, {300, 200}, 2)),
                                files.write(QStringLiteral("D.jpg"), pictureBytes(2, {300, 200}, 3))};
    QStringList reported;
    {
        // The third insert into KhTp fails: A is first, the GIF inserts nothing, B is second, so
        // D's fails.
        TFailureInjection fail(fx.db(), {QStringLiteral("KhTp")}, 3, TFailureInjection::Insert);
        EXPECT_THROW(TPictureUpload::UploadFiles(fx.db(), 1, chosen, [&](const TTpItem &item) { reported << item.TpMc; }),
                     DbError);
    }
    // A and B were reported before the failure and stay stored, and no transaction is left open.
    EXPECT_EQ(reported, (QStringList{QStringLiteral("A.jpg"), QStringLiteral("B.jpg")}));
    EXPECT_FALSE(fx.db().inTransaction());
    EXPECT_EQ(count(fx.db(), QStringLiteral("SELECT count(*) FROM TpZl")), 2);
    EXPECT_EQ(count(fx.db(), QStringLiteral("SELECT count(*) FROM KhTp")), 2);
    EXPECT_EQ(messages.texts, QStringList{QStringLiteral("不支持该图片类型！")});
}

// An upload that meets a full or failing disk ends with the disk's own
// message, never with a commit of a transaction the database has undone. The
// favourites it reported are what is stored, on the same connection and on a
// new one, the file stays whole, and the next upload on that connection
// stores the rest.
TEST(PictureUpload, AFailingDiskEndsTheUploadWithItsOwnMessage)
{
    using File = TDiskFaults::File;
    using Kind = TDiskFaults::Kind;
    TDiskFaults faults;
    Files files;
    QStringList chosen;
    for (int i = 1; i <= 4; ++i)
        chosen << files.write(QStringLiteral("P%1.bmp").arg(i), pictureBytes(1, {300, 200}, i));
    const auto storedNames = [](const Database &db) {
        QStringList names;
        const DbResult r =
            db.query(QStringLiteral("SELECT A.TpMc FROM KhTp A JOIN TpZl B ON A.KhTp = B.TpID ORDER BY A.PxBh"));
        for (const QVariantList &row : r.rows())
            names << row[0].toString();
        return names;
    };
    int writes[2], syncs[2];
    {
        TBudgetFixture fx;
        // A clean upload of the four files is counted first, giving the number of writes and syncs
        // per file for each plan to aim at.
        faults.Count();
        ASSERT_EQ(TPictureUpload::UploadFiles(fx.db(), 1, chosen), 4);
        for (File f : {File::Database, File::Journal}) {
            writes[int(f)] = faults.Writes(f);
            syncs[int(f)] = faults.Syncs(f);
        }
    }
    // More than four database writes let the plans pick an early write as well as the last.
    ASSERT_GT(writes[int(File::Database)], 4);
    const struct
    {
        File file;
        Kind kind;
        // Which write or sync fails, counting from 1.
        int nth; // 0: the last
        // Whether later writes or syncs go on failing after the first one does.
        bool persists;
    } plans[] = {
        {File::Database, Kind::NoSpace, 1, true},
        {File::Database, Kind::NoSpace, 2, false},
        {File::Database, Kind::ShortWrite, 0, true},
        {File::Database, Kind::SyncFails, 1, false},
        {File::Database, Kind::SyncFails, 0, true},
        {File::Journal, Kind::NoSpace, 1, false},
        {File::Journal, Kind::ShortWrite, 0, true},
        {File::Journal, Kind::SyncFails, 1, true},
    };
    for (const auto &plan : plans) {
        const int count = plan.kind == Kind::SyncFails ? syncs[int(plan.file)] : writes[int(plan.file)];
        const int nth = plan.nth ? plan.nth : count;
        SCOPED_TRACE(testing::Message() << "file " << int(plan.file) << " kind " << int(plan.kind) << " nth " << nth);
        // A plan aimed past what the clean run did would never fail, so it is skipped.
        if (count == 0 || nth > count)
            continue;
        TBudgetFixture fx;
        Messages messages;
        QStringList reported;
        faults.Arm({plan.file, plan.kind, nth, plan.persists});
        try {
            TPictureUpload::UploadFiles(fx.db(), 1, chosen, [&](const TTpItem &item) { reported << item.TpMc; });
            ADD_FAILURE() << "the upload went through";
        } catch (const DbError &e) {
            // A failed sync must report an I/O error, and every other plan a full disk, each
            // naming the database file.
            const int code = plan.kind == Kind::SyncFails ? DbError::kIoErr : DbError::kFull;
            EXPECT_EQ(e.message(), DbError::FromStatement(code, {}, fx.fileName()).message());
        }
        EXPECT_GT(faults.Failed(), 0);
        EXPECT_FALSE(fx.db().inTransaction());
        // Faults are cleared before checking, so the reads and the retry run on a sound disk.
        faults.Clear();
        EXPECT_EQ(storedNames(fx.db()), reported);
        {
            // A new connection must find the file intact and holding exactly the reported
            // favourites.
            Database other;
            other.open(fx.fileName(), QString());
            EXPECT_EQ(other.query(QStringLiteral("PRAGMA integrity_check")).field(0, 0).asText(), QStringLiteral("ok"));
            EXPECT_EQ(storedNames(other), reported);
        }
        // The retry on the first connection stores only what was not stored before: 4 minus those
        // reported.
        EXPECT_EQ(TPictureUpload::UploadFiles(fx.db(), 1, chosen), 4 - reported.size());
        EXPECT_EQ(storedNames(fx.db()).size(), 4);
        EXPECT_TRUE(messages.texts.isEmpty());
    }
}

// The same on a real disk that fills up (a tmpfs only root may mount).
TEST(PictureUpload, ARealFullDiskIsSaidAsSuch)
{
    QTemporaryDir mountPoint;
    // A 2 MiB tmpfs; the test is skipped where it cannot be mounted.
    TSmallDisk disk(mountPoint.path(), qint64(2) * 1024 * 1024);
    if (!disk.Mounted())
        GTEST_SKIP() << "no tmpfs may be mounted here";
    TSqlExtensions::Register();
    const QString file = QDir(mountPoint.path()).filePath(QStringLiteral("Rezavuvir.dat"));
    Database::createFile(file, QString());
    Database db;
    db.open(file, QString());
    TSchema::Create(db);
    // The rest of the disk taken but for a little.
    const QString filler = QDir(mountPoint.path()).filePath(QStringLiteral("filler"));
    {
        QFile f(filler);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        const QByteArray block(4096, 'x');
        // Blocks are written until a write or flush falls short, which leaves the disk full.
        while (f.write(block) == block.size() && f.flush()) {
        }
        f.close();
        // Freeing 96 KiB leaves a little room, so the upload starts but runs out partway.
        ASSERT_TRUE(f.resize(f.size() - qint64(96) * 1024));
    }
    Files files;
    Messages messages;
    QStringList chosen;
    for (int i = 1; i <= 3; ++i)
        chosen << files.write(QStringLiteral("P%1.bmp").arg(i), pictureBytes(1, {300, 200}, i));
    QStringList reported;
    try {
        TPictureUpload::UploadFiles(db, 1, chosen, [&](const TTpItem &item) { reported << item.TpMc; });
        ADD_FAILURE() << "the upload went through";
    } catch (const DbError &e) {
        EXPECT_EQ(e.message(), DbError::FromStatement(DbError::kFull, {}, file).message());
    }
    EXPECT_FALSE(db.inTransaction());
    EXPECT_EQ(count(db, QStringLiteral("SELECT count(*) FROM KhTp")), reported.size());
    EXPECT_EQ(count(db, QStringLiteral("SELECT count(*) FROM TpZl")), reported.size());
    // Room made, the same connection stores the rest; the file is whole.
    ASSERT_TRUE(QFile::remove(filler));
    EXPECT_EQ(TPictureUpload::UploadFiles(db, 1, chosen), 3 - reported.size());
    EXPECT_EQ(db.query(QStringLiteral("PRAGMA integrity_check")).field(0, 0).asText(), QStringLiteral("ok"));
    EXPECT_TRUE(messages.texts.isEmpty());
}

TEST(PictureUpload, RemovalKeepsAPictureAnotherCustomerNames)
{
    TBudgetFixture fx;
    // Picture -1 is a favourite of customers 1 and 2, -2 of customer 1 only, and library picture 3
    // of customer 1.
    fx.Picture(-1, QStringLiteral("共用"), 2, pictureBytes(2, {64, 64}))
        .Picture(-2, QStringLiteral("独用"), 2, pictureBytes(2, {64, 64}, 1))
        .Picture(3, QStringLiteral("库图"), 2, pictureBytes(2, {64, 64}, 2))
        .Favourite(1, -1, 1)
        .Favourite(2, -1, 2)
        .Favourite(1, -2, 3)
        .Favourite(1, 3, 4);
    for (int id : {-1, -2, 3})
        TKhFavouritePictures::Remove(fx.db(), 1, id);
    EXPECT_EQ(count(fx.db(), QStringLiteral("SELECT count(*) FROM KhTp WHERE KhID = 1")), 0);
    const DbResult left = fx.db().query(QStringLiteral("SELECT TpID FROM TpZl ORDER BY TpID"));
    // -2 is deleted because no one else names it; -1 stays for customer 2, and the library picture
    // is never deleted.
    EXPECT_EQ(left.rows(), (std::vector<QVariantList>{{-1}, {3}}));
    // A highlight favourite of another customer keeps the picture too.
    fx.db().exec(QStringLiteral("INSERT INTO KhLdTp (KhID, LdTp, TpMc, LdSm, PxBh) VALUES (2, -1, 'x', 0, 1)"));
    TKhFavouritePictures::Remove(fx.db(), 2, -1);
    EXPECT_EQ(count(fx.db(), QStringLiteral("SELECT count(*) FROM TpZl WHERE TpID = -1")), 1);
    TKhFavouritePictures::RemoveHighlight(fx.db(), 2, -1);
    EXPECT_EQ(count(fx.db(), QStringLiteral("SELECT count(*) FROM TpZl WHERE TpID = -1")), 0);
}

TEST(PictureUpload, MutatedPicturesAreStoredWholeOrRefused)
{
    TBudgetFixture fx;
    Files files;
    // A fixed seed makes every run mutate the same bytes, so a failure can be repeated.
    const unsigned seed = 20260309;
    MutationFuzz fuzz(seed);
    // A BMP, then JPEGs in turn: a small one, a photograph of baseline and
    // one of progressive scans.
    const QByteArray seeds[] = {pictureBytes(1, {48, 32}, 4), pictureBytes(2, {64, 48}, 5),
                                CraftedJpeg::Photo({200, 150}, false, 24), CraftedJpeg::Photo({200, 150}, true, 24)};
    int stored = 0;
    FuzzCases(seed, 240, [&](int i) {
        // Odd and even cases alternate BMP and JPEG. JPEG seeds cycle by (i / 2) % 3: i = 1, 3, 5
        // take seeds 1, 2, 3.
        const int kind = 1 + i % 2;
        const QByteArray bytes = fuzz.mutate(kind == 1 ? seeds[0] : seeds[1 + (i / 2) % 3]);
        const QString file = files.write(QStringLiteral("m%1.%2").arg(i).arg(kind == 1 ? "bmp" : "jpg"), bytes);
        const TPictureUpload::Result r = TPictureUpload::ImportPictureFile(fx.db(), 1, file);
        // The extension is always .bmp or .jpg, so a file can only be stored or refused, never
        // unsupported.
        ASSERT_NE(int(r.outcome), int(TPictureUpload::Outcome::Unsupported));
        // Each file name is unique, so a stored file must give exactly one favourite row.
        const int rows = count(fx.db(), QStringLiteral("SELECT count(*) FROM KhTp WHERE TpMc = ?"), {r.item.TpMc});
        if (r.outcome == TPictureUpload::Outcome::Added) {
            ++stored;
            EXPECT_EQ(rows, 1);
            EXPECT_FALSE(QImage::fromData(r.item.SxTp).isNull());
        } else {
            EXPECT_FALSE(r.reason.isEmpty());
        }
    });
    // Totals equal to the stored count show that a refused file leaves no rows.
    EXPECT_EQ(count(fx.db(), QStringLiteral("SELECT count(*) FROM KhTp")), stored);
    EXPECT_EQ(count(fx.db(), QStringLiteral("SELECT count(*) FROM TpZl")), stored);
    RecordProperty("stored", stored); // of FuzzRounds(240), in --gtest_output
}
