/*
 * Lays out each room kind in room metres through a TDemoView and relies on painter's order for
 * depth, since nothing sorts the shapes. The shell and its window come first, then fittings on the
 * walls, then furniture roughly from the back wall towards the camera, and, where a room has one,
 * the hanging lamp last so its glow lies over everything. draw seeds one QRandomGenerator from the
 * room and variant and passes it down, so every helper that draws from it advances the same
 * sequence. Local helpers turn wall-relative metres into the centimetre coordinates of a wall
 * transform and draw cabinet fronts.
 */
#include "DemoRooms.h"
#include "DemoFurniture.h"
#include "DemoSurfaces.h"
#include "DemoView.h"
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>

namespace {

using Side = TDemoSurfaces::Side;
using Style = TDemoPainter::Style;
using F = TDemoFurniture;
using S = TDemoSurfaces;
using V = QVector3D;

// A rectangle on a wall, given in room metres: the left/right walls by depth,
// the back wall by x; heights from the floor.
QRectF onSide(const TDemoView &v, double a0, double a1, double y0, double y1)
{
    // Side walls are laid out so that x = 0 falls at depth D: depth a lands at x = D - 100a cm,
    // and height y at H - 100y cm down from the top edge. In a 4 m deep, 2.8 m high room, depths
    // 1.5..3.1 and heights 0.75..2.25 give x 90..250 and y 55..205.
    const double H = v.height() * 100, D = v.depth() * 100;
    return QRectF(D - a1 * 100, H - y1 * 100, (a1 - a0) * 100, (y1 - y0) * 100);
}
QRectF onBack(const TDemoView &v, double x0, double x1, double y0, double y1)
{
    // The back wall's x = 0 is room x = -halfWidth, so centred room x shifts by the half width:
    // with a 2.1 m half width, x -0.55..0.55 becomes 155..265 cm.
    const double H = v.height() * 100, W = v.halfWidth() * 100;
    return QRectF(W + x0 * 100, H - y1 * 100, (x1 - x0) * 100, (y1 - y0) * 100);
}

QColor worktopFor(const TDemoLook &l)
{
    // The worktop contrasts with the units. Fronts lighter than 170 on QColor's 0..255 lightness
    // scale get a dark grey top, and darker fronts get an off-white one.
    return l.scheme.furniture.lightness() > 170 ? QColor(70, 70, 72) : QColor(238, 236, 230);
}

// Door fronts with handles on a block's face.
void fronts(QPainter &p, const TDemoView &v, double x0, double x1, double yTop, double yBottom, double z, int doors,
            const QColor &c, bool drawers = false)
{
    // Draws in the front face's own centimetres, with h measured from yTop down to yBottom, so
    // callers pass the top edge first. Each door is inset 1.5 cm, which leaves a 3 cm gap between
    // neighbours.
    p.save();
    p.setTransform(v.front(x0, x1, yTop, z), true);
    const double w = (x1 - x0) * 100, h = (yTop - yBottom) * 100;
    p.setPen(QPen(c.darker(150), 1));
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < doors; ++i)
        p.drawRect(QRectF(i * w / doors + 1.5, 1.5, w / doors - 3, h - 3));
    // With drawers, a line crosses each front 30% of the way down, splitting a shallow drawer from
    // the door below it.
    if (drawers)
        for (int i = 0; i < doors; ++i)
            p.drawLine(QPointF(i * w / doors + 1.5, h * 0.3), QPointF((i + 1) * w / doors - 1.5, h * 0.3));
    p.setPen(QPen(QColor(150, 150, 150), 2));
    for (int i = 0; i < doors; ++i) {
        // Handles alternate sides: even doors put theirs 6 cm in from their right edge and odd
        // doors 6 cm in from their left, so each pair of doors shows its handles at their shared
        // seam.
        const double hx = i * w / doors + (i % 2 ? 6 : w / doors - 6);
        p.drawLine(QPointF(hx, h * (drawers ? 0.12 : 0.1)), QPointF(hx, h * (drawers ? 0.2 : 0.3)));
    }
    p.restore();
}

} // namespace

