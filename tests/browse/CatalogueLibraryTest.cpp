// The materials and work-item libraries: what they read, how their grids show
// it, and how the windows follow the user.
#include "CatalogueDb.h"
#include "CatalogueLibrary.h"
#include "ClSearchResultForm.h"
#include "DocumentPanes.h"
#include "WjBrowserFrame.h"
#include "XmSearchResultForm.h"
#include "ClientDataSetModel.h"
#include "RichView.h"
#include "LazyFolderTree.h"
#include "RollPanel.h"
#include "SkinMessage.h"
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Reads one field of every record as text, in record order, so a test can compare a whole column
// with one list; a dataset with no records gives an empty list.
QStringList column(const ClientDataSet &ds, const char *field)
{
    QStringList out;
    const int f = ds.fieldIndex(QString::fromLatin1(field));
    for (int r = 0; r < ds.recordCount(); ++r)
        out << ds.value(r, f).toString();
    return out;
}

// Plain text of the frame's rich view, trimmed so that whitespace around the displayed document
// does not affect the comparison.
QString shown(const TWjBrowserFrame *frame)
{
    return frame->RichView1->toPlainText().trimmed();
}

class CatalogueLibraryTest : public CatalogueFixture
{
protected:
    // Every message box the code under test would raise is recorded in messages and answered with
    // OK instead of waiting for a user, so tests can check that nothing was reported.
    void SetUp() override
    {
        CatalogueFixture::SetUp();
        SkinMessage::setInterceptor([this](const SkinMessage::Request &r) {
            messages << r.text;
            return SkinMessage::mrOk;
        });
    }
    // The interceptor lambda captures this, so it is removed before the fixture goes away;
    // otherwise a later message would write into a destroyed list.
    void TearDown() override
    {
        SkinMessage::setInterceptor(nullptr);
        CatalogueFixture::TearDown();
    }
    // A fresh library object over the shared temporary query on each call; tests call it
    // repeatedly rather than keeping one.
    TCatalogueLibrary library() { return TCatalogueLibrary(DM->AQryTemp); }
    QStringList messages;
};

// Each case writes one value into a single-record dataset and checks the grid text. Stored amounts
// are hundredths shown with trailing zeros dropped (1250 gives 12.5, 1200 gives 12). A discount of
// 1000 or more shows empty, and a null discount shows 0. Only classes 1 to 4 have labels.
// Quantities round-trip through parseQty down to eight decimals.
TEST_F(CatalogueLibraryTest, DisplayRules)
{
    ClientDataSet ds;
    TCatalogueLibrary::DefineItemMaterialFields(ds);
    ds.createDataSet();
    ClientDataSetModel model(&ds, TCatalogueLibrary::ItemMaterialColumns());
    struct Case { const char *field; QVariant value; const char *text; };
    const Case cases[] = {
        {"ClDj", 1250, "12.5"}, {"ClDj", 1200, "12"}, {"ClDj", 0, "0"}, {"ClDj", QVariant(), ""},
        {"ClJj", 2776, "27.76"},
        {"ClZk", 999, "9.99"}, {"ClZk", 850, "8.5"}, {"ClZk", 0, "0"}, {"ClZk", 1000, ""}, {"ClZk", 1200, ""},
        {"ClZk", QVariant(), "0"}, // as the line's cost reads it
        {"ClSx", 0, ""}, {"ClSx", 1, "★材"}, {"ClSx", 2, "主材"}, {"ClSx", 3, "辅材"}, {"ClSx", 4, "人工"},
        {"ClSx", 5, ""}, {"ClSx", QVariant(), ""},
        {"ClSl", Money::parseQty(QStringLiteral("2.5"))->raw, "2.5"},
        {"ClSl", Money::parseQty(QStringLiteral("0.00000001"))->raw, "0.00000001"},
    };
    for (const Case &c : cases) {
        // Emptying the dataset first keeps the single record at row 0 and drops the previous
        // case's value.
        ds.emptyDataSet();
        ds.append();
        ds.setValue(QString::fromLatin1(c.field), c.value);
        ds.post();
        // The column is looked up by field, so the check does not depend on the grid's column
        // order.
        const QModelIndex cell = model.index(0, model.columnOf(QString::fromLatin1(c.field)));
        EXPECT_EQ(model.data(cell, Qt::DisplayRole).toString(), QString::fromUtf8(c.text))
            << c.field << " " << c.value.toString().toStdString();
    }
    // The item grid's costs are yuan too; the materials grid shares the rules.
    ClientDataSet items;
    // The item grid gets its own field set and columns, but RgHj 1250 must still read 12.5.
    TCatalogueLibrary::DefineItemFields(items);
    items.createDataSet();
    items.append();
    items.setValue(QStringLiteral("RgHj"), 1250);
    items.post();
    ClientDataSetModel itemModel(&items, TCatalogueLibrary::ItemColumns());
    EXPECT_EQ(itemModel.data(itemModel.index(0, itemModel.columnOf(QStringLiteral("RgHj"))), Qt::DisplayRole).toString(),
              QStringLiteral("12.5"));
}

