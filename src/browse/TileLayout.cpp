/*
 * Turns tile indices into pixel positions and content heights for the thumbnail grid, the model
 * list and the item list, using only the header's constants.
 */
#include "TileLayout.h"

namespace TileLayout {

int GridColumns(int clientWidth, int horzGap)
{
    const int step = horzGap + kTileWidth;
    if (step <= 0)
        return 1;
    const int columns = clientWidth / step;
    return columns > 0 ? columns : 1;
}

QPoint GridTilePos(int index, int columns, int horzGap, int vertGap)
{
    if (columns < 1)
        columns = 1;
    // With gap 5 and 3 columns, index 4 is in column 1 and row 1, so it sits at (1*155+5, 1*134+5)
    // = (160, 139).
    return {(index % columns) * (horzGap + kTileWidth) + horzGap,
            (index / columns) * (vertGap + kTileHeight) + vertGap};
}

int GridContentHeight(int count, int columns, int vertGap)
{
    if (count <= 0)
        return 0;
    // Only y matters here, so the horizontal gap is 0. With 4 tiles, 3 columns and gap 5, the last
    // tile's top is 139 and the height is 268.
    return GridTilePos(count - 1, columns, 0, vertGap).y() + kTileHeight;
}

QPoint ModelTilePos(int index, int clientWidth)
{
    int left = (clientWidth - kModelTileWidth) / 2;  // C++ division truncates toward zero
    if (left < kModelMinLeft)
        left = kModelMinLeft;
    return {left, index * kModelTileStep + kModelTopMargin};
}

int ModelContentHeight(int count)
{
    return count <= 0 ? 0 : ModelTilePos(count - 1, 0).y() + kModelTileHeight;
}

int ItemRowTop(int index)
{
    return index * kItemRowHeight;
}

} // namespace TileLayout
