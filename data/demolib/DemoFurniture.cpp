/*
 * Draws furniture and wall decorations into demo room pictures with a QPainter, taking colours and
 * shapes from TDemoLook by style. TDemoView projects room coordinates in metres: x across the
 * room, y up, and z with the front of each piece at the smaller value. Solid parts are boxes from
 * TDemoView::box, laid back to front so nearer parts cover farther ones. Flat detail goes on a
 * face transform from front, side, rightWall or floor, measured in the face's centimetres.
 * Routines that set such a transform or a clip wrap the change in save and restore.
 */
#include "DemoFurniture.h"
#include "DemoSurfaces.h"
#include "DemoView.h"
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>
#include <cmath>

namespace {

using Style = TDemoPainter::Style;
using V = QVector3D;

// With combine set to true, setTransform multiplies t onto the painter's current transform rather
// than replacing it, so callers save first and restore afterwards to undo it.
void onFace(QPainter &p, const QTransform &t) { p.setTransform(t, true); }

// Buttons of a tufted back, in the face's own centimetres.
void tufts(QPainter &p, const QTransform &face, QRectF r, const QColor &fabric)
{
    p.save();
    onFace(p, face);
    p.setPen(QPen(fabric.darker(125), 1));
    p.setBrush(Qt::NoBrush);
    // Rows are 14 cm apart, starting 12 cm below the top and stopping 6 cm short of the bottom,
    // and every other row shifts 8 cm so the buttons stagger. The sofa's 40 cm back gets rows at
    // 12 and 26 cm, the second one shifted.
    for (double y = r.top() + 12; y < r.bottom() - 6; y += 14)
        for (double x = r.left() + 10 + (int((y - r.top()) / 14) % 2) * 8; x < r.right() - 6; x += 16) {
            p.setBrush(fabric.darker(140));
            p.drawEllipse(QPointF(x, y), 1.6, 1.6);
        }
    p.restore();
}

} // namespace

void TDemoFurniture::mirror(QPainter &p, const QTransform &wall, QRectF r, const TDemoLook &l, MirrorShape shape)
{
    p.save();
    onFace(p, wall);
    // The frame is gold-toned for European, near-black for Modern and the look's wood for the
    // other styles; Modern also gets the thinner 3-unit pen.
    const QColor frame = l.scheme.style == Style::European ? QColor(195, 160, 80)
                         : l.scheme.style == Style::Modern  ? QColor(40, 40, 40)
                                                            : l.wood;
    p.setPen(QPen(frame, l.scheme.style == Style::Modern ? 3 : 5));
    // The glass gradient runs corner to corner, from light at top left to darker at bottom right.
    QLinearGradient g(r.topLeft(), r.bottomRight());
    g.setColorAt(0, QColor(226, 234, 240));
    g.setColorAt(1, QColor(160, 177, 190));
    p.setBrush(g);
    QPainterPath outline;
    switch (shape) {
    case MirrorShape::Rect: outline.addRect(r); break;
    case MirrorShape::Round: outline.addEllipse(r); break;
    // The arched outline rises straight from the bottom left to where a half circle of the rect's
    // width begins, so its crown touches r.top(). The arc starts at 180° and sweeps −180°, passing
    // over the top to the right side, and the right edge then drops to the bottom.
    case MirrorShape::Arched:
        outline.moveTo(r.bottomLeft());
        outline.lineTo(r.left(), r.top() + r.width() / 2);
        outline.arcTo(QRectF(r.left(), r.top(), r.width(), r.width()), 180, -180);
        outline.lineTo(r.bottomRight());
        outline.closeSubpath();
        break;
    }
    p.drawPath(outline);
    p.restore();
}

void TDemoFurniture::weave(QPainter &p, const QTransform &face, QRectF r, const QColor &cane)
{
    p.save();
    onFace(p, face);
    // IntersectClip keeps any clip the caller already set and also confines the strands to r.
    p.setClipRect(r, Qt::IntersectClip);
    p.setPen(QPen(cane.darker(135), 1.2));
    // Two sets of 45° strands, 5 units apart, cross to form the weave. Starting d at −height lets
    // strands that begin left of r still cross its lower left part.
    for (double d = -r.height(); d < r.width(); d += 5) {
        p.drawLine(QPointF(r.left() + d, r.top()), QPointF(r.left() + d + r.height(), r.bottom()));
        p.drawLine(QPointF(r.left() + d + r.height(), r.top()), QPointF(r.left() + d, r.bottom()));
    }
    p.restore();
}

void TDemoFurniture::legs(QPainter &p, const TDemoView &v, const TDemoLook &l, double x0, double x1, double z0,
                          double z1, double h, const QColor &colour)
{
    using Legs = TDemoLook::Legs;
    // Legs are 3 cm thick for Slim, 6 cm for Block and 4.5 cm for any other kind. Block legs sit
    // flush with the outline; the others are set 3 cm in.
    const double t = l.legs == Legs::Slim ? 0.03 : (l.legs == Legs::Block ? 0.06 : 0.045);
    const double in = l.legs == Legs::Block ? 0 : 0.03;
    // Back legs first, then the front ones over them.
    const double xs[2] = {x0 + in, x1 - in - t};
    for (double z : {z1 - in - t, z0 + in})
        for (double x : xs) {
            v.box(p, V(x, 0, z), V(x + t, h, z + t), colour, false);
            // Turned legs get a bulge at 55% of their height, with a radius of 0.6 of the leg's
            // thickness at that depth and 1.3 times that radius upward.
            if (l.legs == Legs::Turned) {
                const QPointF knob = v.at(x + t / 2, h * 0.55, z);
                const double r = v.scale(z) * t * 0.6;
                p.setBrush(colour.lighter(110));
                p.setPen(Qt::NoPen);
                p.drawEllipse(knob, r, r * 1.3);
            }
        }
}

