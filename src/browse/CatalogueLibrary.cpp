/*
 * Reads the material and work-item libraries into client datasets and builds the grid columns that
 * show them. The field lists are built once as function statics. A Define function closes a
 * dataset and gives it one of these lists. load turns a field list into a SELECT on the given
 * table or view, binds the values as parameters and loads the rows while the dataset's controls
 * are held. A list that contains ClJj goes through the material-line filler instead of taking the
 * rows as they are. The column helpers attach display rules for fen amounts, stored discounts,
 * class labels and raw quantities.
 */
#include "CatalogueLibrary.h"
#include "ClientDataSet.h"
#include "Database.h"
#include "DbQuery.h"
#include "MaterialLineRows.h"
#include "Money.h"
#include "uPubutils.h"

namespace {

// These short aliases keep each field table below compact.
const auto I = FieldType::Integer;
const auto M = FieldType::Money;
const auto T = FieldType::Text;

const QList<FieldDef> &materialFields()
{
    // The list is built on the first call and shared after that. Its order is the dataset's field
    // order, and load uses the same order for the SELECT's columns.
    static const QList<FieldDef> fields = {
        {"ClID", I}, {"ClMc", T}, {"ClDj", M}, {"ClZk", I},  {"ClDw", T},  {"ClPp", T},  {"ClGg", T},
        {"ClCd", T}, {"ClSx", I}, {"ClBz", T}, {"ClTp", I}, {"ClSm", I}, {"ClGys", I}, {"PxBh", I}};
    return fields;
}

const QList<FieldDef> &itemFields()
{
    static const QList<FieldDef> fields = {
        {"DeID", I}, {"DeDm", T}, {"DeMc", T}, {"DeDw", T}, {"DeBz", T}, {"DeSm", I}, {"DeGys", I},
        {"DeMl", I}, {"PxBh", I}, {"ZyZcHj", M}, {"ZcHj", M}, {"FcHj", M}, {"RgHj", M}};
    return fields;
}

const QList<FieldDef> &lineFields()
{
    // This holds the material fields plus ClSl and ClJj. ClJj has no database column; its presence
    // is what marks a list as material lines for load.
    static const QList<FieldDef> fields = {
        {"ClID", I}, {"ClMc", T},  {"ClSl", FieldType::Quantity}, {"ClDj", M}, {"ClZk", I}, {"ClJj", M},
        {"ClDw", T}, {"ClPp", T},  {"ClGg", T}, {"ClCd", T}, {"ClSx", I}, {"ClBz", T}, {"ClTp", I},
        {"ClSm", I}, {"ClGys", I}, {"PxBh", I}};
    return fields;
}

void define(ClientDataSet &list, const QList<FieldDef> &fields)
{
    // The dataset is closed first so its field list can be replaced even when it is already open.
    list.close();
    list.setFields(fields);
}

GridColumn column(const char *field, const char *title, int width)
{
    return GridColumn{QString::fromLatin1(field), QString::fromUtf8(title), width};
}

GridColumn money(const char *field, const char *title, int width)
{
    GridColumn c = column(field, title, width);
    // Money cells hold fen; their text comes from Money::formatFen.
    c.text = [](const QVariant &v) { return Money::formatFen(v); };
    return c;
}

GridColumn discount(int width)
{
    GridColumn c = column("ClZk", "折扣", width);
    // The stored value is converted by storedDiscount before it is formatted.
    c.text = [](const QVariant &v) { return Money::formatDiscount(Money::storedDiscount(v)); };
    return c;
}

GridColumn materialClass(const char *title, int width)
{
    GridColumn c = column("ClSx", title, width);
    c.text = &uPubutils::MaterialClassText;
    c.alignment = Qt::AlignLeft | Qt::AlignVCenter;
    return c;
}

GridColumn quantity(const char *field, const char *title, int width)
{
    GridColumn c = column(field, title, width);
    c.text = [](const QVariant &v) {
        // A null quantity shows as empty text rather than a formatted zero. Any other value is
        // read as a raw Qty integer.
        return v.isNull() ? QString() : Money::formatQty(Money::Qty::fromRaw(v.toLongLong()));
    };
    return c;
}

} // namespace

QList<FolderRow> TCatalogueLibrary::MaterialFolders(int parentId) const
{
    // The parent id is a bound parameter. The rows come back ordered by PxBh and the tree's helper
    // turns them into folder rows.
    const DbResult &r =
        m_query.open(QStringLiteral("SELECT MlID, MlMc, FqMl, PxBh FROM ClMl WHERE FqMl = ? ORDER BY PxBh"), {parentId});
    return LazyFolderTree::folderRows(r);
}

