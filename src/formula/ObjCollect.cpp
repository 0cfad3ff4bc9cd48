#include "ObjCollect.h"

int tobjcollect::AddObject(const QByteArray &name, const QByteArray &className, QObject *object)
{
    const QByteArray key = name.toUpper();
    const auto it = m_index.constFind(key);
    if (it != m_index.constEnd())
        return it.value();
    m_items.push_back({className.toUpper(), object});
    m_index.insert(key, int(m_items.size()) - 1);
    return int(m_items.size()) - 1;
}

int tobjcollect::HandleOf(QObject *object)
{
    for (size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i].object == object)
            return int(i);
    m_items.push_back({QByteArray(object->metaObject()->className()).toUpper(), object});
    return int(m_items.size()) - 1;
}

int tobjcollect::FindObject(const QByteArray &name) const
{
    return m_index.value(name.toUpper(), -1);
}

const tobjcollect::tobjitem *tobjcollect::Item(int handle) const
{
    return handle >= 0 && size_t(handle) < m_items.size() ? &m_items[size_t(handle)] : nullptr;
}

QObject *tobjcollect::Object(int handle) const
{
    const tobjitem *item = Item(handle);
    return item ? item->object.data() : nullptr;
}

void tobjcollect::Clear()
{
    m_index.clear();
    m_items.clear();
}
