/*
 * Tests TTpListFrame, a scrolling grid of TSingleTpFrame tiles. Each tile shows a thumbnail with a
 * caption and carries a context menu. The fixture shows the grid at 500 x 300. fill adds JPEG
 * tiles and arranges once, tileNames reads the tiles' object names in grid order, and item finds a
 * menu action by its object name. The tests cover the column layout and scrolling, arranging
 * without painting, clearing, naming and caption eliding, thumbnail decoding, refused insertions,
 * menu commands and their callbacks, tiles that trigger their own removal, the hover caption
 * colour and the wheel step.
 */
#include "TileTestSupport.h"
#include "TpListFrame.h"
#include "HelperError.h"
#include "uDecoList.h"

#include <QAction>
#include <QApplication>
#include <QEnterEvent>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A shown grid with its scroll box a known width.
class TpListFrameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_grid.resize(500, 300);
        m_grid.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_grid));
    }
    void TearDown() override { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // Keys run from firstKey, and the names from 客厅 0. The grid is arranged once after every tile
    // is added.
    void fill(int count, int firstKey = 1)
    {
        for (int i = 0; i < count; ++i)
            m_grid.AddPicture(firstKey + i, QStringLiteral("客厅 %1").arg(i), 2, TilePicture(2, i), 0);
        m_grid.Arrange();
    }
    // Tile names follow their keys, so the list shows both the order and the keys.
    QStringList tileNames() const
    {
        QStringList names;
        for (int i = 0; i < m_grid.Count(); ++i)
            names << m_grid.Tile(i)->objectName();
        return names;
    }
    static QAction *item(TSingleTpFrame *tile, const char *name)
    {
        return tile->findChild<QAction *>(QLatin1String(name));
    }

    TTpListFrame m_grid;
};

TEST_F(TpListFrameTest, TilesFlowIntoTheColumnsThatFit)
{
    m_grid.SetHorzGap(5);
    m_grid.SetVertGap(5);
    fill(7);
    const int width = m_grid.ClientWidth();
    ASSERT_GE(width, 465);  // three columns of 155 even with the bar shown
    // The tile pitch is 155 across and 134 down. Tile 3 starts row 1 at (5, 139), and tile 5 is in
    // column 2 at x = 5 + 2 x 155 = 315.
    EXPECT_EQ(m_grid.Tile(0)->geometry(), QRect(5, 5, 150, 129));
    EXPECT_EQ(m_grid.Tile(3)->geometry(), QRect(5, 139, 150, 129));
    EXPECT_EQ(m_grid.Tile(5)->geometry(), QRect(315, 139, 150, 129));
    // The tiles reach below 300 pixels: the bar shows and the range covers them.
    QApplication::processEvents();
    EXPECT_TRUE(m_grid.VertBar()->isVisible());
    // Seven tiles make three rows. The third row starts at 5 + 2 x 134 = 273 and ends 129 lower,
    // and the client ends there.
    EXPECT_EQ(m_grid.Client()->height(), 273 + 129);

    // Narrower than one tile: still one column.
    m_grid.resize(120, 300);
    QApplication::processEvents();
    // Even at 120 wide there is one column, so tile 1 drops to row 1.
    EXPECT_EQ(m_grid.Tile(1)->pos(), QPoint(5, 139));
}

// Nothing is drawn while the tiles move; afterwards the tiles in view are
// drawn, and the tiles out of view wait hidden until they scroll into it.
TEST_F(TpListFrameTest, ArrangingDrawsOnceAfterwardsAndStartsAtTheTop)
{
    m_grid.SetHorzGap(5);
    m_grid.SetVertGap(5);
    fill(12);
    QApplication::processEvents();
    m_grid.VertBar()->setValue(m_grid.VertBar()->maximum());
    ASSERT_GT(m_grid.VertBar()->value(), 0);

    // Counts paints on the viewport and on every tile, marks the ones that happen inside Arrange,
    // and counts tile moves.
    struct Watcher : QObject
    {
        bool arranging = false;
        int paints = 0, paintsWhileArranging = 0, moves = 0;
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::Paint) {
                ++paints;
                paintsWhileArranging += arranging;
            }
            moves += e->type() == QEvent::Move;
            return false;
        }
    } watcher;
    m_grid.ScrollBox()->viewport()->installEventFilter(&watcher);
    for (int i = 0; i < m_grid.Count(); ++i)
        m_grid.Tile(i)->installEventFilter(&watcher);

    m_grid.SetHorzGap(20);
    watcher.arranging = true;
    m_grid.Arrange();
    watcher.arranging = false;
    EXPECT_GT(watcher.moves, 0);
    EXPECT_EQ(watcher.paintsWhileArranging, 0);
    // Arrange also returns the scroll bar to the top.
    EXPECT_EQ(m_grid.VertBar()->value(), 0);

    QApplication::processEvents();
    EXPECT_GT(watcher.paints, 0);
    // 300 pixels show the first two rows of three: tiles 0..5, not 6..11.
    EXPECT_TRUE(m_grid.Tile(5)->isVisible());
    EXPECT_FALSE(m_grid.Tile(6)->isVisible());
    // Scrolling to the bottom shows tile 11 and hides tile 0.
    m_grid.VertBar()->setValue(m_grid.VertBar()->maximum());
    EXPECT_TRUE(m_grid.Tile(11)->isVisible());
    EXPECT_FALSE(m_grid.Tile(0)->isVisible());
}

