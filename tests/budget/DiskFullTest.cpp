// A disk that fills up or fails under a budget write: the write fails and is
// undone whole, the same connection goes on reading the data as it was and
// writes again once the disk is mended, and the library stays whole.
#include "BudgetSectionOps.h"
#include "BudgetStore.h"
#include "BudgetTransfer.h"
#include "Database.h"
#include "DbError.h"
#include "common/DiskFaults.h"
#include "Schema.h"
#include "SqlExtensions.h"
#include "Transaction.h"
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

using File = TDiskFaults::File;
using Kind = TDiskFaults::Kind;

// A raw key: the file is encrypted as the library is, without the key
// derivation that would make each of the many openings slow.
const QString kKey = QStringLiteral("x'2DD29CA851E7B56E4697B0E1F08507293D761A05CE4D1B628663F411A8086D99'");
constexpr int kSections = 8, kItems = 20, kLines = 10;

// A customer's budget and a model's that differs from it in every price: a
// change across either journals far more than 64 KiB of pages.
void Fill(const Database &db)
{
    Transaction t(db);
    db.exec(QStringLiteral("INSERT INTO KhZl (KhID, KhDm, KhXm) VALUES (1, 'K1', '客户')"));
    for (int fx = 1; fx <= kSections; ++fx) {
        db.exec(QStringLiteral("INSERT INTO KhYsFxGc (KhID, FxID, FxMc, PxBh) VALUES (1, ?, ?, ?)"),
                {fx, QStringLiteral("分项%1").arg(fx), fx});
        for (int i = 1; i <= kItems; ++i) {
            const int xm = fx * 1000 + i;
            db.exec(QStringLiteral("INSERT INTO KhYsXm (KhID, FxID, XmID, XmDm, XmMc, XmDw, XmBz, XmSm, XmGys, XmGcl,"
                                   " PxBh) VALUES (1, ?, ?, ?, ?, '平方米', '', 0, 0, ?, ?)"),
                    {fx, xm, QStringLiteral("X%1").arg(i), QStringLiteral("项目%1").arg(xm), qint64(i) * 12345678, i});
            for (int l = 1; l <= kLines; ++l)
                db.exec(QStringLiteral("INSERT INTO KhYsXmCl (KhID, FxID, XmID, ClID, ClMc, ClDj, ClZk, ClDw, ClPp,"
                                       " ClGg, ClCd, ClSx, ClBz, ClTp, ClSm, ClGys, ClSl, PxBh, ClDl)"
                                       " VALUES (1, ?, ?, ?, ?, ?, 1000, '块', '', '', '', ?, '备注', 0, 0, 0, ?, ?, 1)"),
                        {fx, xm, l, QStringLiteral("材料%1").arg(l), 1000 + l * 37, (l % 4) + 1,
                         qint64(l) * 3000000, l});
        }
    }
    db.execScript(QStringLiteral(
        "INSERT INTO KxYsFxGc SELECT 1, 1, FxID, FxMc, PxBh FROM KhYsFxGc;"
        "INSERT INTO KxYsXm SELECT 1, 1, FxID, XmID, XmDm, XmMc, XmDw, XmBz, XmSm, XmGys, XmGcl + 1, PxBh FROM KhYsXm;"
        "INSERT INTO KxYsXmCl (FlID, KxID, FxID, XmID, ClID, ClMc, ClDj, ClZk, ClDw, ClPp, ClGg, ClCd, ClSx, ClBz,"
        " ClTp, ClSm, ClGys, ClDl, ClSl, PxBh) SELECT 1, 1, FxID, XmID, ClID, ClMc, ClDj + 1, ClZk, ClDw, ClPp, ClGg,"
        " ClCd, ClSx, ClBz, ClTp, ClSm, ClGys, ClDl, ClSl, PxBh FROM KhYsXmCl;"));
    t.commit();
}

// Every budget row, as read: equal texts mean equal data.
QString Rows(const Database &db)
{
    QString all;
    for (const char *sql : {"SELECT * FROM KhYsFxGc ORDER BY KhID, FxID", "SELECT * FROM KhYsXm ORDER BY KhID, XmID",
                            "SELECT * FROM KhYsXmCl ORDER BY KhID, XmID, ClID",
                            "SELECT * FROM KxYsXmCl ORDER BY XmID, ClID"}) {
        const DbResult r = db.query(QString::fromLatin1(sql));
        for (const QVariantList &row : r.rows()) {
            for (const QVariant &value : row)
                all += value.toString() + QLatin1Char('|');
            all += QLatin1Char('\n');
        }
    }
    return all;
}

QString IntegrityOf(const QString &file)
{
    Database db;
    db.open(file, kKey);
    return db.query(QStringLiteral("PRAGMA integrity_check")).field(0, 0).asText();
}

struct Operation
{
    const char *name;
    std::function<void(const Database &)> run;
    bool wide = true; // journals more than 64 KiB
};

