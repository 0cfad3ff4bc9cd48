/*
 * Stores names as a tree of dot-separated parts. Each node in m_nodes holds one part, its parent,
 * and the position of the identifier ending there. m_children maps a parent and a part to the
 * child node, and m_identNodes maps each position back to its node. Lookups walk a name's parts
 * from a scope; adding a name also makes any missing nodes.
 */
#include "IdentList.h"

namespace {

// Upper-cased parts, split at each "."; the lexer's names are upper-cased
// already and pass without a copy.
template <typename F> bool forEachPart(QByteArrayView name, F &&f)
{
    // Example: "Foo.x" gives "FOO" then "X"; a name with no dot is one part. The walk stops as
    // soon as f returns false.
    for (;;) {
        const qsizetype dot = name.indexOf('.');
        const QByteArrayView part = dot < 0 ? name : name.first(dot);
        bool lower = false;
        for (const char c : part)
            lower |= c >= 'a' && c <= 'z';
        const bool go = lower ? f(QByteArrayView(UpperName(part.toByteArray()))) : f(part);
        if (!go)
            return false;
        if (dot < 0)
            return true;
        name = name.sliced(dot + 1);
    }
}

std::string_view view(QByteArrayView v)
{
    return std::string_view(v.data(), size_t(v.size()));
}

} // namespace

TIdentList::TIdentList()
{
    // Node 0 is Root, with parent -1, an empty part and no identifier; Clear keeps it.
    m_nodes.push_back({-1, {}, -1});
}

int TIdentList::findNode(int scope, QByteArrayView name) const
{
    int at = scope;
    const bool found = forEachPart(name, [&](QByteArrayView part) {
        const auto it = m_children.find(Key{at, view(part)});
        if (it == m_children.end())
            return false;
        at = it->second;
        return true;
    });
    return found ? at : -1;
}

int TIdentList::node(int scope, QByteArrayView name, bool make)
{
    if (!make)
        return findNode(scope, name);
    int at = scope;
    forEachPart(name, [&](QByteArrayView part) {
        const auto it = m_children.find(Key{at, view(part)});
        if (it != m_children.end()) {
            at = it->second;
            return true;
        }
        const int made = int(m_nodes.size());
        // The key views the part stored in the new node rather than the passed-in part, which may
        // be a temporary upper-cased copy.
        m_nodes.push_back({at, part.toByteArray(), -1});
        const QByteArray &own = m_nodes.back().part;
        m_children.emplace(Key{at, std::string_view(own.constData(), size_t(own.size()))}, made);
        at = made;
        return true;
    });
    return at;
}

int TIdentList::AddIdentAt(int scope, const QByteArray &name, qint32 value)
{
    const int at = node(scope, name, true);
    Node &n = m_nodes[size_t(at)];
    // A name that is already present keeps its item and value, and the new value is ignored.
    if (n.ident >= 0)
        return n.ident;
    auto item = std::make_unique<TIdentListItem>();
    item->value = value;
    n.ident = int(m_items.size());
    m_items.push_back(std::move(item));
    m_identNodes.push_back(at);
    return n.ident;
}

int TIdentList::IndexAt(int scope, QByteArrayView name) const
{
    const int at = findNode(scope, name);
    // A node can exist only as a scope; adding "FOO.X" alone leaves IndexOf("FOO") at -1.
    return at < 0 ? -1 : m_nodes[size_t(at)].ident;
}

bool TIdentList::FindValue(const QByteArray &name, qint32 &value) const
{
    const int position = IndexOf(name);
    if (position < 0)
        return false;
    value = m_items[size_t(position)]->value;
    return true;
}

int TIdentList::ScopeOf(int scope, QByteArrayView name)
{
    // Missing nodes are made here, so this never returns -1.
    return node(scope, name, true);
}

QByteArray TIdentList::Name(int position) const
{
    QByteArray name;
    // Walks up to Root, joining parts with dots; for example, it gives "FOO.X" for the parameter X
    // of FOO.
    for (int at = m_identNodes[size_t(position)]; at != Root; at = m_nodes[size_t(at)].parent)
        name.prepend(name.isEmpty() ? m_nodes[size_t(at)].part : m_nodes[size_t(at)].part + '.');
    return name;
}

// The keys point into the nodes' parts, so a copy makes its own.
void TIdentList::rebuildIndex()
{
    m_children.clear();
    for (size_t i = 1; i < m_nodes.size(); ++i) {
        const Node &n = m_nodes[i];
        m_children.emplace(Key{n.parent, std::string_view(n.part.constData(), size_t(n.part.size()))}, int(i));
    }
}

void TIdentList::Assign(const TIdentList &source)
{
    Clear();
    m_nodes = source.m_nodes;
    m_identNodes = source.m_identNodes;
    for (const auto &item : source.m_items)
        m_items.push_back(std::make_unique<TIdentListItem>(*item));
    rebuildIndex();
}

void TIdentList::Clear()
{
    // Keeps only the Root node.
    m_nodes.resize(1);
    m_children.clear();
    m_identNodes.clear();
    m_items.clear();
}
