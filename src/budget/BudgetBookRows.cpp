#include "BudgetBookRows.h"
#include "BudgetStore.h"
#include "DbError.h"
#include "DbRowView.h"
#include "Money.h"
#include "SqlExtensions.h"
#include <QHash>
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <unordered_map>

namespace {

[[noreturn]] void notInteger()
{
    throw DbError(QString::fromUtf8(TSqlExtensions::NotIntegerText()));
}

// Money and amounts as the SQL functions read them: an integer, NULL as 0.
qint64 integer(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return 0;
    if (v.typeId() != QMetaType::LongLong)
        notInteger();
    return v.toLongLong();
}
qint64 integer(const DbRowView &line, int column)
{
    switch (line.type(column)) {
    case DbRowView::Null: return 0;
    case DbRowView::Integer: return line.integer(column);
    default: notInteger();
    }
}

void add(qint64 &sum, qint64 value)
{
    if (__builtin_add_overflow(sum, value, &sum))
        throw DbError(QString::fromUtf8(TSqlExtensions::OverflowText()));
}

bool isNumber(const QVariant &v)
{
    return v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Double;
}

// One column of a line, read from SQLite once: a line's class, price and
// discount serve both its cost and its merge key.
struct Cell
{
    DbRowView::Type type = DbRowView::Null;
    qint64 integer = 0;    // an Integer
    double number = 0;     // an Integer or a Real, as SQLite gives it as a double
    QByteArrayView bytes;  // Text or a Blob
    bool isNumber() const { return type == DbRowView::Integer || type == DbRowView::Real; }
    // Money and amounts as the SQL functions read them.
    qint64 money() const
    {
        switch (type) {
        case DbRowView::Null: return 0;
        case DbRowView::Integer: return integer;
        default: notInteger();
        }
    }
};

Cell cellOf(const DbRowView &line, int column)
{
    Cell c;
    c.type = line.type(column);
    switch (c.type) {
    case DbRowView::Integer:
        c.integer = line.integer(column);
        c.number = double(c.integer);
        break;
    case DbRowView::Real: c.number = line.real(column); break;
    case DbRowView::Text:
    case DbRowView::Blob: c.bytes = line.bytes(column); break;
    default: break;
    }
    return c;
}

// The class a line is listed under: a whole number among the printed classes.
bool listed(const Cell &c, const QList<int> &classes)
{
    return c.isNumber() && c.number >= std::numeric_limits<int>::min() && c.number <= std::numeric_limits<int>::max()
           && c.number == std::trunc(c.number) && classes.contains(int(c.number));
}

int kindOf(const QVariant &v)
{
    return !v.isValid() || v.isNull() ? 0 : isNumber(v) ? 1 : 2;
}

// The merged columns of a line, as they appear in a merged row after KhID.
enum MergedColumn : int { ClMc, ClDj, ClZk, ClDw, ClPp, ClGg, ClCd, ClBz, ClDl, ClSx, kMerged };
constexpr const char *kMergedNames[kMerged] = {"ClMc", "ClDj", "ClZk", "ClDw", "ClPp",
                                               "ClGg", "ClCd", "ClBz", "ClDl", "ClSx"};
constexpr int kGroupAt = 1 + ClDl, kClassAt = 1 + ClSx, kNameAt = 1 + ClMc;

// Where the columns of a line stand in the lines' query, found by name once.
struct LineColumns
{
    explicit LineColumns(const DbRowView &line)
        : FxID(line.column(QStringLiteral("FxID"))), XmID(line.column(QStringLiteral("XmID"))),
          ClSl(line.column(QStringLiteral("ClSl")))
    {
        for (int m = 0; m < kMerged; ++m)
            merged[size_t(m)] = line.column(QString::fromLatin1(kMergedNames[m]));
    }
    int FxID, XmID, ClSl;
    std::array<int, kMerged> merged{};
};

// Merge key: equal exactly when SQL's GROUP BY puts two lines together
// (numbers by value, text by its characters, blobs by their bytes, NULL with
// NULL), but for a NULL discount, which is 0 (Money::storedDiscount): each
// column as its kind, then a number's value or the bytes with their length.
// The class, price and discount come as read for the cost.
void mergeKey(const DbRowView &line, const LineColumns &at, const Cell &cls, const Cell &price, const Cell &discount,
              std::string &key)
{
    key.clear();
    for (int m = 0; m < kMerged; ++m) {
        const Cell c = m == ClSx ? cls : m == ClDj ? price : m == ClZk ? discount : cellOf(line, at.merged[size_t(m)]);
        switch (c.type) {
        case DbRowView::Null:
            if (m != ClZk) {
                key += '0';
                break;
            }
            [[fallthrough]];
        case DbRowView::Integer:
        case DbRowView::Real: {
            double v = c.number;
            if (v == 0)
                v = 0; // -0 groups with 0
            key += '1';
            key.append(reinterpret_cast<const char *>(&v), sizeof v);
            break;
        }
        default: {
            // Text and a blob of the same bytes are not the same value.
            const qsizetype n = c.bytes.size();
            key += c.type == DbRowView::Blob ? '3' : '2';
            key.append(reinterpret_cast<const char *>(&n), sizeof n);
            key.append(c.bytes.data(), size_t(n));
        }
        }
    }
}

// SQL's order of values: NULL, then numbers, then text.
int compareValues(const QVariant &a, const QVariant &b)
{
    const int ra = kindOf(a), rb = kindOf(b);
    if (ra != rb || ra == 0)
        return ra - rb;
    if (ra == 1) {
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : x > y ? 1 : 0;
    }
    return QString::compare(a.toString(), b.toString(), Qt::CaseSensitive);
}

} // namespace

