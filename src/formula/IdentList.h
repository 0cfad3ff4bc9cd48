#pragma once
#include <QByteArray>
#include <QByteArrayView>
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
// Dotted names ("FOO.X", a parameter X of routine FOO) are kept as a tree of
// their parts: a scope is a node of that tree (Root the top level), so
// looking a name up in a scope costs the name's own parts, however long the
// scope's full name.
class TIdentList
{
public:
    static constexpr int Root = 0;

    TIdentList();
    // Adds Name with a new item holding Value; returns its position.
    int AddIdent(const QByteArray &name, qint32 value) { return AddIdentAt(Root, name, value); }
    // The same for Name within a scope (its full name is the scope's, ".", Name).
    int AddIdentAt(int scope, const QByteArray &name, qint32 value);
    int IndexOf(const QByteArray &name) const { return IndexAt(Root, name); }  // -1 when absent
    int IndexAt(int scope, QByteArrayView name) const;
    bool FindValue(const QByteArray &name, qint32 &value) const;

    // The scope that a name opens (for a routine, its parameters and locals);
    // made when absent.
    int ScopeOf(int scope, QByteArrayView name);
    int ScopeOfIdent(int position) const { return m_identNodes[size_t(position)]; }
    int ParentScope(int scope) const { return m_nodes[size_t(scope)].parent; }

    TIdentListItem &Item(int position) { return *m_items[size_t(position)]; }
    const TIdentListItem &Item(int position) const { return *m_items[size_t(position)]; }
    QByteArray Name(int position) const;  // the full dotted name
    int Count() const { return int(m_items.size()); }
    void Assign(const TIdentList &source);
    void Clear();

private:
    struct Node
    {
        int parent;
        QByteArray part;
        int ident = -1;
    };
    struct Key
    {
        int parent;
        std::string_view part;  // points into the node's own part
        bool operator==(const Key &) const = default;
    };
    struct KeyHash
    {
        size_t operator()(const Key &k) const noexcept { return TByteHash()(k.part) * 31 + size_t(k.parent); }
    };
    // The node of a dotted name below a scope; -1 when absent and not made.
    int node(int scope, QByteArrayView name, bool make);
    int findNode(int scope, QByteArrayView name) const;
    void rebuildIndex();

    std::vector<Node> m_nodes;
    std::unordered_map<Key, int, KeyHash> m_children;
    std::vector<int> m_identNodes;
    std::vector<std::unique_ptr<TIdentListItem>> m_items;
};
