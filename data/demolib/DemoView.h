#pragma once
#include <QColor>
#include <QPointF>
#include <QPolygonF>
#include <QTransform>
#include <QVector3D>

class QPainter;

// The camera of the demo pictures: a box-shaped room seen in one-point
// perspective. Room coordinates are metres: x across (0 in the middle), y up
// from the floor, z from the front opening (0) back to the far wall.
class TDemoView
{
public:
    // A whole room, or (small depth) a wall seen close.
    TDemoView(double cameraX, double halfWidth, double height, double depth, double eyeHeight = 1.4);

    double halfWidth() const { return m_halfWidth; }
    double height() const { return m_height; }
    double depth() const { return m_depth; }
    double cameraX() const { return m_cameraX; }
    double eyeHeight() const { return m_eye; }

    QPointF at(double x, double y, double z) const;
    QPointF at(QVector3D p) const { return at(p.x(), p.y(), p.z()); }
    // Pixels per metre at depth z.
    double scale(double z) const;

    // Maps a plane's own drawing coordinates onto the picture: centimetres from
    // corner a, the first axis towards b, the second towards d.
    QTransform plane(QVector3D a, QVector3D b, QVector3D d) const;
    QTransform floor() const;     // across from the left wall; from the back wall forwards
    QTransform ceiling() const;   // across from the left wall; from the back wall forwards
    QTransform backWall() const;  // across from the left wall; down from the ceiling
    QTransform leftWall() const;  // from the back wall forwards; down from the ceiling
    QTransform rightWall() const; // from the back wall forwards; down from the ceiling
    // A rectangle standing in the plane x = const or z = const, in the same
    // terms as the walls: centimetres across/forwards, down from the top edge.
    QTransform front(double x0, double x1, double yTop, double z) const;
    QTransform side(double x, double z0, double z1, double yTop) const;
    QTransform top(double x0, double x1, double y, double z0, double z1) const;

    // A block standing in the room, the faces the camera sees shaded by their
    // direction to the light.
    void box(QPainter &p, QVector3D lo, QVector3D hi, const QColor &colour, bool outline = true) const;
    // A soft shadow on the floor under a footprint.
    void shadow(QPainter &p, double x0, double x1, double z0, double z1, double strength = 1) const;

private:
    QPolygonF quad(QVector3D a, QVector3D b, QVector3D c, QVector3D d) const;

    double m_cameraX, m_halfWidth, m_height, m_depth, m_eye;
    double m_focal;
};
