#include "TransferSupport.h"
#include "BudgetFileReader.h"
#include "BoxTransferReporter.h"
#include "BudgetTransfer.h"
#include "CustomerDataNotifier.h"
#include "UserPictures.h"
#include "uPubutils.h"
#include "common/CraftedBmp.h"
#include "common/FailureInjection.h"
#include "common/StatementRefusal.h"
#include "DbError.h"
#include "Transaction.h"
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QtEndian>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <functional>

using namespace transfer_test;

namespace {

int count(const Database &db, const QString &sql, const QVariantList &params = {})
{
    return db.query(sql, params).field(0, 0).asInt();
}

class BudgetTransfer : public ::testing::Test
{
protected:
    void SetUp() override { Customers(f); }
    QString file(const QString &name = QStringLiteral("budget.ydk")) const { return dir.filePath(name); }

    TBudgetFixture f;
    QTemporaryDir dir;
    TRecordingProgress progress;
    TBudgetTransfer transfer{f.db(), &progress, TBoxTransferReporter::Instance()};
};

QStringList budgetRows(const Database &db, int khId)
{
    QStringList rows;
    for (const char *sql : {"SELECT FxID, FxMc, PxBh FROM KhYsFxGc WHERE KhID = ? ORDER BY FxID",
                            "SELECT FxID, XmID, XmMc, XmGcl, PxBh FROM KhYsXm WHERE KhID = ? ORDER BY FxID, XmID",
                            "SELECT FxID, XmID, ClID, ClDj, ClZk, ClSx, ClSl, PxBh, quote(ClDl) FROM KhYsXmCl"
                            " WHERE KhID = ? ORDER BY FxID, XmID, ClID"}) {
        const DbResult r = db.query(QString::fromLatin1(sql), {khId});
        for (const QVariantList &row : r.rows()) {
            QStringList cells;
            for (const QVariant &v : row)
                cells << v.toString();
            rows << cells.join(QLatin1Char('|'));
        }
    }
    return rows;
}

TEST_F(BudgetTransfer, RoundTripToAnotherCustomer)
{
    const QStringList budget12 = budgetRows(f.db(), 12);
    const QStringList others = Snapshot(f.db(), 31);
    // A favourite whose user picture is gone stays behind.
    f.db().exec(QStringLiteral("INSERT INTO KhTp (KhID, KhTp, TpMc, PxBh) VALUES (12, -9, '没了', 9)"));
    transfer.ExportKh(12, file());
    EXPECT_EQ(progress.steps(),
              (QStringList{"start 导出客户预算", "info 正在拷贝图片资料...", "max 2", "value 0", "value 2",
                           "info 正在拷贝客户图片...", "max 3", "value 0", "value 3",
                           "info 正在拷贝客户亮点图片...", "max 1", "value 0", "value 1",
                           "info 正在拷贝客户预算分项工程...", "max 2", "value 0", "value 2",
                           "info 正在拷贝客户预算项目...", "max 2", "value 0", "value 2",
                           "info 正在拷贝客户预算项目材料...", "max 3", "value 0", "value 3", "finish"}));

    progress.calls.clear();
    QSignalSpy replacing(&TCustomerDataNotifier::Instance(), &TCustomerDataNotifier::KhDataReplacing);
    QSignalSpy replaced(&TCustomerDataNotifier::Instance(), &TCustomerDataNotifier::KhDataReplaced);
    ASSERT_TRUE(transfer.ImportKh(30, file()));
    EXPECT_EQ(progress.calls.first(), QStringLiteral("start 导入客户预算"));
    EXPECT_EQ(progress.calls.last(), QStringLiteral("finish"));
    // The check of the file, the five tables, then the wait for the checks
    // of its pictures (one picture and its thumbnail for each of the two).
    const QStringList steps = progress.steps();
    EXPECT_EQ(steps.mid(1, 4), (QStringList{"info 正在检查预算文件...", "max 0", "value 0", "info 正在拷贝客户图片..."}));
    EXPECT_EQ(steps.mid(steps.size() - 5), (QStringList{"info 正在检查图片...", "max 4", "value 0",
                                                        "value 4", "finish"}));
    EXPECT_EQ(steps.filter(QStringLiteral("info ")).size(), 7);
    ASSERT_EQ(replaced.size(), 1);
    EXPECT_EQ(replacing.size(), 1);
    EXPECT_EQ(replaced[0][0].toInt(), 30);
    EXPECT_EQ(replaced[0][1].toInt(), TCustomerDataNotifier::Budget | TCustomerDataNotifier::Favourites);

    // The same budget, ids, order numbers and exact quantities, under KhID 30.
    EXPECT_EQ(budgetRows(f.db(), 30), budget12);
    EXPECT_EQ(count(f.db(), QStringLiteral("SELECT count(*) FROM KhYsXmCl WHERE KhID = 30 AND ClSl = 12345678")), 1);
    // Own pictures come under new ids with the same bytes, in the favourites'
    // order; the library favourite and the highlight keep their ids.
    const DbResult favs = f.db().query(QStringLiteral("SELECT KhTp, TpMc, PxBh FROM KhTp WHERE KhID = 30 ORDER BY PxBh"));
    ASSERT_EQ(favs.recordCount(), 3);
    EXPECT_EQ(favs.field(0, 0).asInt(), -5);
    EXPECT_EQ(favs.field(1, 0).asInt(), 5);
    EXPECT_EQ(favs.field(2, 0).asInt(), -6);
    EXPECT_EQ(f.db().query(QStringLiteral("SELECT YsTp FROM TpZl WHERE TpID = -5")).field(0, 0).asBlob(), PictureBytes(2, 2));
    EXPECT_EQ(f.db().query(QStringLiteral("SELECT TpMc FROM TpZl WHERE TpID = -6")).field(0, 0).asText(),
              QStringLiteral("我的.bmp"));
    EXPECT_EQ(count(f.db(), QStringLiteral("SELECT count(*) FROM KhLdTp WHERE KhID = 30 AND LdTp = 5 AND LdSm = 9")), 1);
    // Customer 30's earlier picture went; the one customer 31 still names stayed.
    EXPECT_EQ(count(f.db(), QStringLiteral("SELECT count(*) FROM TpZl WHERE TpID = -3")), 0);
    EXPECT_EQ(count(f.db(), QStringLiteral("SELECT count(*) FROM TpZl WHERE TpID = -4")), 1);
    EXPECT_EQ(Snapshot(f.db(), 31).filter(QStringLiteral("Kh")), others.filter(QStringLiteral("Kh")));
    EXPECT_EQ(budgetRows(f.db(), 12), budget12);
}

TEST_F(BudgetTransfer, ExportedFileLayout)
{
    f.db().exec(QStringLiteral("DELETE FROM KhLdTp"));
    transfer.ExportKh(77, file()); // a customer with nothing: six empty tables
    Database out;
    out.open(file(), QString());
    EXPECT_EQ(out.query(QStringLiteral("PRAGMA application_id")).field(0, 0).asInt(), TBudgetFileFormat::kApplicationId);
    EXPECT_EQ(out.query(QStringLiteral("PRAGMA user_version")).field(0, 0).asInt(), TBudgetFileFormat::kVersion);
    for (const TExchangeTable &t : TBudgetFileFormat::Tables()) {
        QStringList columns;
        const DbResult info = out.query(QStringLiteral("PRAGMA table_info(%1)").arg(QLatin1String(t.Name)));
        for (const QVariantList &row : info.rows())
            columns << row[1].toString();
        EXPECT_EQ(columns.join(QStringLiteral(", ")), t.ColumnList());
        EXPECT_EQ(count(out, QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(t.Name))), 0);
    }
    // Exporting again replaces the file; the folder holds nothing else.
    transfer.ExportKh(12, file());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("budget.ydk")});
    EXPECT_EQ(TBudgetFileReader::Read(file()).Lines.size(), 3u);
}

