#pragma once
#include "DemoLook.h"

class QPainter;

// Highlight schemes seen close: one wall and its feature filling the picture.
class TDemoCloseups
{
public:
    static void draw(QPainter &p, const TDemoLook &l, TDemoPainter::Highlight kind, int variant);
};