const Operation kOperations[] = {
    // The connection class alone, with a cache so small that the change
    // reaches the file before its commit, as a crash would find it.
    {"wide change, small cache",
     [](const Database &db) {
         Transaction t(db);
         db.execScript(QStringLiteral("PRAGMA cache_size = 8"));
         db.exec(QStringLiteral("UPDATE KhYsXmCl SET ClBz = ClBz || '，已改'"));
         db.exec(QStringLiteral("UPDATE KhYsXm SET XmBz = '改过'"));
         t.commit();
     }},
    {"budget edit", [](const Database &db) { TBudgetStore(db, TBudgetOwner::Customer(1)).SetItemQuantity(1, 1001, Money::Qty::fromWhole(7)); },
     false},
    {"material price in every item",
     [](const Database &db) { TBudgetStore(db, TBudgetOwner::Customer(1)).SetMaterialPrice(1, 1001, 3, 4321); }},
    {"section delete",
     [](const Database &db) {
         TBudgetSectionOps(TBudgetStore(db, TBudgetOwner::Customer(1))).Delete(2, QStringLiteral("分项2"));
     }},
    {"budget copy", [](const Database &db) { TBudgetTransfer(db, nullptr).CopyKxYsToKh(1, 1, 1); }},
};

enum class Which { First, Middle, Last };

struct FaultCase
{
    const char *name;
    File file;
    Kind kind;
    Which which;
    bool persists;
};

const FaultCase kFaults[] = {
    {"no space, first journal write", File::Journal, Kind::NoSpace, Which::First, false},
    {"no space, middle journal write", File::Journal, Kind::NoSpace, Which::Middle, false},
    {"no space, last journal write", File::Journal, Kind::NoSpace, Which::Last, false},
    {"no space from the middle journal write on", File::Journal, Kind::NoSpace, Which::Middle, true},
    {"short middle journal write", File::Journal, Kind::ShortWrite, Which::Middle, false},
    {"short last journal write, then no space", File::Journal, Kind::ShortWrite, Which::Last, true},
    {"journal sync fails", File::Journal, Kind::SyncFails, Which::First, false},
    {"journal syncs fail", File::Journal, Kind::SyncFails, Which::Last, true},
    {"no space for the library to grow", File::Database, Kind::NoSpace, Which::First, false},
    {"short write as the library grows", File::Database, Kind::ShortWrite, Which::Last, true},
    {"library sync fails", File::Database, Kind::SyncFails, Which::First, false},
    {"library syncs fail", File::Database, Kind::SyncFails, Which::First, true},
};

int Nth(Which which, int count)
{
    return which == Which::First ? 1 : which == Which::Middle ? (count + 1) / 2 : count;
}

} // namespace

TEST(DiskFull, AFailedWriteIsUndoneWholeAndTheConnectionGoesOn)
{
    TSqlExtensions::Register();
    TDiskFaults faults;
    QTemporaryDir dir;
    const QString base = dir.filePath(QStringLiteral("base.dat"));
    QString before;
    {
        Database::createFile(base, kKey);
        Database db;
        db.open(base, kKey);
        TSchema::Create(db);
        Fill(db);
        before = Rows(db);
    }
    const QString file = dir.filePath(QStringLiteral("case.dat"));
    const auto fromBase = [&] {
        QFile::remove(file);
        return QFile::copy(base, file);
    };
    for (const Operation &op : kOperations) {
        SCOPED_TRACE(op.name);
        // What the operation writes, and the data after it.
        QString after;
        int writes[2], syncs[2];
        {
            ASSERT_TRUE(fromBase());
            Database db;
            db.open(file, kKey);
            faults.Count();
            op.run(db);
            after = Rows(db);
            for (File f : {File::Database, File::Journal}) {
                writes[int(f)] = faults.Writes(f);
                syncs[int(f)] = faults.Syncs(f);
            }
        }
        ASSERT_NE(before, after);
        // A journalled page takes three writes: its number, its bytes, its checksum.
        if (op.wide) {
            ASSERT_GT(writes[int(File::Journal)], 3 * 64 * 1024 / Database::kPageSize);
        }
        for (const FaultCase &fc : kFaults) {
            SCOPED_TRACE(fc.name);
            const int count = fc.kind == Kind::SyncFails ? syncs[int(fc.file)] : writes[int(fc.file)];
            if (count == 0)
                continue; // the operation does not grow that file
            ASSERT_TRUE(fromBase());
            Database db;
            db.open(file, kKey);
            faults.Arm({fc.file, fc.kind, Nth(fc.which, count), fc.persists});
            EXPECT_THROW(op.run(db), DbError);
            EXPECT_GT(faults.Failed(), 0);
            // While the disk still fails, a read gives the old data or an error, never other data.
            try {
                EXPECT_EQ(Rows(db), before);
            } catch (const DbError &) {
                EXPECT_TRUE(fc.persists);
            }
            faults.Clear();
            EXPECT_EQ(Rows(db), before);
            EXPECT_EQ(IntegrityOf(file), QStringLiteral("ok"));
            // Once the disk takes writes again, the same connection writes.
            EXPECT_NO_THROW(op.run(db));
            EXPECT_EQ(Rows(db), after);
            db.close();
            EXPECT_EQ(IntegrityOf(file), QStringLiteral("ok"));
            Database fresh;
            fresh.open(file, kKey);
            EXPECT_EQ(Rows(fresh), after);
        }
    }
}