void TDemoFurniture::sofa(QPainter &p, const TDemoView &v, const TDemoLook &l, double x0, double x1, double zBack)
{
    // The sofa is 92 cm deep with 20 cm arms; zBack is its back edge and zF its front.
    const double zF = zBack - 0.92, arm = 0.2;
    const bool chinese = l.scheme.style == Style::Chinese;
    // The frame is wooden for Chinese or rattan looks and upholstered in the look's fabric
    // otherwise.
    const QColor frame = chinese || l.rattan ? l.wood : l.fabric;
    const QColor seat = chinese ? QColor(235, 225, 205) : l.fabric.lighter(108);
    v.shadow(p, x0, x1, zF, zBack, 1.1);
    legs(p, v, l, x0, x1, zF, zBack, 0.14, l.wood.darker(120));
    // The back rest is 24 cm thick and 86 cm high, or 95 cm for Chinese.
    v.box(p, V(x0, 0.14, zBack - 0.24), V(x1, chinese ? 0.95 : 0.86, zBack), frame);
    if (chinese) {
        // A latticed back panel, as on a luohan couch.
        p.save();
        // The lattice face spans the back from 25 cm in at each end, so w is the sofa's width less
        // 50 cm, in centimetres.
        onFace(p, v.front(x0 + 0.25, x1 - 0.25, 0.88, zBack - 0.24));
        p.setPen(QPen(l.wood.darker(140), 2.2));
        p.setBrush(l.wood.lighter(120));
        const double w = (x1 - x0 - 0.5) * 100;
        p.drawRect(QRectF(0, 0, w, 30));
        for (double x = 10; x < w; x += 10)
            p.drawLine(QPointF(x, 0), QPointF(x, 30));
        p.drawLine(QPointF(0, 15), QPointF(w, 15));
        p.restore();
    } else if (l.scheme.style == Style::European) {
        tufts(p, v.front(x0, x1, 0.86, zBack - 0.24), QRectF(0, 0, (x1 - x0) * 100, 40), frame);
    } else if (l.rattan) {
        weave(p, v.front(x0, x1, 0.86, zBack - 0.24), QRectF(6, 4, (x1 - x0) * 100 - 12, 60), l.wood.lighter(120));
    }
    // The base is drawn after the back so that it covers the lower front of the back rest.
    v.box(p, V(x0, 0.14, zF), V(x1, 0.4, zBack - 0.2), frame);
    if (l.rattan)
        weave(p, v.front(x0, x1, 0.4, zF), QRectF(0, 0, (x1 - x0) * 100, 26), l.wood.lighter(120));
    // Seat cushions and back cushions.
    const int n = x1 - x0 > 1.9 ? 3 : 2;
    // Three cushions when the sofa is wider than 1.9 m, else two. A 2.2 m sofa gets n = 3 and
    // cushions (2.2 − 0.4) / 3 = 0.6 m wide between the arms.
    const double cw = (x1 - x0 - 2 * arm) / n;
    for (int i = 0; i < n; ++i) {
        const double cx = x0 + arm + i * cw;
        // Back cushions stand in front of the back rest; the 1 cm trim on each side leaves a seam
        // between neighbours.
        v.box(p, V(cx + 0.01, 0.42, zBack - 0.44), V(cx + cw - 0.01, 0.78, zBack - 0.25), seat.darker(104));
    }
    for (int i = 0; i < n; ++i) {
        const double cx = x0 + arm + i * cw;
        // Seat cushions come after the back cushions because they reach further forward, to 2 cm
        // behind zF.
        v.box(p, V(cx + 0.01, 0.4, zF + 0.02), V(cx + cw - 0.01, 0.52, zBack - 0.25), seat);
    }
    // Throw pillows in the accent colour.
    const QColor accent = l.scheme.accent;
    for (int i = 0; i < 2; ++i) {
        // The right pillow starts 0.48 m inside the right arm, so its 0.4 m width ends 8 cm short
        // of the arm, mirroring the left pillow.
        const double px = i == 0 ? x0 + arm + 0.08 : x1 - arm - 0.48;
        v.box(p, V(px, 0.52, zBack - 0.55), V(px + 0.4, 0.88, zBack - 0.45), i ? accent : accent.lighter(130));
    }
    // Arms.
    const double armTop = chinese ? 0.7 : 0.64;
    // The arms run the full depth from zF to zBack and are drawn after the cushions and pillows.
    v.box(p, V(x0, 0.14, zF), V(x0 + arm, armTop, zBack), frame);
    v.box(p, V(x1 - arm, 0.14, zF), V(x1, armTop, zBack), frame);
    if (l.scheme.style == Style::European) {
        // Rolled arms.
        for (double ax : {x0 + arm / 2, x1 - arm / 2}) {
            // Each rolled arm is an ellipse at the arm's top front, with a radius of 0.6 of the
            // arm width at that depth.
            const QPointF c = v.at(ax, armTop, zF);
            const double r = v.scale(zF) * arm * 0.6;
            p.setBrush(frame.lighter(110));
            p.setPen(QPen(frame.darker(140), 1));
            p.drawEllipse(c, r, r * 0.8);
        }
    }
}

