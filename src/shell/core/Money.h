#pragma once
#include <QString>
#include <QVariant>
#include <QtGlobal>
#include <limits>
#include <optional>

// Money, quantities and discounts: every rule the budget, the views, the pickers
// and the budget book share. Nothing here goes through binary floating point, so
// 10.00 yuan x 0.3 is 3.00 yuan and a total always equals the sum of its parts.
namespace Money {

// An amount of money in fen (1/100 yuan).
using Fen = qint64;

// Discount in thousandths of the price; 1000 means none.
constexpr qint64 kNoDiscount = 1000;

// A decimal quantity with 8 places, held exactly as an integer scaled by 10^8
// (stored that way in INTEGER columns such as XmGcl and ClSl).
struct Qty
{
    static constexpr qint64 kScale = 100000000;
    qint64 raw = 0;

    static constexpr Qty fromRaw(qint64 r) { return Qty{r}; }
    static constexpr Qty fromWhole(qint64 n) { return Qty{n * kScale}; }
    friend constexpr bool operator==(Qty a, Qty b) { return a.raw == b.raw; }
};

// Line cost ClJj = trunc(ClDj x ClSl x ClZk / 1000) in fen.
Fen lineCost(Fen price, Qty amount, qint64 discount);
// Discounted unit price ClHj = trunc(ClDj x ClZk / 1000) in fen.
Fen discountedPrice(Fen price, qint64 discount);
// Item amount XmHj in fen: trunc(material per-unit cost x XmGcl) + trunc(labour
// per-unit cost x XmGcl), material being classes 1-3 and labour class 4. The two
// parts are the budget book's 材料费 and 人工费, so the editor's total always
// equals their sum.
struct ItemAmountParts
{
    Fen material = 0;
    Fen labour = 0;
    Fen total() const { return material + labour; }
};
ItemAmountParts itemAmountParts(Fen materialPerUnit, Fen labourPerUnit, Qty quantity);
Fen itemAmount(Fen materialPerUnit, Fen labourPerUnit, Qty quantity);
// Product of two quantities (material per unit x item quantity), rounded to
// 8 places with halves to even.
Qty quantityProduct(Qty a, Qty b);

// "0.##" of fen/100: 1234 -> "12.34", 1200 -> "12", -5 -> "-0.05".
QString formatFen(Fen fen);
// The same for a field value; a NULL or missing value shows empty.
QString formatFen(const QVariant &fen);
// Total boxes: "￥" followed by formatFen.
QString formatTotal(Fen fen);
// A discount below 1000 shows /100 with "0.##" (950 -> "9.5"); 1000 and up empty.
QString formatDiscount(qint64 discount);
// A stored discount as everything reads it: NULL is 0, as the views' SQL
// functions count it, so the item amounts, the grids and the budget book price
// and show such a line alike.
qint64 storedDiscount(const QVariant &discount);
// The pickers show every discount, 1000 too: the material picker as the
// Chinese figure (950 -> "9.5", 1000 -> "10"), the work-item picker as the
// fraction of the price (950 -> "0.95", 1000 -> "1", 955 -> "0.96").
QString formatDiscountFigure(qint64 discount);
QString formatDiscountFraction(qint64 discount);
// Shortest decimal text of a quantity: 0.5, 2.5, 3, -0.125.
QString formatQty(Qty q);

// The ranges every price, quantity and line keeps to once entry, the
// budget-file import or the copy of a model's budget has let it in; RangeFault
// below is the one check all three call.
//   price     |ClDj|               < kPriceLimit  = 10^8 fen (1,000,000 yuan)
//   quantity  |XmGcl|, |ClSl|      < kQtyLimit    = 10^5 units
//   line      |ClSl x XmGcl|       < kWholeLimit  = 4 x 10^5 units, the whole
//             amount of a line's material in its item
// and a budget file holds at most kMaxBudgetLines = 2 x 10^5 lines.
//
// Why nothing of the largest budget a file may hold overflows 64 bits
// (2^63 - 1 > 9.22 x 10^18). Write n <= 2 x 10^5 for its lines, P, A, Q for a
// line's price, amount and its item's quantity; a discount Z is 0..1000, so
// Z / 1000 <= 1. Bounds hold for magnitudes, whatever the signs:
// - line cost ClJj = trunc(P x A x Z / 1000): |ClJj| <= |P| x |A| < 10^8 x 10^5
//   = 10^13 (P x A.raw x Z is formed in 128 bits).
// - an item's cost per unit, of one class or of several, is a sum of its
//   lines' ClJj: < n x 10^13 = 2 x 10^18.
// - each part of an item amount, trunc(C x Q) with C such a sum, is at most
//   the sum over the item's lines of |ClJj| x |Q| <= |P| x |A x Q|
//   < 10^8 x 4 x 10^5 = 4 x 10^13 per line (C x Q.raw is formed in 128 bits).
//   Every line counts in one item only, so the item amounts of the whole
//   budget together stay below n x 4 x 10^13 = 8 x 10^18: every item amount,
//   section subtotal, budget total, the budget book's 材料费, 人工费 and their
//   sum, and every partial sum on the way in any order.
// - the budget book's whole amount of a merged material, the sum of
//   quantityProduct(A, Q) over its lines: each rounds to at most
//   4 x 10^5 x 10^8 raw, so the sum stays <= n x 4 x 10^13 = 8 x 10^18 raw;
//   its cost, |P| x that / 10^8, < 10^8 x 8 x 10^10 = 8 x 10^18.
// A budget built in the program is checked value by value the same way; only
// one holding more lines than a file may could pass these bounds.
constexpr Fen kPriceLimit = 100000000;                          // 10^6 yuan in fen
constexpr qint64 kQtyLimit = qint64(100000) * Qty::kScale;      // 10^5 units, raw
constexpr qint64 kWholeLimit = qint64(400000) * Qty::kScale;    // 4 x 10^5 units, raw
constexpr qint64 kMaxBudgetLines = 200000;
static_assert(__int128(kMaxBudgetLines) * kWholeLimit <= std::numeric_limits<qint64>::max());
static_assert(__int128(kMaxBudgetLines) * kPriceLimit * (kWholeLimit / Qty::kScale)
              <= std::numeric_limits<qint64>::max());
static_assert(__int128(kMaxBudgetLines) * kPriceLimit * (kQtyLimit / Qty::kScale)
              <= std::numeric_limits<qint64>::max());
inline bool priceInRange(Fen price) { return price > -kPriceLimit && price < kPriceLimit; }
inline bool qtyInRange(Qty q) { return q.raw > -kQtyLimit && q.raw < kQtyLimit; }
// |amount x quantity| < kWholeLimit, exactly.
bool wholeInRange(Qty amount, Qty quantity);

// The one range check. Each value may be absent: a price, a line's amount,
// an item's quantity; with both an amount and a quantity the line's whole
// amount is checked too. Empty when everything is in range; otherwise what
// is out of range, with its range ("单价须大于 -1000000 且小于 1000000 元").
QString rangeFault(std::optional<Fen> price, std::optional<Qty> amount = std::nullopt,
                   std::optional<Qty> quantity = std::nullopt);

// Yuan typed by the user -> fen, exactly, halves to even ("12.345" -> 1234,
// "12.375" -> 1238). Empty or not a number gives nothing; a number of any
// size gives a value (saturated at 64 bits), which rangeFault judges.
std::optional<Fen> parsePrice(const QString &text);
// A discount typed as the Chinese figure: "9.5" -> 950; blank, 10 or more, or
// below 0 -> 1000. Not a number gives nothing.
std::optional<qint64> parseDiscount(const QString &text);
// A typed quantity, rounded to 8 places with halves to even. Accepts an optional
// sign and a plain decimal with a point; empty or not a number gives nothing;
// as for prices, the range is rangeFault's.
std::optional<Qty> parseQty(const QString &text);

} // namespace Money
