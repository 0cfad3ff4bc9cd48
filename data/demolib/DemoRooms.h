/*
 * Draws one whole room into a painter. draw is the only public entry, and the private routines are
 * its per-room steps, each handed the same view, look and generator. Every routine except bath
 * opens with shell, which paints the ceiling, walls and floor and, when leftWindow is set, a
 * curtained left-wall window with its daylight; bath builds its own tiled surfaces.
 */
#pragma once
#include "DemoLook.h"

class QPainter;
class QRandomGenerator;
class TDemoView;

// Whole rooms: the shell in the style's materials, furniture by room kind,
// a window or lamp lighting it.
class TDemoRooms
{
public:
    static void draw(QPainter &p, const TDemoLook &l, TDemoPainter::Room room, int variant);

private:
    static void shell(QPainter &p, const TDemoView &v, const TDemoLook &l, QRandomGenerator &rnd, bool leftWindow);
    static void living(QPainter &p, const TDemoView &v, const TDemoLook &l, QRandomGenerator &rnd);
    static void bedroom(QPainter &p, const TDemoView &v, const TDemoLook &l, QRandomGenerator &rnd);
    static void kitchen(QPainter &p, const TDemoView &v, const TDemoLook &l, QRandomGenerator &rnd);
    static void dining(QPainter &p, const TDemoView &v, const TDemoLook &l, QRandomGenerator &rnd);
    static void bath(QPainter &p, const TDemoView &v, const TDemoLook &l, QRandomGenerator &rnd);
    static void study(QPainter &p, const TDemoView &v, const TDemoLook &l, QRandomGenerator &rnd);
    static void entrance(QPainter &p, const TDemoView &v, const TDemoLook &l, QRandomGenerator &rnd);
    static void balcony(QPainter &p, const TDemoView &v, const TDemoLook &l, QRandomGenerator &rnd);
};
