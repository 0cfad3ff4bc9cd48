/*
 * Checks the formula engine's expression compiler and machine from the outside. Evaluate runs one
 * expression and returns its TVariant, RunScript runs a whole script, and SyntaxMessage and
 * ErrorOf return a compile error's text, bare or with its line. Table-driven cases pin values,
 * result kinds, operator precedence and code-page string order. Other cases pin error texts,
 * compile-time limits and exact disassembly listings. The rest pin how script and host routines
 * take arguments and resolve names. Host variables and routines are registered on the THalEngine
 * singleton, the same engine the later evaluations in this file use.
 */
#include "ScriptHelpers.h"
#include "Disassembler.h"
#include <gtest/gtest.h>

namespace {

using K = TVariant::Kind;

// One row of the table: the source text, the TVariant kind the result must have, and its value.
struct ValueCase
{
    QByteArray expression;
    K kind;
    double value;  // Booleans as 1/0
};

TEST(Expressions, ValuesPrecedenceAndKinds)
{
    // Worked precedence: 1 shl 4 or 1 is (1 shl 4) or 1 = 17, and 6 and 3 xor 1 is (6 and 3) xor 1
    // = 3. not 1 = 2 gives False only because not takes the 1 before the comparison. Integer
    // results past 32 bits, as in 2147483647+1 or 3000000000, come back as Double. div and mod
    // stay Integer, and mod keeps the dividend's sign, so -7 mod 2 = -1. '10'*2 reads the string
    // as a number and gives a Double.
    const ValueCase cases[] = {
        {"12345*5*0.01", K::Double, 617.25},
        {"2+3*4", K::Int, 14},
        {"(2+3)*4", K::Int, 20},
        {"(2+3]*4", K::Int, 20},
        {"-2*3", K::Int, -6},
        {"not 1 = 2", K::Bool, 0},
        {"7 div 2", K::Int, 3},
        {"7/2", K::Double, 3.5},
        {"-7 mod 2", K::Int, -1},
        {"2147483647+1", K::Double, 2147483648.0},
        {"3000000000", K::Double, 3000000000.0},
        {"1=1.0", K::Bool, 0},
        {"1<1.5", K::Bool, 1},
        {"1<>2", K::Bool, 1},
        {"2>=2", K::Bool, 1},
        {"'B'<'a'", K::Bool, 1},
        {"'ab'<'abc'", K::Bool, 1},
        {"'10'*2", K::Double, 20},
        {"1 shl 4 or 1", K::Int, 17},
        {"6 and 3 xor 1", K::Int, 3},
        {"True and not False", K::Bool, 1},
        {"$1F", K::Int, 31},
        {"$0FF", K::Int, 255},
        {"0X1F", K::Int, 31},
        {"Nil", K::Int, 0},
        {"ssCtrl", K::Int, 2},
        {"+-+5", K::Int, -5},
        {"1.05 * 100", K::Double, 105},
        {"$10 div 10", K::Int, 1},  // a decimal word after "$" and a keyword
        // Strings compare by the bytes of the Chinese code page: B0A1 < B0C9.
        {"'\xb0\xa1'<'\xb0\xc9'", K::Bool, 1},
        // A byte decides before the length does: B0C9 > B0A1 62. The literal
        // is split so that the "b" is not read as part of the escape.
        {"'\xb0\xc9'<'\xb0\xa1" "b'", K::Bool, 0},
        {"'\xb0\xa1'>'\xb0" "b'", K::Bool, 1},  // bytes above 0x7F are unsigned
    };
    for (const ValueCase &c : cases) {
        SCOPED_TRACE(c.expression.constData());
        const TVariant r = Evaluate(c.expression);
        EXPECT_EQ(r.kind(), c.kind);
        EXPECT_DOUBLE_EQ(r.kind() == K::Bool ? (r.boolValue() ? 1 : 0) : r.ToDouble(), c.value);
    }
}

TEST(Expressions, StringsAndLists)
{
    // # followed by a number is a character code, and it joins quoted strings with no operator
    // between them: 'a'#65'b' is aAb.
    EXPECT_EQ(Evaluate("'a'#65'b'").stringValue(), "aAb");
    EXPECT_EQ(Evaluate("#65").stringValue(), "A");
    EXPECT_EQ(Evaluate("'ab'+'c'").stringValue(), "abc");
    // A list keeps its element count in element 0 and its items after it, and ArrayCount includes
    // that slot, so [1, 2] has three elements. The empty list still has element 0, holding 0.
    const TVariant list = Evaluate("[1, 2]");
    ASSERT_EQ(list.ArrayCount(), 3);
    EXPECT_EQ(list.Element(0).intValue(), 2);
    EXPECT_EQ(list.Element(2).intValue(), 2);
    EXPECT_EQ(Evaluate("[]").Element(0).intValue(), 0);
}

TEST(Expressions, RunTimeFaultsAreEngineErrors)
{
    // Each run-time fault has its own exception type: real division by zero, integer div by zero,
    // and a string that cannot be read as a number.
    EXPECT_THROW(Evaluate("1/0"), EZeroDivide);
    EXPECT_THROW(Evaluate("1 div 0"), EDivByZero);
    EXPECT_THROW(Evaluate("'a'*2"), EConvertError);
}

TEST(Expressions, SyntaxErrorTexts)
{
    // ErrorOf gives the full text with the source line and a trailing period. Here the line is 2
    // because the statement follows begin and a CR LF. SyntaxMessage, used below, gives only the
    // bare message.
    EXPECT_EQ(ErrorOf("begin\r\nResult:=12345*5%;\r\nend.\r\n"),
              "Syntax error in  (2): \r\nOperator delimeter expected.");
    EXPECT_EQ(ErrorOf("begin\r\nResult:=1; ;\r\nend.\r\n"),
              "Syntax error in  (2): \r\nUnknown identifier: 0.");
    struct Case { QByteArray source; QString message; } cases[] = {
        {"begin Result:=1 < 2 < 3 end.", "Operator delimeter expected"},
        {"begin Result:=.5 end.", "Operand expected but 0 found"},
        {"begin Result:=1. end.", "Real constant declaration error"},
        {"begin Result:=$FF end.", "Hex constant declaration error"},
        {"begin Result:='a'# end.", "String constant declaration error"},
        {"begin Result:=Foo end.", "Unknown identifier: FOO"},
        {"begin Result:=(1 end.", ") expected"},
        {"begin Result:=[1 2] end.", "Comma expected"},
        {"begin Foo:=1 end.", "Variable <FOO> not defined"},
        {"begin Result:=ab!c end.", "Bad identifier name <AB!C>"},
        // A missing operand is reported, never read as a silent 0.
        {"begin Result:= ; end.", "Operand expected but 0 found"},
        {"begin Result:=500* end.", "Operand expected but END found"},
        // Hexadecimal digits lex as a number while "$" was the last character
        // token, but only the word right after it reads as hexadecimal; a
        // number never has an exponent.
        {"begin Result:=$10 div 2E0 end.", "Bad identifier <2E0>"},
        {"begin Result:=$1 xor 9E999 end.", "Bad identifier <9E999>"},
        {"begin Result:=$1 xor 1.5E3 end.", "Bad identifier <5E3>"},
        {"begin Result:=$1 xor 1F end.", "Bad identifier <1F>"},
        {"begin Result:=" + QByteArray(400, '9') + " end.", "Number out of range <" + QString(400, '9') + ">"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.source.constData());
        EXPECT_EQ(SyntaxMessage(c.source), c.message);
    }
}

TEST(Expressions, NestingBeyondTheLimitIsACompileError)
{
    // 5000 open brackets must be refused at compile time with a message, while 50 still compile
    // and run, so the limit lies between the two.
    const QByteArray deep = QByteArray(5000, '(') + "1" + QByteArray(5000, ')');
    EXPECT_EQ(SyntaxMessage("begin Result:=" + deep + " end."), "Nesting too deep");
    const QByteArray fine = QByteArray(50, '(') + "1" + QByteArray(50, ')');
    EXPECT_EQ(Evaluate(fine).intValue(), 1);
}

TEST(Expressions, RegisterAndListLimitsAreCompileErrors)
{
    auto sumOfOnes = [](int terms) {
        QByteArray sum = "1";
        for (int i = 1; i < terms; ++i)
            sum += "+1";
        return sum;
    };
    // In the listings below each loaded constant takes its own register, so register use grows
    // with the number of terms: 900 ones fit and 1100 do not.
    EXPECT_EQ(Evaluate(sumOfOnes(900)).intValue(), 900);
    EXPECT_EQ(SyntaxMessage("begin Result:=" + sumOfOnes(1100) + " end."), "Too many registers");
    // Builds [0,1,...,200], which is 201 elements, one past the limit named in the message.
    QByteArray wide = "[0";
    for (int i = 1; i <= 200; ++i)
        wide += "," + QByteArray::number(i);
    EXPECT_EQ(SyntaxMessage("begin Result:=" + wide + "] end."), "Too many list elements (at most 200)");
}

TEST(Expressions, GoldenListings)
{
    // Pins the exact code: a jump to instruction 1, one LOADC per constant, and the result stored
    // by SETVAR, whose extra operand word takes its own numbered slot.
    THalCompiler one("begin Result:=1 end.", nullptr, nullptr);
    EXPECT_EQ(TDisassembler::Listing(one.Compile()),
              "c0 = Integer 1\nL0 -> 1\n0: JMP L0\n1: LOADC r0, c0\n2: SETVAR v0, p0, r0\n"
              "3:   .operand 34, 0, 0\n4: STOP");
    // Constants are not folded: 12345*5*0.01 compiles to two MUL instructions, left to right, over
    // three constant registers, and each product lands in r0.
    THalCompiler fee("begin\r\nResult:=12345*5*0.01;\r\nend.\r\n", nullptr, nullptr);
    EXPECT_EQ(TDisassembler::Listing(fee.Compile()),
              "c0 = Integer 12345\nc1 = Integer 5\nc2 = Double 0.01\nL0 -> 1\n0: JMP L0\n"
              "1: LOADC r0, c0\n2: LOADC r1, c1\n3: MUL r0, r1\n4: LOADC r2, c2\n5: MUL r0, r2\n"
              "6: SETVAR v0, p0, r0\n7:   .operand 34, 0, 0\n8: STOP");
}

} // namespace

