// The two budget frames wired as the budget windows wire them, over budgets
// built by the fixture: amounts, entries, reloads, failures and the look.
// Set REZAVUVIR_SHOT_DIR to keep the screenshots.
#include "BudgetHost.h"
#include "BudgetBook.h"
#include "BudgetItemCosts.h"
#include "DbError.h"
#include "common/BudgetFixture.h"
#include "common/QtPrinters.h"
#include "common/FailureInjection.h"
#include "ClientDataSetModel.h"
#include "Skin.h"
#include "SkinMessage.h"
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

using Money::Fen;

// Captures the message boxes and answers them with OK.
class MessageLog
{
public:
    // The constructor installs the interceptor, so every message box raised while a test runs is
    // recorded in texts and answered with OK instead of waiting for a user. The destructor removes
    // it again, and the lambda captures this, so the log must outlive any code that might show a
    // box.
    MessageLog()
    {
        SkinMessage::setInterceptor([this](const SkinMessage::Request &r) {
            texts << r.text;
            return SkinMessage::mrOk;
        });
    }
    ~MessageLog() { SkinMessage::setInterceptor(nullptr); }
    QStringList texts;
};

// Fixture for one frame pair: f builds the budget rows, open wires a TBudgetHost over them, and
// the helpers read amounts back from the item dataset and the section list. Rows may be added
// after open, but they must be added before load, because load reads the database once.
class BudgetFrames : public ::testing::Test
{
protected:
    // The fixture gets the owner before the host is built, so the rows the test adds next land
    // under the same owner the host reads. The fixed size keeps layout-dependent behaviour
    // repeatable.
    void open(const TBudgetOwner &owner)
    {
        f.Owner(owner);
        host = std::make_unique<TBudgetHost>(f.db(), owner);
        host->resize(760, 520);
    }
    // Only the item frame is asked to load; the line frame is checked afterwards through its own
    // dataset.
    void load() { host->xm->LoadBudget(); }
    TBudgXmFrame &xm() { return *host->xm; }
    TBudgXmClFrame &cl() { return *host->cl; }
    // Types into a grid cell as the editor commits it.
    static bool type(const TBudgXmFrame &frame, int row, int column, const QString &text)
    {
        // Returns the model's verdict, so a refused or failed entry comes back false; the tests
        // compare it with their expected "taken".
        ClientDataSetModel *m = frame.GridModel();
        return m->setData(m->index(row, column), text, Qt::EditRole);
    }
    static bool type(const TBudgXmClFrame &frame, int row, int column, const QString &text)
    {
        ClientDataSetModel *m = frame.GridModel();
        return m->setData(m->index(row, column), text, Qt::EditRole);
    }
    static QString shown(const ClientDataSetModel *m, int row, int column)
    {
        return m->data(m->index(row, column), Qt::DisplayRole).toString();
    }
    // The XmHj column of the item dataset, read as fen, for the given row.
    Fen amountOf(int row) { return xm().cDatasetXm.value(row, xm().cDatasetXm.fieldIndex("XmHj")).toLongLong(); }
    Fen total() { return xm().SectionList().Total(); }
    // The subtotal of the section whose tab is currently selected.
    Fen subtotal() { return xm().SectionList().GetSubtotal(xm().SelectedIndex()); }
    // Reads the first column of the first row of the query as a 64-bit integer.
    qint64 stored(const QString &sql) { return f.db().query(sql).field(0, 0).asInt64(); }

    TBudgetFixture f;
    std::unique_ptr<TBudgetHost> host;
    MessageLog messages;
};

// Four items whose per-unit costs are 1234, 150 (100 + labour 50), 100 and 335.
void buildFourItems(TBudgetFixture &f)
{
    // Item 1 has per-unit lines of 1000 + 200 + 30 in classes 1 to 3 plus 4 in class 4, giving
    // 1234. Item 4 has 100 + 200 + 35, giving 335. Every item quantity is 1, except item 2's
    // quantity of 2.
    f.Section(1, QStringLiteral("客厅"), 1);
    f.Item(1, 1, "1", 1).Line(1, 1, 1, 1, 1000, "1").Line(1, 1, 2, 2, 200, "1").Line(1, 1, 3, 3, 30, "1");
    f.Line(1, 1, 4, 4, 4, "1");
    f.Item(1, 2, "2", 2).Line(1, 2, 5, 1, 100, "1").Line(1, 2, 6, 4, 50, "1");
    f.Item(1, 3, "1", 3).Line(1, 3, 7, 1, 100, "1");
    f.Item(1, 4, "1", 4).Line(1, 4, 8, 1, 100, "1").Line(1, 4, 9, 2, 200, "1").Line(1, 4, 10, 4, 35, "1");
}

class BudgetFramesKinds : public BudgetFrames, public ::testing::WithParamInterface<int>
{
};

