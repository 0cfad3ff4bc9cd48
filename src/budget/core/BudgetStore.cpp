/*
 * Reads and writes one owner's budget of sections, items and lines, in the table set that the
 * owner's kind picks: kind 0 uses the Kx tables, keyed by FlID and KxID, and kind 1 uses the Kh
 * tables, keyed by KhID. Every statement is scoped by where(), which appends the owner's key
 * values to the parameter list in the order its text places them. Callers therefore bind SET
 * values first, then call where(), then bind their own keys. Edits that must find their row throw
 * DbError with SectionGone, ItemGone or RowGone when no row changes. Costs and totals join each
 * item to its lines and group per item, using the Rz SQL functions.
 */
#include "BudgetStore.h"
#include "Transaction.h"
#include "Database.h"
#include "DbError.h"
#include "DbRowView.h"
#include "SqlExtensions.h"
#include <algorithm>

namespace {

// Indexed by budget kind: 0 is the Kx set and 1 the Kh set. Each entry gives the sections, items,
// item view and lines tables; Tables checks the kind before indexing.
const TBudgetTables kTables[2] = {
    {"KxYsFxGc", "KxYsXm", "V_KxYsXm", "KxYsXmCl"},
    {"KhYsFxGc", "KhYsXm", "V_KhYsXm", "KhYsXmCl"},
};

QString name(const char *table) { return QString::fromLatin1(table); }

// The material columns a line takes from the catalogue, in the order of kLineSet.
void addMaterialValues(QVariantList &p, const TBudgetLineRow &r)
{
    // The 14 values go in the order of kLineSet and of kLineColumns from ClID to ClDl, so one list
    // serves both an insert and ReplaceMaterial's SET.
    p << r.ClID << r.ClMc << r.ClDj << r.ClZk << r.ClDw << r.ClPp << r.ClGg << r.ClCd << r.ClSx << r.ClBz << r.ClTp
      << r.ClSm << r.ClGys << r.ClDl;
}
// The count of values addMaterialValues appends; InsertLine uses it to size its parameter list.
constexpr int kMaterialValues = 14;

// "INSERT INTO table (<the owner's columns>, columns) VALUES (?, ...)" for a
// budget kind.
QString insertText(int kind, const char *table, const char *columns)
{
    // Kind 1 leads with one owner column and any other kind with two. For example, kind 1 and
    // "FxID, FxMc, PxBh" give four columns, three commas, and so four marks.
    const QString owner = kind == 1 ? QStringLiteral("KhID, ") : QStringLiteral("FlID, KxID, ");
    const QString all = owner + QLatin1String(columns);
    QString marks = QStringLiteral("?");
    for (qsizetype i = 0, n = all.count(QLatin1Char(',')); i < n; ++i)
        marks += QStringLiteral(", ?");
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(name(table), all, marks);
}

// InsertItem appends its values in exactly this order, after the owner's.
const char *const kItemColumns = "FxID, XmID, XmDm, XmMc, XmDw, XmBz, XmSm, XmGys, XmGcl, PxBh";
const char *const kLineColumns = "FxID, XmID, ClID, ClMc, ClDj, ClZk, ClDw, ClPp, ClGg, ClCd, ClSx, ClBz, ClTp, ClSm,"
                                 " ClGys, ClDl, ClSl, PxBh";
// The summed line costs (same function as the item views) of the classes `test` admits.
QString classSum(const QString &test)
{
    // A CASE without ELSE yields NULL for lines outside the class, and sum skips those. coalesce
    // makes an item with no such line, or only the LEFT JOIN's NULL row, count 0.
    return QStringLiteral("coalesce(sum(CASE WHEN L.ClSx %1 THEN RzLineCost(L.ClDj, L.ClSl, L.ClZk) END), 0)").arg(test);
}

// Placeholders bound from addMaterialValues. The class column ClSx is set along with the rest, so
// a replaced material may move a line to another class.
const char *const kLineSet = "ClID = ?, ClMc = ?, ClDj = ?, ClZk = ?, ClDw = ?, ClPp = ?, ClGg = ?, ClCd = ?,"
                             " ClSx = ?, ClBz = ?, ClTp = ?, ClSm = ?, ClGys = ?, ClDl = ?";

// A line's class as the item views test it; text, blobs and NULL have none.
int lineClass(const DbRowView &row, int column)
{
    // Integers and reals both go through LineClass, so a real stored class is judged as the item
    // views judge it.
    switch (row.type(column)) {
    case DbRowView::Integer: return TSqlExtensions::LineClass(static_cast<double>(row.integer(column)));
    case DbRowView::Real: return TSqlExtensions::LineClass(row.real(column));
    default: return 0;
    }
}

// Money or a quantity as the SQL functions read it: NULL as 0, an integer as
// itself, nothing else.
std::optional<qint64> storedInteger(const DbRowView &row, int column)
{
    // NULL counts as 0 here; nullopt marks a real, text or blob value, which the caller must treat
    // as unreadable.
    switch (row.type(column)) {
    case DbRowView::Null: return 0;
    case DbRowView::Integer: return row.integer(column);
    default: return std::nullopt;
    }
}

} // namespace