void TCatalogueLibrary::DefineMaterialFields(ClientDataSet &materials)
{
    define(materials, materialFields());
    // The ClSx index groups the rows by class. Inside a class, rows keep the order in which load
    // read them.
    materials.setIndexFieldName(QStringLiteral("ClSx"));
}

void TCatalogueLibrary::DefineItemFields(ClientDataSet &items)
{
    define(items, itemFields());
}

void TCatalogueLibrary::DefineItemMaterialFields(ClientDataSet &lines)
{
    define(lines, lineFields());
}

void TCatalogueLibrary::load(ClientDataSet &list, const QList<FieldDef> &fields, const QString &from,
                             const QString &where, const QString &order, const QVariantList &params) const
{
    // The line cost ClJj is no column: a list with it is a list of material
    // lines, filled by the one line filler, which computes it.
    QStringList columns;
    // ClJj is kept out of the SELECT. For example, lineFields has 16 fields, so 15 column names
    // are selected and ClJj is added by the line filler.
    bool lines = false;
    for (const FieldDef &f : fields) {
        if (f.name == QLatin1String("ClJj"))
            lines = true;
        else
            columns << f.name;
    }
    // from, where and order are spliced in as text and only params are bound, so those three must
    // come from the fixed strings of the callers in this file.
    DbResult r = m_query.connection().query(
        QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY %4").arg(columns.join(QStringLiteral(", ")), from, where, order),
        params);
    std::vector<QVariantList> rows = lines ? TMaterialLineRows::Of(r, fields) : r.takeRows();
    // The controls lock is held while the data is replaced, and it ends with this function.
    ClientDataSet::ControlsLock hold(list);
    list.loadData(fields, std::move(rows));
}

void TCatalogueLibrary::LoadMaterials(ClientDataSet &materials, int mlId) const
{
    load(materials, materialFields(), QStringLiteral("ClZl"), QStringLiteral("ClMl = ?"), QStringLiteral("PxBh, ClID"),
         {mlId});
}

void TCatalogueLibrary::SearchMaterials(ClientDataSet &materials, const QString &text) const
{
    // containsPattern builds the LIKE pattern from the text, and the appended escape clause makes
    // wildcard characters in the text match literally.
    load(materials, materialFields(), QStringLiteral("ClZl"),
         QStringLiteral("ClMc LIKE ?") + QLatin1String(Database::kLikeEscape), QStringLiteral("ClMc, ClID"),
         {Database::containsPattern(text)});
}

void TCatalogueLibrary::SearchWorkItems(ClientDataSet &items, const QString &text) const
{
    load(items, itemFields(), QStringLiteral("V_DeZl"),
         QStringLiteral("DeMc LIKE ?") + QLatin1String(Database::kLikeEscape), QStringLiteral("PxBh, DeDm, DeID"),
         {Database::containsPattern(text)});
}

void TCatalogueLibrary::LoadItemMaterials(ClientDataSet &lines, int deId) const
{
    load(lines, lineFields(), QStringLiteral("V_DeCl"), QStringLiteral("DeID = ?"), QStringLiteral("ClSx, PxBh"),
         {deId});
    // ScrollDetach covers the move to the last line, so that move runs no after-scroll handler.
    ClientDataSet::ScrollDetach quiet(lines);
    lines.last();
}

QList<GridColumn> TCatalogueLibrary::MaterialColumns()
{
    return {column("ClMc", "材料名称", 89), materialClass("属性", 35), column("ClDw", "单位", 29),
            money("ClDj", "单价", 44),      discount(33),              column("ClPp", "品牌", 45),
            column("ClCd", "产地", 43),     column("ClGg", "规格", 66), column("ClBz", "备注", 132)};
}

QList<GridColumn> TCatalogueLibrary::ItemColumns()
{
    return {column("DeDm", "项目代码", 59),   column("DeMc", "项目名称", 78), column("DeDw", "单位", 32),
            money("ZyZcHj", "重要主材合计", 82), money("ZcHj", "主材合计", 57),   money("FcHj", "辅材合计", 57),
            money("RgHj", "人工合计", 57),      column("DeBz", "备注", 89)};
}

QList<GridColumn> TCatalogueLibrary::ItemMaterialColumns()
{
    return {column("ClMc", "材料名称", 72),   materialClass("材料属性", 56), quantity("ClSl", "配比数量", 58),
            column("ClDw", "单位", 33),       money("ClDj", "单价（元）", 65), discount(36),
            money("ClJj", "计价（元）", 66),  column("ClPp", "品牌", 45),     column("ClCd", "产地", 43),
            column("ClGg", "规格", 66),       column("ClBz", "备注", 86)};
}
