#pragma once
#include <QtGlobal>
#include <vector>

// One three-address instruction.
struct TProgItem
{
    qint32 op = 0;
    qint32 a = 0;
    qint32 b = 0;
};

// The instruction list the compiler appends to; an instruction's number is
// its position.
class TProgCollect
{
public:
    int AddInstruction(qint32 op, qint32 a, qint32 b)
    {
        m_items.push_back({op, a, b});
        return int(m_items.size()) - 1;
    }
    int Count() const { return int(m_items.size()); }
    void Reserve(int n) { m_items.reserve(size_t(n)); }
    TProgItem &operator[](int i) { return m_items[size_t(i)]; }
    const std::vector<TProgItem> &Items() const { return m_items; }
    std::vector<TProgItem> TakeItems() { return std::move(m_items); }

private:
    std::vector<TProgItem> m_items;
};
