#pragma once
#include <QString>
#include <QVariant>

class ClientDataSet;
class DbResult;

// A report's view of a dataset: rows and fields by name, read-only. It refers
// to the dataset it is made over; the caller keeps that alive.
class TRmDataSet
{
public:
    TRmDataSet() = default;
    explicit TRmDataSet(const ClientDataSet &data) : m_client(&data) {}
    explicit TRmDataSet(const DbResult &data) : m_result(&data) {}

    int rowCount() const;
    int fieldIndex(const QString &name) const; // -1 when absent
    QVariant value(int row, int field) const;  // invalid outside the rows

private:
    const ClientDataSet *m_client = nullptr;
    const DbResult *m_result = nullptr;
};