TEST_F(TpListFrameTest, ClearFreesEveryTileAndArrangesOnce)
{
    fill(9);
    QPointer<TSingleTpFrame> tile = m_grid.Tile(3);
    const int before = m_grid.ArrangeCount();
    m_grid.Clear();
    // Clear runs exactly one arrange and releases the storage, leaving capacity 0.
    EXPECT_EQ(m_grid.ArrangeCount(), before + 1);
    EXPECT_EQ(m_grid.Count(), 0);
    EXPECT_EQ(m_grid.Tiles().Capacity(), 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The tile is freed only when the posted deletion runs.
    EXPECT_TRUE(tile.isNull());
    EXPECT_EQ(m_grid.Client()->findChildren<TSingleTpFrame *>().size(), 0);
}

TEST_F(TpListFrameTest, TilesAreNamedAfterTheirKeys)
{
    m_grid.AddPicture(25, QStringLiteral("卧室"), 2, TilePicture(2), 0);
    m_grid.AddPicture(-3, QStringLiteral("我的图片"), 2, TilePicture(2), 0);
    m_grid.AddPicture(0, QStringLiteral("厨房"), 2, TilePicture(2), 0);
    m_grid.InsertPicture(0, 7, QStringLiteral("上传"), 2, TilePicture(2), 0);
    // Key -3 is named with an underscore in place of the minus sign. InsertPicture at index 0 puts
    // key 7 before the others.
    EXPECT_EQ(tileNames(),
              QStringList({"SingleTpFrame7", "SingleTpFrame25", "SingleTpFrame_3", "SingleTpFrame0"}));
    EXPECT_EQ(m_grid.Tile(1)->findChild<QGroupBox *>("GbTp")->title(), QStringLiteral("卧室"));
}

TEST_F(TpListFrameTest, LongNamesStayInsideTheirTile)
{
    const QString name = QStringLiteral("田园乡村样板房・卫生间・整体效果图");
    m_grid.AddPicture(4, name, 2, TilePicture(2), 0);
    TSingleTpFrame *tile = m_grid.Tile(0);
    const QGroupBox *box = tile->findChild<QGroupBox *>("GbTp");
    // The title is cut to end in an ellipsis (U+2026) and fits within the tile width minus two
    // caption margins. The full name remains in the tooltip and in Name().
    EXPECT_NE(box->title(), name);
    EXPECT_TRUE(box->title().endsWith(QChar(0x2026)));
    EXPECT_LE(box->fontMetrics().horizontalAdvance(box->title()), tile->width() - 2 * TSingleTpFrame::kCaptionMargin);
    EXPECT_EQ(tile->toolTip(), name);
    EXPECT_EQ(tile->Name(), name);
}

TEST_F(TpListFrameTest, TilesShowPicturesOfTheirKindAndNothingForOthers)
{
    struct Case
    {
        int kind;
        QByteArray bytes;
        bool shows;
    } const cases[] = {
        {1, TilePicture(1), true}, {2, TilePicture(2), true}, {3, TilePicture(3), true},
        {2, QByteArray(), false},  {0, TilePicture(2), false}, {4, TilePicture(2), false},
    };
    int key = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " bytes " << c.bytes.size());
        m_grid.AddPicture(++key, QStringLiteral("图"), c.kind, c.bytes, 0);
        TSingleTpFrame *tile = m_grid.TileOfKey(key);
        EXPECT_EQ(tile->HasPicture(), c.shows);
        auto *image = tile->findChild<QLabel *>("ImgTp");
        EXPECT_EQ(image->geometry(), QRect(3, 2, 140, 105));
    }
}

