/*
 * Keeps host routines in an append-only vector, with a hash from upper-cased name to position, so
 * that every position handed out stays valid. A repeated name returns its first routine's
 * position.
 */
#include "FunList.h"
#include "ByteHash.h"

int TFunList::AddRoutine(const QByteArray &name, TFunItem item)
{
    // Rejected before the name is looked at, so a bad routine under a known name still gets -1.
    if (item.paramCount < 0 || item.paramCount > TFunItem::ArgCapacity
        || item.paramKinds.size() != size_t(item.paramCount))
        return -1;
    const QByteArray key = UpperName(name);
    const auto it = m_index.constFind(key);
    if (it != m_index.constEnd())
        return it.value();
    m_items.push_back(std::move(item));
    m_index.insert(key, int(m_items.size()) - 1);
    return int(m_items.size()) - 1;
}

int TFunList::IndexOf(const QByteArray &name) const
{
    // Matches only the keys as stored, which AddRoutine upper-cases.
    return m_index.value(name, -1);
}

const TFunItem *TFunList::At(int position) const
{
    return position >= 0 && size_t(position) < m_items.size() ? &m_items[size_t(position)] : nullptr;
}
