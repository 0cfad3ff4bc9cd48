#pragma once
#include <QByteArray>
#include "ByteHash.h"
#include <QList>
#include <memory>
#include <unordered_map>
#include <vector>

// One name of the compiler: a variable (value = its register), a routine
// (value = its entry label), a keyword (value = its token code) or a label.
struct TIdentListItem
{
    static constexpr int MaxParams = 101;

    qint32 value = 0;
    QByteArray typeName;
    qint32 kind = 0;  // 0 variable, 1 routine
    qint32 paramCount = 0;
    QList<bool> paramIsVar;         // one flag per parameter
    QList<QByteArray> paramNames;   // in declaration order
    bool hasBody = false;           // a routine whose entry label was placed
};

// Names (upper-cased) to items. A name that is present already keeps its item;
// positions count from 0 in the order names were added and never move.
class TIdentList
{
public:
    // Adds Name with a new item holding Value; returns its position.
    int AddIdent(const QByteArray &name, qint32 value);
    int IndexOf(const QByteArray &name) const;  // -1 when absent
    bool FindValue(const QByteArray &name, qint32 &value) const;
    TIdentListItem &Item(int position) { return *m_items[size_t(position)]; }
    const TIdentListItem &Item(int position) const { return *m_items[size_t(position)]; }
    const QByteArray &Name(int position) const { return m_names[size_t(position)]; }
    int Count() const { return int(m_items.size()); }
    void Assign(const TIdentList &source);
    void Clear();

private:
    std::unordered_map<QByteArray, int, TByteHash> m_index;
    std::vector<QByteArray> m_names;
    std::vector<std::unique_ptr<TIdentListItem>> m_items;
};
