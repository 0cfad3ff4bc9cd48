// A budget of 2,000 items with 10 material lines each. Times loading every
// section through the item view (per-unit class costs, item amounts, section
// subtotals) plus the database's budget total, against a bare scan of the same
// item and line rows on the same connection. Prints the ratio (target <= 1.5).
#include "Database.h"
#include "Money.h"
#include "Schema.h"
#include "SqlExtensions.h"
#include "Transaction.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kCustomer = 1;
constexpr int kSections = 20;
constexpr int kItemsPerSection = 100;
constexpr int kLinesPerItem = 10;

void fill(const Database &db)
{
    Transaction t(db);
    for (int fx = 1; fx <= kSections; ++fx) {
        db.exec(QStringLiteral("INSERT INTO KhYsFxGc (KhID, FxID, FxMc, PxBh) VALUES (?, ?, ?, ?)"),
                {kCustomer, fx, QStringLiteral("分项%1").arg(fx), fx});
        for (int i = 1; i <= kItemsPerSection; ++i) {
            const int xm = fx * 1000 + i;
            db.exec(QStringLiteral("INSERT INTO KhYsXm (KhID, FxID, XmID, XmDm, XmMc, XmDw, XmBz, XmSm, XmGys, XmGcl,"
                                   " PxBh) VALUES (?, ?, ?, ?, ?, ?, ?, 0, 0, ?, ?)"),
                    {kCustomer, fx, xm, QStringLiteral("X%1").arg(i), QStringLiteral("项目%1").arg(xm),
                     QStringLiteral("平方米"), QString(), qint64(i) * 12345678 + 50000000, i});
            for (int l = 1; l <= kLinesPerItem; ++l)
                db.exec(QStringLiteral("INSERT INTO KhYsXmCl (KhID, FxID, XmID, ClID, ClMc, ClDj, ClZk, ClDw, ClPp,"
                                       " ClGg, ClCd, ClSx, ClBz, ClTp, ClSm, ClGys, ClSl, PxBh, ClDl)"
                                       " VALUES (?, ?, ?, ?, ?, ?, ?, ?, '', '', '', ?, '', 0, 0, 0, ?, ?, 1)"),
                        {kCustomer, fx, xm, l, QStringLiteral("材料%1").arg(l), 1000 + l * 37, l % 3 ? 1000 : 950,
                         QStringLiteral("块"), (l % 4) + 1, qint64(l) * 3000000, l});
        }
    }
    t.commit();
}

// Each section's items through the view with their amounts; the subtotals add
// the item amounts and the total adds the subtotals.
Money::Fen loadThroughViews(const Database &db)
{
    Money::Fen total = 0;
    for (int fx = 1; fx <= kSections; ++fx) {
        const DbResult r = db.query(QStringLiteral("SELECT * FROM V_KhYsXm WHERE KhID = ? AND FxID = ? ORDER BY PxBh"),
                                    {kCustomer, fx});
        const int zy = r.columnIndex(QStringLiteral("ZyZcHj"));
        const int gcl = r.columnIndex(QStringLiteral("XmGcl"));
        Money::Fen subtotal = 0;
        for (const QVariantList &row : r.rows()) {
            const Money::Fen material = row[zy].toLongLong() + row[zy + 1].toLongLong() + row[zy + 2].toLongLong();
            subtotal += Money::itemAmount(material, row[zy + 3].toLongLong(), Money::Qty::fromRaw(row[gcl].toLongLong()));
        }
        total += subtotal;
    }
    return total;
}

// The database's own total over the same view; it must equal the client's.
Money::Fen databaseTotal(const Database &db)
{
    return db.query(QStringLiteral("SELECT sum(RzItemAmount(ZyZcHj + ZcHj + FcHj, RgHj, XmGcl)) FROM V_KhYsXm"
                                   " WHERE KhID = ?"),
                    {kCustomer})
        .field(0, 0)
        .asInt64();
}

// The floor: the same item and line rows read with no arithmetic at all.
qint64 bareScan(const Database &db)
{
    qint64 n = 0;
    for (int fx = 1; fx <= kSections; ++fx) {
        n += db.query(QStringLiteral("SELECT * FROM KhYsXm WHERE KhID = ? AND FxID = ? ORDER BY PxBh"), {kCustomer, fx})
                 .recordCount();
        n += db.query(QStringLiteral("SELECT XmID, ClSx, ClDj, ClSl, ClZk FROM KhYsXmCl WHERE KhID = ? AND FxID = ?"),
                      {kCustomer, fx})
                 .recordCount();
    }
    return n;
}

template <class F> double bestOf(int runs, F f)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        f();
        times.push_back(t.nsecsElapsed() / 1e6);
    }
    return *std::min_element(times.begin(), times.end());
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    TSqlExtensions::Register();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("bench.dat"));
    Database::createFile(file, QStringLiteral("bench-key"));
    Database db;
    db.open(file, QStringLiteral("bench-key"));
    TSchema::Create(db);
    fill(db);

    // Also warms the page cache for both timings.
    const Money::Fen total = loadThroughViews(db);
    if (total != databaseTotal(db)) {
        std::fprintf(stderr, "the database total differs from the sum of the subtotals\n");
        return 1;
    }
    bareScan(db);
    const double views = bestOf(7, [&] { loadThroughViews(db); });
    const double bare = bestOf(7, [&] { bareScan(db); });
    std::printf("budget of %d items x %d lines: views %.2f ms, bare scan %.2f ms, ratio %.2f (target <= 1.5)\n",
                kSections * kItemsPerSection, kLinesPerItem, views, bare, views / bare);
    return 0;
}
