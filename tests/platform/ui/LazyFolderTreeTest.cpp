/*
 * Drives a LazyFolderTree through a loader and a selection handler. The loader serves a fixed map
 * of folder rows and records every parent it is asked for. The handler records each reported
 * folder id. Together they let the tests check that a folder is read only when it is first
 * selected, only once, and that every selection is reported. The fixture shows the widget and
 * waits until it is exposed, since clicks land on the viewport at an item's on-screen rectangle.
 * The last test checks folderRows, which turns a database result into FolderRow values by column
 * name.
 */
#include "LazyFolderTree.h"
#include "DbError.h"
#include "DbResult.h"
#include <QMap>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// 1 客厅 (11 吊顶, 12 地面), 2 厨房; 11 holds 111 石膏.
class LazyFolderTreeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The map is keyed by parent id, with 0 for the top level. Each row gives id, name, parent
        // and sort order, in the order the FolderRows test reads them back.
        folders[0] = {{1, QStringLiteral("客厅"), 0, 1}, {2, QStringLiteral("厨房"), 0, 2}};
        folders[1] = {{11, QStringLiteral("吊顶"), 1, 1}, {12, QStringLiteral("地面"), 1, 2}};
        folders[11] = {{111, QStringLiteral("石膏"), 11, 1}};
        tree.setLoader([this](int parent) {
            // value() gives an empty list for a parent with no entry, such as 2 or 12, so those
            // folders load with no children.
            reads << parent;
            return folders.value(parent);
        });
        tree.setOnSelected([this](QTreeWidgetItem *node) {
            chosen << LazyFolderTree::nodeData(node).MlID;
            // This flag stays true only if treeReady() held at every call of the handler.
            readyInHandler = readyInHandler && tree.treeReady();
        });
        tree.resize(200, 300);
        tree.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&tree));
    }
    void clickOn(QTreeWidgetItem *item)
    {
        // The item must be visible, under an expanded parent, for its visual rectangle to lie
        // inside the viewport.
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualItemRect(item).center());
    }

    QMap<int, QList<FolderRow>> folders;
    LazyFolderTree tree;
    QList<int> reads, chosen;
    bool readyInHandler = true;
};

TEST_F(LazyFolderTreeTest, RootedTreeReadsEachFolderOnceAndReportsEverySelection)
{
    // With a caption, loading parent 0 makes one root node of Kind 0 and puts the top-level
    // folders under it. That load is the first read, of parent 0.
    QTreeWidgetItem *root = tree.loadFolderNodes(nullptr, 0, QStringLiteral("定额项目库"));
    ASSERT_EQ(tree.topLevelItemCount(), 1);
    EXPECT_EQ(root->text(0), QStringLiteral("定额项目库"));
    EXPECT_EQ(LazyFolderTree::nodeData(root).Kind, 0);
    EXPECT_TRUE(root->isExpanded());
    ASSERT_EQ(root->childCount(), 2);
    EXPECT_TRUE(chosen.isEmpty()); // adding nodes selects nothing
    tree.setCurrentItem(root);
    EXPECT_EQ(chosen, QList<int>({0}));

    QTreeWidgetItem *living = tree.childWithId(root, 1);
    ASSERT_NE(living, nullptr);
    EXPECT_FALSE(LazyFolderTree::nodeData(living).Loaded);
    clickOn(living);
    // The first click on folder 1 reads it, so reads becomes 0, 1, and marks it Loaded. The root's
    // id 0 was reported before it.
    EXPECT_EQ(reads, QList<int>({0, 1}));
    EXPECT_TRUE(LazyFolderTree::nodeData(living).Loaded);
    EXPECT_EQ(living->childCount(), 2);
    EXPECT_EQ(chosen, QList<int>({0, 1}));

    // Clicking the selected folder again reports it without reading it again.
    clickOn(living);
    EXPECT_EQ(chosen, QList<int>({0, 1, 1}));
    tree.setCurrentItem(root);
    // selectNode on a folder that is not current reports it without a new read.
    tree.selectNode(living);
    EXPECT_EQ(reads, QList<int>({0, 1}));
    EXPECT_EQ(chosen, QList<int>({0, 1, 1, 0, 1}));
    tree.selectNode(living); // already current: said again
    EXPECT_EQ(chosen.size(), 6);
    EXPECT_TRUE(readyInHandler);

    EXPECT_EQ(tree.childWithId(living, 12)->text(0), QStringLiteral("地面"));
    EXPECT_EQ(tree.childWithId(living, 2), nullptr); // only direct children
    EXPECT_EQ(tree.childWithId(root, 11), nullptr);
}

TEST_F(LazyFolderTreeTest, RootNeverCollapsesButFoldersDo)
{
    QTreeWidgetItem *root = tree.loadFolderNodes(nullptr, 0, QStringLiteral("装修材料库"));
    tree.collapseItem(root);
    EXPECT_TRUE(root->isExpanded());
    tree.setCurrentItem(root);
    QTest::keyClick(&tree, Qt::Key_Left);
    EXPECT_TRUE(root->isExpanded());

    QTreeWidgetItem *living = tree.childWithId(root, 1);
    tree.setCurrentItem(living);
    EXPECT_TRUE(living->isExpanded());
    tree.collapseItem(living);
    EXPECT_FALSE(living->isExpanded());
}

TEST_F(LazyFolderTreeTest, TopLevelFoldersWithoutRoot)
{
    // Without a caption, no root node is made. The call returns nullptr and the folders become
    // top-level items.
    EXPECT_EQ(tree.loadFolderNodes(nullptr, 0), nullptr);
    ASSERT_EQ(tree.topLevelItemCount(), 2);
    QTreeWidgetItem *kitchen = tree.childWithId(nullptr, 2);
    ASSERT_NE(kitchen, nullptr);
    tree.setCurrentItem(kitchen);
    // Selecting folder 2 reads parent 2. It has no rows in the map, so the node stays childless.
    EXPECT_EQ(reads, QList<int>({0, 2}));
    EXPECT_EQ(kitchen->childCount(), 0);
    EXPECT_EQ(chosen, QList<int>({2}));
}

// Folder rows come by column name from statements written elsewhere, in any
// order and case; a statement without one of the columns is an error.
TEST(FolderRows, ColumnsByNameInAnyOrder)
{
    // The header is given in mixed case and order, and each value sits under its header. Here
    // pxbh=2, FqMl=1, MLMC=地面, MlID=12, and each must land in its field.
    const DbResult r(QStringList{"pxbh", "FqMl", "MLMC", "MlID"}, {{2, 1, QStringLiteral("地面"), 12}});
    const QList<FolderRow> rows = LazyFolderTree::folderRows(r);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].MlID, 12);
    EXPECT_EQ(rows[0].MlMc, QStringLiteral("地面"));
    EXPECT_EQ(rows[0].FqMl, 1);
    EXPECT_EQ(rows[0].PxBh, 2);
    // With no PxBh column the call throws, even though there are no rows.
    EXPECT_THROW(LazyFolderTree::folderRows(DbResult(QStringList{"MlID", "MlMc", "FqMl"}, {})), DbError);
}

} // namespace
