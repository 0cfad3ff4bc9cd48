#pragma once
#include <QColor>
#include <QString>

class QPainter;

// Pictures of materials: the material itself on a plain ground, its motif
// chosen by what the name says it is.
class TDemoSwatches
{
public:
    enum class Motif {
        Tiles, Marble, Wood, Door, Cabinet, Toilet, Shower, Vanity, Frame, Paint, Wallpaper, Boards, Profile,
        Panels, Wire, Pipe, Socket, Bag, Bucket, Roll, Tube, Screws, Tools
    };
    static Motif motifOf(const QString &name, int materialClass);
    static void draw(QPainter &p, const QString &name, const QColor &colour, int materialClass, int variant);
};