const TBudgetTables &TBudgetStore::Tables(int kind)
{
    // Checked before indexing kTables, so a bad kind is a DbError instead of a read out of bounds.
    if (kind != 0 && kind != 1)
        throw DbError(QStringLiteral("未知的预算种类：%1").arg(kind));
    return kTables[kind];
}

QString TBudgetStore::where(bool withFlID, QVariantList &params) const
{
    // Kind 1 ignores withFlID. For kind 0, withFlID false matches every FlID under the KxID, so
    // calls that pass false reach rows of all FlIDs.
    if (m_owner.Kind == 1) {
        params << m_owner.KhID;
        return QStringLiteral(" WHERE KhID = ?");
    }
    if (withFlID) {
        params << m_owner.FlID << m_owner.KxID;
        return QStringLiteral(" WHERE FlID = ? AND KxID = ?");
    }
    params << m_owner.KxID;
    return QStringLiteral(" WHERE KxID = ?");
}

int TBudgetStore::updateRows(const char *table, const char *set, const QVariant &value, const char *keys,
                             const QVariantList &keyValues) const
{
    // The SET value is bound first because its placeholder comes before the WHERE, then the
    // owner's keys, then keyValues for `keys`. The return is the row count exec gives.
    QVariantList p{value};
    const QString w = where(false, p);
    p << keyValues;
    return m_db.exec(QStringLiteral("UPDATE %1 SET %2%3 AND %4")
                  .arg(name(table), QLatin1String(set), w, QLatin1String(keys)),
              p);
}

void TBudgetStore::updateEdited(const char *table, const char *set, const QVariant &value, const char *keys,
                                const QVariantList &keyValues) const
{
    // No changed row means the row the user edited is no longer in the budget.
    if (updateRows(table, set, value, keys, keyValues) == 0)
        throw DbError(RowGone());
}

QString TBudgetStore::SectionGone()
{
    return QStringLiteral("预算中已没有这个分项工程");
}

QString TBudgetStore::ItemGone()
{
    return QStringLiteral("预算中已没有这个项目");
}

QString TBudgetStore::RowGone()
{
    return QStringLiteral("预算中已没有这条记录");
}

void TBudgetStore::updateMaterial(const char *set, const QVariant &value, int fxId, int xmId, int clId) const
{
    // The line it is typed on must still be there: checked and written in
    // one transaction (joining the caller's, if any).
    Transaction t(m_db, Transaction::Write);
    // The existence check names one line, but the UPDATE below matches only ClID, so it changes
    // the material on every line of it in the owner's budget.
    if (!LinePxBh(fxId, xmId, clId))
        throw DbError(RowGone());
    QVariantList p{value};
    const QString w = where(false, p);
    p << clId;
    m_db.exec(QStringLiteral("UPDATE %1 SET %2%3 AND ClID = ?").arg(name(tables().Lines), QLatin1String(set), w), p);
    t.commit();
}

