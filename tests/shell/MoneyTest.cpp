/*
 * Checks Money's fixed-point figures. Prices are 64-bit fen, quantities are Qty with raw values
 * scaled by Qty::kScale (0.5 is raw 50000000), and discounts are parts per thousand, where 1000
 * means none. The tests trace exact products with truncation toward zero, the formatting and
 * parsing of each kind of figure, and rangeFault's bounds. The last test builds a budget with
 * every value at its limit to show that its totals fit in 64 bits.
 */
#include <limits>
#include <string>
#include "Money.h"
#include <gtest/gtest.h>

using namespace Money;

namespace {
// Parses a quantity the test knows is valid; the optional is dereferenced without a check.
Qty q(const char *text) { return *parseQty(QString::fromUtf8(text)); }
} // namespace

TEST(Money, LineCostAndItemAmountAreExact)
{
    // lineCost is price × quantity × discount / 1000, truncated toward zero. For example, 1000 fen
    // × 0.3 × 950 / 1000 gives 285.
    struct Case { Fen price; const char *amount; qint64 discount; Fen cost; } cases[] = {
        {1000, "0.3", 1000, 300},      // binary floating point would give 299
        {1000, "2.5", 1000, 2500},
        {1000, "0.3", 950, 285},
        {333, "0.333", 1000, 110},     // 110.889 truncated
        {1000, "1", 0, 0},
        {-1000, "0.3333", 1000, -333}, // toward zero, not down
        {123456789012, "12345.6789", 999, 1522633717292033},
    };
    for (const Case &c : cases)
        EXPECT_EQ(lineCost(c.price, q(c.amount), c.discount), c.cost) << c.price << " x " << c.amount;

    // Material (classes 1-3) and labour are truncated apart, as the budget
    // book's 材料费 and 人工费 count them.
    struct Amount { Fen material, labour; const char *quantity; Fen amount; } amounts[] = {
        {335, 0, "0.5", 167}, {1234, 0, "2.5", 3085}, {100, 0, "0.333", 33}, {335, 0, "-0.5", -167},
        {335, 0, "0", 0},
        {10, 0, "0.7", 7},    // 0.7 has no exact binary form
        {300, 35, "0.5", 167}, // 150 + 17; the whole sum truncated would give 167 as well
        {301, 35, "0.5", 167}, // 150.5 -> 150, 17.5 -> 17: 167, not trunc(168) = 168
        {-301, -35, "0.5", -167},
    };
    // itemAmount truncates material × quantity and labour × quantity each on its own and then adds
    // them. For example, 301 and 35 at 0.5 give 150 + 17 = 167. itemAmountParts must add up to the
    // same figure.
    for (const Amount &a : amounts) {
        EXPECT_EQ(itemAmount(a.material, a.labour, q(a.quantity)), a.amount) << a.material << " x " << a.quantity;
        const ItemAmountParts parts = itemAmountParts(a.material, a.labour, q(a.quantity));
        EXPECT_EQ(parts.material + parts.labour, a.amount);
    }

    // The pickers' discounted unit price, in 64 bits: 2,500,000 x 900 overflows 32.
    EXPECT_EQ(discountedPrice(1234, 950), 1172);
    // 2,500,000 × 900 / 1000 = 2,250,000.
    EXPECT_EQ(discountedPrice(2500000, 900), 2250000);
    EXPECT_EQ(discountedPrice(1234, 1000), 1234);
    // A negative price truncates toward zero as well: -1234 × 0.95 = -1172.3 gives -1172.
    EXPECT_EQ(discountedPrice(-1234, 950), -1172);

    // Qty products round to the nearest 0.00000001, with ties going to even. 0.00000001 × 0.5 is
    // exactly half a unit and goes to 0, while 1.5 units goes to 2.
    EXPECT_EQ(quantityProduct(q("0.3"), q("2.5")), q("0.75"));
    EXPECT_EQ(quantityProduct(q("0.00000001"), q("0.5")), q("0"));          // half to even
    EXPECT_EQ(quantityProduct(q("0.00000003"), q("0.5")), q("0.00000002")); // half to even
}

