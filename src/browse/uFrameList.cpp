/*
 * Keeps the tiles of a thumbnail grid in order, with a per-key count in m_keyCount beside the
 * records so ContainsKey needs no scan. Every change to the records keeps the counts in step. An
 * insert adds one and DeleteKey removes one. A capacity cut below the count rebuilds the counts,
 * and Clear empties them.
 */
#include "uFrameList.h"
#include "ScrollBoxFrame.h"
#include <vector>

bool TFrameGroup::InsertAt(int index, const TFrameItem &item)
{
    TRecordList<TFrameItem>::InsertAt(index, item);
    // Keys are counted rather than stored as a set, so duplicate keys are allowed and a key stays
    // present until its last tile goes.
    countKey(item.Key, +1);
    return true;
}

void TFrameGroup::SetCapacity(int n)
{
    // A capacity below the current count may cut records, so the counts are rebuilt from what
    // remains.
    const bool drops = n < Count();
    TRecordList<TFrameItem>::SetCapacity(n);
    if (drops)
        recount();
}

int TFrameGroup::IndexOfKey(int key) const
{
    // An unknown key returns at once, without the linear scan.
    if (!ContainsKey(key))
        return -1;
    for (int i = 0; i < Count(); ++i)
        if (At(i)->Key == key)
            return i;
    return -1;
}

QWidget *TFrameGroup::FrameAt(int index) const
{
    const TFrameItem *item = At(index);
    return item ? item->Frame : nullptr;
}

int TFrameGroup::KeyAt(int index) const
{
    const TFrameItem *item = At(index);
    return item ? item->Key : 0;
}

void TFrameGroup::SetFrame(int index, QWidget *frame)
{
    if (TFrameItem *item = At(index))
        item->Frame = frame;
}

void TFrameGroup::DeleteKey(int key)
{
    const int index = IndexOfKey(key);
    if (index < 0)
        return;
    QWidget *frame = At(index)->Frame;

    // Close the gap: cut the list at the tile and put the rest back, keeping
    // the capacity.
    const int capacity = Capacity();
    std::vector<TFrameItem> rest;
    rest.reserve(static_cast<size_t>(Count() - index - 1));
    for (int i = index + 1; i < Count(); ++i)
        rest.push_back(*At(i));
    // The base SetCapacity is used here, not this class's, so no recount runs. Cutting to index
    // drops the tile and everything after it, and restoring the capacity lets the saved rest go
    // back on the end. For example, with 5 tiles and index 1, three records are saved, the list is
    // cut to 1 and then refilled to 4.
    TRecordList<TFrameItem>::SetCapacity(index);
    TRecordList<TFrameItem>::SetCapacity(capacity);
    for (const TFrameItem &item : rest)
        TRecordList<TFrameItem>::InsertAt(Count(), item);
    // One count comes off for the removed tile; the reinserted records kept their keys and were
    // never counted off.
    countKey(key, -1);

    // The tile is disposed only after the records no longer refer to it.
    if (frame)
        TScrollBoxFrame::Dispose(frame);
}

void TFrameGroup::Clear()
{
    for (int i = 0; i < Count(); ++i)
        if (At(i)->Frame)
            TScrollBoxFrame::Dispose(At(i)->Frame);
    ClearRecords();
    // The counts are emptied with the records, so ContainsKey is false for every key afterwards.
    m_keyCount.clear();
}

void TFrameGroup::countKey(int key, int delta)
{
    const int n = m_keyCount.value(key) + delta;
    // A count reaching zero removes the key, so ContainsKey answers by presence alone.
    if (n > 0)
        m_keyCount.insert(key, n);
    else
        m_keyCount.remove(key);
}

void TFrameGroup::recount()
{
    m_keyCount.clear();
    for (int i = 0; i < Count(); ++i)
        countKey(At(i)->Key, +1);
}
