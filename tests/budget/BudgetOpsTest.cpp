// Item, material and section operations of the budget frames, with pickers the
// tests fill in, the progress window and failures injected into the database.
// Set REZAVUVIR_SHOT_DIR to keep the screenshots.
#include "BudgetHost.h"
#include "FakePickers.h"
#include "YsDataExportProgressForm.h"
#include "common/BudgetFixture.h"
#include "common/QtPrinters.h"
#include "common/FailureInjection.h"
#include "ClientDataSetModel.h"
#include "Skin.h"
#include "SkinMessage.h"
#include "uDecoList.h"
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

using Money::Fen;

// The rows of a result, kept beyond the result itself (for range loops).
std::vector<QVariantList> rowsOf(const DbResult &r)
{
    return r.rows();
}

// A catalogue item: lines (ClID, class, price) with amount 1 each, so its
// per-unit costs are the prices.
TPickedItem catalogueItem(int listIndex, int deId, const QList<std::array<int, 3>> &lines, const char *remark = "")
{
    // ListIndex is the picker row the item is marked at. The item row carries quantity 0, so
    // adding it leaves the totals as they were.
    TPickedItem p;
    p.ListIndex = listIndex;
    p.Item = TBudgetFixture::ItemRow(deId, "0", 0);
    p.Item.XmBz = QString::fromUtf8(remark);
    int order = 0;
    for (const auto &l : lines) {
        // Lines take order numbers 1, 2, … in the given order and amount 1, each priced at its own
        // price.
        TBudgetLineRow row = TBudgetFixture::LineRow(l[0], l[1], l[2], "1", Money::kNoDiscount, ++order);
        p.Lines << TPickedLine{row, l[2]};
        // The class picks the per-unit sum that gets the price (1 ZyZcHj, 2 ZcHj, 3 FcHj, 4 RgHj),
        // so it has to lie in 1 to 4. For {{53, 4, 20}, {51, 1, 300}}, RgHj becomes 20 and ZyZcHj
        // 300.
        Fen *cost[] = {&p.ZyZcHj, &p.ZcHj, &p.FcHj, &p.RgHj};
        *cost[l[1] - 1] += l[2];
    }
    return p;
}

// Stands in for every SkinMessage dialog while it lives. Each request's text is appended to texts,
// and the call returns answer at once, so no modal box blocks the test and a test can choose the
// reply.
class MessageLog
{
public:
    MessageLog()
    {
        SkinMessage::setInterceptor([this](const SkinMessage::Request &r) {
            texts << r.text;
            return answer;
        });
    }
    // Removes the interceptor, because its lambda captures this and must not run after the log is
    // gone.
    ~MessageLog() { SkinMessage::setInterceptor(nullptr); }
    QStringList texts;
    // Yes by default, so confirmations such as deleting a section go ahead unless a test sets
    // mrNo.
    int answer = SkinMessage::mrYes;
};

// Holds one database fixture and the host that open builds over it, with the fake pickers and
// progress window handed to both frames. f is declared first, so it is destroyed after the host
// that holds its database.
class BudgetOps : public ::testing::Test
{
protected:
    // Sets the owner and builds the host but adds no data and loads nothing. Tests fill f
    // afterwards and then call load.
    void open(int khId = 1)
    {
        f.Owner(TBudgetOwner::Customer(khId));
        host = std::make_unique<TBudgetHost>(f.db(), f.owner());
        host->resize(760, 520);
        xm().SetItemPicker(&items);
        cl().SetMaterialPicker(&materials);
        xm().SetProgressForm(&progress);
        cl().SetProgressForm(&progress);
    }
    void load() { xm().LoadBudget(); }
    TBudgXmFrame &xm() { return *host->xm; }
    TBudgXmClFrame &cl() { return *host->cl; }

