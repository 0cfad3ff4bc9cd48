/*
 * Checks the database schema that TSchema builds. Before each test the fixture registers the SQL
 * extensions, creates a keyed main database in a temporary folder, opens it and builds the full
 * schema. The helpers insert budget items and material lines, storing each quantity as the raw
 * fixed-point integer that Money parses from text. The tests compare the exchange tables' columns
 * between the main database and a budget file, check text widths and keys, trace the cost views'
 * per-class sums and amounts, refuse floating-point money, and check that names sort by pinyin.
 */
#include "Database.h"
#include "DbError.h"
#include "Money.h"
#include "PinyinCollation.h"
#include "Schema.h"
#include "SqlExtensions.h"
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class SchemaTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The extensions are registered before the database is opened, because the views and
        // several test queries call the Rz functions.
        TSqlExtensions::Register();
        ASSERT_TRUE(dir.isValid());
        Database::createFile(path("main.dat"), QStringLiteral("test-key"));
        db.open(path("main.dat"), QStringLiteral("test-key"));
        TSchema::Create(db);
    }
    QString path(const char *name) const { return dir.filePath(QString::fromLatin1(name)); }

    QStringList columns(const Database &d, const QString &table) const
    {
        QStringList names;
        const DbResult info = d.query(QStringLiteral("PRAGMA table_info(%1)").arg(table));
        for (const auto &row : info.rows())
            names << row[1].toString();
        return names;
    }

    // The parse result is dereferenced unchecked, so callers pass only valid quantity text; "0.5"
    // becomes half of Money::Qty::kScale.
    qint64 q(const char *text) const { return Money::parseQty(QString::fromLatin1(text))->raw; }

    // ClZk is in thousandths, so 1000 means no discount: dj 200, sl "1", zk 950 gives 190. ClMc is
    // "材料" plus the material id, and the id doubles as the sort number.
    void addLine(int kh, int fx, int xm, int cl, int sx, qint64 dj, const char *sl, int zk)
    {
        db.exec(QStringLiteral("INSERT INTO KhYsXmCl (KhID, FxID, XmID, ClID, ClMc, ClDj, ClZk, ClSx, ClSl, PxBh)"
                               " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {kh, fx, xm, cl, QStringLiteral("材料%1").arg(cl), dj, zk, sx, q(sl), cl});
    }
    // The item's quantity XmGcl multiplies every class total of its lines when the item amount is
    // worked out.
    void addItem(int kh, int fx, int xm, const char *gcl)
    {
        db.exec(QStringLiteral("INSERT INTO KhYsXm (KhID, FxID, XmID, XmMc, XmGcl, PxBh) VALUES (?, ?, ?, ?, ?, ?)"),
                {kh, fx, xm, QStringLiteral("项目%1").arg(xm), q(gcl), xm});
    }

    QTemporaryDir dir;
    Database db;
};

// Each entry names a table first, then its columns in declared order; entry 4 (KhYsXm) is reused
// as the expected leading columns of V_KhYsXm.
const QStringList kExchangeColumns[] = {
    {"TpZl", "TpID", "TpMc", "TpLx", "YsTp", "YsTpDx", "YsTpGd", "YsTpKd", "SxTp", "SxTpDx", "SxTpGd", "SxTpKd",
     "TpMl", "PxBh"},
    {"KhTp", "KhID", "KhTp", "TpMc", "PxBh"},
    {"KhLdTp", "KhID", "LdTp", "TpMc", "LdSm", "PxBh"},
    {"KhYsFxGc", "KhID", "FxID", "FxMc", "PxBh"},
    {"KhYsXm", "KhID", "FxID", "XmID", "XmDm", "XmMc", "XmDw", "XmBz", "XmSm", "XmGys", "XmGcl", "PxBh"},
    {"KhYsXmCl", "KhID", "FxID", "XmID", "ClID", "ClMc", "ClDj", "ClZk", "ClDw", "ClPp", "ClGg", "ClCd", "ClSx",
     "ClBz", "ClTp", "ClSm", "ClGys", "ClSl", "PxBh", "ClDl"},
};

} // namespace

