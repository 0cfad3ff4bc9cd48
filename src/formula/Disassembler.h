#pragma once
#include "ProgStream.h"
#include <QString>

class TFunList;

// Readable listing of a program: constants, labels, then one line per
// instruction, operand items shown under the instruction they belong to.
// Used by tests and the formula tool.
class TDisassembler
{
public:
    static QString Listing(const TProgImage &image, const TFunList *routines = nullptr);
    static QString Listing(const QByteArray &stream, const TFunList *routines = nullptr)
    {
        return Listing(TProgStream::Read(stream), routines);
    }
};