void TDemoFurniture::armchair(QPainter &p, const TDemoView &v, const TDemoLook &l, double x, double zBack)
{
    // The chair is 80 cm wide and 75 cm deep, centred on x.
    const double w = 0.8, zF = zBack - 0.75;
    const bool chinese = l.scheme.style == Style::Chinese;
    // The frame is wooden for Chinese or rattan looks and in the scheme's accent colour otherwise.
    const QColor frame = chinese || l.rattan ? l.wood : l.scheme.accent;
    v.shadow(p, x - w / 2, x + w / 2, zF, zBack);
    legs(p, v, l, x - w / 2, x + w / 2, zF, zBack, 0.16, l.wood.darker(120));
    if (chinese) {
        // A horseshoe-backed chair: the curved rail seen as an arch.
        v.box(p, V(x - w / 2 + 0.05, 0.16, zBack - 0.06), V(x + w / 2 - 0.05, 0.95, zBack), frame);
        // The rail is the upper half of an ellipse 2r wide and r tall, centred 30 cm in front of
        // the back at 80 cm height. drawArc takes sixteenths of a degree, so 180 * 16 is a half
        // turn.
        const QPointF c = v.at(x, 0.8, zBack - 0.3);
        const double r = v.scale(zBack - 0.3) * w / 2;
        // The pen grows with the rail but is never thinner than 2 px.
        p.setPen(QPen(frame.darker(115), std::max(2.0, r * 0.12)));
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(c.x() - r, c.y() - r * 0.5, 2 * r, r), 0, 180 * 16);
    } else {
        v.box(p, V(x - w / 2, 0.16, zBack - 0.2), V(x + w / 2, 0.9, zBack), frame);
        if (l.rattan)
            weave(p, v.front(x - w / 2, x + w / 2, 0.9, zBack - 0.2), QRectF(4, 4, w * 100 - 8, 66), frame.lighter(125));
    }
    // The seat base comes first, then a cushion inset 12 cm on each side, then the two arms over
    // its ends.
    v.box(p, V(x - w / 2, 0.16, zF), V(x + w / 2, 0.42, zBack - 0.2), frame);
    v.box(p, V(x - w / 2 + 0.12, 0.42, zF + 0.02), V(x + w / 2 - 0.12, 0.5, zBack - 0.2),
          chinese ? l.scheme.accent : l.fabric.lighter(115));
    v.box(p, V(x - w / 2, 0.16, zF), V(x - w / 2 + 0.12, 0.6, zBack), frame);
    v.box(p, V(x + w / 2 - 0.12, 0.16, zF), V(x + w / 2, 0.6, zBack), frame);
}

void TDemoFurniture::coffeeTable(QPainter &p, const TDemoView &v, const TDemoLook &l, double x0, double x1, double z0,
                                 double z1)
{
    // Modern looks other than look 1 get a pale top; every other case uses the look's wood.
    const QColor top = l.scheme.style == Style::Modern && l.scheme.look != 1 ? QColor(230, 230, 228) : l.wood;
    v.shadow(p, x0, x1, z0, z1, 0.8);
    // With Block legs the table is a solid 40 cm box. Otherwise it has legs, a 6 cm top from 36 to
    // 42 cm, and a shelf 12 to 15 cm above the floor.
    if (l.legs == TDemoLook::Legs::Block) {
        v.box(p, V(x0, 0, z0), V(x1, 0.4, z1), top);
    } else {
        legs(p, v, l, x0, x1, z0, z1, 0.36, l.wood.darker(130));
        v.box(p, V(x0, 0.36, z0), V(x1, 0.42, z1), top);
        v.box(p, V(x0 + 0.05, 0.12, z0 + 0.05), V(x1 - 0.05, 0.15, z1 - 0.05), top.darker(110), false);
    }
    // A tray with cups, or a tea set on Chinese tables.
    const double y = l.legs == TDemoLook::Legs::Block ? 0.4 : 0.42, zc = (z0 + z1) / 2;
    // Three 7 cm cups stand at 30, 45 and 60 percent of the length, on the top at height y, at the
    // middle of the depth. On Chinese tables only their colour changes.
    for (int i = 0; i < 3; ++i) {
        const double cx = x0 + (x1 - x0) * (0.3 + i * 0.15);
        v.box(p, V(cx, y, zc), V(cx + 0.07, y + 0.08, zc + 0.07),
              l.scheme.style == Style::Chinese ? QColor(235, 240, 235) : QColor(250, 250, 250));
    }
    // The tray lies near the right end, 23 by 22 cm and 4 cm high.
    v.box(p, V(x1 - 0.35, y, zc - 0.1), V(x1 - 0.12, y + 0.04, zc + 0.12), l.scheme.accent.darker(110));
}

