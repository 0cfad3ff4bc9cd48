// A customer of 2,000 items x 10 lines and one of 20,000 items, each with 20
// own pictures of about 300 KB: times ExportKh, ImportKh and CopyKxYsToKh of a
// model budget of the same size (each into a customer without a budget;
// replacing one is timed apart), on the same disk in the same run, each
// against the floor of its own work:
// - export: SQLite's backup API copying a database that holds exactly those
//   rows (what the export writes is such a database);
// - import: the file's rows put into the same indexed tables of the same
//   library by bare INSERT ... SELECT statements from the attached file, in
//   one transaction (user pictures with new ids, favourites naming them);
// - copy: likewise from the model's tables.
// The backup figures stay printed for information. Prints the ratios
// (targets: export and copy <= 2, import <= 3) and each one's growth
// (target <= 11x).
#include "Database.h"
#include "Schema.h"
#include "LargeBudget.h"
#include "BudgetTransfer.h"
#include "BudgetFileFormat.h"
#include "uPubutils.h"
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>
#include <ctime>
#include <QElapsedTimer>
#include <sqlite3.h>

namespace {

using namespace LargeBudget;

constexpr int kPictures = 20;

// Wall and processor time of the fastest of several runs, in milliseconds.
struct Times
{
    double wall = 1e300, cpu = 1e300;
};
template <class F> Times best(int runs, F f)
{
    Times t;
    for (int i = 0; i < runs; ++i) {
        timespec c0, c1;
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &c0);
        QElapsedTimer w;
        w.start();
        f();
        const double wall = w.nsecsElapsed() / 1e6;
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &c1);
        t.wall = std::min(t.wall, wall);
        t.cpu = std::min(t.cpu, (c1.tv_sec - c0.tv_sec) * 1e3 + (c1.tv_nsec - c0.tv_nsec) / 1e6);
    }
    return t;
}

// A noisy photograph-like JPEG of about 300 KB, different for each n.
QByteArray photo(int n)
{
    QImage image(920, 690, QImage::Format_RGB32);
    QRandomGenerator rng(n);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int red = rng.bounded(256);
            const int blue = rng.bounded(256);
            line[x] = qRgb(red, (y * 2 + n) % 256, blue);
        }
    }
    return uPubutils::EncodePicture(image, 2);
}

// Own pictures -first..-(first + 19) for customer khId, and model kxId of
// category 1 holding the same budget.
void addPicturesAndModel(const Database &db, int khId, int first, int kxId)
{
    for (int i = first; i < first + kPictures; ++i) {
        const QByteArray full = photo(i);
        QByteArray thumb;
        uPubutils::ScaleJpegStreamToWidth(full, thumb, uPubutils::kThumbnailWidth);
        db.exec(QStringLiteral("INSERT INTO TpZl (TpID, TpMc, TpLx, YsTp, YsTpDx, SxTp, SxTpDx, TpMl, PxBh)"
                               " VALUES (?, ?, 2, ?, ?, ?, ?, 0, 0)"),
                {-i, QStringLiteral("照片%1.jpg").arg(i), full, full.size(), thumb, thumb.size()});
        db.exec(QStringLiteral("INSERT INTO KhTp (KhID, KhTp, TpMc, PxBh) VALUES (?, ?, ?, ?)"),
                {khId, -i, QStringLiteral("照片%1.jpg").arg(i), i});
    }
    // The model budget: the same rows as category 1, model kxId.
    db.exec(QStringLiteral("INSERT INTO KxYsFxGc SELECT 1, ?, FxID, FxMc, PxBh FROM KhYsFxGc WHERE KhID = ?"), {kxId, khId});
    db.exec(QStringLiteral("INSERT INTO KxYsXm (FlID, KxID, FxID, XmID, XmDm, XmMc, XmDw, XmBz, XmSm, XmGys, XmGcl, PxBh)"
                           " SELECT 1, ?, FxID, XmID, XmDm, XmMc, XmDw, XmBz, XmSm, XmGys, XmGcl, PxBh FROM KhYsXm"
                           " WHERE KhID = ?"),
            {kxId, khId});
    db.exec(QStringLiteral("INSERT INTO KxYsXmCl (FlID, KxID, FxID, XmID, ClID, ClMc, ClDj, ClZk, ClDw, ClPp, ClGg, ClCd,"
                           " ClSx, ClBz, ClTp, ClSm, ClGys, ClDl, ClSl, PxBh) SELECT 1, ?, FxID, XmID, ClID, ClMc, ClDj,"
                           " ClZk, ClDw, ClPp, ClGg, ClCd, ClSx, ClBz, ClTp, ClSm, ClGys, ClDl, ClSl, PxBh FROM KhYsXmCl"
                           " WHERE KhID = ?"),
            {kxId, khId});
}