TEST_P(BudgetFramesKinds, MoneyThroughTheFrames)
{
    // Parameter 0 runs on a model budget and parameter 1 on a customer budget, which the next test
    // shows use the KxYs and KhYs tables respectively.
    open(GetParam() == 0 ? TBudgetOwner::Model(3, 7) : TBudgetOwner::Customer(12));
    buildFourItems(f);
    load();
    ASSERT_EQ(xm().cDatasetXm.recordCount(), 4);
    // 1234 + 2 × 150 + 100 + 335 = 1969 fen, which the total field shows as ￥19.69.
    EXPECT_EQ(total(), 1234 + 300 + 100 + 335);
    EXPECT_EQ(xm().EdtTotalXmHj->text(), QStringLiteral("￥19.69"));

    // Each case either types a quantity or applies a material delta to the current row. It gives
    // the item amount expected afterwards and the change that must appear equally in the total and
    // the section subtotal.
    const struct {
        int row;
        const char *quantity;                 // typed into 工程量, or null
        TClassDeltas deltas;                  // else reported by the material frame
        Fen amount, change;
    } cases[] = {
        {0, "2.5", {}, 3085, 1851},
        {1, nullptr, {150, 0, 0, -20}, 560, 260},
        {2, "0.333", {}, 33, -67},
        {3, "-0.5", {}, -167, -502},          // -150 and -17, toward zero
        {3, "0.5", {}, 167, 334},             // 150 + 17 in row, subtotal and total alike
    };
    // The cases run in order on one loaded budget, so each starts from the amounts the previous
    // ones left; the two row-3 cases depend on this.
    for (const auto &c : cases) {
        const Fen before = total(), sectionBefore = subtotal();
        // The row is made current first, because ApplyMaterialDelta acts on the current item
        // rather than on a row argument.
        xm().cDatasetXm.moveTo(c.row);
        if (c.quantity)
            EXPECT_TRUE(type(xm(), c.row, 2, QString::fromLatin1(c.quantity)));
        else
            xm().ApplyMaterialDelta(false, c.deltas);
        // Traces: row 0 is 1234 × 2.5 = 3085, a change of 1851. Row 1 matches (150 + 150 − 20) × 2
        // = 560, a change of 260. Row 2 is 100 × 0.333 = 33.3, kept as 33. For row 3 at −0.5, 300
        // → −150 and 35 → −17.5 → −17, giving −167.
        EXPECT_EQ(amountOf(c.row), c.amount) << c.row;
        EXPECT_EQ(total() - before, c.change) << c.row;
        EXPECT_EQ(subtotal() - sectionBefore, c.change) << c.row;
        EXPECT_EQ(xm().EdtTotalXmHj->text(), Money::formatTotal(total()));
        EXPECT_EQ(xm().EdtSubTotalXmHj->text(), Money::formatTotal(subtotal()));
    }
    // Quantities went to the database; the delta alone did not.
    EXPECT_EQ(f.store().BudgetTotal(), total() - 260);

    // 1000 fen x 0.3 costs 300 on the line; the item follows by the delta.
    xm().cDatasetXm.moveTo(0);
    // Moving to item row 0 makes the line frame follow that item, which has XmID 1.
    ASSERT_EQ(cl().XmID, 1);
    EXPECT_TRUE(type(cl(), 0, 2, QStringLiteral("0.3")));
    EXPECT_EQ(shown(cl().GridModel(), 0, 6), QStringLiteral("3"));
    // The item's per-unit material becomes 300 + 200 + 30 with labour 4, still at the quantity 2.5
    // typed earlier. The stored total stays 260 below the screen total because only the delta was
    // never written.
    EXPECT_EQ(amountOf(0), Money::itemAmount(300 + 200 + 30, 4, TBudgetFixture::Qty("2.5")));
    EXPECT_EQ(f.store().BudgetTotal(), total() - 260);
    EXPECT_TRUE(messages.texts.isEmpty());
}

