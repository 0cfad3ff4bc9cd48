/*
 * Forms every product in 128 bits with saturatedProduct, divides it with quotient (truncating) or
 * divideHalfEven, and clamps the result back to 64 bits, so absurd inputs give the largest or
 * smallest value instead of wrapping. Text goes both ways through two helpers: parseScaled reads a
 * decimal into an integer scaled by 10^places with halves to even, and formatScaled writes one
 * back without trailing zeros. Prices and discounts use two places, quantities eight.
 */
#include "Money.h"
#include <limits>

namespace Money {

namespace {

using Wide = __int128;

constexpr Wide kWideMax = ~(Wide(1) << 127);

qint64 clampToInt64(Wide v)
{
    if (v > std::numeric_limits<qint64>::max())
        return std::numeric_limits<qint64>::max();
    if (v < std::numeric_limits<qint64>::min())
        return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(v);
}

Wide wideAbs(Wide v) { return v < 0 ? -v : v; }

bool fits64(Wide v) { return v == Wide(static_cast<qint64>(v)); }

// a x b, saturated instead of overflowing (absurd inputs only). Products that
// fit 64 bits, all real ones, take no wide division.
Wide saturatedProduct(Wide a, Wide b)
{
    qint64 small;
    // Returns here only when the 64-bit product did not overflow; 10^12 × 10^18 falls through to
    // the 128-bit check.
    if (fits64(a) && fits64(b) && !__builtin_mul_overflow(static_cast<qint64>(a), static_cast<qint64>(b), &small))
        return small;
    if (a == 0 || b == 0)
        return 0;
    // |a| is compared with max/|b| before multiplying, so the 128-bit product itself never
    // overflows; the saturated sign follows a and b.
    if (wideAbs(a) > kWideMax / wideAbs(b))
        return ((a < 0) != (b < 0)) ? -kWideMax : kWideMax;
    return a * b;
}

// num / den truncated toward zero (den > 0), in 64 bits when num fits them.
Wide quotient(Wide num, qint64 den)
{
    return fits64(num) ? Wide(static_cast<qint64>(num) / den) : num / den;
}

// Divides rounding to the nearest integer, halves to even (den > 0).
Wide divideHalfEven(Wide num, qint64 den)
{
    Wide q = quotient(num, den);
    // Doubling the remainder compares it with half the divisor in integers: num 25, den 10 gives q
    // 2, twice 10 equal to den and q even, so 2 stays; num 35 gives q 3, odd, so 4.
    const Wide twice = wideAbs(num - q * den) * 2;
    if (twice > den || (twice == den && (q % 2) != 0))
        q += (num < 0) ? -1 : 1;
    return q;
}

// Exact decimal text -> integer scaled by 10^places, halves to even. A whole
// part of more than 18 digits saturates: the value is then beyond any range.
std::optional<qint64> parseScaled(const QString &input, int places)
{
    constexpr int maxWholeDigits = 18;
    bool huge = false;
    const QString text = input.trimmed();
    int i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    Wide value = 0;
    int wholeDigits = 0;
    int fracDigits = 0;
    bool anyDigit = false;
    bool seenPoint = false;
    int firstDropped = -1;   // first digit beyond the kept places
    bool restNonZero = false; // any non-zero digit after that one
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('.')) {
            if (seenPoint)
                return std::nullopt;
            seenPoint = true;
            continue;
        }
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        anyDigit = true;
        const int d = c.unicode() - '0';
        if (!seenPoint) {
            // Leading zeros are not counted, so "000123" has 3 whole digits and cannot reach the
            // 18-digit limit.
            if (wholeDigits > 0 || d != 0)
                ++wholeDigits;
            if (wholeDigits > maxWholeDigits)
                huge = true;
            else
                value = value * 10 + d;
        } else if (fracDigits < places) {
            value = value * 10 + d;
            ++fracDigits;
        } else if (firstDropped < 0) {
            firstDropped = d;
        } else if (d != 0) {
            restNonZero = true;
        }
    }
    if (!anyDigit)
        return std::nullopt;
    if (huge)
        return negative ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
    for (; fracDigits < places; ++fracDigits)
        value *= 10;
    // "12.345" ends with value 1234 and dropped 5 with nothing after; 1234 is even, so it stays.
    // "12.375" has 1237, odd, so 1238. "12.3451" rounds up on restNonZero.
    if (firstDropped > 5 || (firstDropped == 5 && (restNonZero || value % 2 != 0)))
        value += 1;
    return clampToInt64(negative ? -value : value);
}

// "0.##"-style text of value / 10^places, without trailing zeros.
QString formatScaled(qint64 value, int places)
{
    const Wide scale = [places] {
        Wide s = 1;
        for (int k = 0; k < places; ++k)
            s *= 10;
        return s;
    }();
    const Wide mag = wideAbs(Wide(value));
    // The magnitude is taken in 128 bits, where the negation of the smallest qint64 still fits.
    const qint64 whole = static_cast<qint64>(mag / scale);
    qint64 frac = static_cast<qint64>(mag % scale);
    // Digits are written backwards into a buffer: reports format thousands of these.
    char buf[64];
    char *const end = buf + sizeof buf;
    char *p = end;
    if (frac != 0) {
        // Trailing zeros go before writing: 1230 at two places has frac 30, becoming 3 with n 1,
        // so "12.3"; 1200 has frac 0 and prints "12".
        int n = places; // the fraction without its trailing zeros
        while (frac % 10 == 0) {
            frac /= 10;
            --n;
        }
        for (int k = 0; k < n; ++k, frac /= 10)
            *--p = char('0' + frac % 10);
        *--p = '.';
    }
    quint64 w = whole < 0 ? quint64(-(whole + 1)) + 1 : quint64(whole);
    do {
        *--p = char('0' + w % 10);
        w /= 10;
    } while (w != 0);
    if (whole < 0)
        *--p = '-';
    if (value < 0)
        *--p = '-';
    return QString::fromLatin1(p, end - p);
}

} // namespace

