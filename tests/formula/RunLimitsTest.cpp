#include "ScriptHelpers.h"
#include "HalComp.h"
#include "ValueBudget.h"
#include <gtest/gtest.h>
#include <new>

namespace {

// Compiles and runs a script with a step budget; the engine error's message.
QString limitOf(const QByteArray &source, qint64 steps)
{
    THalEngine::Instance().Internal().SetResult(TVariant());
    THalCompiler compiler(source, nullptr, nullptr);
    TBinProg prog(compiler.Compile());
    prog.SetStepBudget(steps);
    try {
        prog.Run();
    } catch (const ELimitError &e) {
        return e.message();
    }
    return {};
}

// Values that grow stop a run at a limit of their own, long before the step
// budget would; appends cost amortised time (copying the whole string on
// every append would pass the copy limit within the steps).
TEST(RunLimits, GrowingValuesStopAtTheirLimits)
{
    struct Case { const char *what; QByteArray source; QString message; } cases[] = {
        {"arrays nest a level a step", "begin Result:=0; while 1 do Result:=[Result] end.",
         "Arrays nested more than 100 deep"},
        {"and are then left for another value",
         "var i: Integer; begin for i:=1 to 500000 do Result:=[Result]; Result:=1 end.",
         "Arrays nested more than 100 deep"},
        {"a string doubles", "begin Result:='ab'; while 1 do Result:=Result+Result end.",
         "Memory limit of 4194304 bytes exceeded"},
        {"each prepend copies the whole string", "begin Result:=''; while 1 do Result:='x'+Result end.",
         "Copy limit of 1073741824 bytes exceeded"},
        {"appends to the shared Result", "begin Result:=''; while 1 do Result:=Result+'x' end.",
         "Step limit of 3000000 instructions exceeded"},
        {"appends to a variable", "var s: Integer; begin s:=''; while 1 do s:=s+'xy' end.",
         "Step limit of 3000000 instructions exceeded"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(limitOf(c.source, 3'000'000), c.message);
    }
    THalEngine::Instance().Internal().SetResult(TVariant());
}

TEST(RunLimits, AppendsInPlaceLeaveTheValuesSharingABlockAlone)
{
    const QByteArray source =
        "var s, t, u, i: Integer; begin s := 'ab'; t := s + 'c'; u := s + 'd'; t := t + t;"
        " Result := ''; for i := 1 to 3 do begin u := 'x'; u := u + 'y'; Result := Result + u end;"
        " Result := s + '|' + t + '|' + Result end.";
    EXPECT_EQ(RunScript(source).stringValue(), "ab|abcabc|xyxyxy");

    TVariant a = TVariant::FromString("ab"), b = a, c = a;
    b.AppendString(TVariant::FromString("c"));
    c.AppendString(TVariant::FromString("d"));
    a.AppendString(a);
    EXPECT_EQ(a.stringValue(), "abab");
    EXPECT_EQ(b.stringValue(), "abc");
    EXPECT_EQ(c.stringValue(), "abd");
}

// Arrays at the depth limit are freed and shown without deep recursion; one
// that holds a block many times is shown cut short.
TEST(RunLimits, DeepAndWideArraysAreFreedAndShown)
{
    TVariant deep = TVariant::FromInt(1);
    for (int level = 1; level <= TVariant::ArrayDepthLimit; ++level) {
        TVariant outer = TVariant::NewArray(1);
        outer.SetElement(0, deep);
        deep = outer;
    }
    EXPECT_EQ(deep.Depth(), TVariant::ArrayDepthLimit);
    TVariant tooDeep = TVariant::NewArray(1);
    EXPECT_THROW(tooDeep.SetElement(0, deep), ELimitError);
    EXPECT_TRUE(deep.ToDisplay().startsWith("{{{{"));
    deep = TVariant();

    const TVariant wide = RunScript("var x, i: Integer; begin x := [1, 2]; for i := 1 to 40 do x := [x, x, x];"
                                    " Result := x end.");
    const QString shown = wide.ToDisplay();
    EXPECT_EQ(shown.size(), TVariant::DisplayLimit + 3);
    EXPECT_TRUE(shown.endsWith("..."));
}

// The budget is per run: what earlier runs left does not count against the
// next, and freed values give their bytes back.
TEST(RunLimits, EachRunHasItsOwnMemoryBudget)
{
    TInternalVar &internal = THalEngine::Instance().Internal();
    internal.SetResult(TVariant());
    const qint64 before = TValueBudget::Held();
    {
        THalCompiler compiler("var s: Integer; begin s := s + '0123456789'; s := s + s; s := s + s;"
                              " Result := s end.", nullptr, nullptr);
        TBinProg prog(compiler.Compile());
        prog.Register(0) = TVariant::FromString("");
        prog.SetMemoryBudget(16);
        EXPECT_THROW(prog.Run(), ELimitError);
        prog.Register(0) = TVariant::FromString("");
        prog.SetMemoryBudget(1000);
        prog.Run();
        EXPECT_EQ(internal.Result().stringValue().size(), 40);
        prog.Run();  // s holds 40 bytes from the first run and grows to 200
        EXPECT_EQ(internal.Result().stringValue().size(), 200);
        EXPECT_GT(TValueBudget::Held(), before);
        internal.SetResult(TVariant());
    }
    EXPECT_EQ(TValueBudget::Held(), before);
}

// Runs cannot pile values up together beyond a ceiling for all of them.
TEST(RunLimits, AllValuesTogetherStayBelowTheCeiling)
{
    const QByteArray grow = "var s, i: Integer; begin s := 'abcdefgh'; for i := 1 to 18 do s := s + s end.";
    EXPECT_EQ(limitOf(grow, 100000), "");  // 2 MiB fit a run's budget
    TVariant left = TVariant::FromString(QByteArray(63 << 20, 'x'));  // as if earlier runs had kept it
    EXPECT_EQ(limitOf(grow, 100000), "Memory limit of 67108864 bytes exceeded");
    left = TVariant();
    EXPECT_EQ(limitOf(grow, 100000), "");
}

TEST(RunLimits, RunningOutOfMemoryIsAnEngineError)
{
    THalComp comp;
    comp.setObjectName("HalComp1");
    comp.SetVarNameTOID([](const QString &name) { return name == QLatin1String("M") ? 1 : -1; });
    comp.SetGetVar([](int) -> TVariant { throw std::bad_alloc(); });
    comp.SetSetVar([](int, const TVariant &) {});
    comp.Loaded();
    comp.SetExpression("M*2");
    try {
        comp.EvaluateScript();
        ADD_FAILURE() << "no error";
    } catch (const ELimitError &e) {
        EXPECT_EQ(e.message(), "Out of memory");
    }
}

} // namespace
