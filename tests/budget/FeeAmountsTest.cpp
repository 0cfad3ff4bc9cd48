#include "FeeAmounts.h"
#include "FeeFormulaError.h"
#include "HalComp.h"
#include <gtest/gtest.h>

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
        {"9007199254740991", 0, 0, 9007199254740991LL},  // the largest whole amount a double holds
        // Binary noise costs no fen: 11000*0.007 computes as 76.99999999999999.
        {"材料费*0.7%", 11000, 0, 77},
        {"1.15*100", 0, 0, 115},
        {"-(材料费*0.7%)", 11000, 0, -77},
        {"人工费*0.1", 0, 3, 0},                // 0.30000000000000004: a real fraction
        {"0.9999996", 0, 0, 1},                // within half a millionth of a fen
        {"0.999999", 0, 0, 0},                 // a millionth below: still truncated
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
        {"99999999999999999999", "金额超出范围"},
        {"9007199254740993", "金额超出范围"},  // would read as ...992
        {"-9007199254740992", "金额超出范围"},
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