TEST_F(BudgetTransfer, ExportFailingMidwayKeepsTheOldFile)
{
    QFile old(file());
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("the old budget file");
    old.close();
    for (int step = 1; step <= 6; ++step) {
        progress.failAtInfo = step;
        TRecordingProgress p;
        p.failAtInfo = step;
        TBudgetTransfer t(f.db(), &p);
        EXPECT_ANY_THROW(t.ExportKh(12, file())) << step;
        EXPECT_EQ(p.calls.last(), QStringLiteral("finish"));
        QFile kept(file());
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), QByteArray("the old budget file")) << step;
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("budget.ydk")}) << step;
    }
    // Nor may the target be the database itself or a file SQLite keeps beside it.
    for (const char *suffix : {"", "-journal", "-wal", "-shm"}) {
        EXPECT_ANY_THROW(transfer.ExportKh(12, f.fileName() + QLatin1String(suffix))) << suffix;
        if (*suffix) {
            EXPECT_FALSE(QFile::exists(f.fileName() + QLatin1String(suffix))) << suffix;
        }
    }
    EXPECT_GT(count(f.db(), QStringLiteral("SELECT count(*) FROM KhYsXm")), 0);
}

// An export only reads the library: it runs while another connection holds
// the write lock (and so beside a second export, or on a read-only library),
// and it clears what a killed export to the same target left behind.
TEST_F(BudgetTransfer, ExportReadsOnlyAndClearsItsStaleParts)
{
    transfer.ExportKh(12, file(QStringLiteral("model.ydk")));
    const auto write = [&](const QString &name, const QByteArray &bytes) {
        QFile out(file(name));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    };
    QFile model(file(QStringLiteral("model.ydk")));
    ASSERT_TRUE(model.open(QIODevice::ReadOnly));
    write(QStringLiteral("budget.ydk.AbC123"), model.readAll()); // ours, killed after writing
    write(QStringLiteral("budget.ydk.xYz789"), {});                // ours, killed at once
    write(QStringLiteral("budget.ydk.Notes1"), "someone else's");  // not ours: kept
    write(QStringLiteral("budget.ydk.old"), {});                   // not our name: kept

    Database other;
    other.open(f.fileName(), QString());
    other.execScript(QStringLiteral("BEGIN IMMEDIATE; DELETE FROM KhLdTp;"));
    transfer.ExportKh(12, file());
    other.execScript(QStringLiteral("ROLLBACK"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files),
              (QStringList{"budget.ydk", "budget.ydk.Notes1", "budget.ydk.old", "model.ydk"}));
    EXPECT_EQ(TBudgetFileReader::Read(file()).Highlights.size(), 1u);
}

