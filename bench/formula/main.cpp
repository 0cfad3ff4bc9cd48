// Fee formulas of a budget book evaluated by the script engine, Lua 5.4 and
// muparser side by side. Cold: compile and run each formula with the totals
// written in. Warm: run the compiled formula again with the totals as host
// variables. Prints times per evaluation, the ratios to Lua and whether the
// result checksums agree.
#include "HalComp.h"
#include <QCoreApplication>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <lua.hpp>
#include <muParser.h>
#include <string>
#include <vector>

namespace {

struct Formula
{
    const char *name;
    std::string ours;     // the engine's expression over M and L
    std::string lua;      // a Lua chunk over M and L
    std::string parser;   // muparser over M and L
};

std::vector<Formula> formulas()
{
    std::string longOurs = "M*3*0.01", longLua, longParser;
    for (int k = 2; longOurs.size() < 200; ++k)
        longOurs += (k % 2 ? "+M*" : "+L*") + std::to_string(k % 9 + 1) + "*0.01";
    longLua = "return " + longOurs;
    longParser = longOurs;
    return {
        {"percentage", "M*8*0.01", "return M*8*0.01", "M*8*0.01"},
        {"sum", "(M+L)*3*0.01", "return (M+L)*3*0.01", "(M+L)*3*0.01"},
        {"two rates", "M*2.5*0.01+L*1.5*0.01", "return M*2.5*0.01+L*1.5*0.01", "M*2.5*0.01+L*1.5*0.01"},
        {"conditional", "M*8*0.01; if M > 100000 then Result := M*5*0.01",
         "local r = M*8*0.01 if M > 100000 then r = M*5*0.01 end return r",
         "M > 100000 ? M*5*0.01 : M*8*0.01"},
        {"200 characters", longOurs, longLua, longParser},
    };
}

// Writes the totals into the text as numbers, the way fee formulas reach the engine.
std::string withTotals(std::string text, long m, long l)
{
    std::string out;
    for (char c : text) {
        if (c == 'M')
            out += std::to_string(m);
        else if (c == 'L')
            out += std::to_string(l);
        else
            out += c;
    }
    return out;
}

using Clock = std::chrono::steady_clock;

// Best of five rounds, so that other load on the machine weighs less.
template <typename F> double nanosPer(int n, F &&f)
{
    double best = 1e300;
    for (int round = 0; round < 5; ++round) {
        const auto start = Clock::now();
        for (int i = 0; i < n; ++i)
            f(i);
        best = std::min(best, std::chrono::duration<double, std::nano>(Clock::now() - start).count() / n);
    }
    return best;
}

long totalM(int i) { return 50000 + (i % 1000) * 97; }
long totalL(int i) { return 20000 + (i % 700) * 31; }

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int coldRuns = 10000, warmRuns = 100000;
    lua_State *L = luaL_newstate();
    luaL_openlibs(L);
    std::printf("%-16s %12s %12s %12s %10s %10s  %s\n", "formula", "ours ns", "lua ns", "muparser ns",
                "ours/lua", "ours/mup", "checksums");
    double coldOurs = 0, coldLua = 0, warmOurs = 0, warmLua = 0;
    for (const Formula &f : formulas()) {
        // Cold: every evaluation compiles its own text.
        std::vector<std::string> ours, lua, parser;
        for (int i = 0; i < 64; ++i) {
            ours.push_back(withTotals(f.ours, totalM(i), totalL(i)));
            lua.push_back(withTotals(f.lua, totalM(i), totalL(i)));
            parser.push_back(withTotals(f.parser, totalM(i), totalL(i)));
        }
        double sumOurs = 0, sumLua = 0, sumParser = 0;
        THalComp comp;
        const double co = nanosPer(coldRuns, [&](int i) {
            comp.SetExpression(QString::fromStdString(ours[size_t(i % 64)]));
            sumOurs += comp.EvaluateScript().ToDouble();
        });
        const double cl = nanosPer(coldRuns, [&](int i) {
            luaL_loadstring(L, lua[size_t(i % 64)].c_str());
            lua_pcall(L, 0, 1, 0);
            sumLua += lua_tonumber(L, -1);
            lua_pop(L, 1);
        });
        mu::Parser coldParser;
        const double cp = nanosPer(coldRuns, [&](int i) {
            coldParser.SetExpr(parser[size_t(i % 64)]);
            sumParser += coldParser.Eval();
        });
        const bool coldSame = std::fabs(sumOurs - sumLua) < 1e-6 * std::fabs(sumLua) + 1e-6
            && std::fabs(sumOurs - sumParser) < 1e-6 * std::fabs(sumParser) + 1e-6;
        std::printf("%-16s %12.0f %12.0f %12.0f %10.2f %10.2f  %s (cold)\n", f.name, co, cl, cp, co / cl,
                    co / cp, coldSame ? "agree" : "DIFFER");

        // Warm: one compiled program, new totals as host variables on every run.
        long m = 0, l = 0;
        THalComp warm;
        warm.setObjectName(QStringLiteral("BenchComp"));
        warm.SetVarNameTOID([](const QString &n) { return n == QLatin1String("M") ? 0 : n == QLatin1String("L") ? 1 : -1; });
        warm.SetGetVar([&](int id) { return TVariant::FromInt64(id == 0 ? m : l); });
        warm.SetSetVar([](int, const TVariant &) {});
        warm.Loaded();
        warm.SetExpression(QString::fromStdString(f.ours));
        sumOurs = sumLua = sumParser = 0;
        const double wo = nanosPer(warmRuns, [&](int i) {
            m = totalM(i);
            l = totalL(i);
            sumOurs += warm.EvaluateScript().ToDouble();
        });
        luaL_loadstring(L, f.lua.c_str());
        const int chunk = luaL_ref(L, LUA_REGISTRYINDEX);
        const double wl = nanosPer(warmRuns, [&](int i) {
            lua_pushinteger(L, totalM(i));
            lua_setglobal(L, "M");
            lua_pushinteger(L, totalL(i));
            lua_setglobal(L, "L");
            lua_rawgeti(L, LUA_REGISTRYINDEX, chunk);
            lua_pcall(L, 0, 1, 0);
            sumLua += lua_tonumber(L, -1);
            lua_pop(L, 1);
        });
        luaL_unref(L, LUA_REGISTRYINDEX, chunk);
        mu::Parser warmParser;
        double pm = 0, pl = 0;
        warmParser.DefineVar("M", &pm);
        warmParser.DefineVar("L", &pl);
        warmParser.SetExpr(f.parser);
        const double wp = nanosPer(warmRuns, [&](int i) {
            pm = double(totalM(i));
            pl = double(totalL(i));
            sumParser += warmParser.Eval();
        });
        const bool warmSame = std::fabs(sumOurs - sumLua) < 1e-6 * std::fabs(sumLua) + 1e-6
            && std::fabs(sumOurs - sumParser) < 1e-6 * std::fabs(sumParser) + 1e-6;
        std::printf("%-16s %12.0f %12.0f %12.0f %10.2f %10.2f  %s (warm)\n", f.name, wo, wl, wp, wo / wl,
                    wo / wp, warmSame ? "agree" : "DIFFER");
        coldOurs += co;
        coldLua += cl;
        warmOurs += wo;
        warmLua += wl;
    }
    lua_close(L);
    std::printf("\ncold ours/lua %.2f (target below 1.00)\nwarm ours/lua %.2f (target at most 1.50)\n",
                coldOurs / coldLua, warmOurs / warmLua);
    return 0;
}