// A price or discount change moves the loaded budget by the material's lines
// alone; every tab and the total must still be what the database says, also
// when someone else wrote in between.
TEST_P(BudgetFramesKinds, MaterialWideChangesKeepEveryTabRight)
{
    // The model budget stores lines and items in the KxYs tables and the customer budget in the
    // KhYs tables. Raw SQL below picks the matching names.
    const TBudgetOwner owner = GetParam() == 0 ? TBudgetOwner::Model(3, 7) : TBudgetOwner::Customer(1);
    const QString lines = GetParam() == 0 ? QStringLiteral("KxYsXmCl") : QStringLiteral("KhYsXmCl");
    const QString items = GetParam() == 0 ? QStringLiteral("KxYsXm") : QStringLiteral("KhYsXm");
    open(owner);
    // Three sections, each holding two items that both use material 1. A price or discount change
    // on material 1 therefore touches every tab.
    for (int fx = 1; fx <= 3; ++fx) {
        f.Section(fx, QStringLiteral("分项%1").arg(fx), fx);
        f.Item(fx, fx * 10 + 1, "1.5", 1).Line(fx, fx * 10 + 1, 1, fx, 333, "0.7", 950).Line(fx, fx * 10 + 1, 2, 4, 50, "2");
        f.Item(fx, fx * 10 + 2, "3", 2).Line(fx, fx * 10 + 2, 1, 4, 333, "1.25").Line(fx, fx * 10 + 2, 3, 1, 7, "1");
    }
    // A line of no item (left from an older writer) counts nowhere.
    f.Item(2, 99, "1", 9).Line(2, 99, 1, 1, 333, "5");
    // Deleting the item row leaves its line behind, and that line must then be counted in no
    // amount.
    f.db().exec(QStringLiteral("DELETE FROM %1 WHERE FxID = 2 AND XmID = 99").arg(items));
    f.Item(3, 33, "2", 3).Line(3, 33, 1, 1, 333, "1");
    // A class value of 5 lies outside the four classes the item columns sum.
    f.db().exec(QStringLiteral("UPDATE %1 SET ClSx = 5 WHERE FxID = 3 AND XmID = 33").arg(lines)); // of no class
    f.Item(2, 23, "1", 3).Line(2, 23, 3, 1, 7, "1");
    // A NULL discount prices the line at 0, before and after the price moves.
    f.db().exec(QStringLiteral("UPDATE %1 SET ClZk = NULL WHERE FxID = 2 AND XmID = 21 AND ClID = 1").arg(lines));
    // Only the model table gets this extra row: it is keyed by another FlID, so it is expected to
    // count in the total through KxID but appear in no tab.
    if (GetParam() == 0) // the same model under another category: in the total (by KxID), in no tab
        f.db().exec(QStringLiteral("INSERT INTO KxYsXmCl (FlID, KxID, FxID, XmID, ClID, ClDj, ClZk, ClSx, ClSl)"
                                   " VALUES (4, 7, 2, 23, 1, 333, 1000, 1, ?)"),
                    {TBudgetFixture::Qty("9").raw});
    load();
    const TBudgetStore customer(f.db(), owner);
    // Compares the loaded total with the store's, then visits each tab and checks every row's four
    // cost columns against a fresh section read.
    const auto expectAsStored = [&](const char *what) {
        EXPECT_EQ(total(), customer.BudgetTotal()) << what;
        // Tabs are visited in the order 1, 2, 0, so no tab is checked only because it was the one
        // already shown.
        for (int i : {1, 2, 0}) {
            xm().TbcXm->setCurrentIndex(i);
            const DbResult rows = customer.SectionItems(i + 1);
            ASSERT_EQ(xm().cDatasetXm.recordCount(), rows.recordCount()) << what;
            for (int r = 0; r < rows.recordCount(); ++r)
                for (const char *column : {"ZyZcHj", "ZcHj", "FcHj", "RgHj"})
                    EXPECT_EQ(xm().cDatasetXm.value(r, xm().cDatasetXm.fieldIndex(column)), rows.field(r, column).value())
                        << what << " " << column;
        }
    };
    // Returns the record number of material 1's line within the first item of the first tab. The
    // price, discount and quantity edits below are typed at that position.
    const auto onFirstLineOfMaterial1 = [&] {
        xm().TbcXm->setCurrentIndex(0);
        xm().cDatasetXm.moveTo(0);
        EXPECT_TRUE(cl().cDatasetXmCl.locate(QStringLiteral("ClID"), 1));
        return cl().cDatasetXmCl.recNo();
    };

    // Column 4 is the price and column 5 the discount; both are changes that spread across the
    // whole material.
    EXPECT_TRUE(type(cl(), onFirstLineOfMaterial1(), 4, QStringLiteral("12.34")));
    expectAsStored("price");
    EXPECT_TRUE(type(cl(), onFirstLineOfMaterial1(), 5, QStringLiteral("8.8")));
    expectAsStored("discount");

    // Another connection commits between the notice and the write.
    const int row = onFirstLineOfMaterial1();
    // The hook still calls MaterialChanging first and only then commits an item quantity change
    // from a separate connection. The change therefore arrives after the frame has been told about
    // the material change but before the write is made.
    cl().OnMaterialChanging = [&](int clId) {
        xm().MaterialChanging(clId);
        Database other;
        other.open(f.fileName(), QString());
        other.exec(QStringLiteral("UPDATE %1 SET XmGcl = ? WHERE XmID = 22").arg(items), {TBudgetFixture::Qty("7").raw});
    };
    // Even with the foreign write in between, every tab and the total must equal what the store
    // now reads.
    EXPECT_TRUE(type(cl(), row, 4, QStringLiteral("1")));
    expectAsStored("a write in between");
}

INSTANTIATE_TEST_SUITE_P(, BudgetFramesKinds, ::testing::Values(0, 1));

// A row's columns are found by the result's own rule, in any case; a missing
// one is an error, never an amount of 0.
TEST(BudgetColumns, AnyCaseIsFoundAndAMissingColumnIsAnError)
{
    // Half of one whole quantity, built from the raw value so no decimal parsing is involved.
    const Money::Qty half = Money::Qty::fromRaw(Money::Qty::fromWhole(1).raw / 2);
    const QVariantList costs = {qint64(100), qint64(200), qint64(0), qint64(35), half.raw};
    // The column names deliberately mix cases; lookup must go by the result's own case rule rather
    // than exact spelling.
    const DbResult items(QStringList{"zyzchj", "ZCHJ", "FcHj", "rghj", "xmGCL"}, {costs});
    // Trace: material 100 + 200 + 0 = 300 with labour 35, at quantity one half.
    EXPECT_EQ(TBudgetItemCosts::FromRow(TBudgetItemCosts::Columns::Of(items), costs).Amount(),
              Money::itemAmount(300, 35, half));
    // Without the labour column, building the column set throws DbError instead of treating the
    // missing amount as 0.
    EXPECT_THROW(TBudgetItemCosts::Columns::Of(DbResult(QStringList{"ZyZcHj", "ZcHj", "FcHj", "XmGcl"}, {})), DbError);

    // The line frame: every field from the column of its name, ClJj computed.
    QStringList names;
    QVariantList line;
    // ClJj is left out because the frame computes it, so every other field is supplied under its
    // lower-cased name.
    for (const FieldDef &f : TBudgXmClFrame::LineFields()) {
        if (f.name == QLatin1String("ClJj"))
            continue;
        names << f.name.toLower();
        // Price 1000 at quantity 2 with no discount; every other field is filled with 1.
        line << (f.name == QLatin1String("ClDj")   ? QVariant(qint64(1000))
                 : f.name == QLatin1String("ClSl") ? QVariant(Money::Qty::fromWhole(2).raw)
                 : f.name == QLatin1String("ClZk") ? QVariant(qint64(Money::kNoDiscount))
                                                   : QVariant(qint64(1)));
    }
    TBudgXmClFrame frame;
    frame.FillXmClDataSet(DbResult(names, {line}));
    ASSERT_EQ(frame.cDatasetXmCl.recordCount(), 1);
    // ClJj = 1000 × 2 = 2000 when no discount applies.
    EXPECT_EQ(frame.cDatasetXmCl.asInt64(QStringLiteral("ClJj")), 2000);
    for (const char *gone : {"clzk", "clmc"}) {
        QStringList without = names;
        QVariantList shorter = line;
        // The index is looked up in without before that list is shortened, so the value removed
        // from shorter lines up with the name removed from without.
        shorter.removeAt(without.indexOf(QLatin1String(gone)));
        without.removeAll(QLatin1String(gone));
        EXPECT_THROW(frame.FillXmClDataSet(DbResult(without, {shorter})), DbError) << gone;
    }
}