TEST_F(SchemaTest, ExchangeTablesHaveTheSameColumnsInBothDatabases)
{
    // The budget file is created and opened with an empty password, unlike the keyed main
    // database.
    Database::createFile(path("budget.ydk"), QString());
    Database file;
    file.open(path("budget.ydk"), QString());
    TSchema::CreateExchangeTables(file);
    for (const QStringList &table : kExchangeColumns) {
        const QStringList expected = table.mid(1);
        // The same ordered column list must hold in both databases, so data can move between them
        // column by column.
        EXPECT_EQ(columns(db, table[0]), expected) << table[0].toStdString();
        EXPECT_EQ(columns(file, table[0]), expected) << table[0].toStdString();
    }
    // The budget file holds exactly the six tables.
    EXPECT_EQ(file.query(QStringLiteral("SELECT count(*) FROM sqlite_master")).field(0, 0).asInt(), 6);
}

TEST_F(SchemaTest, TextWidthsAreChecked)
{
    // Forty copies of one Chinese character are accepted and forty-one are refused, so the width
    // is counted in characters. The last insert repeats TpID 1 and must fail as a duplicate key.
    const QString name40(40, QChar(0x5BB6));
    db.exec(QStringLiteral("INSERT INTO TpZl (TpID, TpMc) VALUES (1, ?)"), {name40});
    EXPECT_THROW(db.exec(QStringLiteral("INSERT INTO TpZl (TpID, TpMc) VALUES (2, ?)"), {name40 + QChar(0x5BB6)}),
                 DbError);
    EXPECT_THROW(db.exec(QStringLiteral("INSERT INTO TpZl (TpID, TpMc) VALUES (1, 'again')")), DbError);
}

