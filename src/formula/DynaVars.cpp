/*
 * Keeps host-variable providers in a vector of owned slots whose index is the provider id.
 * Registration appends, removal empties a slot, and lookup asks the resolver of each live
 * provider, newest first. Lookup only considers providers with no owner and those owned by the
 * asking component.
 */
#include "DynaVars.h"
#include "ByteHash.h"

int TDynaVars::RegisterVarProvider(const QByteArray &name, TDynaVarItem::Getter getter,
                                   TDynaVarItem::Setter setter, TDynaVarItem::Resolver resolver)
{
    // A plain provider is a component provider with no owner, so FindVariable offers it to every
    // component.
    return RegisterComponentVarProvider(name, nullptr, std::move(getter), std::move(setter),
                                        std::move(resolver));
}

int TDynaVars::RegisterComponentVarProvider(const QByteArray &name, const QObject *owner,
                                            TDynaVarItem::Getter getter, TDynaVarItem::Setter setter,
                                            TDynaVarItem::Resolver resolver)
{
    auto item = std::make_unique<TDynaVarItem>();
    item->name = UpperName(name);
    item->owner = owner;
    item->getter = std::move(getter);
    item->setter = std::move(setter);
    item->resolver = std::move(resolver);
    m_slots.push_back(std::move(item));
    // The id is the slot index, and slots are never erased, so the id stays valid.
    return int(m_slots.size()) - 1;
}

void TDynaVars::UnregisterVarProviderAt(int provider)
{
    // An out-of-range id, or one already emptied, is ignored.
    if (provider >= 0 && size_t(provider) < m_slots.size())
        m_slots[size_t(provider)].reset();
}

bool TDynaVars::FindVariable(const QString &name, const QObject *component, int &provider, int &id) const
{
    for (int i = int(m_slots.size()) - 1; i >= 0; --i) {
        const TDynaVarItem *item = m_slots[size_t(i)].get();
        if (!item || (item->owner && item->owner != component))
            continue;
        const int found = item->resolver(name);
        if (found != -1) {
            provider = i;
            id = found;
            return true;
        }
    }
    return false;
}
