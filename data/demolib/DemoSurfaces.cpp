/*
 * Paints the room shell and its light. The surface routines compose a plane's transform from the
 * view onto the painter, so they draw in centimetres on that plane, with walls measured down from
 * the ceiling, and restore the painter when done; lamps, glows and the vignette work in screen
 * pixels. shell lays down the ceiling, the three walls and the floor in that order, each later
 * layer covering earlier seams. Floors, brick walls and veins take their randomness from the
 * caller's generator, so the number of draws each pattern makes decides the values every later
 * drawing sees.
 */
#include "DemoSurfaces.h"
#include "DemoView.h"
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRandomGenerator>
#include <cmath>

namespace {

using Wall = TDemoLook::Wall;

QColor vary(const QColor &c, QRandomGenerator &rnd, int spread)
{
    // d is uniform in -spread..spread; positive values lighten by d percent and negative ones
    // darken. For example, spread 9 and a draw of 5 give d = -4, so the result is darker(104).
    // Each call takes one draw.
    const int d = int(rnd.bounded(2 * spread + 1)) - spread;
    return d >= 0 ? c.lighter(100 + d) : c.darker(100 - d);
}

// A wooden grid of square openings, the latticework of Chinese screens.
void lattice(QPainter &p, QRectF r, const QColor &wood)
{
    p.setPen(Qt::NoPen);
    p.setBrush(wood);
    const double bar = 3;
    // The frame is an 8 cm ring, because the path's default odd-even fill leaves the inner
    // rectangle as a hole.
    QPainterPath frame;
    frame.addRect(r);
    frame.addRect(r.adjusted(8, 8, -8, -8));
    p.drawPath(frame);
    const QRectF in = r.adjusted(8, 8, -8, -8);
    const double cell = 16;
    // Bars are 3 cm wide, every 16 cm, and stop once within 2 cm of the far side so that none lies
    // against the frame.
    for (double x = in.left() + cell; x < in.right() - 2; x += cell)
        p.drawRect(QRectF(x - bar / 2, in.top(), bar, in.height()));
    for (double y = in.top() + cell; y < in.bottom() - 2; y += cell)
        p.drawRect(QRectF(in.left(), y - bar / 2, in.width(), bar));
    // A square motif in the middle of the panel, as the classic patterns have.
    const QRectF mid(in.center().x() - 24, in.center().y() - 24, 48, 48);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(wood, 4));
    p.drawRect(mid);
    p.drawEllipse(mid.adjusted(10, 10, -10, -10));
}

// A raised moulding frame: a light edge and a shadowed edge.
void moulding(QPainter &p, QRectF r, const QColor &wall)
{
    // The dark copy is offset down and to the right, and the light one is drawn over it, so the
    // frame seems lit from the upper left.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(wall.darker(125), 2.5));
    p.drawRect(r.translated(1.2, 1.5));
    p.setPen(QPen(wall.lighter(125), 2.5));
    p.drawRect(r);
}

void flower(QPainter &p, QPointF c, double r, const QColor &petal, const QColor &heart)
{
    p.setBrush(petal);
    // Five petals 72 degrees apart, each at distance r from the centre and 0.7 r in radius,
    // overlap around a heart of 0.5 r.
    for (int i = 0; i < 5; ++i) {
        const double a = i * 2 * M_PI / 5;
        p.drawEllipse(QPointF(c.x() + r * std::cos(a), c.y() + r * std::sin(a)), r * 0.7, r * 0.7);
    }
    p.setBrush(heart);
    p.drawEllipse(c, r * 0.5, r * 0.5);
}

} // namespace

QTransform TDemoSurfaces::wallTransform(const TDemoView &v, Side side)
{
    switch (side) {
    case Side::Back: return v.backWall();
    case Side::Left: return v.leftWall();
    case Side::Right: return v.rightWall();
    }
    // Reached only for a value outside the three sides; the identity transform then leaves the
    // caller's coordinates as they are.
    return {};
}

QSizeF TDemoSurfaces::wallSize(const TDemoView &v, Side side)
{
    // Sizes are in centimetres: the back wall spans twice the half width, each side wall spans the
    // depth, and all share the room's height.
    const double w = side == Side::Back ? v.halfWidth() * 200 : v.depth() * 100;
    return {w, v.height() * 100};
}

