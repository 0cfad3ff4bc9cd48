#include "BudgetStore.h"
#include "FeeAmounts.h"
#include "common/BudgetFixture.h"
#include "common/FailureInjection.h"
#include "DbError.h"
#include "Transaction.h"
#include <gtest/gtest.h>
#include <functional>

namespace {

int count(Database &db, const QString &sql, const QVariantList &params = {})
{
    return db.query(sql, params).field(0, 0).asInt();
}

// Both kinds hold the same budget; every read and write goes to its own tables.
class BudgetStoreKinds : public ::testing::TestWithParam<int>
{
protected:
    void SetUp() override
    {
        f.Owner(GetParam() == 0 ? TBudgetOwner::Model(3, 7) : TBudgetOwner::Customer(12));
        f.Section(1, QStringLiteral("客厅"), 2).Section(2, QStringLiteral("厨房"), 1);
        f.Item(1, 10, "0.5", 1).Line(1, 10, 101, 1, 301, "1").Line(1, 10, 104, 4, 35, "1");
        f.Item(1, 11, "2", 2).Line(1, 11, 101, 1, 301, "2");
        f.Item(2, 10, "1", 1).Line(2, 10, 102, 2, 1000, "0.3");
    }
    TBudgetFixture f;
};

TEST_P(BudgetStoreKinds, ReadsTotalsAndKeys)
{
    const TBudgetStore s = f.store();
    const DbResult sections = s.Sections();
    ASSERT_EQ(sections.recordCount(), 2);
    EXPECT_EQ(sections.field(0, QStringLiteral("FxMc")).asText(), QStringLiteral("厨房")); // by PxBh
    EXPECT_EQ(s.SectionItems(1).recordCount(), 2);
    EXPECT_EQ(s.ItemLines(1, 10).field(1, QStringLiteral("ClSx")).asInt(), 4);
    // Material and labour truncated apart: 150 + 17, then 1204, then 300 (not 299).
    EXPECT_EQ(s.BudgetTotal(), 167 + 1204 + 300);
    EXPECT_EQ(s.MaxSectionPxBh(), 2);
    EXPECT_EQ(s.MaxFxID(), 2);
    EXPECT_EQ(s.SectionPxBh(2), 1);
    EXPECT_FALSE(s.SectionPxBh(9).has_value());

    // One row per key.
    EXPECT_THROW(s.InsertSection(1, QStringLiteral("again"), 3), DbError);
    EXPECT_THROW(s.InsertItem(1, TBudgetFixture::ItemRow(10, "1", 3)), DbError);
    EXPECT_THROW(s.InsertLine(1, 10, TBudgetFixture::LineRow(104, 4, 1, "1")), DbError);
    s.InsertItem(2, TBudgetFixture::ItemRow(11, "1", 2)); // the same item in another section is fine

    // Price, discount and remark reach every line of the material in the budget.
    s.SetMaterialPrice(1, 10, 101, 400);
    s.SetMaterialDiscount(1, 10, 101, 950);
    s.SetMaterialRemark(1, 10, 101, QStringLiteral("新备注"));
    const QString table = QString::fromLatin1(TBudgetStore::Tables(GetParam()).Lines);
    EXPECT_EQ(count(f.db(), QStringLiteral("SELECT count(*) FROM %1 WHERE ClID = 101 AND ClDj = 400 AND ClZk = 950"
                                           " AND ClBz = '新备注'").arg(table)),
              2);
    // The other kind's tables stay empty.
    const QString other = QString::fromLatin1(TBudgetStore::Tables(1 - GetParam()).Lines);
    EXPECT_EQ(count(f.db(), QStringLiteral("SELECT count(*) FROM %1").arg(other)), 0);

    s.DeleteSection(1);
    EXPECT_EQ(s.Sections().recordCount(), 1);
    EXPECT_EQ(count(f.db(), QStringLiteral("SELECT count(*) FROM %1 WHERE FxID = 1").arg(table)), 0);
    s.DeleteBudget();
    EXPECT_EQ(s.Sections().recordCount(), 0);
    EXPECT_EQ(s.BudgetTotal(), 0);
}

// An edit that finds no row to change is an error, never a silent success
// that would let a grid show a value the database does not hold; the reads
// the range check needs see the same rows.
TEST_P(BudgetStoreKinds, EditsOfNoRowAreRefused)
{
    const TBudgetStore s = f.store();
    const struct { const char *name; std::function<void()> edit; } edits[] = {
        {"quantity", [&] { s.SetItemQuantity(2, 11, TBudgetFixture::Qty("5")); }},
        {"item remark", [&] { s.SetItemRemark(9, 10, QStringLiteral("x")); }},
        {"line amount", [&] { s.SetLineAmount(1, 11, 104, TBudgetFixture::Qty("5")); }},
        {"price", [&] { s.SetMaterialPrice(1, 10, 999, 5); }},
        {"discount", [&] { s.SetMaterialDiscount(1, 10, 999, 5); }},
        {"material remark", [&] { s.SetMaterialRemark(1, 10, 999, QStringLiteral("x")); }},
        {"section name", [&] { s.RenameSection(0, QStringLiteral("x")); }},
    };
    for (const auto &e : edits)
        EXPECT_THROW(e.edit(), DbError) << e.name;
    EXPECT_NO_THROW(s.SetItemQuantity(1, 11, TBudgetFixture::Qty("2"))); // the same value is still a row
    EXPECT_EQ(s.ItemQuantity(1, 10), TBudgetFixture::Qty("0.5"));
    EXPECT_FALSE(s.ItemQuantity(2, 11).has_value());
    s.SetLineAmount(1, 10, 104, TBudgetFixture::Qty("-3"));
    EXPECT_EQ(s.MaxLineAmount(1, 10), TBudgetFixture::Qty("-3"));
    EXPECT_EQ(s.MaxLineAmount(1, 11), TBudgetFixture::Qty("2"));
    EXPECT_EQ(s.MaxLineAmount(2, 11), Money::Qty{});
}

INSTANTIATE_TEST_SUITE_P(, BudgetStoreKinds, ::testing::Values(0, 1));

TEST(BudgetStore, EditorTotalEqualsBookMaterialPlusLabour)
{
    TBudgetFixture f;
    f.Section(1, QStringLiteral("客厅"), 1);
    const struct { int xm; const char *qty; Money::Fen zy, rg; } items[] = {
        {1, "0.5", 301, 35}, {2, "0.333", 100, 7}, {3, "-0.5", 335, 1}, {4, "12.34567", 1999, 1333}};
    QList<TBudgetItemCosts> costs;
    for (const auto &i : items) {
        f.Item(1, i.xm, i.qty, i.xm).Line(1, i.xm, 1, 1, i.zy, "1").Line(1, i.xm, 4, 4, i.rg, "1");
        costs.append({i.zy, 0, 0, i.rg, TBudgetFixture::Qty(i.qty)});
    }
    const TFeeAmounts::Totals book = TFeeAmounts::MaterialAndLabour(costs);
    EXPECT_EQ(f.store().BudgetTotal(), book.material + book.labour);
}

// The one pass a customer budget's load makes gives each item the class
// costs its section shows and the amount the total sums; a value the SQL
// functions refuse is refused here too.
TEST(BudgetStore, ItemCostsAgreeWithTheSectionsAndTheTotal)
{
    const auto budget = [](TBudgetFixture &f) {
        f.Section(1, QStringLiteral("客厅"), 1).Section(2, QStringLiteral("厨房"), 2);
        f.Item(1, 1, "0.5", 1).Line(1, 1, 101, 1, 301, "1").Line(1, 1, 102, 2, 45, "2").Line(1, 1, 104, 4, 35, "1");
        f.Item(1, 2, "12.34567", 2).Line(1, 2, 103, 3, 1999, "0.3").Line(1, 2, 105, 0, 777, "1");
        f.Item(2, 1, "2", 1); // no lines
    };
    TBudgetFixture f;
    budget(f);
    const TBudgetStore s = f.store();
    Money::Fen total = 0;
    int items = 0;
    s.ForEachItemCosts([&](const TBudgetStore::TItemCosts &c) {
        const DbResult rows = s.SectionItems(c.FxID);
        for (int r = 0; r < rows.recordCount(); ++r) {
            if (rows.field(r, QStringLiteral("XmID")).asInt() != c.XmID)
                continue;
            const char *columns[] = {"ZyZcHj", "ZcHj", "FcHj", "RgHj"};
            for (size_t k = 0; k < 4; ++k)
                EXPECT_EQ(c.Classes[k], rows.field(r, QLatin1String(columns[k])).asInt64()) << c.FxID << c.XmID << k;
        }
        total += c.Amount;
        ++items;
    });
    EXPECT_EQ(items, 3);
    EXPECT_EQ(total, s.BudgetTotal());

    const char *refused[] = {"UPDATE KhYsXm SET XmGcl = 'abc' WHERE FxID = 2",
                             "UPDATE KhYsXmCl SET ClDj = 'abc' WHERE ClID = 101",
                             "UPDATE KhYsXmCl SET ClSl = 1.5 WHERE ClID = 103"};
    for (const char *sql : refused) {
        TBudgetFixture bad;
        budget(bad);
        bad.db().exec(QLatin1String(sql));
        EXPECT_THROW(bad.store().ForEachItemCosts([](const TBudgetStore::TItemCosts &) {}), DbError) << sql;
        EXPECT_THROW(bad.store().BudgetTotal(), DbError) << sql;
    }
    // A line of no class is in no cost, whatever its price holds.
    TBudgetFixture classless;
    budget(classless);
    classless.db().exec(QStringLiteral("UPDATE KhYsXmCl SET ClDj = 'abc' WHERE ClID = 105"));
    EXPECT_NO_THROW(classless.store().ForEachItemCosts([](const TBudgetStore::TItemCosts &) {}));
}

TEST(BudgetStore, ReplaceMaterialSkipsItemsHoldingTheNewOneBySectionAndItem)
{
    TBudgetFixture f;
    f.Section(1, QStringLiteral("一"), 1).Section(2, QStringLiteral("二"), 2);
    f.Item(1, 10, "1", 1).Line(1, 10, 101, 1, 100, "2").Line(1, 10, 202, 1, 500, "1");
    f.Item(2, 10, "1", 1).Line(2, 10, 101, 1, 100, "3");
    f.Item(2, 11, "1", 2).Line(2, 11, 101, 1, 100, "4");
    const TBudgetStore s = f.store();
    TBudgetLineRow newer = TBudgetFixture::LineRow(202, 2, 500, "0");
    newer.ClMc = QStringLiteral("新材料");

    // This item only: section 2, item 11.
    EXPECT_EQ(s.ReplaceMaterial(2, 11, 101, newer, false), 1);
    // The whole budget: item 10 of section 1 already holds 202 and keeps 101;
    // the same item id in section 2 does not, and is replaced.
    EXPECT_EQ(s.ReplaceMaterial(1, 10, 101, newer, true), 1);
    const DbResult r = f.db().query(QStringLiteral("SELECT FxID, XmID, ClID, ClSl, ClSx, ClMc FROM KhYsXmCl"
                                                   " ORDER BY FxID, XmID, ClID"));
    ASSERT_EQ(r.recordCount(), 4);
    EXPECT_EQ(r.field(0, 2).asInt(), 101);
    EXPECT_EQ(r.field(2, 2).asInt(), 202);
    EXPECT_EQ(r.field(2, 3).asInt64(), TBudgetFixture::Qty("3").raw); // amount kept
    EXPECT_EQ(r.field(2, 4).asInt(), 2);
    EXPECT_EQ(r.field(3, 2).asInt(), 202);
    EXPECT_EQ(r.field(3, 5).asText(), QStringLiteral("新材料"));
}

TEST(BudgetStore, AnInjectedFailureRollsTheWholeOperationBack)
{
    TBudgetFixture f;
    f.Section(1, QStringLiteral("一"), 1).Item(1, 10, "1", 1).Item(1, 11, "1", 2);
    const TBudgetStore s = f.store();
    {
        TFailureInjection fail(f.db(), {QStringLiteral("KhYsXm"), QStringLiteral("KhYsXmCl")}, 3);
        Transaction t(f.db());
        s.ShiftItems(1, 1, 1); // rows 1 and 2
        EXPECT_THROW(s.InsertItem(1, TBudgetFixture::ItemRow(12, "1", 1)), DbError);
    }
    EXPECT_EQ(count(f.db(), QStringLiteral("SELECT sum(PxBh) FROM KhYsXm")), 3);
    EXPECT_EQ(count(f.db(), QStringLiteral("SELECT count(*) FROM KhYsXm")), 2);
    // Gone with the object: writes work again.
    s.InsertItem(1, TBudgetFixture::ItemRow(12, "1", 3));
}

} // namespace
