#include "BudgetFileFormat.h"
#include "Database.h"
#include "Money.h"
#include "Schema.h"

namespace {

using K = TExchangeKind;

// In every table the Key columns come first. KhYsXmCl's keys KhID, FxID, XmID and ClID extend
// KhYsXm's chain of KhID, FxID and XmID.
std::array<TExchangeTable, 6> makeTables()
{
    return {{
        {"TpZl",
         {{"TpID", K::Key},   {"TpMc", K::Text, 40}, {"TpLx", K::Int},    {"YsTp", K::Blob},   {"YsTpDx", K::Int},
          {"YsTpGd", K::Int}, {"YsTpKd", K::Int},    {"SxTp", K::Blob},   {"SxTpDx", K::Int},  {"SxTpGd", K::Int},
          {"SxTpKd", K::Int}, {"TpMl", K::Int},      {"PxBh", K::Int}},
         1000},
        {"KhTp", {{"KhID", K::Key}, {"KhTp", K::Key}, {"TpMc", K::Text, 40}, {"PxBh", K::Int}}, 10000},
        {"KhLdTp",
         {{"KhID", K::Key}, {"LdTp", K::Key}, {"TpMc", K::Text, 40}, {"LdSm", K::Int}, {"PxBh", K::Int}},
         10000},
        {"KhYsFxGc", {{"KhID", K::Key}, {"FxID", K::Key}, {"FxMc", K::Text, 40}, {"PxBh", K::Int}}, 1000},
        {"KhYsXm",
         {{"KhID", K::Key},
          {"FxID", K::Key},
          {"XmID", K::Key},
          {"XmDm", K::Text, 10},
          {"XmMc", K::Text, 40},
          {"XmDw", K::Text, 10},
          {"XmBz", K::Text, 200},
          {"XmSm", K::Int},
          {"XmGys", K::Int},
          {"XmGcl", K::Qty},
          {"PxBh", K::Int}},
         20000},
        {"KhYsXmCl",
         {{"KhID", K::Key},      {"FxID", K::Key},      {"XmID", K::Key},       {"ClID", K::Key},
          {"ClMc", K::Text, 40}, {"ClDj", K::Money},    {"ClZk", K::Discount},  {"ClDw", K::Text, 10},
          {"ClPp", K::Text, 40}, {"ClGg", K::Text, 40}, {"ClCd", K::Text, 40},  {"ClSx", K::Class},
          {"ClBz", K::Text, 200}, {"ClTp", K::Int},     {"ClSm", K::Int},       {"ClGys", K::Int},
          {"ClSl", K::Qty},      {"PxBh", K::Int},      {"ClDl", K::Int}},
         // The money ranges are proven for a budget of this many lines.
         int(Money::kMaxBudgetLines)},
    }};
}

} // namespace

// Joins the names in declared order; for KhTp this gives "KhID, KhTp, TpMc, PxBh", usable as a SQL
// column list.
QString TExchangeTable::ColumnList() const
{
    QStringList names;
    for (const TExchangeColumn &c : Columns)
        names << QString::fromLatin1(c.Name);
    return names.join(QStringLiteral(", "));
}

int TExchangeTable::IndexOf(const char *column) const
{
    // A linear search with exact, case-sensitive C-string comparison; returns -1 when the name is
    // absent.
    for (size_t i = 0; i < Columns.size(); ++i)
        if (qstrcmp(Columns[i].Name, column) == 0)
            return static_cast<int>(i);
    return -1;
}

const std::array<TExchangeTable, 6> &TBudgetFileFormat::Tables()
{
    // Built on first use. C++ makes the initialisation of a function-local static thread-safe.
    static const std::array<TExchangeTable, 6> tables = makeTables();
    return tables;
}

void TBudgetFileFormat::Create(const Database &file)
{
    // application_id and user_version are SQLite's header fields for marking a file's format and
    // version. They are written before the tables are created.
    file.execScript(QStringLiteral("PRAGMA application_id = %1; PRAGMA user_version = %2;")
                        .arg(kApplicationId)
                        .arg(kVersion));
    TSchema::CreateExchangeTables(file);
}
