#pragma once
#include <QByteArray>
#include <cstddef>
#include <string_view>

// A cheap hash for the engine's short upper-cased names (FNV-1a); the name
// tables are small and looked up on every token, so hashing must cost little.
struct TByteHash
{
    using is_transparent = void;
    size_t operator()(std::string_view s) const noexcept
    {
        size_t h = 1469598103934665603ull;
        for (unsigned char c : s)
            h = (h ^ c) * 1099511628211ull;
        return h;
    }
    size_t operator()(const QByteArray &s) const noexcept
    {
        return (*this)(std::string_view(s.constData(), size_t(s.size())));
    }
};

// ASCII upper-casing of a name; a name without lower-case letters is shared,
// not copied.
inline QByteArray UpperName(const QByteArray &name)
{
    qsizetype i = 0;
    while (i < name.size() && !(name[i] >= 'a' && name[i] <= 'z'))
        ++i;
    if (i == name.size())
        return name;
    QByteArray upper = name;
    char *p = upper.data();
    for (; i < upper.size(); ++i)
        if (p[i] >= 'a' && p[i] <= 'z')
            p[i] = char(p[i] - 32);
    return upper;
}