std::optional<int> TBudgetStore::pxBhOf(const char *table, const char *keys, const QVariantList &keyValues) const
{
    QVariantList p;
    // Sections are scoped without FlID, while items and lines are scoped with it (kind 0). An
    // empty result gives nullopt, which the Require and update methods read as a vanished row.
    const QString w = where(table != tables().Sections, p);
    p << keyValues;
    const DbResult r = m_db.query(QStringLiteral("SELECT PxBh FROM %1%2 AND %3").arg(name(table), w, QLatin1String(keys)), p);
    if (r.isEmpty())
        return std::nullopt;
    return r.field(0, 0).asInt();
}

QVariantList TBudgetStore::ownerValues(qsizetype more) const
{
    QVariantList p;
    // Up to two owner values, plus room for what the caller adds.
    p.reserve(2 + more);
    if (m_owner.Kind == 1)
        p << m_owner.KhID;
    else
        p << m_owner.FlID << m_owner.KxID;
    return p;
}

int TBudgetStore::maxOf(const QString &sql, const QVariantList &params) const
{
    // Every caller's query wraps max() in coalesce, so an empty scope gives 0 here, not NULL.
    return m_db.query(sql, params).field(0, 0).asInt();
}

DbResult TBudgetStore::Sections() const
{
    QVariantList p;
    const QString w = where(false, p);
    return m_db.query(QStringLiteral("SELECT FxID, FxMc, PxBh FROM %1%2 ORDER BY PxBh").arg(name(tables().Sections), w),
                      p);
}


QString TBudgetStore::itemLinesJoin(const QString &where) const
{
    // The owner is matched column by column, so an item joins only its own budget's lines. The
    // LEFT JOIN keeps items that have no lines, giving one row of NULL line columns.
    const QString match = m_owner.Kind == 1 ? QStringLiteral("L.KhID = X.KhID")
                                            : QStringLiteral("L.FlID = X.FlID AND L.KxID = X.KxID");
    return QStringLiteral(" FROM (SELECT * FROM %1%2) X LEFT JOIN %3 L ON %4 AND L.FxID = X.FxID AND L.XmID = X.XmID")
        .arg(name(tables().Items), where, name(tables().Lines), match);
}

DbResult TBudgetStore::SectionItems(int fxId) const
{
    // The item view's rows, their four class costs summed in one pass over the
    // items' lines instead of four look-ups per item.
    QVariantList p;
    // The owner condition goes inside the X subquery through itemLinesJoin, so the FxID test binds
    // after the owner's values.
    const QString w = where(true, p) + QStringLiteral(" AND FxID = ?");
    p << fxId;
    // Grouping by FxID and XmID gives one row per item, with its columns taken from X and the four
    // class sums computed over its lines.
    return m_db.query(QStringLiteral("SELECT X.*, %1, %2, %3, %4%5 GROUP BY X.FxID, X.XmID ORDER BY X.FxID, X.PxBh,"
                                     " X.XmID")
                          .arg(classSum(QStringLiteral("= 1")) + QStringLiteral(" AS ZyZcHj"),
                               classSum(QStringLiteral("= 2")) + QStringLiteral(" AS ZcHj"),
                               classSum(QStringLiteral("= 3")) + QStringLiteral(" AS FcHj"),
                               classSum(QStringLiteral("= 4")) + QStringLiteral(" AS RgHj"), itemLinesJoin(w)),
                      p);
}

DbResult TBudgetStore::SectionItemRows(int fxId) const
{
    QVariantList p;
    const QString w = where(true, p);
    p << fxId;
    return m_db.query(
        QStringLiteral("SELECT * FROM %1%2 AND FxID = ? ORDER BY PxBh, XmID").arg(name(tables().Items), w), p);
}

