#pragma once
#include <QByteArray>
#include <QtGlobal>

// Token codes: below 256 a single-character token (the byte itself), then the
// word kinds, then the keywords (1000 and up).
enum TTokenCode : qint32 {
    tkEnd = 0,
    tkIdent = 256,
    tkString = 257,
    tkNumber = 258,
    tkNamedConst = 261,
    tkHexX = 262,  // "0x1F": the text from the third character on
    kwProgram = 1000, kwLabel, kwGoto, kwVar, kwBegin, kwEnd, kwAnd, kwOr, kwXor, kwNot,
    kwShl, kwShr, kwDiv, kwMod, kwTrue, kwFalse, kwIf, kwThen, kwElse, kwWhile,
    kwRepeat, kwUntil, kwFor, kwTo, kwDownTo, kwDo,
    kwNil = 1027,
    kwInitialization = 1031, kwFinalization, kwClass, kwType, kwConstructor, kwDestructor,
    kwUses, kwUnit, kwInterface, kwImplementation, kwProcedure, kwPrivate, kwPublic,
    kwProtected, kwPublished, kwFunction, kwConst, kwProperty, kwVirtual, kwOverride,
    kwDynamic, kwRecord, kwForward, kwIndex, kwRead, kwWrite, kwStored, kwDefault, kwAbstract,
    kwStdCall = 1069,
};

struct TToken
{
    qint32 code = tkEnd;
    QByteArray text;  // identifiers and keywords upper-cased; literal text otherwise
    qint32 index = 0; // named constants: position in the constant table

    bool is(qint32 c) const { return code == c; }
    bool isKeyword() const { return code >= 1000 && code <= 1069; }
    // The token's value as error messages show it (a character token shows 0).
    QByteArray ValueText() const
    {
        if (code < 256)
            return "0";
        if (code == tkNamedConst)
            return QByteArray::number(index);
        return QByteArray(text.constData(), text.size());  // a number's text lives in the source
    }
};
