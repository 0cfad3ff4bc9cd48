/*
 * Projects room coordinates onto the picture in one-point perspective and builds on that
 * projection. at() divides by distance from the camera, plane() turns three projected corners into
 * a QTransform so walls, floor and fronts can be drawn flat in centimetre units, and box() and
 * shadow() use these to draw solid blocks and floor shadows. Each method reads only fields set by
 * the constructor.
 */
#include "DemoView.h"
#include "DemoPainter.h"
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

namespace {
// The camera stands this far in front of the opening.
constexpr double kDistance = 3.0;
// Pixels per metre at the opening: the room just overfills the picture there.
constexpr double kFrontScale = 265.0;
} // namespace

// m_focal is the pixel scale at one metre from the camera: 265 × 3 = 795, so at the opening (z =
// 0, distance 3) one metre is 265 pixels.
TDemoView::TDemoView(double cameraX, double halfWidth, double height, double depth, double eyeHeight)
    : m_cameraX(cameraX), m_halfWidth(halfWidth), m_height(height), m_depth(depth), m_eye(eyeHeight),
      m_focal(kFrontScale * kDistance)
{
}

QPointF TDemoView::at(double x, double y, double z) const
{
    // Scale falls with distance: with m_focal 795, z = 0 gives 265 px/m and z = 3 gives 132.5.
    // Picture y grows downwards, so height above the eye is subtracted from the centre.
    const double s = m_focal / (z + kDistance);
    return {TDemoPainter::kWidth / 2.0 + (x - m_cameraX) * s, TDemoPainter::kHeight / 2.0 - (y - m_eye) * s};
}

double TDemoView::scale(double z) const { return m_focal / (z + kDistance); }

QTransform TDemoView::plane(QVector3D a, QVector3D b, QVector3D d) const
{
    // The fourth corner completes the parallelogram; the mapping is projective, so parallel edges
    // converge as in the picture.
    const QVector3D c = b + d - a;
    const double w = (b - a).length() * 100, h = (d - a).length() * 100;
    QTransform t;
    QTransform::quadToQuad(QPolygonF({QPointF(0, 0), QPointF(w, 0), QPointF(w, h), QPointF(0, h)}),
                           QPolygonF({at(a), at(b), at(c), at(d)}), t);
    return t;
}

QTransform TDemoView::floor() const
{
    // a is back-left, b back-right, d front-left, so u counts from the left wall and v from the
    // back wall forwards, as shadow() assumes.
    const float w = m_halfWidth, dz = m_depth;
    return plane({-w, 0, dz}, {w, 0, dz}, {-w, 0, 0});
}

QTransform TDemoView::ceiling() const
{
    const float w = m_halfWidth, h = m_height, dz = m_depth;
    return plane({-w, h, dz}, {w, h, dz}, {-w, h, 0});
}

QTransform TDemoView::backWall() const
{
    const float w = m_halfWidth, h = m_height, dz = m_depth;
    return plane({-w, h, dz}, {w, h, dz}, {-w, 0, dz});
}

QTransform TDemoView::leftWall() const
{
    const float w = m_halfWidth, h = m_height, dz = m_depth;
    return plane({-w, h, dz}, {-w, h, 0}, {-w, 0, dz});
}

QTransform TDemoView::rightWall() const
{
    const float w = m_halfWidth, h = m_height, dz = m_depth;
    return plane({w, h, dz}, {w, h, 0}, {w, 0, dz});
}

QTransform TDemoView::front(double x0, double x1, double yTop, double z) const
{
    // d lies one metre below the top edge, so the second axis runs in centimetres downwards and
    // values past 100 simply continue lower.
    return plane(QVector3D(x0, yTop, z), QVector3D(x1, yTop, z), QVector3D(x0, yTop - 1, z));
}

QTransform TDemoView::side(double x, double z0, double z1, double yTop) const
{
    return plane(QVector3D(x, yTop, z0), QVector3D(x, yTop, z1), QVector3D(x, yTop - 1, z0));
}

QTransform TDemoView::top(double x0, double x1, double y, double z0, double z1) const
{
    return plane(QVector3D(x0, y, z0), QVector3D(x1, y, z0), QVector3D(x0, y, z1));
}

