#include "BinProg.h"
#include "Disassembler.h"
#include "EngineError.h"
#include "HalEngine.h"
#include "OpCode.h"
#include <gtest/gtest.h>

namespace {

using V = TVariant;

// Hand assembly: constants, labels and instructions straight into a program.
struct Asm
{
    TProgImage image;
    int c(const V &v) { image.constants.push_back(v); return int(image.constants.size()) - 1; }
    int label(qint32 address) { image.labels.push_back(address); return int(image.labels.size()) - 1; }
    Asm &op(qint32 code, qint32 a = 0, qint32 b = 0) { image.code.push_back({code, a, b}); return *this; }
    qint32 here() const { return qint32(image.code.size()); }
    TBinProg load() const { return TBinProg(TProgStream::Write(image)); }
};


TEST(ProgramStream, ResultAssignmentIsWrittenByteForByte)
{
    Asm a;
    a.c(V::FromInt(1));
    a.label(1);
    a.op(opJmp).op(opLoadC).op(opSetVar).op(opOperand).op(opStop);
    const QByteArray stream = TProgStream::Write(a.image);
    const QByteArray expected = QByteArray::fromHex(
        "01000000" "01" "01000000"                       // one integer constant, 1
        "01000000" "01000000"                            // one label at instruction 1
        "05000000"                                       // five instructions (A, B, opcode)
        "00000000000000001300000000000000000000001700000000000000000000002e000000"
        "00000000000000002200000000000000000000001a000000");
    EXPECT_EQ(stream.toHex(), expected.toHex());

    THalEngine::Instance().Internal().SetResult(V());
    TBinProg prog(stream);
    prog.Run();
    EXPECT_EQ(THalEngine::Instance().Internal().Result().intValue(), 1);
    EXPECT_EQ(TDisassembler::Listing(stream),
              "c0 = Integer 1\nL0 -> 1\n0: JMP L0\n1: LOADC r0, c0\n2: SETVAR v0, p0, r0\n"
              "3:   .operand 34, 0, 0\n4: STOP");
}

TEST(ProgramStream, LongStringsAreKeptWhole)
{
    Asm a;
    const QByteArray text(300, 'x');
    a.c(V::FromString(text));
    a.c(V::FromBool(true));
    a.c(V::FromDouble(0.01));
    const TProgImage back = TProgStream::Read(TProgStream::Write(a.image));
    ASSERT_EQ(back.constants.size(), 3u);
    EXPECT_EQ(back.constants[0].stringValue(), text);
    EXPECT_TRUE(back.constants[1].boolValue());
    EXPECT_DOUBLE_EQ(back.constants[2].doubleValue(), 0.01);
}

TEST(ProgramStream, BrokenStreamsAreRefused)
{
    Asm a;
    a.c(V::FromInt(7));
    const QByteArray stream = TProgStream::Write(a.image);
    EXPECT_THROW(TProgStream::Read(stream.left(stream.size() - 1)), ECompilerError);
    QByteArray badType = stream;
    badType[4] = 9;
    EXPECT_THROW(TProgStream::Read(badType), ECompilerError);
    EXPECT_THROW(TProgStream::Read(QByteArray::fromHex("ffffff7f")), ECompilerError);
}

TEST(BinProg, LoopCountsDownAndRegistersPersistBetweenRuns)
{
    // r0 := 0; r1 := 5; while r1 do begin r0 := r0 + r1; dec r1 end
    Asm a;
    const int zero = a.c(V::FromInt(0)), five = a.c(V::FromInt(5));
    const int top = a.label(2), done = a.label(0);
    a.op(opLoadC, 0, zero).op(opLoadC, 1, five);
    a.op(opJZ, 1, done).op(opAdd, 0, 1).op(opDec, 1).op(opJmp, top);
    a.image.labels[size_t(done)] = a.here();
    a.op(opInc, 2).op(opStop);  // r2 counts the runs
    TBinProg prog = a.load();
    prog.Run();
    EXPECT_EQ(prog.Register(0).intValue(), 15);
    prog.Run();
    EXPECT_EQ(prog.Register(2).intValue(), 2);
}

TEST(BinProg, CallAndReturn)
{
    // main: CALL twice; the routine doubles r0.
    Asm a;
    const int three = a.c(V::FromInt(3));
    const int routine = a.label(5);
    a.op(opLoadC, 0, three).op(opCall, routine).op(opCall, routine).op(opStop).op(opStop);
    a.op(opAdd, 0, 0).op(opRet);
    TBinProg prog = a.load();
    prog.Run();
    EXPECT_EQ(prog.Register(0).intValue(), 12);
    // A RET with nothing to return to ends the run (event handlers rely on it).
    prog.RunLabel(routine);
    EXPECT_EQ(prog.Register(0).intValue(), 24);
}

TEST(BinProg, RecursionStopsAtTheReturnStackLimit)
{
    // A routine that calls itself n times, counting in r0.
    auto run = [](int depth) {
        Asm a;
        const int n = a.c(V::FromInt(depth));
        const int routine = a.label(3), out = a.label(6);
        a.op(opLoadC, 0, n).op(opCall, routine).op(opStop);
        a.op(opJZ, 0, out).op(opDec, 0).op(opCall, routine);
        a.op(opRet);
        TBinProg prog = a.load();
        prog.Run();
        return prog.Register(0).intValue();
    };
    EXPECT_EQ(run(1000), 0);  // 1001 frames deep: still inside the limit
    EXPECT_THROW(run(1001), ELimitError);
}

TEST(BinProg, HostVariablesThroughProviders)
{
    TDynaVars vars;
    int stored = 0;
    const int p = vars.RegisterVarProvider(
        "test", [](int id) { return V::FromInt(id * 10); },
        [&stored](int, const V &v) { stored = v.ToInt(); },
        [](const QString &) { return 0; });
    Asm a;
    a.op(opGetVar, 4, p).op(opOperand, 1).op(opInc, 1).op(opSetVar, 0, p).op(opOperand, 1).op(opStop);
    TBinProg prog(TProgStream::Write(a.image), &vars);
    prog.Run();
    EXPECT_EQ(stored, 41);
}

TEST(BinProg, ArraysAndHostRoutines)
{
    TFunList routines;
    TFunItem sum;
    sum.paramCount = 4;
    sum.paramKinds = {0, 0, 0, 1};
    sum.callback = [](qint32, V *args, V &result, int) {
        result = V::FromInt(args[0].ToInt() + args[1].ToInt() + args[2].ToInt());
        args[3] = V::FromString("out");
    };
    const int f = routines.AddRoutine("SUM3", sum);
    Asm a;
    a.c(V::FromInt(1));
    a.op(opLoadC, 1, 0).op(opMove, 2, 1).op(opAdd, 2, 2).op(opMove, 3, 2).op(opAdd, 3, 1);
    a.op(opHostCall, 0, f).op(1, 2, 3).op(4, 0, 0);  // arguments r1, r2, r3 and var r4
    a.op(opNewArr, 5, 1).op(opStoreEl, 1, 0).op(0, 5).op(opStop);
    TBinProg prog(TProgStream::Write(a.image), nullptr, &routines);
    prog.Run();
    EXPECT_EQ(prog.Register(0).intValue(), 6);
    EXPECT_EQ(prog.Register(4).stringValue(), "out");
    EXPECT_EQ(prog.Register(5).ArrayCount(), 2);
    EXPECT_EQ(prog.Register(5).Element(1).intValue(), 6);
}

TEST(BinProg, BoundsAreRefusedNotOverrun)
{
    struct Case { const char *what; Asm a; } cases[6];
    cases[0] = {"register beyond the machine", {}};
    cases[0].a.op(opInc, 1001).op(opStop);
    cases[1] = {"constant beyond the table", {}};
    cases[1].a.op(opLoadC, 0, 0).op(opStop);
    cases[2] = {"label beyond the table", {}};
    cases[2].a.op(opJmp, 0).op(opStop);
    cases[3] = {"operand item missing", {}};
    cases[3].a.op(opGetVar, 0, 0);
    cases[4] = {"saved registers beyond the machine", {}};
    cases[4].a.op(opSave, 1000, 2).op(opStop);
    cases[5] = {"a negative count of saved registers", {}};
    cases[5].a.op(opRestore, 3, -1).op(opStop);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_THROW(c.a.load(), ERangeError);
    }