void TDemoFurniture::tvWall(QPainter &p, const TDemoView &v, const TDemoLook &l, double z0, double z1)
{
    const double D = v.depth();
    const QTransform wall = v.rightWall();
    // On the right wall the horizontal face coordinate runs from the back, u = (depth − z) × 100,
    // so z1 gives the smaller u0. For example, depth 4 with z from 1.5 to 3 gives u from 100 to
    // 250.
    const double u0 = (D - z1) * 100, u1 = (D - z0) * 100;
    // The feature panel behind the set, in the style's material.
    p.save();
    onFace(p, wall);
    // The panel spans the set's depth range and runs from 20 on the face to the full wall height.
    const QRectF panel(u0, 20, u1 - u0, v.height() * 100 - 20);
    p.setPen(Qt::NoPen);
    // Each style paints the panel its own way. Modern with look 1 adds darker 4 cm slats every 12
    // cm over a wood ground; other Modern looks use a darker shade of the wall colour.
    switch (l.scheme.style) {
    case Style::Modern:
        p.setBrush(l.scheme.look == 1 ? l.wood : l.scheme.wall.darker(118));
        p.drawRect(panel);
        if (l.scheme.look == 1) {
            p.setBrush(l.wood.darker(118));
            for (double u = panel.left() + 6; u < panel.right(); u += 12)
                p.drawRect(QRectF(u, panel.top(), 4, panel.height()));
        }
        break;
    case Style::Chinese:
        p.setBrush(l.wood.lighter(115));
        p.drawRect(panel);
        p.setBrush(QColor(240, 232, 215));
        // Chinese: a light inner panel, inset 14 on three sides and 110 at the bottom.
        p.drawRect(panel.adjusted(14, 14, -14, -110));
        break;
    case Style::European: {
        // Marble slab with a carved frame.
        p.setBrush(QColor(238, 232, 222));
        p.drawRect(panel);
        p.setPen(QPen(QColor(180, 170, 160), 1));
        // Six slanting veins, 25 apart, each leaning 40 units across the panel's height.
        for (int i = 0; i < 6; ++i)
            p.drawLine(QPointF(panel.left() + i * 25, panel.top()), QPointF(panel.left() + 40 + i * 25, panel.bottom()));
        p.setPen(QPen(l.scheme.trim, 5));
        p.setBrush(Qt::NoBrush);
        p.drawRect(panel.adjusted(8, 8, -8, -8));
        break;
    }
    case Style::Country:
        p.setBrush(QColor(200, 170, 140));
        p.drawRect(panel);
        p.setPen(QPen(QColor(170, 140, 110), 1));
        // Country: horizontal boards every 10 units.
        for (double y = panel.top(); y < panel.bottom(); y += 10)
            p.drawLine(QPointF(panel.left(), y), QPointF(panel.right(), y));
        break;
    }
    // The screen.
    const double su0 = u0 + (u1 - u0) * 0.18, su1 = u1 - (u1 - u0) * 0.18;
    // The screen leaves 18% of the panel width free on each side, and its height of 0.56 times its
    // width gives roughly a 16:9 shape.
    const QRectF screen(su0, 95, su1 - su0, (su1 - su0) * 0.56);
    p.setPen(QPen(QColor(20, 20, 22), 3));
    QLinearGradient glass(screen.topLeft(), screen.bottomRight());
    glass.setColorAt(0, QColor(60, 70, 85));
    glass.setColorAt(0.45, QColor(25, 28, 34));
    glass.setColorAt(1, QColor(15, 15, 18));
    p.setBrush(glass);
    p.drawRect(screen);
    p.restore();
    // The low cabinet under it.
    v.shadow(p, v.halfWidth() - 0.42, v.halfWidth(), z0 + 0.1, z1 - 0.1, 0.8);
    // The cabinet is 42 cm deep against the right wall at x = halfWidth and stops 10 cm short of
    // the panel at each end. It is drawn after restore, in room coordinates.
    v.box(p, V(v.halfWidth() - 0.42, 0.08, z0 + 0.1), V(v.halfWidth(), 0.46, z1 - 0.1), l.wood);
}

void TDemoFurniture::fireplace(QPainter &p, const TDemoView &v, const TDemoLook &l, double z0, double z1)
{
    // The chimney breast is 30 cm deep against the right wall and 1.15 m high.
    const double W = v.halfWidth(), x = W - 0.3, top = 1.15;
    const QColor stone(215, 205, 188);
    // The picture goes on the wall first, since the breast stands in front of it; it is inset 25
    // cm from each end of the breast.
    picture(p, v.rightWall(), QRectF((v.depth() - z1) * 100 + 25, v.height() * 100 - 215, (z1 - z0) * 100 - 50, 60), l);
    v.shadow(p, x - 0.1, W, z0, z1, 0.6);
    v.box(p, V(x, 0, z0), V(W, top, z1), stone);
    // The opening with its fire, on the face towards the room.
    p.save();
    // v.side gives the breast's face at x, towards the room; w is its width in centimetres.
    onFace(p, v.side(x, z0, z1, top));
    const double w = (z1 - z0) * 100;
    // The opening is centred and takes 56% of the face width; it runs from 45 units to the face's
    // full height.
    const QRectF opening(w * 0.22, 45, w * 0.56, top * 100 - 45);
    p.setPen(QPen(stone.darker(130), 2));
    p.setBrush(stone.darker(115));
    // The stone surround extends 10 further on each side and above, and stays open at the bottom.
    p.drawRect(opening.adjusted(-10, -10, 10, 0));
    QLinearGradient inside(opening.topLeft(), opening.bottomLeft());
    inside.setColorAt(0, QColor(35, 25, 20));
    inside.setColorAt(1, QColor(90, 40, 15));
    p.setPen(Qt::NoPen);
    p.setBrush(inside);
    p.drawRect(opening);
    const QColor flame[] = {QColor(230, 90, 30), QColor(250, 160, 40), QColor(255, 220, 120)};
    // Three flame ellipses, each narrower, shorter and lighter than the one before (70, 50 and 30%
    // wide; 60, 45 and 30% tall), all resting 4 units above the opening's bottom.
    for (int i = 0; i < 3; ++i) {
        p.setBrush(flame[i]);
        const double fw = opening.width() * (0.7 - i * 0.2), fh = opening.height() * (0.6 - i * 0.15);
        p.drawEllipse(QRectF(opening.center().x() - fw / 2, opening.bottom() - fh - 4, fw, fh));
    }
    p.setBrush(QColor(80, 50, 30));
    p.drawRect(QRectF(opening.left() + 8, opening.bottom() - 8, opening.width() - 16, 6)); // logs
    p.restore();
    // The glow is painted after restore, in view coordinates, at the fire's centre 30 cm above the
    // floor.
    TDemoSurfaces::glow(p, v.at(x, 0.3, (z0 + z1) / 2), v.scale((z0 + z1) / 2) * 0.9, 120);
    // The mantel overhangs the breast by 8 cm at the front and at both ends.
    v.box(p, V(x - 0.08, top, z0 - 0.08), V(W, top + 0.07, z1 + 0.08), stone.lighter(106)); // mantel
    v.box(p, V(x - 0.02, top + 0.07, z0 + 0.2), V(x + 0.1, top + 0.3, z0 + 0.3), l.scheme.trim); // candlesticks
    v.box(p, V(x - 0.02, top + 0.07, z1 - 0.3), V(x + 0.1, top + 0.3, z1 - 0.2), l.scheme.trim);
}

