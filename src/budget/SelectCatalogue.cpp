/*
 * Reads the pickers' catalogue, either work items or materials, through a fixed table of table and
 * column names chosen by Kind and spliced into SQL by placeholder, with every value bound. Folders
 * and ClimbFolders walk the folder tree. fill builds a SELECT whose columns follow the dataset's
 * field list, so rows load by position. FillLines reads an item's material lines. For materials,
 * ClHj is computed for each row as the discounted price.
 */
#include "SelectCatalogue.h"
#include "ClientDataSet.h"
#include "Database.h"
#include "DbQuery.h"
#include "MaterialLineRows.h"
#include "Money.h"
#include "uDecoList.h"
#include <QSet>

namespace {

// One catalogue's names. kNames holds work items at index 0 and materials at index 1, and names()
// picks between them by Kind.
struct Names
{
    const char *folders;     // folder table
    const char *source;      // what the list shows
    const char *table;       // where an entry's folder is looked up
    const char *id;          // entry id
    const char *folder;      // entry's folder column
    const char *name;        // searched column
    const char *order;       // list order
};

const Names kNames[] = {
    {"DeMl", "V_DeZl", "DeZl", "DeID", "DeMl", "DeMc", "PxBh, DeDm"},
    {"ClMl", "ClZl", "ClZl", "ClID", "ClMl", "ClMc", "ClSx, PxBh"},
};

const Names &names(TSelectCatalogue::Kind kind)
{
    return kNames[kind == TSelectCatalogue::WorkItems ? 0 : 1];
}

// Replaces each {placeholder} with the Names member of the same name, so only the fixed strings of
// kNames are ever spliced in. For example, "{folder} = ?" for materials becomes "ClMl = ?".
QString sql(const char *pattern, const Names &n)
{
    return QString::fromLatin1(pattern)
        .replace(QStringLiteral("{folders}"), QLatin1String(n.folders))
        .replace(QStringLiteral("{source}"), QLatin1String(n.source))
        .replace(QStringLiteral("{table}"), QLatin1String(n.table))
        .replace(QStringLiteral("{id}"), QLatin1String(n.id))
        .replace(QStringLiteral("{folder}"), QLatin1String(n.folder))
        .replace(QStringLiteral("{name}"), QLatin1String(n.name))
        .replace(QStringLiteral("{order}"), QLatin1String(n.order));
}

// This field order is also the column order of fill's SELECT and of loadData, so a field added
// here is read from the source at that same place.
QList<FieldDef> itemFields()
{
    const auto I = FieldType::Integer, M = FieldType::Money, T = FieldType::Text;
    return {{"XzBz", FieldType::Boolean}, {"DeGcl", FieldType::Quantity}, {"DeHj", M}, {"DeID", I},
            {"DeDm", T}, {"DeMc", T}, {"DeDw", T}, {"DeBz", T}, {"DeSm", I}, {"DeGys", I}, {"DeMl", I},
            {"PxBh", I}, {"ZyZcHj", M}, {"ZcHj", M}, {"FcHj", M}, {"RgHj", M}};
}

QList<FieldDef> materialFields()
{
    const auto I = FieldType::Integer, M = FieldType::Money, T = FieldType::Text;
    return {{"XzBz", FieldType::Boolean}, {"ClID", I}, {"ClMc", T}, {"ClSl", FieldType::Quantity}, {"ClDj", M},
            {"ClZk", I}, {"ClHj", M}, {"ClJj", M}, {"ClDw", T}, {"ClPp", T}, {"ClGg", T}, {"ClCd", T},
            {"ClSx", I}, {"ClBz", T}, {"ClTp", I}, {"ClSm", I}, {"ClGys", I}, {"ClDl", I}, {"PxBh", I}};
}

QList<FieldDef> lineFields()
{
    const auto I = FieldType::Integer, M = FieldType::Money, T = FieldType::Text;
    return {{"ClID", I}, {"ClMc", T}, {"ClSl", FieldType::Quantity}, {"ClDj", M}, {"ClZk", I}, {"ClJj", M},
            {"ClDw", T}, {"ClPp", T}, {"ClGg", T}, {"ClCd", T}, {"ClSx", I}, {"ClBz", T}, {"ClTp", I},
            {"ClSm", I}, {"ClGys", I}, {"ClDl", I}, {"PxBh", I}};
}

} // namespace

QList<FolderRow> TSelectCatalogue::Folders(int parentId) const
{
    const DbResult &r = m_query.open(sql("SELECT MlID, MlMc, FqMl, PxBh FROM {folders} WHERE FqMl = ? ORDER BY PxBh",
                                         names(m_kind)),
                                     {parentId});
    return LazyFolderTree::folderRows(r);
}

