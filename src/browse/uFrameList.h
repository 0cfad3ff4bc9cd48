#pragma once
#include "uDecoList.h"
#include <QHash>

class QWidget;

// One tile of a thumbnail grid under its key (the picture id).
struct TFrameItem
{
    int Key = 0;
    QWidget *Frame = nullptr;
};

// Tile records keep no names to cut.
inline void CutNames(TFrameItem &) {}

// The tiles of a thumbnail grid in their order, with the growth rule of the
// record lists. Freeing a tile (DeleteKey, Clear) hides it and deletes it at
// the next turn of the event loop, so a tile may take itself away from inside
// its own click or menu.
class TFrameGroup : public TRecordList<TFrameItem>
{
public:
    TFrameGroup() = default;
    // Releases the records; the tiles belong to the grid's widgets and stay.
    ~TFrameGroup() = default;
    TFrameGroup(const TFrameGroup &) = delete;
    TFrameGroup &operator=(const TFrameGroup &) = delete;

    bool InsertAt(int index, const TFrameItem &item);
    bool Insert(int index, int key, QWidget *frame) { return InsertAt(index, TFrameItem{key, frame}); }
    void SetCapacity(int n);
    // Index of the first tile under key, -1 when there is none.
    int IndexOfKey(int key) const;
    // Whether some tile has this key, without a search.
    bool ContainsKey(int key) const { return m_keyCount.contains(key); }
    // Frees the first tile under key and closes the gap; an unknown key does
    // nothing.
    void DeleteKey(int key);
    // Frees every tile; an empty list is left as it is.
    void Clear();
    QWidget *FrameAt(int index) const;
    int KeyAt(int index) const;
    // Gives a record its tile once the tile is made (a grid may make its tiles
    // only when they are first seen).
    void SetFrame(int index, QWidget *frame);

private:
    void countKey(int key, int delta);
    void recount();

    QHash<int, int> m_keyCount;
};