void TBudgetStore::ForEachItemCosts(const std::function<void(const TItemCosts &)> &item) const
{
    QVariantList p;
    // The owner scope includes FlID, so each item is costed only with its own lines.
    const QString w = where(true, p);
    // One aggregate call per line gives the class costs as the item view sums
    // them; the amount follows from them and the quantity by the rule of
    // RzItemAmountOfLines, which BudgetTotal runs.
    m_db.forEachRow(QStringLiteral("SELECT X.FxID, X.XmID, X.XmGcl,"
                                   " RzClassCostsOfLines(L.ClSx, L.ClDj, L.ClSl, L.ClZk)%1 GROUP BY X.FxID, X.XmID")
                        .arg(itemLinesJoin(w)),
                    p, [&item](const DbRowView &row) {
                        TItemCosts costs;
                        costs.FxID = static_cast<int>(row.integer(0));
                        costs.XmID = static_cast<int>(row.integer(1));
                        // A NULL quantity counts as 0; a quantity stored as anything but an
                        // integer stops the walk.
                        const std::optional<qint64> quantity = storedInteger(row, 2);
                        if (!quantity)
                            throw DbError(QString::fromUtf8(TSqlExtensions::NotIntegerText()));
                        // The aggregate returns the four class costs packed as a blob, and
                        // ClassCosts unpacks it. A blob it cannot read throws, so the callback
                        // never sees partial costs.
                        const QByteArrayView blob = row.bytes(3);
                        long long classes[4];
                        if (!TSqlExtensions::ClassCosts(blob.data(), blob.size(), classes))
                            throw DbError(QStringLiteral("项目的材料计价读不出来"));
                        std::copy(std::begin(classes), std::end(classes), costs.Classes.begin());
                        Money::Fen material;
                        // The first three classes are summed into the material cost with overflow
                        // checks. The fourth class goes to itemAmount separately, together with
                        // the quantity.
                        if (__builtin_add_overflow(classes[0], classes[1], &material)
                            || __builtin_add_overflow(material, classes[2], &material))
                            throw DbError(QString::fromUtf8(TSqlExtensions::OverflowText()));
                        costs.Amount = Money::itemAmount(material, classes[3], Money::Qty::fromRaw(*quantity));
                        item(costs);
                    });
}

DbResult TBudgetStore::BookSectionItems() const
{
    // Only the Kh tables have a printable book; kind 0 is refused rather than queried.
    if (m_owner.Kind != 1)
        throw DbError(QStringLiteral("预算书只为客户的预算打印"));
    // The LEFT OUTER JOIN keeps sections that have no items, with NULL item columns. Rows come in
    // section PxBh order, then item PxBh order.
    return m_db.query(QStringLiteral("SELECT A.FxID, A.FxMc, B.XmID, B.XmDm, B.XmMc, B.XmDw, B.XmGcl, B.XmBz"
                                     " FROM KhYsFxGc AS A LEFT OUTER JOIN KhYsXm AS B"
                                     " ON A.KhID = B.KhID AND A.FxID = B.FxID WHERE A.KhID = ? ORDER BY A.PxBh, B.PxBh"),
                      {m_owner.KhID});
}

void TBudgetStore::ForEachBookLine(const std::function<void(const DbRowView &)> &line) const
{
    if (m_owner.Kind != 1)
        throw DbError(QStringLiteral("预算书只为客户的预算打印"));
    // Each row is handed to `line` as it is read, without being gathered into a result.
    m_db.forEachRow(QStringLiteral("SELECT FxID, XmID, ClSx, ClDj, ClSl, ClZk, ClMc, ClDw, ClPp, ClGg, ClCd, ClBz, ClDl"
                                   " FROM KhYsXmCl WHERE KhID = ? ORDER BY FxID, XmID"),
                    {m_owner.KhID}, line);
}

DbResult TBudgetStore::MaterialGroups() const
{
    // Not scoped by owner: every material group.
    return m_db.query(QStringLiteral("SELECT LbID, LbMc FROM ClDl"));
}

DbResult TBudgetStore::ItemLines(int fxId, int xmId) const
{
    QVariantList p;
    const QString w = where(true, p);
    p << fxId << xmId;
    // Lines come grouped by class, then in PxBh order within each class.
    return m_db.query(
        QStringLiteral("SELECT * FROM %1%2 AND FxID = ? AND XmID = ? ORDER BY ClSx, PxBh").arg(name(tables().Lines), w),
        p);
}

