#pragma once
#include "DemoPainter.h"

// How a style dresses a room: the finishes of its surfaces and the kind of its
// lamps, windows and furniture. Each style has three treatments, one per model.
struct TDemoLook
{
    enum class Wall { Paint, Brick, Lattice, Damask, Panels, Floral, Wainscot, Stripes };
    enum class Ceiling { Flat, Cove, Beams, Coffered };
    enum class Lamp { Globe, Cone, Cage, Lantern, Chandelier };
    enum class Window { Plain, Lattice, Arched };
    enum class Legs { Slim, Block, Turned };
    enum class FloorLook { Tiles, Planks, Marble, Concrete, Terracotta };

    TDemoPainter::Scheme scheme;
    Wall wall = Wall::Paint;
    Ceiling ceiling = Ceiling::Flat;
    Lamp lamp = Lamp::Globe;
    Window window = Window::Plain;
    Legs legs = Legs::Slim;
    FloorLook floor = FloorLook::Tiles;
    bool rattan = false;   // woven chairs and baskets
    bool plants = false;   // more than one pot
    bool moulding = false; // cornice and skirting in relief
    QColor fabric;         // sofa, bed cover, curtains
    QColor wood;           // table tops, frames

    static TDemoLook of(const TDemoPainter::Scheme &scheme);
};