TEST_F(CatalogueLibraryTest, LineCostsAreExact)
{
    // Material 3 has discount 0, so its line cost is 999 x 3 x 0 = 0.
    addMaterial(1, 1, QStringLiteral("瓷砖"), 1234, 900, 1, 1);
    addMaterial(2, 1, QStringLiteral("砂"), 100, 1000, 3, 2);
    addMaterial(3, 1, QStringLiteral("胶"), 999, 0, 3, 3);
    addItem(1, QStringLiteral("DM01"), QStringLiteral("铺砖"), 1);
    addLine(1, 1, "2.5", 1);
    addLine(1, 2, "0.7", 2);
    addLine(1, 3, "3", 3);
    ClientDataSet lines;
    TCatalogueLibrary::DefineItemMaterialFields(lines);
    // Lines are read for item 1 only. Their cost ClJj is computed from price, amount and discount,
    // not stored.
    library().LoadItemMaterials(lines, 1);
    // 1234 x 2.5 x 0.9 = 2776.5 -> 2776; 100 x 0.7 = 70 exactly, where a binary
    // product would give 69.99... and truncate to 69.
    EXPECT_EQ(column(lines, "ClJj"), (QStringList{"2776", "70", "0"}));
    EXPECT_EQ(lines.recNo(), 2); // the last line is current
}

TEST_F(CatalogueLibraryTest, SearchesTakeTheTextLiterally)
{
    addFolder(1, QStringLiteral("全部"), 0, 1);
    // Each name holds a character that SQL treats specially as a quote or LIKE wildcard. The axb
    // and acb entries would match "_" if it acted as a wildcard.
    const char *names[] = {"O'Neil 地板", "100%纯毛地毯", "a_b 胶", "axb 胶", "普通地板"};
    // Same price, no discount (1000) and the same class 2 for all, so ordering among matches comes
    // only from the names.
    for (int i = 0; i < 5; ++i)
        addMaterial(i + 1, 1, QString::fromUtf8(names[i]), 100, 1000, 2, i + 1);
    addItem(1, QStringLiteral("X1"), QStringLiteral("刷'漆"), 1);
    addItem(2, QStringLiteral("X2"), QStringLiteral("100%满铺"), 2);
    addItem(3, QStringLiteral("X3"), QStringLiteral("a_b"), 3);
    addItem(4, QStringLiteral("X4"), QStringLiteral("acb"), 4);
    struct Case { const char *text; QStringList materials; QStringList items; };
    const Case cases[] = {
        {"'", {"O'Neil 地板"}, {"刷'漆"}},
        {"%", {"100%纯毛地毯"}, {"100%满铺"}},
        {"_", {"a_b 胶"}, {"a_b"}},
        {"\\", {}, {}},
        {"地板", {"普通地板", "O'Neil 地板"}, {}}, // by the pinyin collation
    };
    // The datasets are defined once and refilled by each search, so no rows from the previous case
    // may remain.
    ClientDataSet materials, items;
    TCatalogueLibrary::DefineMaterialFields(materials);
    TCatalogueLibrary::DefineItemFields(items);
    for (const Case &c : cases) {
        library().SearchMaterials(materials, QString::fromUtf8(c.text));
        EXPECT_EQ(column(materials, "ClMc"), c.materials) << c.text;
        library().SearchWorkItems(items, QString::fromUtf8(c.text));
        EXPECT_EQ(column(items, "DeMc"), c.items) << c.text;
    }
}