std::vector<TMaterialLine> TBudgetStore::MaterialLines(int clId) const
{
    QVariantList p;
    // With where(false), kind 0 reaches lines under every FlID of the KxID, the same rows a
    // material update changes.
    const QString w = where(false, p); // as updateRows picks them
    p << clId;
    // Read in place: a material of every item has a line in each, and a
    // QVariant of every value would cost more than the reading.
    std::vector<TMaterialLine> lines;
    m_db.forEachRow(
        QStringLiteral("SELECT FxID, XmID, ClSx, ClDj, ClSl, ClZk FROM %1%2 AND ClID = ? ORDER BY rowid")
            .arg(name(tables().Lines), w),
        p, [&lines](const DbRowView &row) {
            // Price, amount and discount stay optional: nullopt means the stored value is not an
            // integer, and NULL comes as 0.
            lines.push_back({static_cast<int>(row.integer(0)), static_cast<int>(row.integer(1)), lineClass(row, 2),
                             storedInteger(row, 3), storedInteger(row, 4), storedInteger(row, 5)});
        });
    return lines;
}

Money::Fen TBudgetStore::BudgetTotal() const
{
    // The item amounts the sections show, each summed from its lines in one
    // pass instead of the view's four look-ups per item.
    QVariantList p;
    const QString w = where(false, p);
    // A single owner column is enough for the join: KhID for kind 1, KxID for kind 0, matching the
    // scope of where(false).
    const QString key = m_owner.Kind == 1 ? QStringLiteral("KhID") : QStringLiteral("KxID");
    // Each item contributes one amount from RzItemAmountOfLines over its grouped lines. With no
    // items, coalesce gives 0.
    return m_db
        .query(QStringLiteral("SELECT coalesce(sum(A), 0) FROM (SELECT RzItemAmountOfLines(X.XmGcl, L.ClSx, L.ClDj,"
                              " L.ClSl, L.ClZk) AS A FROM (SELECT * FROM %1%3) X LEFT JOIN %2 L ON L.%4 = X.%4"
                              " AND L.FxID = X.FxID AND L.XmID = X.XmID GROUP BY X.FxID, X.XmID)")
                   .arg(name(tables().Items), name(tables().Lines), w, key),
               p)
        .field(0, 0)
        .asInt64();
}

int TBudgetStore::MaxItemPxBh(int fxId) const
{
    QVariantList p;
    const QString w = where(true, p);
    p << fxId;
    return maxOf(QStringLiteral("SELECT coalesce(max(PxBh), 0) FROM %1%2 AND FxID = ?").arg(name(tables().Items), w), p);
}

int TBudgetStore::MaxLinePxBh(int fxId, int xmId) const
{
    QVariantList p;
    const QString w = where(true, p);
    p << fxId << xmId;
    return maxOf(
        QStringLiteral("SELECT coalesce(max(PxBh), 0) FROM %1%2 AND FxID = ? AND XmID = ?").arg(name(tables().Lines), w),
        p);
}

int TBudgetStore::MaxSectionPxBh() const
{
    QVariantList p;
    const QString w = where(false, p);
    return maxOf(QStringLiteral("SELECT coalesce(max(PxBh), 0) FROM %1%2").arg(name(tables().Sections), w), p);
}

int TBudgetStore::MaxFxID() const
{
    QVariantList p;
    const QString w = where(false, p);
    return maxOf(QStringLiteral("SELECT coalesce(max(FxID), 0) FROM %1%2").arg(name(tables().Sections), w), p);
}

bool TBudgetStore::HasBudget() const
{
    QVariantList p;
    const QString w = where(false, p);
    // The WHERE text appears twice in the query, so its values are bound twice.
    const QVariantList twice = p + p;
    return m_db
               .query(QStringLiteral("SELECT EXISTS (SELECT 1 FROM %1%3) OR EXISTS (SELECT 1 FROM %2%3)")
                          .arg(name(tables().Sections), name(tables().Items), w),
                      twice)
               .field(0, 0)
               .asInt()
           != 0;
}

std::optional<int> TBudgetStore::SectionPxBh(int fxId) const
{
    return pxBhOf(tables().Sections, "FxID = ?", {fxId});
}