TEST_F(SchemaTest, CustomerBudgetViewGivesPerUnitClassCosts)
{
    addItem(7, 1, 10, "2");
    addLine(7, 1, 10, 101, 1, 1000, "0.3", 1000); // 300, not 299
    addLine(7, 1, 10, 102, 2, 200, "1", 950);     // 190
    addLine(7, 1, 10, 103, 3, 33, "0.5", 1000);   // 16.5 -> 16
    addLine(7, 1, 10, 104, 4, 35, "2", 1000);     // 70
    addLine(7, 1, 10, 105, 4, 10, "1", 1000);     // labour adds up: 80
    addItem(7, 1, 11, "3");                       // no lines
    addItem(7, 1, 12, "0.5");
    addLine(7, 1, 12, 101, 1, 100, "1", 1000);
    addLine(7, 1, 12, 102, 2, 200, "1", 1000);
    addLine(7, 1, 12, 104, 4, 35, "1", 1000);
    addItem(7, 2, 10, "1");                       // same item in another section
    addLine(7, 2, 10, 101, 1, 5000, "1", 1000);
    addItem(8, 1, 10, "1");                       // another customer
    addLine(8, 1, 10, 101, 1, 7000, "1", 1000);

    DbResult r = db.query(QStringLiteral("SELECT * FROM V_KhYsXm WHERE KhID = ? AND FxID = ? ORDER BY PxBh"), {7, 1});
    ASSERT_EQ(r.recordCount(), 3);
    EXPECT_EQ(r.columns().mid(0, 11), kExchangeColumns[4].mid(1));
    // The amounts for item 10 at quantity 2 are (300+190+16)×2 = 1012 plus 80×2 = 160, giving
    // 1172. Item 11 has no lines, so everything is 0 rather than NULL. For item 12 at quantity
    // 0.5, (100+200)×0.5 = 150 plus labour 35×0.5 = 17.5, truncated to 17, giving 167.
    struct Want { qint64 zy, zc, fc, rg, amount; } want[] = {
        {300, 190, 16, 80, 1172}, {0, 0, 0, 0, 0}, {100, 200, 0, 35, 167}};
    Money::Fen subtotal = 0;
    for (int i = 0; i < 3; ++i) {
        const Want &w = want[i];
        EXPECT_FALSE(r.field(i, QStringLiteral("ZyZcHj")).isNull());
        EXPECT_EQ(r.field(i, QStringLiteral("ZyZcHj")).asInt64(), w.zy) << i;
        EXPECT_EQ(r.field(i, QStringLiteral("ZcHj")).asInt64(), w.zc) << i;
        EXPECT_EQ(r.field(i, QStringLiteral("FcHj")).asInt64(), w.fc) << i;
        EXPECT_EQ(r.field(i, QStringLiteral("RgHj")).asInt64(), w.rg) << i;
        const Money::Fen amount = Money::itemAmount(w.zy + w.zc + w.fc, w.rg,
                                                    Money::Qty::fromRaw(r.field(i, QStringLiteral("XmGcl")).asInt64()));
        EXPECT_EQ(amount, w.amount) << i;
        subtotal += amount;
    }
    // The database's total adds the same truncated item amounts as the sections.
    const char *total = "SELECT sum(RzItemAmount(ZyZcHj + ZcHj + FcHj, RgHj, XmGcl)) AS XmZHj FROM V_KhYsXm"
                        " WHERE KhID = ?";
    // Section 2's item adds 5000×1 = 5000 to the total, and customer 8's lines are left out by the
    // KhID filter.
    EXPECT_EQ(db.query(QString::fromLatin1(total), {7}).field(0, 0).asInt64(), subtotal + 5000);

    // Material amounts of the budget book: ClSl x XmGcl.
    DbResult m = db.query(QStringLiteral("SELECT ClSx, sum(ClSlHj) FROM V_KhYsXmCl WHERE KhID = ? AND ClMc = ?"
                                         " GROUP BY ClSx"),
                          {7, QStringLiteral("材料101")});
    ASSERT_EQ(m.recordCount(), 1);
    // Material 101 appears as 0.3×2 = 0.6 in item 10, 1×0.5 = 0.5 in item 12 and 1×1 = 1 in
    // section 2. All are class 1, so there is a single group.
    EXPECT_EQ(m.field(0, 1).asInt64(), q("0.6") + q("0.5") + q("1"));
}