    // What the grid shows: "XmID:PxBh" per row.
    QStringList itemRows()
    {
        // Reads the item dataset in its own row order, which is the order the grid lists.
        QStringList out;
        const ClientDataSet &ds = xm().cDatasetXm;
        for (int r = 0; r < ds.recordCount(); ++r)
            out << QStringLiteral("%1:%2").arg(ds.value(r, ds.fieldIndex("XmID")).toInt())
                       .arg(ds.value(r, ds.fieldIndex("PxBh")).toInt());
        return out;
    }
    QStringList lineRows()
    {
        // The material frame's lines, as ClID:PxBh, in dataset order.
        QStringList out;
        const ClientDataSet &ds = cl().cDatasetXmCl;
        for (int r = 0; r < ds.recordCount(); ++r)
            out << QStringLiteral("%1:%2").arg(ds.value(r, ds.fieldIndex("ClID")).toInt())
                       .arg(ds.value(r, ds.fieldIndex("PxBh")).toInt());
        return out;
    }
    // The same, as the database orders them.
    QStringList storedItems(int fxId)
    {
        // Sorting by PxBh gives the order the numbers define, for comparing with the grid's order.
        QStringList out;
        for (const QVariantList &r : rowsOf(f.db().query(QStringLiteral("SELECT XmID, PxBh FROM KhYsXm WHERE KhID = ? AND FxID = ?"
                                                                 " ORDER BY PxBh"), {f.owner().KhID, fxId})))
            out << QStringLiteral("%1:%2").arg(r[0].toInt()).arg(r[1].toInt());
        return out;
    }
    QStringList storedLines(int fxId, int xmId)
    {
        QStringList out;
        for (const QVariantList &r : rowsOf(f.store().ItemLines(fxId, xmId)))
            out << QStringLiteral("%1:%2").arg(r[3].toInt()).arg(r[17].toInt()); // ClID, PxBh
        return out;
    }
    // Every budget row of the database, the grids and the totals, for "nothing changed".
    QString snapshot()
    {
        QString s;
        // Each table is sorted on its first four columns so the text does not depend on storage
        // order. Every value is followed by '|'.
        for (const char *t : {"KhYsFxGc", "KhYsXm", "KhYsXmCl"})
            for (const QVariantList &r : rowsOf(f.db().query(QStringLiteral("SELECT * FROM %1 ORDER BY 1, 2, 3, 4").arg(QLatin1String(t)))))
                for (const QVariant &v : r)
                    s += v.toString() + QLatin1Char('|');
        // Then the grid rows, each item's XmHj, the tab captions and the three total texts, so a
        // change on screen shows up as well as one in the database.
        s += itemRows().join(',') + QLatin1Char('#') + lineRows().join(',');
        for (int r = 0; r < xm().cDatasetXm.recordCount(); ++r)
            s += QLatin1Char(' ') + xm().cDatasetXm.value(r, xm().cDatasetXm.fieldIndex("XmHj")).toString();
        for (int i = 0; i < xm().TbcXm->count(); ++i)
            s += QLatin1Char('[') + xm().TbcXm->tabText(i) + QLatin1Char(']');
        return s + xm().EdtTotalXmHj->text() + xm().EdtSubTotalXmHj->text() + xm().pnlSubTotal->text();
    }
    // The totals and rows on screen equal what a fresh load of the same section shows.
    void expectAsReloaded()
    {
        // A second host over the same database and owner, loaded from scratch, is the reference.
        // Selecting the same tab index makes both show the same section.
        TBudgetHost fresh(f.db(), f.owner());
        fresh.xm->LoadBudget();
        fresh.xm->TbcXm->setCurrentIndex(xm().SelectedIndex());
        EXPECT_EQ(xm().SectionList().Total(), fresh.xm->SectionList().Total());
        EXPECT_EQ(xm().EdtSubTotalXmHj->text(), fresh.xm->EdtSubTotalXmHj->text());
        EXPECT_EQ(xm().EdtTotalXmHj->text(), fresh.xm->EdtTotalXmHj->text());
        QStringList mine, theirs;
        // Per row it compares column 1 and column 14, the XmID and PxBh that ItemOrderNumbers
        // checks, and column 13 as a 64-bit number.
        for (TBudgXmFrame *frame : {&xm(), fresh.xm})
            for (int r = 0; r < frame->cDatasetXm.recordCount(); ++r)
                (frame == &xm() ? mine : theirs)
                    << QStringLiteral("%1:%2:%3").arg(frame->cDatasetXm.value(r, 1).toInt())
                           .arg(frame->cDatasetXm.value(r, 14).toInt()).arg(frame->cDatasetXm.value(r, 13).toLongLong());
        EXPECT_EQ(mine, theirs);
    }

    TBudgetFixture f;
    std::unique_ptr<TBudgetHost> host;
    FakeItemPicker items;
    FakeMaterialPicker materials;
    TYsDataExportProgressForm progress;
    MessageLog messages;
};

// Section 1 with X (id 1, PxBh 5, quantity 2) and Y (id 2, PxBh 6); section 2 empty.
void twoItems(TBudgetFixture &f)
{
    // X holds a class-1 line on ClID 11 at 100 and a class-4 line on ClID 14 at 30, both with
    // amount 1. Y holds ClID 11 at 100 with amount 2.
    f.Section(1, QStringLiteral("客厅"), 1).Section(2, QStringLiteral("厨房"), 2);
    f.Item(1, 1, "2", 5).Line(1, 1, 11, 1, 100, "1").Line(1, 1, 14, 4, 30, "1");
    f.Item(1, 2, "1", 6).Line(1, 2, 11, 1, 100, "2");
}