QPolygonF TDemoView::quad(QVector3D a, QVector3D b, QVector3D c, QVector3D d) const
{
    return QPolygonF({at(a), at(b), at(c), at(d)});
}

void TDemoView::box(QPainter &p, QVector3D lo, QVector3D hi, const QColor &colour, bool outline) const
{
    // Light comes from above and from the left (the window side).
    const float x0 = lo.x(), y0 = lo.y(), z0 = lo.z(), x1 = hi.x(), y1 = hi.y(), z1 = hi.z();
    p.setPen(outline ? QPen(colour.darker(150), 1) : QPen(Qt::NoPen));
    // The top face shows only when below the eye, the bottom only when above; the back face at z1
    // is never drawn.
    if (y1 < m_eye) {
        p.setBrush(colour.lighter(118));
        p.drawPolygon(quad({x0, y1, z0}, {x1, y1, z0}, {x1, y1, z1}, {x0, y1, z1}));
    }
    if (y0 > m_eye) {
        p.setBrush(colour.darker(135));
        p.drawPolygon(quad({x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, {x0, y0, z1}));
    }
    // Only the side facing the camera is drawn: the left side when the camera stands left of the
    // block.
    if (m_cameraX < x0) {
        p.setBrush(colour.lighter(104));
        p.drawPolygon(quad({x0, y0, z0}, {x0, y1, z0}, {x0, y1, z1}, {x0, y0, z1}));
    }
    if (m_cameraX > x1) {
        p.setBrush(colour.darker(128));
        p.drawPolygon(quad({x1, y0, z0}, {x1, y1, z0}, {x1, y1, z1}, {x1, y0, z1}));
    }
    // The face at z0 is nearest the camera; drawing it last keeps it and its outline over the
    // other faces.
    const QPolygonF face = quad({x0, y0, z0}, {x1, y0, z0}, {x1, y1, z0}, {x0, y1, z0});
    QLinearGradient shade(face.boundingRect().topLeft(), face.boundingRect().bottomLeft());
    shade.setColorAt(0, colour);
    shade.setColorAt(1, colour.darker(116));
    p.setBrush(shade);
    p.drawPolygon(face);
}

void TDemoView::shadow(QPainter &p, double x0, double x1, double z0, double z1, double strength) const
{
    // Drawn in the floor's own terms, so the blur lies flat in perspective.
    p.save();
    p.setTransform(floor(), true);
    const double u0 = (x0 + m_halfWidth) * 100, u1 = (x1 + m_halfWidth) * 100;
    // z is flipped into floor v: with depth 3, z1 = 2.5 gives v0 = 50 cm from the back wall.
    const double v0 = (m_depth - z1) * 100, v1 = (m_depth - z0) * 100;
    const QRectF foot(u0, v0, u1 - u0, v1 - v0);
    // Spreads further right and forwards (larger v), so the blur reaches towards the viewer.
    const QRectF soft = foot.adjusted(-18, -12, 22, 26);
    QRadialGradient g(soft.center(), 0.5 * std::max(soft.width(), soft.height()));
    g.setColorAt(0, QColor(0, 0, 0, int(110 * strength)));
    g.setColorAt(0.7, QColor(0, 0, 0, int(60 * strength)));
    g.setColorAt(1, QColor(0, 0, 0, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    // A radial gradient on a long footprint: squash it to the footprint's shape.
    QTransform squash;
    squash.translate(soft.center().x(), soft.center().y());
    const double r = 0.5 * std::max(soft.width(), soft.height());
    // Squashes the circle of radius r into an ellipse filling soft: a 100 × 40 rect gives r = 50
    // and scale 1 × 0.4.
    squash.scale(soft.width() / (2 * r), soft.height() / (2 * r));
    squash.translate(-soft.center().x(), -soft.center().y());
    p.save();
    p.setTransform(squash, true);
    p.drawEllipse(soft.center(), r, r);
    p.restore();
    // A tighter, darker shadow where the piece meets the floor.
    p.setBrush(QColor(0, 0, 0, int(45 * strength)));
    p.drawRoundedRect(foot.adjusted(-4, -2, 6, 8), 8, 8);
    p.restore();
}
