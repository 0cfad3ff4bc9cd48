/*
 * Paints a close-up of one wall feature for a highlight kind. draw seeds a random generator from
 * kind and variant, picks a camera offset, paints the room shell through TDemoSurfaces, hands the
 * painter, view and look to one feature function and ends with a vignette. Each feature function
 * mixes two coordinate systems: flat work on the back wall in its own centimetres, through back()
 * and v.backWall() inside save/restore, and boxes and points in metres through the TDemoView.
 * Every random choice comes from the single generator passed down, so the call order fixes the
 * picture for a given kind and variant.
 */
#include "DemoCloseups.h"
#include "DemoFurniture.h"
#include "DemoSurfaces.h"
#include "DemoView.h"
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>

namespace {

using H = TDemoPainter::Highlight;
using Side = TDemoSurfaces::Side;
using Style = TDemoPainter::Style;
using S = TDemoSurfaces;
using F = TDemoFurniture;
using V = QVector3D;

// The back wall's own centimetres: across from the left, down from the ceiling.
constexpr double kHalf = 1.75, kHeight = 2.7, kDepth = 1.0;
// kW and kH are the back wall's size in centimetres, 350 × 270.
constexpr double kW = kHalf * 200, kH = kHeight * 100;
// Converts a rectangle in metres (x from -kHalf to kHalf, y as height above the floor) into
// back-wall centimetres; back(-0.95, 0.95, 0.35, 2.45) gives left 80, top 25, width 190, height
// 210.
QRectF back(double x0, double x1, double y0, double y1) { return QRectF(x0 * 100 + kHalf * 100, kH - y1 * 100, (x1 - x0) * 100, (y1 - y0) * 100); }

// A strip of hidden light: a bright line fading into the surface below it.
void lightLine(QPainter &p, QRectF r, bool downwards = true)
{
    // The gradient runs down the rectangle; downwards puts the bright end at the top, otherwise at
    // the bottom so the light fades upwards.
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(downwards ? 0 : 1, QColor(255, 236, 185, 230));
    g.setColorAt(downwards ? 1 : 0, QColor(255, 236, 185, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRect(r);
}

// Doors in the style's manner, drawn flat in a face's own centimetres.
void styledDoors(QPainter &p, QRectF r, int n, const TDemoLook &l, const QColor &c)
{
    // Splits r into n equal doors, each inset by one unit on every side so a gap shows between
    // neighbours.
    const double w = r.width() / n;
    for (int i = 0; i < n; ++i) {
        const QRectF d(r.left() + i * w + 1, r.top() + 1, w - 2, r.height() - 2);
        p.setPen(QPen(c.darker(140), 1));
        p.setBrush(c);
        p.drawRect(d);
        switch (l.scheme.style) {
        case Style::Chinese: {
            // A lattice panel in the door's upper part, inset 6 at the sides and 8 at the top and
            // ending 45% of the door's height above the bottom, crossed by a 6-unit grid.
            const QRectF in = d.adjusted(6, 8, -6, -d.height() * 0.45);
            p.setPen(QPen(c.darker(150), 1.5));
            p.setBrush(c.lighter(125));
            p.drawRect(in);
            for (double x = in.left() + 6; x < in.right(); x += 6)
                p.drawLine(QPointF(x, in.top()), QPointF(x, in.bottom()));
            for (double y = in.top() + 6; y < in.bottom(); y += 6)
                p.drawLine(QPointF(in.left(), y), QPointF(in.right(), y));
            break;
        }
        case Style::European:
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(c.lighter(125), 2));
            p.drawRect(d.adjusted(6, 8, -6, -8));
            p.setPen(QPen(c.darker(125), 1));
            p.drawRect(d.adjusted(8, 10, -8, -10));
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(205, 170, 90));
            // Handles sit at the right edge of even doors and the left edge of odd ones, so each
            // pair meets with its handles in the middle.
            p.drawEllipse(QPointF(i % 2 ? d.left() + 6 : d.right() - 6, d.center().y()), 2.2, 2.2);
            break;
        case Style::Country:
            p.setPen(QPen(c.darker(125), 1));
            // Vertical boarding every 6 units, stopping 4 short of top and bottom.
            for (double x = d.left() + 6; x < d.right(); x += 6)
                p.drawLine(QPointF(x, d.top() + 4), QPointF(x, d.bottom() - 4));
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(60, 50, 45));
            p.drawEllipse(QPointF(i % 2 ? d.left() + 6 : d.right() - 6, d.center().y()), 2, 2);
            break;
        case Style::Modern:
            p.setPen(QPen(QColor(120, 120, 120), 2));
            // A 20-unit bar handle, placed by the same even/odd rule.
            p.drawLine(QPointF(i % 2 ? d.left() + 4 : d.right() - 4, d.center().y() - 10),
                       QPointF(i % 2 ? d.left() + 4 : d.right() - 4, d.center().y() + 10));
            break;
        }
    }
}