TEST_F(BudgetOps, ItemOrderNumbers)
{
    // Three catalogue items at picker rows 0, 2 and 3. Row 1 is kept for the item already present
    // in the withExisting cases.
    const QList<TPickedItem> abc = {catalogueItem(0, 101, {{51, 1, 300}}), catalogueItem(2, 102, {{52, 2, 50}}),
                                    catalogueItem(3, 103, {{53, 4, 20}, {51, 1, 300}})};
    const struct {
        const char *name;
        bool insert;
        int section, currentRow;
        QList<int> marked; // of abc
        bool withExisting; // the marked rows include item 2, already in the section
        QStringList rows;
    } cases[] = {
        {"add after 7", false, 1, 0, {0, 1, 2}, false, {"1:5", "2:7", "101:8", "102:9", "103:10"}},
        {"insert before X 5", true, 1, 0, {0, 1, 2}, false, {"101:5", "102:6", "103:7", "1:8", "2:9"}},
        {"insert before Y 6", true, 1, 1, {0, 2}, false, {"1:5", "101:6", "103:7", "2:8"}},
        {"insert with one present", true, 1, 0, {0, 2}, true, {"101:5", "103:6", "1:7", "2:8"}},
        {"add with one present", false, 1, 1, {0, 2}, true, {"1:5", "2:7", "101:8", "103:9"}},
        {"add to an empty section", false, 2, -1, {0, 1, 2}, false, {"101:1", "102:2", "103:3"}},
        {"insert into an empty section", true, 2, -1, {0, 1, 2}, false, {"101:1", "102:2", "103:3"}},
    };
    // Each case gets its own database and host, so no case sees another's writes. The pickers and
    // progress window of the fixture are shared.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TBudgetFixture fx;
        twoItems(fx);
        // The bound value is true only when adding, so Y is renumbered to 7 just for the add
        // cases. Add then follows the highest number: 101, 102 and 103 take 8, 9 and 10. Insert
        // cases keep Y at 6: inserting at X gives 5, 6, 7 to the new items and moves X and Y to 8
        // and 9.
        fx.db().exec(QStringLiteral("UPDATE KhYsXm SET PxBh = 7 WHERE XmID = 2 AND ?"), {!c.insert});
        f.Owner(fx.owner());
        TBudgetHost h(fx.db(), fx.owner());
        h.xm->SetItemPicker(&items);
        h.xm->SetProgressForm(&progress);
        h.xm->LoadBudget();
        // Section n sits at tab index n - 1, since the sections are numbered 1 and 2.
        h.xm->TbcXm->setCurrentIndex(c.section - 1);
        if (c.currentRow >= 0)
            h.xm->cDatasetXm.moveTo(c.currentRow);
        items.marked.clear();
        for (int i : c.marked)
            items.marked << abc[i];
        // Item 2 is marked second, as picker row 1, and is skipped because section 1 holds it. So
        // only 101 and 103 are written: at 5 and 6 ahead of X at 7 and Y at 8 when inserting, or
        // at 8 and 9 after Y's 7 when adding.
        if (c.withExisting) {
            TPickedItem present = catalogueItem(1, 2, {{11, 1, 100}});
            items.marked.insert(1, present);
        }
        // The gauge is expected to end at 5 even though only three or four of the five rows are
        // marked.
        items.listed = 5;
        // New items have quantity 0, so the section total read before the click must be unchanged
        // after it.
        const Fen total = h.xm->SectionList().Total();
        // N7Click runs the insert and N1Click the add.
        c.insert ? h.xm->N7Click() : h.xm->N1Click();

        QStringList shown;
        for (int r = 0; r < h.xm->cDatasetXm.recordCount(); ++r)
            shown << QStringLiteral("%1:%2").arg(h.xm->cDatasetXm.value(r, 1).toInt())
                         .arg(h.xm->cDatasetXm.value(r, 14).toInt());
        EXPECT_EQ(shown, c.rows);
        // Stored alike, and read back in the same order.
        QStringList stored;
        for (const QVariantList &r : rowsOf(fx.db().query(QStringLiteral("SELECT XmID, PxBh FROM KhYsXm WHERE FxID = ?"
                                                                  " ORDER BY PxBh"), {c.section})))
            stored << QStringLiteral("%1:%2").arg(r[0].toInt()).arg(r[1].toInt());
        EXPECT_EQ(stored, c.rows);
        // New items come with their catalogue lines, quantity 0 and amount 0.
        EXPECT_EQ(fx.db().query(QStringLiteral("SELECT count(*) FROM KhYsXmCl WHERE XmID = 103")).field(0, 0).asInt(), 2);
        EXPECT_EQ(h.xm->SectionList().Total(), total);
        EXPECT_EQ(progress.Gauge1->value(), 5); // one step per picker row
        EXPECT_EQ(progress.windowTitle(), QStringLiteral("项目选择"));
        EXPECT_EQ(progress.LblInfo->text(), QStringLiteral("正在增加项目..."));
        // The progress window is closed again when the operation ends.
        EXPECT_FALSE(progress.isVisible());
        // The material frame lists the current item, with its ids.
        EXPECT_EQ(h.cl->XmID, h.xm->cDatasetXm.asInt(QStringLiteral("XmID")));
        EXPECT_EQ(h.cl->FxID, c.section);
        EXPECT_EQ(h.cl->cDatasetXmCl.recordCount(),
                  fx.store().ItemLines(c.section, h.cl->XmID).recordCount());
    }
    // Each of the seven runs opened the item picker once, and none recorded a single pick.
    // Replacing, below, records true.
    EXPECT_EQ(items.singles, QList<bool>(7, false));
}

TEST_F(BudgetOps, ReplaceAndDeleteItems)
{
    open();
    twoItems(f);
    // X's quantity becomes 2.5 and its remark is changed, so the replace can be seen keeping the
    // quantity and taking the new remark.
    f.db().exec(QStringLiteral("UPDATE KhYsXm SET XmGcl = ?, XmBz = '旧' WHERE XmID = 1"), {TBudgetFixture::Qty("2.5").raw});
    load();
    // Per-unit costs 300 + 100 = 400 at the kept quantity 2.5: 1000.
    items.marked = {catalogueItem(4, 201, {{61, 1, 300}, {62, 4, 100}}, "新备注")};
    const Fen old = xm().cDatasetXm.asInt64(QStringLiteral("XmHj"));
    const Fen total = xm().SectionList().Total();
    // N2Click replaces the current item, X at row 0, with the one marked item. The new item keeps
    // X's number 5.
    xm().N2Click();
    // The picker was opened with the current item's id and in single mode.
    EXPECT_EQ(items.opened.last(), 1);
    EXPECT_TRUE(items.singles.last());
    EXPECT_EQ(itemRows(), (QStringList{"201:5", "2:6"}));
    EXPECT_EQ(xm().cDatasetXm.asInt64(QStringLiteral("XmHj")), 1000);
    EXPECT_EQ(xm().cDatasetXm.asText(QStringLiteral("XmBz")), QStringLiteral("新备注"));
    // The section total moves by the difference: the old XmHj is taken out and 1000 is put in.
    EXPECT_EQ(xm().SectionList().Total(), total - old + 1000);
    // The new item's lines are numbered from 1 in catalogue order and listed at once.
    EXPECT_EQ(lineRows(), (QStringList{"61:1", "62:2"}));
    EXPECT_EQ(cl().XmID, 201);
    // X's lines leave the database along with it.
    EXPECT_EQ(f.db().query(QStringLiteral("SELECT count(*) FROM KhYsXmCl WHERE XmID = 1")).field(0, 0).asInt(), 0);
    expectAsReloaded();

    // Choosing the item itself, or one present elsewhere in the section, or nothing: no change.
    const QString before = snapshot();
    // 201 is now the current item itself and 2 is Y, present elsewhere in the section. The
    // expected result is that both picks are refused.
    for (const TPickedItem &p : {catalogueItem(0, 201, {}), catalogueItem(0, 2, {})}) {
        items.marked = {p};
        xm().N2Click();
    }
    items.marked.clear();
    xm().N2Click();
    // With the picker returning 2, neither a replace nor an add is expected to change anything,
    // even with an item marked.
    items.result = 2;
    items.marked = {catalogueItem(0, 301, {})};
    xm().N2Click();
    xm().N1Click();
    EXPECT_EQ(snapshot(), before);

    // Deleting: the next row lists its lines; the only row leaves both grids empty.
    xm().N3Click();
    EXPECT_EQ(itemRows(), QStringList{"2:6"});
    EXPECT_EQ(cl().XmID, 2);
    expectAsReloaded();
    xm().N3Click();
    EXPECT_TRUE(itemRows().isEmpty());
    EXPECT_EQ(cl().cDatasetXmCl.recordCount(), 0);
    EXPECT_EQ(xm().EdtSubTotalXmHj->text(), QStringLiteral("￥0"));
    expectAsReloaded();
    xm().N3Click(); // nothing left: nothing happens
    // The database agrees: section 1 holds no items after the three deletes.
    EXPECT_EQ(f.db().query(QStringLiteral("SELECT count(*) FROM KhYsXm WHERE FxID = 1")).field(0, 0).asInt(), 0);
}

