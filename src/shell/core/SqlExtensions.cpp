/*
 * Bridges SQLite values to the Money routines for the functions the budget views call, and sums
 * one item's lines per class in C++ for two aggregates. Every argument passes through intArg,
 * which stops the call with an SQL error on any type but integer or NULL. Install registers the
 * five functions and the collation and throws DbError on the first failure. Register hands Install
 * to Database as a connection hook. ClassCosts decodes the blob RzClassCostsOfLines returns.
 */
#include "SqlExtensions.h"
#include "Database.h"
#include "DbError.h"
#include "Money.h"
#include "PinyinCollation.h"
#include <sqlite3.h>
#include <cstring>

namespace {

// Reads an integer argument; NULL counts as 0. Returns false (with the error
// set) for any other type.
bool intArg(sqlite3_context *ctx, sqlite3_value *v, qint64 &out)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL:
        out = 0;
        return true;
    case SQLITE_INTEGER:
        out = sqlite3_value_int64(v);
        return true;
    // Reals count as errors too, even 2.0, so no floating value reaches the fen arithmetic.
    default:
        sqlite3_result_error(ctx, TSqlExtensions::NotIntegerText(), -1);
        return false;
    }
}

void lineCost(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    qint64 price, amount, discount;
    // The && chain stops at the first bad argument, and that argument's error stays as the result.
    if (intArg(ctx, argv[0], price) && intArg(ctx, argv[1], amount) && intArg(ctx, argv[2], discount))
        sqlite3_result_int64(ctx, Money::lineCost(price, Money::Qty::fromRaw(amount), discount));
}

void itemAmount(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    qint64 material, labour, quantity;
    if (intArg(ctx, argv[0], material) && intArg(ctx, argv[1], labour) && intArg(ctx, argv[2], quantity))
        sqlite3_result_int64(ctx, Money::itemAmount(material, labour, Money::Qty::fromRaw(quantity)));
}

void qtyProduct(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    qint64 a, b;
    if (intArg(ctx, argv[0], a) && intArg(ctx, argv[1], b))
        sqlite3_result_int64(ctx, Money::quantityProduct(Money::Qty::fromRaw(a), Money::Qty::fromRaw(b)).raw);
}

// The class of a line (TSqlExtensions::LineClass); text, blobs and NULL have none.
int lineClass(sqlite3_value *v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        // Integers and reals are tested by value: 2 and 2.0 are class 2, while 2.5 or 5 is class
        // 0.
        return TSqlExtensions::LineClass(static_cast<double>(sqlite3_value_int64(v)));
    case SQLITE_FLOAT:
        return TSqlExtensions::LineClass(sqlite3_value_double(v));
    default:
        return 0;
    }
}

// One item's lines summed per class, for RzItemAmountOfLines.
struct ItemLines
{
    qint64 quantity;
    qint64 material;
    qint64 labour;
    bool failed;
};

void itemLinesStep(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    // SQLite zeroes the context on its first allocation, so the sums start at 0 and failed at
    // false.
    auto *acc = static_cast<ItemLines *>(sqlite3_aggregate_context(ctx, sizeof(ItemLines)));
    if (!acc || acc->failed)
        return;
    // Set before the work and cleared only at the end, so any early return marks the item failed
    // and later rows are skipped.
    acc->failed = true;
    if (!intArg(ctx, argv[0], acc->quantity))
        return;
    const int cls = lineClass(argv[1]);
    if (cls != 0) {
        qint64 price, amount, discount;
        if (!intArg(ctx, argv[2], price) || !intArg(ctx, argv[3], amount) || !intArg(ctx, argv[4], discount))
            return;
        // Class 4 goes to labour and 1 to 3 to material. A class-0 line still sets quantity but
        // adds no cost.
        qint64 &sum = cls == 4 ? acc->labour : acc->material;
        if (__builtin_add_overflow(sum, Money::lineCost(price, Money::Qty::fromRaw(amount), discount), &sum)) {
            sqlite3_result_error(ctx, TSqlExtensions::OverflowText(), -1);
            return;
        }
    }
    acc->failed = false;
}

