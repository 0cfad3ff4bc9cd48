// The customer budget window (offscreen) opened until its first paint, on a
// budget of 2,000 items x 10 lines and on one of 20,000 items, each with 200
// favourite pictures. Floor, same file and run: what the first paint cannot do
// without, done bare: the section list, the first section's items and lines,
// one SQL pass over every line for the total (SQLite's own arithmetic), the
// favourites' rows and decoding the thumbnails the window shows, plus painting
// the loaded window once. Prints both ratios (target <= 2) and the growth
// (target <= 11x).
#include "BudgXmFrame.h"
#include "DataMod.h"
#include "Database.h"
#include "KhBudgForm.h"
#include "LargeBudget.h"
#include "PaintWatch.h"
#include "SkinMessage.h"
#include "TpListFrame.h"
#include "Transaction.h"
#include "uPubDefine.h"
#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QTabBar>
#include <QTemporaryDir>
#include <cstdio>

namespace {

constexpr int kFavourites = 200;
constexpr int kSmall = LargeBudget::kCustomer;
constexpr int kLarge = 2;

QByteArray thumbnail(int i)
{
    QImage image(140, 105, QImage::Format_RGB32);
    image.fill(QColor::fromHsv((i * 37) % 360, 120, 200));
    QPainter p(&image);
    p.setPen(Qt::black);
    p.drawText(image.rect(), Qt::AlignCenter, QString::number(i));
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    return bytes;
}

void addFavourites(const Database &db)
{
    Transaction t(db);
    for (int i = 1; i <= kFavourites; ++i) {
        const QByteArray bytes = thumbnail(i);
        db.exec(QStringLiteral("INSERT INTO TpZl (TpID, TpMc, TpLx, YsTp, YsTpDx, SxTp, SxTpDx, TpMl, PxBh)"
                               " VALUES (?, ?, 2, ?, ?, ?, ?, 0, 0)"),
                {i, QStringLiteral("收藏图片%1").arg(i), bytes, bytes.size(), bytes, bytes.size()});
        for (int kh : {kSmall, kLarge})
            db.exec(QStringLiteral("INSERT INTO KhTp (KhID, KhTp, TpMc, PxBh) VALUES (?, ?, ?, ?)"),
                    {kh, i, QStringLiteral("收藏图片%1").arg(i), i});
    }
    t.commit();
}

// What the first paint cannot do without, done bare: the rows it lists, the
// total of every line and the thumbnails it shows.
qint64 floorScan(const Database &db, int khId, int visibleTiles)
{
    qint64 n = db.query(QStringLiteral("SELECT * FROM KhYsFxGc WHERE KhID = ? ORDER BY PxBh"), {khId}).recordCount();
    n += db.query(QStringLiteral("SELECT * FROM KhYsXm WHERE KhID = ? AND FxID = 1 ORDER BY PxBh"), {khId})
             .recordCount();
    n += db.query(QStringLiteral("SELECT XmID, ClSx, ClDj, ClSl, ClZk FROM KhYsXmCl WHERE KhID = ? AND FxID = 1"), {khId})
             .recordCount();
    n += db.query(QStringLiteral("SELECT sum(X.XmGcl * L.ClDj * L.ClSl * L.ClZk) FROM KhYsXm X CROSS JOIN KhYsXmCl L"
                                 " ON L.KhID = X.KhID AND L.FxID = X.FxID AND L.XmID = X.XmID WHERE X.KhID = ?"),
                  {khId})
             .recordCount();
    const DbResult pictures = db.query(QStringLiteral("SELECT A.TpMc, B.TpID, B.TpLx, B.SxTp FROM KhTp A"
                                                      " JOIN TpZl B ON A.KhTp = B.TpID WHERE A.KhID = ?"
                                                      " ORDER BY A.PxBh DESC"),
                                       {khId});
    for (int i = 0; i < std::min(visibleTiles, pictures.recordCount()); ++i)
        n += QImage::fromData(pictures.field(i, 3).asBlob(), "JPEG").width() > 0;
    return n;
}

int madeTiles(const TTpListFrame &tiles)
{
    int n = 0;
    for (int i = 0; i < tiles.Count(); ++i)
        n += tiles.Tiles().FrameAt(i) != nullptr;
    return n;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    qputenv("REZAVUVIR_DATA_DIR", dir.path().toLocal8Bit());
    {
        Database db;
        LargeBudget::Create(db, uPubDefine::DatabaseFile());
        LargeBudget::Fill(db, LargeBudget::kLargeItemsPerSection, kLarge);
        addFavourites(db);
    }
    uPubDefine::DatabasePassword = QStringLiteral("bench-key");
    SkinMessage::setInterceptor([](const SkinMessage::Request &r) {
        std::fprintf(stderr, "message: %s\n", qPrintable(r.text));
        return SkinMessage::mrOk;
    });
    DM = new TDM;
    if (!DM->ACon.isOpen()) {
        std::fprintf(stderr, "the database did not open\n");
        return 1;
    }
    TKhBudgForm form;
    PaintWatch watch;
    form.installEventFilter(&watch);
    const auto open = [&](int khId) {
        form.hide();
        watch.painted = false;
        form.OpenCustomerBudget(khId);
        watch.wait();
    };
    int visible = 0;
    for (int kh : {kSmall, kLarge}) {
        open(kh);
        if (form.BudgXmFrame1->TbcXm->count() != LargeBudget::kSections || form.TpListFrame1->Count() != kFavourites) {
            std::fprintf(stderr, "the window did not load whole\n");
            return 1;
        }
        visible = std::max(visible, madeTiles(*form.TpListFrame1));
        floorScan(DM->ACon, kh, visible);
    }
    LargeBudget::Rounds rounds;
    const size_t small = rounds.add([&] { open(kSmall); });
    // Any window showing the same pays for painting it once.
    const size_t smallFloor = rounds.add([&] {
        floorScan(DM->ACon, kSmall, visible);
        form.grab();
    });
    const size_t large = rounds.add([&] { open(kLarge); });
    const size_t largeFloor = rounds.add([&] {
        floorScan(DM->ACon, kLarge, visible);
        form.grab();
    });
    rounds.run(7);
    std::printf("customer budget window to its first paint, %d x %d lines, %d favourites (%d tiles shown)\n",
                LargeBudget::kSections, LargeBudget::kLinesPerItem, kFavourites, visible);
    const auto line = [&](int items, size_t ours, size_t floor) {
        std::printf("  %6d items: %8.2f ms, floor %8.2f ms, ratio %.2f (target <= 2)\n", items, rounds.best(ours),
                    rounds.best(floor), rounds.best(ours) / rounds.best(floor));
    };
    line(LargeBudget::kSections * LargeBudget::kItemsPerSection, small, smallFloor);
    line(LargeBudget::kSections * LargeBudget::kLargeItemsPerSection, large, largeFloor);
    LargeBudget::PrintGrowth("  growth", rounds.best(small), rounds.best(large));
    form.hide();
    delete DM;
    DM = nullptr;
    return 0;
}
