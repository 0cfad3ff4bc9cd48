#include "InternalVar.h"
#include "ByteHash.h"
#include "CodePage.h"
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
    if (name.compare(QLatin1String("Result"), Qt::CaseInsensitive) == 0)
        return 0;
    const QByteArray key = UpperName(TCodePage::Encode(name));  // names are held in the code page
    for (size_t i = 0; i < m_names.size(); ++i)
        if (m_names[i] == key)
            return int(i) + 1;
    return -1;
}

TVariant TInternalVar::GetValue(int id) const
{
    if (id == 0)
        return m_result;
    if (id >= 1 && size_t(id) <= m_values.size())
        return m_values[size_t(id) - 1];
    return TVariant::FromInt(0);
}

void TInternalVar::SetValue(int id, const TVariant &value)
{
    if (id == 0)
        m_result = value;
    else if (id >= 1 && size_t(id) <= m_values.size())
        m_values[size_t(id) - 1] = value;
}

int TInternalVar::AddVariable(const QByteArray &name)
{
    m_names.push_back(UpperName(name));
    m_values.emplace_back();
    return int(m_names.size());
}
