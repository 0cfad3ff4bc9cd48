/*
 * Carries out the general path of value arithmetic, bitwise not, negation, comparison and truth
 * tests. Each operand gets a rank (an object counts as empty, an array is bad), an empty operand
 * borrows its partner's rank, and classOf picks the operation class from the pair. intOp and
 * realOp then compute, throwing EDivByZero, EZeroDivide, EOverflow or EInvalidOp. The header's
 * inline Arith falls back to BinarySlow, so BinarySlow must accept every kind and report every
 * fault.
 */
#include "VariantMath.h"
#include "EngineError.h"
#include "OpCode.h"
#include <cmath>
#include <limits>
#include <string_view>

namespace {

using Kind = TVariant::Kind;

enum class Rank { Empty, Int, Real, Str, Bool, Bad };

// An array maps to Bad through the break, which makes every operation on it throw.
Rank rankOf(const TVariant &v)
{
    switch (v.kind()) {
    case Kind::Empty:
    case Kind::Object: return Rank::Empty;  // arithmetic sees an object as empty
    case Kind::Int: return Rank::Int;
    case Kind::Double: return Rank::Real;
    case Kind::String: return Rank::Str;
    case Kind::Bool: return Rank::Bool;
    case Kind::Array: break;
    }
    return Rank::Bad;
}

[[noreturn]] void invalidOp()
{
    throw EInvalidOp(QStringLiteral("Invalid variant operation"));
}

// The operation class of a pair of ranks, neither empty nor bad.
enum class OpClass { Int, Real, Str, Bool };

// Worked pairs: Int with Str gives Real, Int with Bool gives Int, Str with Bool gives Bool, Real
// with anything gives Real.
OpClass classOf(Rank a, Rank b)
{
    if (a == Rank::Real || b == Rank::Real)
        return OpClass::Real;
    if (a == Rank::Int || b == Rank::Int)
        return (a == Rank::Str || b == Rank::Str) ? OpClass::Real : OpClass::Int;
    if (a == Rank::Str && b == Rank::Str)
        return OpClass::Str;
    return OpClass::Bool;
}

// Infinities and NaN both count as overflow. For example, 1e308 * 10 throws here instead of
// storing inf.
TVariant realResult(double r)
{
    if (!std::isfinite(r))
        throw EOverflow(QStringLiteral("Floating point overflow"));
    return TVariant::FromDouble(r);
}

TVariant realOp(qint32 op, double x, double y)
{
    switch (op) {
    case opAdd: return realResult(x + y);
    case opSub: return realResult(x - y);
    case opMul: return realResult(x * y);
    case opRDiv:
        // The divisor is tested before dividing, so 0 / 0 also throws EZeroDivide instead of
        // producing NaN.
        if (y == 0)
            throw EZeroDivide(QStringLiteral("Floating point division by zero"));
        return realResult(x / y);
    }
    // Reached by any opcode other than the four listed.
    invalidOp();
}

TVariant intOp(qint32 op, qint32 x, qint32 y)
{
    switch (op) {
    case opAdd:
    case opSub:
    case opMul: {
        // Both operands are widened first, so even 65536 * 65536 = 4294967296 is exact in 64 bits.
        const qint64 r = op == opAdd ? qint64(x) + y : op == opSub ? qint64(x) - y : qint64(x) * y;
        return TVariant::FromInt64(r);  // a result beyond 32 bits becomes a double
    }
    // Real division of two integers always yields a double: 7 / 2 gives 3.5.
    case opRDiv: return realOp(op, x, y);
    case opIntDiv:
    case opMod:
        if (y == 0)
            throw EDivByZero(QStringLiteral("Division by zero"));
        // The quotient 2147483648 does not fit in 32 bits, and C++ leaves that division undefined.
        if (x == std::numeric_limits<qint32>::min() && y == -1)
            throw EOverflow(QStringLiteral("Integer overflow"));
        // C++ truncates toward zero: -7 div 2 gives -3 and -7 mod 2 gives -1.
        return TVariant::FromInt(op == opIntDiv ? x / y : x % y);
    case opShl:
    case opShr:
        // A count outside 0..31 is thrown instead of masked.
        if (y < 0 || y > 31)
            throw EOverflow(QStringLiteral("Shift count out of range"));
        // Shifting the unsigned form makes shr logical and keeps shl defined. For example, -1 shr
        // 28 gives 15 and 1 shl 31 gives the minimum qint32.
        return TVariant::FromInt(qint32(op == opShl ? quint32(x) << y : quint32(x) >> y));
    case opAnd: return TVariant::FromInt(x & y);
    case opOr: return TVariant::FromInt(x | y);
    case opXor: return TVariant::FromInt(x ^ y);
    }
    invalidOp();
}

// These opcodes always convert their operands with ToInt, except and/or/xor on a Boolean class.
bool isIntegerOp(qint32 op)
{
    return op == opIntDiv || op == opMod || op == opShl || op == opShr || op == opAnd
        || op == opOr || op == opXor;
}

} // namespace

