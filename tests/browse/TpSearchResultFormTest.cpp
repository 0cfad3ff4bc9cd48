/*
 * Drives the picture library window TTpSearchResultForm over a PictureDb that SetUp fills with two
 * top folders, two subfolders of the second, and four pictures. The tests click tree nodes, run
 * name searches and open tiles, then read back what the tile grid TpListFrame1 lists.
 * SkinMessage's interceptor collects each message text instead of showing a box, so every test can
 * check which messages came up.
 */
#include "PictureDb.h"
#include "SingleTpFrame.h"
#include "TpBrowserForm.h"
#include "TpBrowserFrame.h"
#include "TpListFrame.h"
#include "TpSearchResultForm.h"
#include "LazyFolderTree.h"
#include "RollPanel.h"
#include "SkinMessage.h"
#include "TransitionPicture.h"
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

class TpSearchResultFormTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Answering mrOk at once keeps any message from blocking the test, and the text is kept
        // for the checks.
        SkinMessage::setInterceptor([this](const SkinMessage::Request &r) {
            messages << r.text;
            return SkinMessage::mrOk;
        });
        // Folders 1 and 2 have parent 0 and form the top level. Folders 21 and 22 sit under folder
        // 2 and are only read when that node is opened.
        lib.addFolder(1, QStringLiteral("样板间实景"), 0, 1);
        lib.addFolder(2, QStringLiteral("装修风格"), 0, 2);
        lib.addFolder(21, QStringLiteral("现代风格"), 2, 1);
        lib.addFolder(22, QStringLiteral("中式风格"), 2, 2);
        // The fifth argument is the order number. Pictures 3, 1 and 2 all go to folder 1 out of
        // order, so the grid must sort them to 1, 2, 3. Picture 4 lies in subfolder 21.
        lib.addPicture(3, QStringLiteral("现代客厅"), 2, 1, 3, {80, 60});
        lib.addPicture(1, QStringLiteral("北欧卧室"), 1, 1, 1, {80, 60});
        lib.addPicture(2, QStringLiteral("田园餐厅"), 3, 1, 2, {80, 60});
        lib.addPicture(4, QStringLiteral("中式书房"), 2, 21, 1, {80, 60});
    }
    void TearDown() override
    {
        // The form is deleted while the interceptor is still set, so a message raised on
        // destruction is still caught.
        delete form;
        SkinMessage::setInterceptor(nullptr);
    }
    TTpSearchResultForm &make()
    {
        form = new TTpSearchResultForm;
        return *form;
    }
    QList<int> keys() const
    {
        QList<int> k;
        for (int i = 0; i < form->TpListFrame1->Count(); ++i)
            k << form->TpListFrame1->Tile(i)->Key();
        return k;
    }
    QStringList names() const
    {
        QStringList n;
        for (int i = 0; i < form->TpListFrame1->Count(); ++i)
            n << form->TpListFrame1->Tile(i)->Name();
        return n;
    }
    // Scrolling first makes the node's visual rectangle lie inside the viewport. A real mouse
    // click then goes through the tree's own selection handling, not a direct call.
    void clickNode(QTreeWidgetItem *node)
    {
        QTreeWidget *tree = form->TvTpZl;
        tree->scrollToItem(node);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(node).center());
    }

    PictureDb lib;
    // Created by make() and owned by the fixture; TearDown deletes it.
    TTpSearchResultForm *form = nullptr;
    QStringList messages;
};