void tvWall(QPainter &p, const TDemoView &v, const TDemoLook &l, QRandomGenerator &rnd)
{
    // The wall finish follows the style: Modern look 2 gives brick and other Modern looks paint,
    // Chinese gets lattice, European panels, and any other style wainscot.
    const TDemoLook::Wall feature = l.scheme.style == Style::Modern    ? (l.scheme.look == 2 ? TDemoLook::Wall::Brick : TDemoLook::Wall::Paint)
                                    : l.scheme.style == Style::Chinese ? TDemoLook::Wall::Lattice
                                    : l.scheme.style == Style::European ? TDemoLook::Wall::Panels
                                                                        : TDemoLook::Wall::Wainscot;
    // Finishes the whole back wall first; finish is given the wall transform itself, so it runs
    // outside the save below.
    S::finish(p, v.backWall(), QRectF(0, 0, kW, kH), l, feature, rnd);
    p.save();
    p.setTransform(v.backWall(), true);
    // The slab behind the set: stone for the classic styles, wood slats for the rest.
    const QRectF slab = back(-0.95, 0.95, 0.35, 2.45);
    p.setPen(Qt::NoPen);
    // Stone for European and for Modern look 0; every other case gets the slats.
    if (l.scheme.style == Style::European || (l.scheme.style == Style::Modern && l.scheme.look == 0)) {
        p.setBrush(QColor(236, 232, 226));
        p.drawRect(slab);
        p.save();
        p.setClipRect(slab, Qt::IntersectClip);
        // Seven veins start at random points within the slab's 190-unit width and its upper 100
        // units; the clip keeps their 150-unit length inside the slab.
        for (int i = 0; i < 7; ++i) {
            const int x = rnd.bounded(190);
            const int y = rnd.bounded(100);
            S::vein(p, QPointF(slab.left() + x, slab.top() + y), 150, QColor(150, 140, 130), rnd);
        }
        p.restore();
        if (l.moulding) {
            p.setPen(QPen(l.scheme.trim, 5));
            p.drawRect(slab.adjusted(4, 4, -4, -4));
        }
    } else {
        // Modern look 2 gets dark grey slats to go with its brick; the rest use the look's wood.
        const QColor wood = l.scheme.style == Style::Modern && l.scheme.look == 2 ? QColor(60, 60, 62) : l.wood;
        p.setBrush(wood);
        p.drawRect(slab);
        p.setBrush(wood.darker(122));
        // Darker slats 3.5 wide every 11 units, starting 5 in.
        for (double x = slab.left() + 5; x < slab.right(); x += 11)
            p.drawRect(QRectF(x, slab.top(), 3.5, slab.height()));
    }
    // The screen, lit around its edges.
    const QRectF screen = back(-0.68, 0.68, 1.0, 1.76);
    // The glow goes first so the screen covers its middle and only the edges stay lit.
    S::glow(p, screen.center(), 115, 70);
    QLinearGradient glass(screen.topLeft(), screen.bottomRight());
    glass.setColorAt(0, QColor(70, 80, 95));
    glass.setColorAt(0.45, QColor(25, 28, 34));
    glass.setColorAt(1, QColor(12, 12, 15));
    p.setPen(QPen(QColor(15, 15, 18), 2));
    p.setBrush(glass);
    p.drawRect(screen);
    // A lowered ceiling band with its cove light.
    p.setPen(Qt::NoPen);
    p.setBrush(l.scheme.wall.lighter(112));
    // An 18 cm band across the top, with a 30 cm cove light fading down from it.
    p.drawRect(QRectF(0, 0, kW, 18));
    lightLine(p, QRectF(0, 18, kW, 30));
    // The wall transform is dropped before the cabinet, because box() and at() take metres in the
    // view's own space.
    p.restore();
    // A floating cabinet, lit underneath.
    const QColor unit = l.scheme.style == Style::Modern ? l.scheme.furniture : l.wood;
    S::glow(p, v.at(0, 0.05, kDepth - 0.2), 180, 90);
    // The cabinet floats 0.22 m above the floor and is 0.4 m deep; its front is mapped to 260 × 33
    // units, so styledDoors draws four doors 65 wide.
    v.box(p, V(-1.3, 0.22, kDepth - 0.4), V(1.3, 0.55, kDepth), unit);
    p.save();
    p.setTransform(v.front(-1.3, 1.3, 0.55, kDepth - 0.4), true);
    styledDoors(p, QRectF(0, 0, 260, 33), 4, l, unit);
    p.restore();
    F::plant(p, v, 1.45, kDepth - 0.3, 1.3);
    v.box(p, V(-0.9, 0.55, kDepth - 0.3), V(-0.7, 0.8, kDepth - 0.15), l.scheme.accent);
}

