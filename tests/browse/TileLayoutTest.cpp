/*
 * Table tests for the pure tile-layout functions: the number of columns for a width and gap, each
 * tile's position, the grid's content height, and the centred single-column model tiles. The
 * expected values fit tiles 150 wide and 129 high. The step between columns is 150 plus the
 * horizontal gap, and the step between rows is 129 plus the vertical gap.
 */
#include "TileLayout.h"
#include <gtest/gtest.h>

using namespace TileLayout;

namespace {

struct GridCase
{
    int clientWidth, horzGap, vertGap, index;
    int columns, left, top;
};

// One table of widths and gaps: the column count and where tile `index` lands.
TEST(TileLayout, GridColumnsAndTilePositions)
{
    // Columns come out as width divided by (150 plus gap), but never fewer than one: 500/155 gives
    // 3, 479/160 gives 2, 100/155 gives 0 and becomes 1. Tile 7 at 500 sits in column 1, row 2:
    // 5+155 = 160 across and 5+2×134 = 273 down.
    const GridCase cases[] = {
        {500, 5, 5, 0, 3, 5, 5},
        {500, 5, 5, 2, 3, 315, 5},
        {500, 5, 5, 3, 3, 5, 139},     // fourth tile: second row
        {500, 5, 5, 7, 3, 160, 273},
        {479, 10, 8, 1, 2, 170, 8},    // 479 holds two columns of 160
        {480, 10, 8, 2, 3, 330, 8},    // 480 holds three
        {480, 10, 8, 3, 3, 10, 145},
        {100, 5, 5, 0, 1, 5, 5},       // narrower than a tile: one column
        {100, 5, 5, 2, 1, 5, 273},
        {0, 0, 0, 1, 1, 0, 129},
        {150, 0, 0, 1, 1, 0, 129},     // exactly one tile, no gaps
        {300, 0, 0, 1, 2, 150, 0},
        {1024, 5, 5, 6, 6, 5, 139},
    };
    for (const GridCase &c : cases) {
        SCOPED_TRACE(testing::Message() << "width " << c.clientWidth << " gaps " << c.horzGap << "/" << c.vertGap
                                        << " tile " << c.index);
        const int columns = GridColumns(c.clientWidth, c.horzGap);
        EXPECT_EQ(columns, c.columns);
        const QPoint pos = GridTilePos(c.index, columns, c.horzGap, c.vertGap);
        EXPECT_EQ(pos.x(), c.left);
        EXPECT_EQ(pos.y(), c.top);
    }
}

TEST(TileLayout, GridHeightEndsAtTheLastRowWithoutATrailingGap)
{
    // The height is the top of the last row plus 129: 4 tiles in 3 columns means two rows,
    // 5+134+129. Zero tiles give 0.
    EXPECT_EQ(GridContentHeight(0, 3, 5), 0);
    EXPECT_EQ(GridContentHeight(3, 3, 5), 5 + 129);
    EXPECT_EQ(GridContentHeight(4, 3, 5), 139 + 129);
    EXPECT_EQ(GridContentHeight(20000, 1, 8), 19999 * 137 + 8 + 129);
}

TEST(TileLayout, ModelTilesAreCentredButKeepTheirMargin)
{
    struct Case
    {
        int clientWidth, index, left, top;
    } const cases[] = {
        {600, 0, 155, 5}, {600, 2, 155, 273}, {300, 0, 5, 5}, {291, 1, 5, 139},
        {200, 0, 5, 5},   {0, 0, 5, 5},       {301, 0, 5, 5}, {311, 0, 10, 5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "width " << c.clientWidth << " tile " << c.index);
        EXPECT_EQ(ModelTilePos(c.index, c.clientWidth), QPoint(c.left, c.top));
    }
    EXPECT_EQ(ModelContentHeight(3), 273 + 129);
    EXPECT_EQ(ItemRowTop(2), 60);
}

} // namespace
