/*
 * Checks whole scripts from source to result, each compiled by THalCompiler and run once through
 * the ScriptHelpers.h wrappers, which reset the shared Result first. Working programs compare
 * their integer Result, and broken ones compare the bare syntax message. The empty program is
 * checked by its disassembly. The last tests drive the nesting and run limits, so that deep or
 * endless input ends in an error.
 */
#include "ScriptHelpers.h"
#include "Disassembler.h"
#include <gtest/gtest.h>

namespace {

// One working program: what labels a failure, source is the whole script, and result is the
// integer its Result must equal.
struct RunCase
{
    const char *what;
    QByteArray source;
    qint32 result;
};

TEST(Statements, ControlFlowAndRoutines)
{
    // Worked numbers: the first loop sums 1+2+3 = 6 and leaves i at 4, giving 64. The second sets
    // n to 3 on its first pass, so only three passes run. Swap turns a=1, b=2 into 21. Outer(4) is
    // 4*2+1 = 9, and A(2) is B(2)+1 = 7.
    const RunCase cases[] = {
        {"for counts up and leaves the variable past the limit",
         "var i, s: Integer; begin s := 0; for i := 1 to 3 do s := s + i; Result := s * 10 + i end.", 64},
        {"for re-reads its limit on every pass",
         "var i, n, c: Integer; begin n := 5; c := 0; for i := 1 to n do begin n := 3; c := c + 1 end; "
         "Result := c end.", 3},
        {"downto", "var i, s: Integer; begin s := 0; for i := 3 downto 1 do s := s * 10 + i; Result := s end.", 321},
        {"repeat runs until its condition holds", "var x: Integer; begin x := 0; repeat x := x + 1 until x > 3; Result := x end.", 4},
        {"while 0 never runs", "var x: Integer; begin x := 7; while 0 do x := 1; Result := x end.", 7},
        {"while 5 runs", "var x: Integer; begin x := 5; while x do x := x - 1; Result := x end.", 0},
        {"else binds to the nearest if",
         "var r: Integer; begin r := 0; if 1 = 1 then if 1 = 2 then r := 1 else r := 2; Result := r end.", 2},
        {"outer if without else",
         "var r: Integer; begin r := 5; if 1 = 2 then if 1 = 1 then r := 1 else r := 2; Result := r end.", 5},
        {"goto and labels",
         "label again, out; var n: Integer; begin n := 0; again: n := n + 1; if n < 5 then goto again; "
         "goto out; n := 100; out: Result := n end.", 5},
        {"recursion overwrites the caller's parameters but works by accumulation",
         "var total: Integer; procedure Sum(n: Integer); begin if n > 0 then begin total := total + n; Sum(n - 1) end end;"
         "begin total := 0; Sum(10); Result := total end.", 55},
        {"var parameters are copied back",
         "var a, b: Integer; procedure Swap(var x, y: Integer); var t: Integer; begin t := x; x := y; y := t end;"
         "begin a := 1; b := 2; Swap(a, b); Result := a * 10 + b end.", 21},
        {"const parameters and nested routines",
         "function Outer(const n: Integer): Integer; function Twice(k: Integer): Integer; begin Result := k * 2 end;"
         "begin Result := Twice(n) + 1 end; begin Result := Outer(4) end.", 9},
        {"forward routines",
         "function B(n: Integer): Integer; forward; function A(n: Integer): Integer; begin Result := B(n) + 1 end;"
         "function B(n: Integer): Integer; begin Result := n * 3 end; begin Result := A(2) end.", 7},
        {"methods see their class's fields",
         "type TFoo = class x: Integer; procedure P; end; procedure TFoo.P; begin x := 41 end;"
         "begin TFoo.P; Result := TFoo.x + 1 end.", 42},
        {"a program header, uses and comments",
         "program Fees; uses Math, Sys; { set } begin // main\r\n Result := 3 (* done *( end.", 3},
        {"the final point may be missing", "begin Result := 8 end", 8},
    };
    for (const RunCase &c : cases) {
        SCOPED_TRACE(c.what);
        // ExpectResult turns an engine error into a failure of this case only, so the later cases
        // still run.
        ExpectResult(c.source, c.result);
    }
}

TEST(Statements, CompileErrors)
{
    // SyntaxMessage drops the "Syntax error in  (n): " frame and the final character, so each
    // expected text must equal the compiler's message word for word. A label that is placed but
    // never jumped to gives "Link Error".
    struct Case { QByteArray source; QString message; } cases[] = {
        {"begin ; end.", "Unknown identifier: 0"},
        {"label L; begin L: Result := 1 end.", "Link Error"},
        {"begin if 1 then Result := 1; else Result := 2 end.", "Unknown identifier: ELSE"},
        {"var x: Integer; begin x := 0; repeat if x > 0 then x := 0 until true end.", "ELSE expected"},
        {"var x: Integer; x: Integer; begin end.", "Variable <X> already defined"},
        {"var x: Integer; procedure P; var x: Integer; begin end; begin end.", "Variable <X> already defined"},
        {"function F(a: Integer): Integer; begin F := 3 end; begin end.", "Variable <F> not defined"},
        {"function F(a): Integer; begin end; begin end.", "Method declaration error"},
        {"begin goto L end.", "Label <L> not defined"},
        {"label L, L; begin end.", "Label <L> already defined"},
        {"const x = 1; begin end.", "Error in declaration block"},
        {"type TFoo = integer; begin end.", "Only class declarations allowed"},
        {"type TFoo = class property X; end; begin end.", "Properties not implemented"},
        {"Result := 1 end.", "Error in declaration block"},
        {"var x: Integer; Result := 1", "Operator delimeter expected"},
        {"begin Result := 1", "Operator delimeter expected"},
        {"begin Result := 1;", "END expected"},
        {"var i: Integer; begin for i := 1 of 3 do end.", "TO or DOWNTO expected"},
        {"begin while 1 Result := 1 end.", "DO expected"},
        // A stray token in a class body ends the compilation instead of looping.
        {"type TFoo = class constructor Create; end; begin end.", "Error in class declaration: CONSTRUCTOR"},
        {"type TFoo = class procedure P; 5 end; begin end.", "Error in class declaration: 5"},
        {"type TFoo = class x: Integer;", "Variable name expected"},
        // A routine that never gets a body is refused, called or not.
        {"procedure P; forward; begin P end.", "Unsatisfied forward declaration: P"},
        {"procedure P; forward; begin end.", "Unsatisfied forward declaration: P"},
        {"type TFoo = class procedure P; end; begin TFoo.P end.", "Unsatisfied forward declaration: TFOO.P"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.source.constData());
        EXPECT_EQ(SyntaxMessage(c.source), c.message);
    }
}

TEST(Statements, EmptyProgramAndLinkErrorLine)
{
    THalCompiler empty("end.", nullptr, nullptr);
    // Even an empty body compiles to a jump through label L0, resolved to address 1, where STOP
    // ends the program.
    EXPECT_EQ(TDisassembler::Listing(empty.Compile()), "L0 -> 1\n0: JMP L0\n1: STOP");
    EXPECT_EQ(ErrorOf("label L;\r\nbegin\r\nL: Result := 1\r\nend\r\n."),
              "Syntax error in  (5): \r\nLink Error.");
}

// Routines nest through their declarations; they count against the same
// limit as expressions. A look-up walks up the scopes without building their
// long names, so deep nesting with long names compiles at once.
TEST(Statements, RoutineNestingIsBoundedAndCheapToLookUp)
{
    // This builds 40000 procedure headings, each nested in the one before, with their bodies
    // closed in reverse. The compile must stop with "Nesting too deep" instead of finishing.
    QByteArray deep;
    for (int i = 0; i < 40000; ++i)
        deep += "procedure P; ";
    for (int i = 0; i < 40000; ++i)
        deep += "begin end; ";
    EXPECT_EQ(SyntaxMessage(deep + "begin end."), "Nesting too deep");

    // This builds 150 nested routines, each name over 1000 characters long. Every level sets its
    // own variable to its index, adds it to total and calls the routine declared inside it, so
    // total ends at 0+1+...+149 = 150*149/2 = 11175.
    const int levels = 150;
    auto name = [](int i) { return "R" + QByteArray(1000, 'N') + QByteArray::number(i); };
    QByteArray nested = "var total: Integer; ";
    for (int i = 0; i < levels; ++i)
        nested += "procedure " + name(i) + "; var v" + QByteArray::number(i) + ": Integer; ";
    // Bodies are written innermost first, because routine i+1 is declared inside routine i and its
    // body must close before the outer body begins.
    for (int i = levels - 1; i >= 0; --i)
        nested += "begin v" + QByteArray::number(i) + " := " + QByteArray::number(i) + "; total := total + v"
            + QByteArray::number(i) + (i + 1 < levels ? "; " + name(i + 1) : QByteArray()) + " end; ";
    nested += "begin total := 0; " + name(0) + "; Result := total end.";
    EXPECT_EQ(RunScript(nested).intValue(), levels * (levels - 1) / 2);
}

TEST(Statements, LimitsStopRunsThatWouldNotEnd)
{
    // Endless recursion and an endless loop must both end in ELimitError.
    EXPECT_THROW(RunScript("procedure P; begin P end; begin P end."), ELimitError);
    EXPECT_THROW(RunScript("var x: Integer; begin while 1 do x := x + 1 end."), ELimitError);
}

} // namespace
