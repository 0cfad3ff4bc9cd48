#include "FeeAmounts.h"
#include "FeeFormulaError.h"
#include "EngineError.h"
#include "HalComp.h"
#include <cmath>

namespace {
constexpr double kNoise = 0.5e-6; // half a millionth of a fen
} // namespace

TFeeAmounts::Totals TFeeAmounts::MaterialAndLabour(const QList<TBudgetItemCosts> &items)
{
    Totals t;
    for (const TBudgetItemCosts &item : items) {
        const Money::ItemAmountParts parts = item.Parts();
        t.material += parts.material;
        t.labour += parts.labour;
    }
    return t;
}

QString TFeeAmounts::SpliceTotals(const QString &formula, Money::Fen material, Money::Fen labour)
{
    static const QString kMaterial = QStringLiteral("材料费");
    static const QString kLabour = QStringLiteral("人工费");
    QString out;
    out.reserve(formula.size() + 16);
    for (qsizetype i = 0; i < formula.size();) {
        if (formula[i] == QLatin1Char('%')) {
            out += QStringLiteral("*0.01");
            ++i;
            continue;
        }
        const bool isMaterial = QStringView(formula).mid(i).startsWith(kMaterial);
        if (isMaterial || QStringView(formula).mid(i).startsWith(kLabour)) {
            // Parentheses keep a negative total whole: "人工费-材料费" must not
            // become "100--50", which would start a comment.
            const QStringView before = QStringView(out).trimmed();
            if (!before.isEmpty() && (before.back().isDigit() || before.back() == QLatin1Char(')')))
                out += QLatin1Char('*');
            out += QLatin1Char('(') + QString::number(isMaterial ? material : labour) + QLatin1Char(')');
            i += kMaterial.size();
            continue;
        }
        out += formula[i++];
    }
    return out;
}

Money::Fen TFeeAmounts::EvaluateFeeFormula(THalComp &comp, Money::Fen material, Money::Fen labour,
                                           const QString &formula, const QString &feeName)
{
    if (formula.trimmed().isEmpty())
        return 0;
    comp.SetExpression(SpliceTotals(formula, material, labour));
    TVariant value;
    try {
        value = comp.EvaluateScript();
    } catch (const EEngineError &e) {
        throw EFeeFormulaError(feeName, e.message());
    }
    switch (value.kind()) {
    case TVariant::Kind::Int: return value.intValue();
    case TVariant::Kind::Double: {
        // From 2^53 fen on a double no longer tells neighbouring fen apart
        // (9007199254740993 reads as ...992), so the range is checked on the
        // value before it is truncated.
        double d = value.doubleValue();
        // Truncation drops real fractions of a fen (12.9 gives 12), but not
        // binary noise: 11000*0.7% computes as 76.99999999999999 and is 77.
        // The value is first rounded to a millionth of a fen.
        if (const double whole = std::round(d); std::fabs(d - whole) < kNoise)
            d = whole;
        if (std::fabs(d) < 9007199254740992.0)
            return Money::Fen(std::trunc(d));
        throw EFeeFormulaError(feeName, QStringLiteral("金额超出范围"));
    }
    default: throw EFeeFormulaError(feeName, QStringLiteral("公式的值不是数值"));
    }
}