void entrance(QPainter &p, const TDemoView &v, const TDemoLook &l, QRandomGenerator &)
{
    // Modern uses a slightly lighter furniture colour for the cabinet, other styles the look's
    // wood.
    const QColor unit = l.scheme.style == Style::Modern ? l.scheme.furniture.lighter(105) : l.wood;
    // A full-length mirror on the left.
    F::mirror(p, v.backWall(), back(-1.6, -0.95, 0.15, 2.1), l,
              l.window == TDemoLook::Window::Arched ? F::MirrorShape::Arched : F::MirrorShape::Rect);
    // The shoe cabinet: tall doors, a lit open shelf, a gap with shoes below.
    const double x0 = -0.8, x1 = 1.75, zf = kDepth - 0.38;
    // Two boxes leave a gap from 0.9 to 1.2 m for the lit shelf, and the floor up to 0.25 m open
    // for shoes.
    S::glow(p, v.at(0.5, 0.02, kDepth - 0.2), 150, 80);
    v.box(p, V(x0, 1.2, zf), V(x1, 2.45, kDepth), unit);
    v.box(p, V(x0, 0.25, zf), V(x1, 0.9, kDepth), unit);
    // Each pair is (bottom, top) in metres; the face is mapped at the top height and sized in
    // centimetres, 255 × 125 for the upper part and 255 × 65 for the lower.
    for (const auto &part : {std::pair{1.2, 2.45}, std::pair{0.25, 0.9}}) {
        p.save();
        p.setTransform(v.front(x0, x1, part.second, zf), true);
        styledDoors(p, QRectF(0, 0, (x1 - x0) * 100, (part.second - part.first) * 100), 4, l, unit);
        p.restore();
    }
    p.save();
    p.setTransform(v.backWall(), true);
    // The shelf is a lit recess painted on the back wall in the gap between the two parts.
    S::litRecess(p, back(x0, x1, 0.9, 1.2), unit.darker(115));
    p.restore();
    // A bowl for the keys and a vase on the shelf, shoes under the cabinet.
    v.box(p, V(0.1, 0.9, kDepth - 0.25), V(0.22, 1.12, kDepth - 0.13), l.scheme.accent);
    const QPointF bowl = v.at(0.8, 0.92, kDepth - 0.2);
    p.setBrush(QColor(240, 238, 230));
    // Qt angles are in sixteenths of a degree; starting at 180° and sweeping 180° gives the lower
    // half of the ellipse, the bowl's outline.
    p.drawChord(QRectF(bowl.x() - 20, bowl.y() - 16, 40, 24), 180 * 16, 180 * 16);
    // Four shoes under the lower part, each 0.1 m wide.
    for (double x : {-0.5, -0.2, 0.6, 0.9})
        v.box(p, V(x, 0, kDepth - 0.3), V(x + 0.1, 0.1, kDepth - 0.05), QColor(60, 45, 40));
    // A bench to sit on.
    v.shadow(p, -1.55, -0.95, 0.2, 0.6, 0.8);
    v.box(p, V(-1.55, 0, 0.2), V(-0.95, 0.45, 0.6), l.rattan ? l.wood.lighter(115) : l.wood);
    // With rattan, the bench's 60 × 45 front gets a weave inset 3 units.
    if (l.rattan)
        F::weave(p, v.front(-1.55, -0.95, 0.45, 0.2), QRectF(3, 3, 54, 39), l.wood.lighter(115));
    v.box(p, V(-1.5, 0.45, 0.25), V(-1.0, 0.52, 0.55), l.scheme.accent.lighter(120));
}

