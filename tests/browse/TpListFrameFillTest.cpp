// Filling the grid from a picture list: tiles made as they come into view.
#include "TileTestSupport.h"
#include "TpListFrame.h"
#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The group shares one JPEG thumbnail, and its ids run consecutively from firstId.
TTpGroup groupOf(int count, int firstId = 1)
{
    TTpGroup g;
    const QByteArray thumb = TilePicture(2);
    for (int i = 0; i < count; ++i)
        g.Add(TTpItem{firstId + i, 2, QStringLiteral("图%1").arg(firstId + i), thumb});
    return g;
}

// Counts the tiles that exist as direct children of the client, whether shown or not. Tiles not
// yet made are not counted.
int madeTiles(const TTpListFrame &grid)
{
    return int(grid.Client()->findChildren<TSingleTpFrame *>(Qt::FindDirectChildrenOnly).size());
}

class TpListFrameFillTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        grid.SetHorzGap(5);
        grid.SetVertGap(5);
        grid.resize(500, 300);  // three columns, a little over two rows
        grid.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    }
    // Frees any tiles whose deletion was posted, before the grid itself is destroyed.
    void TearDown() override { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    TTpListFrame grid;
};

TEST_F(TpListFrameFillTest, OnlyTheTilesInViewAreMadeAndScrollingMakesMore)
{
    grid.FillFromGroup(groupOf(3000));
    QApplication::processEvents();
    EXPECT_EQ(grid.Count(), 3000);
    EXPECT_EQ(madeTiles(grid), 9);  // rows 0..2 touch the view
    // 3000 tiles in three columns make 1000 rows. Each row is 129 high plus a 5 gap, 134 in all,
    // so the client is 134000 high.
    EXPECT_EQ(grid.Client()->height(), 1000 * 134);

    // Scrolls to row 500, so tile 1500 (row 500, column 0) is made at y = 500 x 134 + 5.
    grid.VertBar()->setValue(134 * 500);
    QApplication::processEvents();
    TSingleTpFrame *t = grid.Tiles().FrameAt(1500) ? grid.Tile(1500) : nullptr;
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->isVisible());
    EXPECT_EQ(t->geometry(), QRect(5, 500 * 134 + 5, 150, 129));
    EXPECT_LT(madeTiles(grid), 20);

    // Asking for a tile makes it where it belongs, hidden until it is seen.
    TSingleTpFrame *last = grid.Tile(2999);
    EXPECT_EQ(last->objectName(), QStringLiteral("SingleTpFrame3000"));
    // Tile 2999 is in row 999, column 2. Its x is 5 + 2 x (150 + 5) = 315.
    EXPECT_EQ(last->pos(), QPoint(315, 999 * 134 + 5));
    EXPECT_FALSE(last->isVisible());
    EXPECT_EQ(grid.TileOfKey(7)->Name(), QStringLiteral("图7"));
    // Index 3000 is one past the last tile and gives no tile.
    EXPECT_EQ(grid.Tile(3000), nullptr);

    // Arranging anew keeps everything in its slot.
    grid.SetHorzGap(10);
    grid.Arrange();
    // With a gap of 10, the column pitch is 160, so x = 10 + 2 x 160 = 330. The rows keep their 5
    // gap, so y is unchanged.
    EXPECT_EQ(grid.Tile(2999)->pos(), QPoint(330, 999 * 134 + 5));
}

TEST_F(TpListFrameFillTest, RepeatedIdsAreSkippedAndBadThumbnailsShowEmptyTiles)
{
    TTpGroup g = groupOf(3);
    g.Add(TTpItem{2, 2, QStringLiteral("重复"), TilePicture(2)});
    g.Add(TTpItem{9, 2, QStringLiteral("坏图"), QByteArray("not a jpeg")});
    g.Add(TTpItem{10, 3, QStringLiteral("截断"), TilePicture(3).left(20)});
    grid.FillFromGroup(g);
    // Five tiles remain: the second id 2 is skipped, and the first name for id 2 stays. Both bad
    // thumbnails still get tiles, without pictures.
    ASSERT_EQ(grid.Count(), 5);
    EXPECT_EQ(grid.TileOfKey(2)->Name(), QStringLiteral("图2"));
    EXPECT_TRUE(grid.TileOfKey(1)->HasPicture());
    EXPECT_FALSE(grid.TileOfKey(9)->HasPicture());
    EXPECT_FALSE(grid.TileOfKey(10)->HasPicture());
}

TEST_F(TpListFrameFillTest, TilesKeepTheCallbacksTheyWereAddedWith)
{
    QStringList calls;
    grid.SetOnClick([&](QObject *, int key, int extra) { calls << QStringLiteral("first %1 %2").arg(key).arg(extra); });
    // The 8 passed here comes back as the extra value of every click.
    grid.FillFromGroup(groupOf(40), 8);
    grid.SetOnClick([&](QObject *, int key, int) { calls << QStringLiteral("second %1").arg(key); });
    grid.Tile(0)->ImgTpClick(nullptr);   // made while filling
    grid.Tile(39)->ImgTpClick(nullptr);  // made only now
    // Both tiles report the first callback, including tile 39, which was made after the callback
    // was replaced.
    EXPECT_EQ(calls, (QStringList{"first 1 8", "first 40 8"}));

    // Removing a tile that was never made, then clearing.
    grid.RemovePicture(30);
    // The count drops even though tile 30 was never made.
    EXPECT_EQ(grid.Count(), 39);
    EXPECT_EQ(grid.TileOfKey(30), nullptr);
    grid.Clear();
    EXPECT_EQ(grid.Count(), 0);
    grid.FillFromGroup(groupOf(1));
    grid.Tile(0)->ImgTpClick(nullptr);
    // After Clear and a new fill, tiles take the callback current at fill time.
    EXPECT_EQ(calls.last(), QStringLiteral("second 1"));
}

} // namespace
