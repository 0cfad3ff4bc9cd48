/*
 * Paints a studio swatch of a building material onto an 800 by 600 canvas, picking a motif from
 * the material's name. TDemoSwatches::draw lays a neutral ground, asks motifOf for a motif, and
 * hands the painter to one drawing helper per motif. motifOf searches for keywords and falls back
 * on the material class. A local QRandomGenerator seeded from the variant and class is passed to
 * the helpers that scatter detail (tiles, marble, wood, screws). Each helper draws in the same
 * fixed 800 by 600 coordinates and restores any transform or clip it sets, so helpers do not
 * affect one another.
 */
#include "DemoSwatches.h"
#include "DemoSurfaces.h"
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRandomGenerator>
#include <cmath>

namespace {

using Motif = TDemoSwatches::Motif;

// Returns c nudged lighter or darker by up to spread percent. With spread 10, d falls in -10..10,
// so d = 4 gives lighter(104) and d = -6 gives darker(106); d = 0 gives lighter(100), the colour
// unchanged.
QColor vary(const QColor &c, QRandomGenerator &rnd, int spread)
{
    const int d = int(rnd.bounded(2 * spread + 1)) - spread;
    return d >= 0 ? c.lighter(100 + d) : c.darker(100 - d);
}

// A soft shadow under an object standing on the ground line.
void groundShadow(QPainter &p, QPointF c, double w)
{
    // The radius w sets the gradient's extent. The ellipse is then squashed to 18% of its height,
    // so the shadow is w wide but only about 0.18·w tall around c.
    QRadialGradient g(c, w);
    g.setColorAt(0, QColor(0, 0, 0, 70));
    g.setColorAt(1, QColor(0, 0, 0, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    // The brush is set before save, so it survives the restore below; only the translate and scale
    // are undone.
    p.save();
    p.translate(c);
    p.scale(1, 0.18);
    p.drawEllipse(QPointF(0, 0), w, w);
    p.restore();
}

// A horizontal band of greys whose bright stop at 35% reads as a highlight on brushed steel. The
// caller chooses the axis through a and b.
QLinearGradient metal(QPointF a, QPointF b)
{
    QLinearGradient g(a, b);
    g.setColorAt(0, QColor(150, 155, 160));
    g.setColorAt(0.35, QColor(235, 238, 240));
    g.setColorAt(0.6, QColor(175, 180, 185));
    g.setColorAt(1, QColor(120, 125, 130));
    return g;
}

// A field of tiles laid in perspective from the front edge to the horizon.
void tiles(QPainter &p, const QColor &c, QRandomGenerator &rnd, double w, double h, bool polished)
{
    // Maps an 800 by 700 flat tile plane onto a trapezoid: the far edge spans x 130..670 at y 120
    // and the near edge spans x -80..880 at y 600. Far rows therefore shrink towards the horizon,
    // and the near corners run past the canvas.
    QTransform t;
    QTransform::quadToQuad(QPolygonF({QPointF(0, 0), QPointF(800, 0), QPointF(800, 700), QPointF(0, 700)}),
                           QPolygonF({QPointF(130, 120), QPointF(670, 120), QPointF(880, 600), QPointF(-80, 600)}), t);
    p.save();
    p.setTransform(t, true);
    // Whole tiles are laid from the origin. A row or column that starts inside the plane is drawn
    // full size even if it overruns 700 or 800. With 200 by 200 tiles, that gives 4 columns and 4
    // rows, the last row starting at 600.
    for (double y = 0; y < 700; y += h)
        for (double x = 0; x < 800; x += w) {
            p.setPen(QPen(c.darker(135), 3));
            // Polished tiles vary by at most 3%, rough ones by 10%, so each tile reads as a
            // separate piece.
            p.setBrush(vary(c, rnd, polished ? 3 : 10));
            p.drawRect(QRectF(x, y, w, h));
            // Rough tiles get six faint smudges each, at alpha 12, placed anywhere inside the
            // tile. Smudges may spill into the neighbouring tile.
            if (!polished) {
                p.setPen(Qt::NoPen);
                for (int k = 0; k < 6; ++k) {
                    p.setBrush(QColor(0, 0, 0, 12));
                    // Drawn one by one: the order of draws within one call is the compiler's.
                    const int dx = rnd.bounded(int(w));
                    const int dy = rnd.bounded(int(h));
                    const int rx = 8 + rnd.bounded(20);
                    const int ry = 6 + rnd.bounded(10);
                    p.drawEllipse(QPointF(x + dx, y + dy), rx, ry);
                }
            }
        }
    p.restore();
    // After the transform is undone, a flat band covering device y 0..121 is painted over the
    // strip above the horizon at y 120. The one extra unit hides the far grout line.
    p.fillRect(QRectF(0, 0, 800, 121), QColor(245, 244, 240));
    if (polished) {
        // The shine is a radial gradient of radius 240 drawn into an ellipse only 90 tall, so it
        // fades sideways but is cut off above and below.
        QRadialGradient shine(QPointF(420, 300), 240);
        shine.setColorAt(0, QColor(255, 255, 255, 120));
        shine.setColorAt(1, QColor(255, 255, 255, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(shine);
        p.drawEllipse(QPointF(420, 300), 240, 90);
    }
}

void marble(QPainter &p, const QColor &c, QRandomGenerator &rnd)
{
    const QRectF slab(90, 70, 620, 460);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 40));
    // The shadow copy is offset 10 right and 12 down, and drawn first so the slab covers all but
    // its lower right rim.
    p.drawRect(slab.translated(10, 12));
    p.setBrush(c);
    p.drawRect(slab);
    p.save();
    // Veins can wander up to 320 long from anywhere in the top 250 units of the slab. The clip
    // keeps them on the slab face; it is lifted by restore before the edge is drawn.
    p.setClipRect(slab);
    for (int i = 0; i < 9; ++i) {
        const int x = rnd.bounded(620);
        const int y = rnd.bounded(250);
        // Each vein gets a darkness of 150..209, so veins differ in strength.
        const int darker = 150 + rnd.bounded(60);
        TDemoSurfaces::vein(p, QPointF(slab.left() + x, slab.top() + y), 320, c.darker(darker), rnd);
    }
    QLinearGradient shine(slab.topLeft(), slab.bottomRight());
    shine.setColorAt(0, QColor(255, 255, 255, 90));
    shine.setColorAt(0.5, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(shine);
    p.drawRect(slab);
    p.restore();
    // The polished edge of the slab.
    p.setBrush(c.darker(115));
    p.drawRect(QRectF(slab.left(), slab.bottom(), slab.width(), 16));
}

void wood(QPainter &p, const QColor &c, QRandomGenerator &rnd)
{
    // Six courses of boards 78 tall on an 80 pitch, leaving a 2 unit joint between courses.
    for (int row = 0; row < 6; ++row) {
        const double y = 60 + row * 80;
        // Each course starts up to 199 units left of the edge, so end joints are staggered between
        // rows.
        double x = 60 - rnd.bounded(200);
        while (x < 740) {
            const double len = 220 + rnd.bounded(200);
            // Boards are clamped to x 60..740. For x = -80 and len = 300, the board runs from 60
            // to 220, width 160. The width stays positive because x + len is at least -139 + 220 =
            // 81.
            const QRectF board(std::max(60.0, x), y, std::min(x + len, 740.0) - std::max(60.0, x), 78);
            const QColor b = vary(c, rnd, 12);
            QLinearGradient g(board.topLeft(), board.bottomLeft());
            g.setColorAt(0, b.lighter(106));
            g.setColorAt(1, b.darker(106));
            p.setPen(QPen(c.darker(150), 1.5));
            p.setBrush(g);
            p.drawRect(board);
            p.setPen(QPen(b.darker(125), 1.2));
            for (int k = 0; k < 6; ++k) {
                // Six grain lines on a 12 unit pitch, each jittered down by up to 5. Their two
                // control points bow them up or down by up to 5, ending level at the board's right
                // edge.
                const double gy = y + 8 + k * 12 + rnd.bounded(6);
                QPainterPath grain(QPointF(board.left(), gy));
                const int dy1 = rnd.bounded(10) - 5;
                const int dy2 = rnd.bounded(10) - 5;
                grain.cubicTo(QPointF(board.left() + board.width() * 0.3, gy + dy1),
                              QPointF(board.left() + board.width() * 0.7, gy + dy2), QPointF(board.right(), gy));
                p.setBrush(Qt::NoBrush);
                p.drawPath(grain);
            }
            // One board in three, on average, gets a knot at a random x along the board's centre
            // line.
            if (rnd.bounded(3) == 0) {
                p.setBrush(b.darker(140));
                p.setPen(Qt::NoPen);
                p.drawEllipse(QPointF(board.left() + rnd.bounded(int(board.width())), y + 40), 9, 5); // a knot
            }
            x += len;
        }
    }
}

void door(QPainter &p, const QColor &c, bool glazed)
{
    // The door is 260 by 500. The casing is 16 wider on each side and at the top but flush at the
    // bottom, where the door meets the ground.
    const QRectF d(270, 50, 260, 500);
    groundShadow(p, QPointF(400, 552), 200);
    p.setPen(Qt::NoPen);
    p.setBrush(c.darker(120));
    p.drawRect(d.adjusted(-16, -16, 16, 0)); // the casing
    // Glazed doors get a metal frame and two panes split at the middle by an 8 unit mullion. Left
    // pane x 284..396, right pane 404..516. A white streak is drawn across the left pane, and the
    // function returns before the panelled door is drawn.
    if (glazed) {
        p.setBrush(metal(d.topLeft(), d.topRight()));
        p.drawRect(d);
        QLinearGradient g(d.topLeft(), d.bottomRight());
        g.setColorAt(0, QColor(200, 225, 240));
        g.setColorAt(1, QColor(150, 185, 210));
        p.setBrush(g);
        p.drawRect(d.adjusted(14, 14, -d.width() / 2 - 4, -14));
        p.drawRect(d.adjusted(d.width() / 2 + 4, 14, -14, -14));
        p.setPen(QPen(QColor(255, 255, 255, 150), 5));
        p.drawLine(QPointF(300, 120), QPointF(360, 60));
        return;
    }
    // The horizontal light-to-dark gradient shades the door face from left to right. Two outlined
    // rectangles mark the upper and lower panels, and a small metal lever sits on the right.
    QLinearGradient g(d.topLeft(), d.topRight());
    g.setColorAt(0, c.lighter(108));
    g.setColorAt(1, c.darker(108));
    p.setBrush(g);
    p.drawRect(d);
    p.setPen(QPen(c.darker(135), 3));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(300, 90, 200, 190));
    p.drawRect(QRectF(300, 310, 200, 200));
    p.setPen(Qt::NoPen);
    p.setBrush(metal(QPointF(490, 300), QPointF(490, 320)));
    p.drawRoundedRect(QRectF(470, 290, 46, 10), 4, 4);
}

void cabinet(QPainter &p, const QColor &c)
{
    groundShadow(p, QPointF(400, 520), 340);
    const QColor top(235, 232, 226);
    p.setPen(QPen(c.darker(140), 2));
    // Four units 150 wide span x 100..700: base units below the counter and wall units above it.
    // The same colour and outline are used for both.
    for (int i = 0; i < 4; ++i) {
        p.setBrush(c);
        p.drawRect(QRectF(100 + i * 150, 300, 150, 215)); // base units
        p.drawRect(QRectF(100 + i * 150, 40, 150, 150));  // wall units
    }
    // The counter runs 90..710, overhanging the units by 10 at each end. It is drawn after the
    // units so it covers the top edge of the base units.
    p.setBrush(top);
    p.drawRect(QRectF(90, 285, 620, 20));
    p.setPen(QPen(QColor(140, 140, 140), 4));
    // Each base unit gets a horizontal pull at y 325, and each wall unit gets a vertical pull 10
    // in from its right edge, at x 215 + 150·i.
    for (int i = 0; i < 4; ++i) {
        p.drawLine(QPointF(125 + i * 150, 325), QPointF(205 + i * 150, 325));
        p.drawLine(QPointF(225 + i * 150 - 10, 150), QPointF(225 + i * 150 - 10, 178));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 30, 32));
    // A thin dark strip at the counter marks the hob, and a metal trapezoid above it forms the
    // hood.
    p.drawRect(QRectF(420, 280, 130, 6)); // the hob's edge
    p.setBrush(metal(QPointF(420, 200), QPointF(550, 200)));
    p.drawPolygon(QPolygonF({QPointF(440, 190), QPointF(530, 190), QPointF(560, 230), QPointF(410, 230)}));
}

void toilet(QPainter &p)
{
    groundShadow(p, QPointF(400, 540), 170);
    const QColor w(250, 250, 250), s(215, 218, 222);
    p.setPen(QPen(s, 2));
    // The pale centre stop at 40% lights the porcelain slightly left of the axis at x 400, about
    // which the tank, bowl and seat are centred.
    QLinearGradient g(QPointF(250, 0), QPointF(550, 0));
    g.setColorAt(0, s);
    g.setColorAt(0.4, w);
    g.setColorAt(1, s);
    p.setBrush(g);
    p.drawRoundedRect(QRectF(280, 90, 240, 170), 18, 18); // tank
    QPainterPath bowl;
    // The bowl outline is mirrored about x 400 (240 with 560, 350 with 450) and narrows to a 100
    // wide foot at the ground.
    bowl.moveTo(240, 300);
    bowl.cubicTo(240, 430, 330, 470, 350, 540);
    bowl.lineTo(450, 540);
    bowl.cubicTo(470, 470, 560, 430, 560, 300);
    bowl.closeSubpath();
    p.drawPath(bowl);
    // The seat is drawn after the bowl, so it covers the bowl's top edge.
    p.drawEllipse(QRectF(230, 255, 340, 70)); // seat
    p.setBrush(metal(QPointF(380, 110), QPointF(420, 110)));
    p.drawEllipse(QRectF(385, 98, 30, 14));
}

void shower(QPainter &p)
{
    // The riser, rain head, stem and mixer share metal fills. The red and blue dots mark the hot
    // and cold sides.
    p.setPen(Qt::NoPen);
    p.setBrush(metal(QPointF(390, 0), QPointF(410, 0)));
    p.drawRect(QRectF(390, 110, 20, 380)); // riser
    p.setBrush(metal(QPointF(250, 0), QPointF(550, 0)));
    p.drawEllipse(QRectF(250, 70, 300, 60)); // rain head
    p.drawRect(QRectF(395, 100, 10, 20));
    p.drawRoundedRect(QRectF(330, 380, 140, 60), 14, 14); // mixer
    p.setBrush(QColor(200, 60, 60));
    p.drawEllipse(QPointF(350, 410), 7, 7);
    p.setBrush(QColor(60, 110, 200));
    p.drawEllipse(QPointF(450, 410), 7, 7);
    p.setBrush(metal(QPointF(560, 0), QPointF(600, 0)));
    p.drawRoundedRect(QRectF(565, 220, 36, 130), 14, 14); // hand shower
    p.setPen(QPen(QColor(150, 155, 160), 6));
    p.setBrush(Qt::NoBrush);
    QPainterPath hose(QPointF(583, 350));
    hose.cubicTo(QPointF(590, 470), QPointF(470, 470), QPointF(460, 440));
    p.drawPath(hose);
    p.setPen(QPen(QColor(170, 205, 230, 150), 2));
    // Eighteen streaks fan out from the head. Tops are spaced 15 apart from x 270, bottoms 17
    // apart from x 250, so the spray widens from 255 to 289 units across.
    for (int i = 0; i < 18; ++i)
        p.drawLine(QPointF(270 + i * 15, 135), QPointF(250 + i * 17, 330));
}

void vanity(QPainter &p, const QColor &c)
{
    // The mirror is drawn before the ground shadow, which therefore lies over nothing but ground.
    // The cabinet colour arrives already darkened by draw.
    QLinearGradient m(QPointF(250, 40), QPointF(550, 240));
    m.setColorAt(0, QColor(230, 238, 244));
    m.setColorAt(1, QColor(165, 182, 195));
    p.setPen(QPen(QColor(170, 170, 170), 4));
    p.setBrush(m);
    p.drawRect(QRectF(250, 40, 300, 200)); // mirror
    groundShadow(p, QPointF(400, 540), 160);
    p.setPen(QPen(c.darker(140), 2));
    p.setBrush(c);
    p.drawRect(QRectF(220, 300, 360, 180));
    // A centre line divides the front into two doors. The top slab is wider than the cabinet, and
    // the basin rim sits across it.
    p.drawLine(QPointF(400, 300), QPointF(400, 480));
    p.setBrush(QColor(248, 248, 246));
    p.drawRect(QRectF(210, 285, 380, 20));
    p.setPen(QPen(QColor(200, 200, 200), 2));
    p.drawEllipse(QRectF(320, 272, 160, 26)); // basin
    p.setPen(Qt::NoPen);
    // Two metal rectangles form an L-shaped tap whose spout points right over the basin.
    p.setBrush(metal(QPointF(395, 0), QPointF(410, 0)));
    p.drawRect(QRectF(395, 236, 12, 40));
    p.drawRect(QRectF(395, 236, 40, 10));
}

void paint(QPainter &p, const QColor &c, int variant)
{
    // A painted stroke across the ground and an open tin.
    QPainterPath stroke(QPointF(60, 170));
    stroke.cubicTo(QPointF(250, 90), QPointF(500, 250), QPointF(740, 140));
    stroke.lineTo(QPointF(740, 300));
    stroke.cubicTo(QPointF(500, 400), QPointF(250, 250), QPointF(60, 330));
    stroke.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(c.darker(104));
    p.drawPath(stroke);
    groundShadow(p, QPointF(400, 555), 170);
    const QRectF tin(270, 330, 260, 220);
    p.setBrush(metal(tin.topLeft(), tin.topRight()));
    p.drawRect(tin);
    // The label hue steps 67 degrees per variant modulo 360. Variant 3 gives hue 201, and variants
    // 0 through 5 each get a different hue.
    p.setBrush(QColor::fromHsv(variant * 67 % 360, 170, 200)); // each maker's label its own colour
    p.drawRect(QRectF(270, 390, 260, 100));
    p.setBrush(QColor(250, 250, 250));
    p.drawEllipse(QRectF(330, 410, 140, 60));
    p.setBrush(QColor(140, 145, 150));
    // The grey rim is drawn first and the paint surface inside it, so a 12 unit lip shows around
    // the paint.
    p.drawEllipse(QRectF(270, 300, 260, 60));
    p.setBrush(c);
    p.drawEllipse(QRectF(282, 306, 236, 48)); // paint inside
}

void wallpaper(QPainter &p, const QColor &c)
{
    // An unrolled length with its roll.
    const QRectF sheet(180, 40, 440, 440);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawRect(sheet);
    p.setBrush(c.darker(118));
    // Rows of leaf motifs run on a 50 unit pitch from 20 below the top. Rows alternate by 25
    // sideways. For y = 60, int(y)/50 is 1, giving a 25 offset; for y = 110 it is 2, giving none.
    for (double y = sheet.top() + 20; y < sheet.bottom(); y += 50)
        for (double x = sheet.left() + ((int(y) / 50) % 2) * 25 + 20; x < sheet.right() - 10; x += 50) {
            QPainterPath d;
            // Two mirrored cubics form a pointed leaf 36 tall and 28 wide, centred on (x, y).
            d.moveTo(x, y - 18);
            d.cubicTo(x + 14, y - 8, x + 14, y + 8, x, y + 18);
            d.cubicTo(x - 14, y + 8, x - 14, y - 8, x, y - 18);
            p.drawPath(d);
        }
    QLinearGradient roll(QPointF(0, 470), QPointF(0, 560));
    roll.setColorAt(0, c.lighter(110));
    roll.setColorAt(0.5, c);
    roll.setColorAt(1, c.darker(130));
    p.setBrush(roll);
    // The roll sits below the sheet. Its vertical light-to-dark gradient and 45 unit corner radius
    // round it into a cylinder, and a darker ellipse at its right forms the end.
    p.drawRoundedRect(QRectF(170, 470, 460, 90), 45, 45);
    p.setBrush(c.darker(150));
    p.drawEllipse(QRectF(600, 470, 50, 90));
}

void boards(QPainter &p, const QColor &c, bool plywood)
{
    groundShadow(p, QPointF(400, 520), 330);
    // Six boards are stacked bottom first. Each is 34 higher and 6 further right, so each upper
    // board overlaps the one beneath it.
    for (int i = 0; i < 6; ++i) {
        const double y = 420 - i * 34;
        const QPointF o(90 + i * 6, y);
        p.setPen(QPen(c.darker(140), 1.5));
        p.setBrush(plywood ? c.darker(112) : c.darker(108));
        // The front edge is a 20 tall strip starting 14 below o. The top face is a parallelogram
        // that leans 60 right over a depth of 50. It is moved down the same 14 so its front edge
        // meets the strip's top.
        p.drawRect(QRectF(o.x(), o.y() + 14, 560, 20)); // the edge
        p.setBrush(c);
        p.drawPolygon(QPolygonF({o, o + QPointF(560, 0), o + QPointF(620, -50 + 0), o + QPointF(60, -50)})
                          .translated(0, 14));
        if (plywood) {
            p.setPen(QPen(c.darker(150), 1));
            for (int k = 1; k < 4; ++k)
                p.drawLine(o + QPointF(0, 14 + k * 5), o + QPointF(560, 14 + k * 5));
        }
    }
}

void profile(QPainter &p)
{
    groundShadow(p, QPointF(400, 500), 320);
    // Four strips 70 apart, each shifted 20 right. Each is a parallelogram that rises 40 from left
    // to right, with a darker end face closing it at the right.
    for (int i = 0; i < 4; ++i) {
        const double y = 200 + i * 70;
        p.setPen(QPen(QColor(120, 125, 130), 1.5));
        p.setBrush(metal(QPointF(0, y), QPointF(0, y + 40)));
        QPolygonF u({QPointF(100 + i * 20, y), QPointF(650 + i * 20, y - 40), QPointF(650 + i * 20, y), QPointF(100 + i * 20, y + 40)});
        p.drawPolygon(u);
        p.setBrush(QColor(100, 105, 110));
        p.drawPolygon(QPolygonF({QPointF(650 + i * 20, y - 40), QPointF(680 + i * 20, y - 30), QPointF(680 + i * 20, y + 8),
                                 QPointF(650 + i * 20, y)}));
    }
}

void panels(QPainter &p, const QColor &c)
{
    QTransform t;
    // The same projective trick as in tiles: a 600 by 600 grid is mapped onto a trapezoid
    // narrowing towards the bottom, so it reads as a ceiling seen from below.
    QTransform::quadToQuad(QPolygonF({QPointF(0, 0), QPointF(600, 0), QPointF(600, 600), QPointF(0, 600)}),
                           QPolygonF({QPointF(60, 60), QPointF(740, 60), QPointF(640, 460), QPointF(160, 460)}), t);
    p.save();
    p.setTransform(t, true);
    for (int x = 0; x < 600; x += 100)
        for (int y = 0; y < 600; y += 100) {
            p.setPen(QPen(c.darker(140), 3));
            // Each 100 unit panel gets its own diagonal metal gradient, so the sheen repeats per
            // panel.
            p.setBrush(metal(QPointF(x, y), QPointF(x + 100, y + 100)));
            p.drawRect(QRectF(x, y, 100, 100));
        }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 252, 235));
    // The light is drawn inside the transform, so its circle of radius 40 at the grid centre comes
    // out as a skewed oval.
    p.drawEllipse(QPointF(300, 300), 40, 40);
    p.restore();
}