void TDemoRooms::draw(QPainter &p, const TDemoLook &l, TDemoPainter::Room room, int variant)
{
    using Room = TDemoPainter::Room;
    // The seed mixes variant and room with two primes, so different rooms and variants start from
    // different seeds and the same pair always repeats its picture. For example, variant 2 of
    // Bedroom (enum 1) seeds 2·7919 + 104729 + 17 = 120584.
    QRandomGenerator rnd(static_cast<quint32>(variant * 7919 + static_cast<int>(room) * 104729 + 17));
    // The first draw picks one of three sideways camera offsets. Every later draw by the room
    // routines and the surface helpers follows it, so adding or removing a single draw changes
    // everything painted after it.
    const double cams[] = {-0.3, 0.05, 0.3};
    const TDemoView v(cams[rnd.bounded(3)], 2.1, 2.8, 4.0);
    switch (room) {
    case Room::Living: living(p, v, l, rnd); break;
    case Room::Bedroom: bedroom(p, v, l, rnd); break;
    case Room::Kitchen: kitchen(p, v, l, rnd); break;
    case Room::Dining: dining(p, v, l, rnd); break;
    case Room::Bath: bath(p, v, l, rnd); break;
    case Room::Study: study(p, v, l, rnd); break;
    case Room::Entrance: entrance(p, v, l, rnd); break;
    case Room::Balcony: balcony(p, v, l, rnd); break;
    }
    // The vignette goes on last so it darkens the furniture and the lamp glow along with the
    // walls.
    S::vignette(p);
}

void TDemoRooms::shell(QPainter &p, const TDemoView &v, const TDemoLook &l, QRandomGenerator &rnd, bool leftWindow)
{
    S::shell(p, v, l, rnd);
    if (leftWindow) {
        // The window goes on after the walls so it covers their finish. Its depth range 1.5..3.1
        // is passed again to the daylight so the patch on the floor lines up with the opening.
        S::window(p, v.leftWall(), onSide(v, 1.5, 3.1, 0.75, 2.25), l, true);
        S::daylight(p, v, 1.5, 3.1);
        // The far side of the room lies further from the window.
        p.save();
        p.setTransform(v.backWall(), true);
        const QSizeF back = S::wallSize(v, Side::Back);
        // The gradient runs across the back wall's full width, from a faint warm tint at x = 0,
        // the side nearer the left-wall window, to a faint shade at the far edge.
        QLinearGradient fall(0, 0, back.width(), 0);
        fall.setColorAt(0, QColor(255, 250, 235, 40));
        fall.setColorAt(1, QColor(0, 0, 0, 22));
        p.setPen(Qt::NoPen);
        p.setBrush(fall);
        p.drawRect(QRectF(QPointF(0, 0), back));
        p.restore();
    }
}

void TDemoRooms::living(QPainter &p, const TDemoView &v, const TDemoLook &l, QRandomGenerator &rnd)
{
    shell(p, v, l, rnd, true);
    const double D = v.depth();
    F::picture(p, v.backWall(), onBack(v, -0.55, 0.55, 1.3, 1.85), l);
    // The manor's living room gathers round a fireplace instead of a television.
    if (l.scheme.style == Style::European && l.scheme.look == 1)
        F::fireplace(p, v, l, 1.5, 2.9);
    else
        F::tvWall(p, v, l, 1.3, 3.1);
    // The rug goes down before the sofa and coffee table so they stand on it rather than under it.
    F::rug(p, v, l, -1.3, 1.1, 1.2, 3.0);
    F::plant(p, v, -1.8, D - 0.3, 1.3);
    F::sofa(p, v, l, -1.25, 1.15, D - 0.05);
    F::coffeeTable(p, v, l, -0.6, 0.45, 1.85, 2.45);
    if (l.plants)
        F::plant(p, v, 1.2, 1.1, 1.0);
    if (l.scheme.style == Style::Chinese || l.scheme.style == Style::European)
        F::armchair(p, v, l, -1.35, 1.55);
    S::lamp(p, v, l, -0.1, 2.2, 2.2);
}

void TDemoRooms::bedroom(QPainter &p, const TDemoView &v, const TDemoLook &l, QRandomGenerator &rnd)
{
    shell(p, v, l, rnd, true);
    F::picture(p, v.backWall(), onBack(v, -0.45, 0.45, 1.5, 1.95), l);
    // A dresser with a round mirror on the right wall.
    F::mirror(p, v.rightWall(), onSide(v, 1.75, 2.25, 1.05, 1.55), l, F::MirrorShape::Round);
    // The dresser is a plain box of the look's wood against the right wall, 80 cm high, spanning
    // depths 1.5..2.5 under the mirror. Its shadow is drawn first so the box covers it.
    v.shadow(p, 1.62, 2.1, 1.5, 2.5, 0.8);
    v.box(p, V(1.62, 0.05, 1.5), V(2.1, 0.8, 2.5), l.wood);
    F::rug(p, v, l, -1.2, 1.2, 0.9, 2.2);
    // The bedside tables are drawn before the bed, which is then painted over them.
    F::bedsideTable(p, v, l, -1.45, -0.97);
    F::bedsideTable(p, v, l, 0.97, 1.45);
    F::bed(p, v, l, 0.8);
    if (l.plants)
        F::plant(p, v, -1.7, 1.0, 1.0);
    S::lamp(p, v, l, 0, 2.3, 2.0);
}