void TVariantMath::BinarySlow(qint32 op, TVariant &a, const TVariant &b)
{
    if (a.kind() == Kind::Int && b.kind() == Kind::Int) {  // the common case first
        a = intOp(op, a.intValue(), b.intValue());
        return;
    }
    Rank ra = rankOf(a), rb = rankOf(b);
    if (ra == Rank::Bad || rb == Rank::Bad)
        invalidOp();
    // Empty op empty stays empty, except for the three division opcodes, which throw just as a
    // zero divisor would.
    if (ra == Rank::Empty && rb == Rank::Empty) {
        if (op == opRDiv)
            throw EZeroDivide(QStringLiteral("Floating point division by zero"));
        if (op == opIntDiv || op == opMod)
            throw EDivByZero(QStringLiteral("Division by zero"));
        a = TVariant();
        return;
    }
    // An empty operand adopts the other's rank: Empty + Int goes the integer way, Empty + Str goes
    // the string way.
    if (ra == Rank::Empty)
        ra = rb;
    if (rb == Rank::Empty)
        rb = ra;
    const OpClass cls = classOf(ra, rb);
    if (isIntegerOp(op)) {
        // A string with a Boolean, or two Booleans, combine logically. div, mod and shifts on them
        // still go through ToInt.
        if (cls == OpClass::Bool && (op == opAnd || op == opOr || op == opXor)) {
            const bool x = a.ToBool(), y = b.ToBool();
            a = TVariant::FromBool(op == opAnd ? (x && y) : op == opOr ? (x || y) : (x != y));
            return;
        }
        a = intOp(op, a.ToInt(), b.ToInt());
        return;
    }
    if (cls == OpClass::Str && op == opAdd) {
        a.AppendString(b);
        return;
    }
    if (cls == OpClass::Int) {
        a = intOp(op, a.ToInt(), b.ToInt());
        return;
    }
    a = realOp(op, a.ToDouble(), b.ToDouble());
}

void TVariantMath::Not(TVariant &a)
{
    // Every kind but Bool and Array, including empty, strings and doubles, is complemented bitwise
    // through ToInt.
    switch (a.kind()) {
    case Kind::Bool: a = TVariant::FromBool(!a.boolValue()); return;
    case Kind::Array: invalidOp();
    default: a = TVariant::FromInt(~a.ToInt()); return;
    }
}

void TVariantMath::Neg(TVariant &a)
{
    switch (a.kind()) {
    case Kind::Empty: return;
    case Kind::Object: a = TVariant(); return;
    case Kind::Int:
        // The minimum qint32 has no positive counterpart in 32 bits.
        if (a.intValue() == std::numeric_limits<qint32>::min())
            throw EOverflow(QStringLiteral("Integer overflow"));
        a = TVariant::FromInt(-a.intValue());
        return;
    case Kind::Bool: a = TVariant::FromInt(-a.ToInt()); return;
    case Kind::Double:
    case Kind::String: a = TVariant::FromDouble(-a.ToDouble()); return;
    case Kind::Array: break;
    }
    invalidOp();
}

// Uses only operator<, so it serves bool and string_view alike.
template <typename T> static int cmp(T x, T y)
{
    return x < y ? -1 : (y < x ? 1 : 0);
}

int TVariantMath::Compare(const TVariant &a, const TVariant &b)
{
    Rank ra = rankOf(a), rb = rankOf(b);
    if (ra == Rank::Bad || rb == Rank::Bad)
        invalidOp();
    if (ra == Rank::Empty && rb == Rank::Empty)
        return 0;
    if (ra == Rank::Empty)
        ra = rb;
    if (rb == Rank::Empty)
        rb = ra;
    switch (classOf(ra, rb)) {
    case OpClass::Int: return cmp(a.ToInt(), b.ToInt());
    case OpClass::Real: return cmp(a.ToDouble(), b.ToDouble());
    // This class arises only from two strings or a string with an empty. The empty side becomes a
    // zero-length view, which sorts before any non-empty string.
    case OpClass::Str: {
        // Byte by byte, unsigned: the code page's order ('啊' < '吧').
        const QByteArrayView x = a.kind() == Kind::String ? a.stringView() : QByteArrayView();
        const QByteArrayView y = b.kind() == Kind::String ? b.stringView() : QByteArrayView();
        return cmp(std::string_view(x.data(), size_t(x.size())), std::string_view(y.data(), size_t(y.size())));
    }
    case OpClass::Bool: return cmp(a.ToBool(), b.ToBool());
    }
    return 0;
}

// Kinds must match, so Int 1 and Double 1.0 are unequal. Objects compare by handle, because
// Compare treats every object as empty.
bool TVariantMath::SameKindEqual(const TVariant &a, const TVariant &b)
{
    if (a.kind() != b.kind())
        return false;
    if (a.kind() == Kind::Object)
        return a.objectHandle() == b.objectHandle();
    return Compare(a, b) == 0;
}

bool TVariantMath::IsFalse(const TVariant &a)
{
    switch (a.kind()) {
    case Kind::Bool: return !a.boolValue();
    case Kind::Int: return a.intValue() == 0;
    case Kind::Double: return a.doubleValue() == 0;
    case Kind::Empty:
    case Kind::Object: return true;
    // A string is false exactly when its ToBool conversion is false.
    case Kind::String: return !a.ToBool();
    case Kind::Array: break;
    }
    invalidOp();
}
