#include "FeeAmounts.h"
#include "FeeAmountError.h"
#include "FeeFormulaError.h"
#include "EngineError.h"
#include "HalComp.h"
#include <cmath>

namespace {

QString limitText()
{
    return Money::formatFen(TFeeAmounts::kLimit);
}

// The fee item's name as the messages give it.
QString feeAmountOf(const QString &feeName)
{
    return QStringLiteral("收费项目“%1”的金额").arg(feeName);
}

} // namespace

void TFeeAmounts::CheckAmount(const QString &what, Money::Fen amount)
{
    if (amount <= -kLimit || amount >= kLimit)
        throw EFeeAmountError(what, Money::formatFen(amount), limitText());
}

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
    case TVariant::Kind::Int: return value.intValue(); // 32 bits: within kLimit
    case TVariant::Kind::Double: {
        double d = value.doubleValue();
        // Truncation drops real fractions of a fen (12.9 gives 12), but not
        // binary noise: 11000*0.7% computes as 76.99999999999999 and is 77.
        if (const double whole = std::round(d); std::fabs(d - whole) <= std::fabs(d) * kRelativeNoise)
            d = whole;
        // Beyond the range the margin would swallow real fractions, and far
        // beyond it a double no longer tells neighbouring fen apart.
        if (!(std::fabs(d) < double(kLimit)))
            throw EFeeAmountError(feeAmountOf(feeName),
                                  std::fabs(d) < 9e18 ? Money::formatFen(Money::Fen(std::trunc(d)))
                                                      : QString::number(d / 100, 'g', 6),
                                  limitText());
        return Money::Fen(std::trunc(d));
    }
    default: throw EFeeFormulaError(feeName, QStringLiteral("公式的值不是数值"));
    }
}
