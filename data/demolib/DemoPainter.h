#pragma once
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QString>

// Paints the demo library's pictures: rooms in a colour scheme, close-ups of
// highlight schemes and material swatches. The same arguments always give the
// same picture, so the library is the same on every build.
class TDemoPainter
{
public:
    enum class Room { Living, Bedroom, Kitchen, Dining, Bath, Study, Entrance, Balcony };
    enum class Floor { Tiles, Planks, Stone };
    // The decoration category a scheme belongs to; it decides the materials
    // (latticework, mouldings, plain surfaces, rattan ...).
    enum class Style { Modern, Chinese, European, Country };
    // The close-ups of highlight schemes, in the order of their names.
    enum class Highlight { TvWall, Entrance, WineCabinet, Headboard, BathNiche, Balcony };

    struct Scheme
    {
        QColor wall, floor, accent, furniture, trim;
        Floor floorKind;
        Style style = Style::Modern;
        int look = 0; // which of the style's three treatments (0..2)
    };

    static constexpr int kWidth = 800;
    static constexpr int kHeight = 600;

    static QImage room(const Scheme &scheme, Room room, int variant);
    static QImage highlight(const Scheme &scheme, Highlight kind, int variant);
    // The material itself (a tile, a board, a tin of paint, a tap ...), chosen
    // by its name; the class 1..4 decides where the name says nothing.
    static QImage swatch(const QString &name, const QColor &colour, int materialClass, int variant);

    // 140 wide, as the thumbnails of uploaded pictures.
    static QImage thumbnail(const QImage &image);
};