namespace {

TEST(Calls, ScriptRoutinesTakeEveryArgumentBeforeAnyParameter)
{
    const QByteArray max = "function Max(a, b: Integer): Integer;"
                           "begin if a > b then Result := a else Result := b end;";
    // Max(1, Max(2, 3)) gives 3 and Max(Max(5, 4), 1) gives 5 only if every argument, including a
    // nested call, is computed before the outer call's a and b are set.
    EXPECT_EQ(RunScript(max + "begin Result := Max(1, Max(2, 3)) end.").intValue(), 3);
    EXPECT_EQ(RunScript(max + "begin Result := Max(Max(5, 4), 1) end.").intValue(), 5);
    // Naming a function that takes parameters without giving arguments is a compile error.
    EXPECT_EQ(SyntaxMessage(max + "begin Result := Max end."), "Invalid procedure usage");
}

// A call inside an expression leaves what the caller holds around it: the
// values it already computed, its variables, and in a routine that is entered
// again while it waits, that routine's own half-done expressions.
TEST(Calls, RoutineCallsInsideExpressionsKeepTheCallersValues)
{
    const QByteArray f = "function F(a: Integer): Integer; begin Result := a * 2 end;";
    const QByteArray max = "function Max(a, b: Integer): Integer;"
                           "begin if a > b then Result := a else Result := b end;";
    const QByteArray rate = "function Rate(m: Integer): Integer;"
                            "begin if m > 1000 then Result := 5 else Result := 8 end;";
    const QByteArray fact = "function Fact(n: Integer): Integer;"
                            "begin if n <= 1 then Result := 1 else Result := n * Fact(n - 1) end;";
    // Worked values: F(1) * F(2) - F(3) is 2 * 4 - 6 = 2. A(4) = 4 + B(3) = 4 + 6 + A(2) = 12 +
    // B(1) = 14 + A(0) = 14. C(1) = 1 because 10 + C(0) = 10 is not above 10, so C(3) = 2 and the
    // result is 21. The for loop runs from F(1) = 2 to 1 + 4 + 0 = 5, giving 2345. The while loop
    // stops at k = 5, where F(5) = 10.
    struct Case { const char *what; QByteArray source; double value; } cases[] = {
        {"right of an operator", f + "begin Result := 10 + F(1) end.", 12},
        {"left of an operator", f + "begin Result := F(1) + 10 end.", 12},
        {"on both sides", f + "begin Result := F(1) * F(2) - F(3) end.", 2},
        {"a fee rate", rate + "var m: Integer; begin m := 500; Result := m * Rate(m) * 0.01 end.", 40},
        {"nested as the last argument", max + "begin Result := Max(10, Max(1, 2)) end.", 10},
        {"nested deeper", max + "begin Result := 1 + Max(2, 3 + Max(4, 5)) end.", 9},
        {"a variable declared after the routine", f + "var m: Integer; begin m := 5; Result := F(1) + m end.", 7},
        {"a routine calling another inside an expression",
         f + "function G(a: Integer): Integer; begin Result := a + F(a) * 10 end; begin Result := G(1) + 100 end.", 121},
        {"recursion", fact + "begin Result := Fact(5) end.", 120},
        {"recursion 500 deep",
         "function S(n: Integer): Integer; begin if n = 0 then Result := 0 else Result := n + S(n - 1) end;"
         "begin Result := S(500) end.", 125250},
        {"recursion through another routine",
         "function B(n: Integer): Integer; forward;"
         "function A(n: Integer): Integer; begin if n = 0 then Result := 0 else Result := n + B(n - 1) end;"
         "function B(n: Integer): Integer; begin if n = 0 then Result := 0 else Result := 2 * n + A(n - 1) end;"
         "begin Result := A(4) end.", 14},
        {"in a condition", f + "begin if F(2) > 1 + F(1) then Result := 1 else Result := 2 end.", 1},
        {"in a condition inside a recursive routine",
         "function C(n: Integer): Integer;"
         "begin if n = 0 then Result := 0 else if 10 + C(n - 1) > 10 then Result := 2 else Result := 1 end;"
         "begin Result := C(3) * 10 + C(1) end.", 21},
        {"in for bounds",
         f + "var i, s: Integer; begin s := 0; for i := F(1) to 1 + F(2) + F(0) do s := s * 10 + i; Result := s end.",
         2345},
        {"in a while condition",
         f + "var k: Integer; begin k := 0; while F(k) < 10 + F(0) do k := k + 1; Result := k end.", 5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ExpectResult(c.source, c.value);
    }
    // Slot 0 holds the count 3, so the items sit at 1 to 3: 7, then F(1) = 2, then F(2) = 4.
    const TVariant list = RunScript(f + "begin Result := [7, F(1), F(2)] end.");
    ASSERT_EQ(list.ArrayCount(), 4);
    EXPECT_EQ(list.Element(1).intValue(), 7);
    EXPECT_EQ(list.Element(3).intValue(), 4);
}

TEST(Calls, ARoutinesOwnNamesComeBeforeHostVariables)
{
    // The provider maps only the name HOSTN to id 0 and reads every id as 1000. The script's HostN
    // reaching it shows that names are upper-cased before the look-up.
    THalEngine::Instance().Variables().RegisterVarProvider(
        "calls-test", [](int) { return TVariant::FromInt(1000); }, [](int, const TVariant &) {},
        [](const QString &name) { return name == QLatin1String("HOSTN") ? 0 : -1; });
    EXPECT_EQ(Evaluate("HostN").intValue(), 1000);
    // Inside F the parameter HostN wins over the provider: F(4) is 4 * 2 = 8, not 2000.
    EXPECT_EQ(RunScript("function F(HostN: Integer): Integer; begin Result := HostN * 2 end;"
                        "begin Result := F(4) end.")
                  .intValue(),
              8);
    // Inside a routine "Result" is the routine's own result, read and written.
    EXPECT_EQ(RunScript("function G(a: Integer): Integer; begin Result := a; Result := Result + 1 end;"
                        "begin Result := G(1) end.")
                  .intValue(),
              2);
}

TEST(Calls, HostRoutines)
{
    TFunList &routines = THalEngine::Instance().Routines();
    // Routines are registered under upper-case names and called in mixed case. HOSTSUM adds its
    // two arguments as integers, so the nested call gives 2 + (3 + 4) = 9.
    TFunItem sum;
    sum.paramCount = 2;
    sum.paramKinds = {0, 0};
    sum.callback = [](qint32, TVariant *args, TVariant &result, int) {
        result = TVariant::FromInt(args[0].ToInt() + args[1].ToInt());
    };
    routines.AddRoutine("HOSTSUM", sum);
    // With this parameter kind, HOSTLIST receives all its arguments as one list, with the count in
    // element 0, and returns that list unchanged.
    TFunItem count;
    count.paramCount = 1;
    count.paramKinds = {3};
    count.callback = [](qint32, TVariant *args, TVariant &result, int) { result = args[0]; };
    routines.AddRoutine("HOSTLIST", count);
    // HOSTBUMP writes into its argument, and the write reaches the script variable x, so 4 becomes
    // 5. With this call kind it cannot be used as a value, and its argument must be a variable
    // name.
    TFunItem bump;
    bump.paramCount = 1;
    bump.paramKinds = {1};
    bump.callKind = 1;
    bump.callback = [](qint32, TVariant *args, TVariant &, int) { args[0] = TVariant::FromInt(args[0].ToInt() + 1); };
    routines.AddRoutine("HOSTBUMP", bump);

    EXPECT_EQ(Evaluate("HostSum(2, HostSum(3, 4))").intValue(), 9);
    const TVariant list = Evaluate("HostList(1, 2, 3)");
    ASSERT_EQ(list.ArrayCount(), 4);
    EXPECT_EQ(list.Element(0).intValue(), 3);
    EXPECT_EQ(RunScript("var x: Integer; begin x := 4; HostBump(x); Result := x end.").intValue(), 5);
    EXPECT_EQ(SyntaxMessage("begin Result := HostBump(1) end."), "Invalid procedure usage");
    EXPECT_EQ(SyntaxMessage("var x: Integer; begin HostBump(7) end."), "Variable name expected");
}

} // namespace
