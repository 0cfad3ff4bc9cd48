// Customer rows: the code of the day, the current mark, what a save writes and
// that a failed save changes nothing.
#include "CustomerRecords.h"
#include "common/BudgetFixture.h"
#include "common/FailureInjection.h"
#include "DbError.h"
#include <gtest/gtest.h>

namespace {

const QDateTime kDay(QDate(2026, 3, 9), QTime(14, 30, 0));

int addCustomer(const Database &db, const QString &code, const QString &registered, int deleted = 0, int current = 0)
{
    return int(db.insert(QStringLiteral("INSERT INTO KhZl (KhDm, KhXm, DjSj, XzBz, ScBz) VALUES (?, ?, ?, ?, ?)"),
                         {code, QStringLiteral("客户") + code.right(2), registered, current, deleted}));
}

QVariantList row(const Database &db, int KhID)
{
    return db.query(QStringLiteral("SELECT KhXm, KhDh, KhDz, XzBz, ScBz FROM KhZl WHERE KhID = ?"), {KhID})
        .rows()
        .front();
}

} // namespace

TEST(CustomerRecords, NextCodeOfTheDay)
{
    struct Case
    {
        const char *what;
        QList<std::tuple<const char *, const char *, int>> customers;  // code, registered, deleted
        const char *expected;
    };
    const Case cases[] = {
        {"first of a day", {}, "202603090001"},
        {"first of a day, others on other days",
         {{"202603080007", "2026-03-08T23:59:59", 0}, {"202603100003", "2026-03-10T00:00:00", 0}},
         "202603090001"},
        {"next", {{"202603090001", "2026-03-09T08:00:00", 0}}, "202603090002"},
        {"deleted counted", {{"202603090001", "2026-03-09T08:00:00", 0}, {"202603090003", "2026-03-09T09:00:00", 1}},
         "202603090004"},
        {"9999 then 10000", {{"202603099999", "2026-03-09T08:00:00", 0}}, "2026030910000"},
        {"10000 beats 9999 read as text", {{"202603099999", "2026-03-09T08:00:00", 0},
                                           {"2026030910000", "2026-03-09T09:00:00", 0}}, "2026030910001"},
        {"a tail that is no number is skipped", {{"20260309abcd", "2026-03-09T08:00:00", 0},
                                                 {"202603090002", "2026-03-09T08:00:00", 0}}, "202603090003"},
    };
    for (const Case &c : cases) {
        TBudgetFixture fx;
        for (const auto &[code, registered, deleted] : c.customers)
            addCustomer(fx.db(), QLatin1String(code), QLatin1String(registered), deleted);
        EXPECT_EQ(TCustomerRecords::NextCustomerCode(fx.db(), kDay), QLatin1String(c.expected)) << c.what;
    }
}

TEST(CustomerRecords, InsertDrawsTheCodeAndListsLiveCustomersInOrder)
{
    TBudgetFixture fx;
    addCustomer(fx.db(), QStringLiteral("202603090001"), QStringLiteral("2026-03-09T08:00:00"), 1);
    addCustomer(fx.db(), QStringLiteral("202501050001"), QStringLiteral("2025-01-05T10:00:00"));
    const TCustomerRecords::Row added = TCustomerRecords::InsertCustomer(fx.db(), kDay);
    EXPECT_EQ(added.KhDm, QStringLiteral("202603090002"));
    const QList<TCustomerRecords::Row> live = TCustomerRecords::LiveCustomers(fx.db());
    ASSERT_EQ(live.size(), 2);
    EXPECT_EQ(live[0].KhDm, QStringLiteral("202501050001"));
    EXPECT_EQ(live[1].KhID, added.KhID);
    EXPECT_EQ(live[1].DjSj, kDay);
    EXPECT_EQ(live[1].KhXm, QString());
    EXPECT_FALSE(live[1].XzBz);
}

TEST(CustomerRecords, CurrentMark)
{
    // Customers 1..3; customer 2 starts current.
    struct Case
    {
        const char *what;
        int customer;
        std::optional<bool> tick;  // unset: delete
        int expectedCurrent;
        QList<int> marks;          // XzBz of 1..3 after
    };
    const Case cases[] = {
        {"tick", 1, true, 1, {1, 0, 0}},
        {"tick the current one", 2, true, 2, {0, 1, 0}},
        {"untick current", 2, false, -1, {0, 0, 0}},
        {"untick other", 3, false, 2, {0, 1, 0}},
        {"delete current", 2, std::nullopt, -1, {0, 0, 0}},
        {"delete other", 3, std::nullopt, 2, {0, 1, 0}},
    };
    for (const Case &c : cases) {
        TBudgetFixture fx;
        for (int i = 1; i <= 3; ++i)
            addCustomer(fx.db(), QStringLiteral("20260309000%1").arg(i), QStringLiteral("2026-03-09T08:00:00"), 0,
                        i == 2);
        int current = 2;
        if (c.tick) {
            TCustomerRecords::Edits e;
            e.XzBz = *c.tick;
            ASSERT_TRUE(TCustomerRecords::Save(fx.db(), c.customer, e, current)) << c.what;
        } else {
            current = TCustomerRecords::Delete(fx.db(), c.customer, current);
            EXPECT_EQ(row(fx.db(), c.customer)[4].toInt(), 1) << c.what;
        }
        EXPECT_EQ(current, c.expectedCurrent) << c.what;
        for (int i = 1; i <= 3; ++i)
            EXPECT_EQ(row(fx.db(), i)[3].toInt(), c.marks[i - 1]) << c.what << " customer " << i;
    }
}

TEST(CustomerRecords, SaveWritesOnlyWhatChangedInOneTransaction)
{
    TBudgetFixture fx;
    const int k = addCustomer(fx.db(), QStringLiteral("202603090001"), QStringLiteral("2026-03-09T08:00:00"), 0, 1);
    fx.db().exec(QStringLiteral("UPDATE KhZl SET KhDh = '123', KhDz = '老地址' WHERE KhID = ?"), {k});
    int current = k;
    TCustomerRecords::Edits e;
    e.KhXm = QStringLiteral("王五");
    ASSERT_TRUE(TCustomerRecords::Save(fx.db(), k, e, current));
    EXPECT_EQ(row(fx.db(), k), (QVariantList{QStringLiteral("王五"), QStringLiteral("123"), QStringLiteral("老地址"), 1, 0}));
    EXPECT_EQ(current, k);

    // The second column's write fails: the first is undone too.
    e.KhDh = QStringLiteral("456");
    e.KhXm = QStringLiteral("赵六");
    {
        TFailureInjection fail(fx.db(), {QStringLiteral("KhZl")}, 2, TFailureInjection::Update);
        EXPECT_THROW(TCustomerRecords::Save(fx.db(), k, e, current), DbError);
    }
    EXPECT_EQ(row(fx.db(), k)[0].toString(), QStringLiteral("王五"));
    EXPECT_EQ(row(fx.db(), k)[1].toString(), QStringLiteral("123"));

    EXPECT_FALSE(TCustomerRecords::Save(fx.db(), k + 100, e, current));
}
