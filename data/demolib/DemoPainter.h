#pragma once
#include <QByteArray>
#include <QColor>
#include <QImage>

// Paints the demo library's pictures: rooms in a colour scheme, close-ups of
// highlight schemes and material swatches. The same arguments always give the
// same picture, so the library is the same on every build.
class TDemoPainter
{
public:
    enum class Room { Living, Bedroom, Kitchen, Dining, Bath, Study };
    enum class Floor { Tiles, Planks, Stone };

    struct Scheme
    {
        QColor wall, floor, accent, furniture, trim;
        Floor floorKind;
    };

    static constexpr int kWidth = 800;
    static constexpr int kHeight = 600;

    static QImage room(const Scheme &scheme, Room room, int variant);
    static QImage highlight(const Scheme &scheme, int variant);
    // Material class 1..4 decides the motif: tiles, boards, paint, tools.
    static QImage swatch(const QColor &colour, int materialClass, int variant);

    // 140 wide, as the thumbnails of uploaded pictures.
    static QImage thumbnail(const QImage &image);
};
