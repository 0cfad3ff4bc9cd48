// The customer windows against their floors, measured in the same run:
// - the customer tree over 20,000 customers (its years and months; a month's
//   customers are read when it is opened, printed apart) against a bare scan
//   of KhZl;
// - the favourites window over 1,000 favourites, opened until its first
//   paint, against a window of the same size with a list view over the same
//   rows whose model decodes a thumbnail only when the view shows it;
// - uploading 20 pictures of 4000 x 3000 against reading each file, decoding
//   it straight at the thumbnail's size (libjpeg's scaled decode), encoding
//   the thumbnail and storing both in one transaction.
// Prints each time and its ratio (targets: 2, 2 and 1.3).
#include "DataMod.h"
#include "Database.h"
#include "KhGlForm.h"
#include "LargeBudget.h"
#include "PaintWatch.h"
#include "MyFavoritForm.h"
#include "PictureUpload.h"
#include "Schema.h"
#include "SqlExtensions.h"
#include "TpListFrame.h"
#include "Transaction.h"
#include "uPubDefine.h"
#include "uPubutils.h"
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QAbstractListModel>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QListView>
#include <QPixmap>
#include <QVBoxLayout>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <cstdio>

namespace {

constexpr int kCustomers = 20000;
constexpr int kFavourites = 1000;
constexpr int kUploads = 20;
constexpr int kFavouriteCustomer = 1;

QByteArray encoded(const QImage &image, const char *format, int quality = -1)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, quality);
    return bytes;
}

void buildDatabase()
{
    Database db;
    Database::createFile(uPubDefine::DatabaseFile(), uPubDefine::DatabasePassword);
    db.open(uPubDefine::DatabaseFile(), uPubDefine::DatabasePassword);
    TSchema::Create(db);
    Transaction t(db);
    // Ten customers a day from the start of 2021.
    const QDateTime start(QDate(2021, 1, 1), QTime(9, 0));
    for (int i = 0; i < kCustomers; ++i) {
        const QDateTime when = start.addDays(i / 10).addSecs(qint64(i % 10) * 1800);
        db.exec(QStringLiteral("INSERT INTO KhZl (KhDm, KhXm, KhDh, KhDz, DjSj, XzBz, ScBz) VALUES (?, ?, ?, ?, ?, 0, ?)"),
                {when.toString(QStringLiteral("yyyyMMdd")) + QString::number(i % 10 + 1).rightJustified(4, QLatin1Char('0')),
                 QStringLiteral("客户%1").arg(i), QStringLiteral("1380000%1").arg(i), QStringLiteral("某市某路%1号").arg(i),
                 TCustomerRecords::StoredTime(when), i % 50 == 0 ? 1 : 0});
    }
    for (int i = 1; i <= kFavourites; ++i) {
        QImage thumb(140, 105, QImage::Format_RGB32);
        thumb.fill(QColor::fromHsv(i * 37 % 360, 80, 220));
        QPainter(&thumb).fillRect(20 + i % 60, 30, 50, 40, QColor::fromHsv(i * 71 % 360, 160, 120));
        const QByteArray bytes = uPubutils::EncodePicture(thumb, 2);
        db.exec(QStringLiteral("INSERT INTO TpZl (TpID, TpMc, TpLx, YsTp, SxTp, YsTpDx, SxTpDx, TpMl, PxBh)"
                               " VALUES (?, ?, 2, ?, ?, ?, ?, 0, 0)"),
                {-i, QStringLiteral("我的图片%1.jpg").arg(i), bytes, bytes, bytes.size(), bytes.size()});
        db.exec(QStringLiteral("INSERT INTO KhTp (KhID, KhTp, TpMc, PxBh) VALUES (?, ?, ?, ?)"),
                {kFavouriteCustomer, -i, QStringLiteral("我的图片%1.jpg").arg(i), i});
    }
    t.commit();
}

