#pragma once
#include "ClientDataSet.h"
#include <QList>
#include <functional>

// What the item and material operations share about the picker's rows.
namespace PickedRows {

// Walks the picker's list: writes each new row at its place (ListIndex), then
// steps the gauge once for the row, marked or not.
template <class Picked>
void Walk(int listed, const QList<const Picked *> &adding, const std::function<void()> &step,
          const std::function<void(int)> &write)
{
    int k = 0;
    for (int i = 0; i < listed || k < adding.size(); ++i) {
        while (k < adding.size() && adding[k]->ListIndex <= i)
            write(k++);
        if (i < listed && step)
            step();
    }
}

// The first row whose field holds the id, -1 for none; the current row stays.
inline int Find(const ClientDataSet &ds, const QString &field, int id)
{
    const int f = ds.fieldIndex(field);
    for (int row = 0; row < ds.recordCount(); ++row)
        if (ds.value(row, f).toInt() == id)
            return row;
    return -1;
}

// The table side of an insert whose k rows were stored from order number n
// on, the stored rows numbered n or more moving up by k: the table's rows
// move alike, then the new rows go in before the row that was current (at
// the end of an empty table), in picker order; setRecord(j) fills the j-th.
inline void InsertShown(ClientDataSet &ds, int n, int k, const std::function<void(int)> &setRecord)
{
    if (k == 0)
        return;
    const ClientDataSet::Bookmark at = ds.bookmark();
    const int f = ds.fieldIndex(QStringLiteral("PxBh"));
    for (int row = 0; row < ds.recordCount(); ++row) {
        const int px = ds.value(row, f).toInt();
        if (px >= n) {
            ds.moveTo(row);
            ds.setAndPost(QStringLiteral("PxBh"), px + k);
        }
    }
    if (at)
        ds.gotoBookmark(at);
    // Each goes in before the one placed just before it.
    for (int j = k - 1; j >= 0; --j) {
        if (ds.isEmpty())
            ds.append();
        else
            ds.insert();
        setRecord(j);
        ds.post();
    }
}

} // namespace PickedRows