TEST_F(BudgetFrames, EntriesThroughTheGrids)
{
    // Column positions in the line grid.
    enum { Amount = 2, Price = 4, Discount = 5 };
    const struct {
        int column;
        const char *typed;
        bool taken;
        const char *column_sql; // stored value after the entry
        qint64 stored;
        const char *shown;
    } cases[] = {
        {Discount, "9.5", true, "ClZk", 950, "9.5"},
        {Discount, "", true, "ClZk", 1000, ""},
        {Discount, "12", true, "ClZk", 1000, ""},
        {Discount, "-1", true, "ClZk", 1000, ""},
        {Discount, "0", true, "ClZk", 0, "0"},
        {Discount, "abc", false, "ClZk", 800, "8"},
        {Price, "12.375", true, "ClDj", 1238, "12.38"},
        {Price, "9.5", true, "ClDj", 950, "9.5"},
        {Price, "", false, "ClDj", 1000, "10"},
        {Price, "abc", false, "ClDj", 1000, "10"},
        {Amount, "abc", false, "ClSl", 100000000, "1"},
        {Amount, "12345678901", false, "ClSl", 100000000, "1"}, // beyond Money's range
        {Amount, "12", true, "ClSl", 1200000000, "12"},
    };
    // Each case gets a fresh budget and host, so a refused entry cannot leak into the next case.
    // The single line has price 1000 and discount 800, shown as "8".
    for (const auto &c : cases) {
        TBudgetFixture fx;
        fx.Section(1, QStringLiteral("一"), 1).Item(1, 1, "1", 1).Line(1, 1, 1, 1, 1000, "1", 800);
        TBudgetHost h(fx.db(), fx.owner());
        h.xm->LoadBudget();
        messages.texts.clear();
        // Cases: "9.5" is stored as 950. An empty entry, "12" and "-1" are taken but store 1000
        // and show blank. "12.375" rounds to 1238. A quantity of 12 is stored raw as 1200000000,
        // against 100000000 for 1.
        EXPECT_EQ(type(*h.cl, 0, c.column, QString::fromLatin1(c.typed)), c.taken) << c.typed;
        EXPECT_EQ(fx.db().query(QStringLiteral("SELECT %1 FROM KhYsXmCl").arg(QLatin1String(c.column_sql)))
                      .field(0, 0)
                      .asInt64(),
                  c.stored)
            << c.typed;
        EXPECT_EQ(shown(h.cl->GridModel(), 0, c.column), QString::fromLatin1(c.shown)) << c.typed;
        // Every refused entry raises exactly one message box, and accepted ones raise none.
        EXPECT_EQ(messages.texts.size(), c.taken ? 0 : 1) << c.typed;
        // Whatever happened, the screen and the database agree.
        EXPECT_EQ(h.xm->SectionList().Total(), fx.store().BudgetTotal()) << c.typed;
        EXPECT_EQ(h.xm->cDatasetXm.asInt64(QStringLiteral("XmHj")), fx.store().BudgetTotal()) << c.typed;
    }
    // The quantity column refuses text as well.
    TBudgetFixture fx;
    fx.Section(1, QStringLiteral("一"), 1).Item(1, 1, "1", 1).Line(1, 1, 1, 1, 1000, "1");
    TBudgetHost h(fx.db(), fx.owner());
    h.xm->LoadBudget();
    messages.texts.clear();
    // Text typed into the item grid's quantity column is refused with the quoted message, and the
    // shown quantity stays "1".
    EXPECT_FALSE(type(*h.xm, 0, 2, QStringLiteral("abc")));
    EXPECT_EQ(messages.texts, QStringList{QStringLiteral("“abc”不是有效的数值！")});
    EXPECT_EQ(shown(h.xm->GridModel(), 0, 2), QStringLiteral("1"));
}