void wineCabinet(QPainter &p, const TDemoView &v, const TDemoLook &l, QRandomGenerator &rnd)
{
    const QColor unit = l.wood;
    // One box 3.2 m wide, 2.5 m tall and 0.4 m deep; its front maps to 320 × 250 units.
    const double zf = kDepth - 0.4;
    v.box(p, V(-1.6, 0, zf), V(1.6, 2.5, kDepth), unit);
    p.save();
    p.setTransform(v.front(-1.6, 1.6, 2.5, zf), true);
    // Closed doors at both sides, a lit rack of bottles in the middle.
    styledDoors(p, QRectF(0, 0, 90, 250), 2, l, unit);
    styledDoors(p, QRectF(230, 0, 90, 250), 2, l, unit);
    const QRectF rack(92, 4, 136, 242);
    S::litRecess(p, rack, unit.darker(150));
    // Glasses hanging at the top.
    p.setPen(QPen(QColor(235, 240, 245, 220), 1.2));
    p.setBrush(QColor(235, 240, 245, 90));
    // A glass hangs every 16 units along the rack's top.
    for (double x = rack.left() + 12; x < rack.right() - 6; x += 16) {
        p.drawLine(QPointF(x, rack.top() + 6), QPointF(x, rack.top() + 16));
        p.drawChord(QRectF(x - 6, rack.top() + 14, 12, 16), 0, 180 * 16);
    }
    // Bottles lying in a diamond grid.
    const QColor glass[] = {QColor(70, 20, 25), QColor(40, 60, 35), QColor(90, 30, 30)};
    p.setPen(QPen(unit.darker(170), 1.5));
    // Rows every 16 units, from 45 below the top to 70 above the bottom; int(y) / 16 % 2 shifts
    // alternate rows by 8, which staggers the bottles into a diamond grid. Each bottle takes one
    // random draw for its colour.
    for (double y = rack.top() + 45; y < rack.bottom() - 70; y += 16)
        for (double x = rack.left() + 10 + (int(y) / 16 % 2) * 8; x < rack.right() - 6; x += 16) {
            p.setBrush(glass[rnd.bounded(3)]);
            p.drawEllipse(QPointF(x, y), 6.5, 6.5);
            p.setBrush(QColor(200, 175, 110));
            p.drawEllipse(QPointF(x, y), 2.2, 2.2);
        }
    // A counter shelf with a decanter.
    p.setPen(Qt::NoPen);
    p.setBrush(unit.lighter(115));
    // The counter sits 64 above the rack's bottom, with the decanter's body and neck standing on
    // it.
    p.drawRect(QRectF(rack.left(), rack.bottom() - 64, rack.width(), 5));
    p.setBrush(QColor(120, 30, 40, 220));
    p.drawEllipse(QRectF(rack.center().x() - 10, rack.bottom() - 90, 20, 26));
    p.drawRect(QRectF(rack.center().x() - 3, rack.bottom() - 104, 6, 16));
    p.restore();
    // Closed doors over units 190–250 are drawn after the rack, so they hide its part below the
    // counter.
    p.save();
    p.setTransform(v.front(-1.6, 1.6, 2.5, zf), true);
    styledDoors(p, QRectF(92, 190, 136, 60), 2, l, unit);
    p.restore();
}