    Asm fallOff;  // no STOP: the program counter runs past the end
    fallOff.op(opInc, 0);
    TBinProg p1 = fallOff.load();
    EXPECT_THROW(p1.Run(), ERangeError);

    Asm operand;  // landing on an operand item
    operand.op(opOperand, 0).op(opStop);
    TBinProg p2 = operand.load();
    try {
        p2.Run();
        FAIL();
    } catch (const ECompilerError &e) {
        EXPECT_EQ(e.message(), "Invalid opcode");
    }

    Asm arrayIndex;
    arrayIndex.op(opNewArr, 0, 1).op(opStoreEl, 2, 1).op(0, 0).op(opStop);
    TBinProg p3 = arrayIndex.load();
    EXPECT_THROW(p3.Run(), ERangeError);

    Asm badRoutine;
    badRoutine.op(opHostCall, 0, 12345).op(opStop);
    TBinProg p4 = badRoutine.load();
    EXPECT_THROW(p4.Run(), ERangeError);
}

// A routine's temporaries are saved across a call that may enter it again;
// the saves are bounded and a restore takes back only what was saved.
TEST(BinProg, SavesAreBoundedAndRestoreOnlyWhatWasSaved)
{
    Asm roundTrip;
    roundTrip.op(opLoadC, 1, roundTrip.c(V::FromInt(7))).op(opSave, 0, 2).op(opInc, 1).op(opInc, 0);
    roundTrip.op(opRestore, 0, 2).op(opStop);
    TBinProg p1 = roundTrip.load();
    p1.Run();
    EXPECT_EQ(p1.Register(0).intValue(), 0);
    EXPECT_EQ(p1.Register(1).intValue(), 7);

    Asm endless;
    const int top = endless.label(0);
    endless.op(opSave, 0, 1000).op(opJmp, top);
    TBinProg p2 = endless.load();
    EXPECT_THROW(p2.Run(), ELimitError);

    Asm unsaved;  // restoring more than is saved, also after a failed run
    unsaved.op(opSave, 0, 1).op(opRestore, 0, 2).op(opStop);
    TBinProg p3 = unsaved.load();
    EXPECT_THROW(p3.Run(), ERangeError);
    EXPECT_THROW(p3.Run(), ERangeError);
}