// Photographs of 4000 x 3000: a smooth scene with fine noise, so the files
// have a camera's size; each differs in a corner, so none is reused.
QStringList writePhotos(const QString &dir)
{
    QImage base(4000, 3000, QImage::Format_RGB32);
    QRandomGenerator rng(24);
    for (int y = 0; y < base.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(base.scanLine(y));
        for (int x = 0; x < base.width(); ++x) {
            const int n = int(rng.bounded(24));
            line[x] = qRgb(150 + x / 40 % 80 + n, 120 + y / 30 % 90 + n, 100 + (x + y) / 70 % 60 + n);
        }
    }
    QStringList files;
    for (int i = 0; i < kUploads; ++i) {
        QImage photo = base;
        QPainter(&photo).fillRect(0, 0, 64, 64, QColor::fromHsv(i * 17 % 360, 200, 200));
        const QString file = QDir(dir).filePath(QStringLiteral("照片%1.jpg").arg(i + 1));
        QFile f(file);
        f.open(QIODevice::WriteOnly);
        f.write(encoded(photo, "JPEG", 90));
        files << file;
    }
    return files;
}

// The favourites floor's model: names and thumbnail bytes, each thumbnail
// decoded the first time the view asks for it.
class LazyThumbnails : public QAbstractListModel
{
public:
    void reset(const DbResult &rows)
    {
        beginResetModel();
        m_rows = rows.rows();
        m_icons.assign(m_rows.size(), QIcon());
        endResetModel();
    }
    int rowCount(const QModelIndex &parent) const override { return parent.isValid() ? 0 : int(m_rows.size()); }
    QVariant data(const QModelIndex &index, int role) const override
    {
        const size_t row = size_t(index.row());
        if (role == Qt::DisplayRole)
            return m_rows[row][0];
        if (role != Qt::DecorationRole)
            return QVariant();
        if (m_icons[row].isNull())
            m_icons[row] = QIcon(QPixmap::fromImage(QImage::fromData(m_rows[row][3].toByteArray())));
        return m_icons[row];
    }

private:
    std::vector<QVariantList> m_rows;
    mutable std::vector<QIcon> m_icons;
};

