/*
 * Implements the shared blocks behind string and array values, their accounting against
 * TValueBudget, and the conversions and display form. Each block is made by newHeap, which checks
 * the budget for its overhead. After that, charge holds what the block's capacity costs, and
 * freeHeap gives that amount back. Arrays are copied on write through detach. A string value is
 * the first m_len bytes of a block, which appendBytes either extends in place or replaces with a
 * new one.
 */
#include "Variant.h"
#include "CodePage.h"
#include "EngineError.h"
#include "ValueBudget.h"
#include <cmath>
#include <limits>
#include <vector>

// Registers are copied on almost every instruction: the value stays two words.
static_assert(sizeof(TVariant) == 16);

struct TVariant::Heap
{
    int ref = 1;         // engine values are used on one thread only
    int depth = 0;       // arrays: see Depth()
    qint64 charged = 0;  // bytes counted against the value budget
    Heap *nextDead = nullptr;
    QByteArray str;      // a string block; its size is the longest value's length
    std::vector<TVariant> arr;
};

namespace {

// What a block costs besides its bytes: the block itself and the allocator's share.
constexpr qint64 kHeapBytes = 96;
// Strings beyond this never fit a run's budget; the length field holds them.
constexpr qsizetype kMaxStringLength = 0x7FFFFFFF;

[[noreturn]] void tooLong()
{
    throw ELimitError(QStringLiteral("String too long"));
}

} // namespace

TVariant::Heap *TVariant::newHeap()
{
    // The block is only checked here; it is counted once charge runs on it.
    TValueBudget::Check(kHeapBytes);
    return new Heap;
}

void TVariant::charge(Heap *heap) noexcept
{
    // Capacity is counted, not size, so reserved room is paid for. Only the change since the last
    // charge is held: if the capacity later grows by 64 bytes, the next call holds 64 more.
    const qint64 bytes = kHeapBytes + heap->str.capacity() + qint64(heap->arr.capacity() * sizeof(TVariant));
    TValueBudget::Hold(bytes - heap->charged);
    heap->charged = bytes;
}

void TVariant::addRef() const noexcept
{
    ++m_heap->ref;
}

void TVariant::releaseHeap() noexcept
{
    if (--m_heap->ref == 0)
        freeHeap(m_heap);
}

// Arrays may nest deeply and share elements: the blocks that die are chained
// through themselves and freed one by one, never by recursion.
void TVariant::freeHeap(Heap *heap) noexcept
{
    // Clearing the link makes the chain end after this block.
    heap->nextDead = nullptr;
    while (heap) {
        Heap *const dying = heap;
        heap = heap->nextDead;
        for (TVariant &e : dying->arr) {
            if (!e.isHeap())
                continue;
            Heap *const inner = e.m_heap;
            // Marking the element empty stops the vector's destructor from releasing the inner
            // block a second time.
            e.m_kind = Kind::Empty;
            if (--inner->ref == 0) {
                // A block that dies is pushed onto the chain instead of being freed by recursion.
                inner->nextDead = heap;
                heap = inner;
            }
        }
        // This gives back exactly what charge last held for the block.
        TValueBudget::Hold(-dying->charged);
        delete dying;
    }
}

void TVariant::detach()
{
    // An unshared array is changed in place. A shared one gets its own block holding the same
    // elements, so only the element slots count as copied.
    if (m_heap->ref > 1) {
        const qint64 bytes = qint64(m_heap->arr.size()) * qint64(sizeof(TVariant));
        // The budget is checked before anything is allocated, so a refused copy leaves the value
        // as it was.
        TValueBudget::Check(kHeapBytes + bytes);
        TValueBudget::Copied(bytes);
        Heap *copy = newHeap();
        copy->arr = m_heap->arr;
        copy->depth = m_heap->depth;
        charge(copy);
        // The count only drops here and the block is not freed, because ref was above 1 and
        // another holder remains.
        --m_heap->ref;
        m_heap = copy;
    }
}

TVariant TVariant::FromString(const QByteArray &v)
{
    if (v.size() > kMaxStringLength)
        tooLong();
    TValueBudget::Check(kHeapBytes + v.capacity());
    TVariant r;
    r.m_heap = newHeap();
    r.m_heap->str = v;
    charge(r.m_heap);
    r.m_kind = Kind::String;
    // A fresh string covers its whole block.
    r.m_len = quint32(v.size());
    return r;
}

TVariant TVariant::FromObject(qint32 handle)
{
    TVariant r;
    r.m_kind = Kind::Object;
    r.m_bits = Payload(handle);
    return r;
}

TVariant TVariant::NewArray(int count)
{
    // A negative count gives an empty array.
    const qint64 n = qMax(count, 0);
    TValueBudget::Check(kHeapBytes + n * qint64(sizeof(TVariant)));
    TVariant r;
    r.m_heap = newHeap();
    try {
        r.m_heap->arr.resize(size_t(n));
    } catch (...) {
        // resize failed before charge ran, so nothing was held for the block, and no value owns it
        // yet.
        delete r.m_heap;
        throw;
    }
    // An array whose elements are all empty has depth 1.
    r.m_heap->depth = 1;
    charge(r.m_heap);
    r.m_kind = Kind::Array;
    return r;
}

