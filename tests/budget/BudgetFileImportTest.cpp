#include "TransferSupport.h"
#include "BudgetFileReader.h"
#include "BudgetStore.h"
#include "BoxTransferReporter.h"
#include "BudgetTransfer.h"
#include "CleanBudgetFile.h"
#include "common/CraftedBmp.h"
#include "common/CraftedJpeg.h"
#include "common/FailureInjection.h"
#include "common/MutationFuzz.h"
#include "DbError.h"
#include "UserPictures.h"
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QtEndian>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <functional>
#include <limits>
#include <random>

using namespace transfer_test;

namespace {

QByteArray readAll(const QString &name)
{
    QFile f(name);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

void writeAll(const QString &name, const QByteArray &bytes)
{
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

using BudgetFileImport = BudgetFileFixture;

void onFile(const QString &path, const QString &script)
{
    Database file;
    file.open(path, QString());
    file.execScript(QStringLiteral("PRAGMA ignore_check_constraints = ON;") + script);
}

// Schema tricks that crash or fool an SQL engine reading the file, each written
// straight into the schema table of a good file: the reader program refuses
// them all, whatever the engine would have made of them.
const QStringList &SchemaTricks()
{
    static const QStringList tricks = {
        "INSERT INTO sqlite_master VALUES ('table', 'zz', 'zz', 0, 'CREATE TABLE zz AS SELECT 1');",
        "CREATE TABLE sqlite_stat1 (tbl, idx, stat); INSERT INTO sqlite_stat1 VALUES ('KhTp', NULL, '10 sz=1');",
        "UPDATE sqlite_master SET sql = 'CREATE  VIRTUAL TABLE KhLdTp USING fts3(KhID, LdTp, TpMc, LdSm, PxBh)'"
        " WHERE name = 'KhLdTp';",
        "UPDATE sqlite_master SET sql = replace(sql, 'KhTp INTEGER NOT NULL', 'KhTp TEXT NOT NULL')"
        " WHERE name = 'KhTp';",
        "CREATE INDEX Extra ON KhYsXmCl (ClID);",
        "CREATE TRIGGER Extra AFTER INSERT ON KhTp BEGIN DELETE FROM KhYsXm; END;",
        "CREATE VIEW Extra AS SELECT * FROM KhTp;",
        "CREATE TABLE Extra (a);",
        "DROP TABLE KhLdTp; CREATE TABLE KhLdTp (KhID INTEGER NOT NULL, LdTp INTEGER NOT NULL, TpMc TEXT,"
        " LdSm INTEGER, PxBh INTEGER);",
    };
    return tricks;
}

void trickFile(const QString &path, const QString &trick)
{
    Database file;
    file.open(path, QString());
    // The schema table is written as it stands and never read back here.
    file.execScript(QStringLiteral("PRAGMA writable_schema = ON;") + trick);
}

TEST_F(BudgetFileImport, SchemaTricksAreRefusedByTheReader)
{
    const QStringList before = state();
    int n = 0;
    for (const QString &trick : SchemaTricks()) {
        const QString path = copy(QStringLiteral("trick%1.ydk").arg(++n));
        trickFile(path, trick);
        EXPECT_THROW(TBudgetFileReader::Read(path), TBudgetFileError) << trick.toStdString();
        TMessageLog log;
        EXPECT_FALSE(TBudgetTransfer(f.db(), nullptr, TBoxTransferReporter::Instance()).ImportKh(30, path)) << trick.toStdString();
        EXPECT_EQ(log.texts, QStringList{QStringLiteral("选择的导入文件已损坏！")}) << trick.toStdString();
        EXPECT_EQ(state(), before) << trick.toStdString();
    }
}

// A reader that crashes, hangs or is missing is a refusal too.
TEST_F(BudgetFileImport, AReaderThatFailsIsARefusal)
{
    const QString crash = dir.filePath(QStringLiteral("crash.sh"));
    const QString hang = dir.filePath(QStringLiteral("hang.sh"));
    for (const auto &[path, body] : {std::pair{crash, "#!/bin/sh\nkill -SEGV $$\n"},
                                     std::pair{hang, "#!/bin/sh\nexec sleep 30\n"}}) {
        QFile script(path);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(body);
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    const QStringList before = state();
    const int timeout = TCleanBudgetFile::TimeoutMs();
    TCleanBudgetFile::SetTimeoutMs(500);
    for (const QString &program : {crash, hang, dir.filePath(QStringLiteral("missing"))}) {
        TCleanBudgetFile::SetReaderProgram(program);
        EXPECT_THROW(TBudgetFileReader::Read(good()), TBudgetFileError) << program.toStdString();
        TMessageLog log;
        EXPECT_FALSE(TBudgetTransfer(f.db(), nullptr, TBoxTransferReporter::Instance()).ImportKh(30, good())) << program.toStdString();
        EXPECT_EQ(log.texts, QStringList{QStringLiteral("选择的导入文件已损坏！")});
        EXPECT_EQ(state(), before);
    }
    TCleanBudgetFile::SetReaderProgram(QString());
    TCleanBudgetFile::SetTimeoutMs(timeout);
    EXPECT_NO_THROW(TBudgetFileReader::Read(good()));
}

// The statement that puts these bytes in place of picture -2's (a JPEG).
QString jpegAsPicture(const QByteArray &bytes)
{
    return QStringLiteral("UPDATE TpZl SET YsTp = x'%1' WHERE TpID = -2;").arg(QString::fromLatin1(bytes.toHex()));
}

// The statements that copy picture `id` n times (-first, -first - 1, ...),
// each copy named by a favourite of customer 12.
QString copiesOf(int id, int first, int n)
{
    return QStringLiteral("WITH RECURSIVE n(i) AS (SELECT %1 UNION ALL SELECT i + 1 FROM n WHERE i < %2)"
                          " INSERT INTO TpZl SELECT -i, TpMc, TpLx, YsTp, YsTpDx, YsTpGd, YsTpKd, SxTp, SxTpDx, SxTpGd,"
                          " SxTpKd, TpMl, PxBh FROM n, TpZl WHERE TpID = %3;"
                          " INSERT INTO KhTp SELECT 12, -i, 'x', i FROM (WITH RECURSIVE n(i) AS (SELECT %1 UNION ALL"
                          " SELECT i + 1 FROM n WHERE i < %2) SELECT i FROM n);")
        .arg(first)
        .arg(first + n - 1)
        .arg(id);
}

// The statements that make picture -2 these bytes, and n - 1 more pictures
// like it (-10, -11, ...) that customer 12's favourites name.
QString picturesOf(const QByteArray &bytes, int n)
{
    return jpegAsPicture(bytes) + copiesOf(-2, 10, n - 1);
}

// What the pixels of a file's pictures come to, held to its size.
QString declaredTooMuch(const QString &path, qint64 pixels)
{
    const qint64 size = QFileInfo(path).size();
    return QStringLiteral("图片共声明 %1 像素，超过 %2 字节的文件所容许的 %3 像素")
        .arg(pixels)
        .arg(size)
        .arg(TBudgetFileFormat::MaxPicturePixels(size));
}

// The pixels a file's pictures declare are held to its size before any is
// decoded: eight flat pictures of 8192 x 8192 at one bit a block (3 MB, and
// 400 MB of a decoder's memory each) are refused by their headers, four of
// 2048 x 2048 are decoded and taken.
TEST_F(BudgetFileImport, PicturesDeclareNoMoreThanTheFileAllows)
{
    const QString eight = copy(QStringLiteral("eight.ydk"));
    onFile(eight, picturesOf(CraftedJpeg::OneBitABlock({8192, 8192}), 8));
    const QStringList before = state();
    try {
        TBudgetFileReader::Read(eight);
        ADD_FAILURE() << "read";
    } catch (const TBudgetFileError &e) {
        // and the thumbnails, the small pictures
        EXPECT_EQ(e.message(), declaredTooMuch(eight, 8 * 8192LL * 8192 + 10LL * 24 * 18));
    }
    TMessageLog log;
    EXPECT_FALSE(TBudgetTransfer(f.db(), nullptr, TBoxTransferReporter::Instance()).ImportKh(30, eight));
    EXPECT_EQ(state(), before);

    const QString four = copy(QStringLiteral("four.ydk"));
    onFile(four, picturesOf(CraftedJpeg::OneBitABlock({2048, 2048}), 4));
    EXPECT_EQ(TBudgetFileReader::Read(four).Pictures.size(), 5);
}

// A header may declare more than any sum can hold: a BMP of 32 bits of
// 2147483647 x -2147483648 counts one pixel past the limit, so one to four of
// them beside the eight large JPEGs never wrap the sum below what the file
// allows; the file is refused by it before a picture is decoded.
TEST_F(BudgetFileImport, HeadersBeyondEveryLimitCountAsJustPastIt)
{
    const QByteArray wrapping = CraftedBmp::Declaring(PictureBytes(1, 1), std::numeric_limits<qint32>::max(),
                                                      std::numeric_limits<qint32>::min(), 32);
    const QString jpegs = picturesOf(CraftedJpeg::OneBitABlock({8192, 8192}), 8);
    const QStringList before = state();
    for (int rows = 1; rows <= 4; ++rows) {
        SCOPED_TRACE(rows);
        const QString path = copy(QStringLiteral("wrapping.ydk"));
        // Copies of the BMP -1 from -20 on, the header in place of each one's picture.
        onFile(path, jpegs + copiesOf(-1, 20, rows)
                         + QStringLiteral("UPDATE TpZl SET YsTp = x'%1' WHERE TpID <= -20;")
                               .arg(QString::fromLatin1(wrapping.toHex())));
        try {
            TBudgetFileReader::Read(path);
            ADD_FAILURE() << "read";
        } catch (const TBudgetFileError &e) {
            EXPECT_EQ(e.message(), declaredTooMuch(path, 8 * 8192LL * 8192 + rows * TUserPictures::kRefusedDemand.pixels
                                                             + (10LL + rows) * 24 * 18));
        }
        TMessageLog log;
        EXPECT_FALSE(TBudgetTransfer(f.db(), nullptr, TBoxTransferReporter::Instance()).ImportKh(30, path));
        EXPECT_EQ(state(), before);
    }
}

// Genuine BMPs of 8 bits or fewer inside the picture limits, larger than
// Qt's reader takes unless its allocation limit is raised, are checked and
// imported whole.
TEST_F(BudgetFileImport, LargeBmpsOfFewBitsAreTaken)
{
    for (const CraftedBmp::LargeCase &c : CraftedBmp::Large()) {
        SCOPED_TRACE(c.name());
        const QByteArray bytes = c.bytes();
        const QString path = copy(QStringLiteral("large.ydk"));
        {
            Database file;
            file.open(path, QString());
            file.exec(QStringLiteral("UPDATE TpZl SET YsTp = ?, YsTpDx = ? WHERE TpID = -1"), {bytes, bytes.size()});
        }
        try {
            EXPECT_EQ(TBudgetFileReader::Read(path).Pictures.value(-1).value(3).toByteArray(), bytes);
        } catch (const TBudgetFileError &e) {
            ADD_FAILURE() << e.message().toStdString();
        }
        TMessageLog log;
        EXPECT_TRUE(TBudgetTransfer(f.db(), nullptr, TBoxTransferReporter::Instance()).ImportKh(30, path));
        EXPECT_EQ(log.texts, QStringList());
        EXPECT_EQ(f.db().query(QStringLiteral("SELECT count(*) FROM TpZl WHERE TpID < 0 AND YsTp = ?"), {bytes}).field(0, 0).asInt(),
                  1);
    }
}

TEST_F(BudgetFileImport, RefusedFilesChangeNothing)
{
    using CraftedJpeg::Declaring;
    using CraftedJpeg::HeaderOnly;
    const QByteArray baseline = CraftedJpeg::Photo({640, 480}, false, 24);
    const QByteArray progressive = CraftedJpeg::Photo({640, 480}, true, 24);
    const QString rebuiltLines = QStringLiteral(
        "ALTER TABLE KhYsXmCl RENAME TO Old; CREATE TABLE KhYsXmCl (KhID, FxID, XmID, ClID, ClMc, ClDj, ClZk, ClDw,"
        " ClPp, ClGg, ClCd, ClSx, ClBz, ClTp, ClSm, ClGys, ClSl, PxBh); INSERT INTO KhYsXmCl SELECT KhID, FxID, XmID,"
        " ClID, ClMc, ClDj, ClZk, ClDw, ClPp, ClGg, ClCd, ClSx, ClBz, ClTp, ClSm, ClGys, ClSl, PxBh FROM Old;"
        " DROP TABLE Old;");
    struct Case
    {
        const char *name;
        QString script;  // run on a copy of the good file
        QByteArray bytes; // or these bytes as the file
    } cases[] = {
        {"not a database", {}, QByteArray("KhID,FxID\n12,1\n")},
        {"an empty file", {}, QByteArray("")},
        {"half a file", {}, readAll(good()).left(readAll(good()).size() / 2)},
        {"no application id", "PRAGMA application_id = 0;", {}},
        {"a later version", "PRAGMA user_version = 2;", {}},
        {"a missing table", "DROP TABLE KhYsXm;", {}},
        {"a view in a table's place", "DROP TABLE KhLdTp; CREATE VIEW KhLdTp AS SELECT * FROM KhTp;", {}},
        {"a missing column", rebuiltLines, {}},
        {"a quantity as text", "UPDATE KhYsXm SET XmGcl = 'abc' WHERE FxID = 4;", {}},
        {"a quantity as a real", "UPDATE KhYsXmCl SET ClSl = 0.5 WHERE ClID = 102;", {}},
        {"a quantity out of range", "UPDATE KhYsXm SET XmGcl = 1000000000000000000 WHERE FxID = 4;", {}},
        {"a price out of range", "UPDATE KhYsXmCl SET ClDj = 1000000000000 WHERE ClID = 102;", {}},
        {"a price of 1,000,000 yuan", "UPDATE KhYsXmCl SET ClDj = -100000000 WHERE ClID = 102;", {}},
        {"an amount of 100,000", "UPDATE KhYsXmCl SET ClSl = 10000000000000 WHERE ClID = 102;", {}},
        {"a line of 400,000 units in its item",
         "UPDATE KhYsXm SET XmGcl = 1000000000000 WHERE FxID = 4; UPDATE KhYsXmCl SET ClSl = 4000000000 WHERE FxID = 4;",
         {}},
        {"a class 5", "UPDATE KhYsXmCl SET ClSx = 5 WHERE ClID = 102;", {}},
        {"no class", "UPDATE KhYsXmCl SET ClSx = NULL WHERE ClID = 102;", {}},
        {"a discount above none", "UPDATE KhYsXmCl SET ClZk = 1001 WHERE ClID = 102;", {}},
        {"no discount", "UPDATE KhYsXmCl SET ClZk = NULL WHERE ClID = 102;", {}},
        {"a number beyond 32 bits", "UPDATE KhTp SET PxBh = 2147483648 WHERE KhTp = 5;", {}},
        {"a key as text", "UPDATE KhYsFxGc SET KhID = 'x' WHERE FxID = 4;", {}},
        {"a name too long", "UPDATE KhYsFxGc SET FxMc = printf('%.41c', '长') WHERE FxID = 4;", {}},
        {"a duplicate section", "INSERT INTO KhYsFxGc SELECT * FROM KhYsFxGc WHERE FxID = 4;", {}},
        {"a duplicate item", "INSERT INTO KhYsXm SELECT * FROM KhYsXm WHERE FxID = 4;", {}},
        {"a duplicate line", "INSERT INTO KhYsXmCl SELECT * FROM KhYsXmCl WHERE ClID = 102;", {}},
        {"an item of no section", "UPDATE KhYsXm SET FxID = 9 WHERE FxID = 4;", {}},
        {"a line of no item", "UPDATE KhYsXmCl SET XmID = 99 WHERE ClID = 102;", {}},
        {"a missing picture row", "DELETE FROM TpZl WHERE TpID = -2;", {}},
        {"a picture that does not decode", "UPDATE TpZl SET SxTp = x'424d3600000000' WHERE TpID = -1;", {}},
        {"a BMP said to be a JPEG", "UPDATE TpZl SET TpLx = 2 WHERE TpID = -1;", {}},
        {"a JPEG of thousands of empty scans",
         QStringLiteral("UPDATE TpZl SET YsTp = x'%1' WHERE TpID = -2;")
             .arg(QString::fromLatin1(
                 CraftedJpeg::WithEmptyScans(CraftedJpeg::Picture({1024, 1024}, true), 10000).toHex())),
         {}},
        {"a picture as text", "UPDATE TpZl SET YsTp = 'picture' WHERE TpID = -2;", {}},
        {"a baseline JPEG's header alone", jpegAsPicture(HeaderOnly(baseline)), {}},
        {"a progressive JPEG's header alone", jpegAsPicture(HeaderOnly(progressive)), {}},
        {"a baseline JPEG cut", jpegAsPicture(baseline.left(baseline.size() / 2)), {}},
        {"a progressive JPEG cut", jpegAsPicture(progressive.left(progressive.size() / 2)), {}},
        {"a thumbnail cut", "UPDATE TpZl SET SxTp = substr(SxTp, 1, length(SxTp) - 20) WHERE TpID = -2;", {}},
        {"8000 x 8000 declared, a baseline header alone", jpegAsPicture(Declaring(HeaderOnly(baseline), {8000, 8000})), {}},
        {"8000 x 8000 declared, a progressive header alone",
         jpegAsPicture(Declaring(HeaderOnly(progressive), {8000, 8000})), {}},
        {"8000 x 8000 declared, eight in one file", picturesOf(Declaring(HeaderOnly(progressive), {8000, 8000}), 8), {}},
        {"a BMP cut", "UPDATE TpZl SET YsTp = substr(YsTp, 1, length(YsTp) - 10) WHERE TpID = -1;", {}},
        {"a BMP in runs cut",
         QStringLiteral("UPDATE TpZl SET YsTp = x'%1' WHERE TpID = -1;")
             .arg(QString::fromLatin1(CraftedBmp::Rle8({600, 400}).left(14 + 40 + 1024 + 100).toHex())),
         {}},
        {"a user picture as a highlight", "UPDATE KhLdTp SET LdTp = -1;", {}},
        {"too many sections",
         "WITH RECURSIVE n(i) AS (SELECT 100 UNION ALL SELECT i + 1 FROM n WHERE i < 1100)"
         " INSERT INTO KhYsFxGc SELECT 12, i, 'x', i FROM n;",
         {}},
    };
    const QStringList before = state();
    int n = 0;
    for (const Case &c : cases) {
        const QString path = copy(QStringLiteral("case%1.ydk").arg(++n));
        if (!c.script.isNull())
            onFile(path, c.script);
        else
            writeAll(path, c.bytes);
        EXPECT_THROW(TBudgetFileReader::Read(path), TBudgetFileError) << c.name;
        TMessageLog log;
        TRecordingProgress progress;
        EXPECT_FALSE(TBudgetTransfer(f.db(), &progress, TBoxTransferReporter::Instance()).ImportKh(30, path)) << c.name;
        EXPECT_EQ(log.texts, QStringList{QStringLiteral("选择的导入文件已损坏！")}) << c.name;
        EXPECT_EQ(log.kinds, QList<SkinMessage::Kind>{SkinMessage::Error}) << c.name;
        // A fault in the lines is found while the rest is being written (and
        // undone): the window may have shown steps, and is closed.
        ASSERT_FALSE(progress.calls.isEmpty()) << c.name;
        EXPECT_EQ(progress.calls.first(), QStringLiteral("start 导入客户预算")) << c.name;
        EXPECT_EQ(progress.calls.last(), QStringLiteral("finish")) << c.name;
        EXPECT_EQ(state(), before) << c.name;
    }
    // The good file itself passes, and passes unchanged by the reads above.
    EXPECT_TRUE(TBudgetTransfer(f.db(), nullptr, TBoxTransferReporter::Instance()).ImportKh(30, good()));
    EXPECT_NE(state(), before);
}

// Values just inside every range come in whole; the refusal just outside
// says what is out of range and what the range is.
TEST_F(BudgetFileImport, ValuesAtTheEdgesOfTheRanges)
{
    const QString edge = copy(QStringLiteral("edge.ydk"));
    onFile(edge, QStringLiteral("UPDATE KhYsXm SET XmGcl = 1000000000000 WHERE FxID = 4;"
                                " UPDATE KhYsXmCl SET ClSl = 3999999999, ClDj = 99999999 WHERE FxID = 4;"
                                " UPDATE KhYsXmCl SET ClSl = 9999999999999, ClDj = -99999999 WHERE FxID = 1;"));
    ASSERT_TRUE(TBudgetTransfer(f.db(), nullptr, TBoxTransferReporter::Instance()).ImportKh(30, edge));
    TBudgetStore store(f.db(), TBudgetOwner::Customer(30));
    // 99999999 fen x 39.99999999 x 10000 and 2 lines of -99999999 fen x 99999.99999999 x 0.5 (one at 95 %).
    EXPECT_EQ(store.BudgetTotal(), Money::itemAmount(Money::lineCost(99999999, Money::Qty::fromRaw(3999999999), 1000), 0,
                                                     Money::Qty::fromWhole(10000))
                                       + Money::itemAmount(Money::lineCost(-99999999, Money::Qty::fromRaw(9999999999999), 1000),
                                                           Money::lineCost(-99999999, Money::Qty::fromRaw(9999999999999), 950),
                                                           Money::Qty::fromRaw(50000000)));

    onFile(edge, QStringLiteral("UPDATE KhYsXmCl SET ClSl = 4000000000 WHERE FxID = 4;"));
    try {
        TBudgetFileReader::Read(edge);
        ADD_FAILURE() << "read";
    } catch (const TBudgetFileError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("项目 10 的材料 102 超出范围：材料总量（配比数量×工程量）须大于 -400000 且小于 400000"));
    }
}

// Prices, discounts and quantities go out as numbers, a NULL the library
// holds as the 0 every sum reads it as; a file with NULL in one of them is
// refused, naming the table and the column.
TEST_F(BudgetFileImport, NoNullWhereTheExportWritesANumber)
{
    f.db().exec(QStringLiteral("UPDATE KhYsXmCl SET ClZk = NULL, ClDj = NULL WHERE KhID = 12 AND ClID = 101"));
    f.db().exec(QStringLiteral("UPDATE KhYsXm SET XmGcl = NULL WHERE KhID = 12 AND FxID = 4"));
    const Money::Fen total = TBudgetStore(f.db(), TBudgetOwner::Customer(12)).BudgetTotal();
    const QString file = dir.filePath(QStringLiteral("nulls.ydk"));
    TBudgetTransfer(f.db(), nullptr).ExportKh(12, file);
    {
        Database exported;
        exported.open(file, QString());
        EXPECT_EQ(exported.query(QStringLiteral("SELECT ClZk, ClDj FROM KhYsXmCl WHERE ClID = 101")).rows(),
                  (std::vector<QVariantList>{{qint64(0), qint64(0)}}));
        EXPECT_EQ(exported.query(QStringLiteral("SELECT XmGcl FROM KhYsXm WHERE FxID = 4")).field(0, 0).asInt64(), 0);
    }
    ASSERT_TRUE(TBudgetTransfer(f.db(), nullptr, TBoxTransferReporter::Instance()).ImportKh(30, file));
    EXPECT_EQ(TBudgetStore(f.db(), TBudgetOwner::Customer(30)).BudgetTotal(), total);

    const struct { const char *script, *table, *column; } cases[] = {
        {"UPDATE KhYsXmCl SET ClZk = NULL WHERE ClID = 102;", "KhYsXmCl", "ClZk"},
        {"UPDATE KhYsXmCl SET ClDj = NULL WHERE ClID = 102;", "KhYsXmCl", "ClDj"},
        {"UPDATE KhYsXmCl SET ClSl = NULL WHERE ClID = 102;", "KhYsXmCl", "ClSl"},
        {"UPDATE KhYsXm SET XmGcl = NULL WHERE FxID = 4;", "KhYsXm", "XmGcl"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.script);
        const QString path = copy(QStringLiteral("null.ydk"));
        onFile(path, QString::fromLatin1(c.script));
        try {
            TBudgetFileReader::Read(path);
            ADD_FAILURE() << "read";
        } catch (const TBudgetFileError &e) {
            EXPECT_TRUE(QRegularExpression(QStringLiteral("^表 %1 第 \\d+ 行的 %2 是空值$").arg(c.table, c.column))
                            .match(e.message())
                            .hasMatch())
                << e.message().toStdString();
        }
    }
}

TEST_F(BudgetFileImport, AFailureAtTheLastRowChangesNothing)
{
    const QStringList before = state();
    for (const auto &[table, nth] : {std::pair{"KhYsXmCl", 3}, std::pair{"TpZl", 2}, std::pair{"KhLdTp", 1}}) {
        TFailureInjection fail(f.db(), {QString::fromLatin1(table)}, nth, TFailureInjection::Insert);
        EXPECT_THROW(TBudgetTransfer(f.db(), nullptr, TBoxTransferReporter::Instance()).ImportKh(30, good()), DbError) << table;
        EXPECT_EQ(state(), before) << table;
    }
}

// Lines come in parts while the rest is written: every part arrives, in file
// order, and a fault in the last part still undoes everything.
TEST_F(BudgetFileImport, ManyLinesInPartsAndAFaultInTheLast)
{
    const QString many = copy(QStringLiteral("many.ydk"));
    onFile(many, QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1000 UNION ALL SELECT i + 1 FROM n WHERE i < 3499)"
                                " INSERT INTO KhYsXmCl SELECT KhID, FxID, XmID, i, ClMc, ClDj, ClZk, ClDw, ClPp, ClGg,"
                                " ClCd, ClSx, ClBz, ClTp, ClSm, ClGys, ClSl, PxBh, ClDl FROM n,"
                                " (SELECT * FROM KhYsXmCl LIMIT 1);"));
    const TBudgetFileContent c = TBudgetFileReader::Read(many);
    ASSERT_GT(c.Lines.size(), 2500u);
    EXPECT_EQ(c.Lines.back()[3].toInt(), 3499);
    for (size_t i = 1; i < c.Lines.size(); ++i)
        if (c.Lines[i - 1][3].toInt() >= 1000) {
            EXPECT_EQ(c.Lines[i][3].toInt(), c.Lines[i - 1][3].toInt() + 1) << i;
        }

    const QStringList before = state();
    const struct { const char *name; const char *script; } faults[] = {
        {"a bad value", "UPDATE KhYsXmCl SET ClSx = 9 WHERE rowid = (SELECT max(rowid) FROM KhYsXmCl);"},
        {"a key twice", "UPDATE KhYsXmCl SET ClID = 1000 WHERE rowid = (SELECT max(rowid) FROM KhYsXmCl);"},
        {"no such item", "UPDATE KhYsXmCl SET XmID = 99 WHERE rowid = (SELECT max(rowid) FROM KhYsXmCl);"},
    };
    for (const auto &fault : faults) {
        const QString path = dir.filePath(QStringLiteral("fault.ydk"));
        QFile::remove(path);
        QFile::copy(many, path);
        onFile(path, QString::fromLatin1(fault.script));
        TMessageLog log;
        EXPECT_FALSE(TBudgetTransfer(f.db(), nullptr, TBoxTransferReporter::Instance()).ImportKh(30, path)) << fault.name;
        EXPECT_EQ(log.texts, QStringList{QStringLiteral("选择的导入文件已损坏！")}) << fault.name;
        EXPECT_EQ(state(), before) << fault.name;
    }
    EXPECT_TRUE(TBudgetTransfer(f.db(), nullptr, TBoxTransferReporter::Instance()).ImportKh(30, many));
    EXPECT_EQ(f.db().query(QStringLiteral("SELECT count(*) FROM KhYsXmCl WHERE KhID = 30")).field(0, 0).asInt(),
              int(c.Lines.size()));
}

// An SQLite file's pages, to spoil one by another: each page stays well
// formed, the tree they make does not.
class Pages
{
public:
    explicit Pages(const QString &path) : m_path(path), m_bytes(readAll(path))
    {
        m_size = (uchar(m_bytes[16]) << 8) | uchar(m_bytes[17]);
    }
    ~Pages() { writeAll(m_path, m_bytes); }
    Pages(const Pages &) = delete;
    Pages &operator=(const Pages &) = delete;

