#include "IdentList.h"

int TIdentList::AddIdent(const QByteArray &name, qint32 value)
{
    const QByteArray key = UpperName(name);
    const auto it = m_index.find(key);
    if (it != m_index.end())
        return it->second;
    auto item = std::make_unique<TIdentListItem>();
    item->value = value;
    const int position = int(m_items.size());
    m_items.push_back(std::move(item));
    m_names.push_back(key);
    m_index.emplace(key, position);
    return position;
}

int TIdentList::IndexOf(const QByteArray &name) const
{
    const auto it = m_index.find(UpperName(name));
    return it == m_index.end() ? -1 : it->second;
}

bool TIdentList::FindValue(const QByteArray &name, qint32 &value) const
{
    const int position = IndexOf(name);
    if (position < 0)
        return false;
    value = m_items[size_t(position)]->value;
    return true;
}

void TIdentList::Assign(const TIdentList &source)
{
    Clear();
    m_index = source.m_index;
    m_names = source.m_names;
    for (const auto &item : source.m_items)
        m_items.push_back(std::make_unique<TIdentListItem>(*item));
}

void TIdentList::Clear()
{
    m_index.clear();
    m_names.clear();
    m_items.clear();
}