QByteArray TVariant::stringValue() const
{
    // The whole block is returned when the value covers it; otherwise only its first m_len bytes.
    return qsizetype(m_len) == m_heap->str.size() ? m_heap->str : m_heap->str.left(m_len);
}

QByteArrayView TVariant::stringView() const
{
    return QByteArrayView(m_heap->str.constData(), qsizetype(m_len));
}

void TVariant::AppendString(const TVariant &b)
{
    if (m_kind != Kind::String) {  // empty: the other string, or ''
        *this = b.m_kind == Kind::String ? b : FromString(QByteArray());
        return;
    }
    // There is nothing to append when b is not a string or is ''.
    if (b.m_kind != Kind::String || b.m_len == 0)
        return;
    if (b.m_heap == m_heap) {  // the bytes would move under their own append
        const QByteArray tail = b.stringValue();
        appendBytes(tail.constData(), tail.size());
    } else {
        appendBytes(b.m_heap->str.constData(), b.m_len);
    }
}

// In place when this value ends its block (values sharing the block see only
// their own first bytes, which stay as they are); otherwise into a new block
// with room to grow.
void TVariant::appendBytes(const char *bytes, qsizetype count)
{
    Heap *h = m_heap;
    const qsizetype len = m_len;
    // The test is written as a subtraction so that len + count cannot overflow.
    if (count > kMaxStringLength - len)
        tooLong();
    const qsizetype total = len + count;
    // When this value is the block's only holder, the bytes past m_len belong to no value. Cutting
    // them lets the in-place path run: "abcdef" held only by a value of length 3 becomes "abc"
    // before the append.
    if (h->ref == 1 && len < h->str.size())
        h->str.truncate(len);  // bytes that no value sees any more
    // Writing in place needs this value to end the block and the QByteArray to be unshared;
    // otherwise bytes that another holder sees would change.
    if (len == h->str.size() && h->str.isDetached()) {
        if (total > h->str.capacity()) {
            // Room to grow when the budget has it, else just what is needed.
            qsizetype room = qMax(total, qMin(kMaxStringLength, 2 * h->str.capacity()));
            if (!TValueBudget::Fits(room - h->str.capacity()))
                room = total;
            TValueBudget::Check(room - h->str.capacity());
            // The reallocation moves the len bytes already there, so they count as copied.
            TValueBudget::Copied(len);
            h->str.reserve(room);
        }
        TValueBudget::Copied(count);
        h->str.append(bytes, count);
        charge(h);
    } else {
        // For example, len 10 and count 20 give total 30 and room 45.
        qsizetype room = qMin(kMaxStringLength, total + total / 2);
        if (!TValueBudget::Fits(kHeapBytes + room))
            room = total;
        TValueBudget::Check(kHeapBytes + room);
        TValueBudget::Copied(total);
        QByteArray block;
        block.reserve(room);
        block.append(h->str.constData(), len).append(bytes, count);
        // The new block is built completely before the old one is released, so a throw before this
        // point leaves the value as it was.
        Heap *fresh = newHeap();
        fresh->str = std::move(block);
        charge(fresh);
        releaseHeap();
        m_heap = fresh;
    }
    // Other values that share the old block keep their own lengths.
    m_len = quint32(total);
}

const char *TVariant::KindName(Kind kind)
{
    switch (kind) {
    case Kind::Empty: return "Empty";
    case Kind::Int: return "Integer";
    case Kind::Double: return "Double";
    case Kind::String: return "String";
    case Kind::Bool: return "Boolean";
    case Kind::Array: return "Array";
    case Kind::Object: return "Object";
    }
    return "Unknown";
}

[[noreturn]] static void cannotConvert(TVariant::Kind from, const char *to)
{
    throw EConvertError(QStringLiteral("Could not convert variant of type (%1) into type (%2)")
                            .arg(QLatin1String(TVariant::KindName(from)), QLatin1String(to)));
}

[[noreturn]] static void invalidOp()
{
    throw EInvalidOp(QStringLiteral("Invalid variant operation"));
}

qint32 TVariant::DoubleToInt(double v)
{
    // The range test runs on the rounded value so that 2147483647.4 still fits.
    const double r = std::nearbyint(v);
    if (!(r >= -2147483648.0 && r <= 2147483647.0))
        throw EOverflow(QStringLiteral("Value out of integer range"));
    return qint32(r);
}

qint32 TVariant::ToInt() const
{
    switch (m_kind) {
    case Kind::Empty:
    case Kind::Object: return 0;
    case Kind::Int: return m_int;
    case Kind::Double: return DoubleToInt(m_dbl);
    case Kind::Bool: return m_bool ? -1 : 0;
    case Kind::String: {
        bool ok = false;
        const QByteArray t = stringView().trimmed().toByteArray();
        // An integer text is tried first, then a number: " 12 " gives 12, "1.6" gives 2, "1e10"
        // throws EOverflow and "abc" throws EConvertError. The isfinite test refuses infinities
        // and NaN.
        const int i = t.toInt(&ok);
        if (ok)
            return i;
        const double d = t.toDouble(&ok);
        if (!ok || !std::isfinite(d))
            cannotConvert(m_kind, "Integer");
        return DoubleToInt(d);
    }
    case Kind::Array: break;
    }
    // Arrays reach this point.
    invalidOp();
}