TEST_F(CatalogueLibraryTest, MaterialsAreGroupedByClass)
{
    addFolder(1, QStringLiteral("主材"), 0, 1);
    // Stored in an order that mixes the classes.
    const int classes[] = {3, 1, 4, 2, 1, 3};
    for (int i = 0; i < 6; ++i)
        addMaterial(i + 1, 1, QStringLiteral("材料%1").arg(i + 1), 100, 1000, classes[i], i + 1);
    // Material 7 is in folder 2, so loading folder 1 skips it, but the name search across all
    // folders finds it.
    addMaterial(7, 2, QStringLiteral("别处材料"), 100, 1000, 1, 1);
    ClientDataSet ds;
    TCatalogueLibrary::DefineMaterialFields(ds);
    library().LoadMaterials(ds, 1);
    EXPECT_EQ(column(ds, "ClSx"), (QStringList{"1", "1", "2", "3", "3", "4"}));
    // Within a class the folder's order (PxBh) holds.
    EXPECT_EQ(column(ds, "ClID"), (QStringList{"2", "5", "4", "1", "6", "3"}));
    // After a folder load the first material is current, unlike item lines, which end on the last.
    EXPECT_EQ(ds.recNo(), 0);
    library().SearchMaterials(ds, QStringLiteral("材料"));
    // The search matches 别处材料 in folder 2 as well, which adds a third class-1 row.
    EXPECT_EQ(column(ds, "ClSx"), (QStringList{"1", "1", "1", "2", "3", "3", "4"}));
}

class ClSearchResultFormTest : public CatalogueLibraryTest
{
protected:
    void SetUp() override
    {
        CatalogueLibraryTest::SetUp();
        // Folders 1 and 2 are top level, and 11 sits under 1. Only material 1 has both document
        // ids (sm 1, gys 2); material 2 has sm 3 and gys 0.
        addFolder(1, QStringLiteral("主要材料"), 0, 1);
        addFolder(2, QStringLiteral("人工"), 0, 2);
        addFolder(11, QStringLiteral("瓷砖"), 1, 1);
        addTextDocument(1, QStringLiteral("抛光砖说明"));
        addTextDocument(2, QStringLiteral("抛光砖销售"));
        addTextDocument(3, QStringLiteral("水泥说明"));
        addMaterial(1, 1, QStringLiteral("抛光砖"), 6800, 950, 1, 1, 1, 2);
        addMaterial(2, 1, QStringLiteral("水泥"), 2800, 1000, 3, 2, 3, 0);
        addMaterial(3, 11, QStringLiteral("仿古砖"), 4500, 1000, 2, 1);
        addMaterial(4, 2, QStringLiteral("瓦工"), 38000, 1000, 4, 1);
    }
    void TearDown() override
    {
        // Deleting a null pointer does nothing, so tests that never call make are fine.
        delete form;
        CatalogueLibraryTest::TearDown();
    }
    TClSearchResultForm &make()
    {
        form = new TClSearchResultForm;
        return *form;
    }
    TClSearchResultForm *form = nullptr;
};

