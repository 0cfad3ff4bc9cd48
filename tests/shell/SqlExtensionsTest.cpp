#include "Database.h"
#include "DbError.h"
#include "Money.h"
#include "SqlExtensions.h"
#include <sqlite3.h>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace {

// Lines in an untyped table, so that every kind of stored value reaches the
// functions as it is.
class ItemAmountOfLinesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TSqlExtensions::Register();
        ASSERT_TRUE(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("t.db"));
        Database::createFile(path, QString());
        db.open(path, QString());
        db.execScript(QStringLiteral("CREATE TABLE I (Item, Q); CREATE TABLE L (Item, Sx, Dj, Sl, Zk);"));
    }
    static qint64 q(const char *text) { return Money::parseQty(QString::fromLatin1(text))->raw; }
    void item(int id, const char *quantity) { db.exec(QStringLiteral("INSERT INTO I VALUES (?, ?)"), {id, q(quantity)}); }
    void line(int id, const QVariant &sx, const QVariant &dj, qint64 sl, const QVariant &zk = 1000)
    {
        db.exec(QStringLiteral("INSERT INTO L VALUES (?, ?, ?, ?, ?)"), {id, sx, dj, sl, zk});
    }
    // The aggregate's amount of one item, and the same figure as the views build it.
    qint64 aggregate(int id) const
    {
        return db
            .query(QStringLiteral("SELECT RzItemAmountOfLines(I.Q, L.Sx, L.Dj, L.Sl, L.Zk) FROM I LEFT JOIN L"
                                  " ON L.Item = I.Item WHERE I.Item = ? GROUP BY I.Item"),
                   {id})
            .field(0, 0)
            .asInt64();
    }
    qint64 viaClassSums(int id) const
    {
        return db
            .query(QStringLiteral("SELECT RzItemAmount(coalesce(sum(CASE WHEN L.Sx IN (1, 2, 3) THEN"
                                  " RzLineCost(L.Dj, L.Sl, L.Zk) END), 0), coalesce(sum(CASE WHEN L.Sx = 4 THEN"
                                  " RzLineCost(L.Dj, L.Sl, L.Zk) END), 0), I.Q) FROM I LEFT JOIN L"
                                  " ON L.Item = I.Item WHERE I.Item = ? GROUP BY I.Item"),
                   {id})
            .field(0, 0)
            .asInt64();
    }
    // The class costs aggregate's four figures, and the same as four sums.
    std::vector<qint64> classCosts(int id) const
    {
        const QByteArray blob = db.query(QStringLiteral("SELECT RzClassCostsOfLines(L.Sx, L.Dj, L.Sl, L.Zk) FROM I"
                                                        " LEFT JOIN L ON L.Item = I.Item WHERE I.Item = ?"
                                                        " GROUP BY I.Item"),
                                         {id})
                                   .field(0, 0)
                                   .asBlob();
        long long costs[4];
        if (!TSqlExtensions::ClassCosts(blob.constData(), blob.size(), costs))
            return {};
        return {costs[0], costs[1], costs[2], costs[3]};
    }
    std::vector<qint64> viaFourSums(int id) const
    {
        std::vector<qint64> out;
        for (int k = 1; k <= 4; ++k)
            out.push_back(db.query(QStringLiteral("SELECT coalesce(sum(CASE WHEN L.Sx = ? THEN"
                                                  " RzLineCost(L.Dj, L.Sl, L.Zk) END), 0) FROM I LEFT JOIN L"
                                                  " ON L.Item = I.Item WHERE I.Item = ? GROUP BY I.Item"),
                                   {k, id})
                              .field(0, 0)
                              .asInt64());
        return out;
    }

    QTemporaryDir dir;
    Database db;
};

TEST_F(ItemAmountOfLinesTest, SameAmountAsTheClassSums)
{
    // Material and labour each truncated: 167 + 167, not trunc(670 x 0.5).
    item(1, "0.5");
    line(1, 2, 335, q("1"));
    line(1, 4, 335, q("1"));
    // Discounts and fractional amounts over all four classes.
    item(2, "12.375");
    line(2, 1, 1234, q("0.333"), 950);
    line(2, 2, 999, q("2.5"));
    line(2, 3, 1, q("0.7"));
    line(2, 4, 4500, q("1.25"), 880);
    // Lines of no class count nothing, whatever they hold: NULL, 0, 5, a
    // fraction, text; a whole real is its class.
    item(3, "2");
    line(3, QVariant(), 100, q("1"));
    line(3, 0, 100, q("1"));
    line(3, 5, 100, q("1"));
    line(3, 2.5, 100, q("1"));
    line(3, QStringLiteral("2"), 100, q("1"));
    line(3, 2.0, 100, q("1"));
    line(3, 5, 1.5, q("1")); // not a line of a class, so its price is never read
    // No lines at all; negative amounts.
    item(4, "3");
    item(5, "1");
    line(5, 1, 1000, q("-0.5"));
    line(5, 4, 1000, q("1"));

    const struct { int id; qint64 amount; } expected[] = {{1, 334}, {2, -1}, {3, 200}, {4, 0}, {5, 500}};
    for (const auto &e : expected) {
        EXPECT_EQ(aggregate(e.id), viaClassSums(e.id)) << e.id;
        EXPECT_EQ(classCosts(e.id), viaFourSums(e.id)) << e.id;
        if (e.amount >= 0) {
            EXPECT_EQ(aggregate(e.id), e.amount) << e.id;
        }
    }
}

TEST_F(ItemAmountOfLinesTest, RefusesWhatTheClassSumsRefuse)
{
    // A real price on a line of a class; a sum beyond 64 bits.
    item(1, "1");
    line(1, 1, 10.5, q("1"));
    const qint64 big = std::numeric_limits<qint64>::max() / 2 + 1;
    item(2, "1");
    line(2, 3, big, Money::Qty::kScale);
    line(2, 3, big, Money::Qty::kScale);
    for (int id : {1, 2}) {
        EXPECT_THROW(aggregate(id), DbError) << id;
        EXPECT_THROW(viaClassSums(id), DbError) << id;
        EXPECT_THROW(classCosts(id), DbError) << id;
    }
}

// A function that cannot be registered (here: replaced under a statement that
// is still running) is an error, which fails the opening of the connection,
// never a connection without it.
TEST_F(ItemAmountOfLinesTest, AFailedRegistrationIsAnError)
{
    item(1, "1");
    item(2, "1");
    sqlite3_stmt *running = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db.handle(), "SELECT RzLineCost(1, 1, 1000) FROM I", -1, &running, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(running), SQLITE_ROW);
    EXPECT_THROW(TSqlExtensions::Install(db.handle()), DbError);
    sqlite3_finalize(running);
    EXPECT_NO_THROW(TSqlExtensions::Install(db.handle()));
}

} // namespace