void TDemoFurniture::rug(QPainter &p, const TDemoView &v, const TDemoLook &l, double x0, double x1, double z0, double z1)
{
    p.save();
    onFace(p, v.floor());
    // Room x runs from −halfWidth to +halfWidth, so adding W shifts it to floor-face centimetres
    // starting at 0; z maps to D − z × 100. With halfWidth 2 m and x0 = −1, the left edge is at
    // 100.
    const double W = v.halfWidth() * 100, D = v.depth() * 100;
    const QRectF r((x0 * 100 + W), D - z1 * 100, (x1 - x0) * 100, (z1 - z0) * 100);
    const QColor c = l.scheme.style == Style::Modern ? l.scheme.wall.darker(125) : l.scheme.accent.lighter(125);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawRect(r);
    p.setBrush(Qt::NoBrush);
    // An 8-wide border band lies 14 inside the edge; styles other than Modern add a trim line at
    // 26 and a central medallion.
    p.setPen(QPen(l.scheme.style == Style::Modern ? c.darker(115) : l.scheme.accent.darker(110), 8));
    p.drawRect(r.adjusted(14, 14, -14, -14));
    if (l.scheme.style != Style::Modern) {
        p.setPen(QPen(l.scheme.trim, 3));
        p.drawRect(r.adjusted(26, 26, -26, -26));
        p.drawEllipse(r.center(), r.width() * 0.18, r.height() * 0.22);
    }
    p.restore();
}

void TDemoFurniture::bed(QPainter &p, const TDemoView &v, const TDemoLook &l, double hw)
{
    // The bed is 2.1 m long with its head at depth D, and hw is half its width.
    const double D = v.depth(), zF = D - 2.1;
    const QColor cover = l.scheme.style == Style::Modern && l.scheme.look == 0 ? QColor(240, 240, 238) : l.fabric.lighter(125);
    v.shadow(p, -hw, hw, zF, D, 1.2);
    // Headboard after the style.
    const double hbTop = l.scheme.style == Style::European ? 1.35 : 1.15;
    const QColor hb = l.scheme.style == Style::Chinese || l.scheme.style == Style::Country ? l.wood : l.fabric.darker(112);
    v.box(p, V(-hw - 0.06, 0, D - 0.1), V(hw + 0.06, hbTop, D), hb);
    // face holds the headboard front's coordinates, and fw is its width in centimetres.
    const QTransform face = v.front(-hw - 0.06, hw + 0.06, hbTop, D - 0.1);
    const double fw = (2 * hw + 0.12) * 100;
    p.save();
    onFace(p, face);
    switch (l.scheme.style) {
    case Style::Chinese: {
        p.setPen(QPen(l.wood.darker(140), 2));
        p.setBrush(l.wood.lighter(125));
        const QRectF in(12, 10, fw - 24, 50);
        p.drawRect(in);
        // Chinese: a lattice of 9 cm squares inside a panel 12 in from each side.
        for (double x = in.left() + 9; x < in.right(); x += 9)
            p.drawLine(QPointF(x, in.top()), QPointF(x, in.bottom()));
        for (double y = in.top() + 9; y < in.bottom(); y += 9)
            p.drawLine(QPointF(in.left(), y), QPointF(in.right(), y));
        break;
    }
    case Style::European: {
        QPainterPath crest;
        crest.moveTo(0, 30);
        crest.cubicTo(fw * 0.3, -10, fw * 0.7, -10, fw, 30);
        p.setPen(QPen(l.scheme.trim, 4));
        p.setBrush(Qt::NoBrush);
        p.drawPath(crest);
        // tufts combines its own face transform, so the one applied above is undone first. The
        // save after it keeps the restore following the switch balanced.
        p.restore();
        tufts(p, face, QRectF(10, 25, fw - 20, 60), hb);
        p.save();
        break;
    }
    case Style::Country:
        p.setPen(QPen(l.wood.darker(130), 3));
        for (double x = 14; x < fw - 8; x += 14)
            p.drawLine(QPointF(x, 12), QPointF(x, 60));
        break;
    case Style::Modern:
        p.setPen(QPen(hb.darker(125), 1.5));
        // Modern: seams at a quarter, a half and three quarters of the width.
        for (double x = fw / 4; x < fw - 2; x += fw / 4)
            p.drawLine(QPointF(x, 0), QPointF(x, 70));
        break;
    }
    p.restore();
    // Frame, mattress, cover, pillows and a runner across the foot.
    v.box(p, V(-hw, 0.08, zF), V(hw, 0.3, D - 0.1), l.wood);
    v.box(p, V(-hw + 0.03, 0.3, D - 0.62), V(hw - 0.03, 0.5, D - 0.1), QColor(245, 245, 242));
    // Two pillows, each hw − 0.15 wide: the left starts 10 cm in from the left edge, and the right
    // ends at 0.05 + hw − 0.15 = hw − 0.1, also 10 cm in.
    for (double px : {-hw + 0.1, 0.05}) {
        v.box(p, V(px, 0.5, D - 0.52), V(px + hw - 0.15, 0.7, D - 0.16), QColor(252, 252, 250));
        // An accent pillow lies in front of each white one.
        v.box(p, V(px + 0.08, 0.52, D - 0.62), V(px + hw - 0.23, 0.66, D - 0.5), l.scheme.accent.lighter(120));
    }
    v.box(p, V(-hw - 0.02, 0.26, zF - 0.02), V(hw + 0.02, 0.56, D - 0.64), cover);
    // The runner, 45 cm deep across the foot, is drawn last over the cover.
    v.box(p, V(-hw - 0.04, 0.25, zF - 0.04), V(hw + 0.04, 0.58, zF + 0.45), l.scheme.accent);
}