TBudgetBookRows TBudgetBookRows::Read(const TBudgetStore &store, const QList<int> &classes)
{
    DbResult sectionItems = store.BookSectionItems();
    // The item columns in the order the book lists them, then the remark.
    std::vector<int> itemAt;
    for (const char *name : {"FxID", "FxMc", "XmID", "XmDm", "XmMc", "XmDw", "XmGcl", "XmBz"})
        itemAt.push_back(sectionItems.column(QString::fromLatin1(name)));
    const int fxAt = itemAt[0], xmAt = itemAt[2], quantityAt = itemAt[6], remarkAt = itemAt[7];
    std::vector<QVariantList> items = sectionItems.takeRows();
    QHash<QPair<int, int>, size_t> itemOf;
    std::vector<std::array<qint64, 4>> costs(items.size(), std::array<qint64, 4>{});
    for (size_t i = 0; i < items.size(); ++i)
        if (!items[i][xmAt].isNull())
            itemOf.insert({items[i][fxAt].toInt(), items[i][xmAt].toInt()}, i);

    struct Merged
    {
        QVariantList row;
        qint64 amount = 0;
        std::string key;
    };
    std::vector<Merged> merged;
    std::unordered_map<std::string, size_t> mergedOf; // merge key -> merged row
    std::string key;
    // Lines come by item: the item found for one serves the next.
    std::pair<qint64, qint64> lastKey{-1, -1};
    std::optional<size_t> lastItem;
    std::optional<Money::Qty> lastQuantity; // of lastItem, once a listed line needs it
    // Items mostly list the same materials in the same order: the merged row
    // of the n-th listed line of the item before is tried before the hash.
    std::vector<size_t> mergedAtPlace;
    size_t place = 0;
    std::optional<LineColumns> at;
    store.ForEachBookLine([&](const DbRowView &line) {
        if (!at)
            at.emplace(line);
        const LineColumns &c = *at;
        const std::pair<qint64, qint64> itemKey{line.integer(c.FxID), line.integer(c.XmID)};
        if (itemKey != lastKey || line.type(c.FxID) != DbRowView::Integer || line.type(c.XmID) != DbRowView::Integer) {
            lastKey = itemKey;
            const auto item = itemOf.constFind({line.value(c.FxID).toInt(), line.value(c.XmID).toInt()});
            lastItem = item == itemOf.constEnd() ? std::nullopt : std::optional<size_t>(*item);
            lastQuantity.reset();
            place = 0;
        }
        if (!lastItem)
            return; // a line of no item is in no total and no merged material
        const size_t item = *lastItem;
        const Cell lineClass = cellOf(line, c.merged[ClSx]);
        const Cell price = cellOf(line, c.merged[ClDj]);
        const Cell discount = cellOf(line, c.merged[ClZk]);
        const Money::Qty amount = Money::Qty::fromRaw(integer(line, c.ClSl));
        // The class as the item views compare it (TSqlExtensions::LineClass).
        if (const int cls = lineClass.isNumber() ? TSqlExtensions::LineClass(lineClass.number) : 0; cls != 0)
            add(costs[item][size_t(cls - 1)], Money::lineCost(price.money(), amount, discount.money()));
        if (!listed(lineClass, classes))
            return;
        mergeKey(line, c, lineClass, price, discount, key);
        size_t into;
        if (place < mergedAtPlace.size() && merged[mergedAtPlace[place]].key == key) {
            into = mergedAtPlace[place];
        } else {
            const auto [found, added] = mergedOf.try_emplace(key, merged.size());
            if (added) {
                QVariantList row{qint64(store.Owner().KhID)};
                for (int m = 0; m < kMerged; ++m) {
                    const QVariant v = line.value(c.merged[size_t(m)]);
                    row << (m == ClZk ? QVariant(Money::storedDiscount(v)) : v);
                }
                merged.push_back({std::move(row), 0, key});
            }
            into = found->second;
            if (place < mergedAtPlace.size())
                mergedAtPlace[place] = into;
            else
                mergedAtPlace.push_back(into);
        }
        ++place;
        if (!lastQuantity)
            lastQuantity = Money::Qty::fromRaw(integer(items[item][quantityAt]));
        add(merged[into].amount, Money::quantityProduct(amount, *lastQuantity).raw);
    });

    TBudgetBookRows out;
    std::vector<QVariantList> itemRows;
    itemRows.reserve(items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        QVariantList &r = items[i];
        const bool none = r[xmAt].isNull();
        QVariantList row;
        row.reserve(12);
        for (size_t k = 0; k + 1 < itemAt.size(); ++k)
            row << std::move(r[itemAt[k]]);
        for (qint64 c : costs[i])
            row << (none ? QVariant() : QVariant(c));
        row << std::move(r[remarkAt]);
        itemRows.push_back(std::move(row));
    }
    out.Items = DbResult({QStringLiteral("FxID"), QStringLiteral("FxMc"), QStringLiteral("XmID"), QStringLiteral("XmDm"),
                          QStringLiteral("XmMc"), QStringLiteral("XmDw"), QStringLiteral("XmGcl"),
                          QStringLiteral("ZyZcHj"), QStringLiteral("ZcHj"), QStringLiteral("FcHj"),
                          QStringLiteral("RgHj"), QStringLiteral("XmBz")},
                         std::move(itemRows));
    if (classes.isEmpty())
        return out;

    QHash<qint64, QVariant> groups;
    const DbResult groupRows = store.MaterialGroups();
    const int idAt = groupRows.column(QStringLiteral("LbID")), nameAt = groupRows.column(QStringLiteral("LbMc"));
    for (const QVariantList &g : groupRows.rows())
        if (g[idAt].typeId() == QMetaType::LongLong)
            groups.insert(g[idAt].toLongLong(), g[nameAt]);
    // Group, class, name; merges keep the order they met.
    std::stable_sort(merged.begin(), merged.end(), [](const Merged &a, const Merged &b) {
        for (int c : {kGroupAt, kClassAt, kNameAt})
            if (const int d = compareValues(a.row[c], b.row[c]); d != 0)
                return d < 0;
        return false;
    });
    std::vector<QVariantList> materialRows;
    materialRows.reserve(merged.size());
    for (Merged &m : merged) {
        const QVariant &group = m.row[kGroupAt];
        const QVariant name = isNumber(group) && group.toDouble() == double(group.toLongLong())
                                  ? groups.value(group.toLongLong())
                                  : QVariant();
        m.row << m.amount << name;
        materialRows.push_back(std::move(m.row));
    }
    out.Materials = DbResult({QStringLiteral("KhID"), QStringLiteral("ClMc"), QStringLiteral("ClDj"),
                              QStringLiteral("ClZk"), QStringLiteral("ClDw"), QStringLiteral("ClPp"),
                              QStringLiteral("ClGg"), QStringLiteral("ClCd"), QStringLiteral("ClBz"),
                              QStringLiteral("ClDl"), QStringLiteral("ClSx"), QStringLiteral("ClSlHj"),
                              QStringLiteral("LbMc")},
                             std::move(materialRows));
    return out;
}
