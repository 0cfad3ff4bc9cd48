// The grid, the model list and the item list drawn with the program's skin.
// Set REZAVUVIR_SHOT_DIR to keep the pictures for a look.
#include "TileTestSupport.h"
#include "ItemListFrame.h"
#include "KxListFrame.h"
#include "TpListFrame.h"
#include "Skin.h"

#include <QApplication>
#include <QDir>
#include <QEnterEvent>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

class TileScreenshotTest : public ::testing::Test
{
protected:
    void host(QWidget *frame, QSize size) { m_host.hold(frame, size); }
    QImage shot(const QString &name) { return m_host.shot(name); }
    static int pixelsOf(const QImage &image, QColor color)
    {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += image.pixelColor(x, y) == color;
        return n;
    }

    TileShotHost m_host;
};

const char *const kRooms[] = {"现代客厅", "北欧卧室", "中式书房", "田园餐厅", "简约厨房", "欧式玄关",
                              "日式茶室", "美式卫浴", "儿童房",   "阳台花园", "衣帽间",   "复式楼梯"};

TEST_F(TileScreenshotTest, FilledGrid)
{
    auto *grid = new TTpListFrame;
    grid->SetHorzGap(5);
    grid->SetVertGap(5);
    grid->SetOnRemove([](QObject *, int, int, const QString &) {});
    for (int i = 0; i < 12; ++i)
        grid->AddPicture(i + 1, QString::fromUtf8(kRooms[i]), 1 + i % 3, TilePicture(1 + i % 3, i), 0);
    grid->AddPicture(99, QStringLiteral("无缩略图"), 2, QByteArray(), 0);
    host(grid, {640, 460});
    grid->Arrange();
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(grid->Tile(4), &enter);
    const QImage image = shot(QStringLiteral("tile-grid.png"));
    // The hovered caption is drawn in its red.
    EXPECT_GT(pixelsOf(image.copy(QRect(grid->Tile(4)->mapTo(&m_host, QPoint(0, 0)), QSize(150, 22))),
                       TSingleTpFrame::kHotCaption),
              0);
}

TEST_F(TileScreenshotTest, ModelList)
{
    auto *list = new TKxListFrame;
    for (int i = 0; i < 4; ++i)
        list->AddModel(10 + i, QString::fromUtf8(kRooms[2 * size_t(i)]), 2, i == 3 ? 0 : 2, TilePicture(2, i),
                       i == 3 ? QByteArray() : TilePicture(2, i + 3));
    host(list, {420, 460});
    list->Arrange();
    shot(QStringLiteral("model-list.png"));
    EXPECT_EQ(list->Tile(0)->x(), (list->ClientWidth() - 290) / 2);
}

TEST_F(TileScreenshotTest, ItemList)
{
    auto *list = new TItemListFrame;
    list->SetHighlightColor(QColor(166, 202, 240));
    list->SetLabelAlignment(2);
    const char *const styles[] = {"现代简约", "新中式", "北欧风格", "地中海", "美式乡村", "日式原木", "工业风"};
    for (int i = 0; i < 7; ++i)
        list->AddItem(i + 1, QString::fromUtf8(styles[i]));
    host(list, {240, 300});
    list->Arrange();
    list->SelectIndex(2);
    QApplication::processEvents();
    const QImage image = shot(QStringLiteral("item-list.png"));
    EXPECT_GT(pixelsOf(image, QColor(166, 202, 240)), 150 * 20);
}

} // namespace