void headboard(QPainter &p, const TDemoView &v, const TDemoLook &l, QRandomGenerator &rnd)
{
    // A lattice look gets a painted wall here instead; other wall finishes stay.
    S::finish(p, v.backWall(), QRectF(0, 0, kW, kH), l, l.wall == TDemoLook::Wall::Lattice ? TDemoLook::Wall::Paint : l.wall, rnd);
    p.save();
    p.setTransform(v.backWall(), true);
    // The padded panel spans the full wall width and is 115 units tall, from 0.4 to 1.55 m.
    const QRectF panel = back(-1.75, 1.75, 0.4, 1.55);
    const QColor fabric = l.scheme.style == Style::Chinese ? QColor(225, 210, 185) : l.fabric.lighter(110);
    // Width 0 is Qt's one-pixel cosmetic pen, so Modern panels get a thin edge while the others
    // get a 6-unit wooden frame.
    p.setPen(QPen(l.wood, l.scheme.style == Style::Modern ? 0 : 6));
    p.setBrush(fabric);
    p.drawRect(panel);
    switch (l.scheme.style) {
    case Style::European:
    case Style::Chinese: {
        // Quilted diamonds with buttons.
        p.setPen(QPen(fabric.darker(118), 1.2));
        // Starting d at minus the panel's height lets the 45° lines reach the left end too; lines
        // run in both directions every 22 units.
        for (double d = -panel.height(); d < panel.width(); d += 22) {
            p.drawLine(QPointF(panel.left() + d, panel.bottom()), QPointF(panel.left() + d + panel.height(), panel.top()));
            p.drawLine(QPointF(panel.left() + d, panel.top()), QPointF(panel.left() + d + panel.height(), panel.bottom()));
        }
        p.setPen(Qt::NoPen);
        p.setBrush(fabric.darker(145));
        for (double y = panel.top() + 11; y < panel.bottom(); y += 22)
            for (double x = panel.left() + 11 + (int((y - panel.top()) / 22) % 2) * 11; x < panel.right(); x += 22)
                p.drawEllipse(QPointF(x, y), 1.6, 1.6);
        break;
    }
    default:
        // Soft vertical channels.
        for (double x = panel.left(); x < panel.right(); x += 25) {
            QLinearGradient ch(QPointF(x, 0), QPointF(x + 25, 0));
            ch.setColorAt(0, fabric.darker(112));
            ch.setColorAt(0.5, fabric.lighter(106));
            ch.setColorAt(1, fabric.darker(112));
            p.setPen(Qt::NoPen);
            p.setBrush(ch);
            p.drawRect(QRectF(x, panel.top(), 25, panel.height()));
        }
        break;
    }
    // The strip just above the panel is bright at its bottom, so the light fades upwards from the
    // panel's top.
    lightLine(p, QRectF(panel.left(), panel.top() - 22, panel.width(), 22), false);
    p.restore();
    // Pendants either side, the bed's top with its pillows.
    for (double x : {-1.45, 1.45}) {
        v.box(p, V(x - 0.2, 0, kDepth - 0.45), V(x + 0.2, 0.5, kDepth), l.wood);
        S::lamp(p, v, l, x, 1.05, kDepth - 0.25);
    }
    // The bed, then two pillows each with a smaller accent cushion in front, then a throw across
    // the foot.
    v.box(p, V(-1.05, 0.1, 0.0), V(1.05, 0.5, kDepth - 0.05), l.fabric.lighter(135));
    for (double x : {-0.95, 0.05}) {
        v.box(p, V(x, 0.5, kDepth - 0.45), V(x + 0.9, 0.75, kDepth - 0.12), QColor(252, 252, 250));
        v.box(p, V(x + 0.15, 0.5, kDepth - 0.55), V(x + 0.75, 0.68, kDepth - 0.42), l.scheme.accent.lighter(115));
    }
    v.box(p, V(-1.07, 0.46, -0.2), V(1.07, 0.58, 0.35), l.scheme.accent);
}