    // Page n (from 1) as its bytes, and a 32-bit number at `at` in it.
    QByteArray page(quint32 n) const { return m_bytes.mid(qsizetype(n - 1) * m_size, m_size); }
    quint32 number(quint32 n, int at) const
    {
        return qFromBigEndian<quint32>(m_bytes.constData() + qsizetype(n - 1) * m_size + at);
    }
    void put(quint32 n, const QByteArray &bytes) { m_bytes.replace(qsizetype(n - 1) * m_size, m_size, bytes); }
    void setNumber(quint32 n, int at, quint32 value)
    {
        qToBigEndian<quint32>(value, m_bytes.data() + qsizetype(n - 1) * m_size + at);
    }
    // An interior page's last child (its right-most pointer).
    quint32 lastChild(quint32 n) const { return number(n, 8); }

private:
    QString m_path;
    QByteArray m_bytes;
    int m_size = 0;
};

quint32 rootPage(const QString &path, const char *table)
{
    Database file;
    file.open(path, QString());
    return quint32(file.query(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = ?"), {QString::fromLatin1(table)})
                       .field(0, 0)
                       .asInt());
}

// A file whose pages are each well formed but whose tables lost rows to a bad
// sector or a torn copy is refused as damaged before a row of it is read, by
// the check and by the import alike; the customer keeps everything. Each spoils
// a file of 300 more lines, whose line table has leaves under its root.
TEST_F(BudgetFileImport, DamagedFilesAreRefusedWhole)
{
    const QString lines = copy(QStringLiteral("lines.ydk"));
    onFile(lines, QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1000 UNION ALL SELECT i + 1 FROM n WHERE i < 1299)"
                                 " INSERT INTO KhYsXmCl SELECT KhID, FxID, XmID, i, ClMc, ClDj, ClZk, ClDw, ClPp, ClGg,"
                                 " ClCd, ClSx, ClBz, ClTp, ClSm, ClGys, ClSl, PxBh, ClDl FROM n,"
                                 " (SELECT * FROM KhYsXmCl LIMIT 1);"
                                 // Free pages: a table's, dropped.
                                 " CREATE TABLE Pad (x); INSERT INTO Pad VALUES (zeroblob(20000)); DROP TABLE Pad;"));
    ASSERT_EQ(TBudgetFileReader::Read(lines).Lines.size(), 303u);
    const quint32 root = rootPage(lines, "KhYsXmCl");
    {
        const Pages pages(lines);
        ASSERT_EQ(pages.page(root)[0], char(0x05)); // an interior page
        ASSERT_GT(pages.number(1, 36), 1u);          // free pages
    }
    const struct
    {
        const char *name;
        std::function<void(Pages &)> spoil;
    } cases[] = {
        {"a lost root page", [&](Pages &p) { p.put(root, p.page(p.lastChild(root))); }},
        {"a leaf of another table in its place", [&](Pages &p) { p.put(root, p.page(rootPage(lines, "KhYsFxGc"))); }},
        {"a free page in use",
         [&](Pages &p) {
             const quint32 trunk = p.number(1, 32);
             p.setNumber(trunk, 8, p.lastChild(root)); // its first free page
         }},
    };
    const QStringList before = state();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QStringLiteral("damaged.ydk"));
        QFile::remove(path);
        QFile::copy(lines, path);
        {
            Pages pages(path);
            c.spoil(pages);
        }
        try {
            TBudgetFileReader::Read(path);
            ADD_FAILURE() << "read";
        } catch (const TBudgetFileError &e) {
            // SQLite's finding, after the program's words, without its line naming the schema.
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("文件已损坏（结构检查未通过）："))) << e.message().toStdString();
            EXPECT_FALSE(e.message().contains(QLatin1String("***"))) << e.message().toStdString();
        }
        TMessageLog log;
        EXPECT_FALSE(TBudgetTransfer(f.db(), nullptr, TBoxTransferReporter::Instance()).ImportKh(30, path));
        EXPECT_EQ(log.texts, QStringList{QStringLiteral("选择的导入文件已损坏！")});
        EXPECT_EQ(state(), before);
    }
}