void TDemoFurniture::bedsideTable(QPainter &p, const TDemoView &v, const TDemoLook &l, double x0, double x1)
{
    const double D = v.depth();
    v.shadow(p, x0, x1, D - 0.45, D, 0.8);
    // The cabinet is 45 cm deep and 52 cm high against the back wall.
    v.box(p, V(x0, 0, D - 0.45), V(x1, 0.52, D), l.wood);
    p.save();
    onFace(p, v.front(x0, x1, 0.52, D - 0.45));
    p.setPen(QPen(l.wood.darker(140), 1));
    // A drawer line at 24 and two knobs centred across the width, at 12 and 38.
    p.drawLine(QPointF(3, 24), QPointF((x1 - x0) * 100 - 3, 24));
    p.setBrush(l.scheme.style == Style::European ? QColor(210, 180, 100) : l.wood.darker(150));
    p.drawEllipse(QPointF((x1 - x0) * 50, 12), 2, 2);
    p.drawEllipse(QPointF((x1 - x0) * 50, 38), 2, 2);
    p.restore();
    // The lamp stands on the top, at about the middle of the 45 cm depth.
    tableLamp(p, v, l, (x0 + x1) / 2, 0.52, D - 0.22);
}

void TDemoFurniture::tableLamp(QPainter &p, const TDemoView &v, const TDemoLook &l, double x, double y, double z)
{
    // s turns centimetres into pixels at depth z, so the sizes below are centimetres: a 14 × 26
    // base and a shade 20 wide at the top, 34 at the bottom and 24 tall.
    const double s = v.scale(z) / 100;
    const QPointF base = v.at(x, y, z);
    p.setPen(Qt::NoPen);
    p.setBrush(l.scheme.style == Style::Chinese ? QColor(230, 235, 225) : l.wood.darker(110));
    p.drawEllipse(QRectF(base.x() - 7 * s, base.y() - 26 * s, 14 * s, 26 * s));
    const QPointF sh = base - QPointF(0, 26 * s);
    const QColor shade = l.scheme.style == Style::Chinese ? QColor(250, 235, 200) : QColor(250, 245, 230);
    // The glow is painted before the shade, so the shade covers its bright centre.
    TDemoSurfaces::glow(p, sh - QPointF(0, 8 * s), 85 * s, 190);
    p.setBrush(shade);
    p.drawPolygon(QPolygonF({sh + QPointF(-10 * s, -24 * s), sh + QPointF(10 * s, -24 * s), sh + QPointF(17 * s, 0),
                             sh + QPointF(-17 * s, 0)}));
}

void TDemoFurniture::table(QPainter &p, const TDemoView &v, const TDemoLook &l, double x0, double x1, double z0,
                           double z1, double h)
{
    v.shadow(p, x0, x1, z0, z1, 0.7);
    // The legs are inset 5 cm and reach 1 cm into the 5 cm top slab, so no gap shows under it.
    legs(p, v, l, x0 + 0.05, x1 - 0.05, z0 + 0.05, z1 - 0.05, h - 0.04, l.wood.darker(115));
    const QColor top = l.scheme.style == Style::European && l.scheme.look == 0 ? QColor(240, 235, 228) : l.wood;
    v.box(p, V(x0, h - 0.05, z0), V(x1, h, z1), top);
}

void TDemoFurniture::chair(QPainter &p, const TDemoView &v, const TDemoLook &l, double x, double z, bool facingCamera)
{
    // z is the chair's middle; the seat is 46 cm square.
    const double w = 0.46, x0 = x - w / 2, x1 = x + w / 2, z0 = z - w / 2, z1 = z + w / 2;
    const QColor frame = l.rattan ? l.wood.lighter(115) : l.wood;
    const QColor seat = l.scheme.style == Style::Modern ? l.fabric.lighter(110) : l.scheme.accent.lighter(115);
    const double backTop = l.scheme.style == Style::European ? 1.05 : 0.92;
    v.shadow(p, x0, x1, z0, z1, 0.6);
    // The back stands at the far edge z1 when the chair faces the camera and at the near edge z0
    // otherwise. It is drawn before the seat in the first case and after it in the second, so the
    // nearer part covers the farther.
    const double bz0 = facingCamera ? z1 - 0.05 : z0, bz1 = facingCamera ? z1 : z0 + 0.05;
    auto back = [&] {
        // European backs take the seat colour, as upholstery.
        v.box(p, V(x0, 0.45, bz0), V(x1, backTop, bz1), l.scheme.style == Style::European ? seat : frame);
        const QTransform f = v.front(x0, x1, backTop, bz0);
        if (l.rattan)
            weave(p, f, QRectF(5, 5, w * 100 - 10, (backTop - 0.5) * 100), frame);
        else if (l.scheme.style == Style::Chinese) {
            p.save();
            onFace(p, f);
            p.setPen(Qt::NoPen);
            p.setBrush(frame.lighter(130));
            p.drawRect(QRectF(w * 50 - 7, 8, 14, (backTop - 0.45) * 100 - 16)); // the splat
            p.restore();
        }
    };
    if (facingCamera)
        back();
    legs(p, v, l, x0, x1, z0, z1, 0.43, frame.darker(110));
    // The seat slab runs from 41 to 47 cm high, over 43 cm legs.
    v.box(p, V(x0, 0.41, z0), V(x1, 0.47, z1), seat);
    if (!facingCamera)
        back();
}