void bathNiche(QPainter &p, const TDemoView &v, const TDemoLook &l, QRandomGenerator &rnd)
{
    p.save();
    p.setTransform(v.backWall(), true);
    // Large stone-look tiles, mosaic for the country styles, marble for the classic ones.
    const QColor tile = l.scheme.style == Style::Modern     ? QColor(188, 184, 176)
                        : l.scheme.style == Style::European ? QColor(236, 230, 218)
                        : l.scheme.style == Style::Chinese  ? QColor(200, 190, 172)
                                                            : QColor(238, 238, 232);
    const bool mosaic = l.scheme.style == Style::Country;
    // Tiles are 45 units square, or 10 for Country's mosaic.
    const double tw = mosaic ? 10 : 45, th = mosaic ? 10 : 45;
    p.setPen(QPen(tile.darker(mosaic ? 112 : 125), mosaic ? 0.8 : 1));
    for (double y = 0; y < kH; y += th)
        for (double x = 0; x < kW; x += tw) {
            // Each tile gets a random shade from 4% darker to 4% lighter. Mosaic tiles also have a
            // 1 in 7 chance of the accent colour; because of the && short-circuit, only mosaic
            // tiles take that second draw.
            const int d = int(rnd.bounded(9)) - 4;
            p.setBrush(mosaic && rnd.bounded(7) == 0 ? l.scheme.accent.lighter(150)
                                                     : (d > 0 ? tile.lighter(100 + d) : tile.darker(100 - d)));
            p.drawRect(QRectF(x, y, tw, th));
        }
    if (l.scheme.style == Style::European) {
        for (int i = 0; i < 6; ++i) {
            const int x = rnd.bounded(int(kW));
            const int y = rnd.bounded(int(kH / 2));
            // Veins only in the upper half of the wall.
            S::vein(p, QPointF(x, y), 160, tile.darker(150), rnd);
        }
    }
    // The niche: a recess lit from its top, bottles on its floor.
    const QRectF niche = back(-0.75, 0.55, 0.95, 1.55);
    p.setPen(Qt::NoPen);
    p.setBrush(tile.darker(170));
    p.drawRect(niche.adjusted(-3, -3, 3, 3)); // the reveal in shadow
    S::litRecess(p, niche, tile.darker(140));
    lightLine(p, QRectF(niche.left(), niche.top(), niche.width(), 14));
    p.setBrush(tile.lighter(110));
    p.drawRect(QRectF(niche.left(), niche.center().y() + 2, niche.width(), 3)); // a glass shelf
    p.setPen(Qt::NoPen);
    const QColor bottles[] = {QColor(250, 250, 250), l.scheme.accent, QColor(120, 170, 160), QColor(230, 200, 150)};
    // Five bottles 24 units apart, alternating 18 and 26 tall and cycling through the four
    // colours; the last ends at 127, inside the niche's 130.
    for (int i = 0; i < 5; ++i) {
        const double bh = 18 + i % 2 * 8;
        p.setBrush(bottles[i % 4]);
        p.drawRoundedRect(QRectF(niche.left() + 16 + i * 24, niche.bottom() - bh, 15, bh), 3, 3);
    }
    p.setBrush(QColor(250, 250, 248));
    p.drawRoundedRect(QRectF(niche.left() + 20, niche.center().y() - 14, 50, 16), 4, 4); // folded towels
    p.setBrush(l.scheme.accent.lighter(120));
    p.drawRoundedRect(QRectF(niche.left() + 76, niche.center().y() - 12, 40, 14), 4, 4);
    // The shower: a rail, a mixer and a rain head.
    p.setPen(QPen(QColor(175, 180, 186), 3));
    const QRectF mix = back(1.0, 1.2, 1.05, 1.15);
    // The rail runs from the mixer's top to 10 units below the ceiling.
    p.drawLine(QPointF(mix.center().x(), mix.top()), QPointF(mix.center().x(), 10));
    p.setBrush(QColor(190, 195, 200));
    p.drawRoundedRect(mix, 3, 3);
    // The head, arm, water and glass are placed in metres, so the wall transform ends here.
    p.restore();
    const QPointF head = v.at(1.1, 2.25, kDepth - 0.3);
    p.setPen(QPen(QColor(175, 180, 186), 3));
    p.drawLine(v.at(1.1, 2.4, kDepth), v.at(1.1, 2.4, kDepth - 0.3));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(185, 190, 196));
    p.drawEllipse(head, 28, 8);
    // Water falling, and the glass screen.
    p.setPen(QPen(QColor(200, 225, 240, 110), 1));
    for (int i = 0; i < 14; ++i) {
        const double dx = (i - 7) * 3.5;
        // Fourteen streams start from -24.5 to 21 units around the head, spread to 1.6 times that
        // offset, with lengths cycling 210, 230, 250.
        p.drawLine(head + QPointF(dx, 6), head + QPointF(dx * 1.6, 210 + (i % 3) * 20));
    }
    // The glass screen stands in the plane x = 0.6 m, from depth 0.2 to the wall and 2.05 m high.
    QPolygonF glass({v.at(0.6, 0.02, 0.2), v.at(0.6, 0.02, kDepth), v.at(0.6, 2.05, kDepth), v.at(0.6, 2.05, 0.2)});
    p.setPen(QPen(QColor(160, 166, 172), 2));
    p.setBrush(QColor(210, 232, 242, 60));
    p.drawPolygon(glass);
    // The linear drain along the floor.
    v.box(p, V(-1.2, 0, kDepth - 0.15), V(1.2, 0.015, kDepth - 0.1), QColor(150, 155, 160), false);
}