TEST(BinProg, StepBudgetStopsEndlessLoops)
{
    Asm a;
    const int top = a.label(0);
    a.op(opInc, 0).op(opJmp, top);
    TBinProg prog = a.load();
    EXPECT_EQ(prog.StepBudget(), 10'000'000);
    prog.SetStepBudget(1000);
    EXPECT_THROW(prog.Run(), ELimitError);
    EXPECT_EQ(prog.Register(0).intValue(), 500);
}

// The machine runs "LOADC r1; MUL r0, r1" as one step internally; every way
// of running it must still look like the two instructions.
TEST(BinProg, ConstantArithmeticBehavesAsTwoInstructions)
{
    Asm a;
    const int k = a.c(V::FromInt(3));
    const int second = a.label(1);
    a.op(opLoadC, 1, k).op(opMul, 0, 1);  // no STOP: runs off the end
    TBinProg prog = a.load();
    prog.Register(0) = V::FromInt(7);
    try {
        prog.Run();
        FAIL();
    } catch (const ERangeError &e) {
        EXPECT_EQ(e.message(), "Program counter 2 out of range");
    }
    EXPECT_EQ(prog.Register(0).intValue(), 21);
    EXPECT_EQ(prog.Register(1).intValue(), 3);

    prog.Register(1) = V::FromInt(2);  // entered at the MUL: the register, not the constant
    EXPECT_THROW(prog.RunLabel(second), ERangeError);
    EXPECT_EQ(prog.Register(0).intValue(), 42);

    prog.Register(0) = V::FromInt(7);
    prog.Register(1) = V::FromInt(0);
    prog.SetStepBudget(1);  // the budget ends between the two
    EXPECT_THROW(prog.Run(), ELimitError);
    EXPECT_EQ(prog.Register(1).intValue(), 3);
    EXPECT_EQ(prog.Register(0).intValue(), 7);
    prog.SetStepBudget(2);
    EXPECT_THROW(prog.Run(), ERangeError);
    EXPECT_EQ(prog.Register(0).intValue(), 21);
}

} // namespace