void wire(QPainter &p, const QColor &c)
{
    groundShadow(p, QPointF(400, 500), 260);
    // Sixteen rings shrink by 5 in width and 3 in height per step, drifting 2 right and 1 up.
    // Their shade cycles through darker 100, 112 and 124 to show separate turns.
    for (int i = 0; i < 16; ++i) {
        p.setPen(QPen(c.darker(100 + (i % 3) * 12), 7));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(400 + i * 2, 330 - i), 230 - i * 5, 150 - i * 3);
    }
    // The hole of the coil is filled in a colour close to the ground, covering the inner part of
    // the rings.
    p.setBrush(QColor(245, 244, 240));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(425, 315), 140, 85);
    p.setPen(QPen(c, 7));
    QPainterPath end(QPointF(620, 360));
    end.cubicTo(QPointF(700, 420), QPointF(720, 500), QPointF(640, 540));
    p.setBrush(Qt::NoBrush);
    p.drawPath(end);
    p.setPen(QPen(QColor(205, 130, 60), 4));
    // The loose end ends in a short orange stroke drawn from the cable's last point.
    p.drawLine(QPointF(640, 540), QPointF(615, 556)); // bare copper
}

void pipe(QPainter &p, const QColor &c)
{
    groundShadow(p, QPointF(400, 520), 320);
    // Five pipes are stacked 70 apart, each shifted 15 right. Each gets a vertical
    // highlight-to-shadow gradient, a darker end ellipse and a ground-coloured bore.
    for (int i = 0; i < 5; ++i) {
        const double y = 180 + i * 70;
        QLinearGradient g(QPointF(0, y - 22), QPointF(0, y + 22));
        g.setColorAt(0, c.lighter(130));
        g.setColorAt(0.4, c);
        g.setColorAt(1, c.darker(140));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawRect(QRectF(100 + i * 15, y - 22, 520, 44));
        p.setBrush(c.darker(120));
        p.drawEllipse(QPointF(620 + i * 15, y), 12, 22);
        p.setBrush(QColor(245, 244, 240));
        p.drawEllipse(QPointF(620 + i * 15, y), 7, 15);
    }
    // An elbow fitting.
    p.setPen(QPen(c.darker(110), 40, Qt::SolidLine, Qt::FlatCap));
    p.setBrush(Qt::NoBrush);
    // QPainter angles are in sixteenths of a degree, counted counter-clockwise from 3 o'clock.
    // Starting at 180 and sweeping 90 draws the lower left quarter of the circle, with a 40 wide
    // flat-capped pen for the elbow's body.
    p.drawArc(QRectF(640, 60, 120, 120), 180 * 16, 90 * 16);
}