std::optional<int> TBudgetStore::ItemPxBh(int fxId, int xmId) const
{
    return pxBhOf(tables().Items, "FxID = ? AND XmID = ?", {fxId, xmId});
}

std::optional<int> TBudgetStore::LinePxBh(int fxId, int xmId, int clId) const
{
    return pxBhOf(tables().Lines, "FxID = ? AND XmID = ? AND ClID = ?", {fxId, xmId, clId});
}

void TBudgetStore::RequireSection(int fxId) const
{
    if (!SectionPxBh(fxId))
        throw DbError(SectionGone());
}

void TBudgetStore::RequireSection(int fxId, const QString &fxMc) const
{
    // With coalesce, a section whose name is NULL matches an empty fxMc.
    if (!pxBhOf(tables().Sections, "FxID = ? AND coalesce(FxMc, '') = ?", {fxId, fxMc}))
        throw DbError(SectionGone());
}

void TBudgetStore::RequireItem(int fxId, int xmId) const
{
    if (!ItemPxBh(fxId, xmId))
        throw DbError(ItemGone());
}

QList<int> TBudgetStore::SectionIds() const
{
    QVariantList p;
    const QString w = where(false, p);
    const DbResult r =
        m_db.query(QStringLiteral("SELECT FxID FROM %1%2 ORDER BY PxBh").arg(name(tables().Sections), w), p);
    QList<int> ids;
    // Sized from the result so the loop appends without growing.
    ids.reserve(r.recordCount());
    for (int i = 0; i < r.recordCount(); ++i)
        ids << r.field(i, 0).asInt();
    return ids;
}

std::optional<Money::Qty> TBudgetStore::ItemQuantity(int fxId, int xmId) const
{
    QVariantList p;
    const QString w = where(true, p);
    p << fxId << xmId;
    const DbResult r =
        m_db.query(QStringLiteral("SELECT XmGcl FROM %1%2 AND FxID = ? AND XmID = ?").arg(name(tables().Items), w), p);
    if (r.isEmpty())
        return std::nullopt;
    return Money::Qty::fromRaw(r.field(0, 0).asInt64());
}

Money::Qty TBudgetStore::MaxLineAmount(int fxId, int xmId) const
{
    QVariantList p;
    const QString w = where(true, p);
    p << fxId << xmId;
    const DbResult r = m_db.query(
        QStringLiteral("SELECT max(ClSl), min(ClSl) FROM %1%2 AND FxID = ? AND XmID = ?").arg(name(tables().Lines), w),
        p);
    // The larger magnitude of the two ends, without abs() on a stored extreme.
    const qint64 high = r.field(0, 0).asInt64(), low = r.field(0, 1).asInt64();
    // Returns the signed end whose magnitude is larger. For example, max 5 and min -8 give -8
    // (since -8 < -5), and max 9 and min -3 give 9. Negating high cannot overflow, because stored
    // quantities stay within Money's range.
    return Money::Qty::fromRaw(low < -high ? low : high);
}

void TBudgetStore::SetItemQuantity(int fxId, int xmId, Money::Qty quantity) const
{
    // Scoped by where(false) in updateRows; zero matched rows throws RowGone.
    updateEdited(tables().Items, "XmGcl = ?", quantity.raw, "FxID = ? AND XmID = ?", {fxId, xmId});
}

void TBudgetStore::SetItemRemark(int fxId, int xmId, const QString &remark) const
{
    updateEdited(tables().Items, "XmBz = ?", remark, "FxID = ? AND XmID = ?", {fxId, xmId});
}

void TBudgetStore::SetLineAmount(int fxId, int xmId, int clId, Money::Qty amount) const
{
    updateEdited(tables().Lines, "ClSl = ?", amount.raw, "FxID = ? AND XmID = ? AND ClID = ?", {fxId, xmId, clId});
}

void TBudgetStore::SetMaterialPrice(int fxId, int xmId, int clId, Money::Fen price) const
{
    // Like the discount and remark setters, this changes the material on every line of clId in the
    // budget, not only on the named item.
    updateMaterial("ClDj = ?", price, fxId, xmId, clId);
}

