// The budget book's datasets from one pass over the lines give exactly what
// the item views and SQL's merge of the materials give, on a budget with the
// awkward cases: a section without items, lines of no item, lines without a
// class, a NULL discount and group, merges across items, another customer's
// lines, and groups that sort before and after others.
#include "BudgetBookRows.h"
#include "common/BudgetFixture.h"
#include "DbError.h"
#include <gtest/gtest.h>

namespace {

// The reference: the view and the SQL merge the book used to read, but for
// a NULL discount.
DbResult viewItems(Database &db, int khId)
{
    return db.query(QStringLiteral("SELECT A.FxID, A.FxMc, B.XmID, B.XmDm, B.XmMc, B.XmDw, B.XmGcl, B.ZyZcHj, B.ZcHj,"
                                   " B.FcHj, B.RgHj, B.XmBz FROM KhYsFxGc AS A LEFT OUTER JOIN V_KhYsXm AS B"
                                   " ON A.KhID = B.KhID AND A.FxID = B.FxID WHERE A.KhID = ? ORDER BY A.PxBh, B.PxBh"),
                    {khId});
}

DbResult sqlMaterials(Database &db, int khId, const QString &classes)
{
    // A NULL discount is 0, as the views price it.
    return db.query(QStringLiteral("SELECT A.*, B.LbMc FROM (SELECT KhID, ClMc, ClDj, ClZk, ClDw, ClPp, ClGg, ClCd,"
                                   " ClBz, ClDl, ClSx, sum(ClSlHj) AS ClSlHj FROM (SELECT KhID, ClMc, ClDj,"
                                   " coalesce(ClZk, 0) AS ClZk, ClDw, ClPp, ClGg, ClCd, ClBz, ClDl, ClSx, ClSlHj"
                                   " FROM V_KhYsXmCl) WHERE KhID = ?"
                                   " AND ClSx IN (%1) GROUP BY KhID, ClMc, ClDj, ClZk, ClDw, ClPp, ClGg, ClCd, ClBz,"
                                   " ClDl, ClSx) AS A LEFT OUTER JOIN ClDl AS B ON A.ClDl = B.LbID"
                                   " ORDER BY A.ClDl, A.ClSx, A.ClMc")
                        .arg(classes),
                    {khId});
}

class BudgetBookRowsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Database &db = f.db();
        db.exec(QStringLiteral("INSERT INTO ClDl (LbID, LbMc, PxBh) VALUES (1, '瓷砖', 1), (2, '涂料', 2)"));
        f.Section(1, QStringLiteral("客厅"), 2).Section(2, QStringLiteral("空分项"), 1).Section(3, QStringLiteral("厨房"), 3);
        f.Item(1, 10, "2.5", 2).Line(1, 10, 101, 1, 301, "1.5").Line(1, 10, 102, 2, 1000, "0.3", 950)
            .Line(1, 10, 104, 4, 35, "1");
        f.Item(1, 11, "3", 1).Line(1, 11, 101, 1, 301, "2").Line(1, 11, 103, 3, 77, "0.125");
        f.Item(3, 20, "0.7", 1).Line(3, 20, 102, 2, 1000, "1", 950).Line(3, 20, 105, 5, 999, "1")
            .Line(3, 20, 106, 3, 10, "4");
        // A line whose item is gone, and another customer's budget.
        f.Item(3, 21, "1", 2).Line(3, 21, 101, 1, 301, "9");
        db.exec(QStringLiteral("DELETE FROM KhYsXm WHERE XmID = 21"));
        f.Owner(TBudgetOwner::Customer(2)).Section(1, QStringLiteral("别人"), 1).Item(1, 10, "1", 1)
            .Line(1, 10, 101, 1, 301, "1");
        f.Owner(TBudgetOwner::Customer(1));
        db.exec(QStringLiteral("UPDATE KhYsXmCl SET ClDl = 2 WHERE ClID IN (102, 103)"));
        db.exec(QStringLiteral("UPDATE KhYsXmCl SET ClDl = NULL WHERE ClID = 106"));
        db.exec(QStringLiteral("UPDATE KhYsXmCl SET ClDl = 9, ClZk = NULL WHERE ClID = 104"));
    }
    TBudgetFixture f;
};