void socket(QPainter &p, const QColor &c)
{
    // Two 250 unit plates sit 290 apart, each with an offset shadow drawn first. Plate 0 gets a
    // rocker and a green dot; plate 1 gets pin slots.
    for (int i = 0; i < 2; ++i) {
        const QRectF plate(130 + i * 290, 150, 250, 250);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 35));
        p.drawRoundedRect(plate.translated(8, 10), 18, 18);
        QLinearGradient g(plate.topLeft(), plate.bottomRight());
        g.setColorAt(0, c.lighter(104));
        g.setColorAt(1, c.darker(108));
        p.setPen(QPen(c.darker(125), 2));
        p.setBrush(g);
        p.drawRoundedRect(plate, 18, 18);
        if (i == 0) {
            p.drawRoundedRect(plate.adjusted(40, 40, -40, -40), 8, 8); // rocker
            p.setBrush(QColor(90, 180, 90));
            p.drawEllipse(QPointF(plate.center().x(), plate.top() + 60), 4, 4);
        } else {
            p.setBrush(QColor(60, 60, 60));
            // Two upright slots sit 40 either side of the centre, two lower slots sit 26 apart,
            // and a middle slot sits between them.
            for (double dx : {-40.0, 40.0})
                p.drawRect(QRectF(plate.center().x() + dx - 6, plate.top() + 55, 8, 30));
            p.drawRect(QRectF(plate.center().x() - 30, plate.top() + 150, 7, 28));
            p.drawRect(QRectF(plate.center().x() + 23, plate.top() + 150, 7, 28));
            p.drawRect(QRectF(plate.center().x() - 4, plate.top() + 115, 8, 26));
        }
    }
}

