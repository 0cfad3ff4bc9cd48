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

    // Amount in fen, truncated toward zero after rounding to a millionth of
    // a fen, so binary representation error never costs a fen. An empty formula is 0. A formula
    // that fails, or whose value is not a number within range, throws
    // EFeeFormulaError naming the fee item.
    static Money::Fen EvaluateFeeFormula(THalComp &comp, Money::Fen material, Money::Fen labour,
                                         const QString &formula, const QString &feeName);
};