// A DETACH that fails is said, never ignored: an export does not put the file
// in place, an import says it stored the file. Either way the connection stays
// usable and the next transfer lets go of the file left attached first.
TEST_F(BudgetTransfer, AFailedDetachIsReportedAndTheNextTransferWorks)
{
    const QStringList budget12 = budgetRows(f.db(), 12);
    const auto attached = [&] {
        const DbResult list = f.db().query(QStringLiteral("PRAGMA database_list"));
        int n = 0;
        for (int r = 0; r < list.recordCount(); ++r)
            n += list.field(r, QStringLiteral("name")).asText() == QLatin1String("ydk");
        return n;
    };
    const auto refused = [&](const std::function<void()> &run, const char *said) {
        TStatementRefusal refuse(f.db(), TStatementRefusal::Detach);
        try {
            run();
            ADD_FAILURE() << said << ": no error";
        } catch (const DbError &e) {
            EXPECT_TRUE(e.message().startsWith(QString::fromUtf8(said))) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QStringLiteral("not authorized"))) << e.message().toStdString();
        }
        EXPECT_EQ(attached(), 1) << said;
        EXPECT_FALSE(f.db().inTransaction()) << said;
    };
    transfer.ExportKh(12, file());

    refused([&] { transfer.ImportKh(30, file()); }, "预算文件已经导入。");
    EXPECT_EQ(budgetRows(f.db(), 30), budget12);
    EXPECT_EQ(progress.calls.last(), QStringLiteral("finish"));

    // A DETACH refused also when the file left behind is let go of: the next
    // export stops before it writes anything.
    {
        TStatementRefusal refuse(f.db(), TStatementRefusal::Detach);
        EXPECT_THROW(transfer.ExportKh(12, file(QStringLiteral("other.ydk"))), DbError);
    }
    transfer.ExportKh(30, file(QStringLiteral("other.ydk")));
    EXPECT_EQ(TBudgetFileReader::Read(file(QStringLiteral("other.ydk"))).Lines.size(), 3u);
    EXPECT_EQ(attached(), 0);

    refused([&] { transfer.ExportKh(12, file(QStringLiteral("lost.ydk"))); }, "预算文件没有导出：");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), (QStringList{"budget.ydk", "other.ydk"}));

    // Usable: reads and writes go on, and the next import lets go of the file.
    f.db().exec(QStringLiteral("DELETE FROM KhYsXmCl WHERE KhID = 30"));
    ASSERT_TRUE(transfer.ImportKh(30, file(QStringLiteral("other.ydk"))));
    EXPECT_EQ(budgetRows(f.db(), 30), budget12);
    EXPECT_EQ(attached(), 0);
}

