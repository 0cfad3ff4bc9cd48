/*
 * Holds the single Result value and exposes it to the variable registry through read, write and
 * name callbacks that capture this object, so it must outlive that registration.
 */
#include "InternalVar.h"
#include "DynaVars.h"

TInternalVar::TInternalVar(TDynaVars &registry)
{
    registry.RegisterVarProvider(
        "__InternalVar", [this](int id) { return GetValue(id); },
        [this](int id, const TVariant &value) { SetValue(id, value); },
        [this](const QString &name) { return NameToID(name); });
}

int TInternalVar::NameToID(const QString &name) const
{
    return name.compare(QLatin1String("Result"), Qt::CaseInsensitive) == 0 ? 0 : -1;
}

TVariant TInternalVar::GetValue(int id) const
{
    // Any other id reads as integer 0, and writes to it are ignored.
    return id == 0 ? m_result : TVariant::FromInt(0);
}

void TInternalVar::SetValue(int id, const TVariant &value)
{
    if (id == 0)
        m_result = value;
}