void TDemoFurniture::sideboard(QPainter &p, const TDemoView &v, const TDemoLook &l, double x0, double x1, double h)
{
    const double D = v.depth();
    // The body is 45 cm deep against the back wall and raised 10 cm; the legs drawn after it fill
    // that gap.
    v.shadow(p, x0, x1, D - 0.45, D, 0.8);
    v.box(p, V(x0, 0.1, D - 0.45), V(x1, h, D), l.wood);
    legs(p, v, l, x0, x1, D - 0.45, D, 0.1, l.wood.darker(130));
    p.save();
    onFace(p, v.front(x0, x1, h, D - 0.45));
    p.setPen(QPen(l.wood.darker(140), 1.2));
    const double w = (x1 - x0) * 100, hh = (h - 0.1) * 100;
    // Door seams sit at the quarters. Knob i sits at its quarter's centre, shifted 8 cm towards
    // the seam shared with its pair: even doors shift right, odd doors left.
    for (int i = 1; i < 4; ++i)
        p.drawLine(QPointF(w * i / 4, 4), QPointF(w * i / 4, hh - 4));
    p.setBrush(l.wood.darker(150));
    for (int i = 0; i < 4; ++i)
        p.drawEllipse(QPointF(w * (i + 0.5) / 4 + (i % 2 ? -8 : 8), hh / 2), 1.8, 1.8);
    p.restore();
    // A vase of branches.
    const QPointF vase = v.at(x0 + 0.3, h, D - 0.22);
    const double s = v.scale(D - 0.22) / 100;
    p.setPen(Qt::NoPen);
    p.setBrush(l.scheme.accent);
    p.drawEllipse(QRectF(vase.x() - 9 * s, vase.y() - 30 * s, 18 * s, 30 * s));
    p.setPen(QPen(QColor(90, 70, 50), 1.5 * s));
    // Five branches fan from the vase's neck out to ±28 cm; each step from the middle is 10 cm
    // shorter.
    for (int i = -2; i <= 2; ++i)
        p.drawLine(vase - QPointF(0, 28 * s), vase + QPointF(i * 14 * s, -70 * s + std::abs(i) * 10 * s));
}

void TDemoFurniture::bookcase(QPainter &p, const TDemoView &v, const TDemoLook &l, double x0, double x1,
                              QRandomGenerator &rnd)
{
    // The bookcase is a fixed 2.3 m high and 36 cm deep, against the back wall.
    const double D = v.depth(), h = 2.3, depth = 0.36;
    v.box(p, V(x0, 0, D - depth), V(x1, h, D), l.wood);
    const QTransform f = v.front(x0, x1, h, D - depth);
    const double w = (x1 - x0) * 100;
    const QColor books[] = {QColor(170, 55, 45), QColor(50, 80, 135), QColor(215, 180, 90), QColor(70, 115, 80),
                            QColor(235, 230, 215), l.scheme.accent};
    p.save();
    onFace(p, f);
    // Bays are 60 cm or wider, and there are at least two; a 1.5 m case gives w 150 and two 75 cm
    // bays.
    const int bays = std::max(2, int(w / 60));
    const double bay = w / bays;
    for (int b = 0; b < bays; ++b)
        for (int s = 0; s < 5; ++s) {
            // Five shelves 44 apart, each cell 38 high and inset 4 at the sides.
            const QRectF cell(b * bay + 4, 6 + s * 44, bay - 8, 38);
            p.setPen(Qt::NoPen);
            p.setBrush(l.wood.darker(160));
            p.drawRect(cell);
            // Where (b + s) % 4 is 3, an ornament replaces the books, giving a diagonal pattern
            // across bays and shelves.
            if ((b + s) % 4 == 3) {
                // An ornament in place of books.
                p.setBrush(l.scheme.accent.lighter(120));
                p.drawEllipse(QRectF(cell.center().x() - 7, cell.bottom() - 22, 14, 22));
                continue;
            }
            double x = cell.left() + 2;
            // Odd shelves leave 14 cm free at the right.
            const double end = cell.right() - (s % 2 ? 14 : 2);
            while (x < end) {
                // bounded(n) returns 0 to n−1, so books are 2.5 to 4.5 cm wide and 24 to 35 tall.
                // The caller's generator, through its seed and the order of calls, fixes the
                // pattern.
                const double bw = 2.5 + rnd.bounded(3);
                const double bh = 24 + rnd.bounded(12);
                p.setBrush(books[rnd.bounded(6)]);
                // The last book is cut to the space left, so no book reaches past end.
                p.drawRect(QRectF(x, cell.bottom() - bh, std::min(bw, end - x), bh));
                x += bw + 0.4;
            }
        }
    p.restore();
}

