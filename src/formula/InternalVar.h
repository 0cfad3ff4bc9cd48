#pragma once
#include "Variant.h"
#include <QString>

class TDynaVars;

// The process-wide host variable: the shared Result (id 0) that every script
// reads and writes.
class TInternalVar
{
public:
    // Registers itself as the provider "__InternalVar".
    explicit TInternalVar(TDynaVars &registry);

    // 0 for "Result" in any case; -1 for every other name.
    int NameToID(const QString &name) const;
    TVariant GetValue(int id) const;
    void SetValue(int id, const TVariant &value);

    const TVariant &Result() const { return m_result; }
    void SetResult(const TVariant &value) { m_result = value; }

private:
    TVariant m_result;
};