// The first top-level folder is selected on construction. It lists only its own materials, not 仿古砖
// from subfolder 11. The first material's documents 1 and 2 fill the two frames, and gys 2 keeps
// the sales pane shown.
TEST_F(ClSearchResultFormTest, OpensOnTheFirstFolderWithItsDocuments)
{
    make();
    EXPECT_EQ(form->TvClZl->topLevelItemCount(), 2);
    EXPECT_EQ(form->TvClZl->currentItem(), form->TvClZl->topLevelItem(0));
    EXPECT_EQ(column(form->cDatasetCl, "ClMc"), (QStringList{"抛光砖", "水泥"}));
    EXPECT_EQ(shown(form->WjBrowserFrame1), QStringLiteral("抛光砖说明"));
    EXPECT_EQ(shown(form->WjBrowserFrame2), QStringLiteral("抛光砖销售"));
    EXPECT_FALSE(form->PnlWj->PnlGys->isHidden());
    EXPECT_FALSE(form->PnlWj->PnlGysSpace->isHidden());
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(ClSearchResultFormTest, SalesPaneFollowsTheCurrentMaterial)
{
    make();
    form->ShowLibrary(true);
    // The form must be on screen, since the visibility checks below need shown ancestors.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    // Moving the grid's current row moves the dataset cursor. 水泥 has gys 0, so the sales pane and
    // its spacer hide.
    form->sGridCl->setCurrentIndex(form->sGridCl->model()->index(1, 0));
    EXPECT_EQ(form->cDatasetCl.asText(QStringLiteral("ClMc")), QStringLiteral("水泥"));
    EXPECT_EQ(shown(form->WjBrowserFrame1), QStringLiteral("水泥说明"));
    EXPECT_TRUE(form->PnlWj->PnlGys->isHidden());
    EXPECT_TRUE(form->PnlWj->PnlGysSpace->isHidden());
    form->sGridCl->setCurrentIndex(form->sGridCl->model()->index(0, 0));
    EXPECT_FALSE(form->PnlWj->PnlGys->isHidden());
    // isVisible, unlike !isHidden, is true only because ShowLibrary put the form on screen.
    EXPECT_TRUE(form->PnlWj->PnlGysSpace->isVisible());
}

TEST_F(ClSearchResultFormTest, SearchLeavesTheTreeAndEmptyResultsKeepTheDocuments)
{
    make();
    // The search spans all folders: 抛光砖 (class 1, folder 1) and 仿古砖 (class 2, folder 11), with the
    // tree selection left unchanged.
    form->SearchMaterials(QStringLiteral("砖"));
    // By class: the key main material first.
    EXPECT_EQ(column(form->cDatasetCl, "ClMc"), (QStringList{"抛光砖", "仿古砖"}));
    EXPECT_EQ(form->TvClZl->currentItem(), form->TvClZl->topLevelItem(0));
    // No match empties the grid but leaves the documents and the sales pane from the last
    // material.
    form->SearchMaterials(QStringLiteral("不存在"));
    EXPECT_EQ(form->cDatasetCl.recordCount(), 0);
    EXPECT_EQ(shown(form->WjBrowserFrame1), QStringLiteral("抛光砖说明"));
    EXPECT_FALSE(form->PnlWj->PnlGys->isHidden());
}

TEST_F(ClSearchResultFormTest, FolderSelectionReadsSubfoldersOnceAndMaterialsEachTime)
{
    make();
    form->ShowLibrary(true);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    QTreeWidgetItem *top = form->TvClZl->topLevelItem(0);
    ASSERT_EQ(top->childCount(), 1);
    // Folder 12 is added after the tree read folder 1's subfolders, so it appears only if they are
    // read again.
    addFolder(12, QStringLiteral("新目录"), 1, 2);
    form->SearchMaterials(QStringLiteral("瓦工"));
    // A click on the folder that is still selected lists it again, so the
    // user gets back from a search without a detour.
    QTreeWidget *tree = form->TvClZl;
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(top).center());
    EXPECT_EQ(column(form->cDatasetCl, "ClMc"), (QStringList{"抛光砖", "水泥"}));
    EXPECT_EQ(top->childCount(), 1); // subfolders were read once
    // Selecting subfolder 11 lists just its own material.
    form->TvClZl->selectNode(top->child(0));
    EXPECT_EQ(column(form->cDatasetCl, "ClMc"), (QStringList{"仿古砖"}));
}

