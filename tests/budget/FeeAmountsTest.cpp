#include "FeeAmounts.h"
#include "FeeAmountError.h"
#include "FeeFormulaError.h"
#include "HalComp.h"
#include <gtest/gtest.h>
#include <numeric>
#include <random>

namespace {

TEST(FeeAmounts, FormulasOverTheTotals)
{
    struct Case { const char *formula; Money::Fen m, l, expected; } cases[] = {
        {"材料费*8%", 500, 0, 40},
        {"(材料费+人工费)*3%", 1000, 2000, 90},
        {"材料费*2+材料费", 7, 0, 21},
        {"人工费-材料费", -50, 100, 150},     // a negative total stays whole
        {"10%材料费", 500, 0, 50},            // a percentage in front of a total
        {"2 人工费", 0, 300, 600},
        {"材料费材料费", 3, 0, 9},
        {"12.9", 0, 0, 12},                   // truncated toward zero
        {"-12.9", 0, 0, -12},
        {"材料费*1%", 3000000000LL, 0, 30000000},
        {"材料费 div 3", 10, 0, 3},
        {"0", 1, 1, 0},
        {"999999999999", 0, 0, 999999999999LL},  // the largest amount the table holds
        // Binary noise costs no fen: 11000*0.007 computes as 76.99999999999999.
        {"材料费*0.7%", 11000, 0, 77},
        {"1.15*100", 0, 0, 115},
        {"-(材料费*0.7%)", 11000, 0, -77},
        {"人工费*0.1", 0, 3, 0},                // 0.30000000000000004: a real fraction
        {"0.9999996", 0, 0, 0},                // a real fraction, however close
        {"-0.999999", 0, 0, 0},
        {"材料费*1.1", 700, 0, 770},           // 770.0000000000001
    };
    THalComp comp;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.formula);
        EXPECT_EQ(TFeeAmounts::EvaluateFeeFormula(comp, c.m, c.l, QString::fromUtf8(c.formula), "税金"), c.expected);
    }
}

TEST(FeeAmounts, AnEmptyFormulaIsZeroNotThePreviousAmount)
{
    THalComp comp;
    EXPECT_EQ(TFeeAmounts::EvaluateFeeFormula(comp, 500, 0, "材料费*8%", "管理费"), 40);
    EXPECT_EQ(TFeeAmounts::EvaluateFeeFormula(comp, 500, 0, "", "设计费"), 0);
    EXPECT_EQ(TFeeAmounts::EvaluateFeeFormula(comp, 500, 0, "  ", "设计费"), 0);
}

TEST(FeeAmounts, FailuresNameTheFeeItem)
{
    struct Case { const char *formula; const char *reason; } cases[] = {
        {"管理费*2", "Syntax error in  (2): \r\nBad identifier <管理费>."},
        {"材料费*", "Syntax error in  (2): \r\nOperand expected but 0 found."},
        {"'abc'", "公式的值不是数值"},
        {"1=1", "公式的值不是数值"},
        {"1/0", "Floating point division by zero"},
        {"0; Result := 'ab'; while 1 do Result := Result + Result", "Memory limit of 4194304 bytes exceeded"},
    };
    THalComp comp;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.formula);
        try {
            TFeeAmounts::EvaluateFeeFormula(comp, 500, 100, QString::fromUtf8(c.formula), "税金");
            ADD_FAILURE() << "no error";
        } catch (const EFeeFormulaError &e) {
            EXPECT_EQ(e.feeName().toStdString(), "税金");
            EXPECT_EQ(e.reason().toStdString(), c.reason);
            EXPECT_TRUE(e.message().startsWith("收费项目“税金”"));
        }
    }
}