void TDemoSurfaces::shell(QPainter &p, const TDemoView &v, const TDemoLook &l, QRandomGenerator &rnd)
{
    // The order decides which surface lies on top at each antialiased seam: each later surface,
    // ending with the floor, covers the earlier ones.
    ceiling(p, v, l);
    wall(p, v, l, Side::Back, rnd);
    wall(p, v, l, Side::Left, rnd);
    wall(p, v, l, Side::Right, rnd);
    floor(p, v, l, rnd);
}

void TDemoSurfaces::floor(QPainter &p, const TDemoView &v, const TDemoLook &l, QRandomGenerator &rnd)
{
    using F = TDemoLook::FloorLook;
    const QColor base = l.scheme.floor;
    // W and D are the floor's width and depth in centimetres.
    const double W = v.halfWidth() * 200, D = v.depth() * 100;
    p.save();
    p.setTransform(v.floor(), true);
    // Boards and tiles are filled without outlines over the joint colour: fills
    // cost far less than strokes under a perspective transform.
    p.setPen(Qt::NoPen);
    // The base fill is the joint colour that shows through the gaps left around each board or
    // tile: dark for planks, tiles, marble and concrete, light for terracotta.
    p.setBrush(l.floor == F::Planks ? base.darker(135) : (l.floor == F::Terracotta ? base.lighter(135) : base.darker(128)));
    p.drawRect(QRectF(0, 0, W, D));
    switch (l.floor) {
    case F::Planks: {
        const double board = 20;
        for (double u = 0; u < W; u += board) {
            // Each 20 cm column starts up to 119 cm before the edge, so board ends stagger between
            // columns. Boards of 110..179 cm follow one another until the column passes D.
            double vv = -double(rnd.bounded(120));
            while (vv < D) {
                const double len = 110 + rnd.bounded(70);
                // Each board takes four draws: one for its length, one for its shade and two for
                // its grain, so a deeper floor consumes more draws.
                p.setBrush(vary(base, rnd, 9));
                p.drawRect(QRectF(u + 0.8, vv + 0.8, board - 0.8, len - 0.8));
                p.setBrush(base.darker(112));
                for (int g = 0; g < 2; ++g) {
                    // Grain lines lie 4..15 cm into the board and start 5 cm after the board's
                    // start, clamped at the floor's edge.
                    const double gu = u + 4 + rnd.bounded(12);
                    p.drawRect(QRectF(gu, std::max(0.0, vv + 5), 0.6, len - 10));
                }
                vv += len;
            }
        }
        break;
    }
    case F::Tiles:
    case F::Marble:
    case F::Terracotta: {
        // Tiles are 80 cm, marble slabs 60 cm and terracotta 33 cm. Only the first European
        // treatment lays its marble as a checkerboard.
        const double tile = l.floor == F::Terracotta ? 33 : (l.floor == F::Marble ? 60 : 80);
        const bool checker = l.floor == F::Marble && l.scheme.style == TDemoPainter::Style::European &&
                             l.scheme.look == 0;
        for (double u = 0; u < W; u += tile)
            for (double vv = 0; vv < D; vv += tile) {
                // Dark checker squares skip vary and take no draw, so a checkered floor consumes
                // fewer draws than a plain one of the same size.
                const bool dark = checker && (int(u / tile) + int(vv / tile)) % 2;
                QColor c = dark ? base.darker(190) : vary(base, rnd, l.floor == F::Terracotta ? 12 : 4);
                p.setPen(Qt::NoPen);
                p.setBrush(c);
                // A 1.2 cm gap on the top and left side of each tile lets the joint colour show
                // through.
                p.drawRect(QRectF(u + 1.2, vv + 1.2, tile - 1.2, tile - 1.2));
                if (l.floor == F::Marble) {
                    p.setPen(QPen(dark ? c.lighter(150) : base.darker(135), 0.8));
                    // Drawn one by one: the order of draws within one call is the compiler's.
                    const int x0 = rnd.bounded(int(tile));
                    const int x1 = rnd.bounded(int(tile));
                    const int x2 = rnd.bounded(int(tile));
                    const int x3 = rnd.bounded(int(tile));
                    // The vein runs from the tile's top edge to its bottom through four random x
                    // positions, which costs four draws per marble tile.
                    QPainterPath vein(QPointF(u + x0, vv));
                    vein.cubicTo(QPointF(u + x1, vv + tile * 0.3), QPointF(u + x2, vv + tile * 0.7),
                                 QPointF(u + x3, vv + tile));
                    p.setBrush(Qt::NoBrush);
                    p.drawPath(vein);
                }
            }
        break;
    }
    case F::Concrete:
        // Concrete covers the joint fill with the base colour, then adds forty faint blotches that
        // alternate black and white at alpha 14. Each blotch takes four draws for its position and
        // size.
        p.setBrush(base);
        p.drawRect(QRectF(0, 0, W, D));
        for (int i = 0; i < 40; ++i) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(i % 2 ? 255 : 0, i % 2 ? 255 : 0, i % 2 ? 255 : 0, 14));
            const int x = rnd.bounded(int(W));
            const int y = rnd.bounded(int(D));
            const int rx = 20 + rnd.bounded(60);
            const int ry = 10 + rnd.bounded(30);
            p.drawEllipse(QPointF(x, y), rx, ry);
        }
        p.setPen(QPen(base.darker(125), 1));
        // Joint lines every 150 cm.
        for (double vv = 150; vv < D; vv += 150)
            p.drawLine(QPointF(0, vv), QPointF(W, vv));
        break;
    }
    p.restore();
    // Polished floors mirror the light of the room.
    if (l.floor == F::Tiles || l.floor == F::Marble) {
        // The sheen is drawn in screen pixels after restore, centred on the floor at 45% of the
        // depth. Drawing the round gradient inside an ellipse only 80 px high leaves a flattened
        // band of light.
        const QPointF c = v.at(0, 0, v.depth() * 0.45);
        QRadialGradient g(c, 260);
        g.setColorAt(0, QColor(255, 255, 255, 70));
        g.setColorAt(1, QColor(255, 255, 255, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawEllipse(c, 260, 80);
    }
}

void TDemoSurfaces::ceiling(QPainter &p, const TDemoView &v, const TDemoLook &l)
{
    using C = TDemoLook::Ceiling;
    const double W = v.halfWidth() * 200, D = v.depth() * 100;
    // The ceiling colour is the wall colour made a little lighter.
    const QColor white = l.scheme.wall.lighter(112);
    p.save();
    p.setTransform(v.ceiling(), true);
    p.setPen(Qt::NoPen);
    p.setBrush(white);
    p.drawRect(QRectF(0, 0, W, D));
    switch (l.ceiling) {
    case C::Flat:
        p.setBrush(QColor(255, 255, 245));
        // Downlights sit at quarter steps across the width, in rows at 25% and 65% of the depth.
        for (double u = W / 4; u < W; u += W / 4)
            for (double vv = D * 0.25; vv < D; vv += D * 0.4)
                p.drawEllipse(QPointF(u, vv), 5, 5);
        break;
    case C::Cove: {
        // A dropped border with light hidden along its inner edge.
        const double b = 45;
        // The inner field is inset 45 cm on three sides and left open at v = D. The 6 cm warm
        // strip around it is the hidden light.
        const QRectF in(b, b, W - 2 * b, D);
        p.setBrush(white.darker(104));
        p.drawRect(QRectF(0, 0, W, D));
        p.setBrush(QColor(255, 236, 190));
        p.drawRect(in.adjusted(-6, -6, 6, 0));
        p.setBrush(white.lighter(104));
        p.drawRect(in.adjusted(6, 6, -6, 0));
        p.setBrush(QColor(255, 255, 245));
        // A step of W - b puts one column of downlights in the middle of each side border, at b/2
        // and W - b/2, with rows at 30% and 65% of the depth.
        for (double u = b / 2; u < W; u += W - b)
            for (double vv = D * 0.3; vv < D; vv += D * 0.35)
                p.drawEllipse(QPointF(u, vv), 5, 5);
        break;
    }
    case C::Beams: {
        const QColor wood = l.scheme.style == TDemoPainter::Style::Chinese ? l.wood : l.wood.darker(110);
        // Chinese beams are half as wide and set closer: 8 cm every 55 cm, against 16 cm every 80
        // cm for the other styles.
        const double step = l.scheme.style == TDemoPainter::Style::Chinese ? 55 : 80;
        const double w = l.scheme.style == TDemoPainter::Style::Chinese ? 8 : 16;
        p.setPen(QPen(wood.darker(130), 1));
        p.setBrush(wood);
        for (double vv = step / 2; vv < D; vv += step)
            p.drawRect(QRectF(0, vv, W, w));
        break;
    }
    case C::Coffered: {
        const double cell = 70;
        // Coffers are 70 cm squares with 14 cm ribs, starting from a 20 cm margin. Only whole
        // squares are drawn, so any leftover strip stays plain.
        for (double u = 20; u + cell < W; u += cell + 14)
            for (double vv = 20; vv + cell < D; vv += cell + 14) {
                p.setBrush(white.darker(106));
                p.drawRect(QRectF(u, vv, cell, cell));
                p.setBrush(Qt::NoBrush);
                p.setPen(QPen(l.scheme.trim, 2));
                p.drawRect(QRectF(u + 6, vv + 6, cell - 12, cell - 12));
                p.setPen(Qt::NoPen);
            }
        break;
    }
    }
    // Cornice where the ceiling meets the walls.
    p.setPen(Qt::NoPen);
    // Looks with moulding get a 12 cm cornice in the trim colour; others get a 4 cm line a shade
    // off the ceiling colour. Either way it runs along three edges of the ceiling plane.
    p.setBrush(l.moulding ? l.scheme.trim : white.darker(106));
    const double c = l.moulding ? 12 : 4;
    p.drawRect(QRectF(0, 0, W, c));
    p.drawRect(QRectF(0, 0, c, D));
    p.drawRect(QRectF(W - c, 0, c, D));
    p.restore();
}

void TDemoSurfaces::finish(QPainter &p, const QTransform &t, QRectF a, const TDemoLook &l, TDemoLook::Wall kind,
                           QRandomGenerator &rnd)
{
    const QColor wall = l.scheme.wall;
    p.save();
    p.setTransform(t, true);
    // The clip keeps patterns that start before the area or run past it, such as staggered bricks
    // and damask, inside it. It is intersected with any clip the caller has already set.
    p.setClipRect(a, Qt::IntersectClip);
    p.setPen(Qt::NoPen);
    p.setBrush(wall);
    p.drawRect(a);
    switch (kind) {
    case Wall::Paint: break;
    case Wall::Brick: {
        const QColor brick(150, 78, 55);
        // Mortar goes down first, then bricks of 21.8 by 6.4 cm on a 23 by 7.5 cm pitch, with
        // every other row shifted 11 cm. Each brick takes one draw for its shade.
        p.setBrush(QColor(190, 180, 165));
        p.drawRect(a);
        int row = 0;
        for (double y = a.top(); y < a.bottom(); y += 7.5, ++row)
            for (double x = a.left() - (row % 2) * 11; x < a.right(); x += 23) {
                p.setBrush(vary(brick, rnd, 14));
                p.drawRect(QRectF(x + 0.6, y + 0.6, 21.8, 6.4));
            }
        break;
    }
    case Wall::Lattice: {
        // Wooden lattice screens standing on a plain wall.
        const double pw = 70, gap = 40;
        // Screens are 70 cm wide with 40 cm gaps, starting 25 cm in. A screen is drawn only if it
        // ends at least 10 cm short of the right edge.
        for (double x = a.left() + 25; x + pw <= a.right() - 10; x += pw + gap)
            lattice(p, QRectF(x, a.top() + 30, pw, a.height() - 55), l.wood);
        break;
    }
    case Wall::Damask: {
        p.setBrush(wall.darker(112));
        int row = 0;
        // Rows run one motif past each edge so the clip leaves no bare border. The motifs are
        // pointed ovals 22 cm tall on a 30 cm grid, with odd rows offset by half a step.
        for (double y = a.top(); y < a.bottom() + 30; y += 30, ++row)
            for (double x = a.left() + (row % 2) * 15; x < a.right() + 15; x += 30) {
                QPainterPath d;
                d.moveTo(x, y - 11);
                d.cubicTo(x + 9, y - 6, x + 9, y + 6, x, y + 11);
                d.cubicTo(x - 9, y + 6, x - 9, y - 6, x, y - 11);
                p.drawPath(d);
            }
        break;
    }
    case Wall::Panels: {
        // The dado rail sits 95 cm above the bottom, and the width is split into panels of about
        // 110 cm, at least one. A 420 cm wall gives 3.82, rounded to 4 panels of 105 cm.
        const double dado = a.bottom() - 95;
        p.setPen(QPen(wall.lighter(120), 4));
        p.drawLine(QPointF(a.left(), dado), QPointF(a.right(), dado));
        const double n = std::max(1.0, std::round(a.width() / 110));
        const double w = a.width() / n;
        for (int i = 0; i < n; ++i) {
            // Each panel gets a tall moulded frame above the rail and a short one below it, both
            // inset 14 cm.
            moulding(p, QRectF(a.left() + i * w + 14, a.top() + 35, w - 28, dado - a.top() - 55), wall);
            moulding(p, QRectF(a.left() + i * w + 14, dado + 14, w - 28, a.bottom() - dado - 30), wall);
        }
        break;
    }
    case Wall::Wainscot: {
        const double dado = a.bottom() - 100;
        // European wainscot is wood with moulded panels every 60 cm; the other styles are boarded
        // in the trim colour with a joint every 9 cm.
        const QColor panel = l.scheme.style == TDemoPainter::Style::European ? l.wood : l.scheme.trim;
        p.setBrush(panel);
        p.drawRect(QRectF(a.left(), dado, a.width(), a.bottom() - dado));
        p.setPen(QPen(panel.darker(125), 1.2));
        if (l.scheme.style == TDemoPainter::Style::European) {
            for (double x = a.left() + 10; x + 50 < a.right(); x += 60)
                moulding(p, QRectF(x, dado + 15, 48, 65), panel);
        } else {
            for (double x = a.left(); x < a.right(); x += 9)
                p.drawLine(QPointF(x, dado), QPointF(x, a.bottom()));
        }
        p.setPen(Qt::NoPen);
        p.setBrush(panel.lighter(110));
        // A cap rail 7 cm high starts 5 cm above the panelling's top and laps over it.
        p.drawRect(QRectF(a.left(), dado - 5, a.width(), 7));
        break;
    }
    case Wall::Floral: {
        p.setPen(Qt::NoPen);
        int row = 0;
        // Flowers lie on a 28 by 26 cm grid, with odd rows shifted 14 cm.
        for (double y = a.top() + 8; y < a.bottom(); y += 26, ++row)
            for (double x = a.left() + (row % 2) * 14; x < a.right(); x += 28)
                flower(p, QPointF(x, y), 3.2, l.scheme.accent.lighter(125), QColor(240, 200, 90));
        p.setPen(QPen(QColor(120, 150, 90), 1));
        break;
    }
    case Wall::Stripes:
        p.setBrush(l.scheme.accent.lighter(170));
        // 10 cm stripes on a 24 cm pitch.
        for (double x = a.left(); x < a.right(); x += 24)
            p.drawRect(QRectF(x, a.top(), 10, a.height()));
        break;
    }
    p.restore();
}

void TDemoSurfaces::wall(QPainter &p, const TDemoView &v, const TDemoLook &l, Side side, QRandomGenerator &rnd)
{
    const QSizeF size = wallSize(v, side);
    const QTransform t = wallTransform(v, side);
    TDemoLook::Wall kind = l.wall;
    // The bricks and the screens make a feature of one wall only.
    if (side != Side::Back && (kind == Wall::Brick || kind == Wall::Lattice))
        kind = Wall::Paint;
    // The finish covers the whole wall; the shade and the skirting then go on top of it in the
    // same plane.
    finish(p, t, QRectF(QPointF(0, 0), size), l, kind, rnd);
    p.save();
    p.setTransform(t, true);
    // Side walls lie in the shade; the right one faces the window.
    if (side != Side::Back) {
        QLinearGradient g(0, 0, size.width(), 0);
        // The left wall's shade is stronger at both ends of its gradient than the right's: alpha
        // 28 to 60, against 8 to 35.
        g.setColorAt(0, QColor(0, 0, 0, side == Side::Left ? 28 : 8));
        g.setColorAt(1, QColor(0, 0, 0, side == Side::Left ? 60 : 35));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawRect(QRectF(QPointF(0, 0), size));
    }
    // Skirting.
    p.setPen(Qt::NoPen);
    // Looks with moulding get a 14 cm skirting in the trim colour itself; others get 9 cm a shade
    // darker.
    p.setBrush(l.scheme.trim.darker(l.moulding ? 100 : 108));
    const double sk = l.moulding ? 14 : 9;
    p.drawRect(QRectF(0, size.height() - sk, size.width(), sk));
    p.restore();
}

void TDemoSurfaces::window(QPainter &p, const QTransform &t, QRectF r, const TDemoLook &l, bool curtains)
{
    using Wn = TDemoLook::Window;
    p.save();
    p.setTransform(t, true);
    QPainterPath opening;
    // The arch keeps the rectangle's straight sides up to half a width below the top and closes
    // them with a semicircle whose diameter is the width, so r must be at least half as tall as it
    // is wide.
    if (l.window == Wn::Arched) {
        opening.moveTo(r.left(), r.bottom());
        opening.lineTo(r.left(), r.top() + r.width() / 2);
        opening.arcTo(QRectF(r.left(), r.top(), r.width(), r.width()), 180, -180);
        opening.lineTo(r.right(), r.bottom());
        opening.closeSubpath();
    } else {
        opening.addRect(r);
    }
    QLinearGradient sky(r.topLeft(), r.bottomLeft());
    sky.setColorAt(0, QColor(140, 190, 240));
    sky.setColorAt(0.7, QColor(225, 240, 252));
    sky.setColorAt(1, QColor(200, 225, 200));
    // The opening is stroked with a 6 cm frame and filled with a vertical sky that turns green
    // towards the sill.
    p.setPen(QPen(l.scheme.trim.lighter(105), 6));
    p.setBrush(sky);
    p.drawPath(opening);
    // Far trees on the horizon.
    p.save();
    // The trees are clipped to the opening so they follow an arch too. Six crowns on a fifth-width
    // pitch put the last one on the right edge.
    p.setClipPath(opening, Qt::IntersectClip);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(120, 160, 110));
    for (int i = 0; i < 6; ++i)
        p.drawEllipse(QPointF(r.left() + i * r.width() / 5, r.bottom() - 12), r.width() / 6, 22);
    p.restore();
    p.setBrush(Qt::NoBrush);
    // Lattice windows get wood bars every 13 cm and a heavier wood frame over the trim; the others
    // get a centre mullion and a transom 40% of the way down.
    if (l.window == Wn::Lattice) {
        p.setPen(QPen(l.wood, 2.5));
        for (double x = r.left() + 13; x < r.right(); x += 13)
            p.drawLine(QPointF(x, r.top()), QPointF(x, r.bottom()));
        for (double y = r.top() + 13; y < r.bottom(); y += 13)
            p.drawLine(QPointF(r.left(), y), QPointF(r.right(), y));
        p.setPen(QPen(l.wood, 7));
        p.drawPath(opening);
    } else {
        p.setPen(QPen(l.scheme.trim.lighter(105), 4));
        p.drawLine(QPointF(r.center().x(), r.top()), QPointF(r.center().x(), r.bottom()));
        p.drawLine(QPointF(r.left(), r.top() + r.height() * 0.4), QPointF(r.right(), r.top() + r.height() * 0.4));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(l.scheme.trim.lighter(110));
    p.drawRect(QRectF(r.left() - 8, r.bottom(), r.width() + 16, 6)); // sill
    if (curtains) {
        const QColor c = l.fabric.lighter(115);
        for (int sideIdx = 0; sideIdx < 2; ++sideIdx) {
            // Each curtain is 40 cm wide, overlaps the opening by 2 cm, and hangs from 25 cm above
            // it to 50 cm below it. Seven gradient stops alternate light and dark to suggest
            // folds.
            const QRectF cr = sideIdx == 0 ? QRectF(r.left() - 38, r.top() - 25, 40, r.height() + 75)
                                           : QRectF(r.right() - 2, r.top() - 25, 40, r.height() + 75);
            QLinearGradient folds(cr.topLeft(), cr.topRight());
            for (int k = 0; k <= 6; ++k)
                folds.setColorAt(k / 6.0, k % 2 ? c.darker(118) : c);
            p.setBrush(folds);
            p.drawRect(cr);
        }
        // The rod is drawn after the curtains so it lies across their tops, reaching 50 cm past
        // each side.
        p.setBrush(l.wood.darker(120));
        p.drawRect(QRectF(r.left() - 50, r.top() - 30, r.width() + 100, 5)); // rod
    }
    p.restore();
}

void TDemoSurfaces::daylight(QPainter &p, const TDemoView &v, double z0, double z1)
{
    p.save();
    p.setTransform(v.floor(), true);
    const double D = v.depth() * 100;
    // Depths convert as on the side walls, v = D - 100z. The patch starts at the floor's u = 0
    // edge and slants 60 cm along the depth as it reaches 2 m in, fading out as it goes. For D =
    // 400 and z 1.5..3.1 it spans v 90..250 at u = 0 and 150..310 at its far edge.
    const double v0 = D - z1 * 100, v1 = D - z0 * 100;
    QPolygonF patch({QPointF(0, v0), QPointF(0, v1), QPointF(200, v1 + 60), QPointF(200, v0 + 60)});
    QLinearGradient g(0, 0, 200, 0);
    g.setColorAt(0, QColor(255, 248, 220, 130));
    g.setColorAt(1, QColor(255, 248, 220, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawPolygon(patch);
    p.restore();
}

void TDemoSurfaces::litRecess(QPainter &p, QRectF r, const QColor &inside)
{
    // Drawn in whatever transform the caller has set: warm at the top, fading to the inside
    // colour, as if lit from above.
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, QColor(255, 236, 190));
    g.setColorAt(1, inside);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRect(r);
}

void TDemoSurfaces::glow(QPainter &p, QPointF at, double radius, int strength)
{
    QRadialGradient g(at, radius);
    // strength is the alpha at the centre; it falls to a third at 35% of the radius and to nothing
    // at the rim, so a strength of 150 gives 50 at that ring.
    g.setColorAt(0, QColor(255, 245, 215, strength));
    g.setColorAt(0.35, QColor(255, 240, 200, strength / 3));
    g.setColorAt(1, QColor(255, 240, 200, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(at, radius, radius);
}

void TDemoSurfaces::lamp(QPainter &p, const TDemoView &v, const TDemoLook &l, double x, double y, double z)
{
    using L = TDemoLook::Lamp;
    // The cord runs from the ceiling at the lamp's position down to 12 cm above the given point.
    // The fitting's centre c sits 8 cm above that point, and sizes from here on are centimetres
    // times s, so lamps shrink with depth.
    const QPointF top = v.at(x, v.height(), z), bottom = v.at(x, y, z);
    const double s = v.scale(z) / 100; // pixels per centimetre here
    p.setPen(QPen(QColor(60, 60, 60), std::max(1.0, s * 1.2)));
    p.drawLine(top, bottom - QPointF(0, 12 * s));
    const QPointF c = bottom - QPointF(0, 8 * s);
    // The glow goes down before the fitting so the shade or bulb lies over it. It is centred 2 cm
    // below the given point with a radius of 1.5 m.
    glow(p, c + QPointF(0, 10 * s), 150 * s, 150);
    p.setPen(Qt::NoPen);
    switch (l.lamp) {
    case L::Globe:
        p.setBrush(QColor(255, 252, 240));
        p.drawEllipse(c, 16 * s, 16 * s);
        break;
    case L::Cone: {
        p.setBrush(l.scheme.accent);
        p.drawPolygon(QPolygonF({c + QPointF(-6 * s, -14 * s), c + QPointF(6 * s, -14 * s), c + QPointF(22 * s, 8 * s),
                                 c + QPointF(-22 * s, 8 * s)}));
        p.setBrush(QColor(255, 250, 220));
        p.drawEllipse(c + QPointF(0, 8 * s), 18 * s, 4 * s);
        break;
    }
    case L::Cage:
        p.setBrush(QColor(255, 230, 160));
        p.drawEllipse(c, 8 * s, 11 * s);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(35, 35, 35), std::max(1.0, 1.6 * s)));
        p.drawEllipse(c, 14 * s, 17 * s);
        p.drawLine(c + QPointF(0, -17 * s), c + QPointF(0, 17 * s));
        p.drawEllipse(c, 6 * s, 17 * s);
        break;
    case L::Lantern: {
        // Chinese lanterns get a warmer body, frame bars in the darkened furniture colour and a
        // red tassel; other lanterns are framed in near-black.
        const bool chinese = l.scheme.style == TDemoPainter::Style::Chinese;
        const QRectF body(c.x() - 16 * s, c.y() - 20 * s, 32 * s, 36 * s);
        p.setBrush(chinese ? QColor(255, 225, 170) : QColor(255, 240, 200));
        p.drawRect(body);
        p.setBrush(chinese ? l.scheme.furniture.darker(120) : QColor(40, 40, 40));
        p.drawRect(QRectF(body.left() - 4 * s, body.top() - 5 * s, body.width() + 8 * s, 6 * s));
        p.drawRect(QRectF(body.left() - 4 * s, body.bottom() - 1 * s, body.width() + 8 * s, 6 * s));
        p.drawRect(QRectF(body.left(), body.top(), 3 * s, body.height()));
        p.drawRect(QRectF(body.right() - 3 * s, body.top(), 3 * s, body.height()));
        p.drawRect(QRectF(c.x() - 1.5 * s, body.top(), 3 * s, body.height()));
        if (chinese) {
            p.setBrush(QColor(190, 40, 40));
            p.drawRect(QRectF(c.x() - 2 * s, body.bottom() + 5 * s, 4 * s, 16 * s)); // tassel
        }
        break;
    }
    case L::Chandelier: {
        const QColor gold(200, 165, 80);
        p.setPen(QPen(gold, std::max(1.0, 2 * s)));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(c + QPointF(0, 6 * s), 38 * s, 9 * s);
        p.drawLine(c + QPointF(0, -18 * s), c + QPointF(0, 14 * s));
        p.setPen(Qt::NoPen);
        for (int i = 0; i < 6; ++i) {
            // Six candles stand at 60 degree steps around the 38 by 9 cm ring. Each has a flame 13
            // cm above its base point and a crystal below it.
            const double a = i * M_PI / 3;
            const QPointF at = c + QPointF(38 * s * std::cos(a), 6 * s + 9 * s * std::sin(a));
            p.setBrush(QColor(250, 245, 230));
            p.drawRect(QRectF(at.x() - 2 * s, at.y() - 10 * s, 4 * s, 10 * s));
            p.setBrush(QColor(255, 220, 120));
            p.drawEllipse(at - QPointF(0, 13 * s), 2.5 * s, 4 * s);
            p.setBrush(QColor(220, 235, 245, 200));
            p.drawEllipse(at + QPointF(0, 6 * s), 2 * s, 4 * s); // crystal
        }
        break;
    }
    }
}

void TDemoSurfaces::vein(QPainter &p, QPointF from, double length, const QColor &colour, QRandomGenerator &rnd)
{
    QPainterPath path(from);
    QPointF at = from;
    // A 24-step random walk that starts within half a radian of straight down in the current
    // coordinates. Each step turns by at most about 0.31 radian, and the whole vein costs 25
    // draws.
    double heading = M_PI / 2 + (rnd.bounded(100) - 50) / 100.0;
    const double step = length / 24;
    for (int i = 0; i < 24; ++i) {
        heading += (rnd.bounded(100) - 50) / 160.0;
        at += QPointF(std::cos(heading) * step, std::sin(heading) * step);
        path.lineTo(at);
    }
    QColor halo = colour;
    halo.setAlpha(35);
    QColor line = colour;
    line.setAlpha(120);
    p.setBrush(Qt::NoBrush);
    // The path is stroked twice: a faint halo half a step wide, then a sharper line at least 0.8
    // wide, both round-capped so the segments join smoothly.
    p.setPen(QPen(halo, step * 0.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
    p.setPen(QPen(line, std::max(0.8, step * 0.08), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
}

void TDemoSurfaces::vignette(QPainter &p)
{
    // The picture is clear within 55% of a 560 px radius (308 px) and reaches alpha 80 at 560 px.
    // The corners, 500 px from the centre, get about alpha 61.
    const QPointF c(TDemoPainter::kWidth / 2.0, TDemoPainter::kHeight / 2.0);
    QRadialGradient g(c, 560);
    g.setColorAt(0.55, QColor(0, 0, 0, 0));
    g.setColorAt(1, QColor(0, 0, 0, 80));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRect(QRectF(0, 0, TDemoPainter::kWidth, TDemoPainter::kHeight));
}
