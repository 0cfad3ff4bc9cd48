/*
 * Column positions are looked up once, before the rows are walked, so the loop over rows only
 * indexes; rows come out in the result's order and values in the fields' order.
 */
#include "MaterialLineRows.h"
#include "Money.h"

std::vector<QVariantList> TMaterialLineRows::Of(const DbResult &rows, const QList<FieldDef> &fields)
{
    // Positions resolved once; -1 marks the computed cost.
    std::vector<int> source;
    source.reserve(size_t(fields.size()));
    for (const FieldDef &f : fields)
        source.push_back(f.name.compare(QLatin1String("ClJj"), Qt::CaseInsensitive) == 0 ? -1 : rows.column(f.name));
    const int price = rows.column(QStringLiteral("ClDj")), amount = rows.column(QStringLiteral("ClSl"));
    const int discount = rows.column(QStringLiteral("ClZk"));
    std::vector<QVariantList> out;
    out.reserve(size_t(rows.recordCount()));
    for (const QVariantList &row : rows.rows()) {
        QVariantList values;
        values.reserve(fields.size());
        // ClSl is taken as a raw 8-place quantity: ClDj 1000, ClSl 250000000 (2.5) and ClZk 950
        // give 1000×2.5×0.95 = 2375 fen.
        for (int c : source)
            values << (c >= 0 ? row[c]
                              : QVariant(Money::lineCost(DbField(row[price]).asInt64(),
                                                         Money::Qty::fromRaw(DbField(row[amount]).asInt64()),
                                                         DbField(row[discount]).asInt64())));
        out.push_back(std::move(values));
    }
    return out;
}