TEST_F(BudgetOps, MaterialOperations)
{
    open();
    f.Section(1, QStringLiteral("客厅"), 1).Section(2, QStringLiteral("厨房"), 2);
    // Item 1: a class-1 line numbered 7 and a class-4 line numbered 3 (the grid's last).
    f.Item(1, 1, "2", 1).Line(1, 1, 11, 1, 100, "1", 1000, 7).Line(1, 1, 14, 4, 30, "1", 1000, 3);
    // Section 1's item 2, section 2's item 1 and section 2's item 3 all hold ClID 11. Section 2's
    // item 3 also holds 21, which the replace steps below rely on.
    f.Item(1, 2, "1", 2).Line(1, 2, 11, 1, 100, "2", 1000, 1);
    f.Item(2, 1, "1", 1).Line(2, 1, 11, 1, 100, "3", 1000, 1);
    f.Item(2, 3, "1", 2).Line(2, 3, 11, 1, 100, "1", 1000, 1).Line(2, 3, 21, 1, 500, "1", 1000, 2);
    load();
    ASSERT_EQ(lineRows(), (QStringList{"11:7", "14:3"}));

    // Added lines follow the item's highest number, in picker order; one already there is skipped.
    materials.listed = 4;
    materials.marked = {catalogueMaterial(0, 31, 2, 40), catalogueMaterial(1, 11, 1, 100),
                        catalogueMaterial(3, 32, 2, 60)};
    cl().mItemAddXmClClick();
    EXPECT_EQ(lineRows(), (QStringList{"11:7", "31:8", "32:9", "14:3"}));
    EXPECT_EQ(storedLines(1, 1), (QStringList{"11:7", "31:8", "32:9", "14:3"}));
    EXPECT_EQ(progress.windowTitle(), QStringLiteral("材料选择"));
    EXPECT_EQ(progress.LblInfo->text(), QStringLiteral("正在增加材料..."));
    EXPECT_EQ(progress.Gauge1->value(), 4);

    // Inserted lines take the current line's number on; the later ones move up.
    cl().cDatasetXmCl.moveTo(1); // 31:8
    // The two inserted lines take 8 and 9. 31 and 32 move up by two to 10 and 11, while 11:7 and
    // 14:3, numbered below 8, keep their numbers.
    materials.marked = {catalogueMaterial(0, 33, 2, 10), catalogueMaterial(2, 34, 2, 20)};
    cl().mItemInsXmClClick();
    EXPECT_EQ(lineRows(), (QStringList{"11:7", "33:8", "34:9", "31:10", "32:11", "14:3"}));
    EXPECT_EQ(storedLines(1, 1), lineRows());

    // A line with an amount: its cost goes to the item when it is deleted.
    cl().cDatasetXmCl.moveTo(5); // 14: labour 30 x 1
    // The item's quantity is 2, so dropping a 30 × 1 line lowers XmHj by 30 × 1 × 2 = 60.
    const Fen before = xm().cDatasetXm.asInt64(QStringLiteral("XmHj"));
    cl().mItemDelXmClClick();
    EXPECT_EQ(xm().cDatasetXm.asInt64(QStringLiteral("XmHj")), before - 60);
    expectAsReloaded();

    // 单项调换 changes this item only; 整体调换 every item that does not hold the new material,
    // telling items apart by section and item.
    TBudgetLineRow marble = TBudgetFixture::LineRow(21, 1, 500, "0");
    // Marked at picker row 0: ClID 21, class 1, price 500, amount 0.
    materials.marked = {{0, marble}};
    cl().cDatasetXmCl.moveTo(0); // 11
    // With argument 1 only the current item switches. Afterwards 21 is on item 1 of section 1, and
    // still on item 3 of section 2, but not on item 1 of section 2, which shares XmID 1.
    cl().mItemRepXmClAllClick(1);
    EXPECT_TRUE(materials.singles.last());
    // The picker opened with the current line's ClID, 11, in single mode.
    EXPECT_EQ(materials.opened.last(), 11);
    const auto holders = [this](int clId) {
        QStringList out;
        for (const QVariantList &r : rowsOf(f.db().query(QStringLiteral("SELECT FxID, XmID FROM KhYsXmCl WHERE ClID = ?"
                                                                 " ORDER BY FxID, XmID"), {clId})))
            out << QStringLiteral("%1/%2").arg(r[0].toInt()).arg(r[1].toInt());
        return out;
    };
    EXPECT_EQ(holders(21), (QStringList{"1/1", "2/3"}));
    EXPECT_EQ(xm().cDatasetXm.asInt64(QStringLiteral("XmHj")), 500 * 2); // amount 1 kept, at 500
    expectAsReloaded();
    xm().cDatasetXm.moveTo(1); // item 2 of section 1
    cl().cDatasetXmCl.moveTo(0);
    // With argument 0 every item holding 11 but not 21 switches, so item 2 of section 1 and item 1
    // of section 2 join the holders of 21.
    cl().mItemRepXmClAllClick(0);
    EXPECT_EQ(holders(21), (QStringList{"1/1", "1/2", "2/1", "2/3"}));
    EXPECT_EQ(holders(11), (QStringList{"2/3"})); // item 3 of section 2 held 21 already
    expectAsReloaded();
    // Replacing with a material the item holds: nothing.
    const QString same = snapshot();
    cl().mItemRepXmClAllClick(0);
    EXPECT_EQ(snapshot(), same);
}

