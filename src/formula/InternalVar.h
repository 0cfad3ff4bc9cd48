#pragma once
#include "Variant.h"
#include <QByteArray>
#include <QString>
#include <vector>

class TDynaVars;

// The process-wide host variables: the shared Result (id 0) that every script
// reads and writes, and named internal variables (ids from 1).
class TInternalVar
{
public:
    // Registers itself as the provider "__InternalVar".
    explicit TInternalVar(TDynaVars &registry);

    int NameToID(const QString &name) const;
    TVariant GetValue(int id) const;
    void SetValue(int id, const TVariant &value);
    // Adds a named internal variable (its name in the code page); returns its id.
    int AddVariable(const QByteArray &name);

    const TVariant &Result() const { return m_result; }
    void SetResult(const TVariant &value) { m_result = value; }

private:
    TVariant m_result;
    std::vector<QByteArray> m_names;  // upper-cased, in the code page
    std::vector<TVariant> m_values;
};
