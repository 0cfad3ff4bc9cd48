#include "ResConstList.h"

int TResConstList::RegisterConstant(const QByteArray &name, const TVariant &value)
{
    const QByteArray key = name.toUpper();
    const auto it = m_index.constFind(key);
    if (it != m_index.constEnd())
        return it.value();
    m_values.push_back(value);
    m_index.insert(key, int(m_values.size()) - 1);
    return int(m_values.size()) - 1;
}

int TResConstList::IndexOf(const QByteArray &name) const
{
    return m_index.value(name, -1);
}