TEST_F(BudgetOps, MaterialOperationsNeedAnItem)
{
    open();
    // A section with no items leaves the material frame with no item, XmID 0.
    f.Section(1, QStringLiteral("空"), 1);
    load();
    EXPECT_EQ(cl().XmID, 0);
    for (QAction *a : {cl().mItemAddXmCl, cl().mItemInsXmCl, cl().mItemRepXmClAll, cl().mItemRepXmClSingle,
                       cl().mItemDelXmCl})
        EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
    materials.marked = {catalogueMaterial(0, 31, 2, 40)};
    materials.listed = 1;
    // Called directly, add and insert still do nothing: the picker stays closed and no line is
    // written.
    cl().mItemAddXmClClick();
    cl().mItemInsXmClClick();
    EXPECT_TRUE(materials.opened.isEmpty());
    EXPECT_EQ(f.db().query(QStringLiteral("SELECT count(*) FROM KhYsXmCl")).field(0, 0).asInt(), 0);
    // An item added: its lines can be worked on.
    items.marked = {catalogueItem(0, 101, {})};
    items.listed = 1;
    xm().N1Click();
    EXPECT_EQ(cl().XmID, 101);
    EXPECT_TRUE(cl().mItemAddXmCl->isEnabled());
    EXPECT_FALSE(cl().mItemDelXmCl->isEnabled());
    cl().mItemAddXmClClick();
    EXPECT_EQ(lineRows(), QStringList{"31:1"});
    EXPECT_TRUE(cl().mItemDelXmCl->isEnabled());
}

TEST_F(BudgetOps, AFailureAtTheThirdRowLeavesEverythingAsItWas)
{
    // The third row each writes; operations that write fewer rows fail at their last.
    const struct {
        const char *name;
        int row;
        std::function<void()> run;
    } ops[] = {
        {"add items", 3, [this] { xm().N1Click(); }},
        {"insert items", 3, [this] { xm().N7Click(); }},
        {"replace item", 3, [this] { xm().N2Click(); }},
        {"delete item", 3, [this] { xm().N3Click(); }},
        {"add materials", 3, [this] { cl().mItemAddXmClClick(); }},
        {"insert materials", 3, [this] { cl().mItemInsXmClClick(); }},
        {"replace material everywhere", 3, [this] { cl().mItemRepXmClAllClick(0); }},
        {"delete material", 1, [this] { cl().mItemDelXmClClick(); }},
        {"add section", 1, [this] { xm().AddSection(); xm().CommitTabEdit(); }},
        {"insert section", 3, [this] { xm().InsertSection(); xm().CommitTabEdit(); }},
        {"rename section", 1, [this] { xm().RenameSection(); xm().CommitTabEdit(); }},
        {"delete section", 3, [this] { xm().DeleteSection(); }},
    };
    // Three sections, three items of three lines each in section 1 and one item in section 2, so
    // every operation has at least three rows to write.
    open();
    f.Section(1, QStringLiteral("一"), 1).Section(2, QStringLiteral("二"), 2).Section(3, QStringLiteral("三"), 3);
    for (int i = 1; i <= 3; ++i)
        f.Item(1, i, "1", i).Line(1, i, 11, 1, 100, "1").Line(1, i, 12, 2, 50, "1").Line(1, i, 13, 4, 20, "1");
    f.Item(2, 1, "1", 1).Line(2, 1, 11, 1, 100, "1");
    load();
    items.listed = 3;
    items.marked = {catalogueItem(0, 101, {{51, 1, 3}, {52, 2, 4}}), catalogueItem(1, 102, {{51, 1, 3}}),
                    catalogueItem(2, 103, {{53, 1, 5}})};
    materials.listed = 3;
    materials.marked = {catalogueMaterial(0, 31, 1, 5), catalogueMaterial(1, 32, 1, 6), catalogueMaterial(2, 33, 1, 7)};
    const QStringList tables{"KhYsFxGc", "KhYsXm", "KhYsXmCl"};
    for (const auto &op : ops) {
        SCOPED_TRACE(op.name);
        // Each operation starts from the first tab, first item and first line, so its snapshot is
        // comparable with the state after it.
        xm().TbcXm->setCurrentIndex(0);
        xm().cDatasetXm.moveTo(0);
        cl().cDatasetXmCl.moveTo(0);
        const QString before = snapshot();
        {
            // The injection lives only in this block, on the three budget tables, failing at
            // op.row. It ends before the snapshot is compared.
            TFailureInjection fail(f.db(), tables, op.row);
            messages.texts.clear();
            op.run();
            if (xm().TabEditMode() != TBudgXmFrame::Mode::None) // a section name refused: Esc drops the placeholder
                QTest::keyClick(xm().EdtTabName, Qt::Key_Escape);
            EXPECT_EQ(xm().TabEditMode(), TBudgXmFrame::Mode::None);
        }
        xm().TbcXm->setCurrentIndex(0); // Esc after a refused new section shows the last one
        // Database rows, grids, item totals, tab captions and total texts must all match the state
        // before: the failed operation leaves nothing half done.
        EXPECT_EQ(snapshot(), before);
        // One message reports the failure. Deleting a section first asks for confirmation, which
        // the log answers Yes, so that operation has two messages.
        ASSERT_EQ(messages.texts.size(), op.name == std::string("delete section") ? 2 : 1);
        // The last message carries the injected error's text.
        EXPECT_TRUE(messages.texts.last().contains(QLatin1String(TFailureInjection::kMessage)));
        EXPECT_FALSE(progress.isVisible());
    }
}

