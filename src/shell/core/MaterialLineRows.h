#pragma once
#include "ClientDataSet.h"
#include "DbResult.h"
#include <QVariantList>
#include <vector>

// Material lines read from the database as rows of a line dataset (the budget's
// material grid, the material picker's and the library's lines of a work
// item): each field takes the result's column of its name, and ClJj, which no
// table holds, is the line cost of the row's ClDj, ClSl and ClZk
// (Money::lineCost).
class TMaterialLineRows
{
public:
    // DbError when the result lacks a column that a field or the cost needs,
    // or holds a price, quantity or discount that is no integer.
    static std::vector<QVariantList> Of(const DbResult &rows, const QList<FieldDef> &fields);
};