void bag(QPainter &p, const QColor &c, int variant)
{
    groundShadow(p, QPointF(400, 545), 230);
    // Four cubics close the outline back at its start point, giving a bag with bulging sides and a
    // slightly curved top and bottom.
    QPainterPath b;
    b.moveTo(220, 120);
    b.cubicTo(300, 100, 500, 100, 580, 120);
    b.cubicTo(610, 300, 610, 430, 590, 540);
    b.cubicTo(500, 560, 300, 560, 210, 540);
    b.cubicTo(190, 430, 190, 300, 220, 120);
    // Odd variants get the tan paper and even ones the off-white, so neighbouring variants
    // alternate.
    const QColor paper = variant % 2 ? QColor(225, 205, 160) : QColor(235, 235, 230);
    QLinearGradient g(QPointF(200, 0), QPointF(600, 0));
    g.setColorAt(0, paper.darker(115));
    g.setColorAt(0.4, paper);
    g.setColorAt(1, paper.darker(125));
    p.setPen(QPen(paper.darker(140), 2));
    p.setBrush(g);
    p.drawPath(b);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawRect(QRectF(250, 250, 300, 150)); // printed band
    p.setBrush(QColor(250, 250, 250));
    p.drawRect(QRectF(280, 290, 240, 30));
    p.drawRect(QRectF(280, 340, 160, 18));
    // The maker's stripe uses the same 67 degree hue step as the paint tin label.
    p.setBrush(QColor::fromHsv(variant * 67 % 360, 190, 190)); // the maker's colour
    p.drawRect(QRectF(220, 160, 360, 45));
    // A little heap of the content before the bag.
    p.setBrush(c.lighter(105));
    // The heap is an open curve. Filling a path closes it, so the brush fills the mound down to
    // its base line at y 560.
    QPainterPath heap(QPointF(560, 560));
    heap.cubicTo(QPointF(600, 470), QPointF(700, 470), QPointF(740, 560));
    p.drawPath(heap);
}