Fen lineCost(Fen price, Qty amount, qint64 discount)
{
    const Wide product = saturatedProduct(saturatedProduct(price, amount.raw), discount);
    return clampToInt64(quotient(product, 1000 * Qty::kScale));
}

Fen discountedPrice(Fen price, qint64 discount)
{
    // 1999 fen at 950 gives 1899050 / 1000 = 1899; the fraction is dropped.
    return clampToInt64(quotient(saturatedProduct(price, discount), 1000));
}

namespace {
Fen scaledAmount(Fen perUnitCost, Qty quantity)
{
    return clampToInt64(quotient(saturatedProduct(perUnitCost, quantity.raw), Qty::kScale));
}
} // namespace

ItemAmountParts itemAmountParts(Fen materialPerUnit, Fen labourPerUnit, Qty quantity)
{
    // Each part truncates on its own before they are added: material 1 and labour 1 fen at
    // quantity 0.5 give 0 + 0, where (1+1)×0.5 would give 1.
    return {scaledAmount(materialPerUnit, quantity), scaledAmount(labourPerUnit, quantity)};
}

Fen itemAmount(Fen materialPerUnit, Fen labourPerUnit, Qty quantity)
{
    return itemAmountParts(materialPerUnit, labourPerUnit, quantity).total();
}

Qty quantityProduct(Qty a, Qty b)
{
    // Both raws carry 10^8, so the product carries 10^16 and one division brings it back: 0.5 ×
    // 2.5 gives raw 125000000, that is 1.25.
    return Qty::fromRaw(clampToInt64(divideHalfEven(saturatedProduct(a.raw, b.raw), Qty::kScale)));
}

QString formatFen(Fen fen)
{
    return formatScaled(fen, 2);
}

QString formatFen(const QVariant &fen)
{
    if (fen.isNull() || !fen.isValid())
        return QString();
    return formatFen(fen.toLongLong());
}

QString formatTotal(Fen fen)
{
    return QStringLiteral("￥") + formatFen(fen);
}

QString formatDiscount(qint64 discount)
{
    return discount < kNoDiscount ? formatScaled(discount, 2) : QString();
}

qint64 storedDiscount(const QVariant &discount)
{
    return discount.isNull() || !discount.isValid() ? 0 : discount.toLongLong();
}

QString formatDiscountFigure(qint64 discount)
{
    return formatScaled(discount, 2);
}

QString formatDiscountFraction(qint64 discount)
{
    // "0.##" of thousandths: the third place rounds, halves away from zero.
    const qint64 hundredths = (discount < 0 ? discount - 5 : discount + 5) / 10;
    return formatScaled(hundredths, 2);
}

QString formatQty(Qty q)
{
    return formatScaled(q.raw, 8);
}

std::optional<Fen> parsePrice(const QString &text)
{
    return parseScaled(text, 2);
}

std::optional<qint64> parseDiscount(const QString &text)
{
    if (text.trimmed().isEmpty())
        return kNoDiscount;
    // The range is judged on the typed value, before rounding to thousandths.
    const std::optional<qint64> exact = parseScaled(text, 8);
    if (!exact)
        return std::nullopt;
    // Rounding first would turn "-0.001" into 0, a discount of nothing payable; judged exactly it
    // is below 0 and gives 1000.
    if (*exact < 0 || *exact >= 10 * Qty::kScale)
        return kNoDiscount;
    return parseScaled(text, 2);
}

std::optional<Qty> parseQty(const QString &text)
{
    const std::optional<qint64> v = parseScaled(text, 8);
    if (!v)
        return std::nullopt;
    return Qty::fromRaw(*v);
}

bool wholeInRange(Qty amount, Qty quantity)
{
    // Two 10^8-scaled raws give a 10^16-scaled product, hence the extra factor on kWholeLimit;
    // in-range quantities cannot overflow 128 bits.
    const Wide whole = wideAbs(Wide(amount.raw) * quantity.raw);
    return whole < Wide(kWholeLimit) * Qty::kScale;
}

QString rangeFault(std::optional<Fen> price, std::optional<Qty> amount, std::optional<Qty> quantity)
{
    const auto range = [](const char *what, qint64 limit, const char *unit = "") {
        return QStringLiteral("%1须大于 -%2 且小于 %2%3").arg(QString::fromUtf8(what)).arg(limit).arg(QString::fromUtf8(unit));
    };
    // Checks run in a fixed order and only the first failure is reported; an empty argument is
    // skipped, and all passing gives an empty string.
    if (price && !priceInRange(*price))
        return range("单价", kPriceLimit / 100, " 元");
    if (amount && !qtyInRange(*amount))
        return range("配比数量", kQtyLimit / Qty::kScale);
    if (quantity && !qtyInRange(*quantity))
        return range("工程量", kQtyLimit / Qty::kScale);
    if (amount && quantity && !wholeInRange(*amount, *quantity))
        return range("材料总量（配比数量×工程量）", kWholeLimit / Qty::kScale);
    return QString();
}

} // namespace Money