// A main database that holds exactly the customer's rows (budget, favourites,
// own pictures), stored as the program stores them: encrypted, with the
// schema's indexes.
void extractCustomer(const Database &db, const QString &to, int khId)
{
    Database::createFile(to, QStringLiteral("bench-key"));
    Database out;
    out.open(to, QStringLiteral("bench-key"));
    TSchema::Create(out);
    out.close();
    // An attached file gets the cipher's default pages unless told.
    db.execScript(QStringLiteral("PRAGMA cipher_default_page_size = %1;").arg(Database::kPageSize));
    db.exec(QStringLiteral("ATTACH DATABASE ? AS floor KEY 'bench-key'"), {to});
    db.execScript(QStringLiteral(
        "BEGIN;"
        "INSERT INTO floor.TpZl SELECT * FROM TpZl WHERE TpID IN (SELECT KhTp FROM KhTp WHERE KhID = %1 AND KhTp < 0);"
        "INSERT INTO floor.KhTp SELECT * FROM KhTp WHERE KhID = %1;"
        "INSERT INTO floor.KhLdTp SELECT * FROM KhLdTp WHERE KhID = %1;"
        "INSERT INTO floor.KhYsFxGc SELECT * FROM KhYsFxGc WHERE KhID = %1;"
        "INSERT INTO floor.KhYsXm SELECT * FROM KhYsXm WHERE KhID = %1;"
        "INSERT INTO floor.KhYsXmCl SELECT * FROM KhYsXmCl WHERE KhID = %1;"
        "COMMIT; DETACH DATABASE floor;").arg(khId));
}

// The floor: a whole-database copy with the backup API between two open
// connections (the key derivation of opening is not part of it), to a file
// with the source's key.
class Backup
{
public:
    Backup(const QString &from, const QString &to, const QString &key)
    {
        QFile::remove(to);
        m_source.open(from, key);
        Database::createFile(to, key);
        m_target.open(to, key);
    }
    void run()
    {
        sqlite3_backup *b = sqlite3_backup_init(m_target.handle(), "main", m_source.handle(), "main");
        if (!b || sqlite3_backup_step(b, -1) != SQLITE_DONE) {
            std::fprintf(stderr, "backup failed: %s\n", sqlite3_errmsg(m_target.handle()));
            std::exit(1);
        }
        sqlite3_backup_finish(b);
    }

private:
    Database m_source, m_target;
};

// The import floor: the file attached and its six tables inserted by bare
// statements into customer khId in one transaction; pictures take ids below
// every user picture. Then, untimed, the rows go again, so that every run
// meets a library of the same size.
class BareImport
{
public:
    BareImport(const Database &db, const QString &file, int khId) : m_db(db), m_file(file), m_khId(khId) {}
    void run() const
    {
        using F = TBudgetFileFormat;
        m_db.exec(QStringLiteral("ATTACH DATABASE ? AS ydk KEY ''"), {m_file});
        m_db.execScript(QStringLiteral("BEGIN;"));
        const qint64 base = m_db.query(QStringLiteral("SELECT min(0, min(TpID)) FROM TpZl")).field(0, 0).asInt64();
        const QString pictureColumns = F::table(F::TpZl).ColumnList().section(QStringLiteral(", "), 1);
        m_db.exec(QStringLiteral("INSERT INTO main.TpZl (TpID, %1) SELECT TpID + ?, %1 FROM ydk.TpZl").arg(pictureColumns),
                  {base});
        const QString favouriteColumns = F::table(F::KhTp).ColumnList().section(QStringLiteral(", "), 2);
        m_db.exec(QStringLiteral("INSERT INTO main.KhTp (KhID, KhTp, %1) SELECT ?, CASE WHEN KhTp < 0 THEN KhTp + ?"
                                 " ELSE KhTp END, %1 FROM ydk.KhTp")
                      .arg(favouriteColumns),
                  {m_khId, base});
        for (F::Table t : {F::KhLdTp, F::KhYsFxGc, F::KhYsXm, F::KhYsXmCl}) {
            const QString columns = F::table(t).ColumnList().section(QStringLiteral(", "), 1);
            m_db.exec(QStringLiteral("INSERT INTO main.%1 (KhID, %2) SELECT ?, %2 FROM ydk.%1")
                          .arg(QLatin1String(F::table(t).Name), columns),
                      {m_khId});
        }
        m_db.execScript(QStringLiteral("COMMIT;"));
        m_db.execScript(QStringLiteral("DETACH DATABASE ydk;"));
    }
    void undo() const { removeCustomerRows(m_db, m_khId); }