TEST_F(ClSearchResultFormTest, FolderPanelOpenFromTheHubRolledFromTheBox)
{
    make();
    // The argument sets whether the small folder panel starts rolled up: false rolls it, true
    // leaves it open.
    form->ShowLibrary(false);
    EXPECT_TRUE(form->PnlSmallClList->Rolled());
    form->ShowLibrary(true);
    EXPECT_FALSE(form->PnlSmallClList->Rolled());
}

class XmSearchResultFormTest : public CatalogueLibraryTest
{
protected:
    void SetUp() override
    {
        CatalogueLibraryTest::SetUp();
        // Item 1 (sm 1, gys 2) points to documents 1 and 2, and item 2 (sm 4, gys 0) to document
        // 4. Item 3 has no documents and no lines. Material 1 (sm 3) shows document 3.
        addTextDocument(1, QStringLiteral("铺砖工艺"));
        addTextDocument(2, QStringLiteral("铺砖报价"));
        addTextDocument(3, QStringLiteral("砖说明"));
        addTextDocument(4, QStringLiteral("刷漆工艺"));
        addMaterial(1, 1, QStringLiteral("瓷砖"), 1234, 900, 1, 1, 3, 0);
        addMaterial(2, 1, QStringLiteral("瓦工"), 38000, 1000, 4, 2);
        addMaterial(3, 1, QStringLiteral("水泥"), 2800, 1000, 3, 3);
        addMaterial(4, 1, QStringLiteral("乳胶漆"), 45000, 950, 2, 4);
        addItem(1, QStringLiteral("DM01"), QStringLiteral("地面铺砖"), 1, 1, 2);
        addItem(2, QStringLiteral("QM01"), QStringLiteral("墙面刷漆"), 2, 4, 0);
        addItem(3, QStringLiteral("QM02"), QStringLiteral("墙面铺砖"), 3);
        // Lines out of class order.
        addLine(1, 2, "1", 1);
        addLine(1, 1, "2.5", 2);
        addLine(1, 3, "0.3", 3);
        addLine(2, 4, "0.03", 1);
        // Unlike the material form test, the form is built for every test here.
        form = new TXmSearchResultForm;
    }
    void TearDown() override
    {
        delete form;
        CatalogueLibraryTest::TearDown();
    }
    TXmSearchResultForm *form = nullptr;
};

TEST_F(XmSearchResultFormTest, SearchListsTheFirstItemsMaterialsAndLeavesTheDocuments)
{
    form->ShowLibrary();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    // The first frame shows document 4 before the search, so the test can tell whether the search
    // replaced it.
    form->ShowDocuments(4, 0);
    form->SearchWorkItems(QStringLiteral("铺砖"));
    EXPECT_EQ(column(form->cDatasetDe, "DeMc"), (QStringList{"地面铺砖", "墙面铺砖"}));
    EXPECT_EQ(form->cDatasetDe.recNo(), 0);
    // The lines are ordered by class whatever their stored order, and the cursor ends on the last.
    // Costs: 1234 x 2.5 x 0.9 = 2776.5, which truncates to 2776; 2800 x 0.3 = 840; 38000 x 1 =
    // 38000.
    EXPECT_EQ(column(form->cDatasetDeCl, "ClMc"), (QStringList{"瓷砖", "水泥", "瓦工"}));
    EXPECT_EQ(form->cDatasetDeCl.recNo(), 2);
    EXPECT_EQ(column(form->cDatasetDeCl, "ClJj"), (QStringList{"2776", "840", "38000"}));
    // Neither grid had the focus: the documents stay as they were.
    EXPECT_EQ(shown(form->WjBrowserFrame1), QStringLiteral("刷漆工艺"));

    // An empty item result must also clear the material lines of the previously current item.
    form->SearchWorkItems(QStringLiteral("不存在"));
    EXPECT_EQ(form->cDatasetDe.recordCount(), 0);
    EXPECT_EQ(form->cDatasetDeCl.recordCount(), 0);
    EXPECT_EQ(shown(form->WjBrowserFrame1), QStringLiteral("刷漆工艺"));
}