void report(const char *what, double ours, double floor, double target)
{
    std::printf("%-34s %9.1f ms   floor %9.1f ms   ratio %.2f (target <= %.1f)\n", what, ours, floor, ours / floor,
                target);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QTemporaryDir dir;
    qputenv("REZAVUVIR_DATA_DIR", dir.path().toLocal8Bit());
    uPubDefine::DatabasePassword = QStringLiteral("bench24");
    TSqlExtensions::Register();
    buildDatabase();
    DM = new TDM;
    const Database &db = DM->ACon;

    // The customer tree.
    TKhGlForm records;
    records.resize(900, 600);
    records.show();
    QApplication::processEvents();
    // Interleaved rounds: the machine's other work hits both alike.
    LargeBudget::Rounds treeRounds;
    const size_t treeRun = treeRounds.add([&] {
        records.LoadCustomerTree();
        QApplication::processEvents();
    });
    const size_t treeFloorRun = treeRounds.add([&] {
        qint64 n = 0;
        const DbResult r = db.query(QStringLiteral("SELECT KhID, KhDm, KhXm, KhDh, KhDz, DjSj, XzBz, YcSm, RzSm FROM KhZl"
                                                   " WHERE ScBz = 0 OR ScBz IS NULL ORDER BY DjSj, KhDm"));
        for (const QVariantList &row : r.rows())
            n += row[1].toString().size() + row[2].toString().size() + row[5].toString().size();
        if (n == 0)
            std::printf("no customers\n");
    });
    treeRounds.run(5);
    const double tree = treeRounds.best(treeRun), treeFloor = treeRounds.best(treeFloorRun);
    report("customer tree (20,000)", tree, treeFloor, 2.0);
    if (qEnvironmentVariableIsSet("BENCH_DETAIL"))
        std::printf("  of which the months read: %.1f ms\n",
                    LargeBudget::BestOf(3, [&] { TCustomerRecords::LiveMonths(db); }));
    // Opening a month reads its customers (about 300 here).
    QTreeWidgetItem *lastYear = records.TvKhZl->topLevelItem(0)->child(
        records.TvKhZl->topLevelItem(0)->childCount() - 1);
    std::printf("  opening a month: %.1f ms\n", LargeBudget::BestOf(1, [&] {
                    lastYear->setExpanded(true);
                    lastYear->child(0)->setExpanded(true);
                    QApplication::processEvents();
                }));
    records.hide();

    // The favourites window, to its first paint.
    TMyFavoritForm favourites;
    favourites.resize(900, 640);
    PaintWatch favouritesPainted;
    favourites.installEventFilter(&favouritesPainted);
    QWidget floorWindow;
    floorWindow.resize(favourites.size());
    auto *floorView = new QListView(&floorWindow);
    floorView->setViewMode(QListView::IconMode);
    floorView->setIconSize(QSize(140, 105));
    floorView->setGridSize(QSize(150, 129));
    floorView->setUniformItemSizes(true);
    floorView->setResizeMode(QListView::Adjust);
    LazyThumbnails floorModel;
    floorView->setModel(&floorModel);
    (new QVBoxLayout(&floorWindow))->addWidget(floorView);
    PaintWatch floorPainted;
    floorWindow.installEventFilter(&floorPainted);
    LargeBudget::Rounds rounds;
    const size_t grid = rounds.add([&] {
        favourites.hide();
        favouritesPainted.painted = false;
        favourites.OpenForCustomer(kFavouriteCustomer);
        favouritesPainted.wait();
    });
    const size_t gridFloor = rounds.add([&] {
        floorWindow.hide();
        floorPainted.painted = false;
        floorModel.reset(db.query(QStringLiteral("SELECT A.TpMc, B.TpID, B.TpLx, B.SxTp FROM KhTp AS A, TpZl AS B"
                                                 " WHERE A.KhTp = B.TpID AND A.KhID = ? ORDER BY A.PxBh DESC"),
                                  {kFavouriteCustomer}));
        floorWindow.show();
        floorPainted.wait();
    });
    rounds.run(5);
    report("favourites window (1,000)", rounds.best(grid), rounds.best(gridFloor), 2.0);
    favourites.hide();
    floorWindow.hide();

    // The upload: each photo once for a new customer, so every run stores.
    const QStringList photos = writePhotos(dir.path());
    double upload = 1e300;
    for (int run = 0; run < 2; ++run) {
        // Each run stores afresh: the earlier run's rows go first, untimed.
        db.exec(QStringLiteral("DELETE FROM KhTp WHERE KhID = 2"));
        db.exec(QStringLiteral("DELETE FROM TpZl WHERE TpID < ?"), {-kFavourites});
        upload = std::min(upload, LargeBudget::BestOf(1, [&] {
                              if (TPictureUpload::UploadFiles(db, 2, photos) != kUploads)
                                  std::printf("an upload was refused\n");
                          }));
    }
    // The floor stores the same: each file whole and its thumbnail, in one
    // transaction, into a table of the same database.
    db.execScript(QStringLiteral("CREATE TABLE FloorPictures (Name TEXT, Full BLOB, Thumb BLOB);"));
    double uploadFloor = 1e300;
    for (int run = 0; run < 2; ++run) {
        db.exec(QStringLiteral("DELETE FROM FloorPictures"));
        uploadFloor = std::min(uploadFloor, LargeBudget::BestOf(1, [&] {
            Transaction t(db);
            for (const QString &file : photos) {
                QFile f(file);
                f.open(QIODevice::ReadOnly);
                QByteArray bytes = f.readAll();
                QBuffer buffer(&bytes);
                buffer.open(QIODevice::ReadOnly);
                QImageReader reader(&buffer, "jpeg");
                const QSize size = reader.size();
                reader.setScaledSize(QSize(140, 140 * size.height() / size.width()));
                reader.setQuality(100);
                const QByteArray thumb = encoded(reader.read(), "JPEG");
                db.exec(QStringLiteral("INSERT INTO FloorPictures VALUES (?, ?, ?)"), {file, bytes, thumb});
            }
            t.commit();
        }));
    }
    report("upload (20 of 4000 x 3000)", upload, uploadFloor, 1.3);

    delete DM;
    DM = nullptr;
    return 0;
}
