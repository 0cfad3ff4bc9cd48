#pragma once
#include "RzError.h"
#include <QByteArray>
#include <QString>
#include <algorithm>
#include <vector>

// The record lists windows keep what they read from the database in: pictures
// (TTpGroup), highlight pictures (TLdTpGroup), budget sections (TYsFxGcGroup)
// and a stack of folder ids (TStackGroup). Records are values; a picture
// record owns its thumbnail bytes.

// "超出范围赋值！" and "堆栈已到底部！": misuse of a record list.
class DecoListError : public RzError
{
public:
    using RzError::RzError;
};

// The longest start of text that takes at most maxBytes in the Chinese code
// page (GB18030, a superset of 936); a character is never split.
QString CutToCp936Bytes(const QString &text, int maxBytes = 40);

struct TTpItem
{
    int TpID = 0;   // negative for a user's picture
    int TpLx = 0;   // 1 BMP, 2 JPEG, 3 GIF
    QString TpMc;   // at most 40 bytes in code page 936
    QByteArray SxTp; // thumbnail, or empty
};

struct TLdTpItem : TTpItem
{
    int LdSm = 0; // document describing the highlight scheme
};

struct TYsFxGcItem
{
    int FxID = 0;
    QString FxMc; // at most 40 bytes in code page 936
    qint64 Subtotal = 0; // fen
};

struct TStackItem
{
    int Id = 0;
};

// Names are cut when a record is stored.
inline void CutNames(TTpItem &item) { item.TpMc = CutToCp936Bytes(item.TpMc); }
inline void CutNames(TYsFxGcItem &item) { item.FxMc = CutToCp936Bytes(item.FxMc); }
inline void CutNames(TStackItem &) {}

// The growable array all record lists share (the tile grid's list too). When
// full, it grows by a quarter above 64 records, by 16 from 9 to 64, by 4 below.
template <typename Item>
class TRecordList
{
public:
    int Count() const { return static_cast<int>(m_items.size()); }
    int Capacity() const { return m_capacity; }

    // Stores a copy of item at index (0..Count); past that it throws
    // "超出范围赋值！", after the capacity has grown when the list was full.
    bool InsertAt(int index, Item item)
    {
        if (Count() == m_capacity)
            Grow();
        if (index < 0 || index > Count())
            throw DecoListError(QStringLiteral("超出范围赋值！"));
        CutNames(item);
        m_items.insert(m_items.begin() + index, std::move(item));
        return true;
    }

    void Grow()
    {
        const int delta = m_capacity > 64 ? m_capacity / 4 : (m_capacity > 8 ? 16 : 4);
        SetCapacity(m_capacity + delta);
    }

    // The first n records are kept; a negative n counts as 0.
    void SetCapacity(int n)
    {
        n = std::max(0, n);
        if (n < Count())
            m_items.erase(m_items.begin() + n, m_items.end());
        if (n == 0) {
            m_items.clear();
            m_items.shrink_to_fit();
        } else {
            m_items.reserve(static_cast<size_t>(n));
        }
        m_capacity = n;
    }

    // Removes record index (the capacity stays); false when out of range.
    bool Delete(int index)
    {
        if (index < 0 || index >= Count())
            return false;
        m_items.erase(m_items.begin() + index);
        return true;
    }

    // Copies record index into out; out of range, out stays as it was.
    bool GetItem(int index, Item &out) const
    {
        if (index < 0 || index >= Count())
            return false;
        out = m_items[static_cast<size_t>(index)];
        return true;
    }

protected:
    // Records in use: none, and the block released; an empty list is left alone.
    void ClearRecords()
    {
        if (Count() != 0)
            SetCapacity(0);
    }
    // Removes the last record; the capacity stays.
    void DropLast()
    {
        if (!m_items.empty())
            m_items.pop_back();
    }
    Item *At(int index) { return index >= 0 && index < Count() ? &m_items[static_cast<size_t>(index)] : nullptr; }
    const Item *At(int index) const
    {
        return index >= 0 && index < Count() ? &m_items[static_cast<size_t>(index)] : nullptr;
    }

private:
    std::vector<Item> m_items;
    int m_capacity = 0;
};

// The pictures a window shows and hands on to the picture viewer.
class TTpGroup : public TRecordList<TTpItem>
{
public:
    bool Add(const TTpItem &item) { return InsertAt(Count(), item); }
    bool Insert(int index, const TTpItem &item) { return InsertAt(index, item); }
    void Clear() { ClearRecords(); }
};

// Highlight pictures with their description documents.
class TLdTpGroup : public TRecordList<TLdTpItem>
{
public:
    bool Add(const TLdTpItem &item) { return InsertAt(Count(), item); }
    void Clear() { ClearRecords(); }
};

// The sections of the budget being edited (entry i belongs to tab i) and the
// budget total. Indexes outside the list read 0 and write nothing: the budget
// frame passes -1 when the budget has no sections.
class TYsFxGcGroup : public TRecordList<TYsFxGcItem>
{
public:
    bool Add(const TYsFxGcItem &item) { return InsertAt(Count(), item); }
    bool Insert(int index, const TYsFxGcItem &item) { return InsertAt(index, item); }
    // The total stays.
    void Clear() { ClearRecords(); }

    qint64 GetSubtotal(int index) const;
    void SetSubtotal(int index, qint64 value);
    void SetName(int index, const QString &name);
    qint64 Total() const { return m_total; }
    void SetTotal(qint64 value) { m_total = value; }

private:
    qint64 m_total = 0;
};

// A stack of folder ids, for the pickers' climb up a folder chain.
class TStackGroup : public TRecordList<TStackItem>
{
public:
    void Push(int id) { InsertAt(Count(), TStackItem{id}); }
    // Throws "堆栈已到底部！" when empty; the capacity stays.
    int Pop();
    bool IsEmpty() const { return Count() == 0; }
    void Clear() { ClearRecords(); }
};
