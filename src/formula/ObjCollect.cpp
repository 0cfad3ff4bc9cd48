/*
 * Keeps objects by handle, which is their position in m_items, and m_index maps upper-cased names
 * to handles. Handles keep their positions until Clear.
 */
#include "ObjCollect.h"

int tobjcollect::AddObject(const QByteArray &name, const QByteArray &className, QObject *object)
{
    const QByteArray key = UpperName(name);
    const auto it = m_index.find(key);
    if (it != m_index.end())
        return it->second;
    m_items.push_back({UpperName(className), object});
    m_index.emplace(key, int(m_items.size()) - 1);
    return int(m_items.size()) - 1;
}

int tobjcollect::Replace(const QByteArray &name, QObject *object)
{
    const int handle = FindObject(name);
    // Replace keeps the existing handle and takes the class name from the object's meta-object.
    if (handle < 0)
        return AddObject(name, object->metaObject()->className(), object);
    m_items[size_t(handle)] = {QByteArray(object->metaObject()->className()).toUpper(), object};
    return handle;
}

int tobjcollect::HandleOf(QObject *object)
{
    // A linear search by pointer; objects added here get no name, so FindObject never finds them.
    for (size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i].object == object)
            return int(i);
    m_items.push_back({QByteArray(object->metaObject()->className()).toUpper(), object});
    return int(m_items.size()) - 1;
}

int tobjcollect::FindObject(const QByteArray &name) const
{
    const auto it = m_index.find(UpperName(name));
    return it == m_index.end() ? -1 : it->second;
}

const tobjcollect::tobjitem *tobjcollect::Item(int handle) const
{
    // A negative or too-large handle gives nullptr.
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