// A duplicate key, a picture that does not decode or an index past the end is
// refused before the grid changes: no stray tile, the order stays.
TEST_F(TpListFrameTest, RefusedInsertionsLeaveTheGridAsItWas)
{
    fill(3);
    const QStringList before = tileNames();
    struct Case
    {
        const char *what;
        int index, key, kind;
        QByteArray bytes;
    } const cases[] = {
        {"duplicate key", 1, 2, 2, TilePicture(2)},
        {"JPEG bytes that are not a picture", 1, 40, 2, QByteArray("not a jpeg at all")},
        {"BMP kind over JPEG bytes", 0, 41, 1, TilePicture(2)},
        {"truncated GIF", 3, 42, 3, TilePicture(3).left(20)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Every case throws HelperError. After the posted deletions run, the order is the same and
        // there are still exactly three tiles under the client.
        EXPECT_THROW(m_grid.InsertPicture(c.index, c.key, QStringLiteral("坏"), c.kind, c.bytes, 0), HelperError);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(tileNames(), before);
        EXPECT_EQ(m_grid.Client()->findChildren<TSingleTpFrame *>(Qt::FindDirectChildrenOnly).size(), 3);
    }
    // With three tiles, index 3 appends and index 4 is out of range. That case throws
    // DecoListError instead of HelperError.
    try {
        m_grid.InsertPicture(4, 50, QStringLiteral("远"), 2, TilePicture(2), 0);
        ADD_FAILURE() << "an index past the end was accepted";
    } catch (const DecoListError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("超出范围赋值！"));
    }
    EXPECT_EQ(tileNames(), before);

    // The grid goes on working: the refused key can still be added.
    m_grid.AddPicture(40, QStringLiteral("好"), 2, TilePicture(2), 0);
    EXPECT_EQ(m_grid.Count(), 4);
}

TEST_F(TpListFrameTest, MenuShowsOnlyTheCommandsWhoseCallbacksAreSet)
{
    const auto noop = [](QObject *, int, int, const QString &) {};
    struct Case
    {
        bool favourite, remove, browse;
    } const cases[] = {
        {false, false, false}, {true, false, false}, {false, true, false},
        {false, false, true},  {true, false, true},  {true, true, true},
    };
    int key = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.favourite << c.remove << c.browse);
        // N1 is the favourite command, b1 remove and t1 browse. Each is shown only if its callback
        // was set when the tile was added.
        m_grid.SetOnFavourite(c.favourite ? TSingleTpFrame::TMenuEvent(noop) : nullptr);
        m_grid.SetOnRemove(c.remove ? TSingleTpFrame::TMenuEvent(noop) : nullptr);
        m_grid.SetOnBrowse(c.browse ? TSingleTpFrame::TMenuEvent(noop) : nullptr);
        m_grid.AddPicture(++key, QStringLiteral("图"), 2, TilePicture(2), 0);
        TSingleTpFrame *tile = m_grid.TileOfKey(key);
        EXPECT_EQ(item(tile, "N1")->isVisible(), c.favourite);
        EXPECT_EQ(item(tile, "b1")->isVisible(), c.remove);
        EXPECT_EQ(item(tile, "t1")->isVisible(), c.browse);
        EXPECT_EQ(item(tile, "N1")->text(), QStringLiteral("选入收藏"));
        EXPECT_EQ(item(tile, "b1")->text(), QStringLiteral("不要了"));
        EXPECT_EQ(item(tile, "t1")->text(), QStringLiteral("浏览图片"));
    }
    // Tiles already shown keep the callbacks they were given.
    EXPECT_FALSE(item(m_grid.TileOfKey(1), "N1")->isVisible());
    EXPECT_TRUE(item(m_grid.TileOfKey(6), "b1")->isVisible());

    // With no command, a right click opens no menu.
    TSingleTpFrame *bare = m_grid.TileOfKey(1);
    auto *image = bare->findChild<QLabel *>("ImgTp");
    // Emitting the label's signal stands in for a right click.
    emit image->customContextMenuRequested(QPoint(10, 10));
    EXPECT_FALSE(bare->PopupMenu()->isVisible());
}

TEST_F(TpListFrameTest, CommandsAndClicksReportKeyExtraAndName)
{
    QStringList calls;
    m_grid.SetOnClick([&](QObject *sender, int key, int extra) {
        calls << QStringLiteral("click %1 %2 %3").arg(sender->objectName()).arg(key).arg(extra);
    });
    const auto menu = [&](const char *what) {
        // The inner lambda takes what by value, since the outer call's argument ends when menu
        // returns.
        return [&calls, what](QObject *sender, int key, int extra, const QString &name) {
            calls << QStringLiteral("%1 %2 %3 %4 %5").arg(what, sender->objectName()).arg(key).arg(extra).arg(name);
        };
    };
    m_grid.SetOnFavourite(menu("favourite"));
    m_grid.SetOnRemove(menu("remove"));
    m_grid.SetOnBrowse(menu("browse"));
    m_grid.AddPicture(12, QStringLiteral("餐厅"), 2, TilePicture(2), 77);
    m_grid.Arrange();
    TSingleTpFrame *tile = m_grid.TileOfKey(12);

    QTest::mouseClick(tile->findChild<QLabel *>("ImgTp"), Qt::LeftButton);
    item(tile, "N1")->trigger();
    item(tile, "b1")->trigger();
    item(tile, "t1")->trigger();
    // A click reports the image label as sender, key 12 and the extra 77 given to AddPicture. The
    // menu commands also report the menu action's name and the tile's name.
    EXPECT_EQ(calls, QStringList({"click ImgTp 12 77", "favourite N1 12 77 餐厅", "remove b1 12 77 餐厅",
                                  "browse t1 12 77 餐厅"}));
}