void TSelectCatalogue::DefineListFields(Kind kind, ClientDataSet &list)
{
    list.close();
    list.setFields(kind == WorkItems ? itemFields() : materialFields());
}

void TSelectCatalogue::DefineLineFields(ClientDataSet &lines)
{
    lines.close();
    lines.setFields(lineFields());
}

void TSelectCatalogue::FillFolder(ClientDataSet &list, int mlId) const
{
    fill(list, sql("{folder} = ?", names(m_kind)), {mlId});
}

void TSelectCatalogue::FillSearch(ClientDataSet &list, const QString &text) const
{
    fill(list, sql("{name} LIKE ?", names(m_kind)) + QLatin1String(Database::kLikeEscape),
         {Database::containsPattern(text)});
}

void TSelectCatalogue::fill(ClientDataSet &list, const QString &where, const DbParams &params) const
{
    // Checks start clear; the columns the budget fills in later (quantity,
    // amount, line cost) start at 0.
    const QList<FieldDef> fields = m_kind == WorkItems ? itemFields() : materialFields();
    // XzBz and the quantity and amount columns come back as a literal 0 under the field's own
    // name, so the source need not hold them. For materials, the select list starts "0 AS XzBz,
    // ClID, ClMc, 0 AS ClSl, ...".
    static const QSet<QString> zeros{"XzBz", "DeGcl", "DeHj", "ClSl", "ClHj", "ClJj"};
    QStringList columns;
    for (const FieldDef &f : fields)
        columns << (zeros.contains(f.name) ? QStringLiteral("0 AS ") + f.name : f.name);
    const Names &n = names(m_kind);
    DbResult r = m_query.connection().query(QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY %4")
                                                .arg(columns.join(QStringLiteral(", ")), QLatin1String(n.source),
                                                     where, QLatin1String(n.order)),
                                            params);
    // The rows are taken out of the result so ClHj can be set in place before loadData.
    std::vector<QVariantList> rows = r.takeRows();
    if (m_kind == Materials) {
        // These indexes come from the result and match the field positions, because the SELECT
        // follows the field list.
        const int price = r.column(QStringLiteral("ClDj")), discount = r.column(QStringLiteral("ClZk"));
        const int real = r.column(QStringLiteral("ClHj"));
        // ClHj is rewritten from ClDj and ClZk with Money::discountedPrice, replacing the 0 the
        // SELECT put there.
        for (QVariantList &v : rows)
            v[real] = Money::discountedPrice(v[price].toLongLong(), v[discount].toLongLong());
    }
    list.loadData(fields, std::move(rows));
}

void TSelectCatalogue::FillLines(ClientDataSet &lines, int deId) const
{
    const QList<FieldDef> fields = lineFields();
    // SELECT * reads every column of V_DeCl, and TMaterialLineRows::Of turns the result into rows
    // for the lineFields list.
    const DbResult &r = m_query.open(QStringLiteral("SELECT * FROM V_DeCl WHERE DeID = ? ORDER BY ClSx, PxBh"), {deId});
    lines.loadData(fields, TMaterialLineRows::Of(r, fields));
}

bool TSelectCatalogue::ClimbFolders(int id, TStackGroup &stack) const
{
    const Names &n = names(m_kind);
    const DbResult &entry = m_query.open(sql("SELECT {folder} FROM {table} WHERE {id} = ?", n), {id});
    if (entry.isEmpty())
        return false;
    int folder = entry.field(0, 0).asInt();
    QSet<int> seen;
    // For example, an entry in folder 7, which lies under folder 3, which lies under 0, pushes 7
    // and then 3, and stops when FqMl is 0. A folder missing from the folder table also yields 0
    // and ends the climb in the same way.
    while (folder != 0 && !seen.contains(folder) && seen.size() < kMaxFolderDepth) {
        seen.insert(folder);
        stack.Push(folder);
        const DbResult &parent = m_query.open(sql("SELECT FqMl FROM {folders} WHERE MlID = ?", n), {folder});
        folder = parent.isEmpty() ? 0 : parent.field(0, 0).asInt();
    }
    return true;
}

QString TSelectCatalogue::ClassName(int cls)
{
    switch (cls) {
    case 1: return QStringLiteral("重要主材");
    case 2: return QStringLiteral("主材");
    case 3: return QStringLiteral("辅材");
    case 4: return QStringLiteral("人工");
    default: return QString();
    }
}
