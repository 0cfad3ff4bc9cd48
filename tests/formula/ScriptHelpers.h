#pragma once
#include "BinProg.h"
#include "EngineError.h"
#include "HalCompiler.h"
#include "HalEngine.h"
#include <gtest/gtest.h>

// Compiles a script with no component and runs it once; returns Result.
inline TVariant RunScript(const QByteArray &source)
{
    TInternalVar &internal = THalEngine::Instance().Internal();
    internal.SetResult(TVariant());
    THalCompiler compiler(source, nullptr, nullptr);
    TBinProg prog(compiler.Compile());
    prog.Run();
    return internal.Result();
}

// "begin Result:=<expression> end."
inline TVariant Evaluate(const QByteArray &expression)
{
    return RunScript("begin Result:=" + expression + " end.");
}

// The message of the engine error a script raises, or "" when it raises none.
inline QString ErrorOf(const QByteArray &source)
{
    try {
        RunScript(source);
    } catch (const EEngineError &e) {
        return e.message();
    }
    return {};
}

// The bare message of a syntax error, without its "Syntax error in  (n): " frame.
inline QString SyntaxMessage(const QByteArray &source)
{
    const QString full = ErrorOf(source);
    const qsizetype start = full.indexOf(QLatin1String("\r\n"));
    return start < 0 ? full : full.mid(start + 2).chopped(1);
}

// Expects a script's Result as a number; an engine error fails the test.
inline void ExpectResult(const QByteArray &source, double expected)
{
    try {
        EXPECT_DOUBLE_EQ(RunScript(source).ToDouble(), expected);
    } catch (const EEngineError &e) {
        ADD_FAILURE() << e.message().toStdString();
    }
}