// The file's user pictures take the next ids in the order its favourites name
// them; a picture named twice is stored once and its favourite imported once;
// library favourites keep their ids; a picture another customer still names
// stays when its owner's pictures are replaced.
TEST_F(BudgetTransfer, PictureIdsOnImport)
{
    transfer.ExportKh(12, file());
    {
        Database out;
        out.open(file(), QString());
        out.exec(QStringLiteral("INSERT INTO KhTp SELECT * FROM KhTp WHERE KhTp = -1")); // named twice
    }
    struct Case
    {
        const char *name;
        std::function<void(Database &)> before;
        QList<int> expected; // KhTp of customer 30 by PxBh
    } cases[] = {
        {"-1..-4 present gives -5, -6", [](Database &) {}, {-5, 5, -6}},
        {"none present gives -1, -2",
         [](Database &db) { db.execScript(QStringLiteral("DELETE FROM KhTp; DELETE FROM TpZl WHERE TpID < 0;")); },
         {-1, 5, -2}},
        {"a gap is not filled",
         [](Database &db) { db.execScript(QStringLiteral("DELETE FROM TpZl WHERE TpID IN (-1, -2, -3);")); },
         {-5, 5, -6}},
    };
    for (const Case &c : cases) {
        TBudgetFixture g;
        g.db().exec(QStringLiteral("INSERT INTO KhZl (KhID) VALUES (30)"));
        g.Picture(5, QStringLiteral("库图"), 2, PictureBytes(2, 5));
        for (int id = -1; id >= -4; --id)
            g.Picture(id, QStringLiteral("旧%1").arg(id), 1, PictureBytes(1, -id)).Favourite(40, id, -id);
        c.before(g.db());
        TBudgetTransfer t(g.db(), nullptr, TBoxTransferReporter::Instance());
        ASSERT_TRUE(t.ImportKh(30, file())) << c.name;
        EXPECT_EQ(Ints(g.db(), QStringLiteral("SELECT KhTp FROM KhTp WHERE KhID = 30 ORDER BY PxBh")), c.expected)
            << c.name;
        EXPECT_EQ(count(g.db(), QStringLiteral("SELECT count(*) FROM TpZl WHERE TpID > 0")), 1) << c.name;
    }

    // Customer 30 gets the file twice: each time its own pictures go first,
    // but -4, which customer 31 names too, stays; -3 was its alone.
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(transfer.ImportKh(30, file()));
        EXPECT_EQ(Ints(f.db(), QStringLiteral("SELECT TpID FROM TpZl WHERE TpID < 0 ORDER BY TpID DESC")),
                  (QList<int>{-1, -2, -4, -5, -6}))
            << round;
        EXPECT_EQ(count(f.db(), QStringLiteral("SELECT count(*) FROM KhTp WHERE KhID = 30")), 3);
    }
}

// A file cannot choose where its pictures stand: an imported user picture
// takes no folder and no order of its own, as an uploaded one.
TEST_F(BudgetTransfer, ImportedPicturesTakeNoFolderOrPlace)
{
    transfer.ExportKh(12, file());
    {
        Database out;
        out.open(file(), QString());
        out.exec(QStringLiteral("UPDATE TpZl SET TpMl = 11, PxBh = -5"));
    }
    ASSERT_TRUE(transfer.ImportKh(30, file()));
    const DbResult r = f.db().query(QStringLiteral(
        "SELECT DISTINCT TpMl, PxBh FROM TpZl WHERE TpID IN (SELECT KhTp FROM KhTp WHERE KhID = 30 AND KhTp < 0)"));
    ASSERT_EQ(r.recordCount(), 1);
    EXPECT_EQ(r.field(0, 0).asInt(), 0);
    EXPECT_EQ(r.field(0, 1).asInt(), 0);
}

// Rows of a customer that does not exist would be orphans: refused with a
// message and nothing written; the household customer 0 is taken.
TEST_F(BudgetTransfer, ImportIntoNoCustomerIsRefused)
{
    transfer.ExportKh(12, file());
    const QStringList before = Snapshot(f.db(), 999);
    TMessageLog log;
    EXPECT_FALSE(transfer.ImportKh(999, file()));
    EXPECT_EQ(log.texts, QStringList{QStringLiteral("客户 999 不存在，预算文件没有导入！")});
    EXPECT_EQ(Snapshot(f.db(), 999), before);
    EXPECT_EQ(count(f.db(), QStringLiteral("SELECT count(*) FROM KhYsXm WHERE KhID = 999")), 0);
    EXPECT_TRUE(transfer.ImportKh(0, file()));
    EXPECT_EQ(count(f.db(), QStringLiteral("SELECT count(*) FROM KhYsXm WHERE KhID = 0")), 2);
}

