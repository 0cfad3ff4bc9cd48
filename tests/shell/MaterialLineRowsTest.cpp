#include "MaterialLineRows.h"
#include "DbError.h"
#include "Money.h"
#include <gtest/gtest.h>

namespace {

const QList<FieldDef> kFields{{"ClID", FieldType::Integer}, {"ClSl", FieldType::Quantity}, {"ClDj", FieldType::Money},
                              {"ClZk", FieldType::Integer}, {"ClJj", FieldType::Money}};

DbResult lines(const QStringList &columns, const QVariantList &row)
{
    return DbResult(columns, {row});
}

// Every filler of material lines (the budget's grid, the picker, the
// library) takes each field by name and computes the cost; a column it needs
// and does not find, or a value that is no integer, is an error, never 0.
TEST(MaterialLineRows, FieldsByNameAndTheCostComputed)
{
    const qint64 one = 100000000; // 1 as a stored quantity
    const auto rows = TMaterialLineRows::Of(lines({"ClZk", "ClDj", "ClID", "ClSl", "Extra"}, {900, 1000, 5, 3 * one, "x"}),
                                            kFields);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].mid(0, 4), (QVariantList{5, 3 * one, 1000, 900}));
    EXPECT_EQ(rows[0][4].toLongLong(), 2700);

    const struct
    {
        const char *fault;
        QStringList columns;
        QVariantList row;
    } cases[] = {
        {"no price", {"ClID", "ClSl", "ClZk"}, {5, one, 1000}},
        {"no quantity", {"ClID", "ClDj", "ClZk"}, {5, 10, 1000}},
        {"no discount", {"ClID", "ClSl", "ClDj"}, {5, one, 10}},
        {"no id", {"ClSl", "ClDj", "ClZk"}, {one, 10, 1000}},
        {"a price that is no number", {"ClID", "ClSl", "ClDj", "ClZk"}, {5, one, "x", 1000}},
        {"a fractional quantity", {"ClID", "ClSl", "ClDj", "ClZk"}, {5, 0.5, 10, 1000}},
    };
    for (const auto &c : cases)
        EXPECT_THROW(TMaterialLineRows::Of(lines(c.columns, c.row), kFields), DbError) << c.fault;
}

} // namespace