void TDemoRooms::kitchen(QPainter &p, const TDemoView &v, const TDemoLook &l, QRandomGenerator &rnd)
{
    shell(p, v, l, rnd, false);
    const double D = v.depth(), W = v.halfWidth();
    const QColor unit = l.scheme.furniture, top = worktopFor(l);
    // Splashback tiles and the window over the sink.
    p.save();
    p.setTransform(v.backWall(), true);
    const QRectF splash = onBack(v, -W, W, 0.9, 1.45);
    p.setPen(QPen(l.scheme.accent.lighter(150).darker(115), 0.8));
    p.setBrush(l.scheme.accent.lighter(170));
    // Tiles are 15 by 7.5 cm in the back wall's centimetres. Every row starts 7.5 cm left of the
    // splash and odd rows shift back by 7.5, which gives a half-tile bond with no gap at the left
    // edge.
    for (double x = splash.left(); x < splash.right(); x += 15)
        for (double y = splash.top(); y < splash.bottom(); y += 7.5)
            p.drawRect(QRectF(x + (int((y - splash.top()) / 7.5) % 2) * 7.5 - 7.5, y, 15, 7.5));
    p.restore();
    S::window(p, v.backWall(), onBack(v, -0.6, 0.35, 1.3, 2.15), l, false);
    // Wall units, the hood and the fridge.
    v.box(p, V(-1.4, 1.5, D - 0.35), V(-0.75, 2.25, D), unit);
    fronts(p, v, -1.4, -0.75, 1.5, 2.25, D - 0.35, 2, unit);
    // This unit runs all the way to the side wall, and the hood drawn after it covers its middle.
    // Fronts therefore go only on the two parts that stay visible, 0.55..0.95 and 1.55..W.
    v.box(p, V(0.55, 1.5, D - 0.35), V(W, 2.25, D), unit);
    fronts(p, v, 0.55, 0.95, 2.25, 1.5, D - 0.35, 1, unit);
    v.box(p, V(0.95, 1.62, D - 0.5), V(1.55, 1.72, D), QColor(175, 180, 185)); // hood
    v.box(p, V(1.12, 1.72, D - 0.25), V(1.38, 2.3, D), QColor(175, 180, 185));
    fronts(p, v, 1.55, W, 2.25, 1.5, D - 0.35, 1, unit);
    // The fridge is 65 cm deep and 2 m tall at the left end. Its fronts use the drawer flag to
    // draw a divide 30% of the way down.
    v.box(p, V(-W, 0, D - 0.65), V(-1.4, 2.0, D), QColor(215, 218, 220)); // fridge
    fronts(p, v, -W, -1.4, 2.0, 0, D - 0.65, 1, QColor(215, 218, 220), true);
    // The right-hand run and the back run with their worktops.
    v.box(p, V(W - 0.6, 0.1, 1.4), V(W, 0.86, D - 0.6), unit);
    v.box(p, V(W - 0.63, 0.86, 1.37), V(W, 0.9, D - 0.6), top);
    p.save();
    p.setTransform(v.side(W - 0.6, 1.4, D - 0.6, 0.86), true);
    p.setPen(QPen(unit.darker(150), 1));
    p.setBrush(Qt::NoBrush);
    // Doors are 46 by 72 cm on a 50 cm pitch along the run's side, filling the 76 cm body height
    // less 4 cm. The +1 absorbs rounding, and the 40 lets a last door reach up to 10 cm past the
    // end. For D = 4 the run is 200 cm long and gets four doors, at 0, 50, 100 and 150.
    for (double u = 0; u + 40 <= (D - 2.0) * 100 + 1; u += 50)
        p.drawRect(QRectF(u + 2, 2, 46, 72));
    p.restore();
    // The back run spans from the fridge to the right wall with six drawer-and-door fronts. Its
    // worktop is drawn after the fronts and sits 3 cm further forward, so it overhangs them.
    v.box(p, V(-1.4, 0.1, D - 0.6), V(W, 0.86, D), unit);
    fronts(p, v, -1.4, W, 0.86, 0.1, D - 0.6, 6, unit, true);
    v.box(p, V(-1.4, 0.86, D - 0.63), V(W, 0.9, D), top);
    // Hob under the hood, sink under the window.
    p.save();
    // The hob's top-face transform spans 60 by 53 cm. The black plate sits 2 cm in from the edges,
    // and the four 8 cm rings sit at 16 and 42 cm across and 14 and 38 cm deep.
    p.setTransform(v.top(0.95, 1.55, 0.9, D - 0.58, D - 0.05), true);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(25, 25, 28));
    p.drawRect(QRectF(2, 2, 56, 49));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(200, 60, 40), 1.5));
    for (double cx : {16.0, 42.0})
        for (double cy : {14.0, 38.0})
            p.drawEllipse(QPointF(cx, cy), 8, 8);
    p.restore();
    p.save();
    // The sink lies under the window: an 80 by 43 cm area holding a 72 by 36 cm basin.
    p.setTransform(v.top(-0.55, 0.25, 0.9, D - 0.55, D - 0.12), true);
    p.setPen(QPen(QColor(140, 145, 150), 1));
    p.setBrush(QColor(190, 195, 200));
    p.drawRoundedRect(QRectF(4, 4, 72, 36), 4, 4);
    p.restore();
    const QPointF tap = v.at(-0.15, 0.9, D - 0.08);
    // The tap is drawn in screen pixels at the back wall's scale, so its 28 cm upright and its
    // spout, bending 14 cm out and 6 cm down, stay in proportion to the room.
    const double s = v.scale(D) / 100;
    p.setPen(QPen(QColor(170, 175, 180), 3 * s));
    p.drawLine(tap, tap - QPointF(0, 28 * s));
    p.drawLine(tap - QPointF(0, 28 * s), tap - QPointF(-14 * s, 22 * s));
    // An island with stools in the middle of the room.
    v.shadow(p, -1.0, 0.7, 1.4, 2.1, 1);
    v.box(p, V(-0.95, 0.08, 1.45), V(0.65, 0.86, 2.05), unit);
    v.box(p, V(-1.0, 0.86, 1.4), V(0.7, 0.92, 2.1), top);
    fronts(p, v, -0.95, 0.65, 0.86, 0.08, 1.45, 4, unit);
    for (double x : {-0.6, 0.3}) {
        v.shadow(p, x - 0.2, x + 0.2, 0.95, 1.25, 0.6);
        v.box(p, V(x - 0.03, 0, 1.08), V(x + 0.03, 0.64, 1.12), QColor(60, 60, 60), false);
        v.box(p, V(x - 0.19, 0.64, 0.93), V(x + 0.19, 0.7, 1.27), l.scheme.accent);
    }
    // The lamp hangs at depth 1.75, over the middle of the island's 1.4..2.1 span.
    S::lamp(p, v, l, -0.15, 1.8, 1.75);
}

