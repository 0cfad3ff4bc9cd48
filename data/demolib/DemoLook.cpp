/*
 * Turns a painter scheme into a TDemoLook. It copies the scheme and defaults the fabric to the
 * furniture colour and the wood to the trim. Then, by style, it picks the floor, wall, ceiling,
 * lamp, window and legs and sets flags, choosing among three treatments with look. Fields a branch
 * does not set keep the values l was constructed with.
 */
#include "DemoLook.h"

TDemoLook TDemoLook::of(const TDemoPainter::Scheme &s)
{
    using Style = TDemoPainter::Style;
    using F = TDemoPainter::Floor;
    TDemoLook l;
    l.scheme = s;
    l.fabric = s.furniture;
    l.wood = s.trim;
    // Modulo 3 maps any non-negative look onto the three treatments, so look 4 behaves as look 1.
    const int look = s.look % 3;
    switch (s.style) {
    case Style::Modern:
        // Plain surfaces; the light and the furniture carry the picture.
        l.floor = s.floorKind == F::Planks ? FloorLook::Planks
                                           : (s.floorKind == F::Stone ? FloorLook::Concrete : FloorLook::Tiles);
        l.ceiling = look == 0 ? Ceiling::Cove : Ceiling::Flat;
        l.lamp = look == 0 ? Lamp::Globe : (look == 1 ? Lamp::Cone : Lamp::Cage);
        l.wall = look == 2 ? Wall::Brick : Wall::Paint;
        l.plants = look == 1;
        l.legs = look == 2 ? Legs::Block : Legs::Slim;
        // darker(150) divides the furniture colour's brightness by 1.5. Look 1 instead uses a
        // fixed light wood.
        l.wood = look == 1 ? QColor(205, 165, 115) : s.furniture.darker(150);
        break;
    case Style::Chinese:
        l.floor = s.floorKind == F::Stone ? FloorLook::Marble : (s.floorKind == F::Tiles ? FloorLook::Tiles : FloorLook::Planks);
        l.wall = look == 0 ? Wall::Lattice : (look == 1 ? Wall::Wainscot : Wall::Damask);
        l.ceiling = look == 0 ? Ceiling::Beams : (look == 1 ? Ceiling::Flat : Ceiling::Coffered);
        l.lamp = Lamp::Lantern;
        l.window = Window::Lattice;
        l.legs = Legs::Block;
        // Look 0 uses a fixed pale fabric; the other two looks take the scheme's accent colour.
        l.fabric = look == 0 ? QColor(225, 215, 195) : s.accent;
        l.wood = s.furniture;
        break;
    case Style::European:
        l.floor = s.floorKind == F::Planks ? FloorLook::Planks : (s.floorKind == F::Stone ? FloorLook::Marble : FloorLook::Tiles);
        l.wall = look == 1 ? Wall::Wainscot : Wall::Panels;
        l.ceiling = look == 2 ? Ceiling::Cove : Ceiling::Coffered;
        l.lamp = Lamp::Chandelier;
        l.window = Window::Arched;
        l.legs = Legs::Turned;
        l.moulding = true;
        l.fabric = look == 1 ? s.accent : s.furniture;
        l.wood = look == 1 ? s.furniture : s.trim;
        break;
    case Style::Country:
        // Tiles and Stone both give terracotta, so a planks floor is the only one of the scheme's
        // floors that survives.
        l.floor = s.floorKind == F::Tiles ? FloorLook::Terracotta : (s.floorKind == F::Stone ? FloorLook::Terracotta : FloorLook::Planks);
        l.wall = look == 0 ? Wall::Wainscot : (look == 1 ? Wall::Stripes : Wall::Floral);
        l.ceiling = look == 1 ? Ceiling::Flat : Ceiling::Beams;
        l.lamp = look == 1 ? Lamp::Cage : Lamp::Lantern;
        l.window = look == 1 ? Window::Arched : Window::Plain;
        l.legs = Legs::Turned;
        l.rattan = look != 1;
        l.plants = true;
        l.fabric = look == 1 ? QColor(235, 240, 245) : s.furniture;
        l.wood = look == 1 ? QColor(200, 175, 140) : QColor(150, 105, 70);
        break;
    }
    return l;
}
