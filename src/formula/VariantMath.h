#pragma once
#include "Variant.h"

// Arithmetic and comparison on values. The kind of an operation follows from
// the pair of operand kinds (an empty operand takes the other's kind):
// integer with integer or Boolean works in 32-bit integers (a sum, difference
// or product that overflows is redone in doubles); any real, or an integer
// with a string, in doubles; two strings concatenate for "+"; strings with
// Booleans and two Booleans work logically for and/or/xor. div, mod, shifts
// and bitwise operators always work on integers.
class TVariantMath
{
public:
    // a := a op b for the binary opcodes ADD..AND (not NOT).
    static void Binary(qint32 op, TVariant &a, const TVariant &b);
    static void Not(TVariant &a);
    static void Neg(TVariant &a);
    // -1, 0 or 1; throws for values that do not compare (arrays).
    static int Compare(const TVariant &a, const TVariant &b);
    // Equal kinds and equal values (an integer never equals a double).
    static bool SameKindEqual(const TVariant &a, const TVariant &b);
    // True when the value compares equal to the Boolean False.
    static bool IsFalse(const TVariant &a);
};