void bucket(QPainter &p, const QColor &c)
{
    groundShadow(p, QPointF(400, 550), 190);
    // The body tapers from 320 wide at the top to 260 at the bottom. The rim ellipse drawn after
    // it covers its top edge.
    QPolygonF body({QPointF(240, 190), QPointF(560, 190), QPointF(530, 545), QPointF(270, 545)});
    QLinearGradient g(QPointF(240, 0), QPointF(560, 0));
    g.setColorAt(0, c.darker(125));
    g.setColorAt(0.4, c.lighter(115));
    g.setColorAt(1, c.darker(130));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawPolygon(body);
    p.setBrush(c.darker(140));
    p.drawEllipse(QRectF(232, 168, 336, 46));
    p.setBrush(QColor(250, 250, 250));
    p.drawRect(QRectF(290, 300, 220, 110));
    p.setBrush(c);
    p.drawRect(QRectF(310, 320, 180, 22));
    p.setPen(QPen(QColor(80, 80, 80), 6));
    p.setBrush(Qt::NoBrush);
    // The handle arc starts at 20 degrees and sweeps 140 counter-clockwise over the top, ending at
    // 160 degrees.
    p.drawArc(QRectF(250, 60, 300, 260), 20 * 16, 140 * 16); // handle
}

void roll(QPainter &p, const QColor &c)
{
    groundShadow(p, QPointF(400, 520), 320);
    QLinearGradient g(QPointF(0, 250), QPointF(0, 490));
    g.setColorAt(0, c.lighter(125));
    g.setColorAt(0.5, c);
    g.setColorAt(1, c.darker(135));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    // The body is a rectangle with a vertical highlight, and an ellipse at its right forms the
    // end. A lighter inner ellipse shows the core, and a trapezoid below forms the unrolled
    // length.
    p.drawRect(QRectF(140, 250, 480, 240));
    p.setBrush(c.darker(115));
    p.drawEllipse(QRectF(560, 250, 120, 240));
    p.setBrush(c.lighter(140));
    p.drawEllipse(QRectF(595, 330, 50, 80));
    p.setBrush(c.lighter(110));
    p.drawPolygon(QPolygonF({QPointF(140, 490), QPointF(620, 490), QPointF(560, 570), QPointF(60, 570)})); // unrolled end
}