TEST_F(BudgetOps, SectionOrderAndIds)
{
    open();
    // FxID 1, 2, 3 with PxBh 4, 2, 1: shown 3, 2, 1; the next new section gets FxID 4.
    f.Section(1, QStringLiteral("甲"), 4).Section(2, QStringLiteral("乙"), 2).Section(3, QStringLiteral("丙"), 1);
    load();
    const auto tabs = [this] {
        QStringList out;
        for (int i = 0; i < xm().TbcXm->count(); ++i)
            out << xm().TbcXm->tabText(i);
        return out;
    };
    const auto stored = [this] {
        QStringList out;
        // Each stored section as FxID, name and PxBh run together, in PxBh order.
        for (const QVariantList &r : rowsOf(f.db().query(QStringLiteral("SELECT FxID, FxMc, PxBh FROM KhYsFxGc ORDER BY PxBh"))))
            out << QStringLiteral("%1%2%3").arg(r[0].toInt()).arg(r[1].toString()).arg(r[2].toInt());
        return out;
    };
    EXPECT_EQ(tabs(), (QStringList{"丙", "乙", "甲"}));
    // Inserting at index 1, before 乙 at PxBh 2: the new section gets FxID 4 and takes PxBh 2. 乙
    // moves from 2 to 3 and 甲 from 4 to 5, while 丙 keeps 1.
    xm().TbcXm->setCurrentIndex(1);
    xm().InsertSection();
    EXPECT_EQ(xm().TabEditMode(), TBudgXmFrame::Mode::Inserting);
    xm().EdtTabName->setText(QStringLiteral("丁"));
    QTest::keyClick(xm().EdtTabName, Qt::Key_Return);
    EXPECT_EQ(stored(), (QStringList{"3丙1", "4丁2", "2乙3", "1甲5"}));
    EXPECT_EQ(tabs(), (QStringList{"丙", "丁", "乙", "甲"}));
    // The new section is selected, and its name heads the subtotal caption.
    EXPECT_EQ(xm().SelectedIndex(), 1);
    EXPECT_EQ(xm().pnlSubTotal->text(), QStringLiteral("丁合计金额："));
    // Appended: the highest number + 1; a 30-character name keeps 20; empty names are allowed.
    xm().AddSection();
    xm().EdtTabName->setText(QString(30, QChar(0x623F)));
    QTest::keyClick(xm().EdtTabName, Qt::Key_Return);
    xm().AddSection();
    QTest::keyClick(xm().EdtTabName, Qt::Key_Return);
    // The highest number is 5, so the two new sections get 6 and 7 with FxIDs 5 and 6. mid(4)
    // skips the four earlier rows.
    EXPECT_EQ(stored().mid(4), (QStringList{QStringLiteral("5") + QString(20, QChar(0x623F)) + QStringLiteral("6"), "67"}));
    EXPECT_EQ(tabs().last(), QString());
    // Renamed.
    xm().TbcXm->setCurrentIndex(0);
    xm().RenameSection();
    // Renaming opens the box filled with the current name.
    EXPECT_EQ(xm().EdtTabName->text(), QStringLiteral("丙"));
    xm().EdtTabName->setText(QStringLiteral("书房"));
    QTest::keyClick(xm().EdtTabName, Qt::Key_Return);
    // FxID 3 and PxBh 1 are kept; only the name changes.
    EXPECT_EQ(stored().first(), QStringLiteral("3书房1"));
    EXPECT_EQ(xm().pnlSubTotal->text(), QStringLiteral("书房合计金额："));
}

