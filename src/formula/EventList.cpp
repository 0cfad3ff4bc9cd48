/*
 * Fills a name-keyed table with the built-in event types at construction and answers lookups. Both
 * registration and lookup pass the name through UpperName, so the two sides build the same key.
 */
#include "EventList.h"
#include "ByteHash.h"

TEventList::TEventList()
{
    // Each row gives the type name, whether a Sender comes first, one letter per further argument,
    // and the argument positions copied back. For example, the 4 of TDragOverEvent points at the
    // 'b' of "oiiib".
    const struct { const char *name; bool sender; const char *kinds; QList<int> returned; } types[] = {
        {"TNotifyEvent", true, "", {}},
        {"TQRNotifyEvent", true, "", {}},
        {"TQRAfterPrintEvent", true, "", {}},
        {"TQRAfterPreviewEvent", true, "", {}},
        {"TCloseEvent", true, "i", {0}},
        {"TCloseQueryEvent", true, "b", {0}},
        {"TKeyEvent", true, "ii", {0}},
        {"TKeyPressEvent", true, "c", {0}},
        {"TMouseEvent", true, "iiii", {}},
        {"TMouseMoveEvent", true, "iii", {}},
        {"TDragDropEvent", true, "oii", {}},
        {"TDragOverEvent", true, "oiiib", {4}},
        {"TEndDragEvent", true, "oii", {}},
        {"TStartDragEvent", true, "o", {0}},
        {"THelpEvent", false, "iib", {2}},
        {"TQRFilterEvent", false, "b", {0}},
        {"TQROnNeedDataEvent", true, "b", {0}},
        {"TQRBandBeforePrintEvent", true, "b", {0}},
        {"TQRReportBeforePrintEvent", true, "b", {0}},
        {"TQRBandAfterPrintEvent", true, "b", {}},
        {"TQRNotifyOperationEvent", true, "i", {}},
        {"TQRLabelOnPrintEvent", true, "s", {0}},
        {"TQRProgressUpdateEvent", true, "i", {}},
        {"TQRPageAvailableEvent", true, "i", {}},
    };
    // Because RegisterEventType keeps the first entry for a name, a later registration of any of
    // these names leaves the built-in entry in place.
    for (const auto &t : types)
        RegisterEventType(t.name, {t.sender, t.kinds, t.returned});
}

void TEventList::RegisterEventType(const QByteArray &name, const TEventListItem &item)
{
    const QByteArray key = UpperName(name);
    if (!m_items.contains(key))
        m_items.insert(key, item);
}

const TEventListItem *TEventList::Find(const QByteArray &name) const
{
    const auto it = m_items.constFind(UpperName(name));
    // The pointer points into the hash, and QHash may invalidate it when a later registration
    // inserts.
    return it == m_items.constEnd() ? nullptr : &it.value();
}
