#include "DbResult.h"
#include "DbError.h"

qint64 DbField::asInt64() const
{
    if (isNull())
        return 0;
    bool ok = false;
    if (m_value.typeId() == QMetaType::Double)
        return static_cast<qint64>(m_value.toDouble());
    qint64 v = m_value.toLongLong(&ok);
    if (!ok)
        v = static_cast<qint64>(m_value.toString().trimmed().toDouble(&ok));
    return ok ? v : 0;
}

double DbField::asDouble() const
{
    if (isNull())
        return 0.0;
    bool ok = false;
    double v = m_value.toDouble(&ok);
    return ok ? v : 0.0;
}

QString DbField::asText() const
{
    if (isNull())
        return QString();
    if (m_value.typeId() == QMetaType::QByteArray)
        return QString::fromUtf8(m_value.toByteArray());
    return m_value.toString();
}

QByteArray DbField::asBlob() const
{
    if (isNull())
        return QByteArray();
    if (m_value.typeId() == QMetaType::QByteArray)
        return m_value.toByteArray();
    return m_value.toString().toUtf8();
}

DbResult::DbResult(QStringList columns, std::vector<QVariantList> rows)
    : m_columns(std::move(columns)), m_rows(std::move(rows))
{
}

int DbResult::columnIndex(const QString &name) const
{
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

DbField DbResult::fieldByName(const QString &name) const
{
    return field(m_row, name);
}

DbField DbResult::field(int row, const QString &name) const
{
    int col = columnIndex(name);
    if (col < 0)
        throw DbError(QStringLiteral("字段 %1 不在结果中").arg(name));
    return field(row, col);
}

DbField DbResult::field(int row, int column) const
{
    if (row < 0 || row >= recordCount() || column < 0 || column >= m_columns.size())
        return DbField();
    return DbField(m_rows[static_cast<size_t>(row)][column]);
}
