// A budget of 2,000 items with 10 material lines each. Times loading every
// section through the item view (per-unit class costs, item amounts, section
// subtotals) plus the database's budget total, against a bare scan of the same
// item and line rows on the same connection. Prints the ratio (target <= 1.5).
#include "Database.h"
#include "LargeBudget.h"
#include "Money.h"
#include "Schema.h"
#include <QCoreApplication>
#include <QTemporaryDir>
#include <cstdio>

namespace {

using namespace LargeBudget;

// Each section's items through the view with their amounts; the subtotals add
// the item amounts and the total adds the subtotals.
Money::Fen loadThroughViews(const Database &db)
{
    Money::Fen total = 0;
    for (int fx = 1; fx <= kSections; ++fx) {
        const DbResult r = db.query(QStringLiteral("SELECT * FROM V_KhYsXm WHERE KhID = ? AND FxID = ? ORDER BY PxBh"),
                                    {kCustomer, fx});
        const int zy = r.column(QStringLiteral("ZyZcHj"));
        const int gcl = r.column(QStringLiteral("XmGcl"));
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

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    Database db;
    LargeBudget::Create(db, dir.filePath(QStringLiteral("bench.dat")));

    // Also warms the page cache for both timings.
    const Money::Fen total = loadThroughViews(db);
    if (total != databaseTotal(db)) {
        std::fprintf(stderr, "the database total differs from the sum of the subtotals\n");
        return 1;
    }
    BareScan(db);
    const double views = BestOf(7, [&] { loadThroughViews(db); });
    const double bare = BestOf(7, [&] { BareScan(db); });
    std::printf("budget of %d items x %d lines: views %.2f ms, bare scan %.2f ms, ratio %.2f (target <= 1.5)\n",
                kSections * kItemsPerSection, kLinesPerItem, views, bare, views / bare);
    return 0;
}