void balcony(QPainter &p, const TDemoView &v, const TDemoLook &l, QRandomGenerator &rnd)
{
    p.save();
    p.setTransform(v.backWall(), true);
    // The whole back wall becomes glass showing the outside.
    const QRectF glass(0, 0, kW, kH);
    QLinearGradient sky(glass.topLeft(), glass.bottomLeft());
    sky.setColorAt(0, QColor(115, 170, 232));
    sky.setColorAt(1, QColor(230, 242, 250));
    p.setPen(Qt::NoPen);
    p.setBrush(sky);
    p.drawRect(glass);
    p.setBrush(QColor(255, 255, 255, 200));
    // Four random clouds near the top.
    for (int i = 0; i < 4; ++i) {
        const int x = rnd.bounded(280);
        const int y = rnd.bounded(50);
        p.drawEllipse(QPointF(40 + x, 20 + y), 30, 9);
    }
    p.setBrush(QColor(170, 188, 205));
    // Nine buildings every 40 units, each 22 to 35 wide and rising 40 to 109 units above the
    // 100-unit band at the bottom.
    for (int i = 0; i < 9; ++i) {
        const double bh = 40 + rnd.bounded(70);
        p.drawRect(QRectF(i * 40, kH - 100 - bh, 22 + rnd.bounded(14), bh + 100));
    }
    p.setBrush(QColor(105, 150, 95));
    for (int i = 0; i < 12; ++i)
        p.drawEllipse(QPointF(i * 32, kH - 95), 26, 18);
    // A rail 105 units above the floor, with balusters every 10.
    p.setPen(QPen(QColor(80, 80, 85), 3));
    p.drawLine(QPointF(0, kH - 105), QPointF(kW, kH - 105));
    for (double x = 0; x < kW; x += 10)
        p.drawLine(QPointF(x, kH - 105), QPointF(x, kH));
    p.setPen(QPen(l.scheme.trim.darker(110), 5));
    // Mullions at thirds of the width, both edges included.
    for (double x = 0; x <= kW; x += kW / 3)
        p.drawLine(QPointF(x, 0), QPointF(x, kH));
    p.restore();
    S::glow(p, v.at(0, 0.3, kDepth), 320, 60);
    F::plant(p, v, -1.45, kDepth - 0.25, 1.7);
    F::plant(p, v, 1.5, kDepth - 0.3, 1.3);
    F::armchair(p, v, l, -0.75, 0.85);
    F::armchair(p, v, l, 0.8, 0.85);
    const QPointF top = v.at(0, 0.5, 0.3);
    // The top and cup radii are multiplied by v.scale(0.3) / 100, tying their size to the view at
    // the depth of the stand.
    const double s = v.scale(0.3) / 100;
    v.box(p, V(-0.03, 0, 0.27), V(0.03, 0.48, 0.33), l.wood.darker(120), false);
    p.setPen(QPen(l.wood.darker(130), 1));
    p.setBrush(l.wood);
    p.drawEllipse(top, 30 * s, 8 * s);
    p.setBrush(QColor(250, 250, 250));
    p.drawEllipse(top - QPointF(6 * s, 3 * s), 5 * s, 3 * s);
}

} // namespace

