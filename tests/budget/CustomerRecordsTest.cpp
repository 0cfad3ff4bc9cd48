// Customer rows: the code of the day, the current mark, what a save writes and
// that a failed save changes nothing.
#include "CustomerRecords.h"
#include "common/BudgetFixture.h"
#include "common/FailureInjection.h"
#include "DbError.h"
#include <gtest/gtest.h>

namespace {

// Fixed moment that every code is drawn against; its date supplies the prefix 20260309 shared by
// the expected codes.
const QDateTime kDay(QDate(2026, 3, 9), QTime(14, 30, 0));

// Writes a customer straight into KhZl, bypassing TCustomerRecords. The name is 客户 plus the code's
// last two characters, so code 202501050002 gets 客户02. `current` fills XzBz and `deleted` fills
// ScBz, and the insert's result is used as the customer's KhID.
int addCustomer(const Database &db, const QString &code, const QString &registered, int deleted = 0, int current = 0)
{
    return int(db.insert(QStringLiteral("INSERT INTO KhZl (KhDm, KhXm, DjSj, XzBz, ScBz) VALUES (?, ?, ?, ?, ?)"),
                         {code, QStringLiteral("客户") + code.right(2), registered, current, deleted}));
}

// Columns come back as name, phone, address, current mark, deleted mark, so the tests read XzBz at
// [3] and ScBz at [4].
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
    // Only customers registered on kDay count, even at the 23:59:59 and 00:00:00 edges. Deleted
    // rows still count, so 0003 deleted leads to 0004. Tails grow past four digits: 9999 is
    // followed by 10000, giving 2026030910000. Compared as text, "202603099999" would outrank it,
    // so 10001 shows that tails are compared as numbers.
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
        // A fresh fixture per case keeps rows from earlier cases out of the count.
        TBudgetFixture fx;
        for (const auto &[code, registered, deleted] : c.customers)
            addCustomer(fx.db(), QLatin1String(code), QLatin1String(registered), deleted);
        EXPECT_EQ(TCustomerRecords::NextCustomerCode(fx.db(), kDay), QLatin1String(c.expected)) << c.what;
    }
}

TEST(CustomerRecords, InsertDrawsTheCodeAndListsLiveCustomersByMonth)
{
    TBudgetFixture fx;
    const Database &db = fx.db();
    // Deleted, yet its code 0001 still pushes the inserted customer to 0002. Its month must still
    // drop out of the live months.
    addCustomer(db, QStringLiteral("202603090001"), QStringLiteral("2026-03-09T08:00:00"), 1);
    const int jan = addCustomer(db, QStringLiteral("202501050002"), QStringLiteral("2025-01-05T10:00:00"));
    // Same time as jan but inserted later. It still opens January and lists first, so the order
    // follows the code, not insertion.
    const int janFirst = addCustomer(db, QStringLiteral("202501050001"), QStringLiteral("2025-01-05T10:00:00"));
    // A space in place of the T still places this customer in December 2024.
    const int dec = addCustomer(db, QStringLiteral("202412310001"), QStringLiteral("2024-12-31 23:59:59"));
    // Month 13 is no valid date, so this customer falls under year 0, month 0 and sorts first.
    const int undated = addCustomer(db, QStringLiteral("X1"), QStringLiteral("2025-13-01T00:00:00"));
    const TCustomerRecords::Row added = TCustomerRecords::InsertCustomer(db, kDay);
    EXPECT_EQ(added.KhDm, QStringLiteral("202603090002"));
    EXPECT_EQ(TCustomerRecords::Read(db, added.KhID)->DjSj, kDay);

    // Each month once, by year and month, with the customer that opens it;
    // the deleted customer's month is gone.
    const QList<TCustomerRecords::Month> months = TCustomerRecords::LiveMonths(db);
    QList<std::tuple<int, int, int, QString>> seen;
    for (const TCustomerRecords::Month &m : months)
        seen.push_back({m.year, m.month, m.KhID, m.KhDm});
    EXPECT_EQ(seen, (QList<std::tuple<int, int, int, QString>>{
                        {0, 0, undated, QStringLiteral("X1")},
                        {2024, 12, dec, QStringLiteral("202412310001")},
                        {2025, 1, janFirst, QStringLiteral("202501050001")},
                        {2026, 3, added.KhID, added.KhDm}}));

    const QList<TCustomerRecords::Listed> january = TCustomerRecords::LiveCustomersOf(db, 2025, 1);
    ASSERT_EQ(january.size(), 2);
    EXPECT_EQ(january[0].KhID, janFirst);
    EXPECT_EQ(january[1].KhID, jan);
    EXPECT_EQ(january[1].KhXm, QStringLiteral("客户02"));
    const QList<TCustomerRecords::Listed> march = TCustomerRecords::LiveCustomersOf(db, 2026, 3);
    ASSERT_EQ(march.size(), 1);
    EXPECT_EQ(march[0].KhID, added.KhID);
    // A customer drawn by InsertCustomer has no name yet.
    EXPECT_EQ(march[0].KhXm, QString());
    EXPECT_EQ(TCustomerRecords::LiveCustomersOf(db, 0, 0).size(), 1);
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
        // `current` goes in by reference to Save, which may change it; Delete returns the new
        // value instead. In both cases -1 means no customer is current.
        int current = 2;
        if (c.tick) {
            TCustomerRecords::Edits e;
            e.XzBz = *c.tick;
            ASSERT_TRUE(TCustomerRecords::Save(fx.db(), c.customer, e, current)) << c.what;
        } else {
            current = TCustomerRecords::Delete(fx.db(), c.customer, current);
            // Deleting only sets ScBz to 1, so row() still finds the customer.
            EXPECT_EQ(row(fx.db(), c.customer)[4].toInt(), 1) << c.what;
        }
        EXPECT_EQ(current, c.expectedCurrent) << c.what;
        // Ticking one customer clears the marks of the others, so at most one XzBz is 1.
        for (int i = 1; i <= 3; ++i)
            EXPECT_EQ(row(fx.db(), i)[3].toInt(), c.marks[i - 1]) << c.what << " customer " << i;
    }
}

TEST(CustomerRecords, SaveWritesOnlyWhatChangedInOneTransaction)
{
    TBudgetFixture fx;
    const int k = addCustomer(fx.db(), QStringLiteral("202603090001"), QStringLiteral("2026-03-09T08:00:00"), 0, 1);
    // Phone and address are set outside Save; they must survive an edit that touches only the
    // name.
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
        // The injection lives only in this block, so the reads below run on an unbroken database.
        TFailureInjection fail(fx.db(), {QStringLiteral("KhZl")}, 2, TFailureInjection::Update);
        EXPECT_THROW(TCustomerRecords::Save(fx.db(), k, e, current), DbError);
    }
    EXPECT_EQ(row(fx.db(), k)[0].toString(), QStringLiteral("王五"));
    EXPECT_EQ(row(fx.db(), k)[1].toString(), QStringLiteral("123"));

    // A KhID with no row makes Save return false rather than throw.
    EXPECT_FALSE(TCustomerRecords::Save(fx.db(), k + 100, e, current));
}