TEST_F(XmSearchResultFormTest, DocumentsFollowTheGridTheUserIsIn)
{
    form->ShowLibrary();
    // An active window is needed for the key clicks below to reach the focused grid.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    form->SearchWorkItems(QStringLiteral("墙面"));
    ASSERT_EQ(form->cDatasetDe.recordCount(), 2);

    // Keys in the item grid move through the items with their materials and documents.
    form->sGridXm->setFocus();
    // Item 3 has no lines, so moving to it empties the material grid.
    QTest::keyClick(form->sGridXm, Qt::Key_Down);
    EXPECT_EQ(form->cDatasetDe.asText(QStringLiteral("DeMc")), QStringLiteral("墙面铺砖"));
    EXPECT_EQ(form->cDatasetDeCl.recordCount(), 0);
    QTest::keyClick(form->sGridXm, Qt::Key_Up);
    // Back on item 2, its one line and document 4 return. Its gys 0 hides the sales pane.
    EXPECT_EQ(column(form->cDatasetDeCl, "ClMc"), (QStringList{"乳胶漆"}));
    EXPECT_EQ(shown(form->WjBrowserFrame1), QStringLiteral("刷漆工艺"));
    EXPECT_TRUE(form->PnlWj->PnlGys->isHidden());

    form->SearchWorkItems(QStringLiteral("地面"));
    form->sGridXm->setFocus();
    // A click in the focused item grid shows item 1's documents, and its gys 2 shows the sales
    // pane.
    QTest::mouseClick(form->sGridXm->viewport(), Qt::LeftButton, {},
                      form->sGridXm->visualRect(form->sGridXm->model()->index(0, 1)).center());
    EXPECT_EQ(shown(form->WjBrowserFrame1), QStringLiteral("铺砖工艺"));
    EXPECT_EQ(shown(form->WjBrowserFrame2), QStringLiteral("铺砖报价"));
    EXPECT_FALSE(form->PnlWj->PnlGys->isHidden());

    // A click on a material line shows the material's documents.
    QTest::mouseClick(form->sGridCl->viewport(), Qt::LeftButton, {},
                      form->sGridCl->visualRect(form->sGridCl->model()->index(0, 0)).center());
    // The line for 瓷砖 has sm 3 and gys 0, so document 3 replaces the item's and the sales pane
    // hides.
    EXPECT_EQ(form->cDatasetDeCl.asText(QStringLiteral("ClMc")), QStringLiteral("瓷砖"));
    EXPECT_EQ(shown(form->WjBrowserFrame1), QStringLiteral("砖说明"));
    EXPECT_TRUE(form->PnlWj->PnlGys->isHidden());
}

TEST(CatalogueWindowsWithoutDatabase, StayEmptyAndQuiet)
{
    QStringList messages;
    SkinMessage::setInterceptor([&](const SkinMessage::Request &r) {
        messages << r.text;
        return SkinMessage::mrOk;
    });
    // No data module exists in this test. Both forms must build and search without a database and
    // without raising a message.
    ASSERT_EQ(DM, nullptr);
    {
        TClSearchResultForm materials;
        TXmSearchResultForm items;
        EXPECT_EQ(materials.TvClZl->topLevelItemCount(), 0);
        materials.SearchMaterials(QStringLiteral("砖"));
        items.SearchWorkItems(QStringLiteral("砖"));
        EXPECT_EQ(materials.cDatasetCl.recordCount(), 0);
        EXPECT_EQ(items.cDatasetDe.recordCount(), 0);
    }
    EXPECT_TRUE(messages.isEmpty());
    // The lambda captures the local list by reference, so it is removed before the list goes out
    // of scope.
    SkinMessage::setInterceptor(nullptr);
}

} // namespace
