/*
 * Keeps literals in the order they are added; an entry's index, which AddValue returns, is its
 * constant number, and TakeValues moves the whole table out.
 */
#pragma once
#include "Variant.h"
#include <vector>

// The compiler's constant table: every literal gets its own entry.
class TConstList
{
public:
    int AddValue(const TVariant &value)
    {
        m_values.push_back(value);
        return int(m_values.size()) - 1;
    }
    int Count() const { return int(m_values.size()); }
    void Reserve(int n) { m_values.reserve(size_t(n)); }
    const std::vector<TVariant> &Values() const { return m_values; }
    std::vector<TVariant> TakeValues() { return std::move(m_values); }

private:
    std::vector<TVariant> m_values;
};