// A NULL discount the library may hold reads as 0 wherever it is read: the
// item amounts (the views), the grid and the budget book's material list price
// and show it as a discount of 0, and the list's materials add up to 材料费.
TEST_F(BudgetFrames, ANullDiscountReadsAsZeroEverywhere)
{
    open(TBudgetOwner::Customer(1));
    f.Section(1, QStringLiteral("客厅"), 1);
    // Item 1, at quantity 2, has a 1000-fen line in class 1 and a 78000-fen line in class 2 at
    // discount 0. Item 2, at quantity 2, has one 78000-fen line whose discount is then set to
    // NULL.
    f.Item(1, 1, "2", 1).Line(1, 1, 1, 1, 1000, "1").Line(1, 1, 2, 2, 78000, "1", 0);
    f.Item(1, 2, "2", 2).Line(1, 2, 2, 2, 78000, "1");
    f.db().exec(QStringLiteral("UPDATE KhYsXmCl SET ClZk = NULL WHERE XmID = 2"));
    load();
    // Only item 1's 1000-fen line has cost: 1000 × 2 = 2000. Both 78000-fen lines price at 0.
    EXPECT_EQ(total(), 2000);
    EXPECT_EQ(amountOf(1), 0);
    for (int item : {0, 1}) {
        SCOPED_TRACE(item);
        xm().cDatasetXm.moveTo(item);
        // The 78000-fen line is row 1 under item 0 and row 0 under item 1. Its discount (column 5)
        // and amount (column 6) both show "0".
        const int line = item == 0 ? 1 : 0;
        EXPECT_EQ(shown(cl().GridModel(), line, 5), QStringLiteral("0"));
        EXPECT_EQ(shown(cl().GridModel(), line, 6), QStringLiteral("0"));
    }
    TBudgetBook book(f.db());
    book.Prepare(1, TBudgetBook::Window::Favourites, 1, std::nullopt);
    const ClientDataSet &m = book.Materials();
    // Material 2 appears in both items but is listed once, so the list has one row for material 1
    // and one for material 2.
    ASSERT_EQ(m.recordCount(), 2); // material 2 of both items in one row
    Money::Fen listed = 0;
    for (int r = 0; r < m.recordCount(); ++r)
        listed += m.value(r, m.fieldIndex(QStringLiteral("ClJeCl"))).toLongLong();
    // The listed material amounts add up exactly to the book's material total.
    EXPECT_EQ(listed, book.Totals().material);
    EXPECT_EQ(m.value(1, m.fieldIndex(QStringLiteral("ClZk"))).toLongLong(), 0);
}

TEST_F(BudgetFrames, APriceChangeReachesOtherItemsAndTheTotal)
{
    open(TBudgetOwner::Customer(1));
    f.Section(1, QStringLiteral("一"), 1).Section(2, QStringLiteral("二"), 2);
    // Item 1's quantity is 0, so its own amount stays 0 whatever the price.
    f.Item(1, 1, "1", 1).Line(1, 1, 1, 1, 100, "0"); // amount 0: its own cost never moves
    f.Item(1, 2, "2", 2).Line(1, 2, 1, 1, 100, "3").Line(1, 2, 2, 2, 50, "1");
    f.Item(2, 3, "1", 1).Line(2, 3, 1, 1, 100, "1");
    load();
    // Item 2 costs (300 + 50) × 2 = 700, written as 600 + 100, and item 3 costs 100.
    EXPECT_EQ(total(), 600 + 100 + 100);

    // Zero deltas: the section and the total are still read again.
    xm().cDatasetXm.moveTo(0);
    // Material 1's price becomes 200 fen. That reaches item 2 as (600 + 50) × 2 = 1300 and item 3
    // as 200, giving a total of 1500 shown as ￥15. Section 1's subtotal is 0 + 1300.
    EXPECT_TRUE(type(cl(), 0, 4, QStringLiteral("2")));
    EXPECT_EQ(amountOf(1), (600 + 50) * 2);
    EXPECT_EQ(total(), 1300 + 200);
    EXPECT_EQ(subtotal(), 1300);
    EXPECT_EQ(xm().EdtTotalXmHj->text(), QStringLiteral("￥15"));

    // After the reload the same item and line are current again.
    xm().cDatasetXm.moveTo(1);
    cl().cDatasetXmCl.moveTo(1);
    ASSERT_EQ(cl().cDatasetXmCl.asInt(QStringLiteral("ClID")), 2);
    EXPECT_TRUE(type(cl(), 1, 5, QStringLiteral("5")));
    EXPECT_EQ(xm().cDatasetXm.asInt(QStringLiteral("XmID")), 2);
    EXPECT_EQ(cl().cDatasetXmCl.asInt(QStringLiteral("ClID")), 2);
    EXPECT_EQ(amountOf(1), (600 + 25) * 2);
    EXPECT_EQ(total(), f.store().BudgetTotal());

    // The second section, read only now that its tab is shown, has the new price.
    xm().TbcXm->setCurrentIndex(1);
    EXPECT_EQ(xm().cDatasetXm.asInt(QStringLiteral("XmID")), 3);
    EXPECT_EQ(amountOf(0), 200);
    EXPECT_EQ(subtotal(), 200);
    EXPECT_EQ(total(), f.store().BudgetTotal());
}

TEST_F(BudgetFrames, ATabReadAfterAWriteElsewhereShowsTheDatabase)
{
    // Loading reads the first section and the total; a write made meanwhile by
    // another connection reaches the tabs read later and the total.
    open(TBudgetOwner::Customer(1));
    f.Section(1, QStringLiteral("一"), 1).Section(2, QStringLiteral("二"), 2);
    f.Item(1, 1, "1", 1).Line(1, 1, 1, 1, 100, "1");
    f.Item(2, 2, "1", 1).Line(2, 2, 1, 1, 100, "1");
    load();
    EXPECT_EQ(total(), 200);
    Database other;
    other.open(f.fileName(), QString());
    // The raw quantity is 3 × kScale. Item 2 becomes 300 and the total 100 + 300 = 400, both
    // picked up when the second tab is read.
    other.exec(QStringLiteral("UPDATE KhYsXm SET XmGcl = ? WHERE XmID = 2"), {qint64(3) * Money::Qty::kScale});
    xm().TbcXm->setCurrentIndex(1);
    EXPECT_EQ(amountOf(0), 300);
    EXPECT_EQ(subtotal(), 300);
    EXPECT_EQ(total(), 400);
    EXPECT_EQ(xm().EdtTotalXmHj->text(), Money::formatTotal(400));
}

