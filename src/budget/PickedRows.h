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

} // namespace PickedRows