TEST(UserPictures, NextIdAndChecks)
{
    TBudgetFixture f;
    EXPECT_EQ(TUserPictures::NextUserPictureId(f.db()), -1);
    f.Picture(7, QStringLiteral("库"), 1, PictureBytes(1, 7));
    EXPECT_EQ(TUserPictures::NextUserPictureId(f.db()), -1);
    f.Picture(-3, QStringLiteral("用户"), 1, PictureBytes(1, 3));
    EXPECT_EQ(TUserPictures::NextUserPictureId(f.db()), -4);

    EXPECT_TRUE(TUserPictures::CheckPicture(PictureBytes(1, 1), 1).isEmpty());
    EXPECT_TRUE(TUserPictures::CheckPicture(PictureBytes(2, 1, 400), 2).isEmpty());
    EXPECT_FALSE(TUserPictures::CheckPicture(PictureBytes(2, 1), 1).isEmpty()); // a JPEG said to be a BMP
    EXPECT_FALSE(TUserPictures::CheckPicture(PictureBytes(1, 1), 3).isEmpty());
    EXPECT_FALSE(TUserPictures::CheckPicture(PictureBytes(2, 1).left(20), 2).isEmpty());
    EXPECT_FALSE(TUserPictures::CheckPicture(QByteArray(), 1).isEmpty());
    // A BMP header claiming 20000 x 20000 pixels is refused unread.
    QByteArray huge = PictureBytes(1, 1);
    qToLittleEndian<qint32>(20000, huge.data() + 18);
    qToLittleEndian<qint32>(20000, huge.data() + 22);
    EXPECT_FALSE(TUserPictures::CheckPicture(huge, 1).isEmpty());
}

// BMPs in the forms other programs write: rows stored top down are taken as
// the picture they are; rows coded in runs must reach their end code, so that
// a cut file is refused like a cut uncompressed one, not made whole by Qt.
TEST(UserPictures, BmpFormsAndCutFiles)
{
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(Qt::white);
    image.setPixel(0, 0, qRgb(200, 0, 0)); // top left
    const QByteArray topDown = CraftedBmp::TopDown(image);
    EXPECT_TRUE(TUserPictures::CheckPicture(topDown, 1).isEmpty()) << TUserPictures::CheckPicture(topDown, 1).toStdString();
    QByteArray thumbnail;
    uPubutils::ScaleBmpStreamToWidth(topDown, thumbnail, 140);
    const QImage shown = QImage::fromData(thumbnail, "BMP");
    EXPECT_EQ(shown.size(), QSize(140, 105));
    EXPECT_GT(qRed(shown.pixel(0, 0)), 150);
    EXPECT_LT(qGreen(shown.pixel(0, 0)), 100);
    EXPECT_EQ(shown.pixel(139, 104), qRgb(255, 255, 255));

    const QByteArray runs = CraftedBmp::Rle8({600, 400});
    EXPECT_TRUE(TUserPictures::CheckPicture(runs, 1).isEmpty());
    const QImage decoded = QImage::fromData(runs, "BMP");
    EXPECT_EQ(decoded.size(), QSize(600, 400));
    EXPECT_EQ(qGray(decoded.pixel(10, 10)), 40);
    EXPECT_EQ(qGray(decoded.pixel(590, 390)), 200);
    const struct
    {
        const char *name;
        QByteArray bytes;
    } cut[] = {
        {"runs cut at half", runs.left(runs.size() / 2)},
        {"runs cut after 100 bytes", runs.left(14 + 40 + 1024 + 100)},
        {"runs cut before the end code", runs.left(runs.size() - 2)},
        {"runs cut before them", runs.left(14 + 40 + 1024)},
        {"top-down rows cut", topDown.left(topDown.size() - 10)},
    };
    for (const auto &c : cut) {
        const QString why = TUserPictures::CheckPicture(c.bytes, 1);
        EXPECT_TRUE(why.startsWith(QStringLiteral("BMP 图片无法解码"))) << c.name << ": " << why.toStdString();
    }
}

} // namespace