TEST_F(BudgetFrames, AFailingUpdateChangesNeitherScreenNorDatabase)
{
    open(TBudgetOwner::Customer(1));
    buildFourItems(f);
    load();
    const QString totalText = xm().EdtTotalXmHj->text();
    const QString subtotalText = xm().EdtSubTotalXmHj->text();
    const struct { int grid; int column; const char *typed; const char *table; } cases[] = {
        {0, 2, "5", "KhYsXm"}, {0, 9, "备注", "KhYsXm"},
        {1, 2, "7", "KhYsXmCl"}, {1, 4, "99", "KhYsXmCl"}, {1, 5, "9", "KhYsXmCl"}, {1, 10, "备注", "KhYsXmCl"},
    };
    for (const auto &c : cases) {
        // Snapshots every quantity, remark, price and discount in both tables as one string, so
        // any row the failed edit touched would change it.
        const QString before = f.db().query(QStringLiteral("SELECT group_concat(XmGcl || XmBz) FROM KhYsXm")).field(0, 0).asText() +
                               f.db().query(QStringLiteral("SELECT group_concat(ClSl || ClDj || ClZk || coalesce(ClBz, ''))"
                                                           " FROM KhYsXmCl")).field(0, 0).asText();
        // Makes the first update on the named table fail. Each case constructs its own injection
        // for just one edit.
        TFailureInjection fail(f.db(), {QString::fromLatin1(c.table)}, 1, TFailureInjection::Update);
        messages.texts.clear();
        const bool taken = c.grid == 0 ? type(xm(), 0, c.column, QString::fromUtf8(c.typed))
                                       : type(cl(), 0, c.column, QString::fromUtf8(c.typed));
        EXPECT_FALSE(taken) << c.typed;
        ASSERT_EQ(messages.texts.size(), 1);
        // The single message box must carry the injected failure's text.
        EXPECT_TRUE(messages.texts[0].contains(QLatin1String(TFailureInjection::kMessage)));
        const QString after = f.db().query(QStringLiteral("SELECT group_concat(XmGcl || XmBz) FROM KhYsXm")).field(0, 0).asText() +
                              f.db().query(QStringLiteral("SELECT group_concat(ClSl || ClDj || ClZk || coalesce(ClBz, ''))"
                                                          " FROM KhYsXmCl")).field(0, 0).asText();
        EXPECT_EQ(after, before);
        EXPECT_EQ(shown(xm().GridModel(), 0, 2), QStringLiteral("1"));
        EXPECT_EQ(shown(xm().GridModel(), 0, 9), QString());
        EXPECT_EQ(shown(cl().GridModel(), 0, 2), QStringLiteral("1"));
        EXPECT_EQ(shown(cl().GridModel(), 0, 4), QStringLiteral("10"));
        EXPECT_EQ(shown(cl().GridModel(), 0, 6), QStringLiteral("10"));
        EXPECT_EQ(xm().EdtTotalXmHj->text(), totalText);
        EXPECT_EQ(xm().EdtSubTotalXmHj->text(), subtotalText);
        // After a failure, neither dataset is left in edit mode, so the next edit starts clean.
        EXPECT_FALSE(xm().cDatasetXm.editing());
        EXPECT_FALSE(cl().cDatasetXmCl.editing());
    }
}

TEST_F(BudgetFrames, EmptyBudgetAndSection)
{
    open(TBudgetOwner::Customer(1));
    f.Section(1, QStringLiteral("客厅"), 1).Item(1, 1, "1", 1).Line(1, 1, 1, 1, 100, "1");
    // Customer 3 has a section but no items. Customer 2 has nothing at all.
    f.Owner(TBudgetOwner::Customer(3)).Section(5, QStringLiteral("厨房"), 1);
    int scrolls = 0;
    // Counts scrolls while still loading the line frame, so an empty budget can be shown to scroll
    // exactly once.
    host->xm->OnItemScroll = [this, &scrolls](ClientDataSet &items) {
        ++scrolls;
        cl().LoadItemMaterials(items);
    };
    // The empty budget is loaded once from scratch and once right after a budget with a line. This
    // shows that nothing from the earlier budget survives the reload.
    for (int before : {0, 1}) { // without and after another budget
        if (before) {
            host->SetOwner(TBudgetOwner::Customer(1));
            load();
            ASSERT_EQ(cl().cDatasetXmCl.recordCount(), 1);
        }
        host->SetOwner(TBudgetOwner::Customer(2));
        scrolls = 0;
        load();
        EXPECT_EQ(xm().TbcXm->count(), 0);
        EXPECT_EQ(xm().EdtTotalXmHj->text(), QStringLiteral("￥0"));
        EXPECT_EQ(xm().pnlSubTotal->text(), QStringLiteral("分项合计："));
        EXPECT_EQ(xm().EdtSubTotalXmHj->text(), QString());
        EXPECT_EQ(xm().cDatasetXm.recordCount(), 0);
        EXPECT_EQ(cl().cDatasetXmCl.recordCount(), 0);
        // Even with no section and no item, the load reports one item scroll.
        EXPECT_EQ(scrolls, 1);
        // Nothing to act on: harmless.
        xm().ApplyMaterialDelta(false, {1, 2, 3, 4});
        xm().ApplyMaterialDelta(true, {});
        EXPECT_EQ(xm().EdtTotalXmHj->text(), QStringLiteral("￥0"));
    }
    host->SetOwner(TBudgetOwner::Customer(3));
    load();
    // One tab with no rows: the subtotal label carries the section name, the subtotal shows ￥0,
    // and the line frame holds XmID 0.
    EXPECT_EQ(xm().TbcXm->count(), 1);
    EXPECT_EQ(xm().cDatasetXm.recordCount(), 0);
    EXPECT_EQ(xm().pnlSubTotal->text(), QStringLiteral("厨房合计金额："));
    EXPECT_EQ(xm().EdtSubTotalXmHj->text(), QStringLiteral("￥0"));
    EXPECT_EQ(cl().XmID, 0);
}