void TDemoRooms::dining(QPainter &p, const TDemoView &v, const TDemoLook &l, QRandomGenerator &rnd)
{
    shell(p, v, l, rnd, true);
    const double D = v.depth();
    F::picture(p, v.backWall(), onBack(v, -0.6, 0.6, 1.35, 1.95), l);
    F::sideboard(p, v, l, -1.0, 1.0, 0.82);
    F::plant(p, v, 1.6, D - 0.4, 1.2);
    // Chairs behind the table face the camera; those in front turn their backs to it.
    for (double x : {-0.45, 0.45})
        F::chair(p, v, l, x, 2.85, true);
    F::chair(p, v, l, -1.18, 2.2, true);
    F::chair(p, v, l, 1.18, 2.2, true);
    // The table goes on after the far and end chairs so it hides their lower parts. It comes
    // before the plates and the near pair of chairs, which must cover it.
    F::table(p, v, l, -0.9, 0.9, 1.75, 2.6, 0.75);
    // Plates and a centrepiece.
    for (double x : {-0.45, 0.45})
        for (double z : {1.95, 2.4}) {
            // Each plate is centred 5 mm above the 75 cm table top and sized in centimetres times
            // the pixels per centimetre at its own depth. The 26 by 8 cm ellipse is flattened so
            // the plate reads as lying flat.
            const QPointF c = v.at(x, 0.755, z);
            const double s = v.scale(z) / 100;
            p.setPen(QPen(QColor(200, 200, 200), 1));
            p.setBrush(QColor(252, 252, 250));
            p.drawEllipse(c, 13 * s, 4 * s);
        }
    v.box(p, V(-0.08, 0.75, 2.1), V(0.08, 0.92, 2.25), l.scheme.accent);
    for (double x : {-0.45, 0.45})
        F::chair(p, v, l, x, 1.45, false);
    // The lamp hangs over the table's centre depth, 2.175 rounded down.
    S::lamp(p, v, l, 0, 1.65, 2.17);
}