void itemLinesFinal(sqlite3_context *ctx)
{
    const auto *acc = static_cast<ItemLines *>(sqlite3_aggregate_context(ctx, 0));
    if (acc && acc->failed)
        return; // the step's error stands
    // No context means no row was stepped, so an empty item is worth 0. Otherwise the amount is
    // taken from both sums at the last row's quantity.
    sqlite3_result_int64(ctx, acc ? Money::itemAmount(acc->material, acc->labour, Money::Qty::fromRaw(acc->quantity))
                                  : 0);
}

// One item's lines summed per class, for RzClassCostsOfLines.
void classCostsStep(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    auto *sums = static_cast<qint64 *>(sqlite3_aggregate_context(ctx, 4 * sizeof(qint64)));
    if (!sums)
        return;
    const int cls = lineClass(argv[0]);
    if (cls == 0)
        return;
    qint64 price, amount, discount;
    if (!intArg(ctx, argv[1], price) || !intArg(ctx, argv[2], amount) || !intArg(ctx, argv[3], discount))
        return;
    if (__builtin_add_overflow(sums[cls - 1], Money::lineCost(price, Money::Qty::fromRaw(amount), discount),
                               &sums[cls - 1]))
        sqlite3_result_error(ctx, TSqlExtensions::OverflowText(), -1);
}

void classCostsFinal(sqlite3_context *ctx)
{
    qint64 none[4] = {0, 0, 0, 0};
    const auto *sums = static_cast<const qint64 *>(sqlite3_aggregate_context(ctx, 0));
    // SQLITE_TRANSIENT makes SQLite copy the 32 bytes. That copy is needed because none lives on
    // this stack and the context is freed after the final call. No rows give four zeros.
    sqlite3_result_blob(ctx, sums ? sums : none, 4 * sizeof(qint64), SQLITE_TRANSIENT);
}

} // namespace

bool TSqlExtensions::ClassCosts(const char *blob, long long size, long long (&costs)[4])
{
    // Accepts only a blob of exactly 4 x 8 bytes, read in native byte order as classCostsFinal
    // wrote it.
    if (!blob || size != static_cast<long long>(sizeof(costs)))
        return false;
    std::memcpy(costs, blob, sizeof(costs));
    return true;
}

void TSqlExtensions::Register()
{
    // A function-local static is initialised once, so the hook is added on the first call only.
    static const bool done = [] {
        Database::addConnectionHook(&TSqlExtensions::Install);
        return true;
    }();
    (void)done;
}

void TSqlExtensions::Install(sqlite3 *db)
{
    // A connection without them would fail later, in the middle of a read.
    const auto registered = [db](int rc, const char *name) {
        if (rc != SQLITE_OK)
            throw DbError(QStringLiteral("无法注册 SQL 函数 %1：%2")
                              .arg(QLatin1String(name), QString::fromUtf8(sqlite3_errmsg(db))),
                          rc);
    };
    using Scalar = void (*)(sqlite3_context *, int, sqlite3_value **);
    using Final = void (*)(sqlite3_context *);
    const struct
    {
        const char *name;
        int args;
        Scalar func, step;
        Final final;
    } functions[] = {
        {"RzLineCost", 3, &lineCost, nullptr, nullptr},
        {"RzItemAmount", 3, &itemAmount, nullptr, nullptr},
        {"RzItemAmountOfLines", 5, nullptr, &itemLinesStep, &itemLinesFinal},
        {"RzClassCostsOfLines", 4, nullptr, &classCostsStep, &classCostsFinal},
        {"RzQtyProduct", 2, &qtyProduct, nullptr, nullptr},
    };
    // Scalars pass func and aggregates pass step and final, which is how
    // sqlite3_create_function_v2 tells the two apart.
    for (const auto &f : functions)
        registered(sqlite3_create_function_v2(db, f.name, f.args, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, f.func,
                                              f.step, f.final, nullptr),
                   f.name);
    registered(TPinyinCollation::install(db), TPinyinCollation::kName);
}
