// The customer budget window (offscreen) opened on the 2,000-item x 10-line
// budget with 200 favourite pictures, until its first paint. Floor, same file
// and run: a bare scan of the section list and the first section's items and
// lines, plus decoding the 200 thumbnails. Prints the ratio (target <= 2).
#include "BudgXmFrame.h"
#include "DataMod.h"
#include "Database.h"
#include "KhBudgForm.h"
#include "LargeBudget.h"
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
        db.exec(QStringLiteral("INSERT INTO KhTp (KhID, KhTp, TpMc, PxBh) VALUES (?, ?, ?, ?)"),
                {LargeBudget::kCustomer, i, QStringLiteral("收藏图片%1").arg(i), i});
    }
    t.commit();
}

// What opening the window cannot do without: the rows it lists and the
// thumbnails it shows.
qint64 floorScan(const Database &db)
{
    qint64 n = db.query(QStringLiteral("SELECT * FROM KhYsFxGc WHERE KhID = ? ORDER BY PxBh"), {LargeBudget::kCustomer})
                   .recordCount();
    n += db.query(QStringLiteral("SELECT * FROM KhYsXm WHERE KhID = ? AND FxID = 1 ORDER BY PxBh"),
                  {LargeBudget::kCustomer})
             .recordCount();
    n += db.query(QStringLiteral("SELECT XmID, ClSx, ClDj, ClSl, ClZk FROM KhYsXmCl WHERE KhID = ? AND FxID = 1"),
                  {LargeBudget::kCustomer})
             .recordCount();
    const DbResult pictures = db.query(QStringLiteral("SELECT B.SxTp FROM KhTp A JOIN TpZl B ON A.KhTp = B.TpID"
                                                      " WHERE A.KhID = ? ORDER BY A.PxBh DESC"),
                                       {LargeBudget::kCustomer});
    for (int i = 0; i < pictures.recordCount(); ++i)
        n += QImage::fromData(pictures.field(i, 0).asBlob(), "JPEG").width() > 0;
    return n;
}

class PaintWatch : public QObject
{
public:
    bool painted = false;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            painted = true;
        return false;
    }
};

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
    const auto open = [&] {
        form.hide();
        watch.painted = false;
        form.OpenCustomerBudget(LargeBudget::kCustomer);
        while (!watch.painted)
            QApplication::processEvents();
    };
    open();
    if (form.BudgXmFrame1->TbcXm->count() != LargeBudget::kSections || form.TpListFrame1->Count() != kFavourites) {
        std::fprintf(stderr, "the window did not load whole\n");
        return 1;
    }
    floorScan(DM->ACon);
    const double opening = LargeBudget::BestOf(5, open);
    const double bare = LargeBudget::BestOf(5, [&] { floorScan(DM->ACon); });
    std::printf("customer budget of %d items x %d lines with %d favourites\n",
                LargeBudget::kSections * LargeBudget::kItemsPerSection, LargeBudget::kLinesPerItem, kFavourites);
    std::printf("  floor (sections, first section, thumbnails decoded): %.2f ms\n", bare);
    std::printf("  OpenCustomerBudget to the first paint: %.2f ms, ratio %.2f (target <= 2)\n", opening,
                opening / bare);
    form.hide();
    delete DM;
    DM = nullptr;
    return 0;
}