void TDemoRooms::bath(QPainter &p, const TDemoView &v, const TDemoLook &l, QRandomGenerator &rnd)
{
    // Tiled walls and a tiled floor whatever the style's floor is elsewhere.
    TDemoLook b = l;
    // The changes are made on a copy so the caller's look is left untouched. Plank and concrete
    // floors become terracotta for the country style and tiles for every other style.
    if (b.floor == TDemoLook::FloorLook::Planks || b.floor == TDemoLook::FloorLook::Concrete)
        b.floor = l.scheme.style == Style::Country ? TDemoLook::FloorLook::Terracotta : TDemoLook::FloorLook::Tiles;
    // The ceiling is forced flat. The surfaces follow the shell's order (ceiling, walls, floor),
    // but here the walls are tiled instead of taking the style's finish and skirting.
    b.ceiling = TDemoLook::Ceiling::Flat;
    S::ceiling(p, v, b);
    for (Side side : {Side::Back, Side::Left, Side::Right}) {
        const QSizeF size = S::wallSize(v, side);
        p.save();
        p.setTransform(S::wallTransform(v, side), true);
        // Modern and Country tiles are fixed light colours; every other style takes the wall
        // colour a shade darker.
        const QColor tile = l.scheme.style == Style::Modern    ? QColor(225, 226, 226)
                            : l.scheme.style == Style::Country ? QColor(245, 245, 240)
                                                               : l.scheme.wall.darker(104);
        // Tiles and mosaic as one fill each and one path of joints: far cheaper
        // than a stroked rectangle per tile under the wall's perspective.
        p.setPen(Qt::NoPen);
        // The side walls are shaded as the shell shades its walls, the left one darker than the
        // right.
        p.setBrush(side == Side::Back ? tile : tile.darker(side == Side::Left ? 112 : 106));
        p.drawRect(QRectF(QPointF(0, 0), size));
        p.setBrush(l.scheme.accent.lighter(130));
        // Wall coordinates run down from the ceiling, so the band sits at y 150..165 cm; in a 2.8
        // m room that is 1.15 to 1.30 m above the floor.
        p.drawRect(QRectF(0, 150, size.width(), 15)); // a band of mosaic in the accent colour
        QPainterPath joints, mosaic;
        // The joints mark 30 by 60 cm tiles, and the mosaic path cuts the band into 5 cm squares.
        for (double x = 30; x < size.width(); x += 30) {
            joints.moveTo(x, 0);
            joints.lineTo(x, size.height());
        }
        for (double y = 60; y < size.height(); y += 60) {
            joints.moveTo(0, y);
            joints.lineTo(size.width(), y);
        }
        for (double x = 5; x < size.width(); x += 5) {
            mosaic.moveTo(x, 150);
            mosaic.lineTo(x, 165);
        }
        for (double y = 150; y <= 165; y += 5) {
            mosaic.moveTo(0, y);
            mosaic.lineTo(size.width(), y);
        }
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(tile.darker(118), 0.8));
        p.drawPath(joints);
        p.setPen(QPen(l.scheme.accent.darker(105), 0.6));
        p.drawPath(mosaic);
        p.restore();
    }
    // The floor takes the adjusted copy. In this room no draw from the generator comes before it
    // except the camera pick.
    S::floor(p, v, b, rnd);
    const double D = v.depth(), W = v.halfWidth();
    // Other than the plain style, a window in the style's manner over the bath.
    if (l.scheme.style != Style::Modern)
        S::window(p, v.backWall(), onBack(v, -1.7, -0.6, 1.3, 2.2), l, false);
    // Bath along the back wall.
    v.shadow(p, -W, 0.1, D - 0.8, D, 0.6);
    // The bath fills the corner from the left wall to x 0.1 and 80 cm out from the back wall, 56
    // cm high. The water is drawn on its top face as a rounded pool inset 10 cm from the rim.
    v.box(p, V(-W, 0, D - 0.8), V(0.1, 0.56, D), QColor(248, 248, 246));
    p.save();
    p.setTransform(v.top(-W, 0.1, 0.56, D - 0.8, D), true);
    p.setPen(Qt::NoPen);
    QLinearGradient water(0, 0, 0, 80);
    water.setColorAt(0, QColor(215, 235, 242));
    water.setColorAt(1, QColor(175, 210, 225));
    p.setBrush(water);
    p.drawRoundedRect(QRectF(10, 10, 200, 60), 28, 28);
    p.restore();
    v.box(p, V(-0.9, 0.45, D - 0.85), V(-0.5, 0.6, D - 0.78), l.scheme.accent); // towel over the edge
    F::rug(p, v, l, -1.4, -0.4, 2.5, 3.05);
    const QPointF spout = v.at(-0.9, 0.75, D);
    p.setPen(QPen(QColor(180, 185, 190), 4));
    p.drawLine(spout, spout + QPointF(0, 14));
    // Shower corner behind glass.
    const QPointF head = v.at(1.55, 2.0, D - 0.05);
    p.setPen(QPen(QColor(170, 175, 180), 3));
    p.drawLine(v.at(1.55, 1.1, D), v.at(1.55, 2.05, D));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(170, 175, 180));
    p.drawEllipse(head, 16, 5);
    // The glass is drawn after the pipe and head so its translucent fill tints them. A front pane
    // stands 1 m out from the back wall, running from x 0.95 to the right wall, and a side pane
    // runs along x 0.95 back to the wall.
    QPolygonF glass({v.at(0.95, 0.05, D - 1.0), v.at(W, 0.05, D - 1.0), v.at(W, 2.0, D - 1.0), v.at(0.95, 2.0, D - 1.0)});
    p.setPen(QPen(QColor(160, 165, 170), 2));
    p.setBrush(QColor(205, 230, 240, 70));
    p.drawPolygon(glass);
    QPolygonF sideGlass({v.at(0.95, 0.05, D - 1.0), v.at(0.95, 0.05, D), v.at(0.95, 2.0, D), v.at(0.95, 2.0, D - 1.0)});
    p.drawPolygon(sideGlass);
    // Vanity, basin and mirror on the left wall, lit from above.
    // The mirror's shape follows the style.
    if (l.scheme.style == Style::Chinese)
        F::mirror(p, v.leftWall(), onSide(v, 1.45, 2.35, 1.0, 1.9), l, F::MirrorShape::Round);
    else
        F::mirror(p, v.leftWall(), onSide(v, 1.3, 2.5, 1.05, 1.9), l,
                  l.scheme.style == Style::European ? F::MirrorShape::Arched : F::MirrorShape::Rect);
    // The vanity hangs 25 cm off the floor, 55 cm out from the left wall along depths 1.3..2.5,
    // under the mirror. Its top overhangs the body by 2 cm on each side and carries the basin.
    v.shadow(p, -W, -W + 0.55, 1.3, 2.5, 0.7);
    v.box(p, V(-W, 0.25, 1.3), V(-W + 0.55, 0.82, 2.5), l.wood);
    v.box(p, V(-W, 0.82, 1.28), V(-W + 0.57, 0.86, 2.52), QColor(240, 238, 235));
    p.save();
    // The basin is drawn on the top's own 55 by 60 cm face as a 38 by 44 cm oval.
    p.setTransform(v.top(-W, -W + 0.55, 0.86, 1.6, 2.2), true);
    p.setPen(QPen(QColor(190, 190, 190), 1));
    p.setBrush(QColor(250, 250, 250));
    p.drawEllipse(QRectF(8, 8, 38, 44));
    p.restore();
    // A towel on a rail.
    v.box(p, V(W - 0.05, 0.9, 1.1), V(W, 1.5, 1.6), l.scheme.accent);
    if (l.plants)
        F::plant(p, v, W - 0.3, 1.0, 0.9);
    if (l.scheme.style != Style::Modern)
        S::lamp(p, v, l, -0.6, 2.25, 2.2);
}

