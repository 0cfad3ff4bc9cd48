#include "Variant.h"
#include "EngineError.h"
#include <QStringList>
#include <cmath>
#include <limits>
#include <vector>

struct TVariant::Heap
{
    int ref = 1;  // engine values are used on one thread only
    QByteArray str;
    std::vector<TVariant> arr;
};

void TVariant::addRef() const noexcept
{
    ++m_heap->ref;
}

void TVariant::releaseHeap() noexcept
{
    if (--m_heap->ref == 0)
        delete m_heap;
}

void TVariant::detach()
{
    if (m_heap->ref > 1) {
        Heap *copy = new Heap{1, m_heap->str, m_heap->arr};
        --m_heap->ref;
        m_heap = copy;
    }
}

TVariant TVariant::FromString(const QByteArray &v)
{
    TVariant r;
    r.m_heap = new Heap{1, v, {}};
    r.m_kind = Kind::String;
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
    TVariant r;
    r.m_heap = new Heap{1, {}, std::vector<TVariant>(size_t(qMax(count, 0)))};
    r.m_kind = Kind::Array;
    return r;
}

const QByteArray &TVariant::stringValue() const
{
    return m_heap->str;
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
        const QByteArray t = m_heap->str.trimmed();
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
        const double d = m_heap->str.trimmed().toDouble(&ok);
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
        const QByteArray t = m_heap->str.trimmed().toUpper();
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
    case Kind::Double: return QByteArray::number(m_dbl, 'g', 15);
    case Kind::Bool: return m_bool ? "True" : "False";
    case Kind::String: return m_heap->str;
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
    const TVariant keep = value;  // value may live inside this array
    detach();
    m_heap->arr[size_t(index)] = keep;
}

QString TVariant::ToDisplay() const
{
    switch (m_kind) {
    case Kind::Empty: return QStringLiteral("(empty)");
    case Kind::Object: return QStringLiteral("(object %1)").arg(m_int);
    case Kind::String: return QString::fromUtf8(m_heap->str);
    case Kind::Array: {
        QStringList parts;
        for (const TVariant &e : m_heap->arr)
            parts << e.ToDisplay();
        return QLatin1Char('{') + parts.join(QStringLiteral(", ")) + QLatin1Char('}');
    }
    default: return QString::fromLatin1(ToString());
    }
}