// The load reads every section at once; a tab shows those rows only while
// nothing was written since, by this connection or another.
TEST_F(BudgetFrames, TabsReadTheirSectionAgainOnceAnythingChanged)
{
    open(TBudgetOwner::Customer(1));
    for (int fx = 1; fx <= 3; ++fx) {
        f.Section(fx, QStringLiteral("分项%1").arg(fx), fx);
        // Section fx's first item, at quantity 2, costs (100·fx + 7 × 3) × 2 = 200·fx + 42. The
        // second item is 335 × 0.5 = 167.5, kept as 167.
        f.Item(fx, fx * 10 + 1, "2", 2).Line(fx, fx * 10 + 1, 1, 1, 100 * fx, "1").Line(fx, fx * 10 + 1, 2, 4, 7, "3");
        f.Item(fx, fx * 10 + 2, "0.5", 1).Line(fx, fx * 10 + 2, 3, 2, 335, "1");
    }
    f.Owner(TBudgetOwner::Customer(2)).Section(1, QStringLiteral("别人的"), 1).Item(1, 11, "9", 1);
    f.Line(1, 11, 1, 1, 999, "1");
    load();
    const TBudgetStore customer(f.db(), TBudgetOwner::Customer(1));
    EXPECT_EQ(total(), customer.BudgetTotal());
    // Customer 2's 999-fen item uses the same section and item numbers but belongs to another
    // owner, so it is left out.
    EXPECT_EQ(total(), (200 + 400 + 600) + 3 * (42 + 167)); // customer 2's item not counted
    // Rows as a section read gives them, in its order.
    for (int i : {1, 2, 0}) {
        xm().TbcXm->setCurrentIndex(i);
        const DbResult expected = customer.SectionItems(i + 1);
        ASSERT_EQ(xm().cDatasetXm.recordCount(), expected.recordCount()) << i;
        for (int r = 0; r < expected.recordCount(); ++r) {
            EXPECT_EQ(xm().cDatasetXm.value(r, xm().cDatasetXm.fieldIndex("XmID")), expected.field(r, "XmID").value());
            EXPECT_EQ(xm().cDatasetXm.value(r, xm().cDatasetXm.fieldIndex("ZcHj")), expected.field(r, "ZcHj").value());
        }
    }

    // Written through the same connection behind the frame's back.
    f.db().exec(QStringLiteral("UPDATE KhYsXm SET XmGcl = ? WHERE KhID = 1 AND XmID = 21"),
                {TBudgetFixture::Qty("3").raw});
    xm().TbcXm->setCurrentIndex(1);
    ASSERT_TRUE(xm().cDatasetXm.locate(QStringLiteral("XmID"), 21));
    // Item 21 at quantity 3 costs (200 + 21) × 3 = 663, so the tab saw the write made through the
    // frame's own connection.
    EXPECT_EQ(xm().cDatasetXm.asInt64(QStringLiteral("XmHj")), 200 * 3 + 21 * 3);

    // Committed by another connection.
    {
        Database other;
        other.open(f.fileName(), QString());
        other.exec(QStringLiteral("UPDATE KhYsXmCl SET ClDj = 1000 WHERE KhID = 1 AND FxID = 3 AND ClID = 3"));
    }
    xm().TbcXm->setCurrentIndex(2);
    ASSERT_TRUE(xm().cDatasetXm.locate(QStringLiteral("XmID"), 32));
    // Section 3's second item, material 3 at the new price of 1000 × 0.5, comes to 500 after the
    // write from the other connection.
    EXPECT_EQ(xm().cDatasetXm.asInt64(QStringLiteral("XmHj")), 500);
}

TEST_F(BudgetFrames, ALongSectionNameShowsItsFirstTwentyCharacters)
{
    open(TBudgetOwner::Customer(1));
    // The name is 25 copies of the same character.
    const QString name = QString(25, QChar(0x5BA2)); // 25 x 客
    f.db().exec(QStringLiteral("INSERT INTO KhYsFxGc (KhID, FxID, FxMc, PxBh) VALUES (1, 1, ?, 1)"), {name});
    load();
    // The tab and the subtotal label both keep only the first 20 characters of the name.
    EXPECT_EQ(xm().TbcXm->tabText(0), name.left(20));
    EXPECT_EQ(xm().pnlSubTotal->text(), name.left(20) + QStringLiteral("合计金额："));
}

