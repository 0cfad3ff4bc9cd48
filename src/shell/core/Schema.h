#pragma once
#include <QStringList>

class Database;

// The tables, views and indexes of the main database. The program itself never
// creates them: the demo library builder and the test fixtures do.
//
// Storage rules: money INTEGER fen; discounts INTEGER thousandths; quantities
// (XmGcl, ClSl, ClSlHj) INTEGER scaled by 10^8; texts with a width are checked;
// dates ISO-8601 TEXT; pictures and documents BLOB. Names that lists are sorted
// by use the PINYIN collation.
//
// The views give each budget item its cost per unit of quantity by material
// class (ZyZcHj, ZcHj, FcHj, RgHj): the sum of RzLineCost over the item's lines
// of that class, 0 when there is none. An item's amount is
// RzItemAmount(ZyZcHj + ZcHj + FcHj, RgHj, XmGcl): material and labour each
// truncated, as the budget editor and the budget book both count it.
class TSchema
{
public:
    // Creates every table, view and index on an open, empty database.
    static void Create(const Database &db);
    // The six tables that a budget file carries (TpZl, KhTp, KhLdTp, KhYsFxGc,
    // KhYsXm, KhYsXmCl), with the same columns in the same order as in the main
    // database, and no keys or indexes.
    static void CreateExchangeTables(const Database &db);
    // The statements CreateExchangeTables runs, as one script.
    static QString ExchangeTablesScript();
    // The tables of the main database that an open file lacks; a file that
    // lacks any is not a library (an empty file opens as an empty database).
    static QStringList MissingTables(const Database &db);
};