    static void removeCustomerRows(const Database &db, int khId)
    {
        db.execScript(QStringLiteral("BEGIN;"
                                     "DELETE FROM TpZl WHERE TpID IN (SELECT KhTp FROM KhTp WHERE KhID = %1 AND KhTp < 0);"
                                     "DELETE FROM KhTp WHERE KhID = %1; DELETE FROM KhLdTp WHERE KhID = %1;"
                                     "DELETE FROM KhYsXmCl WHERE KhID = %1; DELETE FROM KhYsXm WHERE KhID = %1;"
                                     "DELETE FROM KhYsFxGc WHERE KhID = %1; COMMIT;")
                          .arg(khId));
    }

private:
    const Database &m_db;
    QString m_file;
    int m_khId;
};

// The copy floor: the model's three tables inserted by bare statements into
// customer khId in one transaction; untimed, the rows go again.
class BareCopy
{
public:
    BareCopy(const Database &db, int kxId, int khId) : m_db(db), m_kxId(kxId), m_khId(khId) {}
    void run() const
    {
        using F = TBudgetFileFormat;
        m_db.execScript(QStringLiteral("BEGIN;"));
        for (F::Table t : {F::KhYsFxGc, F::KhYsXm, F::KhYsXmCl}) {
            const QString to = QLatin1String(F::table(t).Name);
            const QString columns = F::table(t).ColumnList().section(QStringLiteral(", "), 1);
            m_db.exec(QStringLiteral("INSERT INTO %1 (KhID, %2) SELECT ?, %2 FROM Kx%3 WHERE FlID = 1 AND KxID = ?")
                          .arg(to, columns, to.mid(2)),
                      {m_khId, m_kxId});
        }
        m_db.execScript(QStringLiteral("COMMIT;"));
    }
    void undo() const { BareImport::removeCustomerRows(m_db, m_khId); }

private:
    const Database &m_db;
    int m_kxId, m_khId;
};

// One size: its customer and model, its file, its floors and its times.
struct Case
{
    Case(const char *n, int c, int k, int r, int cp, int i, int f)
        : name(n), customer(c), kxId(k), replaced(r), copiedFrom(cp), importedFrom(i), floorCustomer(f)
    {
    }
    const char *name;
    int customer, kxId, replaced, copiedFrom, importedFrom, floorCustomer;
    QString file, rows;
    std::unique_ptr<Backup> floor, plain;
    std::unique_ptr<BareImport> bareImport;
    std::unique_ptr<BareCopy> bareCopy;
    Times exportT, importT, replaceT, copyT, copyReplaceT, floorT, plainT, bareImportT, bareCopyT;
};