TEST_F(TpSearchResultFormTest, OpensOnTheFirstFolderAndReadsSubfoldersOnce)
{
    make();
    ASSERT_EQ(form->TvTpZl->topLevelItemCount(), 2);
    EXPECT_EQ(form->TvTpZl->currentItem(), form->TvTpZl->topLevelItem(0));
    // Folder 1 is selected at start, and its three pictures are listed by order number.
    EXPECT_EQ(keys(), (QList<int>{1, 2, 3}));  // by PxBh

    // The window must be shown and exposed before clicks can reach the tree.
    form->ShowWithTree(true);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    QTreeWidgetItem *styles = form->TvTpZl->topLevelItem(1);
    clickNode(styles);
    EXPECT_EQ(styles->childCount(), 2);
    EXPECT_TRUE(styles->isExpanded());
    EXPECT_TRUE(keys().isEmpty());  // a folder without pictures empties the grid

    // A folder added meanwhile does not show: the subfolders were read once.
    lib.addFolder(23, QStringLiteral("欧式风格"), 2, 3);
    clickNode(styles->child(0));
    EXPECT_EQ(keys(), QList<int>{4});
    clickNode(form->TvTpZl->topLevelItem(0));
    clickNode(styles);
    EXPECT_EQ(styles->childCount(), 2);
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(TpSearchResultFormTest, NameSearchKeepsEightyInPinyinOrderAndTakesTheTextLiterally)
{
    // Unicode order 东 中 北 西 阿; pinyin order 阿 北 东 西 中.
    int id = 100;
    // Each picture's order number is its id.
    const auto add = [&](const QString &name, int kind, int folder) {
        ++id;
        lib.addPicture(id, name, kind, folder, id, {40, 30});
    };
    // Five names end in 式客厅 with different first characters. Eighty more are 中式客厅00 to 中式客厅79, all
    // in folder 3.
    for (const char *head : {"中", "西", "东", "北", "阿"})
        add(QString::fromUtf8(head) + QStringLiteral("式客厅"), 2, 2);
    for (int i = 0; i < 80; ++i)
        add(QStringLiteral("中式客厅%1").arg(i, 2, 10, QLatin1Char('0')), 2, 3);
    for (const char *name : {"100%纯棉", "a_b", "O'Neil's 书房", "现代 客厅", "abc"})
        add(QString::fromUtf8(name), 1, 3);
    make();
    QTreeWidgetItem *before = form->TvTpZl->currentItem();

    form->Search(QStringLiteral("式客厅"));
    // 85 names match, and only 80 are kept. In pinyin order the five short names come first, then
    // 中式客厅00 onward, so the 75 numbered names end at 中式客厅74.
    ASSERT_EQ(keys().size(), 80);
    EXPECT_EQ(names().mid(0, 5), (QStringList{"阿式客厅", "北式客厅", "东式客厅", "西式客厅", "中式客厅"}));
    EXPECT_EQ(names().last(), QStringLiteral("中式客厅74"));

    const struct
    {
        const char *text;
        QStringList found;
    } literal[] = {
        {"%", {"100%纯棉"}}, {"_", {"a_b"}}, {"'", {"O'Neil's 书房"}}, {" 客厅", {"现代 客厅"}}, {"ABC", {"abc"}},
        {"没有这个", {}},
    };
    for (const auto &c : literal) {
        SCOPED_TRACE(c.text);
        form->Search(QString::fromUtf8(c.text));
        EXPECT_EQ(names(), c.found);
    }
    EXPECT_TRUE(messages.isEmpty());

    // Text made only of spaces, a tab and a control character counts as empty: the form asks for a
    // condition and keeps the previous result. That result is empty after the last search above,
    // and the tree's selection does not move.
    form->Search(QStringLiteral(" \t\x01 "));
    EXPECT_EQ(messages, QStringList{"请输入检索条件！"});
    EXPECT_TRUE(names().isEmpty());  // the last result stays
    EXPECT_EQ(form->TvTpZl->currentItem(), before);
}

TEST_F(TpSearchResultFormTest, ReopeningAndReclickingTheSelectedFolderShowItsPictures)
{
    make();
    form->ShowWithTree(true);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    form->close();
    // Showing the form again after close still lists the selected folder's pictures, with visible
    // tiles.
    form->ShowWithTree(true);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    EXPECT_EQ(keys(), (QList<int>{1, 2, 3}));
    EXPECT_FALSE(form->TpListFrame1->Tile(0)->isHidden());

    form->Search(QStringLiteral("书房"));
    EXPECT_EQ(keys(), QList<int>{4});
    // Clicking the node that is already current changes no selection, yet the folder's pictures
    // replace the search result.
    clickNode(form->TvTpZl->currentItem());  // still selected: no change, but listed again
    EXPECT_EQ(keys(), (QList<int>{1, 2, 3}));

    // Hiding the tree also rolls its panel up; showing it again unrolls it.
    form->ShowWithTree(false);
    EXPECT_TRUE(form->PnlSmallTpList->isHidden());
    EXPECT_TRUE(form->PnlSmallTpList->Rolled());
    form->ShowWithTree(true);
    EXPECT_FALSE(form->PnlSmallTpList->isHidden());
    EXPECT_FALSE(form->PnlSmallTpList->Rolled());
}

TEST_F(TpSearchResultFormTest, TilesOpenTheViewerOnTheGridAndAddFavourites)
{
    // The tiles open the global TpBrowserForm. A transition duration of 0 lets the viewer step
    // without waiting.
    TpBrowserForm = new TTpBrowserForm;
    TpBrowserForm->TpBrowserFrame1->PicShow1->SetDuration(0);
    make();
    const QList<QAction *> actions = form->TpListFrame1->Tile(1)->PopupMenu()->actions();
    QStringList visible;
    for (QAction *a : actions)
        if (a->isVisible())
            visible << a->text();
    EXPECT_EQ(visible, (QStringList{"选入收藏", "浏览图片"}));

    int opened = 0;
    // The viewer runs modally, so ImgTpClick returns only once it is closed. The zero-delay timer
    // fires inside that loop, and the counter proves it ran. The viewer gets the whole grid of
    // three, opened at the clicked tile, and ShowNext moves on to index 2.
    QTimer::singleShot(0, [&] {
        ++opened;
        EXPECT_TRUE(TpBrowserForm->isVisible());
        EXPECT_EQ(TpBrowserForm->Group().Count(), 3);
        EXPECT_EQ(TpBrowserForm->Index(), 1);
        EXPECT_TRUE(TpBrowserForm->PnlSmallPicList->isHidden());
        TpBrowserForm->ShowNext();
        EXPECT_EQ(TpBrowserForm->Index(), 2);
        TpBrowserForm->CloseViewer();
    });
    form->TpListFrame1->Tile(1)->ImgTpClick(nullptr);
    EXPECT_EQ(opened, 1);

    QTimer::singleShot(0, [&] {
        ++opened;
        EXPECT_EQ(TpBrowserForm->Index(), 2);
        TpBrowserForm->CloseViewer();
    });
    // t1Click on tile 2 also opens the viewer, at index 2.
    form->TpListFrame1->Tile(2)->t1Click(nullptr);
    EXPECT_EQ(opened, 2);

    // Favourites are stored for customer 0. The second N1Click on the same picture adds no row and
    // only reports that it is already a favourite.
    uPubDefine::CurrentKhID = 0;
    form->TpListFrame1->Tile(0)->N1Click(nullptr);
    form->TpListFrame1->Tile(0)->N1Click(nullptr);
    EXPECT_EQ(messages, QStringList{"该图片已经收藏！"});
    const DbResult fav = lib.db().query(QStringLiteral("SELECT KhID, KhTp, TpMc, PxBh FROM KhTp"));
    ASSERT_EQ(fav.recordCount(), 1);
    // Tile 0 is picture 1, so the single row holds picture 1 and its name.
    EXPECT_EQ(fav.field(0, 1).asInt(), 1);
    EXPECT_EQ(fav.field(0, 2).asText(), QStringLiteral("北欧卧室"));
    delete TpBrowserForm;
    TpBrowserForm = nullptr;
}

TEST(TpSearchResultFormNoDatabase, ComesUpEmptyWithoutABoxOfItsOwn)
{
    QTemporaryDir dir;
    // The data directory points at an empty temporary directory. The database file is created
    // there with a password other than the one the program is given, so TDM fails to open the
    // connection.
    qputenv("REZAVUVIR_DATA_DIR", dir.path().toLocal8Bit());
    Database::createFile(uPubDefine::DatabaseFile(), QStringLiteral("other1"));
    uPubDefine::DatabasePassword = QStringLiteral("wrong1");
    int boxes = 0;
    SkinMessage::setInterceptor([&](const SkinMessage::Request &) { return ++boxes, SkinMessage::mrOk; });
    DM = new TDM;
    ASSERT_FALSE(DM->ACon.isOpen());
    // Messages raised while starting TDM are counted before the form exists. The final check then
    // shows the form itself added none.
    const int atStart = boxes;  // the start-up's own message
    {
        TTpSearchResultForm form;
        form.ShowWithTree(true);
        EXPECT_EQ(form.TvTpZl->topLevelItemCount(), 0);
        EXPECT_EQ(form.TpListFrame1->Count(), 0);
    }
    EXPECT_EQ(boxes, atStart);
    delete DM;
    DM = nullptr;
    SkinMessage::setInterceptor(nullptr);
    qunsetenv("REZAVUVIR_DATA_DIR");
}

} // namespace
