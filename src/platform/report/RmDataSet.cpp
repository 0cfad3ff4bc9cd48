#include "RmDataSet.h"
#include "ClientDataSet.h"
#include "DbResult.h"

int TRmDataSet::rowCount() const
{
    return m_client ? m_client->recordCount() : m_result ? m_result->recordCount() : 0;
}

int TRmDataSet::fieldIndex(const QString &name) const
{
    return m_client ? m_client->fieldIndex(name) : m_result ? m_result->columnIndex(name) : -1;
}

QVariant TRmDataSet::value(int row, int field) const
{
    if (row < 0 || row >= rowCount() || field < 0)
        return QVariant();
    if (m_client)
        return m_client->value(row, field);
    const auto &values = m_result->rows()[row];
    return field < values.size() ? values[field] : QVariant();
}