void TDemoRooms::study(QPainter &p, const TDemoView &v, const TDemoLook &l, QRandomGenerator &rnd)
{
    shell(p, v, l, rnd, true);
    const double D = v.depth();
    // The bookcase takes the shared generator, so any draws it makes follow those of the shell.
    F::bookcase(p, v, l, -1.9, 0.9, rnd);
    F::picture(p, v.backWall(), onBack(v, 1.15, 1.85, 1.3, 1.8), l);
    F::plant(p, v, 1.6, D - 0.4, 1.4);
    F::rug(p, v, l, -1.0, 1.0, 1.0, 2.6);
    // Desk with a lamp, a laptop and books, the chair in front turned away.
    F::table(p, v, l, -0.75, 0.75, 1.9, 2.55, 0.76);
    F::tableLamp(p, v, l, 0.5, 0.76, 2.35);
    // The laptop is a 40 by 25 cm base, 2 cm thick, on the 76 cm desk top. Its screen is a quad
    // rising 27 cm from the base's back edge and leaning 5 cm back.
    v.box(p, V(-0.25, 0.76, 2.1), V(0.15, 0.78, 2.35), QColor(70, 70, 75));
    QPolygonF screen({v.at(-0.25, 0.78, 2.35), v.at(0.15, 0.78, 2.35), v.at(0.15, 1.05, 2.4), v.at(-0.25, 1.05, 2.4)});
    p.setPen(QPen(QColor(40, 40, 45), 1));
    p.setBrush(QColor(110, 150, 190));
    p.drawPolygon(screen);
    // Two stacked books; the upper one is inset 2 cm on every side.
    v.box(p, V(-0.65, 0.76, 2.15), V(-0.4, 0.84, 2.4), QColor(170, 55, 45));
    v.box(p, V(-0.63, 0.84, 2.17), V(-0.42, 0.89, 2.38), QColor(50, 80, 135));
    // The chair stands at z 1.55, in front of the desk, and is drawn after it: stem, crossbar foot
    // and seat, then the back on its near side at z - 0.28..z - 0.2. That placement is what makes
    // the chair read as turned away.
    const double x = 0, z = 1.55;
    v.shadow(p, x - 0.3, x + 0.3, z - 0.3, z + 0.3, 0.6);
    v.box(p, V(x - 0.03, 0, z - 0.03), V(x + 0.03, 0.45, z + 0.03), QColor(50, 50, 50), false);
    v.box(p, V(x - 0.3, 0.02, z - 0.03), V(x + 0.3, 0.06, z + 0.03), QColor(50, 50, 50), false);
    v.box(p, V(x - 0.25, 0.45, z - 0.22), V(x + 0.25, 0.52, z + 0.25), l.fabric.darker(105));
    // The back is wood for the Chinese style or any rattan look, and near-black otherwise.
    v.box(p, V(x - 0.24, 0.6, z - 0.28), V(x + 0.24, 1.08, z - 0.2),
          l.scheme.style == Style::Chinese || l.rattan ? l.wood : QColor(45, 45, 48));
    S::lamp(p, v, l, 0, 2.25, 2.2);
}