double TVariant::ToDouble() const
{
    switch (m_kind) {
    case Kind::Empty:
    case Kind::Object: return 0;
    case Kind::Int: return m_int;
    case Kind::Double: return m_dbl;
    case Kind::Bool: return m_bool ? -1 : 0;
    case Kind::String: {
        bool ok = false;
        const double d = stringView().trimmed().toByteArray().toDouble(&ok);
        if (!ok || !std::isfinite(d))
            cannotConvert(m_kind, "Double");
        return d;
    }
    case Kind::Array: break;
    }
    invalidOp();
}

bool TVariant::ToBool() const
{
    switch (m_kind) {
    case Kind::Empty:
    case Kind::Object: return false;
    case Kind::Int: return m_int != 0;
    case Kind::Double: return m_dbl != 0;
    case Kind::Bool: return m_bool;
    case Kind::String: {
        const QByteArray t = stringView().trimmed().toByteArray().toUpper();
        // TRUE and FALSE match in any case. Any other text must be a number, and "0.0" is false
        // while "2" is true.
        if (t == "TRUE")
            return true;
        if (t == "FALSE")
            return false;
        bool ok = false;
        const double d = t.toDouble(&ok);
        if (!ok)
            cannotConvert(m_kind, "Boolean");
        return d != 0;
    }
    case Kind::Array: break;
    }
    invalidOp();
}

QByteArray TVariant::ToString() const
{
    switch (m_kind) {
    case Kind::Empty:
    case Kind::Object: return {};
    case Kind::Int: return QByteArray::number(m_int);
    // Fifteen significant digits, so 0.1 shows as "0.1".
    case Kind::Double: return QByteArray::number(m_dbl, 'g', 15);
    case Kind::Bool: return m_bool ? "True" : "False";
    case Kind::String: return stringValue();
    case Kind::Array: break;
    }
    invalidOp();
}

int TVariant::ArrayCount() const
{
    return m_kind == Kind::Array ? int(m_heap->arr.size()) : -1;
}

const TVariant &TVariant::Element(int index) const
{
    if (m_kind != Kind::Array)
        invalidOp();
    if (index < 0 || size_t(index) >= m_heap->arr.size())
        throw ERangeError(QStringLiteral("Variant or safe array index out of bounds"));
    return m_heap->arr[size_t(index)];
}

void TVariant::SetElement(int index, const TVariant &value)
{
    if (m_kind != Kind::Array)
        invalidOp();
    if (index < 0 || size_t(index) >= m_heap->arr.size())
        throw ERangeError(QStringLiteral("Variant or safe array index out of bounds"));
    // For example, storing an array of depth 2 gives this array a depth of at least 3, up to the
    // limit of 100.
    const int depth = value.Depth() + 1;
    if (depth > ArrayDepthLimit)
        throw ELimitError(QStringLiteral("Arrays nested more than %1 deep").arg(ArrayDepthLimit));
    const TVariant keep = value;  // value may live inside this array
    detach();
    m_heap->arr[size_t(index)] = keep;
    m_heap->depth = qMax(m_heap->depth, depth);
}

int TVariant::Depth() const
{
    return m_kind == Kind::Array ? m_heap->depth : 0;
}

QString TVariant::ToDisplay() const
{
    QString out;
    display(out);
    if (out.size() > DisplayLimit) {
        // The text is cut to DisplayLimit characters and then marked with "...".
        out.truncate(DisplayLimit);
        out += QStringLiteral("...");
    }
    return out;
}

// Nesting is bounded by ArrayDepthLimit, so the recursion is too; an array
// that holds one block many times stops at the length limit.
void TVariant::display(QString &out) const
{
    // Output stops once the limit is passed, so out may run over by one piece, which ToDisplay
    // then cuts.
    if (out.size() > DisplayLimit)
        return;
    switch (m_kind) {
    case Kind::Empty: out += QStringLiteral("(empty)"); return;
    case Kind::Object: out += QStringLiteral("(object %1)").arg(m_int); return;
    // The string's bytes are decoded through TCodePage.
    case Kind::String: out += TCodePage::Decode(stringView()); return;
    case Kind::Array: {
        out += QLatin1Char('{');
        for (size_t i = 0; i < m_heap->arr.size() && out.size() <= DisplayLimit; ++i) {
            if (i > 0)
                out += QStringLiteral(", ");
            m_heap->arr[i].display(out);
        }
        out += QLatin1Char('}');
        return;
    }
    // Integers, doubles and Booleans take their ToString form.
    default: out += QString::fromLatin1(ToString()); return;
    }
}
