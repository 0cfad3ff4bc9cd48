#pragma once
#include "Money.h"

// Changes of one item's per-unit cost by material class, in fen: what a
// material-line edit or operation reports to the item frame.
struct TClassDeltas
{
    Money::Fen zyZc = 0;  // class 1, key main material
    Money::Fen zc = 0;    // class 2, main material
    Money::Fen fc = 0;    // class 3, auxiliary material
    Money::Fen rg = 0;    // class 4, labour

    // Adds a line's cost (sign 1) or takes it away (sign -1) under its class;
    // a class outside 1-4 costs nothing.
    void Add(int cls, Money::Fen cost, int sign)
    {
        switch (cls) {
        case 1: zyZc += sign * cost; break;
        case 2: zc += sign * cost; break;
        case 3: fc += sign * cost; break;
        case 4: rg += sign * cost; break;
        default: break;
        }
    }
    bool IsZero() const { return zyZc == 0 && zc == 0 && fc == 0 && rg == 0; }
    friend bool operator==(const TClassDeltas &, const TClassDeltas &) = default;
};