void TDemoRooms::entrance(QPainter &p, const TDemoView &v, const TDemoLook &l, QRandomGenerator &rnd)
{
    shell(p, v, l, rnd, false);
    const double D = v.depth(), W = v.halfWidth();
    // The front door in the back wall, beside the shoe cabinet.
    p.save();
    p.setTransform(v.backWall(), true);
    // The door spans x 0.6..1.5 and runs 2.15 m up from the floor, framed by an 8 cm pen in a
    // darkened trim colour.
    const QRectF door = onBack(v, 0.6, 1.5, 0, 2.15);
    p.setPen(QPen(l.scheme.trim.darker(110), 8));
    p.setBrush(l.wood);
    p.drawRect(door);
    p.setPen(QPen(l.wood.darker(130), 2));
    p.setBrush(Qt::NoBrush);
    // Wall coordinates grow downward, so the upper panel spans 14..95 cm from the door's top and
    // the lower one 110..201 cm. The handle starts in the gap, at 105 cm.
    p.drawRect(door.adjusted(14, 14, -14, -120));
    p.drawRect(door.adjusted(14, 110, -14, -14));
    p.setPen(QPen(QColor(200, 180, 120), 3));
    p.drawLine(QPointF(door.left() + 12, door.top() + 105), QPointF(door.left() + 12, door.top() + 125));
    // The open shelf of the cabinet, lit from above.
    S::litRecess(p, onBack(v, -W, 0.3, 0.9, 1.25), l.scheme.wall.darker(115));
    p.restore();
    // The shoe cabinet: tall doors above, low doors below, a gap for slippers.
    const QColor unit = l.scheme.style == Style::Modern ? l.scheme.furniture.lighter(108) : l.wood;
    v.shadow(p, -W, 0.3, D - 0.38, D, 0.7);
    // The upper and lower blocks each get five doors over the same width, so their seams line up.
    v.box(p, V(-W, 1.25, D - 0.38), V(0.3, 2.45, D), unit);
    fronts(p, v, -W, 0.3, 2.45, 1.25, D - 0.38, 5, unit);
    v.box(p, V(-W, 0.2, D - 0.38), V(0.3, 0.9, D), unit);
    fronts(p, v, -W, 0.3, 0.9, 0.2, D - 0.38, 5, unit);
    // A vase and a bowl stand on the lower block's top, at 0.9 m.
    v.box(p, V(-0.9, 0.9, D - 0.25), V(-0.78, 1.12, D - 0.13), l.scheme.accent);
    const QPointF bowl = v.at(-0.3, 0.92, D - 0.2);
    const double s = v.scale(D) / 100;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(240, 238, 230));
    // drawChord takes angles in sixteenths of a degree. Starting at 180 and sweeping 180
    // counter-clockwise keeps the lower half of the ellipse, a bowl 28 by 18 cm at the back wall's
    // scale.
    p.drawChord(QRectF(bowl.x() - 14 * s, bowl.y() - 12 * s, 28 * s, 18 * s), 180 * 16, 180 * 16);
    // A full-length mirror and a bench on the left wall.
    F::mirror(p, v.leftWall(), onSide(v, 1.5, 2.3, 0.55, 2.05), l, F::MirrorShape::Rect);
    v.shadow(p, -W, -W + 0.4, 1.5, 2.3, 0.7);
    // The bench is 40 cm deep along the left wall below the mirror, in lighter wood when the look
    // has rattan. An accent cushion 7 cm thick lies on top.
    v.box(p, V(-W, 0.0, 1.5), V(-W + 0.4, 0.45, 2.3), l.rattan ? l.wood.lighter(115) : l.wood);
    v.box(p, V(-W, 0.45, 1.55), V(-W + 0.38, 0.52, 2.25), l.scheme.accent.lighter(115));
    // A runner to the door and a pair of shoes on it.
    F::rug(p, v, l, -0.2, 1.0, 0.6, 3.5);
    for (double x : {0.55, 0.7})
        v.box(p, V(x, 0, 2.6), V(x + 0.1, 0.09, 2.86), QColor(60, 45, 40));
    if (l.plants)
        F::plant(p, v, 1.75, D - 0.4, 1.2);
    S::lamp(p, v, l, 0, 2.3, 2.0);
}