TEST_F(SchemaTest, ModelBudgetAndCatalogueViews)
{
    // Only item 10 exists in the model budget. The line under XmID 11, priced at 9999, has no item
    // row and must not count.
    db.exec(QStringLiteral("INSERT INTO KxYsXm (FlID, KxID, FxID, XmID, XmGcl, PxBh) VALUES (3, 7, 1, 10, ?, 1)"),
            {q("1")});
    db.exec(QStringLiteral("INSERT INTO KxYsXmCl (FlID, KxID, FxID, XmID, ClID, ClDj, ClZk, ClSx, ClSl)"
                           " VALUES (3, 7, 1, 10, 1, 1000, 950, 2, ?), (3, 7, 1, 11, 1, 9999, 1000, 2, ?)"),
            {q("0.3"), q("1")});
    DbResult k = db.query(QStringLiteral("SELECT ZyZcHj, ZcHj, FcHj, RgHj FROM V_KxYsXm WHERE FlID = 3 AND KxID = 7"));
    ASSERT_EQ(k.recordCount(), 1);
    EXPECT_EQ(k.field(0, 0).asInt64(), 0);
    // The class 2 line gives 1000×0.3×0.95 = 285; with no class 1 line, ZyZcHj is 0.
    EXPECT_EQ(k.field(0, 1).asInt64(), 285);

    db.exec(QStringLiteral("INSERT INTO ClZl (ClID, ClMc, ClDj, ClZk, ClSx, ClDw) VALUES"
                           " (1, '瓷砖', 8000, 950, 1, '块'), (2, '水泥', 3000, 1000, 3, '袋'), (3, '人工', 4500, 1000, 4, '工日')"));
    db.exec(QStringLiteral("INSERT INTO DeZl (DeID, DeMl, DeDm, DeMc, PxBh) VALUES (5, 1, 'A01', '地面铺砖', 1),"
                           " (6, 1, 'A02', '空项目', 2)"));
    db.exec(QStringLiteral("INSERT INTO DeClZl (DeID, ClID, ClSl, PxBh) VALUES (5, 1, ?, 1), (5, 2, ?, 2), (5, 3, ?, 3)"),
            {q("1.05"), q("0.2"), q("0.15")});
    DbResult d = db.query(QStringLiteral("SELECT DeID, ZyZcHj, ZcHj, FcHj, RgHj FROM V_DeZl ORDER BY PxBh, DeDm"));
    ASSERT_EQ(d.recordCount(), 2);
    EXPECT_EQ(d.field(0, 1).asInt64(), 7980); // 8000 x 1.05 x 0.95
    // Cement is class 3: 3000×0.2 = 600. Labour is class 4: 4500×0.15 = 675.
    EXPECT_EQ(d.field(0, 3).asInt64(), 600);
    EXPECT_EQ(d.field(0, 4).asInt64(), 675);
    // Entry 6 has no material lines, yet it still appears with all four sums at 0.
    for (int c = 1; c <= 4; ++c)
        EXPECT_EQ(d.field(1, c).asInt64(), 0);
    // The names and units come from ClZl. The order by class puts the tile (class 1) first and the
    // cement (class 3) second.
    DbResult l = db.query(QStringLiteral("SELECT ClID, ClMc, ClDw, ClSl FROM V_DeCl WHERE DeID = 5 ORDER BY ClSx, PxBh"));
    ASSERT_EQ(l.recordCount(), 3);
    EXPECT_EQ(l.field(0, 1).asText(), QStringLiteral("瓷砖"));
    EXPECT_EQ(l.field(1, 3).asInt64(), q("0.2"));
}

TEST_F(SchemaTest, MoneyColumnsRefuseFloatingPoint)
{
    addItem(7, 1, 10, "1");
    // ClSl is written as the real literal 0.3 instead of a raw integer, so reading the view must
    // raise DbError rather than compute with floating point.
    db.exec(QStringLiteral("INSERT INTO KhYsXmCl (KhID, FxID, XmID, ClID, ClDj, ClZk, ClSx, ClSl)"
                           " VALUES (7, 1, 10, 1, 1000, 1000, 1, 0.3)"));
    EXPECT_THROW(db.query(QStringLiteral("SELECT * FROM V_KhYsXm")), DbError);
}

TEST_F(SchemaTest, NamesSortByPinyin)
{
    // The pinyin order expected below runs a, bai, chen, ci, di, mu, zhang.
    const QStringList names = {"张伟", "阿姨", "陈列柜", "白色乳胶漆", "地板", "瓷砖", "木门"};
    int id = 0;
    for (const QString &n : names)
        db.exec(QStringLiteral("INSERT INTO ClZl (ClID, ClMc) VALUES (?, ?)"), {++id, n});
    QStringList sorted;
    const DbResult r = db.query(QStringLiteral("SELECT ClMc FROM ClZl ORDER BY ClMc"));
    for (const auto &row : r.rows())
        sorted << row[0].toString();
    EXPECT_EQ(sorted, (QStringList{"阿姨", "白色乳胶漆", "陈列柜", "瓷砖", "地板", "木门", "张伟"}));
    EXPECT_LT(TPinyinCollation::compare(u"阿", u"张"), 0);
    EXPECT_NE(TPinyinCollation::compare(u"ａ", u"a"), 0); // only identical texts are equal
}
