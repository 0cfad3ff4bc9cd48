#pragma once
#include <QColor>
#include <QRectF>

class QPainter;

// Small pictures of the libraries, drawn into a square: the header pictures of
// the search boxes and the hub's button icons use the same ones.
namespace pictograms {
void pictures(QPainter &p, QRectF box);    // a framed landscape
void materials(QPainter &p, QRectF box);   // a stack of tiles and a paint tin
void workItems(QPainter &p, QRectF box);   // a trowel over a folding rule
void documents(QPainter &p, QRectF box);   // a sheet with lines and a bookmark
void regulations(QPainter &p, QRectF box); // a bound book with a balance
// A magnifying glass laid over the lower right of a box.
void magnifier(QPainter &p, QRectF box);
} // namespace pictograms
