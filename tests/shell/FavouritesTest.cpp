/*
 * Tests TFavourites against a fresh database file in a temporary directory. SkinMessage's
 * interceptor captures every message box, so the shown text can be compared and no dialog appears.
 * A table of steps runs in order on one database, so each step's expected PxBh depends on the rows
 * earlier steps wrote to KhTp or KhLdTp. Two more tests seed KhTp directly: one checks that
 * numbering continues from the highest PxBh, the other that a failing insert leaves nothing
 * behind.
 */
#include "Database.h"
#include "Favourites.h"
#include "Schema.h"
#include "SkinMessage.h"
#include "SqlExtensions.h"
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class FavouritesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Runs first in SetUp, so the extensions are registered before the file is created, opened
        // and given its schema.
        TSqlExtensions::Register();
        Database::createFile(dir.filePath(QStringLiteral("fav.dat")), QString());
        db.open(dir.filePath(QStringLiteral("fav.dat")), QString());
        TSchema::Create(db);
        // Every box is expected to be informational. The interceptor records its text and answers
        // as if OK were clicked, so nothing blocks the test.
        SkinMessage::setInterceptor([this](const SkinMessage::Request &r) {
            EXPECT_EQ(r.kind, SkinMessage::Information);
            messages << r.text;
            return SkinMessage::mrOk;
        });
    }
    void TearDown() override { SkinMessage::setInterceptor(nullptr); }
    // The table name is pasted into the SQL text, so callers pass only the fixed names KhTp and
    // KhLdTp.
    int rows(const char *table) const
    {
        return db.query(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))).field(0, 0).asInt();
    }

    QTemporaryDir dir;
    Database db;
    QStringList messages;
};

TEST_F(FavouritesTest, TheRuleStepByStep)
{
    const QString none = QStringLiteral("请先在客户资料中选择一个客户！");
    const QString held = QStringLiteral("该图片已经收藏！");
    // Run in order on one database; each step says what it writes.
    const struct
    {
        const char *what;
        bool highlight;
        int khId, tpId, ldSm;
        const char *name;
        TFavourites::Result result;
        int pxBh;  // of the new row; 0 when none is written
    } steps[] = {
        {"empty table gives 1", false, 0, 11, 0, "客厅", TFavourites::Added, 1},
        {"the same picture again", false, 0, 11, 0, "客厅", TFavourites::AlreadyHeld, 0},
        {"another customer may hold it", false, 5, 11, 0, "客厅", TFavourites::Added, 2},
        {"no customer", false, -1, 12, 0, "卧室", TFavourites::NoCustomer, 0},
        {"a user's picture keeps its sign", false, 0, -3, 0, "我的照片", TFavourites::Added, 3},
        {"a quote in the name", false, 0, 13, 0, "O'Neil's 书房", TFavourites::Added, 4},
        {"a picture of KhTp into KhLdTp", true, 0, 11, 42, "客厅亮点", TFavourites::Added, 1},
        {"KhLdTp looked up on its own", true, 0, 11, 42, "客厅亮点", TFavourites::AlreadyHeld, 0},
        {"highlight with no customer", true, -2, 14, 1, "餐厅", TFavourites::NoCustomer, 0},
        {"a picture of KhLdTp into KhTp", true, 0, 15, 43, "玄关", TFavourites::Added, 2},
        {"and back into KhTp", false, 0, 15, 0, "玄关", TFavourites::Added, 5},
    };
    // Each table numbers its own rows: the first KhLdTp step gets PxBh 1 while KhTp is already at
    // 4. Step 2 repeats step 1 and must leave KhTp at one row, which the before-count checks.
    for (const auto &s : steps) {
        SCOPED_TRACE(s.what);
        messages.clear();
        const int before = rows(s.highlight ? "KhLdTp" : "KhTp");
        const QString name = QString::fromUtf8(s.name);
        const TFavourites::Result r = s.highlight ? TFavourites::AddHighlight(db, s.khId, s.tpId, s.ldSm, name)
                                                  : TFavourites::AddPicture(db, s.khId, s.tpId, name);
        EXPECT_EQ(r, s.result);
        // Added shows no box; any other result shows exactly one, with the text that belongs to
        // that result.
        EXPECT_EQ(messages, r == TFavourites::Added ? QStringList()
                                                    : QStringList{r == TFavourites::NoCustomer ? none : held});
        EXPECT_EQ(rows(s.highlight ? "KhLdTp" : "KhTp"), before + (s.pxBh ? 1 : 0));
        if (!s.pxBh)
            continue;
        // The new row is found by the PxBh the table predicts. Its customer, picture id and name
        // are then checked, and for KhLdTp also LdSm, read as column 4.
        const DbResult row = s.highlight
            ? db.query(QStringLiteral("SELECT KhID, LdTp, TpMc, PxBh, LdSm FROM KhLdTp WHERE PxBh = ?"), {s.pxBh})
            : db.query(QStringLiteral("SELECT KhID, KhTp, TpMc, PxBh FROM KhTp WHERE PxBh = ?"), {s.pxBh});
        ASSERT_EQ(row.recordCount(), 1);
        EXPECT_EQ(row.field(0, 0).asInt(), s.khId);
        EXPECT_EQ(row.field(0, 1).asInt(), s.tpId);
        EXPECT_EQ(row.field(0, 2).asText(), name);
        if (s.highlight) {
            EXPECT_EQ(row.field(0, 4).asInt(), s.ldSm);
        }
    }
}

// KhTp holds PxBh 7 for customer 0, 9 for customer 5 and NULL for customer 6. Adding for customer
// 0 must give 10, one past the table-wide maximum of 9, not 8 from customer 0's own rows.
TEST_F(FavouritesTest, NumberingTakesTheHighestOfAllCustomers)
{
    db.exec(QStringLiteral("INSERT INTO KhTp (KhID, KhTp, TpMc, PxBh) VALUES (0, 1, 'a', 7), (5, 2, 'b', 9),"
                           " (6, 3, 'c', NULL)"));
    EXPECT_EQ(TFavourites::AddPicture(db, 0, 4, QStringLiteral("d")), TFavourites::Added);
    EXPECT_EQ(db.query(QStringLiteral("SELECT PxBh FROM KhTp WHERE KhTp = 4")).field(0, 0).asInt(), 10);
    EXPECT_TRUE(messages.isEmpty());
}

// A trigger aborts every insert into KhTp. AddPicture must therefore throw, leave no row and leave
// no transaction open.
TEST_F(FavouritesTest, AFailedInsertLeavesNothingBehind)
{
    // The insert fails after the look-up and the numbering have run.
    db.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON KhTp BEGIN SELECT RAISE(ABORT, 'full'); END"));
    EXPECT_ANY_THROW(TFavourites::AddPicture(db, 0, 1, QStringLiteral("x")));
    EXPECT_EQ(rows("KhTp"), 0);
    EXPECT_FALSE(db.inTransaction());
}

} // namespace
