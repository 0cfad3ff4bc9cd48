// Seeded, bounded fuzz runs of the engine: generated token soup and mutated
// scripts are compiled and run, and mutated program streams are loaded and
// run. Every failure must be an engine error; the sanitizer build runs the
// same cases under the address and undefined-behaviour checks.
#include "ScriptHelpers.h"
#include "common/MutationFuzz.h"
#include <gtest/gtest.h>
#include <random>

namespace {

// Fixed counts, chosen so that each run stays within a few seconds under the
// address and undefined-behaviour checks.
constexpr int kTokenSoupCases = 20000;
constexpr int kMutatedScriptCases = 20000;
constexpr int kMutatedStreamCases = 20000;

const QList<QByteArray> kTokens = {
    "begin", "end", "end.", "var", "label", "goto", "procedure", "function", "forward", "type", "class",
    "record", "private", "public", "property", "uses", "program", "if", "then", "else", "while", "do",
    "repeat", "until", "for", "to", "downto", "and", "or", "xor", "not", "shl", "shr", "div", "mod",
    "True", "False", "Nil", "ssCtrl", "Result", "x", "y", "i", "s", "P", "F", "T", "T.M", "L", "Self",
    "0", "1", "7", "31", "2147483647", "2147483648", "99999999999", "$", "$0FF", "0x1F", "2E0", "1.5",
    "'ab'", "''", "'\xb0\xa1'", "#65", "\"q\"", ":=", ":", ";", ",", ".", "=", "<", ">", "<=", "<>", ">=",
    "+", "-", "*", "/", "(", ")", "[", "]", "{c}", "(*c*(", "/*c*/", "//c\n", "--c\n", "@", "^", "|", "~",
    "\r\n", " ", "\t", "\xc0\xc1", "\xff", "!",
};

const QList<QByteArray> kScripts = {
    "begin Result:=12345*5*0.01 end.",
    "var i, s: Integer; begin s := 0; for i := 1 to 10 do s := s + i; Result := s end.",
    "var x: Integer; begin x := 0; repeat x := x + 1 until x > 3; while x do x := x - 1; Result := x end.",
    "label a, b; var n: Integer; begin n := 0; a: n := n + 1; if n < 5 then goto a else goto b; b: Result := n end.",
    "function F(a: Integer; var b: Integer): Integer; begin b := a; Result := a * 2 end;"
    " var q: Integer; begin Result := F(3, q) + q end.",
    "procedure P(n: Integer); var k: Integer; procedure Q; begin k := n end; begin Q; Result := k end;"
    " begin P(4) end.",
    "type T = class x: Integer; procedure M; end; procedure T.M; begin x := 1 end; begin T.M; Result := T.X end.",
    "var s, t: Integer; begin s := 'ab'; t := s + s; s := s + '\xb0\xa1'; Result := [s, t, [1, [2]], s < t] end.",
    "begin Result := '' ; while 1 do Result := Result + 'xy' end.",
    "var a: Integer; begin a := [1, 2, 3]; Result := [a, a]; Result := [Result, Result] end.",
    "begin Result := $1F + 0x10 + #65 + 'a'#66'b' end.",
    "procedure R; begin R end; begin R end.",
    "function S(n: Integer): Integer; begin if n = 0 then Result := 0 else Result := n + S(n - 1) end;"
    " begin Result := 10 * S(20) + S(3) end.",
    "begin Result := 1 shl 31 shr 1 xor -1 mod 7 div 2 / 3 end.",
};

// Compiles and runs one input; any failure but an engine error fails the test.
void compileAndRun(const QByteArray &source)
{
    try {
        THalEngine::Instance().Internal().SetResult(TVariant());
        THalCompiler compiler(source, nullptr, nullptr);
        TBinProg prog(compiler.CompileImage());
        prog.SetStepBudget(20000);
        prog.Run();
        prog.Run();  // registers kept from the first run
        THalEngine::Instance().Internal().Result().ToDisplay();
    } catch (const EEngineError &) {
    } catch (const std::exception &e) {
        ADD_FAILURE() << e.what() << " for " << source.toHex().constData();
    }
}

struct Dice
{
    std::mt19937 rng;
    int below(qsizetype n) { return int(rng() % quint32(qMax<qsizetype>(n, 1))); }
    const QByteArray &pick(const QList<QByteArray> &from) { return from[below(from.size())]; }
};

TEST(Fuzz, TokenSoup)
{
    const unsigned seed = 20261212;
    Dice dice{std::mt19937(seed)};
    FuzzCases(seed, kTokenSoupCases, [&](int) {
        QByteArray source = dice.below(2) ? "begin " : "";
        for (int n = dice.below(40); n > 0; --n) {
            // One draw a statement: the order of two in one expression is the
            // compiler's, and the seeded input would differ between compilers.
            source += dice.pick(kTokens);
            if (dice.below(3))
                source += ' ';
        }
        if (dice.below(2))
            source += " end.";
        compileAndRun(source);
    });
}

// Byte mutations, and tokens of the language put in at random places.
TEST(Fuzz, MutatedScripts)
{
    const unsigned seed = 1212;
    MutationFuzz fuzz(seed);
    Dice dice{std::mt19937(seed + 1)};
    FuzzCases(seed, kMutatedScriptCases, [&](int) {
        QByteArray source = dice.pick(kScripts);
        for (int n = 1 + dice.below(3); n > 0; --n) {
            source = fuzz.mutate(source);
            const int at = dice.below(source.size() + 1);
            source.insert(at, dice.pick(kTokens));
        }
        compileAndRun(source);
    });
}

// A program stream is checked when it is loaded, so a damaged one is refused
// or runs within the machine's bounds.
TEST(Fuzz, MutatedProgramStreams)
{
    QList<QByteArray> streams;
    for (const QByteArray &script : kScripts)
        streams << THalCompiler(script, nullptr, nullptr).Compile();
    const unsigned seed = 36;
    MutationFuzz fuzz(seed);
    Dice dice{std::mt19937(seed + 1)};
    FuzzCases(seed, kMutatedStreamCases, [&](int) {
        const QByteArray stream = fuzz.mutate(dice.pick(streams));
        try {
            TBinProg prog(stream);
            prog.SetStepBudget(20000);
            prog.Run();
        } catch (const EEngineError &) {
        } catch (const std::exception &e) {
            ADD_FAILURE() << e.what() << " for " << stream.toHex().constData();
        }
    });
}

} // namespace