void TDemoRooms::balcony(QPainter &p, const TDemoView &v, const TDemoLook &l, QRandomGenerator &rnd)
{
    // The changes are made on a copy, so the plank floor and its warm colour apply to this room
    // only. The shell gets no side window because the whole back wall becomes glass.
    TDemoLook b = l;
    b.floor = TDemoLook::FloorLook::Planks;
    b.scheme.floor = QColor(170, 125, 85);
    shell(p, v, b, rnd, false);
    const double W = v.halfWidth(), D = v.depth();
    // Glass from wall to wall: the sky and the town beyond a railing.
    p.save();
    p.setTransform(v.backWall(), true);
    // The glass leaves 5 cm at each side wall and at the floor, and rises to 2.6 m.
    const QRectF glass = onBack(v, -W + 0.05, W - 0.05, 0.05, 2.6);
    QLinearGradient sky(glass.topLeft(), glass.bottomLeft());
    sky.setColorAt(0, QColor(120, 175, 235));
    sky.setColorAt(1, QColor(225, 240, 250));
    p.setPen(Qt::NoPen);
    p.setBrush(sky);
    p.drawRect(glass);
    p.setBrush(QColor(175, 190, 205));
    // Seven buildings on a 62 cm pitch, each 30..59 cm wide and 40..119 cm tall above a 90 cm base
    // that reaches down to the glass bottom. Each building takes two draws, made after the
    // shell's.
    for (int i = 0; i < 7; ++i) {
        const double bw = 30 + rnd.bounded(30), bh = 40 + rnd.bounded(80);
        p.drawRect(QRectF(glass.left() + i * 62, glass.bottom() - 90 - bh, bw, bh + 90));
    }
    p.setBrush(QColor(110, 155, 100));
    for (int i = 0; i < 9; ++i)
        p.drawEllipse(QPointF(glass.left() + i * 52, glass.bottom() - 85), 34, 22);
    p.setPen(QPen(l.scheme.trim.darker(115), 4));
    p.setBrush(Qt::NoBrush);
    // The mullions divide the glass into four panes. The +1 lets the loop still reach the right
    // edge despite accumulated rounding, so five lines are drawn.
    for (double x = glass.left(); x <= glass.right() + 1; x += glass.width() / 4)
        p.drawLine(QPointF(x, glass.top()), QPointF(x, glass.bottom()));
    p.setPen(QPen(QColor(90, 90, 95), 3));
    // The handrail runs 105 cm above the glass bottom, with balusters every 12 cm below it.
    p.drawLine(QPointF(glass.left(), glass.bottom() - 105), QPointF(glass.right(), glass.bottom() - 105));
    for (double x = glass.left(); x < glass.right(); x += 12)
        p.drawLine(QPointF(x, glass.bottom() - 105), QPointF(x, glass.bottom()));
    p.restore();
    // Light floods in from the whole back wall.
    const QPointF c = v.at(0, 0, D - 1.0);
    // The glow is centred on the floor 1 m in from the glass.
    S::glow(p, c, 260, 60);
    F::plant(p, v, -1.75, D - 0.35, 1.5);
    F::plant(p, v, 1.75, D - 0.35, 1.2);
    F::rug(p, v, l, -0.9, 0.9, 1.2, 2.8);
    F::armchair(p, v, l, -0.85, 2.6);
    F::armchair(p, v, l, 0.85, 2.6);
    // The side table is a single stem with an oval top of 64 by 18 cm at its own depth's scale,
    // and a cup set off its centre.
    const QPointF top = v.at(0, 0.5, 1.9);
    const double s = v.scale(1.9) / 100;
    v.shadow(p, -0.3, 0.3, 1.6, 2.2, 0.7);
    v.box(p, V(-0.03, 0, 1.87), V(0.03, 0.48, 1.93), l.wood.darker(120), false);
    p.setPen(QPen(l.wood.darker(130), 1));
    p.setBrush(l.wood);
    p.drawEllipse(top, 32 * s, 9 * s);
    p.setBrush(QColor(250, 250, 250));
    p.drawEllipse(top - QPointF(8 * s, 4 * s), 5 * s, 3 * s);
    F::plant(p, v, 1.5, 1.0, 0.9);
}
