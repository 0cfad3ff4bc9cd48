#pragma once
#include "Variant.h"
#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QObject;

// A source of host variables: a resolver from a name to an id (-1 when it does
// not know the name), a getter and a setter by id.
struct TDynaVarItem
{
    using Resolver = std::function<int(const QString &name)>;
    using Getter = std::function<TVariant(int id)>;
    using Setter = std::function<void(int id, const TVariant &value)>;

    QByteArray name;  // upper-cased
    Resolver resolver;
    Getter getter;
    Setter setter;
    const QObject *owner = nullptr;  // set: visible only to that component's scripts
};

// The host-variable registry. A provider's id is what compiled programs carry,
// so ids are never reused: removing a provider leaves its slot empty and the
// ids of the others stay valid.
class TDynaVars
{
public:
    int RegisterVarProvider(const QByteArray &name, TDynaVarItem::Getter getter,
                            TDynaVarItem::Setter setter, TDynaVarItem::Resolver resolver);
    int RegisterComponentVarProvider(const QByteArray &name, const QObject *owner,
                                     TDynaVarItem::Getter getter, TDynaVarItem::Setter setter,
                                     TDynaVarItem::Resolver resolver);
    void UnregisterVarProviderAt(int provider);
    // Asks the providers from the latest to the first, skipping those of other
    // components; the first that knows the name wins.
    bool FindVariable(const QString &name, const QObject *component, int &provider, int &id) const;
    // The provider with that id, nullptr when removed or never registered.
    const TDynaVarItem *At(int provider) const
    {
        return provider >= 0 && size_t(provider) < m_slots.size() ? m_slots[size_t(provider)].get() : nullptr;
    }

private:
    std::vector<std::unique_ptr<TDynaVarItem>> m_slots;
};