void tube(QPainter &p, const QColor &c, bool bottle)
{
    groundShadow(p, QPointF(400, 545), 150);
    // The bottle branch is taken when the name contains 乳胶, which 白乳胶 does and 玻璃胶 does not. It
    // draws an upright bottle with cap and label, then returns before the cartridge is drawn.
    if (bottle) {
        p.setPen(QPen(QColor(190, 190, 190), 2));
        QLinearGradient g(QPointF(300, 0), QPointF(500, 0));
        g.setColorAt(0, QColor(225, 225, 225));
        g.setColorAt(0.45, QColor(255, 255, 255));
        g.setColorAt(1, QColor(210, 210, 210));
        p.setBrush(g);
        p.drawRoundedRect(QRectF(300, 220, 200, 325), 30, 30);
        p.drawRect(QRectF(370, 170, 60, 55));
        p.setBrush(QColor(230, 120, 40));
        p.drawRect(QRectF(365, 140, 70, 35));
        p.setBrush(QColor(40, 110, 180));
        p.drawRect(QRectF(300, 320, 200, 110));
        return;
    }
    // A cartridge of sealant lying across, its nozzle to the right.
    p.setPen(Qt::NoPen);
    QLinearGradient g(QPointF(0, 260), QPointF(0, 380));
    g.setColorAt(0, QColor(250, 250, 250));
    g.setColorAt(0.5, c);
    g.setColorAt(1, QColor(190, 190, 195));
    p.setBrush(g);
    // The cartridge lies across with a blue label. A tapering nozzle polygon to the right ends at
    // x 700, and a round-capped white bead of sealant is drawn below.
    p.drawRoundedRect(QRectF(140, 260, 420, 120), 20, 20);
    p.setBrush(QColor(40, 110, 180));
    p.drawRect(QRectF(220, 260, 180, 120));
    p.setBrush(QColor(230, 230, 235));
    p.drawPolygon(QPolygonF({QPointF(560, 290), QPointF(700, 312), QPointF(700, 328), QPointF(560, 350)}));
    p.setBrush(QColor(250, 250, 252));
    QPainterPath bead(QPointF(180, 470));
    bead.cubicTo(QPointF(320, 430), QPointF(480, 510), QPointF(640, 460));
    p.setPen(QPen(QColor(250, 250, 252), 14, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(bead);
}

void screws(QPainter &p, QRandomGenerator &rnd, bool nails)
{
    // 38 fasteners are scattered over a 520 by 330 field starting at (140, 150), each at a
    // whole-degree angle of 0..359. They are drawn one by one, so later ones cover earlier ones.
    for (int i = 0; i < 38; ++i) {
        const int x = rnd.bounded(520);
        const int y = rnd.bounded(330);
        const QPointF at(140 + x, 150 + y);
        const double a = rnd.bounded(360);
        // The save and restore pair keeps each fastener's translate and rotate from adding up
        // across the loop.
        p.save();
        p.translate(at);
        p.rotate(a);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 40));
        p.drawRect(QRectF(4, 4, 70, 9));
        p.setBrush(metal(QPointF(0, -5), QPointF(0, 5)));
        p.drawPolygon(QPolygonF({QPointF(0, -4), QPointF(62, -4), QPointF(74, 0), QPointF(62, 4), QPointF(0, 4)}));
        // Only screws get thread lines, every 6 units from 8 to 56 along the shank. Nails keep a
        // plain shank, and both get the same head.
        if (!nails) {
            p.setPen(QPen(QColor(120, 125, 130), 1.5));
            for (double x = 8; x < 60; x += 6)
                p.drawLine(QPointF(x, -4), QPointF(x + 3, 4));
        }
        p.setPen(Qt::NoPen);
        p.setBrush(metal(QPointF(-4, -10), QPointF(4, 10)));
        p.drawRoundedRect(QRectF(-6, -10, 8, 20), 3, 3);
        p.restore();
    }
}

