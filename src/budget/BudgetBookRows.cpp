#include "BudgetBookRows.h"
#include "BudgetStore.h"
#include "DbError.h"
#include "Money.h"
#include "SqlExtensions.h"
#include <QHash>
#include <algorithm>
#include <array>

namespace {

using L = TBudgetStore::BookLine;
using I = TBudgetStore::BookItem;

// Money and amounts as the SQL functions read them: an integer, NULL as 0.
qint64 integer(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return 0;
    if (v.typeId() != QMetaType::LongLong)
        throw DbError(QStringLiteral("money and quantities must be stored as integers"));
    return v.toLongLong();
}

void add(qint64 &sum, qint64 value)
{
    if (__builtin_add_overflow(sum, value, &sum))
        throw DbError(QStringLiteral("integer overflow"));
}

bool isNumber(const QVariant &v)
{
    return v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Double;
}

// A line's class as the item views compare ClSx (TSqlExtensions::LineClass).
int lineClass(const QVariant &v)
{
    return isNumber(v) ? TSqlExtensions::LineClass(v.toDouble()) : 0;
}

// Merge keys: equal exactly when SQL's GROUP BY puts two lines together
// (numbers by value, text by its characters, NULL with NULL).
int kindOf(const QVariant &v)
{
    return !v.isValid() || v.isNull() ? 0 : isNumber(v) ? 1 : 2;
}

// The merged columns of a line, as they appear in a merged row after KhID.
constexpr int kMergedColumns[] = {L::ClMc, L::ClDj, L::ClZk, L::ClDw, L::ClPp, L::ClGg, L::ClCd, L::ClBz, L::ClDl, L::ClSx};

size_t hashOf(const QVariant &v)
{
    switch (kindOf(v)) {
    case 1: return qHash(v.toDouble());
    case 2: return v.typeId() == QMetaType::QString ? qHash(*static_cast<const QString *>(v.constData()))
                                                     : qHash(v.toString());
    default: return 7;
    }
}

bool sameValue(const QVariant &a, const QVariant &b)
{
    const int kind = kindOf(a);
    if (kind != kindOf(b))
        return false;
    if (kind == 1)
        return a.toDouble() == b.toDouble();
    if (kind == 2 && a.typeId() == QMetaType::QString && b.typeId() == QMetaType::QString)
        return *static_cast<const QString *>(a.constData()) == *static_cast<const QString *>(b.constData());
    return kind == 0 || a.toString() == b.toString();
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
    std::vector<QVariantList> items = sectionItems.takeRows();
    QHash<QPair<int, int>, size_t> itemOf;
    std::vector<std::array<qint64, 4>> costs(items.size(), std::array<qint64, 4>{});
    for (size_t i = 0; i < items.size(); ++i)
        if (!items[i][I::XmID].isNull())
            itemOf.insert({items[i][I::FxID].toInt(), items[i][I::XmID].toInt()}, i);

    struct Merged
    {
        QVariantList row;
        qint64 amount = 0;
    };
    std::vector<Merged> merged;
    QMultiHash<size_t, size_t> mergedOf; // hash of the merged columns -> merged row
    DbResult lineResult = store.BookLines();
    for (const QVariantList &line : lineResult.rows()) {
        const auto item = itemOf.constFind({line[L::FxID].toInt(), line[L::XmID].toInt()});
        if (item == itemOf.constEnd())
            continue; // a line of no item is in no total and no merged material
        if (const int cls = lineClass(line[L::ClSx]); cls != 0)
            add(costs[*item][size_t(cls - 1)], Money::lineCost(integer(line[L::ClDj]), Money::Qty::fromRaw(integer(line[L::ClSl])),
                                                               integer(line[L::ClZk])));
        if (!isNumber(line[L::ClSx]) || !classes.contains(line[L::ClSx].toInt()) || line[L::ClSx].toDouble() != line[L::ClSx].toInt())
            continue;
        size_t hash = 0;
        for (int column : kMergedColumns)
            hash = hash * 31 + hashOf(line[column]);
        size_t at = merged.size();
        for (auto it = mergedOf.constFind(hash); it != mergedOf.constEnd() && it.key() == hash; ++it) {
            const QVariantList &row = merged[*it].row;
            bool same = true;
            for (size_t c = 0; c < std::size(kMergedColumns) && same; ++c)
                same = sameValue(row[qsizetype(c) + 1], line[kMergedColumns[c]]);
            if (same) {
                at = *it;
                break;
            }
        }
        if (at == merged.size()) {
            QVariantList row{qint64(store.Owner().KhID)};
            for (int column : kMergedColumns)
                row << line[column];
            mergedOf.insert(hash, at);
            merged.push_back({std::move(row), 0});
        }
        const Money::Qty quantity = Money::Qty::fromRaw(integer(items[*item][I::XmGcl]));
        add(merged[at].amount, Money::quantityProduct(Money::Qty::fromRaw(integer(line[L::ClSl])), quantity).raw);
    }

    TBudgetBookRows out;
    std::vector<QVariantList> itemRows;
    itemRows.reserve(items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        QVariantList &r = items[i];
        const bool none = r[I::XmID].isNull();
        QVariantList row{r[I::FxID], r[I::FxMc], r[I::XmID], r[I::XmDm], r[I::XmMc], r[I::XmDw], r[I::XmGcl]};
        for (qint64 c : costs[i])
            row << (none ? QVariant() : QVariant(c));
        row << r[I::XmBz];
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
    for (const QVariantList &g : groupRows.rows())
        if (g[0].typeId() == QMetaType::LongLong)
            groups.insert(g[0].toLongLong(), g[1]);
    // Group, class, name (positions 9, 10, 1); merges keep the order they met.
    std::stable_sort(merged.begin(), merged.end(), [](const Merged &a, const Merged &b) {
        for (int c : {9, 10, 1})
            if (const int d = compareValues(a.row[c], b.row[c]); d != 0)
                return d < 0;
        return false;
    });
    std::vector<QVariantList> materialRows;
    materialRows.reserve(merged.size());
    for (Merged &m : merged) {
        const QVariant &group = m.row[9];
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
