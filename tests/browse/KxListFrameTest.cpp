/*
 * Checks the model tile list: AddModel adds a two-picture tile for each model id and name, and
 * Arrange lays the tiles out in one centred column. The tests also check that a click on either
 * picture reaches the click callback with the tile's model, that a refused model leaves the list
 * unchanged, that Clear frees the tiles, and that one wheel notch scrolls one pixel. fill adds
 * models with ids from 100 and drawn pictures. setClientWidth resizes the frame until the inner
 * width of its scroll box is exact.
 */
#include "TileTestSupport.h"
#include "KxListFrame.h"
#include "HelperError.h"
#include "SingleTpFrame.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class KxListFrameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_list.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_list));
    }
    void TearDown() override { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    void fill(int count)
    {
        for (int i = 0; i < count; ++i)
            m_list.AddModel(100 + i, QStringLiteral("样板 %1").arg(i), 2, 2, TilePicture(2, i), TilePicture(2, i + 1));
        m_list.Arrange();
    }
    // Resizes the list so its scroll box is `width` pixels wide inside.
    void setClientWidth(int width)
    {
        // The first pass guesses the frame width as the target plus the bar's width; the second
        // corrects it by whatever the frame's borders still take. processEvents lets each resize
        // reach the layout.
        m_list.resize(width + m_list.VertBar()->sizeHint().width(), 300);
        QApplication::processEvents();
        m_list.resize(m_list.width() + width - m_list.ClientWidth(), 300);
        QApplication::processEvents();
        ASSERT_EQ(m_list.ClientWidth(), width);
    }

    TKxListFrame m_list;
};

TEST_F(KxListFrameTest, TilesStandCentredInAColumn)
{
    fill(4);
    setClientWidth(600);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(m_list.Tile(i)->geometry(), QRect(155, 5 + 134 * i, 290, 129)) << "tile " << i;
    EXPECT_EQ(m_list.Tile(2)->y(), 273);

    for (int width : {300, 200}) {
        setClientWidth(width);
        // At width 300 the centring gives (300 - 290) / 2 = 5, and at width 200 the tile still
        // stays at x = 5 instead of moving left.
        EXPECT_EQ(m_list.Tile(0)->x(), 5) << "width " << width;
    }
    // Narrower than a tile: the horizontal bar reaches the tile's right edge.
    EXPECT_EQ(m_list.Client()->width(), 295);
}

TEST_F(KxListFrameTest, TileShowsNameAndBothPicturesSideBySide)
{
    // Id -4 gives the tile name DoubleTpFrame_4, and the empty second picture leaves the right
    // slot blank.
    m_list.AddModel(-4, QStringLiteral("北欧"), 2, 0, TilePicture(2), QByteArray());
    m_list.AddModel(8, QStringLiteral("中式"), 1, 3, TilePicture(1), TilePicture(3));
    m_list.Arrange();
    TDoubleTpFrame *first = m_list.Tile(0);
    EXPECT_EQ(first->objectName(), QStringLiteral("DoubleTpFrame_4"));
    EXPECT_EQ(first->findChild<QGroupBox *>("GbKx")->title(), QStringLiteral("北欧"));
    EXPECT_EQ(first->findChild<QLabel *>("ImgKxTp1")->geometry(), QRect(2, 2, 140, 105));
    // The two 140-by-105 pictures sit side by side with a 4-pixel gap.
    EXPECT_EQ(first->findChild<QLabel *>("ImgKxTp2")->geometry(), QRect(146, 2, 140, 105));
    // One picture: left shown, right empty.
    EXPECT_TRUE(first->HasPicture(1));
    EXPECT_FALSE(first->HasPicture(2));
    EXPECT_TRUE(m_list.Tile(1)->HasPicture(1));
    EXPECT_TRUE(m_list.Tile(1)->HasPicture(2));

    // Another slot shows nothing.
    first->ShowPicture(3, TSingleTpFrame::DecodeThumbnail(2, TilePicture(2)));
    EXPECT_FALSE(first->HasPicture(2));
}

TEST_F(KxListFrameTest, EitherPictureReportsTheModel)
{
    QStringList calls;
    m_list.SetOnClick([&](QObject *sender, int id, const QString &name) {
        calls << QStringLiteral("%1 %2 %3").arg(sender->objectName()).arg(id).arg(name);
    });
    fill(2);
    QTest::mouseClick(m_list.Tile(1)->findChild<QLabel *>("ImgKxTp1"), Qt::LeftButton);
    QTest::mouseClick(m_list.Tile(1)->findChild<QLabel *>("ImgKxTp2"), Qt::LeftButton);
    // Tile 1 holds model 101. The sender is the clicked picture label.
    EXPECT_EQ(calls, QStringList({"ImgKxTp1 101 样板 1", "ImgKxTp2 101 样板 1"}));
}

TEST_F(KxListFrameTest, RefusedModelsLeaveTheListAsItWas)
{
    fill(2);
    EXPECT_THROW(m_list.AddModel(100, QStringLiteral("重复"), 2, 2, TilePicture(2), TilePicture(2)), HelperError);
    // A picture that cannot be decoded is refused in the same way as the duplicate id 100.
    EXPECT_THROW(m_list.AddModel(7, QStringLiteral("坏图"), 2, 2, TilePicture(2), QByteArray("garbage")), HelperError);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(m_list.Count(), 2);
    // After deferred deletes, only the two original tiles remain as direct children, so a refused
    // model leaves no partly built tile behind.
    EXPECT_EQ(m_list.Client()->findChildren<TDoubleTpFrame *>(Qt::FindDirectChildrenOnly).size(), 2);
}

TEST_F(KxListFrameTest, ClearFreesTheTilesAndNamesCanBeUsedAgain)
{
    fill(3);
    QPointer<TDoubleTpFrame> tile = m_list.Tile(2);
    const int before = m_list.ArrangeCount();
    m_list.Clear();
    // Clear arranges the list once.
    EXPECT_EQ(m_list.ArrangeCount(), before + 1);
    EXPECT_EQ(m_list.Count(), 0);
    fill(1);
    // A new tile can take the name of a cleared one that has not been deleted yet.
    EXPECT_EQ(m_list.Client()->findChildren<TDoubleTpFrame *>("DoubleTpFrame100").size(), 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(tile.isNull());
}

TEST_F(KxListFrameTest, OneWheelNotchMovesOnePixel)
{
    fill(6);
    setClientWidth(400);
    QScrollBar *bar = m_list.VertBar();
    ASSERT_GT(bar->maximum(), 10);
    bar->setValue(10);
    QWidget *viewport = m_list.ScrollBox()->viewport();
    QWheelEvent down(QPointF(50, 50), viewport->mapToGlobal(QPointF(50, 50)), {}, QPoint(0, -120), Qt::NoButton,
                     {}, Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &down);
    // From 10, one notch down gives 11.
    EXPECT_EQ(bar->value(), 11);
}

} // namespace
