#pragma once
#include <QByteArray>
#include "ByteHash.h"
#include <QObject>
#include <QPointer>
#include <unordered_map>
#include <vector>

// The objects a script may name, by upper-cased name. A script holds an object
// as a handle (its position here); an object that has been destroyed since it
// was registered reads as none.
class tobjcollect
{
public:
    struct tobjitem
    {
        QByteArray className;  // upper-cased
        QPointer<QObject> object;
    };

    // The first registration of a name wins; returns the name's handle.
    int AddObject(const QByteArray &name, const QByteArray &className, QObject *object);
    // Points an existing name at another object; adds the name when absent.
    int Replace(const QByteArray &name, QObject *object);
    // Handle of an object, added without a name when it is not in the table.
    int HandleOf(QObject *object);
    // Handle of the name, -1 when absent.
    int FindObject(const QByteArray &name) const;
    const tobjitem *Item(int handle) const;
    QObject *Object(int handle) const;
    int Count() const { return int(m_items.size()); }
    void Clear();

private:
    std::unordered_map<QByteArray, int, TByteHash> m_index;
    std::vector<tobjitem> m_items;
};