void TBudgetStore::SetMaterialDiscount(int fxId, int xmId, int clId, qint64 discount) const
{
    updateMaterial("ClZk = ?", discount, fxId, xmId, clId);
}

void TBudgetStore::SetMaterialRemark(int fxId, int xmId, int clId, const QString &remark) const
{
    updateMaterial("ClBz = ?", remark, fxId, xmId, clId);
}

void TBudgetStore::InsertItem(int fxId, const TBudgetItemRow &item) const
{
    // Texts made once: adding items inserts many rows.
    static const QString sql[2] = {insertText(0, kTables[0].Items, kItemColumns),
                                   insertText(1, kTables[1].Items, kItemColumns)};
    tables(); // refuses an unknown kind
    QVariantList p = ownerValues(10);
    // The 10 values follow kItemColumns; the quantity is bound in its raw scaled form.
    p << fxId << item.XmID << item.XmDm << item.XmMc << item.XmDw << item.XmBz << item.XmSm << item.XmGys
      << item.XmGcl.raw << item.PxBh;
    m_db.exec(sql[m_owner.Kind], p);
}

void TBudgetStore::ShiftItems(int fxId, int from, int by) const
{
    QVariantList p{by};
    const QString w = where(true, p);
    p << fxId << from;
    // Adds `by` to the PxBh of every item in the section at or after `from`. A caller can use a
    // positive step to open a gap and a negative step to close one.
    m_db.exec(QStringLiteral("UPDATE %1 SET PxBh = PxBh + ?%2 AND FxID = ? AND PxBh >= ?").arg(name(tables().Items), w),
              p);
}

void TBudgetStore::ReplaceItem(int fxId, int oldXmId, const TBudgetItemRow &item) const
{
    // The SET values are bound before where() appends the owner's keys, then the old key follows.
    QVariantList p{item.XmID, item.XmDm, item.XmMc, item.XmDw, item.XmBz, item.XmSm, item.XmGys};
    QString w = where(true, p);
    p << fxId << oldXmId;
    if (m_db.exec(QStringLiteral("UPDATE %1 SET XmID = ?, XmDm = ?, XmMc = ?, XmDw = ?, XmBz = ?, XmSm = ?, XmGys = ?%2"
                                 " AND FxID = ? AND XmID = ?")
                      .arg(name(tables().Items), w),
                  p)
        == 0)
        throw DbError(ItemGone());
    // The list is rebuilt for the DELETE. The old item's lines are dropped, so the replaced item
    // starts with none; if the UPDATE found no item, nothing is deleted.
    p.clear();
    w = where(true, p);
    p << fxId << oldXmId;
    m_db.exec(QStringLiteral("DELETE FROM %1%2 AND FxID = ? AND XmID = ?").arg(name(tables().Lines), w), p);
}

void TBudgetStore::DeleteItem(int fxId, int xmId) const
{
    QVariantList p;
    const QString w = where(true, p);
    p << fxId << xmId;
    // Lines are deleted before their item so that none is left without it. No item row means
    // ItemGone.
    m_db.exec(QStringLiteral("DELETE FROM %1%2 AND FxID = ? AND XmID = ?").arg(name(tables().Lines), w), p);
    if (m_db.exec(QStringLiteral("DELETE FROM %1%2 AND FxID = ? AND XmID = ?").arg(name(tables().Items), w), p) == 0)
        throw DbError(ItemGone());
}

void TBudgetStore::InsertLine(int fxId, int xmId, const TBudgetLineRow &line) const
{
    static const QString sql[2] = {insertText(0, kTables[0].Lines, kLineColumns),
                                   insertText(1, kTables[1].Lines, kLineColumns)};
    tables();
    // For kind 0, 20 slots are reserved: 2 owner values, FxID, XmID, 14 material values, ClSl and
    // PxBh.
    QVariantList p = ownerValues(4 + kMaterialValues);
    p << fxId << xmId;
    addMaterialValues(p, line);
    p << line.ClSl.raw << line.PxBh;
    m_db.exec(sql[m_owner.Kind], p);
}

