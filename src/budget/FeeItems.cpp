/*
 * Moves fee items between GcSfXm and the editor's dataset. Load puts the two fixed base rows ahead
 * of the stored rows and records each stored row's number in LoadedBh. Save and Delete use
 * LoadedBh to find the stored row a grid row came from, and they refuse base rows.
 */
#include "FeeItems.h"
#include "ClientDataSet.h"
#include "Database.h"
#include "Transaction.h"

namespace {
const QString kNumber = QStringLiteral("SfXmBh");
const QString kName = QStringLiteral("SfXmMc");
const QString kFormula = QStringLiteral("SfXmGs");
const QString kPrint = QStringLiteral("DyBz");
const QString kBase = QStringLiteral("BaseSfXm");
const QString kLoaded = QStringLiteral("LoadedBh");
} // namespace

QList<FieldDef> TFeeItems::Fields()
{
    return {{kNumber, FieldType::Integer}, {kName, FieldType::Text},    {kFormula, FieldType::Text, true},
            {kPrint, FieldType::Boolean},  {kBase, FieldType::Boolean}, {kLoaded, FieldType::Integer}};
}

void TFeeItems::Load(ClientDataSet &ds) const
{
    const DbResult r = m_db.query(QStringLiteral("SELECT SfXmBh, SfXmMc, SfXmGs, DyBz FROM GcSfXm ORDER BY SfXmBh"));
    std::vector<QVariantList> rows;
    // Base rows have BaseSfXm true and an empty LoadedBh.
    rows.push_back({1, QStringLiteral("材料费"), QStringLiteral("材料费*1"), true, true, QVariant()});
    rows.push_back({2, QStringLiteral("人工费"), QStringLiteral("人工费*1"), true, true, QVariant()});
    for (int i = 0; i < r.recordCount(); ++i)
        rows.push_back({r.field(i, 0).asInt64(), r.field(i, 1).asText(), r.field(i, 2).asText(),
                        r.field(i, 3).asInt64() > 0, false, r.field(i, 0).asInt64()});
    ClientDataSet::ScrollDetach detach(ds);
    ds.close();
    ds.setIndexFieldName(kNumber);
    ds.loadData(Fields(), std::move(rows));
    ds.first();
}

bool TFeeItems::IsBase(const ClientDataSet &ds)
{
    return ds.recNo() >= 0 && ds.asBool(kBase);
}

QString TFeeItems::Save(ClientDataSet &ds) const
{
    if (ds.recNo() < 0)
        return QString();
    if (IsBase(ds))
        return QStringLiteral("材料费和人工费是基本收费项目，不能修改！");
    // The upper bound is the largest 32-bit int; a null or out-of-range number is refused before
    // any query.
    if (ds.isNull(kNumber) || ds.asInt64(kNumber) < 3 || ds.asInt64(kNumber) > 2147483647)
        return QStringLiteral("收费项目编号必须是大于2的整数！");
    const qint64 number = ds.asInt64(kNumber);
    const QString name = ds.asText(kName), formula = ds.asText(kFormula);
    if (name.size() > kNameLength || formula.size() > kFormulaLength)
        return QStringLiteral("收费项目名称不能超过%1个字，公式不能超过%2个字！").arg(kNameLength).arg(kFormulaLength);
    const bool stored = !ds.isNull(kLoaded);
    const qint64 loaded = stored ? ds.asInt64(kLoaded) : number;
    Transaction t(m_db);
    // The duplicate check runs for a new row or a renumbered one. An unchanged stored number skips
    // it, since the match would be the row itself; a row stored as 5 and retyped as 7 is refused
    // if 7 exists.
    if (number != loaded || !stored) {
        if (!m_db.query(QStringLiteral("SELECT 1 FROM GcSfXm WHERE SfXmBh = ?"), {number}).isEmpty())
            return QStringLiteral("收费项目编号%1已被使用！").arg(number);
    }
    const QVariantList values{number, name, formula, ds.asBool(kPrint) ? 1 : 0};
    // When the UPDATE finds no row under the loaded number, the row is inserted instead.
    if (stored && m_db.exec(QStringLiteral("UPDATE GcSfXm SET SfXmBh = ?, SfXmMc = ?, SfXmGs = ?, DyBz = ?"
                                           " WHERE SfXmBh = ?"),
                            values + QVariantList{loaded}) > 0) {
        // updated in place
    } else {
        m_db.exec(QStringLiteral("INSERT INTO GcSfXm (SfXmBh, SfXmMc, SfXmGs, DyBz) VALUES (?, ?, ?, ?)"), values);
    }
    t.commit();
    if (!ds.editing())
        ds.edit();
    // Recording the saved number as LoadedBh makes the next Save update this stored row rather
    // than insert a new one.
    ds.setValue(kLoaded, number);
    ds.post();
    return QString();
}

QString TFeeItems::Delete(ClientDataSet &ds) const
{
    if (ds.recNo() < 0)
        return QString();
    if (IsBase(ds))
        return QStringLiteral("材料费和人工费是基本收费项目，不能删除！");
    // A row never saved has no stored row; another item of its number is left alone.
    if (!ds.isNull(kLoaded))
        m_db.exec(QStringLiteral("DELETE FROM GcSfXm WHERE SfXmBh = ?"), {ds.asInt64(kLoaded)});
    ds.deleteRecord();
    return QString();
}
