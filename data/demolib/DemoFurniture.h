#pragma once
#include "DemoLook.h"
#include <QRectF>
#include <QTransform>

class QPainter;
class QRandomGenerator;
class TDemoView;

// Pieces of furniture built from shaded blocks, dressed in the style's wood,
// fabric and details. Positions are room metres (see TDemoView); every piece
// casts its shadow first. Callers draw from the back of the room forwards.
class TDemoFurniture
{
public:
    static void sofa(QPainter &p, const TDemoView &v, const TDemoLook &l, double x0, double x1, double zBack);
    static void armchair(QPainter &p, const TDemoView &v, const TDemoLook &l, double x, double zBack);
    static void coffeeTable(QPainter &p, const TDemoView &v, const TDemoLook &l, double x0, double x1, double z0, double z1);
    // The television and its cabinet on the right wall, before a feature panel.
    static void tvWall(QPainter &p, const TDemoView &v, const TDemoLook &l, double z0, double z1);
    // A stone fireplace with a fire and a mantel on the right wall.
    static void fireplace(QPainter &p, const TDemoView &v, const TDemoLook &l, double z0, double z1);
    static void rug(QPainter &p, const TDemoView &v, const TDemoLook &l, double x0, double x1, double z0, double z1);
    static void bed(QPainter &p, const TDemoView &v, const TDemoLook &l, double halfWidth);
    static void bedsideTable(QPainter &p, const TDemoView &v, const TDemoLook &l, double x0, double x1);
    static void tableLamp(QPainter &p, const TDemoView &v, const TDemoLook &l, double x, double y, double z);
    static void table(QPainter &p, const TDemoView &v, const TDemoLook &l, double x0, double x1, double z0, double z1,
                      double h);
    // A chair whose back is at zBack (facing the camera) or at zFront (facing away).
    static void chair(QPainter &p, const TDemoView &v, const TDemoLook &l, double x, double z, bool facingCamera);
    static void sideboard(QPainter &p, const TDemoView &v, const TDemoLook &l, double x0, double x1, double h);
    static void bookcase(QPainter &p, const TDemoView &v, const TDemoLook &l, double x0, double x1, QRandomGenerator &rnd);
    static void plant(QPainter &p, const TDemoView &v, double x, double z, double size);
    // A framed picture in a wall's own terms, its subject after the style.
    static void picture(QPainter &p, const QTransform &wall, QRectF r, const TDemoLook &l);
    // A mirror in a wall's own terms, framed after the style.
    enum class MirrorShape { Rect, Round, Arched };
    static void mirror(QPainter &p, const QTransform &wall, QRectF r, const TDemoLook &l, MirrorShape shape);
    // Rattan weave over an area of a face.
    static void weave(QPainter &p, const QTransform &face, QRectF r, const QColor &cane);
    // Block legs, slim legs or turned legs under a footprint.
    static void legs(QPainter &p, const TDemoView &v, const TDemoLook &l, double x0, double x1, double z0, double z1,
                     double h, const QColor &colour);
};