void TDemoCloseups::draw(QPainter &p, const TDemoLook &l, TDemoPainter::Highlight kind, int variant)
{
    // The seed depends only on variant and kind, so the same pair always gives the same picture;
    // variant 2 of kind 1 seeds 1044.
    QRandomGenerator rnd(static_cast<quint32>(variant * 31 + static_cast<int>(kind) * 977 + 5));
    const double cams[] = {-0.2, 0, 0.2};
    // The first random draw picks one of the three cams values as the view's first argument.
    const TDemoView v(cams[rnd.bounded(3)], kHalf, kHeight, kDepth, 1.3);
    // The shell is drawn from a copy, so the floor changes below affect only the room; the
    // features get the original look.
    TDemoLook shell = l;
    if (kind == H::Balcony) {
        shell.floor = TDemoLook::FloorLook::Planks;
        shell.scheme.floor = QColor(170, 125, 85);
    }
    // A bath niche never shows planks; a plank floor becomes tiles.
    if (kind == H::BathNiche && shell.floor == TDemoLook::FloorLook::Planks)
        shell.floor = TDemoLook::FloorLook::Tiles;
    S::shell(p, v, shell, rnd);
    switch (kind) {
    case H::TvWall: tvWall(p, v, l, rnd); break;
    case H::Entrance: entrance(p, v, l, rnd); break;
    case H::WineCabinet: wineCabinet(p, v, l, rnd); break;
    case H::Headboard: headboard(p, v, l, rnd); break;
    case H::BathNiche: bathNiche(p, v, l, rnd); break;
    case H::Balcony: balcony(p, v, l, rnd); break;
    }
    // The vignette goes last, over both the shell and the feature.
    S::vignette(p);
}
