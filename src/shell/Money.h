#pragma once
#include <QString>
#include <QVariant>
#include <QtGlobal>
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
// The pickers show every discount, 1000 too: the material picker as the
// Chinese figure (950 -> "9.5", 1000 -> "10"), the work-item picker as the
// fraction of the price (950 -> "0.95", 1000 -> "1", 955 -> "0.96").
QString formatDiscountFigure(qint64 discount);
QString formatDiscountFraction(qint64 discount);
// Shortest decimal text of a quantity: 0.5, 2.5, 3, -0.125.
QString formatQty(Qty q);

// The one range that typed and imported prices and quantities keep to: below
// 10^10 in magnitude (yuan, or units of quantity), so no product of a price, an
// amount and a quantity, nor any sum of them, can overflow.
constexpr Fen kPriceLimit = 1000000000000; // 10^10 yuan in fen
constexpr qint64 kQtyLimit = 1000000000000000000; // 10^10 x 10^8
inline bool priceInRange(Fen price) { return price > -kPriceLimit && price < kPriceLimit; }
inline bool qtyInRange(Qty q) { return q.raw > -kQtyLimit && q.raw < kQtyLimit; }

// Yuan typed by the user -> fen, exactly, halves to even ("12.345" -> 1234,
// "12.375" -> 1238). Empty or not a number gives nothing.
std::optional<Fen> parsePrice(const QString &text);
// A discount typed as the Chinese figure: "9.5" -> 950; blank, 10 or more, or
// below 0 -> 1000. Not a number gives nothing.
std::optional<qint64> parseDiscount(const QString &text);
// A typed quantity, rounded to 8 places with halves to even. Accepts an optional
// sign and a plain decimal with a point; empty or not a number gives nothing.
std::optional<Qty> parseQty(const QString &text);

} // namespace Money