TEST(Money, Display)
{
    // formatFen drops trailing fraction zeros and then the point itself, so 1200 gives 12 and 1230
    // gives 12.3.
    struct Case { Fen fen; const char *text; } cases[] = {
        {1234, "12.34"}, {1200, "12"}, {1230, "12.3"}, {5, "0.05"}, {0, "0"}, {-150, "-1.5"}, {-5, "-0.05"},
        {123456789012345, "1234567890123.45"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(formatFen(c.fen), QString::fromUtf8(c.text));
    // A null QVariant formats as empty text.
    EXPECT_EQ(formatFen(QVariant()), QString());
    EXPECT_EQ(formatFen(QVariant(qint64(350))), QStringLiteral("3.5"));
    EXPECT_EQ(formatTotal(350), QStringLiteral("￥3.5"));
    EXPECT_EQ(formatTotal(0), QStringLiteral("￥0"));
    EXPECT_EQ(formatDiscount(950), QStringLiteral("9.5"));
    EXPECT_EQ(formatDiscount(885), QStringLiteral("8.85"));
    EXPECT_EQ(formatDiscount(0), QStringLiteral("0"));
    // formatDiscount leaves 1000 and above blank.
    EXPECT_EQ(formatDiscount(1000), QString());
    EXPECT_EQ(formatDiscount(1200), QString());
    // The fraction form keeps two places with halves rounded up: 885 is 0.885 and becomes 0.89,
    // and 955 becomes 0.96.
    struct PickerDiscount { qint64 zk; const char *figure, *fraction; } picker[] = {
        {950, "9.5", "0.95"}, {1000, "10", "1"}, {885, "8.85", "0.89"}, {955, "9.55", "0.96"}, {0, "0", "0"},
        {1200, "12", "1.2"},
    };
    for (const PickerDiscount &d : picker) {
        EXPECT_EQ(formatDiscountFigure(d.zk), QString::fromUtf8(d.figure)) << d.zk;
        EXPECT_EQ(formatDiscountFraction(d.zk), QString::fromUtf8(d.fraction)) << d.zk;
    }
    EXPECT_EQ(formatQty(q("0.5")), QStringLiteral("0.5"));
    EXPECT_EQ(formatQty(q("3")), QStringLiteral("3"));
    EXPECT_EQ(formatQty(q("-0.125")), QStringLiteral("-0.125"));
    EXPECT_EQ(formatQty(q("0.00000001")), QStringLiteral("0.00000001"));
}

TEST(Money, Entry)
{
    // parsePrice rounds to whole fen with ties to even: 12.375 gives 1238, 12.365 gives 1236, and
    // 12.345 gives 1234. 12.3451 is past the half, so it gives 1235. Surrounding blanks are
    // trimmed, while exponents, two points and a lone sign are refused.
    struct Price { std::string text; std::optional<Fen> fen; } prices[] = {
        {"12.34", 1234}, {"12.375", 1238}, {"12.365", 1236}, {"12.345", 1234}, {"12.3451", 1235},
        {" 10 ", 1000},  {"0.3", 30},      {".5", 50},       {"-1.5", -150},   {"", std::nullopt},
        {"abc", std::nullopt}, {"1.2.3", std::nullopt}, {"1e3", std::nullopt}, {"-", std::nullopt},
        // Any size parses (saturated at 64 bits); rangeFault judges it.
        {"99999999999", 9999999999900}, {"-999999.999", -100000000},
        {"1" + std::string(30, '0'), std::numeric_limits<qint64>::max()},
    };
    for (const Price &p : prices)
        EXPECT_EQ(parsePrice(QString::fromStdString(p.text)), p.fen) << p.text;

    // parseDiscount gives 1000 for blank text, for negatives and for anything from 10 up. 9.9999
    // also gives 1000, since 999.99 rounds to 1000. Only text that is no number gives nullopt.
    struct Discount { const char *text; std::optional<qint64> zk; } discounts[] = {
        {"9.5", 950}, {"8.85", 885}, {"0", 0},          {"10", 1000},  {"12", 1000},
        {"-1", 1000}, {"", 1000},    {"  ", 1000},      {"-0.001", 1000}, {"9.9999", 1000},
        {"x", std::nullopt},
    };
    for (const Discount &d : discounts)
        EXPECT_EQ(parseDiscount(QString::fromUtf8(d.text)), d.zk) << d.text;

    // A ninth decimal place rounds half to even, and a quantity beyond 64 bits saturates at the
    // limit.
    EXPECT_EQ(parseQty(QStringLiteral("0.5"))->raw, 50000000);
    EXPECT_EQ(parseQty(QStringLiteral("0.000000005"))->raw, 0);  // half to even
    EXPECT_EQ(parseQty(QStringLiteral("0.000000015"))->raw, 2);
    EXPECT_EQ(parseQty(QStringLiteral("9999999999.99999999"))->raw, 999999999999999999);
    EXPECT_EQ(parseQty(QStringLiteral("-10000000000000"))->raw, std::numeric_limits<qint64>::min());
    EXPECT_FALSE(parseQty(QStringLiteral("")));
    EXPECT_EQ(parseDiscount(QString(40, QLatin1Char('9'))), 1000); // 10 or more, however large
}

// The ranges at their edges: the last value in, the first one out, on both
// sides, and the whole amount of a line (amount x quantity) exactly.
TEST(Money, RangesAtTheirEdges)
{
    // p dereferences parsePrice without a check. Each case gives only the figures it tests and
    // nullopt for the rest, and an in-range case expects empty text.
    const auto p = [](const char *yuan) { return *parsePrice(QString::fromLatin1(yuan)); };
    const std::nullopt_t none = std::nullopt;
    struct Case { std::optional<Fen> price; std::optional<Qty> amount, quantity; const char *fault; } cases[] = {
        {p("999999.99"), none, none, ""},
        {p("-999999.99"), none, none, ""},
        {p("1000000"), none, none, "单价须大于 -1000000 且小于 1000000 元"},
        {p("-1000000"), none, none, "单价须大于 -1000000 且小于 1000000 元"},
        {p("99999999999"), none, none, "单价须大于 -1000000 且小于 1000000 元"},
        {none, q("99999.99999999"), none, ""},
        {none, q("100000"), none, "配比数量须大于 -100000 且小于 100000"},
        {none, none, q("-99999.99999999"), ""},
        {none, none, q("-100000"), "工程量须大于 -100000 且小于 100000"},
        {none, none, q("99999999999"), "工程量须大于 -100000 且小于 100000"},
        // 4 x 10^5 units of a line's material in its item.
        {none, q("4"), q("99999.99999999"), ""},
        {none, q("-4.00000001"), q("99999.99999999"), "材料总量（配比数量×工程量）须大于 -400000 且小于 400000"},
        {none, q("7.99999999"), q("50000"), ""},
        {none, q("8"), q("-50000"), "材料总量（配比数量×工程量）须大于 -400000 且小于 400000"},
        {none, q("40"), q("10000"), "材料总量（配比数量×工程量）须大于 -400000 且小于 400000"},
        {none, q("-40"), q("10000"), "材料总量（配比数量×工程量）须大于 -400000 且小于 400000"},
        {none, q("39.99999999"), q("10000"), ""},
        {none, q("0.00000001"), q("99999.99999999"), ""},
        {p("999999.99"), q("99999.99999999"), q("4.00000004"), "材料总量（配比数量×工程量）须大于 -400000 且小于 400000"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(rangeFault(c.price, c.amount, c.quantity), QString::fromUtf8(c.fault))
            << (c.price ? *c.price : 0) << " " << (c.amount ? c.amount->raw : 0) << " "
            << (c.quantity ? c.quantity->raw : 0);

    // The largest budget a file may hold, every line at the edge of every
    // range: its figures stay exact and far from wrapping.
    const Fen price = kPriceLimit - 1;
    // These are one below each limit, values that rangeFault must still accept.
    const Qty amount = Qty::fromRaw(kQtyLimit - 1);
    const Qty quantity = Qty::fromWhole(4); // 399999.99999996 units a line
    ASSERT_TRUE(rangeFault(price, amount, quantity).isEmpty());
    const Fen cost = lineCost(price, amount, kNoDiscount);
    // With no discount, lineCost must equal the product taken in 128 bits and divided by the
    // scale.
    EXPECT_EQ(cost, Fen((__int128(price) * amount.raw) / Qty::kScale));
    // kMaxBudgetLines lines at that cost, all in one item, must stay below the 64-bit maximum
    // before the item's quantity is applied.
    const __int128 perUnit = __int128(cost) * kMaxBudgetLines; // every line in one item
    ASSERT_LT(perUnit, __int128(std::numeric_limits<qint64>::max()));
    // The total is split into material and labour halves so that itemAmount's two truncations can
    // be compared with the exact 128-bit figure.
    const Fen item = itemAmount(Fen(perUnit / 2), Fen(perUnit - perUnit / 2), quantity);
    const __int128 exact = perUnit / 2 * quantity.raw / Qty::kScale + (perUnit - perUnit / 2) * quantity.raw / Qty::kScale;
    EXPECT_EQ(item, Fen(exact));
    EXPECT_GT(item, 0);
    const Qty whole = quantityProduct(amount, quantity);
    EXPECT_LT(__int128(whole.raw) * kMaxBudgetLines, __int128(std::numeric_limits<qint64>::max()));
}
