/*
 * Draws eight looping animated scenes with QPainter, each taking the canvas size, a loop phase t
 * and a five-colour theme. Helpers in the anonymous namespace paint a gradient backdrop, radial
 * glows, side-lit curved fills and a leaf, and every scene first covers the whole canvas and then
 * layers its parts on top. Motion comes from wave and frac applied to t with whole-number
 * frequencies, so phase t and t + 1 draw the same picture. Random layout comes from a Dice
 * re-created with a fixed seed on each call, so the scatter is identical in every frame and only t
 * moves things.
 */
#include "Scenes.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRandomGenerator>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kTau = 6.283185307179586;

// Gives k full sine cycles per unit of t, shifted by phase in cycles; with a whole k, wave(t + 1)
// equals wave(t). Example: wave(0.25) = 1, while wave(0.25, 1, 0.25) = sin(π) ≈ 0.
double wave(double t, double k = 1, double phase = 0) { return std::sin(kTau * (k * t + phase)); }
// Keeps the fractional part, also for negative values: frac(1.3) ≈ 0.3 and frac(-0.25) = 0.75.
// Scenes use it as a sawtooth that restarts every cycle.
double frac(double v) { return v - std::floor(v); }

QColor mix(const QColor &a, const QColor &b, double f)
{
    // Blends each channel linearly: f = 0 gives a, f = 1 gives b, and f = 0.4 is 40 % of the way
    // to b. The result is opaque whatever the alpha of a and b.
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * f),
                            float(a.greenF() + (b.greenF() - a.greenF()) * f),
                            float(a.blueF() + (b.blueF() - a.blueF()) * f));
}

QColor alpha(QColor c, double a)
{
    // Clamping lets callers pass strengths computed from sines or fades that leave [0, 1];
    // alpha(c, 1.3) is fully opaque and alpha(c, -0.2) fully clear.
    c.setAlphaF(float(std::clamp(a, 0.0, 1.0)));
    return c;
}

void backdrop(QPainter &p, QSizeF s, const Theme &th)
{
    QLinearGradient g(0, 0, 0, s.height());
    g.setColorAt(0, th.top);
    g.setColorAt(1, th.bottom);
    p.fillRect(QRectF(QPointF(0, 0), s), g);
}

