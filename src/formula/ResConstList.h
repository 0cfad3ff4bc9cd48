#pragma once
#include "Variant.h"
#include <QByteArray>
#include "ByteHash.h"
#include <unordered_map>
#include <string>
#include <vector>

// Named constants the lexer knows (ssShift, mbLeft, ...), by upper-cased name.
class TResConstList
{
public:
    // A name already present keeps its value.
    int RegisterConstant(const QByteArray &name, const TVariant &value);
    int IndexOf(std::string_view upperName) const;  // -1 when absent
    const TVariant &Value(int index) const { return m_values[size_t(index)]; }

private:
    std::unordered_map<std::string, int, TByteHash, std::equal_to<>> m_index;
    std::vector<TVariant> m_values;
};
