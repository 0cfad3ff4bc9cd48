#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QtGlobal>

// The engine's value: a tagged value of one of a few kinds. Strings are single
// bytes (the Chinese code page), never decoded. Strings and arrays live in a
// shared block, so copying a value between registers stays cheap: an array is
// copied on write; a string is the first bytes of its block, and appending to
// the value that ends the block writes on in place, so growing a string by
// appends costs amortised time even while other values share its block.
// Arrays nest at most ArrayDepthLimit deep; blocks are freed without
// recursion. Blocks are counted against the running program's value budget.
class TVariant
{
public:
    // The kinds that live in a shared block come last, so telling them apart
    // is one comparison.
    enum class Kind : quint8 { Empty, Int, Double, Bool, Object, String, Array };

    static constexpr int ArrayDepthLimit = 100;

    TVariant() noexcept : m_kind(Kind::Empty), m_len(0), m_bits(0) {}
    // Copies and assignments are inline: registers are copied on almost
    // every instruction, and only strings and arrays need more than a move.
    TVariant(const TVariant &other) noexcept : m_kind(other.m_kind), m_len(other.m_len), m_bits(other.m_bits)
    {
        if (isHeap())
            addRef();
    }
    TVariant(TVariant &&other) noexcept : m_kind(other.m_kind), m_len(other.m_len), m_bits(other.m_bits)
    {
        other.m_kind = Kind::Empty;
    }
    TVariant &operator=(const TVariant &other) noexcept
    {
        if (this != &other) {
            if (other.isHeap())
                other.addRef();
            release();
            m_kind = other.m_kind;
            m_len = other.m_len;
            m_bits = other.m_bits;
        }
        return *this;
    }
    TVariant &operator=(TVariant &&other) noexcept
    {
        if (this != &other) {
            release();
            m_kind = other.m_kind;
            m_len = other.m_len;
            m_bits = other.m_bits;
            other.m_kind = Kind::Empty;
        }
        return *this;
    }
    ~TVariant() { release(); }

    // The payload is written with one full-width store: a later copy reads it
    // whole, and a read spanning two smaller stores waits for both to retire.
    void SetInt(qint32 v) noexcept
    {
        release();
        m_kind = Kind::Int;
        m_bits = Payload(v);
    }
    void SetDouble(double v) noexcept
    {
        release();
        m_kind = Kind::Double;
        m_dbl = v;
    }
    void SetBool(bool v) noexcept
    {
        release();
        m_kind = Kind::Bool;
        m_bits = Payload(v);
    }

    static TVariant FromInt(qint32 v) { TVariant r; r.SetInt(v); return r; }
    static TVariant FromDouble(double v) { TVariant r; r.SetDouble(v); return r; }
    static TVariant FromBool(bool v) { TVariant r; r.SetBool(v); return r; }
    static TVariant FromString(const QByteArray &v);
    static TVariant FromString(const char *v) { return FromString(QByteArray(v)); }
    static TVariant FromObject(qint32 handle);
    // An array of count empty elements (indexes 0..count-1).
    static TVariant NewArray(int count);
    // A 64-bit host number: an integer when it fits in 32 bits, else a double.
    static TVariant FromInt64(qint64 v)
    {
        return v == qint32(v) ? FromInt(qint32(v)) : FromDouble(double(v));
    }

    Kind kind() const { return m_kind; }
    bool isEmpty() const { return m_kind == Kind::Empty; }
    qint32 intValue() const { return m_int; }      // only for Int
    double doubleValue() const { return m_dbl; }   // only for Double
    bool boolValue() const { return m_bool; }      // only for Bool
    // The object a value refers to: an object, or an integer holding a handle.
    qint32 objectHandle() const { return m_kind == Kind::Object || m_kind == Kind::Int ? m_int : -1; }
    QByteArray stringValue() const;                // only for String
    // The string's bytes in place; valid while no value is changed.
    QByteArrayView stringView() const;             // only for String
    // this := this + b for two strings (an empty value counts as '').
    void AppendString(const TVariant &b);

    // Conversions by the engine's rules; each throws EConvertError or EOverflow
    // when the value has no such form, EInvalidOp for an array.
    qint32 ToInt() const;
    double ToDouble() const;
    bool ToBool() const;
    QByteArray ToString() const;

    int ArrayCount() const;                        // -1 when not an array
    const TVariant &Element(int index) const;      // ERangeError outside
    // ELimitError when the array would nest deeper than ArrayDepthLimit.
    void SetElement(int index, const TVariant &value);
    // 0 for a value that is no array, else 1 + its deepest element's depth
    // (at most; an element replaced by a shallower one keeps the figure).
    int Depth() const;

    static const char *KindName(Kind kind);
    // Readable form for tools and messages (arrays as {a, b}), cut short
    // after DisplayLimit characters.
    static constexpr int DisplayLimit = 65536;
    QString ToDisplay() const;

    // Rounds to the nearest integer, ties to even; EOverflow outside 32 bits.
    static qint32 DoubleToInt(double v);

private:
    struct Heap;
    bool isHeap() const noexcept { return m_kind >= Kind::String; }
    void addRef() const noexcept;
    void release() noexcept
    {
        if (isHeap())
            releaseHeap();
        m_kind = Kind::Empty;
    }
    void releaseHeap() noexcept;
    // The whole payload word holding a narrower value, the rest zero.
    template <typename T> static quint64 Payload(T v) noexcept
    {
        union {
            quint64 bits;
            T value;
        } u{0};
        u.value = v;
        return u.bits;
    }
    void detach();
    void appendBytes(const char *bytes, qsizetype count);
    static Heap *newHeap();
    static void charge(Heap *heap) noexcept;
    static void freeHeap(Heap *heap) noexcept;
    void display(QString &out) const;

    Kind m_kind;
    quint32 m_len;  // a string's length: the first m_len bytes of its block
    union {
        qint32 m_int;
        double m_dbl;
        bool m_bool;
        Heap *m_heap;
        quint64 m_bits;  // copies the whole payload
    };
};