TEST_F(BudgetFrames, KeyboardMovesReportDocumentsOnlyWithFocus)
{
    open(TBudgetOwner::Customer(1));
    f.Section(1, QStringLiteral("一"), 1);
    for (int i = 1; i <= 3; ++i)
        f.Item(1, i, "1", i).Line(1, i, 10 + i, 1 + i % 4, 100, "1").Line(1, i, 20 + i, 4, 100, "1");
    // Item documents become XmID × 10 and XmID × 100; line documents are derived from ClID.
    f.db().exec(QStringLiteral("UPDATE KhYsXm SET XmSm = XmID * 10, XmGys = XmID * 100"));
    f.db().exec(QStringLiteral("UPDATE KhYsXmCl SET ClTp = ClID, ClSm = ClID + 1, ClGys = ClID + 2"));
    QList<QPair<int, int>> items;
    QList<int> lines;
    xm().SetDocumentsCallback([&](int sm, int gys) { items.append({sm, gys}); });
    cl().SetDocumentsCallback([&](int tp, int, int) { lines.append(tp); });
    host->show();
    host->activateWindow();
    QApplication::setActiveWindow(host.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(host.get()));
    // With the focus cleared, the load moves through rows without any grid holding the focus.
    QApplication::focusWidget()->clearFocus();
    load();
    EXPECT_TRUE(items.isEmpty()); // loading without the focus reports nothing
    EXPECT_TRUE(lines.isEmpty());

    xm().sGridXm->setFocus();
    QTest::keyClick(xm().sGridXm, Qt::Key_Down);
    QTest::keyClick(xm().sGridXm, Qt::Key_Down);
    // Two Down keys from item 1 report items 2 and 3, as (20, 200) and (30, 300). The line
    // callback stays silent.
    EXPECT_EQ(items, (QList<QPair<int, int>>{{20, 200}, {30, 300}}));
    EXPECT_TRUE(lines.isEmpty());
    cl().sGridCl->setFocus();
    QTest::keyClick(cl().sGridCl, Qt::Key_Down);
    // One Down key in the line grid reports the ClTp of the line it lands on.
    EXPECT_EQ(lines, QList<int>{cl().cDatasetXmCl.asInt(QStringLiteral("ClTp"))});

    // Moves from code while another control has the focus: lines follow, no documents.
    items.clear();
    lines.clear();
    // The focus is on the line grid, so moving the item dataset from code still reloads the lines
    // (XmID 1) but reports nothing.
    xm().cDatasetXm.moveTo(0);
    EXPECT_EQ(cl().XmID, 1);
    EXPECT_TRUE(items.isEmpty());
    EXPECT_TRUE(lines.isEmpty());

    // Esc ends a quantity edit without writing anything.
    xm().sGridXm->setFocus();
    xm().sGridXm->setCurrentIndex(xm().GridModel()->index(0, 2));
    xm().sGridXm->edit(xm().GridModel()->index(0, 2));
    auto *editor = xm().sGridXm->findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("9"));
    // Esc discards the editor text "9", leaving both the stored raw quantity and the shown "1"
    // unchanged.
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_EQ(stored(QStringLiteral("SELECT XmGcl FROM KhYsXm WHERE XmID = 1")), TBudgetFixture::Qty("1").raw);
    EXPECT_EQ(shown(xm().GridModel(), 0, 2), QStringLiteral("1"));
}

TEST_F(BudgetFrames, PictureOfTheCurrentLine)
{
    open(TBudgetOwner::Customer(1));
    f.Section(1, QStringLiteral("一"), 1).Item(1, 1, "1", 1).Line(1, 1, 7, 1, 100, "1");
    f.db().exec(QStringLiteral("UPDATE KhYsXmCl SET ClTp = 42"));
    QList<int> shownPictures;
    cl().SetPictureViewer([&](int tp) { shownPictures << tp; });
    load();
    // Triggering the browse action passes the current line's ClTp, 42, to the picture viewer.
    cl().mItemBrowClTp->trigger();
    EXPECT_EQ(shownPictures, QList<int>{42});
    QStringList captions;
    for (QAction *a : cl().PopMenu_Cl->actions())
        captions << a->text();
    // The empty caption is the separator between 删除材料 and 浏览图片.
    EXPECT_EQ(captions, (QStringList{"增加材料", "插入材料", "整体调换", "单项调换", "删除材料", "", "浏览图片"}));
}

TEST_F(BudgetFrames, Screenshot)
{
    open(TBudgetOwner::Customer(1));
    f.Section(1, QStringLiteral("客厅"), 1).Section(2, QStringLiteral("主卧"), 2).Section(3, QStringLiteral("厨房"), 3);
    const char *const names[] = {"铺地砖", "墙面乳胶漆", "吊顶石膏板", "踢脚线安装", "电路改造"};
    for (int i = 0; i < 5; ++i) {
        f.Item(1, i + 1, i % 2 ? "12.5" : "32.4", i + 1);
        f.db().exec(QStringLiteral("UPDATE KhYsXm SET XmMc = ?, XmBz = ? WHERE XmID = ?"),
                    {QString::fromUtf8(names[i]), i == 1 ? QStringLiteral("两遍面漆") : QString(), i + 1});
        // Every item gets four lines, one per class, so the shot's current item shows four lines.
        f.Line(1, i + 1, 1, 1, 8550, "1.05", 950).Line(1, i + 1, 2, 2, 1200, "0.3").Line(1, i + 1, 3, 3, 450, "0.25");
        f.Line(1, i + 1, 4, 4, 3500, "1");
    }
    // The host is shown with the skin's style sheet, so the grab shows the styled frames.
    host->setStyleSheet(Skin::styleSheet());
    host->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(host.get()));
    load();
    xm().cDatasetXm.moveTo(1);
    QApplication::processEvents();
    const QImage image = host->grab().toImage();
    // The image is saved only when REZAVUVIR_SHOT_DIR is set; either way, the size check below
    // runs.
    const QByteArray dir = qgetenv("REZAVUVIR_SHOT_DIR");
    if (!dir.isEmpty())
        image.save(QDir(QString::fromLocal8Bit(dir)).filePath(QStringLiteral("budget-frames.png")));
    EXPECT_EQ(image.size(), host->size());
    EXPECT_EQ(cl().cDatasetXmCl.recordCount(), 4);
}

} // namespace
