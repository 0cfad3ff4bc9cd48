#pragma once
#include <QString>
#include <ostream>

// Failure messages show Qt texts as text (the same definition the tile and
// picker tests carry).
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}
