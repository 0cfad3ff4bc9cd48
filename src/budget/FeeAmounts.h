#pragma once
#include "BudgetItemCosts.h"
#include "Money.h"
#include <QList>
#include <QString>

class THalComp;

// The amounts of the budget book's fee table: the material and labour totals
// and the value of each fee formula over them.
class TFeeAmounts
{
public:
    struct Totals
    {
        Money::Fen material = 0;  // 材料费
        Money::Fen labour = 0;    // 人工费
    };

    // Sums of the two parts of each item's amount (Money::itemAmountParts), so
    // material + labour equals the budget editor's total.
    static Totals MaterialAndLabour(const QList<TBudgetItemCosts> &items);

    // The formula as the engine reads it: "%" becomes "*0.01" and each total
    // goes in as "(value)", with a "*" in front when it follows a number
    // ("10%材料费" is ten per cent of the material cost).
    static QString SpliceTotals(const QString &formula, Money::Fen material, Money::Fen labour);

    // The fee table holds amounts of magnitude below kLimit fen (10^10 yuan):
    // 材料费, 人工费, every fee item and their sum, 工程总造价.
    static constexpr Money::Fen kLimit = 1000000000000;
    // Throws EFeeAmountError naming `what` when |amount| >= kLimit.
    static void CheckAmount(const QString &what, Money::Fen amount);

    // Amount in fen: the formula's decimal value truncated toward zero. The
    // engine computes in binary floating point, so the value is first taken
    // to the whole fen beside it when it lies within kRelativeNoise of its
    // size: 材料费*1.15 of 5376560000 computes as 6183043999.999999 and is
    // 6183044000. A formula of a few operations (a total times a factor and
    // a percentage) errs by at most 4 units in the last place, 2^-51 of its
    // value, and the margin is as much again. A real fraction of a fen of d
    // places lies 10^-d or more from a whole fen, beyond error and margin
    // together while the value is below 10^-d x 2^50: within kLimit a value
    // of up to three places (a total times 1.15 or 0.7%) keeps its decimal
    // result, one of four places (times 3.41%) below 1.1 x 10^11 fen. An
    // empty formula is 0. A formula that fails or whose value is not a
    // number throws EFeeFormulaError, a value beyond kLimit EFeeAmountError,
    // both naming the fee item.
    static constexpr double kRelativeNoise = 1.0 / double(1LL << 51);
    static Money::Fen EvaluateFeeFormula(THalComp &comp, Money::Fen material, Money::Fen labour,
                                         const QString &formula, const QString &feeName);
};