// "不要了" on a tile whose host takes the picture away: the tile leaves the grid
// at once and is freed after its menu has finished, not under it.
TEST_F(TpListFrameTest, TileThatRemovesItselfFromItsOwnMenuIsFreedSafely)
{
    m_grid.SetHorzGap(5);
    m_grid.SetVertGap(5);
    // The callback removes the tile and rearranges while the tile's own menu is still handling the
    // click.
    m_grid.SetOnRemove([this](QObject *, int key, int, const QString &) {
        m_grid.RemovePicture(key);
        m_grid.Arrange();
    });
    fill(4);
    QPointer<TSingleTpFrame> tile = m_grid.TileOfKey(2);
    auto *image = tile->findChild<QLabel *>("ImgTp");

    // A right click opens the menu; a click on "不要了" chooses it.
    emit image->customContextMenuRequested(QPoint(20, 20));
    QMenu *menu = tile->PopupMenu();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    QAction *remove = item(tile, "b1");
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(remove).center());

    EXPECT_EQ(m_grid.Count(), 3);
    EXPECT_EQ(m_grid.Tiles().IndexOfKey(2), -1);
    EXPECT_EQ(tileNames(), QStringList({"SingleTpFrame1", "SingleTpFrame3", "SingleTpFrame4"}));
    // Key 3 moves into slot 1 at x = 5 + 155 = 160.
    EXPECT_EQ(m_grid.Tile(1)->pos(), QPoint(160, 5));  // the gap is closed
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The removed tile stayed alive through its menu and is freed only with the posted deletions.
    EXPECT_TRUE(tile.isNull());

    // Unknown keys change nothing.
    m_grid.RemovePicture(2);
    m_grid.RemovePicture(999);
    // Removing a key already gone, or one never added, leaves the count at 3.
    EXPECT_EQ(m_grid.Count(), 3);
}

// A host that refills the grid from a tile's click frees the clicked tile too.
TEST_F(TpListFrameTest, ClickThatRefillsTheGridIsSafe)
{
    int clicks = 0;
    m_grid.SetOnClick([&](QObject *, int key, int) {
        ++clicks;
        m_grid.Clear();
        // Clicking key 2 refills the grid with keys 20 and 21.
        fill(2, key * 10);
    });
    fill(3);
    QPointer<TSingleTpFrame> clicked = m_grid.TileOfKey(2);
    QTest::mouseClick(clicked->findChild<QLabel *>("ImgTp"), Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(tileNames(), QStringList({"SingleTpFrame20", "SingleTpFrame21"}));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(clicked.isNull());
}

TEST_F(TpListFrameTest, CaptionTurnsRedUnderTheMouse)
{
    fill(1);
    TSingleTpFrame *tile = m_grid.Tile(0);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(tile, &leave);  // the mouse may rest where the tile appeared
    EXPECT_EQ(tile->CaptionColor(), TSingleTpFrame::kCaption);
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(tile, &enter);
    EXPECT_EQ(tile->CaptionColor(), TSingleTpFrame::kHotCaption);
    // The hover colour is a red, with red above 150 and green below 80.
    EXPECT_TRUE(TSingleTpFrame::kHotCaption.red() > 150 && TSingleTpFrame::kHotCaption.green() < 80);
    QApplication::sendEvent(tile, &leave);
    EXPECT_EQ(tile->CaptionColor(), TSingleTpFrame::kCaption);
}

TEST_F(TpListFrameTest, OneWheelNotchMovesBySmallChange)
{
    fill(20);
    QScrollBar *bar = m_grid.VertBar();
    // One notch moves by singleStep, 5. From 50, down gives 55, and two notches up give 45.
    EXPECT_EQ(bar->singleStep(), 5);
    EXPECT_EQ(bar->pageStep(), 100);
    bar->setValue(50);
    QWidget *viewport = m_grid.ScrollBox()->viewport();
    const QPointF at(100, 100);
    // (A wheel over a tile reaches the scroll box by propagation, which Qt
    // gives only to events from the window system.)
    QWheelEvent down(at, viewport->mapToGlobal(at), {}, QPoint(0, -120), Qt::NoButton, {}, Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &down);
    EXPECT_EQ(bar->value(), 55);
    QWheelEvent up(at, viewport->mapToGlobal(at), {}, QPoint(0, 120), Qt::NoButton, {}, Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &up);
    QApplication::sendEvent(viewport, &up);
    EXPECT_EQ(bar->value(), 45);
}

} // namespace
