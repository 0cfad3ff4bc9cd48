/*
 * Builds and reads the budget the benchmarks share. Create makes a file keyed with "bench-key",
 * puts in the schema and hands it to Fill. Fill writes every section, item and material line for
 * one customer in a single transaction. BareScan reads the same rows back with no arithmetic, as
 * the floor, and PrintGrowth reports how the time grows between two sizes.
 */
#include "LargeBudget.h"
#include "Database.h"
#include "Schema.h"
#include "SqlExtensions.h"
#include "Transaction.h"
#include <cstdio>

namespace LargeBudget {

void Create(Database &db, const QString &file, int itemsPerSection)
{
    TSqlExtensions::Register();
    Database::createFile(file, QStringLiteral("bench-key"));
    db.open(file, QStringLiteral("bench-key"));
    TSchema::Create(db);
    Fill(db, itemsPerSection);
}

void Fill(const Database &db, int itemsPerSection, int khId)
{
    Transaction t(db);
    // Each section gets its own row first, with its number as its order (PxBh), before its items.
    for (int fx = 1; fx <= kSections; ++fx) {
        db.exec(QStringLiteral("INSERT INTO KhYsFxGc (KhID, FxID, FxMc, PxBh) VALUES (?, ?, ?, ?)"),
                {khId, fx, QStringLiteral("分项%1").arg(fx), fx});
        for (int i = 1; i <= itemsPerSection; ++i) {
            // Ids stay distinct only while itemsPerSection is below 10000: section 2, item 5 is
            // 20005.
            const int xm = fx * 10000 + i;
            // The quantity (XmGcl) grows with the item: item 5 gives 5 x 12345678 + 50000000 =
            // 111728390.
            db.exec(QStringLiteral("INSERT INTO KhYsXm (KhID, FxID, XmID, XmDm, XmMc, XmDw, XmBz, XmSm, XmGys, XmGcl,"
                                   " PxBh) VALUES (?, ?, ?, ?, ?, ?, ?, 0, 0, ?, ?)"),
                    {khId, fx, xm, QStringLiteral("X%1").arg(i), QStringLiteral("项目%1").arg(xm),
                     QStringLiteral("平方米"), QString(), qint64(i) * 12345678 + 50000000, i});
            // The line values follow l: l = 3 gives ClDj 1111, ClZk 950 (since l % 3 is 0), ClSx 4
            // and ClSl 9000000.
            for (int l = 1; l <= kLinesPerItem; ++l)
                db.exec(QStringLiteral("INSERT INTO KhYsXmCl (KhID, FxID, XmID, ClID, ClMc, ClDj, ClZk, ClDw, ClPp,"
                                       " ClGg, ClCd, ClSx, ClBz, ClTp, ClSm, ClGys, ClSl, PxBh, ClDl)"
                                       " VALUES (?, ?, ?, ?, ?, ?, ?, ?, '', '', '', ?, '', 0, 0, 0, ?, ?, 1)"),
                        {khId, fx, xm, l, QStringLiteral("材料%1").arg(l), 1000 + l * 37, l % 3 ? 1000 : 950,
                         QStringLiteral("块"), (l % 4) + 1, qint64(l) * 3000000, l});
        }
    }
    // Every section's rows are committed together here.
    t.commit();
}

qint64 BareScan(const Database &db, int khId)
{
    qint64 n = 0;
    for (int fx = 1; fx <= kSections; ++fx) {
        // Two queries are run per section, so the sum counts items plus lines: 20 x (100 + 1000) =
        // 22,000 rows for the default budget.
        n += db.query(QStringLiteral("SELECT * FROM KhYsXm WHERE KhID = ? AND FxID = ? ORDER BY PxBh"), {khId, fx})
                 .recordCount();
        n += db.query(QStringLiteral("SELECT XmID, ClSx, ClDj, ClSl, ClZk FROM KhYsXmCl WHERE KhID = ? AND FxID = ?"),
                      {khId, fx})
                 .recordCount();
    }
    return n;
}

void PrintGrowth(const char *what, double small, double large)
{
    // The growth is large / small. kGrowthTarget is only printed beside it and never checked.
    std::printf("%-30s %9.1f ms -> %9.1f ms for 10x the items: %.1fx (target <= %.0fx)\n", what, small, large,
                large / small, kGrowthTarget);
}

} // namespace LargeBudget
