#pragma once
#include "OpCode.h"
#include "Variant.h"
#include <cmath>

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
    static void Binary(qint32 op, TVariant &a, const TVariant &b)
    {
        switch (op) {
        case opAdd: Arith<opAdd>(a, b); return;
        case opSub: Arith<opSub>(a, b); return;
        case opMul: Arith<opMul>(a, b); return;
        case opRDiv: Arith<opRDiv>(a, b); return;
        default: BinarySlow(op, a, b); return;
        }
    }
    // Sums, differences, products and quotients of numbers are done here
    // inline; everything else, and every fault, goes the general way.
    template <qint32 Op> static void Arith(TVariant &a, const TVariant &b)
    {
        static_assert(Op == opAdd || Op == opSub || Op == opMul || Op == opRDiv);
        using K = TVariant::Kind;
        const K ka = a.kind(), kb = b.kind();
        if constexpr (Op != opRDiv) {
            if (ka == K::Int && kb == K::Int) {
                const qint64 x = a.intValue(), y = b.intValue();
                const qint64 r = Op == opAdd ? x + y : Op == opSub ? x - y : x * y;
                if (r == qint32(r))
                    a.SetInt(qint32(r));
                else
                    a.SetDouble(double(r));
                return;
            }
        }
        if ((ka == K::Int || ka == K::Double) && (kb == K::Int || kb == K::Double)) {
            const double x = ka == K::Int ? a.intValue() : a.doubleValue();
            const double y = kb == K::Int ? b.intValue() : b.doubleValue();
            const double r = Op == opAdd ? x + y : Op == opSub ? x - y : Op == opMul ? x * y : x / y;
            if (std::isfinite(r) && !(Op == opRDiv && y == 0)) {
                a.SetDouble(r);
                return;
            }
        }
        BinarySlow(Op, a, b);
    }
    static void BinarySlow(qint32 op, TVariant &a, const TVariant &b);
    static void Not(TVariant &a);
    static void Neg(TVariant &a);
    // -1, 0 or 1; throws for values that do not compare (arrays).
    static int Compare(const TVariant &a, const TVariant &b);
    // Equal kinds and equal values (an integer never equals a double).
    static bool SameKindEqual(const TVariant &a, const TVariant &b);
    // True when the value compares equal to the Boolean False.
    static bool IsFalse(const TVariant &a);
};
