#pragma once
#include <QPoint>

// Where the tiles of the thumbnail grid, the model list and the item list
// stand. Plain arithmetic, so it can be checked without a window.
namespace TileLayout {

// Picture tile of the grid.
constexpr int kTileWidth = 150;
constexpr int kTileHeight = 129;
constexpr int kThumbWidth = 140;
constexpr int kThumbHeight = 105;
// Height of the caption band over a tile's picture.
constexpr int kCaptionBand = 22;

// Model tile of the model list: two thumbnails side by side.
constexpr int kModelTileWidth = 290;
constexpr int kModelTileHeight = 129;
constexpr int kModelTileStep = 134;
constexpr int kModelTopMargin = 5;
constexpr int kModelMinLeft = 5;

// Row of the item list.
constexpr int kItemRowHeight = 30;

// Columns of the grid: as many tiles with their leading gap as the client width
// holds, and never fewer than one.
int GridColumns(int clientWidth, int horzGap);
// Top-left corner of tile `index`: every column and every row is preceded by
// its gap, and nothing follows the last one.
QPoint GridTilePos(int index, int columns, int horzGap, int vertGap);
// Height the grid's tiles take: the bottom of the last row (0 when empty).
int GridContentHeight(int count, int columns, int vertGap);

// Top-left corner of model tile `index`: centred (rounding toward zero), but
// never closer than 5 pixels to the left edge.
QPoint ModelTilePos(int index, int clientWidth);
// Bottom of the last model tile (0 when empty).
int ModelContentHeight(int count);

// Top of item row `index`.
int ItemRowTop(int index);

} // namespace TileLayout
