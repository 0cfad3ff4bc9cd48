#pragma once
#include <QtGlobal>
#include <vector>

// Jump and call targets. A label is linked when it is both placed and
// referenced, or neither.
class TIDLabelList
{
public:
    struct Item
    {
        bool referenced = false;
        bool placed = false;
        qint32 address = 0;
    };

    int NewLabel()
    {
        m_items.push_back({});
        return int(m_items.size()) - 1;
    }
    void MarkReferenced(int index) { m_items[size_t(index)].referenced = true; }
    // Placing a label again moves it.
    void SetAddress(int index, qint32 instruction)
    {
        m_items[size_t(index)].address = instruction;
        m_items[size_t(index)].placed = true;
    }
    bool AllLinked() const
    {
        for (const Item &item : m_items)
            if (item.placed != item.referenced)
                return false;
        return true;
    }
    int Count() const { return int(m_items.size()); }
    const Item &At(int index) const { return m_items[size_t(index)]; }

private:
    std::vector<Item> m_items;
};