// Fee formulas over large totals against decimal arithmetic: the amount is
// the formula's decimal value truncated toward zero, at every total the fee
// table holds, including those whose value lies a step of the last decimal
// place below a whole fen, and those whose value is whole.
TEST(FeeAmounts, LargeTotalsGiveTheDecimalValue)
{
    // Each formula's value as (a x 材料费 + b x 人工费) / d; four places are
    // kept up to 1.1 x 10^11 fen, fewer up to the table's limit.
    struct Formula
    {
        const char *text;
        qint64 a, b, d;
    } formulas[] = {
        {"材料费*1.15", 115, 0, 100},
        {"材料费*0.7%", 7, 0, 1000},
        {"人工费*12.5%", 0, 125, 1000},
        {"(材料费+人工费)*3.41%", 341, 341, 10000},
        {"材料费*1.15-人工费*0.35%", 11500, -35, 10000},
        {"材料费*99.9%", 999, 0, 1000},
        {"材料费/3+人工费", 1, 3, 3},
        {"-材料费*1.007", -1007, 0, 1000},
    };
    const qint64 limit = TFeeAmounts::kLimit;
    const auto exact = [](const Formula &f, qint64 m, qint64 l) {
        return qint64((__int128(f.a) * m + __int128(f.b) * l) / f.d); // C++ truncates toward zero
    };
    THalComp comp;
    const auto check = [&](const Formula &f, qint64 m, qint64 l) {
        const qint64 expected = exact(f, m, l);
        if (expected <= -limit + 1 || expected >= limit - 1)
            return false;
        EXPECT_EQ(TFeeAmounts::EvaluateFeeFormula(comp, m, l, QString::fromUtf8(f.text), "税金"), expected)
            << f.text << " 材料费 " << m << " 人工费 " << l;
        return true;
    };
    // The reported ones: 53,765,600 yuan times 1.15, 6,873,329,900 yuan times 0.7%.
    EXPECT_EQ(TFeeAmounts::EvaluateFeeFormula(comp, 5376560000, 0, "材料费*1.15", "税金"), 6183044000);
    EXPECT_EQ(TFeeAmounts::EvaluateFeeFormula(comp, 687332990000, 0, "材料费*0.7%", "税金"), 4811330930);
    std::mt19937_64 random(42);
    for (const Formula &f : formulas) {
        SCOPED_TRACE(f.text);
        // Both totals the same, from where the value reaches the top of the
        // range in which its places are kept, down: values that are whole or
        // a least step short of whole, 40 of each.
        const qint64 step = std::gcd(std::abs(f.a + f.b), f.d); // the value's least step, in 1/d
        const qint64 kept = std::min(limit - 2, qint64(double(step) / double(f.d) * double(1LL << 50)));
        const qint64 top = std::min(limit - 1, qint64(__int128(kept) * f.d / std::abs(f.a + f.b)));
        int whole = 0, nearly = 0;
        for (qint64 t = top; t > top - 1000000 && (whole < 40 || nearly < 40); --t) {
            const qint64 rest = qint64((__int128(f.a) * t + __int128(f.b) * t) % f.d);
            if (rest == 0 && whole < 40)
                whole += check(f, t, t);
            else if ((rest == f.d - step || rest == step - f.d) && nearly < 40)
                nearly += check(f, t, t);
        }
        EXPECT_EQ(whole, 40);
        EXPECT_EQ(nearly, 40);
        // And totals of any size and sign that keep the places.
        std::uniform_int_distribution<qint64> total(-top, top);
        for (int i = 0; i < 300; ++i)
            check(f, total(random), total(random));
    }
}

// An amount beyond what the book holds is said as such, with the fee item:
// the formula is not at fault.
TEST(FeeAmounts, AmountsBeyondTheTableAreNamed)
{
    struct Case { const char *formula; Money::Fen m; const char *amount; } cases[] = {
        {"材料费*1.15", 900000000000, "10350000000"},
        {"1000000000000", 0, "10000000000"},
        {"-材料费-1", 999999999999, "-10000000000"},
        {"99999999999999999999", 0, "1e+18"},
        {"材料费*材料费", 999999999999, "1e+22"},
    };
    THalComp comp;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.formula);
        try {
            TFeeAmounts::EvaluateFeeFormula(comp, c.m, 0, QString::fromUtf8(c.formula), "设计费");
            ADD_FAILURE() << "no error";
        } catch (const EFeeAmountError &e) {
            EXPECT_EQ(e.message(), QStringLiteral("收费项目“设计费”的金额为 %1 元，超出预算书费用表能容纳的金额"
                                                  "（绝对值须小于 10000000000 元），预算书无法打印。")
                                       .arg(QString::fromUtf8(c.amount)));
        }
    }
    EXPECT_NO_THROW(TFeeAmounts::CheckAmount("材料费", 999999999999));
    EXPECT_THROW(TFeeAmounts::CheckAmount("材料费", -1000000000000), EFeeAmountError);
}

TEST(FeeAmounts, AFormulaThatNeverEndsIsStopped)
{
    THalComp comp;
    EXPECT_THROW(TFeeAmounts::EvaluateFeeFormula(comp, 0, 0, "0; while 1 do Result := 1", "税金"),
                 EFeeFormulaError);
}

TEST(FeeAmounts, TotalsAddTheItemAmountsPerClass)
{
    const QList<TBudgetItemCosts> items = {
        // 2.5 units of 333 + 100 + 7 fen material and 99 fen labour
        {333, 100, 7, 99, Money::Qty::fromRaw(250000000)},
        // 0.3 units: 1000 fen key main material -> 300, 10 fen labour -> 3
        {1000, 0, 0, 10, Money::Qty::fromRaw(30000000)},
        {5, 5, 5, 5, Money::Qty::fromWhole(0)},
    };
    const TFeeAmounts::Totals t = TFeeAmounts::MaterialAndLabour(items);
    EXPECT_EQ(t.material, 1100 + 300);
    EXPECT_EQ(t.labour, 247 + 3);
    EXPECT_EQ(TFeeAmounts::MaterialAndLabour({}).material, 0);
}

} // namespace
