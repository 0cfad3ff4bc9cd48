/*
 * Builds the demo library once per suite and opens it again for each test, then checks what the
 * built file contains. The tests check that the file opens only with the generated password and
 * that a second Build over it fails. They check that every table and view has rows and that the
 * guide, picture, material and budget content matches the expected counts and sizes. A sample
 * budget must total the same through Money::itemAmount in C++ and through the RzItemAmount SQL
 * function. The tests also check that no listed brand name appears in the material records and
 * that a second build gives identical rows.
 */
#include "Database.h"
#include "DbError.h"
#include "DemoLibrary.h"
#include "Money.h"
#include "SqlExtensions.h"
#include "uPubDefine.h"
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class DemoLibraryTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        TSqlExtensions::Register();
        dir = new QTemporaryDir;
        uPubDefine::BuildDatabasePassword();
        TDemoLibrary::Build(file(), uPubDefine::DatabasePassword);
    }
    static void TearDownTestSuite()
    {
        uPubDefine::ClearDatabasePassword();
        delete dir;
    }
    static QString file() { return dir->filePath(QStringLiteral("Rezavuvir.dat")); }
    void SetUp() override { db.open(file(), uPubDefine::DatabasePassword); }

    // Returns the first column of the first row, so it serves both count(*) queries and
    // single-value lookups.
    qint64 count(const QString &sql, const DbParams &params = {}) const
    {
        return db.query(sql, params).field(0, 0).asInt64();
    }

    static QTemporaryDir *dir;
    Database db;
};

QTemporaryDir *DemoLibraryTest::dir = nullptr;

} // namespace

TEST_F(DemoLibraryTest, OpensOnlyWithTheKeyAndIsNeverOverwritten)
{
    Database other;
    // Both a wrong password and an empty one are refused with DbError.
    EXPECT_THROW(other.open(file(), QStringLiteral("wrong")), DbError);
    EXPECT_THROW(other.open(file(), QString()), DbError);
    // Building onto an existing file throws instead of replacing it, and the reopen below shows
    // the file still opens.
    EXPECT_THROW(TDemoLibrary::Build(file(), uPubDefine::DatabasePassword), DbError);
    db.close();
    db.open(file(), uPubDefine::DatabasePassword); // still intact
}

TEST_F(DemoLibraryTest, EveryTableAndViewHasRows)
{
    // SQLite's own internal objects are excluded from the count.
    const DbResult objects = db.query(QStringLiteral(
        "SELECT name FROM sqlite_master WHERE type IN ('table', 'view') AND name NOT LIKE 'sqlite%' ORDER BY name"));
    EXPECT_EQ(objects.recordCount(), 34); // 29 tables and 5 views
    for (const QVariantList &row : objects.rows()) {
        const QString name = row[0].toString();
        EXPECT_GT(count(QStringLiteral("SELECT count(*) FROM %1").arg(name)), 0) << name.toStdString();
    }
}