void tools(QPainter &p, const QColor &c)
{
    // The fallback picture: a metal blade on a wooden handle above a band in the material's
    // colour.
    p.setPen(Qt::NoPen);
    p.setBrush(metal(QPointF(200, 300), QPointF(450, 300)));
    p.drawPolygon(QPolygonF({QPointF(200, 300), QPointF(450, 200), QPointF(450, 400)}));
    p.setBrush(QColor(120, 80, 50));
    p.drawRoundedRect(QRectF(450, 280, 180, 40), 15, 15);
    p.setBrush(c);
    p.drawRect(QRectF(120, 470, 560, 50));
}

} // namespace

TDemoSwatches::Motif TDemoSwatches::motifOf(const QString &name, int materialClass)
{
    // The first word that the name contains decides; the order puts the more
    // particular words before the general ones.
    static const struct { const char *word; Motif motif; } kWords[] = {
        {"橱柜", Motif::Cabinet}, {"浴室柜", Motif::Vanity}, {"坐便", Motif::Toilet}, {"花洒", Motif::Shower},
        {"推拉门", Motif::Frame}, {"门", Motif::Door}, {"膜", Motif::Roll}, {"瓷砖胶", Motif::Bag},
        {"石膏板", Motif::Boards}, {"石膏粉", Motif::Bag}, {"台面", Motif::Marble}, {"石", Motif::Marble},
        {"瓷片", Motif::Tiles}, {"砖", Motif::Tiles}, {"地板", Motif::Wood}, {"踢脚线", Motif::Wood},
        {"木工板", Motif::Boards}, {"龙骨", Motif::Profile}, {"扣板", Motif::Panels},
        {"壁纸", Motif::Wallpaper}, {"防水涂料", Motif::Bucket}, {"漆", Motif::Paint}, {"电线", Motif::Wire},
        {"管", Motif::Pipe}, {"插座", Motif::Socket}, {"开关", Motif::Socket},
        {"玻璃胶", Motif::Tube}, {"白乳胶", Motif::Tube}, {"螺丝", Motif::Screws}, {"钉", Motif::Screws},
        {"水泥", Motif::Bag}, {"砂", Motif::Bag}, {"粉", Motif::Bag}, {"胶", Motif::Bag}, {"填缝", Motif::Bag},
    };
    // Matching is by substring in array order, so the first listed word found wins. 推拉门 is listed
    // before 门, which it contains, so it gives Frame rather than Door; 浴室柜 likewise comes before
    // the single-character words. Building a QString from each word is repeated on every call.
    for (const auto &w : kWords)
        if (name.contains(QString::fromUtf8(w.word)))
            return w.motif;
    // When no word is found, as with an empty name, class 1 gives Tiles, 2 gives Wood and 3 gives
    // Bag. Any other class gives the Tools picture.
    switch (materialClass) {
    case 1: return Motif::Tiles;
    case 2: return Motif::Wood;
    case 3: return Motif::Bag;
    default: return Motif::Tools;
    }
}