TEST_F(BudgetOps, SectionNameBoxModes)
{
    // Which way the name box ends, in each mode, and what stays.
    enum End { Enter, Esc, FocusLoss, TabClick, OtherButton };
    // Mode 1 adds, 2 inserts and 3 renames, each started with the second tab selected.
    const struct {
        int mode;
        End end;
        QStringList tabs;  // afterwards
        int selected;
        QString shown;     // section whose caption the subtotal shows
    } cases[] = {
        {1, Enter, {"一", "二", "三", "新"}, 3, "新"},
        {1, Esc, {"一", "二", "三"}, 2, "三"},
        {1, FocusLoss, {"一", "二", "三", "新"}, 3, "新"},
        {1, TabClick, {"一", "二", "三", "新"}, 0, "一"},
        {1, OtherButton, {"一", "二", "三", "新", ""}, 4, "新"},
        {2, Enter, {"一", "新", "二", "三"}, 1, "新"},
        {2, Esc, {"一", "二", "三"}, 1, "二"},
        {2, FocusLoss, {"一", "新", "二", "三"}, 1, "新"},
        {2, TabClick, {"一", "新", "二", "三"}, 0, "一"},
        {2, OtherButton, {"一", "新", "二", "三", ""}, 4, "新"},
        {3, Enter, {"一", "新", "三"}, 1, "新"},
        {3, Esc, {"一", "二", "三"}, 1, "二"},
        {3, FocusLoss, {"一", "新", "三"}, 1, "新"},
        {3, TabClick, {"一", "新", "三"}, 0, "一"},
        {3, OtherButton, {"一", "新", "三", ""}, 3, "新"},
    };
    // Esc after adding drops the new tab and shows the last one, index 2, while after inserting or
    // renaming the second tab stays shown. A tab click commits and selects the clicked first tab.
    // Pressing Add again commits and opens a new box over an empty tab that is not stored.
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " end " << c.end);
        TBudgetFixture fx;
        fx.Section(1, QStringLiteral("一"), 1).Section(2, QStringLiteral("二"), 2).Section(3, QStringLiteral("三"), 3);
        TBudgetHost h(fx.db(), fx.owner());
        // A second widget for the focus to move to, ending the box by focus loss.
        QLineEdit elsewhere(&h);
        // The name box takes focus only in an active window, so the host is shown and activated
        // before the focus checks.
        h.show();
        h.activateWindow();
        QApplication::setActiveWindow(&h);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&h));
        h.xm->LoadBudget();
        h.xm->TbcXm->setCurrentIndex(1);
        switch (c.mode) {
        case 1: h.xm->AddSection(); break;
        case 2: h.xm->InsertSection(); break;
        default: h.xm->RenameSection(); break;
        }
        ASSERT_TRUE(h.xm->EdtTabName->isVisible());
        ASSERT_TRUE(h.xm->EdtTabName->hasFocus());
        // The box lies over the selected tab.
        const QRect tab = h.xm->TbcXm->tabRect(h.xm->SelectedIndex());
        EXPECT_EQ(h.xm->EdtTabName->geometry().left(), tab.left());
        EXPECT_EQ(h.xm->EdtTabName->geometry().bottom(), tab.bottom());
        h.xm->EdtTabName->setText(QStringLiteral("新"));
        switch (c.end) {
        case Enter: QTest::keyClick(h.xm->EdtTabName, Qt::Key_Return); break;
        case Esc: QTest::keyClick(h.xm->EdtTabName, Qt::Key_Escape); break;
        case FocusLoss: elsewhere.setFocus(Qt::MouseFocusReason); break;
        case TabClick:
            QTest::mouseClick(h.xm->TbcXm, Qt::LeftButton, {}, h.xm->TbcXm->tabRect(0).center());
            break;
        case OtherButton: h.xm->AddSection(); break;
        }
        QStringList tabs;
        for (int i = 0; i < h.xm->TbcXm->count(); ++i)
            tabs << h.xm->TbcXm->tabText(i);
        EXPECT_EQ(tabs, c.tabs);
        EXPECT_EQ(h.xm->SelectedIndex(), c.selected);
        EXPECT_EQ(h.xm->pnlSubTotal->text(), c.shown + QStringLiteral("合计金额："));
        EXPECT_EQ(h.xm->EdtTabName->isVisible(), c.end == OtherButton);
        EXPECT_EQ(h.xm->TabEditMode(), c.end == OtherButton ? TBudgXmFrame::Mode::Adding : TBudgXmFrame::Mode::None);
        // The section list and the stored sections follow the committed tabs.
        QStringList stored;
        for (const QVariantList &r : rowsOf(fx.db().query(QStringLiteral("SELECT FxMc FROM KhYsFxGc ORDER BY PxBh"))))
            stored << r[0].toString();
        // The empty tab of the second Add exists only on screen, so it is left out of the expected
        // stored rows.
        EXPECT_EQ(stored, c.end == OtherButton ? c.tabs.mid(0, c.tabs.size() - 1) : c.tabs);
        // The section list counts the same sections as the database.
        EXPECT_EQ(h.xm->SectionList().Count(), stored.size());
    }
}

TEST_F(BudgetOps, DeletingSections)
{
    open();
    f.Section(1, QStringLiteral("一"), 1).Section(2, QStringLiteral("二"), 2).Section(3, QStringLiteral("三"), 3);
    // Sections 2 and 3 each hold one item on ClID 11 at 100; section 3's quantity is 2.
    f.Item(2, 1, "1", 1).Line(2, 1, 11, 1, 100, "1");
    f.Item(3, 1, "2", 1).Line(3, 1, 11, 1, 100, "1");
    load();
    xm().TbcXm->setCurrentIndex(1);
    // Answering No keeps the section: the question is shown and the count stays 3.
    messages.answer = SkinMessage::mrNo;
    xm().DeleteSection();
    EXPECT_EQ(messages.texts, QStringList{"是否确信要删除该分项工程？"});
    EXPECT_EQ(xm().TbcXm->count(), 3);
    messages.answer = SkinMessage::mrYes;
    xm().DeleteSection(); // the next section takes its place
    EXPECT_EQ(xm().TbcXm->count(), 2);
    EXPECT_EQ(xm().SelectedIndex(), 1);
    EXPECT_EQ(xm().pnlSubTotal->text(), QStringLiteral("三合计金额："));
    // Only section 3's item is left: quantity 2 × 100 × amount 1 = 200 fen, shown as ￥2.
    EXPECT_EQ(xm().EdtTotalXmHj->text(), QStringLiteral("￥2"));
    // The deleted section's lines go with it.
    EXPECT_EQ(f.db().query(QStringLiteral("SELECT count(*) FROM KhYsXmCl WHERE FxID = 2")).field(0, 0).asInt(), 0);
    expectAsReloaded();
    xm().DeleteSection(); // the last one: the one before is shown
    EXPECT_EQ(xm().SelectedIndex(), 0);
    EXPECT_EQ(xm().pnlSubTotal->text(), QStringLiteral("一合计金额："));
    xm().DeleteSection(); // the only one
    EXPECT_EQ(xm().TbcXm->count(), 0);
    EXPECT_EQ(xm().EdtTotalXmHj->text(), QStringLiteral("￥0"));
    // With no tab left, the subtotal caption falls back to its plain text.
    EXPECT_EQ(xm().pnlSubTotal->text(), QStringLiteral("分项合计："));
    EXPECT_EQ(cl().cDatasetXmCl.recordCount(), 0);
    messages.texts.clear();
    // With no section, delete and insert each show the same prompt once and change nothing.
    xm().DeleteSection();
    xm().InsertSection();
    EXPECT_EQ(messages.texts, (QStringList{"请先选择一个分项工程！", "请先选择一个分项工程！"}));
    // Item operations without a section do nothing; a model budget has no section operations.
    items.marked = {catalogueItem(0, 101, {})};
    xm().N1Click();
    // The item picker is not opened without a section.
    EXPECT_TRUE(items.opened.isEmpty());
    xm().SetBudgetKind(0);
    xm().AddSection();
    EXPECT_EQ(xm().TbcXm->count(), 0);
}