void TDemoFurniture::plant(QPainter &p, const TDemoView &v, double x, double z, double size)
{
    // size scales every measure; at size 1 the pot is 32 cm square and 38 cm high.
    v.shadow(p, x - 0.2 * size, x + 0.2 * size, z - 0.2 * size, z + 0.2 * size, 0.6);
    v.box(p, V(x - 0.16 * size, 0, z - 0.16 * size), V(x + 0.16 * size, 0.38 * size, z + 0.16 * size),
          QColor(190, 175, 160));
    const QPointF base = v.at(x, 0.38 * size, z);
    const double s = v.scale(z) / 100 * size;
    p.setPen(Qt::NoPen);
    const QColor leaf[] = {QColor(55, 120, 65), QColor(75, 145, 80), QColor(40, 95, 55)};
    // Eleven leaves fan around straight up (−π/2) in steps of 0.26 rad, reaching about ±1.3 rad at
    // the ends; their lengths cycle through 45, 60 and 75 cm.
    for (int i = 0; i < 11; ++i) {
        const double a = -M_PI / 2 + (i - 5) * 0.26;
        const double len = 45 + (i % 3) * 15;
        const QPointF tip = base + QPointF(std::cos(a) * len * s, std::sin(a) * len * s);
        p.setBrush(leaf[i % 3]);
        p.save();
        // Each leaf is an ellipse centred halfway to its tip and rotated to point along its
        // direction.
        p.translate((base + tip) / 2);
        p.rotate(a * 180 / M_PI);
        p.drawEllipse(QPointF(0, 0), len * s / 2, 7 * s);
        p.restore();
    }
}

void TDemoFurniture::picture(QPainter &p, const QTransform &wall, QRectF r, const TDemoLook &l)
{
    p.save();
    onFace(p, wall);
    p.setPen(Qt::NoPen);
    // Each style draws its frame outside r and its picture inside it.
    switch (l.scheme.style) {
    case Style::Chinese: {
        // A hanging scroll: mountains in ink.
        p.setBrush(l.wood.darker(120));
        // Chinese: a mount 4 wider on each side and 6 above and below, then paper, ink hills at
        // 150 alpha and a red seal at the top right.
        p.drawRect(r.adjusted(-4, -6, 4, 6));
        p.setBrush(QColor(240, 233, 215));
        p.drawRect(r);
        p.setBrush(QColor(70, 70, 70, 150));
        p.drawPolygon(QPolygonF({QPointF(r.left() + 4, r.bottom() - 15), QPointF(r.left() + r.width() * 0.35, r.top() + r.height() * 0.35),
                                 QPointF(r.left() + r.width() * 0.6, r.bottom() - 25), QPointF(r.right() - 6, r.top() + r.height() * 0.5),
                                 QPointF(r.right() - 4, r.bottom() - 10), QPointF(r.left() + 4, r.bottom() - 10)}));
        p.setBrush(QColor(180, 40, 40));
        p.drawRect(QRectF(r.right() - 10, r.top() + 8, 5, 5)); // the seal
        break;
    }
    case Style::European: {
        p.setBrush(QColor(190, 150, 70));
        p.drawRect(r.adjusted(-7, -7, 7, 7));
        QLinearGradient sky(r.topLeft(), r.bottomLeft());
        sky.setColorAt(0, QColor(150, 170, 190));
        sky.setColorAt(1, QColor(230, 210, 170));
        p.setBrush(sky);
        p.drawRect(r);
        // The clip keeps the hills inside the canvas; the restore at the end drops it.
        p.setClipRect(r, Qt::IntersectClip);
        p.setBrush(QColor(90, 110, 70));
        p.drawEllipse(QRectF(r.left() - 10, r.bottom() - r.height() * 0.35, r.width() * 0.7, r.height() * 0.6));
        p.setBrush(QColor(70, 90, 60));
        p.drawEllipse(QRectF(r.center().x(), r.bottom() - r.height() * 0.25, r.width() * 0.6, r.height() * 0.5));
        break;
    }
    case Style::Country: {
        p.setBrush(QColor(245, 240, 230));
        p.drawRect(r.adjusted(-3, -3, 3, 3));
        p.setBrush(QColor(250, 248, 240));
        p.drawRect(r);
        p.setBrush(QColor(130, 160, 100));
        p.drawRect(QRectF(r.center().x() - 1, r.center().y(), 2, r.height() * 0.4));
        for (int i = 0; i < 3; ++i) {
            // Country: three blooms on a stem, the middle one in the accent colour and 6 higher.
            p.setBrush(i == 1 ? l.scheme.accent : QColor(220, 120, 120));
            p.drawEllipse(QPointF(r.center().x() + (i - 1) * r.width() * 0.2, r.center().y() - (i == 1 ? 6 : 0)),
                          r.width() * 0.11, r.width() * 0.11);
        }
        break;
    }
    case Style::Modern:
        p.setBrush(QColor(30, 30, 30));
        p.drawRect(r.adjusted(-2, -2, 2, 2));
        p.setBrush(QColor(248, 248, 246));
        p.drawRect(r);
        p.setBrush(l.scheme.accent);
        // Modern: an accent circle left of centre and a dark block to its right.
        p.drawEllipse(QPointF(r.left() + r.width() * 0.38, r.center().y()), r.height() * 0.28, r.height() * 0.28);
        p.setBrush(QColor(40, 40, 40));
        p.drawRect(QRectF(r.left() + r.width() * 0.55, r.top() + r.height() * 0.25, r.width() * 0.28, r.height() * 0.5));
        break;
    }
    p.restore();
}