void keep(Times &t, const Times &run)
{
    t.wall = std::min(t.wall, run.wall);
    t.cpu = std::min(t.cpu, run.cpu);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    Database db;
    LargeBudget::Create(db, dir.filePath(QStringLiteral("bench.dat")));
    addPicturesAndModel(db, kCustomer, 1, 1);
    LargeBudget::Fill(db, kLargeItemsPerSection, 5);
    addPicturesAndModel(db, 5, 1 + kPictures, 2);
    // An import needs its customer.
    for (int khId : {2, 3, 6, 7, 8, 9})
        db.exec(QStringLiteral("INSERT OR IGNORE INTO KhZl (KhID, KhXm) VALUES (?, '客户')"), {khId});
    for (int khId = 100; khId < 105; ++khId)
        for (int first : {0, 100, 200, 300})
            db.exec(QStringLiteral("INSERT OR IGNORE INTO KhZl (KhID, KhXm) VALUES (?, '客户')"), {khId + first});
    TBudgetTransfer transfer(db, nullptr);

    Case cases[] = {{"2,000 items", kCustomer, 1, 2, 300, 100, 8}, {"20,000 items", 5, 2, 6, 400, 200, 9}};
    for (Case &c : cases) {
        const QString tag = QString::number(c.customer);
        c.file = dir.filePath(QStringLiteral("customer%1.ydk").arg(tag));
        c.rows = dir.filePath(QStringLiteral("rows%1.dat").arg(tag));
        transfer.ExportKh(c.customer, c.file); // warms the caches
        extractCustomer(db, c.rows, c.customer);
        c.floor = std::make_unique<Backup>(c.rows, dir.filePath(QStringLiteral("backup%1.dat").arg(tag)),
                                           QStringLiteral("bench-key"));
        c.plain = std::make_unique<Backup>(c.file, dir.filePath(QStringLiteral("plain%1.ydk").arg(tag)), QString());
        c.bareImport = std::make_unique<BareImport>(db, c.file, c.floorCustomer);
        c.bareCopy = std::make_unique<BareCopy>(db, c.kxId, c.floorCustomer);
        transfer.CopyKxYsToKh(1, c.kxId, c.replaced + 1); // a budget to replace
    }

    // Rounds of all, so that each meets the same load on the machine; the
    // fastest run of each counts.
    for (int round = 0; round < 5; ++round) {
        for (Case &c : cases) {
            keep(c.floorT, best(1, [&] { c.floor->run(); }));
            keep(c.plainT, best(1, [&] { c.plain->run(); }));
            keep(c.exportT, best(1, [&] { transfer.ExportKh(c.customer, c.file); }));
            // Each round does the same work: an import into a customer without
            // a budget; replacing one is timed apart.
            keep(c.importT, best(1, [&] {
                     if (!transfer.ImportKh(c.importedFrom + round, c.file))
                         std::exit(1);
                 }));
            keep(c.replaceT, best(1, [&] {
                     if (!transfer.ImportKh(c.replaced, c.file))
                         std::exit(1);
                 }));
            keep(c.copyT, best(1, [&] { transfer.CopyKxYsToKh(1, c.kxId, c.copiedFrom + round); }));
            keep(c.copyReplaceT, best(1, [&] { transfer.CopyKxYsToKh(1, c.kxId, c.replaced + 1); }));
            keep(c.bareImportT, best(1, [&] { c.bareImport->run(); }));
            c.bareImport->undo();
            keep(c.bareCopyT, best(1, [&] { c.bareCopy->run(); }));
            c.bareCopy->undo();
        }
    }
    for (const Case &c : cases) {
        std::printf("customer of %s x %d lines, %d pictures, file of %.1f MB\n", c.name, kLinesPerItem, kPictures,
                    QFile(c.file).size() / 1048576.0);
        std::printf("  floor of export: backup of a main database holding exactly those rows, %.1f MB: %.1f ms"
                    " (processor %.1f ms)\n",
                    QFile(c.rows).size() / 1048576.0, c.floorT.wall, c.floorT.cpu);
        std::printf("  floor of import: the file's rows by bare INSERT ... SELECT, one transaction: %.1f ms"
                    " (processor %.1f ms)\n",
                    c.bareImportT.wall, c.bareImportT.cpu);
        std::printf("  floor of copy: the model's rows by bare INSERT ... SELECT, one transaction: %.1f ms"
                    " (processor %.1f ms)\n",
                    c.bareCopyT.wall, c.bareCopyT.cpu);
        std::printf("  (backup of the plain budget file alone: %.1f ms, processor %.1f ms)\n", c.plainT.wall,
                    c.plainT.cpu);
        auto line = [&](const char *what, const Times &t, const Times &floor, double target) {
            std::printf("  %s %.1f ms, ratio %.2f; processor %.1f ms, ratio %.2f (target <= %.0f;"
                        " against the backup %.2f)\n",
                        what, t.wall, t.wall / floor.wall, t.cpu, t.cpu / floor.cpu, target, t.wall / c.floorT.wall);
        };
        line("export", c.exportT, c.floorT, 2);
        line("import", c.importT, c.bareImportT, 3);
        line("copy  ", c.copyT, c.bareCopyT, 2);
        std::printf("  (import replacing a budget and pictures of the same size: %.1f ms, ratio %.2f;"
                    " copy replacing a budget: %.1f ms, ratio %.2f)\n",
                    c.replaceT.wall, c.replaceT.wall / c.bareImportT.wall, c.copyReplaceT.wall,
                    c.copyReplaceT.wall / c.bareCopyT.wall);
    }
    LargeBudget::PrintGrowth("export growth", cases[0].exportT.wall, cases[1].exportT.wall);
    LargeBudget::PrintGrowth("import growth", cases[0].importT.wall, cases[1].importT.wall);
    LargeBudget::PrintGrowth("copy growth", cases[0].copyT.wall, cases[1].copyT.wall);
    return 0;
}