TEST_F(BudgetOps, ProgressWindow)
{
    TYsDataExportProgressForm form;
    // A fixed 321 × 60 window that stays on top, has no close button and hides the bar's text.
    EXPECT_EQ(form.size(), QSize(321, 60));
    EXPECT_TRUE(form.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(form.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(form.Gauge1->isTextVisible());
    form.SetMaxValue(10);
    // StepIt moves the bar one past the set value, but Position keeps the last value given to
    // SetValue: 6 against 5.
    form.SetValue(5);
    form.StepIt();
    EXPECT_EQ(form.Gauge1->value(), 6);
    EXPECT_EQ(form.Position, 5);
    {
        // The session shows the form with the given title and text and restarts the bar at 0 with
        // the given maximum. It hides the form again when it leaves scope.
        TYsDataExportProgressForm::Session run(&form, QStringLiteral("项目选择"), QStringLiteral("正在增加项目..."), 4);
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(form.Gauge1->value(), 0);
        EXPECT_EQ(form.Gauge1->maximum(), 4);
        run.StepIt();
        run.StepIt();
        // Styled and repainted first, so the grab shows the skinned window with the bar at 2 of 4.
        form.setStyleSheet(Skin::styleSheet());
        QApplication::processEvents();
        const QImage image = form.grab().toImage();
        const QByteArray dir = qgetenv("REZAVUVIR_SHOT_DIR");
        if (!dir.isEmpty())
            image.save(QDir(QString::fromLocal8Bit(dir)).filePath(QStringLiteral("progress-window.png")));
    }
    EXPECT_FALSE(form.isVisible());
    // Closed also when the work ends with an error.
    try {
        // The throw unwinds the session's scope, and destroying the session must still hide the
        // form.
        TYsDataExportProgressForm::Session run(&form, QStringLiteral("材料选择"), QStringLiteral("正在增加材料..."), 1);
        throw std::runtime_error("stop");
    } catch (const std::runtime_error &) {
    }
    EXPECT_FALSE(form.isVisible());
}

TEST_F(BudgetOps, ProgressBarMovesOnlyWhenItsFillMoves)
{
    // A value per row of a 20,000-row step: the bar takes about one value a
    // pixel of its width, and ends showing the last one.
    TYsDataExportProgressForm form;
    // Shown and laid out first, so the bar has the real width its move count is checked against.
    form.show();
    QApplication::processEvents();
    int moves = 0;
    QObject::connect(form.Gauge1, &QProgressBar::valueChanged, [&moves] { ++moves; });
    const int rows = 20000;
    form.SetMaxValue(rows);
    // 20,001 values from 0 to 20,000. The bar changes only when its fill moves, so its changes
    // stay near its width in pixels, two extra allowed.
    for (int i = 0; i <= rows; ++i)
        form.SetValue(i);
    EXPECT_GT(moves, 0);
    EXPECT_LE(moves, form.Gauge1->width() + 2);
    EXPECT_EQ(form.Gauge1->value(), rows);
    // Position follows every value, including those the bar skipped.
    EXPECT_EQ(form.Position, rows);
}

TEST_F(BudgetOps, ScreenshotOfTheNameBox)
{
    open();
    f.Section(1, QStringLiteral("客厅"), 1).Section(2, QStringLiteral("主卧"), 2).Section(3, QStringLiteral("厨房"), 3);
    // A quantity of 32.4 and a line amount of 1.05 give the grid fractional figures to draw.
    f.Item(1, 1, "32.4", 1).Line(1, 1, 1, 1, 8550, "1.05", 950).Line(1, 1, 4, 4, 3500, "1");
    host->setStyleSheet(Skin::styleSheet());
    host->show();
    host->activateWindow();
    QApplication::setActiveWindow(host.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(host.get()));
    load();
    xm().TbcXm->setCurrentIndex(1);
    // Insert at the second tab opens the name box, and insert() types into it. Nothing commits it,
    // so the box is still open in the grab and afterwards.
    xm().InsertSection();
    xm().EdtTabName->insert(QStringLiteral("书房"));
    QApplication::processEvents();
    const QImage image = host->grab().toImage();
    const QByteArray dir = qgetenv("REZAVUVIR_SHOT_DIR");
    if (!dir.isEmpty())
        image.save(QDir(QString::fromLocal8Bit(dir)).filePath(QStringLiteral("section-name-box.png")));
    EXPECT_TRUE(xm().EdtTabName->isVisible());
    EXPECT_EQ(xm().EdtTabName->text(), QStringLiteral("书房"));
}

} // namespace
