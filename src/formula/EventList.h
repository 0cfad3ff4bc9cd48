#pragma once
#include <QByteArray>
#include <QHash>
#include <QList>

// The event types a script procedure can serve, with the shape of their
// arguments. Argument kinds: 'i' integer, 'b' Boolean, 's' text, 'c' one
// character, 'o' object.
struct TEventListItem
{
    bool hasSender = true;
    QByteArray argKinds;      // after Sender, in order
    QList<int> returnedArgs;  // arguments copied back into the event
};

class TEventList
{
public:
    TEventList();  // the built-in event types
    // A name already present keeps its entry.
    void RegisterEventType(const QByteArray &name, const TEventListItem &item);
    const TEventListItem *Find(const QByteArray &name) const;
    int Count() const { return int(m_items.size()); }

private:
    QHash<QByteArray, TEventListItem> m_items;
};