void TBudgetStore::ShiftLines(int fxId, int xmId, int from, int by) const
{
    QVariantList p{by};
    const QString w = where(true, p);
    p << fxId << xmId << from;
    m_db.exec(QStringLiteral("UPDATE %1 SET PxBh = PxBh + ?%2 AND FxID = ? AND XmID = ? AND PxBh >= ?")
                  .arg(name(tables().Lines), w),
              p);
}

int TBudgetStore::ReplaceMaterial(int fxId, int xmId, int oldClId, const TBudgetLineRow &material,
                                  bool wholeBudget) const
{
    // An item keeps the old material when the same item (section and item)
    // already holds the new one: a key never repeats.
    // The line it is chosen on must still be there.
    if (!LinePxBh(fxId, xmId, oldClId))
        throw DbError(RowGone());
    // Parameters bind in text order: the 14 SET values, the owner's keys, the optional item scope,
    // the old ClID, the owner's keys again for the subquery, and finally the new ClID.
    QVariantList p;
    addMaterialValues(p, material);
    const QString w = where(true, p);
    QString scope;
    if (!wholeBudget) {
        scope = QStringLiteral(" AND FxID = ? AND XmID = ?");
        p << fxId << xmId;
    }
    p << oldClId;
    QVariantList inner;
    const QString wi = where(true, inner);
    p << inner << material.ClID;
    const QString lines = name(tables().Lines);
    // NOT EXISTS skips any item that already holds the new material, keeping (FxID, XmID, ClID)
    // unique. The result counts the lines changed, which can be fewer than those of the old
    // material.
    return m_db.exec(QStringLiteral("UPDATE %1 SET %2%3%4 AND ClID = ? AND NOT EXISTS (SELECT 1 FROM %1 N%5"
                                    " AND N.FxID = %1.FxID AND N.XmID = %1.XmID AND N.ClID = ?)")
                         .arg(lines, QString::fromLatin1(kLineSet), w, scope, wi),
                     p);
}

void TBudgetStore::DeleteLine(int fxId, int xmId, int clId) const
{
    QVariantList p;
    const QString w = where(true, p);
    p << fxId << xmId << clId;
    // No deleted line means it was already gone.
    if (m_db.exec(QStringLiteral("DELETE FROM %1%2 AND FxID = ? AND XmID = ? AND ClID = ?").arg(name(tables().Lines), w),
                  p)
        == 0)
        throw DbError(RowGone());
}

void TBudgetStore::InsertSection(int fxId, const QString &sectionName, int pxBh) const
{
    QVariantList p = ownerValues(3);
    p << fxId << sectionName << pxBh;
    // Unlike items and lines, the insert text is built on every call.
    m_db.exec(insertText(m_owner.Kind, tables().Sections, "FxID, FxMc, PxBh"), p);
}

void TBudgetStore::ShiftSections(int from, int by) const
{
    // Uses where(false); the step is bound first as the SET value.
    updateRows(tables().Sections, "PxBh = PxBh + ?", by, "PxBh >= ?", {from});
}

void TBudgetStore::RenameSection(int fxId, const QString &sectionName) const
{
    updateEdited(tables().Sections, "FxMc = ?", sectionName, "FxID = ?", {fxId});
}

int TBudgetStore::DeleteSection(int fxId) const
{
    QVariantList p;
    const QString w = where(false, p);
    p << fxId;
    int rows = 0;
    // Lines, then items, then the section, so no child outlives its parent. Returns the rows
    // deleted across all three tables, and 0 (no throw) for a missing section.
    for (const char *table : {tables().Lines, tables().Items, tables().Sections})
        rows += m_db.exec(QStringLiteral("DELETE FROM %1%2 AND FxID = ?").arg(name(table), w), p);
    return rows;
}

void TBudgetStore::DeleteBudget() const
{
    QVariantList p;
    const QString w = where(false, p);
    // Same order as DeleteSection, over the owner's whole budget.
    for (const char *table : {tables().Lines, tables().Items, tables().Sections})
        m_db.exec(QStringLiteral("DELETE FROM %1%2").arg(name(table), w), p);
}
