#pragma once
#include "Variant.h"
#include <QByteArray>
#include <QHash>
#include <vector>

// Named constants the lexer knows (ssShift, mbLeft, ...), by upper-cased name.
class TResConstList
{
public:
    // A name already present keeps its value.
    int RegisterConstant(const QByteArray &name, const TVariant &value);
    int IndexOf(const QByteArray &name) const;  // -1 when absent
    const TVariant &Value(int index) const { return m_values[size_t(index)]; }

private:
    QHash<QByteArray, int> m_index;
    std::vector<TVariant> m_values;
};
