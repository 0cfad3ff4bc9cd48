#pragma once

struct sqlite3;

// The SQL functions and the collation that the schema's views and name columns
// need. Without them a connection cannot read the budget views, so every
// connection gets them:
//   RzLineCost(ClDj, ClSl, ClZk)   line cost in fen (Money::lineCost)
//   RzItemAmount(material, labour, XmGcl)
//                                  item amount in fen (Money::itemAmount)
//   RzItemAmountOfLines(XmGcl, ClSx, ClDj, ClSl, ClZk)
//                                  aggregate over one item's lines: the item amount
//                                  of their summed class costs (classes 1-3 material,
//                                  4 labour, other lines none); the same figure as
//                                  RzItemAmount over the class sums, in one call per line
//   RzClassCostsOfLines(ClSx, ClDj, ClSl, ClZk)
//                                  aggregate over one item's lines: their cost summed
//                                  per class 1-4, as four native 64-bit integers in a
//                                  blob (ClassCosts reads it); the figures of
//                                  coalesce(sum(CASE WHEN ClSx = k THEN RzLineCost(..) END), 0)
//   RzQtyProduct(ClSl, XmGcl)      quantity product, 8 places (Money::quantityProduct)
//   collation PINYIN               (TPinyinCollation)
// NULL arguments count as 0; any other non-integer argument is an error, since
// money and quantities are stored as integers.
class TSqlExtensions
{
public:
    // Makes every database connection opened from now on carry the extensions.
    // Call once at start-up, before the first connection opens; later calls do
    // nothing.
    static void Register();
    // Adds them to one connection that is already open; DbError when one
    // cannot be registered (the connection's opening then fails).
    static void Install(sqlite3 *db);
    // The four class costs of an RzClassCostsOfLines blob; false for any other value.
    static bool ClassCosts(const char *blob, long long size, long long (&costs)[4]);
    // A line's class as the views test it (ClSx IN (1, 2, 3) / ClSx = 4): 1-4
    // for a number equal to one of them, 0 for any other.
    static int LineClass(double clSx) { return clSx == 1 || clSx == 2 || clSx == 3 || clSx == 4 ? int(clSx) : 0; }
    // What the functions, and the readers that follow their rules, say (UTF-8)
    // of a stored value that is not an integer, and of a sum past 64 bits.
    static const char *NotIntegerText() { return "预算中有金额或数量不是整数"; }
    static const char *OverflowText() { return "金额合计超出范围"; }
};
