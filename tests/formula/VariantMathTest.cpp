/*
 * Checks TVariantMath (arithmetic, logic and comparison on TVariant values), plus TVariant's own
 * copying and conversion. Binary works in place on its left operand, so apply() takes that operand
 * by value and returns it. The tables then check the kind and numeric value of the result for each
 * pair of kinds. Faults must raise the matching subclass of EEngineError.
 */
#include "EngineError.h"
#include "OpCode.h"
#include "VariantMath.h"
#include <gtest/gtest.h>
#include <limits>

namespace {

using V = TVariant;
using K = TVariant::Kind;

// One-letter constructors keep each table row on one line.
V I(qint32 v) { return V::FromInt(v); }
V D(double v) { return V::FromDouble(v); }
V S(const char *v) { return V::FromString(v); }
V B(bool v) { return V::FromBool(v); }

// a is a copy, so Binary's in-place write never touches the case table.
V apply(qint32 op, V a, const V &b)
{
    TVariantMath::Binary(op, a, b);
    return a;
}

struct OpCase
{
    const char *what;
    qint32 op;
    V a, b;
    K kind;
    double value;  // numeric result (Booleans as 1/0)
};

double numeric(const V &v)
{
    return v.kind() == K::Bool ? (v.boolValue() ? 1 : 0) : v.ToDouble();
}

TEST(VariantMath, OperatorsFollowTheKindOfThePair)
{
    // Worked numbers: 2147483647+1 leaves qint32 and becomes the Double 2147483648. -1 shifted
    // right by 28 keeps only the low 4 bits, giving 15. 2.5 div 1 rounds 2.5 to 2. 7.6 mod 3
    // rounds 7.6 to 8, leaving 2. True counts as -1, so 5+True is 4 and True+True is the Double
    // -2. An empty operand takes the other kind's zero, so empty+4 is 4 and 4*empty is 0.
    const OpCase cases[] = {
        {"int+int", opAdd, I(2), I(3), K::Int, 5},
        {"int overflow becomes double", opAdd, I(2147483647), I(1), K::Double, 2147483648.0},
        {"int*int overflow", opMul, I(65536), I(65536), K::Double, 4294967296.0},
        {"int-int below min", opSub, I(std::numeric_limits<qint32>::min()), I(1), K::Double, -2147483649.0},
        {"int/int is real", opRDiv, I(7), I(2), K::Double, 3.5},
        {"div truncates", opIntDiv, I(-7), I(2), K::Int, -3},
        {"mod takes the dividend's sign", opMod, I(-7), I(2), K::Int, -1},
        {"shl", opShl, I(1), I(31), K::Int, double(std::numeric_limits<qint32>::min())},
        {"shr fills zeros", opShr, I(-1), I(28), K::Int, 15},
        {"and bitwise", opAnd, I(12), I(10), K::Int, 8},
        {"or bitwise", opOr, I(12), I(10), K::Int, 14},
        {"xor bitwise", opXor, I(12), I(10), K::Int, 6},
        {"int*double", opMul, I(61725), D(0.01), K::Double, 617.25},
        {"double div rounds ties to even", opIntDiv, D(2.5), I(1), K::Int, 2},
        {"double mod rounds", opMod, D(7.6), I(3), K::Int, 2},
        {"int+string is real", opAdd, I(1), S("2"), K::Double, 3},
        {"string*int is real", opMul, S("10"), I(2), K::Double, 20},
        {"string div", opIntDiv, S("7"), S("2"), K::Int, 3},
        {"string-string is real", opSub, S("7"), S("2.5"), K::Double, 4.5},
        {"int+bool is integer (True = -1)", opAdd, I(5), B(true), K::Int, 4},
        {"bool and bool", opAnd, B(true), B(false), K::Bool, 0},
        {"bool xor bool", opXor, B(true), B(false), K::Bool, 1},
        {"bool+bool is real", opAdd, B(true), B(true), K::Double, -2},
        {"string or bool is logical", opOr, S("false"), B(true), K::Bool, 1},
        {"empty+int", opAdd, V(), I(4), K::Int, 4},
        {"int*empty", opMul, I(4), V(), K::Int, 0},
        {"empty+double", opAdd, V(), D(1.5), K::Double, 1.5},
        {"empty/int", opRDiv, V(), I(4), K::Double, 0},
    };
    for (const OpCase &c : cases) {
        SCOPED_TRACE(c.what);
        const V r = apply(c.op, c.a, c.b);
        EXPECT_EQ(r.kind(), c.kind);
        EXPECT_DOUBLE_EQ(numeric(r), c.value);
    }
}

TEST(VariantMath, StringsConcatenateAndEmptiesStayEmpty)
{
    EXPECT_EQ(apply(opAdd, S("ab"), S("c")).stringValue(), "abc");
    EXPECT_EQ(apply(opAdd, V(), S("x")).stringValue(), "x");
    // Two empties stay empty under both + and and, rather than becoming 0.
    EXPECT_TRUE(apply(opAdd, V(), V()).isEmpty());
    EXPECT_TRUE(apply(opAnd, V(), V()).isEmpty());
}

TEST(VariantMath, FaultsRaiseEngineErrors)
{
    const qint32 minInt = std::numeric_limits<qint32>::min();
    // Integer div and mod by zero raise EDivByZero, while real division raises EZeroDivide, even
    // for 0/0 and for two empties.
    EXPECT_THROW(apply(opIntDiv, I(1), I(0)), EDivByZero);
    EXPECT_THROW(apply(opMod, I(1), I(0)), EDivByZero);
    EXPECT_THROW(apply(opIntDiv, V(), V()), EDivByZero);
    EXPECT_THROW(apply(opRDiv, I(1), I(0)), EZeroDivide);
    EXPECT_THROW(apply(opRDiv, D(0), D(0)), EZeroDivide);
    EXPECT_THROW(apply(opRDiv, V(), V()), EZeroDivide);
    // minInt div -1 would be 2147483648, which has no qint32 form. Shift counts of 32 and -1
    // overflow too.
    EXPECT_THROW(apply(opIntDiv, I(minInt), I(-1)), EOverflow);
    EXPECT_THROW(apply(opMod, I(minInt), I(-1)), EOverflow);
    EXPECT_THROW(apply(opShl, I(1), I(32)), EOverflow);
    EXPECT_THROW(apply(opShr, I(1), I(-1)), EOverflow);
    // 3e9 cannot round into qint32, and 1e308*10 passes the largest double.
    EXPECT_THROW(apply(opIntDiv, D(3e9), I(1)), EOverflow);
    EXPECT_THROW(apply(opMul, D(1e308), D(10)), EOverflow);
    EXPECT_THROW(apply(opMul, S("a"), I(2)), EConvertError);
    EXPECT_THROW(apply(opAnd, S("maybe"), B(true)), EConvertError);
    EXPECT_THROW(apply(opAdd, V::NewArray(2), I(1)), EInvalidOp);
    V neg = I(minInt);
    // The negation of minInt, 2147483648, also has no qint32 form.
    EXPECT_THROW(TVariantMath::Neg(neg), EOverflow);
    // Every one of them shares the engine's base class.
    EXPECT_THROW(apply(opIntDiv, I(1), I(0)), EEngineError);
}

TEST(VariantMath, NotAndNeg)
{
    V b = B(true), i = I(5), d = D(2.5), e;
    TVariantMath::Not(b);
    // Not on an integer is bitwise, so 5 becomes -6; Neg leaves an empty value empty.
    TVariantMath::Not(i);
    TVariantMath::Neg(d);
    TVariantMath::Neg(e);
    EXPECT_EQ(b.kind(), K::Bool);
    EXPECT_FALSE(b.boolValue());
    EXPECT_EQ(i.intValue(), -6);
    EXPECT_DOUBLE_EQ(d.doubleValue(), -2.5);
    EXPECT_TRUE(e.isEmpty());
}

TEST(VariantMath, ComparisonsRankThePair)
{
    // Compare returns -1, 0 or 1. An int against a string compares both as doubles, so 10 > 9.
    // Strings compare their bytes unsigned, so "B" (0x42) sorts before "a" (0x61) and a byte above
    // 0x7F sorts after "z".
    struct Case { const char *what; V a, b; int expected; } cases[] = {
        {"ints", I(1), I(2), -1},
        {"int and real", I(1), D(1.5), -1},
        {"int equals real by value", I(1), D(1.0), 0},
        {"int and string as doubles", I(10), S("9"), 1},
        {"strings byte by byte", S("B"), S("a"), -1},
        {"prefix is smaller", S("ab"), S("abc"), -1},
        {"high bytes are above ASCII", S("\xe4"), S("z"), 1},
        {"booleans", B(false), B(true), -1},
        {"empty takes the other kind", V(), I(0), 0},
        {"two empties", V(), V(), 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(TVariantMath::Compare(c.a, c.b), c.expected);
    }
    // SameKindEqual is false for 1 and 1.0 because their kinds differ, though Compare ranks them
    // equal.
    EXPECT_FALSE(TVariantMath::SameKindEqual(I(1), D(1.0)));
    EXPECT_TRUE(TVariantMath::SameKindEqual(S("a"), S("a")));
    EXPECT_THROW(TVariantMath::Compare(V::NewArray(1), I(0)), EInvalidOp);
}

TEST(VariantMath, FalseTestOfConditionalJumps)
{
    // IsFalse holds for False, a zero of either number kind and the empty value; the string "true"
    // and 5 are not false.
    EXPECT_TRUE(TVariantMath::IsFalse(B(false)));
    EXPECT_TRUE(TVariantMath::IsFalse(I(0)));
    EXPECT_TRUE(TVariantMath::IsFalse(D(0)));
    EXPECT_TRUE(TVariantMath::IsFalse(V()));
    EXPECT_FALSE(TVariantMath::IsFalse(I(5)));
    EXPECT_FALSE(TVariantMath::IsFalse(S("true")));
}

TEST(Variant, CopiesOfArraysAndStringsAreIndependent)
{
    // b starts as a copy of a, so writing element 0 of b must leave a's element alone.
    V a = V::NewArray(2);
    a.SetElement(0, I(1));
    V b = a;
    b.SetElement(0, I(2));
    EXPECT_EQ(a.Element(0).intValue(), 1);
    EXPECT_EQ(b.Element(0).intValue(), 2);
    EXPECT_THROW(a.SetElement(2, I(0)), ERangeError);
    a.SetElement(1, a);  // an array may hold a copy of itself
    // Element 1 holds the two-element array as it was when stored, not a link back to a.
    EXPECT_EQ(a.Element(1).ArrayCount(), 2);
}

TEST(Variant, ConversionsRoundAndCheckRange)
{
    // ToInt rounds halves to even: 2.5 gives 2 and 3.5 gives 4. -2147483648.4 rounds onto minInt,
    // while 2147483648.0 is one past the top and overflows.
    EXPECT_EQ(D(2.5).ToInt(), 2);
    EXPECT_EQ(D(3.5).ToInt(), 4);
    EXPECT_EQ(D(-2147483648.4).ToInt(), std::numeric_limits<qint32>::min());
    EXPECT_THROW(D(2147483648.0).ToInt(), EOverflow);
    EXPECT_EQ(S(" 12 ").ToInt(), 12);
    // 1e400 is beyond the largest double.
    EXPECT_THROW(S("1e400").ToDouble(), EConvertError);
    // 5000000000 does not fit qint32, so FromInt64 stores a Double.
    EXPECT_EQ(V::FromInt64(5000000000LL).kind(), K::Double);
}

} // namespace
