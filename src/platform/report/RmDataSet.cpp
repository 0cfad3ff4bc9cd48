/*
 * Reads rows and fields from whichever source the view was made over, a ClientDataSet first and
 * then a DbResult. A view over neither has no rows and no fields. Snapshot copies the rows into a
 * DbResult that the copy owns through a shared pointer.
 */
#include "RmDataSet.h"
#include "ClientDataSet.h"
#include "DbError.h"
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
    // The rule of both sources: a field they lack throws, a row reads as NULL.
    if (m_client)
        return m_client->value(row, field);
    if (m_result)
        return m_result->field(row, field).value();
    // Reached only by a view made over neither source.
    throw DbError::NoColumn(field, 0);
}

TRmDataSet TRmDataSet::Snapshot() const
{
    QStringList columns;
    std::vector<QVariantList> rows;
    if (m_result) {
        columns = m_result->columns();
        rows = m_result->rows();
    } else if (m_client) {
        for (int f = 0; f < m_client->fieldCount(); ++f)
            columns << m_client->fieldDef(f).name;
        rows.reserve(size_t(m_client->recordCount()));
        for (int r = 0; r < m_client->recordCount(); ++r)
            rows.push_back(m_client->rowValues(r));
    }
    TRmDataSet copy;
    copy.m_own = std::make_shared<const DbResult>(std::move(columns), std::move(rows));
    // Copies of the snapshot share m_own, so the rows live as long as any copy does.
    copy.m_result = copy.m_own.get();
    return copy;
}
