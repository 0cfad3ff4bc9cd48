/*
 * Keeps each named constant once, under its upper-cased name, and hands out its index.
 */
#include "ResConstList.h"

int TResConstList::RegisterConstant(const QByteArray &name, const TVariant &value)
{
    const std::string key = UpperName(name).toStdString();
    const auto it = m_index.find(key);
    // A repeated name returns its first index, and the new value is dropped.
    if (it != m_index.end())
        return it->second;
    m_values.push_back(value);
    m_index.emplace(key, int(m_values.size()) - 1);
    return int(m_values.size()) - 1;
}

int TResConstList::IndexOf(std::string_view upperName) const
{
    const auto it = m_index.find(upperName);
    return it == m_index.end() ? -1 : it->second;
}