// A file cut short (a copy or a download that stopped) is called damaged and
// cut, in the program's words, whatever SQLite meets first in it; what SQLite
// found follows.
TEST_F(BudgetFileImport, CutFilesAreCalledDamaged)
{
    const QByteArray whole = readAll(good());
    const int page = (uchar(whole[16]) << 8) | uchar(whole[17]);
    ASSERT_GT(whole.size(), 4 * page);
    const struct
    {
        const char *name;
        qsizetype size;
    } cuts[] = {
        {"at half", whole.size() / 2},
        {"the last page missing", whole.size() - page},
        {"in the last page", whole.size() - 100},
        {"the first page alone", page},
        {"in the first page", 1000},
        {"in the file header", 50},
    };
    const QString path = dir.filePath(QStringLiteral("cut.ydk"));
    for (const auto &c : cuts) {
        SCOPED_TRACE(c.name);
        writeAll(path, whole.left(c.size));
        try {
            TBudgetFileReader::Read(path);
            ADD_FAILURE() << "read";
        } catch (const TBudgetFileError &e) {
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("文件已损坏（文件不完整：只有 %1 字节").arg(c.size)))
                << e.message().toStdString();
        }
    }
}

// Seeded mutations of a good file, of its bytes and of its rows: an import
// never crashes and never throws; it either refuses the file with the customer
// as before or takes the file as the checks read it. Other customers keep
// everything.
TEST_F(BudgetFileImport, FuzzedFilesLoseNothing)
{
    const QByteArray original = readAll(good());
    const unsigned seed = 20261212;
    MutationFuzz fuzz(seed);
    std::mt19937 rng(22);
    auto pick = [&](int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(rng)); };
    const QVariantList values = {QVariant(), -1, 0, 1, 5, 2147483648LL, -2147483649LL, 1000000000000LL, 0.5,
                                 QStringLiteral("abc"), QString(300, QChar(0x6587)), QByteArray("\x42\x4d\0\0", 4),
                                 -2, 4, 1001};
    const QByteArray photos[] = {CraftedJpeg::Photo({320, 240}, false, 24), CraftedJpeg::Photo({320, 240}, true, 24)};
    TMessageLog log;
    int accepted = 0;
    FuzzCases(seed, 180, [&](int round) {
        const QString path = dir.filePath(QStringLiteral("fuzz.ydk"));
        const bool trick = round % 9 == 8;
        if (trick) {
            // A schema trick, then the file's bytes mutated or not: refused.
            writeAll(path, original);
            trickFile(path, SchemaTricks()[pick(int(SchemaTricks().size()))]);
            if (pick(2))
                writeAll(path, fuzz.mutate(readAll(path)));
        } else if (round % 2 == 0) {
            writeAll(path, fuzz.mutate(original));
        } else if (round % 4 == 1) {
            // A photograph's bytes mutated as the JPEG picture's.
            writeAll(path, original);
            onFile(path, QStringLiteral("UPDATE TpZl SET YsTp = x'%1' WHERE TpID = -2;")
                             .arg(QString::fromLatin1(fuzz.mutate(photos[round / 4 % 2]).toHex())));
        } else {
            writeAll(path, original);
            Database file;
            file.open(path, QString());
            file.execScript(QStringLiteral("PRAGMA ignore_check_constraints = ON;"));
            for (int edits = 1 + pick(3); edits > 0; --edits) {
                const TExchangeTable &t = TBudgetFileFormat::Tables()[pick(6)];
                const QString name = QLatin1String(t.Name);
                try {
                    switch (pick(4)) {
                    case 0:
                        file.exec(QStringLiteral("DELETE FROM %1 WHERE rowid = (SELECT rowid FROM %1 LIMIT 1 OFFSET ?)")
                                      .arg(name),
                                  {pick(3)});
                        break;
                    case 1:
                        file.exec(QStringLiteral("INSERT INTO %1 SELECT * FROM %1 LIMIT 1 OFFSET ?").arg(name), {pick(3)});
                        break;
                    default:
                        file.exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE rowid = (SELECT rowid FROM %1 LIMIT 1 OFFSET ?)")
                                      .arg(name, QLatin1String(t.Columns[pick(int(t.Columns.size()))].Name)),
                                  {values[pick(int(values.size()))], pick(3)});
                    }
                } catch (const DbError &) {
                    // The file refused the edit itself (a NOT NULL column).
                }
            }
        }
        const QStringList before = state();
        const QStringList others = Snapshot(f.db(), 12).filter(QStringLiteral("Kh"));
        bool imported = false;
        try {
            imported = TBudgetTransfer(f.db(), nullptr, TBoxTransferReporter::Instance()).ImportKh(30, path);
        } catch (const std::exception &e) {
            // The import itself must not throw; the run goes on.
            ADD_FAILURE() << e.what();
        }
        EXPECT_EQ(Snapshot(f.db(), 12).filter(QStringLiteral("Kh")), others);
        EXPECT_FALSE(trick && imported);
        if (!imported) {
            EXPECT_EQ(state(), before);
            return;
        }
        ++accepted;
        const TBudgetFileContent c = TBudgetFileReader::Read(path);
        EXPECT_EQ(f.db().query(QStringLiteral("SELECT count(*) FROM KhYsXmCl WHERE KhID = 30")).field(0, 0).asInt(),
                  int(c.Lines.size()));
        EXPECT_EQ(f.db().query(QStringLiteral("SELECT count(*) FROM KhTp WHERE KhID = 30")).field(0, 0).asInt(),
                  int(c.Favourites.size()));
    });
    // Both outcomes occur, so the run tells something.
    RecordProperty("accepted", accepted); // of FuzzRounds(180), in --gtest_output
    EXPECT_GT(accepted, 10);
    EXPECT_GT(log.texts.size(), 10);
}

} // namespace