TEST_F(DemoLibraryTest, ContentIsWhatTheWindowsExpect)
{
    EXPECT_GE(count(QStringLiteral("SELECT count(*) FROM ZxFl WHERE FlDm <> ''")), 3);
    EXPECT_GE(count(QStringLiteral("SELECT count(*) FROM TpZl WHERE TpID > 0 AND TpMl > 0")), 100);
    EXPECT_GE(count(QStringLiteral("SELECT count(*) FROM ClZl")), 40);
    EXPECT_EQ(count(QStringLiteral("SELECT count(DISTINCT ClSx) FROM ClZl")), 4);
    EXPECT_GE(count(QStringLiteral("SELECT count(*) FROM DeZl WHERE DeID IN (SELECT DeID FROM DeClZl)")), 20);
    // Every category has all sixteen guide topics, each with its document.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM ZxFl F WHERE (SELECT count(DISTINCT Z.zsDm) FROM ZxZs Z"
                                   " JOIN WjZl W ON W.WjID = Z.ZsWj WHERE Z.FlID = F.FlID) <> 16")),
              0);
    // Model pictures come in all three kinds; every picture decodes at its sizes.
    EXPECT_EQ(count(QStringLiteral("SELECT count(DISTINCT T.TpLx) FROM ZxKxTp K JOIN TpZl T ON T.TpID = K.KxTp")), 3);
    // (Background textures, numbered from 901 in no folder, are small tiles.)
    const DbResult pictures = db.query(
        QStringLiteral("SELECT TpID, TpLx, YsTp, SxTp, YsTpDx FROM TpZl WHERE NOT (TpID > 900 AND TpMl = 0)"));
    // Indexed by TpLx: 1 is BMP, 2 is JPEG and 3 is GIF.
    const char *formats[] = {"", "BMP", "JPEG", "GIF"};
    for (const QVariantList &row : pictures.rows()) {
        const QByteArray full = row[2].toByteArray();
        const QImage big = QImage::fromData(full, formats[row[1].toInt()]);
        const QImage thumb = QImage::fromData(row[3].toByteArray(), formats[row[1].toInt()]);
        // Every stored full picture is 800x600, every thumbnail is 140 pixels wide, and YsTpDx
        // must equal the byte length of the full image.
        EXPECT_EQ(big.size(), QSize(800, 600)) << row[0].toInt();
        EXPECT_EQ(thumb.width(), 140) << row[0].toInt();
        EXPECT_EQ(row[4].toLongLong(), full.size());
    }
    // One sample budget of several sections adds up: the database total equals
    // the sum of the section subtotals worked out from the view.
    EXPECT_GE(count(QStringLiteral("SELECT count(*) FROM KxYsFxGc WHERE KxID = 1")), 3);
    Money::Fen sections = 0;
    // This sums the item amounts in C++ so that it can be compared with the same sum done by the
    // SQL function below; the two must agree to the last unit.
    const DbResult items = db.query(QStringLiteral("SELECT ZyZcHj + ZcHj + FcHj, RgHj, XmGcl FROM V_KxYsXm"
                                                   " WHERE KxID = 1"));
    for (const QVariantList &row : items.rows())
        sections += Money::itemAmount(row[0].toLongLong(), row[1].toLongLong(),
                                     Money::Qty::fromRaw(row[2].toLongLong()));
    EXPECT_GT(sections, 0);
    EXPECT_EQ(count(QStringLiteral("SELECT sum(RzItemAmount(ZyZcHj + ZcHj + FcHj, RgHj, XmGcl)) FROM V_KxYsXm"
                                   " WHERE KxID = 1")),
              sections);
    // One live customer is marked current (the menu's edition follows the
    // mark), and the first start finds favourites and a budget under him.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM KhZl WHERE XzBz = 1")), 1);
    // The current customer must be marked and also not flagged as deleted, with a null ScBz
    // counting as not deleted.
    const int current = count(QStringLiteral("SELECT KhID FROM KhZl WHERE XzBz = 1 AND coalesce(ScBz, 0) = 0"));
    EXPECT_GT(current, 0);
    // Each per-customer table needs at least one row for him.
    for (const char *table : {"KhTp", "KhLdTp", "KhYsFxGc", "KhYsXm", "KhYsXmCl"})
        EXPECT_GT(count(QStringLiteral("SELECT count(*) FROM %1 WHERE KhID = ?").arg(QLatin1String(table)), {current}), 0)
            << table;
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM GcSfXm WHERE SfXmGs = ?"),
                    {QStringLiteral("(材料费+人工费)*5%")}),
              1);
}

TEST_F(DemoLibraryTest, NamesNoRealBrandBesideItsInventedPrices)
{
    const char *const brands[] = {"马可波罗", "TOTO", "科勒", "西门子", "立邦", "多乐士", "东鹏", "圣象",
                                  "大自然", "欧派", "九牧", "正泰", "伟星", "联塑", "东方雨虹", "兔宝宝"};
    // Every row is checked for every brand in each of the name, brand and specification columns.
    DbResult r = db.query(QStringLiteral("SELECT ClMc, ClPp, ClGg FROM ClZl"));
    ASSERT_GT(r.recordCount(), 0);
    for (; !r.eof(); r.next())
        for (const char *brand : brands)
            for (const char *column : {"ClMc", "ClPp", "ClGg"})
                EXPECT_FALSE(r.fieldByName(QString::fromLatin1(column)).asText().contains(QString::fromUtf8(brand)))
                    << brand;
}

TEST_F(DemoLibraryTest, SameContentOnEveryBuild)
{
    // The second library is built in the same directory under another name so that both builds can
    // be open at once.
    const QString second = dir->filePath(QStringLiteral("again.dat"));
    TDemoLibrary::Build(second, uPubDefine::DatabasePassword);
    Database again;
    again.open(second, uPubDefine::DatabasePassword);
    const DbResult tables = db.query(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"));
    for (const QVariantList &row : tables.rows()) {
        // Ordering by rowid means the two builds must insert the same rows in the same order, not
        // just the same set of rows.
        const QString sql = QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(row[0].toString());
        EXPECT_TRUE(db.query(sql).rows() == again.query(sql).rows()) << row[0].toString().toStdString();
    }
}