void glow(QPainter &p, QPointF at, double radius, const QColor &c, double strength)
{
    // Fades from the given strength at the centre to transparent at the radius. The pen stays off
    // and the brush stays set to this gradient afterwards, so a caller that then draws a shape
    // must set its own brush.
    QRadialGradient g(at, radius);
    g.setColorAt(0, alpha(c, strength));
    g.setColorAt(1, alpha(c, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(at, radius, radius);
}

// Fills a path lit from the left, as a rounded surface (lamp shade, pot, sleeve).
void fillCurved(QPainter &p, const QPainterPath &path, double x0, double x1, const QColor &c)
{
    // The brightest stop sits left of centre at 0.42, between darker edges, which reads as light
    // falling from the left. The pen stays off and the brush stays set to the gradient.
    QLinearGradient g(x0, 0, x1, 0);
    g.setColorAt(0, c.darker(115));
    g.setColorAt(0.42, c.lighter(118));
    g.setColorAt(1, c.darker(125));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawPath(path);
}

void leafShape(QPainter &p, double len, const QColor &c)
{
    // The leaf lies along the x axis, centred on the origin with its tips at ±len/2, so callers
    // translate and rotate the painter first. The quadratic controls at ±0.38·len bulge each side
    // by about 0.19·len.
    QPainterPath path;
    path.moveTo(-len / 2, 0);
    path.quadTo(0, -len * 0.38, len / 2, 0);
    path.quadTo(0, len * 0.38, -len / 2, 0);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPath(path);
    // The midrib runs from the left tip to 80 % of the way to the right tip, at least 0.8 px wide;
    // this pen stays set afterwards.
    p.setPen(QPen(c.darker(135), std::max(0.8, len / 18)));
    p.drawLine(QPointF(-len / 2, 0), QPointF(len / 2 * 0.8, 0));
}

// The same pseudo-random numbers in every frame.
struct Dice
{
    // Because the seed is fixed, the sequence repeats in every frame. Values depend on call order,
    // so adding or moving a call shifts every later value in that scene.
    QRandomGenerator rng;
    explicit Dice(quint32 seed) : rng(seed) {}
    double operator()(double lo, double hi) { return lo + (hi - lo) * rng.generateDouble(); }
};

} // namespace

namespace scenes {

// Leaves falling slowly past a soft sun, swaying as they go.
void leaves(QPainter &p, QSizeF s, double t, const Theme &th)
{
    backdrop(p, s, th);
    // u, the shorter side, sizes the shapes so they keep their proportions on both wide banners
    // and near-square panels.
    const double w = s.width(), h = s.height(), u = std::min(w, h);
    glow(p, QPointF(w * 0.82, h * 0.3), u * 1.1, QColor(255, 246, 220), 0.55);
    // A branch reaching in from the top left.
    p.setPen(QPen(th.c, std::max(1.5, u / 40), Qt::SolidLine, Qt::RoundCap));
    QPainterPath branch;
    branch.moveTo(0, h * 0.08);
    branch.cubicTo(w * 0.05, h * 0.12, u * 0.6, h * 0.05, u * 1.1, h * 0.18);
    p.setBrush(Qt::NoBrush);
    p.drawPath(branch);
    for (int i = 0; i < 4; ++i) {
        p.save();
        p.translate(u * (0.25 + 0.22 * i), h * (0.1 + 0.02 * i));
        p.rotate(35 + 25 * i);
        leafShape(p, u * 0.22, i % 2 ? th.a : th.b);
        p.restore();
    }
    // Each leaf makes its Dice calls in the same order every frame (x0, phase, len, colour, spin),
    // which keeps it on its own path.
    Dice dice(11);
    // One falling leaf per 5000 px², kept between 5 and 14; a 720×64 banner gives 46080 / 5000 = 9
    // leaves.
    const int n = std::clamp(int(w * h / 5000), 5, 14);
    for (int i = 0; i < n; ++i) {
        // The phase i/n plus a little jitter spreads the leaves evenly over the loop, so they
        // don't fall in a bunch.
        double x0 = dice(0.1, 1.0) * w, phase = double(i) / n + dice(0, 0.5 / n), len = u * dice(0.16, 0.26);
        // The base colour cycles through a, b and c by index and is then pulled up to 40 % toward
        // a.
        QColor c = mix(i % 3 == 0 ? th.a : (i % 3 == 1 ? th.b : th.c), th.a, dice(0, 0.4));
        double f = frac(t + phase);
        p.save();
        // Over one cycle y runs from -len above the top to h + len below the bottom, so the wrap
        // happens off canvas. Meanwhile x drifts 0.4·u to the left and sways ±0.35·u.
        p.translate(x0 + wave(t, 1, phase) * u * 0.35 - f * u * 0.4, -len + f * (h + 2 * len));
        // Swings ±40° around a fixed random tilt of 0 to 180°.
        p.rotate(40 * wave(t, 1, phase + 0.2) + dice(0, 180));
        leafShape(p, len, c);
        p.restore();
    }
}

// Specks of warm light rising and fading, like dust in a sunbeam.
void motes(QPainter &p, QSizeF s, double t, const Theme &th)
{
    backdrop(p, s, th);
    const double w = s.width(), h = s.height(), u = std::min(w, h);
    // The diagonal beam is transparent at both ends, with a tint of a peaking at 45 %.
    QLinearGradient beam(0, 0, w, h);
    beam.setColorAt(0, alpha(Qt::white, 0));
    beam.setColorAt(0.45, alpha(th.a, 0.25));
    beam.setColorAt(0.7, alpha(Qt::white, 0));
    p.fillRect(QRectF(QPointF(0, 0), s), beam);
    Dice dice(5);
    // One mote per 4500 px², kept between 8 and 14; a 720×64 banner gives 10.
    const int n = std::clamp(int(w * h / 4500), 8, 14);
    for (int i = 0; i < n; ++i) {
        double x0 = dice(0, 1) * w, phase = dice(0, 1), r = u * dice(0.05, 0.13);
        double f = frac(t + phase);
        // Rises from r below the bottom edge to r above the top edge over each cycle.
        QPointF at(x0 + wave(t, 1, phase) * u * 0.15, h + r - f * (h + 2 * r));
        // The strength 0.75·sin(πf) is zero at the start and end of each rise and peaks halfway,
        // so motes fade in and out and the wrap never shows.
        glow(p, at, r, i % 2 ? th.b : th.c, 0.75 * std::sin(f * kTau / 2));
    }
}

// A window with a cloud drifting past and curtains stirring in the breeze.
void window(QPainter &p, QSizeF s, double t, const Theme &th)
{
    backdrop(p, s, th);
    const double w = s.width(), h = s.height();
    // The window takes 74 % of the height, and its width is 62 % of the canvas capped at 2.4 times
    // its height. At 336×84 that gives wh ≈ 62.2 and ww = min(208.3, 149.2) = 149.2.
    const double wh = h * 0.74, ww = std::min(w * 0.62, wh * 2.4);
    const QRectF win((w - ww) / 2, h * 0.1, ww, wh);
    QLinearGradient sky(win.topLeft(), win.bottomLeft());
    sky.setColorAt(0, QColor(170, 206, 226));
    sky.setColorAt(1, QColor(238, 232, 214));
    p.fillRect(win, sky);
    p.save();
    // The clip keeps the sun and clouds inside the pane; restore removes it before the frame is
    // drawn over the edges.
    p.setClipRect(win);
    glow(p, QPointF(win.right() - ww * 0.2, win.top() + wh * 0.25), wh * 0.45, QColor(255, 240, 200), 0.8);
    for (int k = 0; k < 2; ++k) {
        double cw = ww * 0.32, ch = wh * 0.16;
        // A cloud enters fully hidden at the left edge and leaves fully hidden at the right edge
        // over one cycle. The second cloud runs half a cycle behind and lower down.
        double x = win.left() - cw + frac(t + k * 0.5) * (ww + cw);
        double y = win.top() + wh * (0.22 + 0.3 * k);
        p.setPen(Qt::NoPen);
        p.setBrush(alpha(Qt::white, 0.85));
        p.drawEllipse(QRectF(x, y, cw, ch));
        p.drawEllipse(QRectF(x + cw * 0.2, y - ch * 0.45, cw * 0.5, ch * 1.1));
    }
    p.restore();
    // Frame, mullions and sill.
    const double bar = std::max(2.0, h / 36);
    p.setPen(QPen(th.c, bar));
    p.setBrush(Qt::NoBrush);
    p.drawRect(win);
    p.drawLine(QPointF(win.center().x(), win.top()), QPointF(win.center().x(), win.bottom()));
    p.drawLine(QPointF(win.left(), win.center().y()), QPointF(win.right(), win.center().y()));
    // The sill hangs below the window and reaches three bar widths past each side.
    p.fillRect(QRectF(win.left() - bar * 3, win.bottom(), ww + bar * 6, bar * 2), th.c.darker(110));
    // Curtains from a rod, their inner hems swaying.
    p.fillRect(QRectF(win.left() - ww * 0.18, h * 0.05, ww * 1.36, bar), th.c.darker(125));
    for (int side = 0; side < 2; ++side) {
        // Side 0 is the left curtain. Its outer edge lies 14 % of the window width outside the
        // frame, and its inner hem starts 10 % inside.
        const double outer = side ? win.right() + ww * 0.14 : win.left() - ww * 0.14;
        const double inner = side ? win.right() - ww * 0.1 : win.left() + ww * 0.1;
        QPainterPath cur;
        cur.moveTo(outer, h * 0.06);
        cur.lineTo(inner, h * 0.06);
        const int steps = 12;
        for (int i = 1; i <= steps; ++i) {
            double f = double(i) / steps;
            // The sway grows with depth f, so the hem stays pinned at the rod. Its phase lags with
            // depth, so the ripple travels downward.
            double sway = wave(t, 1, side * 0.3 - f * 0.35) * ww * 0.035 * f;
            // The sign per side makes the hem bulge toward the window centre, by up to 5 % of ww
            // at half height (sin(πf) = 1).
            double gather = (side ? 1 : -1) * ww * 0.05 * std::sin(f * kTau / 2);
            cur.lineTo(inner + sway - gather, h * 0.06 + f * h * 0.86);
        }
        cur.lineTo(outer, h * 0.92);
        cur.closeSubpath();
        QLinearGradient folds(outer, 0, inner, 0);
        // Seven stops alternating a and a lighter a give the vertical folds.
        for (int i = 0; i <= 6; ++i)
            folds.setColorAt(i / 6.0, i % 2 ? th.a : th.a.lighter(115));
        p.setPen(Qt::NoPen);
        p.setBrush(folds);
        p.drawPath(cur);
    }
}

// Tiles laid column by column: one colour over the other, then back again.
void tiles(QPainter &p, QSizeF s, double t, const Theme &th)
{
    const double w = s.width(), h = s.height();
    // Tiles are square: 2 rows below 90 px of height, otherwise 4. The last column may be cut off
    // at the right.
    const int rows = h < 90 ? 2 : 4;
    const double ts = h / rows;
    const int cols = int(std::ceil(w / ts));
    const bool second = t >= 0.5;
    // The first half lays a over b and the second half lays b over a. The fully covered colour at
    // the end of each half is the bare colour at the start of the next, so the loop closes.
    const QColor under = second ? th.a : th.b, over = second ? th.b : th.a;
    // f runs from 0 to 1.15 in each half. At 720×64 (2 rows, 23 columns) the last tile settles at
    // f ≈ 0.934, so the last fifth of each half shows a finished floor.
    const double f = frac(t * 2) * 1.15;  // the last stretch of each half rests
    p.fillRect(QRectF(QPointF(0, 0), s), th.c);
    Dice dice(3);
    for (int c = 0; c < cols; ++c)
        for (int r = 0; r < rows; ++r) {
            // One Dice call per cell in a fixed order gives each cell the same ±6 % shade in every
            // frame.
            double shade = dice(-0.06, 0.06);
            // Columns start one after another, and each lower row starts 0.35 column later. laid
            // goes from 0 to 1 for each cell.
            double laid = std::clamp(f * (cols + 2) - c - r * 0.35, 0.0, 1.0);
            QRectF cell(c * ts, r * ts, ts, ts);
            QColor base = under.lighter(int(100 + shade * 100));
            p.fillRect(cell.adjusted(1, 1, -1, -1), base);
            if (laid > 0) {
                // A tile arrives inset by up to 30 % of its size and raised by up to 25 %, and at
                // laid = 1 it fills the cell inside the 1 px grout.
                double inset = (1 - laid) * ts * 0.3, lift = (1 - laid) * ts * 0.25;
                QRectF tile = cell.adjusted(1 + inset, 1 + inset - lift, -1 - inset, -1 - inset - lift);
                QLinearGradient g(tile.topLeft(), tile.bottomRight());
                g.setColorAt(0, over.lighter(int(108 + shade * 100)));
                g.setColorAt(1, over.darker(104));
                p.fillRect(tile, g);
            }
        }
}

// A paint roller crossing the wall, leaving a fresh colour behind it.
void roller(QPainter &p, QSizeF s, double t, const Theme &th)
{
    backdrop(p, s, th);
    const double w = s.width(), h = s.height();
    const bool second = t >= 0.5;
    // Same half-loop colour swap as in tiles: the fresh colour of one half is the old colour of
    // the next.
    const QColor old = second ? th.a : th.b, fresh = second ? th.b : th.a;
    // The extra 10 % takes the roller fully off the right edge before the half ends, holding a
    // finished wall for the rest.
    const double f = frac(t * 2) * 1.1;
    const QRectF band(0, h * 0.1, w, h * 0.6);
    const double rw = h * 0.3, x = -rw + f * (w + 2 * rw);
    p.fillRect(band, old);
    // Fresh paint reaches the roller centre, clamped to the canvas.
    p.fillRect(QRectF(band.left(), band.top(), std::clamp(x, 0.0, w), band.height()), fresh);
    // The roller bobs 8 times per loop, by ±2 % of the height.
    const double y = band.top() + h * 0.02 * wave(t, 8);
    // Roller sleeve, frame and handle.
    const QRectF sleeve(x - rw / 2, y - h * 0.02, rw, band.height() + h * 0.04);
    QPainterPath sleevePath;
    sleevePath.addRoundedRect(sleeve, rw * 0.35, rw * 0.35);
    fillCurved(p, sleevePath, sleeve.left(), sleeve.right(), fresh);
    p.setPen(QPen(th.c, std::max(1.5, h / 40), Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    QPainterPath arm;
    arm.moveTo(sleeve.center().x(), sleeve.bottom());
    arm.lineTo(sleeve.center().x() + rw * 0.9, sleeve.bottom() + h * 0.06);
    arm.lineTo(sleeve.center().x() + rw * 0.9, sleeve.bottom() + h * 0.12);
    p.drawPath(arm);
    p.setPen(Qt::NoPen);
    p.setBrush(th.c);
    // The handle starts at the end of the arm and is as tall as the canvas, so it runs off the
    // bottom.
    p.drawRoundedRect(QRectF(sleeve.center().x() + rw * 0.9 - h * 0.045, sleeve.bottom() + h * 0.12, h * 0.09, h),
                      h * 0.04, h * 0.04);
}

// A row of houses at dusk: windows light up and go dark, chimneys smoke.
void houses(QPainter &p, QSizeF s, double t, const Theme &th)
{
    backdrop(p, s, th);
    const double w = s.width(), h = s.height();
    glow(p, QPointF(w * 0.12, h * 0.3), h * 0.5, QColor(255, 236, 190), 0.7);
    const double ground = h * 0.92;
    // Houses are placed from left to right until x passes the width, so their number depends on
    // the width. Each house makes its Dice calls in the same order: size, wall colour, two window
    // phases, then gap.
    Dice dice(17);
    double x = dice(0.2, 0.6) * h;
    int n = 0;
    while (x < w) {
        const double hw = h * dice(0.55, 0.85), hh = h * dice(0.32, 0.5), roof = hh * dice(0.45, 0.7);
        const QRectF body(x, ground - hh, hw, hh);
        const QColor wall = mix(th.a, th.c, dice(0, 0.5));
        // Smoke from the chimney, puffs rising and thinning.
        const double cx = x + hw * 0.72, cy = ground - hh - roof * 0.55;
        for (int k = 0; k < 3; ++k) {
            // Each chimney has three puffs a third of a cycle apart, with two cycles per loop. The
            // 0.17 offset per house keeps chimneys out of step.
            double f = frac(t * 2 + k / 3.0 + n * 0.17);
            // A puff drifts up and right, grows from 0.04·h to 0.09·h, and fades from 0.5 to 0.
            glow(p, QPointF(cx + f * h * 0.12, cy - f * h * 0.3), h * (0.04 + 0.05 * f), QColor(250, 245, 240),
                 0.5 * (1 - f));
        }
        // The chimney is drawn after its smoke, so it covers where each puff starts, and before
        // the roof, which hides the chimney's lower half.
        p.fillRect(QRectF(cx - h * 0.03, cy, h * 0.06, roof * 0.5), wall.darker(130));
        QPainterPath roofPath;
        roofPath.moveTo(x - hw * 0.08, ground - hh);
        roofPath.lineTo(x + hw / 2, ground - hh - roof);
        roofPath.lineTo(x + hw * 1.08, ground - hh);
        roofPath.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(th.b);
        p.drawPath(roofPath);
        p.fillRect(body, wall);
        const double ws = hh * 0.28;
        for (int k = 0; k < 2; ++k) {
            const QRectF pane(x + hw * (0.18 + 0.42 * k), ground - hh * 0.72, ws, ws);
            // A window is lit while the wave is above -0.2, about 56 % of the time. It blinks once
            // or twice per loop by (n + k) % 2, from a random phase.
            const bool lit = wave(t, 1 + (n + k) % 2, dice(0, 1)) > -0.2;
            if (lit)
                glow(p, pane.center(), ws * 1.3, QColor(255, 214, 120), 0.45);
            p.fillRect(pane, lit ? QColor(255, 220, 140) : wall.darker(150));
            p.fillRect(QRectF(pane.center().x() - 0.5, pane.top(), 1, ws), wall.darker(160));
        }
        x += hw + h * dice(0.3, 0.7);
        ++n;
    }
    // The ground strip is drawn last and covers the lower edges of the houses.
    p.fillRect(QRectF(0, ground, w, h - ground), th.c.darker(120));
}

// Pendant lamps swaying a little in their own warm light.
void lamp(QPainter &p, QSizeF s, double t, const Theme &th)
{
    backdrop(p, s, th);
    const double w = s.width(), h = s.height();
    // Roughly one lamp per 2.2 heights of width, at least one: 560×80 gives 3 and 300×224 gives 1.
    const int n = std::max(1, int(std::lround(w / h / 2.2)));
    // The shade is 42 % of the height, but at most half of one lamp's slot so neighbours don't
    // overlap.
    const double cord = h * 0.45, shade = std::min(h * 0.42, w / n * 0.5);
    // A shelf line low on the wall for depth.
    p.fillRect(QRectF(0, h * 0.86, w, h * 0.14), th.c);
    for (int i = 0; i < n; ++i) {
        // Each lamp is centred in an equal slot, and the 0.37 phase step keeps lamps swinging out
        // of step.
        const double cx = w * (i + 0.5) / n, phase = i * 0.37;
        const double angle = 3 * wave(t, 1, phase);
        // The glow stays put while the lamp sways, so each frame changes little.
        glow(p, QPointF(cx, cord + shade * 0.55), shade * 1.6, QColor(255, 226, 160), 0.6);
        p.save();
        p.translate(cx, 0);
        // Rotating about (cx, 0) pivots the cord from the top edge. The pen is set again in each
        // iteration because fillCurved turns it off.
        p.rotate(angle);
        p.setPen(QPen(th.c, std::max(1.0, h / 90)));
        p.drawLine(QPointF(0, 0), QPointF(0, cord));
        QPainterPath dome;
        dome.moveTo(-shade * 0.12, cord);
        dome.cubicTo(-shade * 0.35, cord, -shade * 0.5, cord + shade * 0.3, -shade * 0.55, cord + shade * 0.5);
        dome.lineTo(shade * 0.55, cord + shade * 0.5);
        dome.cubicTo(shade * 0.5, cord + shade * 0.3, shade * 0.35, cord, shade * 0.12, cord);
        dome.closeSubpath();
        fillCurved(p, dome, -shade / 2, shade / 2, th.a);
        p.setBrush(QColor(255, 244, 210));
        p.drawEllipse(QPointF(0, cord + shade * 0.52), shade * 0.12, shade * 0.06);
        p.restore();
    }
}

// A potted plant, its leaves stirring.
void plant(QPainter &p, QSizeF s, double t, const Theme &th)
{
    backdrop(p, s, th);
    const double w = s.width(), h = s.height(), u = std::min(w, h);
    glow(p, QPointF(w * 0.78, h * 0.25), u * 0.6, QColor(255, 245, 220), 0.6);
    p.fillRect(QRectF(0, h * 0.84, w, h * 0.16), th.c);
    const QPointF base(w * 0.5, h * 0.72);
    Dice dice(23);
    for (int i = 0; i < 9; ++i) {
        // Nine stems fan out from -60° to +60° in 15° steps, each with ±8° of fixed jitter.
        const double lean = -60 + 120.0 * i / 8 + dice(-8, 8);
        const double len = u * dice(0.32, 0.5);
        p.save();
        p.translate(base);
        p.rotate(lean);
        p.setPen(QPen(th.b.darker(120), std::max(1.0, u / 90)));
        p.drawLine(QPointF(0, 0), QPointF(0, -len));
        p.translate(0, -len);
        // Only the blades stir; stems and pot stay still.
        p.rotate(-90 + 7 * wave(t, 1, i * 0.11));
        leafShape(p, u * 0.2, i % 2 ? th.b : th.b.lighter(118));
        p.restore();
    }
    // The pot is a trapezoid drawn after the stems so it covers their bases. It ends at 86 % of
    // the height, just below the top of the strip at 84 %.
    QPainterPath pot;
    pot.moveTo(base.x() - u * 0.16, base.y() - u * 0.02);
    pot.lineTo(base.x() + u * 0.16, base.y() - u * 0.02);
    pot.lineTo(base.x() + u * 0.12, h * 0.86);
    pot.lineTo(base.x() - u * 0.12, h * 0.86);
    pot.closeSubpath();
    fillCurved(p, pot, base.x() - u * 0.16, base.x() + u * 0.16, th.a);
}

} // namespace scenes
