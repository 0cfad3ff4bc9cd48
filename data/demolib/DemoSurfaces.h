#pragma once
#include "DemoLook.h"
#include <QRectF>
#include <QTransform>

class QPainter;
class QRandomGenerator;
class TDemoView;

// The room's shell in its style's materials: floor, walls, ceiling, windows,
// and the light that falls into it.
class TDemoSurfaces
{
public:
    enum class Side { Back, Left, Right };

    // Ceiling, the three walls and the floor.
    static void shell(QPainter &p, const TDemoView &v, const TDemoLook &l, QRandomGenerator &rnd);
    static void floor(QPainter &p, const TDemoView &v, const TDemoLook &l, QRandomGenerator &rnd);
    static void ceiling(QPainter &p, const TDemoView &v, const TDemoLook &l);
    static void wall(QPainter &p, const TDemoView &v, const TDemoLook &l, Side side, QRandomGenerator &rnd);
    // A wall finish filling `area` (the wall's own centimetres) under transform t.
    static void finish(QPainter &p, const QTransform &t, QRectF area, const TDemoLook &l, TDemoLook::Wall kind,
                       QRandomGenerator &rnd);
    // A window in a wall's own terms, with curtains when asked.
    static void window(QPainter &p, const QTransform &t, QRectF r, const TDemoLook &l, bool curtains);
    // Daylight from a window on the left wall between depths z0 and z1.
    static void daylight(QPainter &p, const TDemoView &v, double z0, double z1);
    // A hanging lamp from the ceiling at (x, z), its bottom at height y.
    static void lamp(QPainter &p, const TDemoView &v, const TDemoLook &l, double x, double y, double z);
    // A recess lit from its top edge, fading to `inside` at its floor.
    static void litRecess(QPainter &p, QRectF r, const QColor &inside);
    // A soft round glow around a light.
    static void glow(QPainter &p, QPointF at, double radius, int strength = 170);
    // A marble vein: a wandering hairline with a soft halo, from `from` heading down.
    static void vein(QPainter &p, QPointF from, double length, const QColor &colour, QRandomGenerator &rnd);
    // Darker corners, as a lens sees a room.
    static void vignette(QPainter &p);
    static QTransform wallTransform(const TDemoView &v, Side side);
    static QSizeF wallSize(const TDemoView &v, Side side);
};
