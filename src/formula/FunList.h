#pragma once
#include "Variant.h"
#include <QByteArray>
#include <QHash>
#include <functional>
#include <vector>

// A routine of the host that scripts may call. Parameter kinds: 0 a value,
// 1 a variable (written back after the call), 3 a list, 4 the value after a
// closing bracket and ":=" (a setter's value, always last).
struct TFunItem
{
    static constexpr int ArgCapacity = 100;
    using Callback = std::function<void(qint32 hostObject, TVariant *args, TVariant &result, int capacity)>;

    Callback callback;  // carries its own data
    qint32 paramCount = 0;
    quint8 callKind = 0;  // 0 function (anywhere), 1 procedure (statements only)
    std::vector<quint8> paramKinds;
};

// The host-routine table, by upper-cased name ("CLASS.METHOD" for a method).
// Positions are compiled into programs, so they never move.
class TFunList
{
public:
    // Returns the position; -1 when the routine has more parameters than the
    // argument area holds or its kinds do not match its count. A name already
    // present keeps its routine.
    int AddRoutine(const QByteArray &name, TFunItem item);
    int IndexOf(const QByteArray &name) const;  // -1 when absent
    const TFunItem *At(int position) const;

private:
    QHash<QByteArray, int> m_index;
    std::vector<TFunItem> m_items;
};