void TDemoSwatches::draw(QPainter &p, const QString &name, const QColor &colour, int materialClass, int variant)
{
    // The seed comes only from variant and class, so equal inputs repeat the same random sequence.
    // For variant 2 and class 1 the seed is 263.
    QRandomGenerator rnd(static_cast<quint32>(variant * 131 + materialClass));
    // A soft studio ground behind the material.
    QLinearGradient ground(0, 0, 0, 600);
    ground.setColorAt(0, QColor(250, 249, 246));
    ground.setColorAt(1, QColor(222, 220, 214));
    // The ground fills the whole 800 by 600 canvas that every helper draws in, covering whatever
    // the painter held before.
    p.fillRect(QRectF(0, 0, 800, 600), ground);
    const Motif motif = motifOf(name, materialClass);
    switch (motif) {
    case Motif::Tiles: {
        // Small tiles (瓷片) are 100 by 50; antique ones (仿古) are 160 square; any other is 200
        // square. Polish depends only on antique, so a name with both words gives 100 by 50 tiles
        // with the rough finish.
        const bool small = name.contains(QString::fromUtf8("瓷片"));
        const bool antique = name.contains(QString::fromUtf8("仿古"));
        tiles(p, colour, rnd, small ? 100 : (antique ? 160 : 200), small ? 50 : (antique ? 160 : 200), !antique);
        break;
    }
    case Motif::Marble: marble(p, colour, rnd); break;
    case Motif::Wood: wood(p, colour, rnd); break;
    case Motif::Door: door(p, colour, false); break;
    case Motif::Frame: door(p, colour, true); break;
    case Motif::Cabinet: cabinet(p, colour); break;
    case Motif::Toilet: toilet(p); break;
    case Motif::Shower: shower(p); break;
    case Motif::Vanity: vanity(p, colour.darker(130)); break;
    case Motif::Paint: paint(p, colour, variant); break;
    case Motif::Wallpaper: wallpaper(p, colour); break;
    // Boards gets plywood when the name contains 木. Tube gets its bottle branch for 乳胶. Screws
    // gets nails for 钉.
    case Motif::Boards: boards(p, colour, name.contains(QString::fromUtf8("木"))); break;
    case Motif::Profile: profile(p); break;
    case Motif::Panels: panels(p, colour); break;
    case Motif::Wire: wire(p, colour); break;
    case Motif::Pipe: pipe(p, colour); break;
    case Motif::Socket: socket(p, colour); break;
    case Motif::Bag: bag(p, colour, variant); break;
    case Motif::Bucket: bucket(p, colour); break;
    case Motif::Roll: roll(p, colour); break;
    case Motif::Tube: tube(p, colour, name.contains(QString::fromUtf8("乳胶"))); break;
    case Motif::Screws: screws(p, rnd, name.contains(QString::fromUtf8("钉"))); break;
    case Motif::Tools: tools(p, colour); break;
    }
}