TEST_F(BudgetBookRowsTest, GiveWhatTheViewsAndTheSqlMergeGive)
{
    const struct
    {
        QList<int> classes;
        const char *inSql;
    } cases[] = {{{1, 2, 3, 4}, "1,2,3,4"}, {{1}, "1"}, {{2, 4}, "2,4"}};
    for (const auto &c : cases) {
        const TBudgetBookRows rows = TBudgetBookRows::Read(f.store(), c.classes);
        const DbResult items = viewItems(f.db(), 1);
        EXPECT_EQ(rows.Items.columns(), items.columns());
        EXPECT_EQ(rows.Items.rows(), items.rows());
        const DbResult materials = sqlMaterials(f.db(), 1, QString::fromLatin1(c.inSql));
        EXPECT_EQ(rows.Materials.columns(), materials.columns()) << c.inSql;
        EXPECT_EQ(rows.Materials.rows(), materials.rows()) << c.inSql;
    }
    // The case above holds what matters: the empty section, a merge over two items.
    const TBudgetBookRows all = TBudgetBookRows::Read(f.store(), {1, 2, 3, 4});
    EXPECT_EQ(all.Items.recordCount(), 4);
    EXPECT_TRUE(all.Items.field(0, QStringLiteral("XmID")).isNull());
    EXPECT_EQ(all.Materials.recordCount(), 5);
    EXPECT_TRUE(TBudgetBookRows::Read(f.store(), {}).Materials.isEmpty());
}

TEST_F(BudgetBookRowsTest, MergeKeysAsSqlGroupsThem)
{
    // A group stored as a real merges with the same whole number; empty text,
    // NULL and a blob of the same bytes as a text are told apart as SQL does;
    // a NULL discount merges with 0.
    Database &db = f.db();
    f.Line(1, 11, 104, 4, 35, "2", 0);
    db.exec(QStringLiteral("UPDATE KhYsXmCl SET ClDl = 9 WHERE ClID = 104"));
    db.exec(QStringLiteral("UPDATE KhYsXmCl SET ClDl = 2.0, ClPp = '' WHERE ClID = 102 AND XmID = 10"));
    db.exec(QStringLiteral("UPDATE KhYsXmCl SET ClPp = NULL WHERE ClID = 102 AND XmID = 20"));
    db.exec(QStringLiteral("UPDATE KhYsXmCl SET ClGg = CAST('30x30' AS BLOB) WHERE ClID = 101 AND XmID = 10"));
    db.exec(QStringLiteral("UPDATE KhYsXmCl SET ClGg = '30x30' WHERE ClID = 101 AND XmID = 11"));
    db.exec(QStringLiteral("UPDATE KhYsXmCl SET ClSx = 3.0 WHERE ClID = 103"));
    // Rows that tie on group, class and name come in no set order in SQL.
    const auto texts = [](const DbResult &r) {
        QStringList out;
        for (int i = 0; i < r.recordCount(); ++i) {
            QStringList row;
            for (const char *column : {"ClMc", "ClPp", "ClGg", "ClDl", "ClSx", "ClSlHj", "LbMc"})
                row << r.field(i, QLatin1String(column)).asText();
            out << row.join(QLatin1Char('|'));
        }
        out.sort();
        return out;
    };
    const QStringList ours = texts(TBudgetBookRows::Read(f.store(), {1, 2, 3, 4}).Materials);
    EXPECT_EQ(ours.size(), 7);
    EXPECT_EQ(ours, texts(sqlMaterials(db, 1, QStringLiteral("1,2,3,4"))));
}

TEST_F(BudgetBookRowsTest, GroupsWithoutTheirNameColumnAreRefused)
{
    f.db().exec(QStringLiteral("DROP TABLE ClDl"));
    f.db().exec(QStringLiteral("CREATE TABLE ClDl (LbID INTEGER NOT NULL PRIMARY KEY, Mc TEXT(40), PxBh INTEGER)"));
    EXPECT_THROW(TBudgetBookRows::Read(f.store(), {1}), DbError);
    // Without a material page the groups are not read.
    EXPECT_EQ(TBudgetBookRows::Read(f.store(), {}).Items.recordCount(), viewItems(f.db(), 1).recordCount());
}

TEST_F(BudgetBookRowsTest, MoneyStoredAsTextIsRefusedAsByTheViews)
{
    f.db().exec(QStringLiteral("UPDATE KhYsXmCl SET ClDj = 'abc' WHERE ClID = 103"));
    EXPECT_THROW(viewItems(f.db(), 1), DbError);
    EXPECT_THROW(TBudgetBookRows::Read(f.store(), {1}), DbError);
}

} // namespace
